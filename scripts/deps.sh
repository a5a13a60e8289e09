#!/usr/bin/env bash
# Installs the Debian packages Quellbox needs to build, run and test. Checks with dpkg first,
# so a second run installs nothing. Sourced by scripts/run and scripts/test.

QUELLBOX_BUILD_PACKAGES="cmake g++ pkg-config ninja-build qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev qt6-shadertools-dev qtkeychain-qt6-dev libsqlite3-dev libxcb1-dev libxcb-xtest0-dev libxcb-keysyms1-dev libxcb-ewmh-dev libxcb-xinput-dev libxcb-xfixes0-dev libxkbcommon-dev libgl-dev libbenchmark-dev"
QUELLBOX_RUN_PACKAGES="qt6-qpa-plugins libqt6svg6 qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtcore qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qt-labs-platform qml6-module-qt5compat-graphicaleffects libgl1-mesa-dri libsecret-1-0 adwaita-icon-theme fonts-inter fonts-jetbrains-mono fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-noto-extra fonts-dejavu-core xvfb xauth x11-utils openbox"
QUELLBOX_TEST_PACKAGES="qml6-module-qttest qt6-qmllint-plugins xcompmgr hsetroot trayer dbus dbus-x11 gnome-keyring libsecret-tools xdotool xclip sqlite3 imagemagick"

quellbox_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ ! -f /var/lib/apt/quellbox-updated ] || ! apt-get install -y --no-install-recommends "${missing[@]}"; then
    apt-get update && touch /var/lib/apt/quellbox-updated
    apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

quellbox_build() {
  local root=$1
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
  cmake --build "$root/build" --parallel "${QUELLBOX_JOBS:-$(nproc)}"
}
