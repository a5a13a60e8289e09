#!/usr/bin/env bash
# Installs the Debian packages Quellbox needs to build, run and test, and builds it. Sourced by
# scripts/run and scripts/test. A second run with nothing changed asks neither apt nor dpkg
# nor a CMake configure step anything: a stamp in the build folder remembers a complete package
# list, and ninja re-runs CMake by itself when a CMake file changes.

QUELLBOX_BUILD_PACKAGES="cmake g++ pkg-config ninja-build qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev qt6-shadertools-dev qtkeychain-qt6-dev libsqlite3-dev libicu-dev libxcb1-dev libxcb-xtest0-dev libxcb-keysyms1-dev libxcb-ewmh-dev libxcb-xinput-dev libxcb-xfixes0-dev libxkbcommon-dev libgl-dev libbenchmark-dev"
QUELLBOX_RUN_PACKAGES="qt6-qpa-plugins libqt6svg6 qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtcore qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qt-labs-platform qml6-module-qt5compat-graphicaleffects libgl1-mesa-dri libsecret-1-0 adwaita-icon-theme fonts-inter fonts-jetbrains-mono fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-noto-extra fonts-dejavu-core xvfb xauth x11-utils openbox"
QUELLBOX_TEST_PACKAGES="qml6-module-qttest qt6-qmllint-plugins xcompmgr hsetroot trayer dbus dbus-x11 gnome-keyring libsecret-tools xdotool xclip sqlite3 imagemagick"

# quellbox_install_packages ROOT NAME PACKAGES...: installs whichever of PACKAGES is missing.
# The stamp build/.packages-NAME holds the list last found complete; while dpkg's status file
# is no newer than the stamp (nothing was installed or removed since), the list still holds.
quellbox_install_packages() {
  local root=$1 name=$2
  shift 2
  local stamp=$root/build/.packages-$name listed=""
  if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ] && read -r listed <"$stamp" && [ "$listed" = "$*" ]; then
    return 0
  fi
  local installed missing=() p
  installed=" $(dpkg-query -W -f='${Package}=${db:Status-Status} ' "$@" 2>/dev/null || true) "
  for p in "$@"; do
    [[ $installed == *" $p=installed "* ]] || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [ ! -f /var/lib/apt/quellbox-updated ] || ! apt-get install -y --no-install-recommends "${missing[@]}"; then
      apt-get update && touch /var/lib/apt/quellbox-updated
      apt-get install -y --no-install-recommends "${missing[@]}" || return 1
    fi
  fi
  mkdir -p "$root/build" && printf '%s\n' "$*" >"$stamp"
}

# quellbox_build ROOT [TARGET]: builds TARGET (default: everything) into build/, configuring
# the folder first when it is not configured yet.
quellbox_build() {
  local root=$1 target=${2:-}
  if [ ! -f "$root/build/build.ninja" ] || [ ! -f "$root/build/CMakeCache.txt" ]; then
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null || return 1
  fi
  cmake --build "$root/build" --parallel "${QUELLBOX_JOBS:-$(nproc)}" ${target:+--target "$target"}
}
