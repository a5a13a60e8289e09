#!/usr/bin/env bash
# Installs the Debian packages Quellbox needs to build, run and test, builds it, and starts a
# virtual display where there is none. Sourced by scripts/run and scripts/test. A second run
# with nothing changed asks neither apt nor dpkg nor a CMake configure step anything: a stamp in
# the build folder remembers a complete package list, and ninja re-runs CMake by itself when a
# CMake file changes. Every failure ends with one line on stderr saying what failed and what to
# do, and a non-zero status.

QUELLBOX_BUILD_PACKAGES="cmake g++ pkg-config ninja-build qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev qt6-shadertools-dev qtkeychain-qt6-dev libsqlite3-dev libicu-dev libxcb1-dev libxcb-xtest0-dev libxcb-keysyms1-dev libxcb-ewmh-dev libxcb-xinput-dev libxcb-xfixes0-dev libxkbcommon-dev libgl-dev libbenchmark-dev"
QUELLBOX_RUN_PACKAGES="qt6-qpa-plugins libqt6svg6 qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtcore qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qt-labs-platform qml6-module-qt5compat-graphicaleffects libgl1-mesa-dri libsecret-1-0 adwaita-icon-theme fonts-inter fonts-jetbrains-mono fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-noto-extra fonts-dejavu-core xvfb xauth x11-utils openbox"
QUELLBOX_TEST_PACKAGES="qml6-module-qttest qt6-qmllint-plugins clang-format xcompmgr hsetroot trayer dbus dbus-x11 gnome-keyring libsecret-tools xdotool xclip sqlite3 imagemagick desktop-file-utils"
# What a desktop has installed beside the program, each started by D-Bus when a program asks for
# its name (the desktop portal and its GTK back end, a notification daemon): the suite passes
# with them there.
QUELLBOX_TEST_PACKAGES+=" xdg-desktop-portal xdg-desktop-portal-gtk dunst"
# The real applications the suite copies, pastes and drags with.
QUELLBOX_TEST_PACKAGES+=" pcmanfm mousepad xterm featherpad lxterminal"

# dpkg's record of installed packages, and the mark of an apt-get update this set-up ran.
quellbox_dpkg_status=/var/lib/dpkg/status
quellbox_apt_updated=/var/lib/apt/quellbox-updated
# The display numbers a virtual display may take.
quellbox_first_display=99
quellbox_last_display=140

# quellbox_fail MESSAGE: the one line that ends a failed set-up step.
quellbox_fail() {
  echo "Quellbox set-up: $*" >&2
}

quellbox_is_root() {
  [ "$(id -u)" -eq 0 ]
}

# quellbox_install_packages ROOT NAME PACKAGES...: installs whichever of PACKAGES is missing.
# The stamp build/.packages-NAME holds the list last found complete; while dpkg's status file
# is no newer than the stamp (nothing was installed or removed since), the list still holds.
quellbox_install_packages() {
  local root=$1 name=$2
  shift 2
  local stamp=$root/build/.packages-$name listed=""
  if [ -f "$stamp" ] && [ "$stamp" -nt "$quellbox_dpkg_status" ] && read -r listed <"$stamp" && [ "$listed" = "$*" ]; then
    return 0
  fi
  if ! command -v dpkg-query >/dev/null 2>&1; then
    quellbox_fail "dpkg-query was not found, so the packages Quellbox needs can be neither checked nor installed: these scripts need Debian 12 (dpkg and apt); elsewhere install the packages listed in scripts/deps.sh with your own package manager and build with cmake."
    return 1
  fi
  # dpkg-query fails for a package it has never heard of and still lists the others.
  local installed missing=() p
  installed=" $(dpkg-query -W -f='${Package}=${db:Status-Status} ' "$@" 2>/dev/null || true) "
  for p in "$@"; do
    [[ $installed == *" $p=installed "* ]] || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing packages (${#missing[@]}): ${missing[*]}"
    if ! quellbox_is_root; then
      quellbox_fail "installing the missing packages needs root: run this script again as root (sudo $0), or install them with: sudo apt-get install ${missing[*]}"
      return 1
    fi
    command -v apt-get >/dev/null 2>&1 || {
      quellbox_fail "apt-get was not found, so the missing packages cannot be installed: install them with your package manager: ${missing[*]}"
      return 1
    }
    echo "Installing them with apt-get..."
    export DEBIAN_FRONTEND=noninteractive
    # A first install runs apt-get update first; a later one only when the install fails.
    if [ ! -f "$quellbox_apt_updated" ] || ! apt-get install -y --no-install-recommends "${missing[@]}"; then
      if ! apt-get update; then
        quellbox_fail "apt-get update failed (its messages are above), so these packages could not be installed: ${missing[*]}. Check the network and apt's sources, then run this script again."
        return 1
      fi
      touch "$quellbox_apt_updated" 2>/dev/null || true
      if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
        quellbox_fail "apt-get could not install these packages (its messages are above): ${missing[*]}. Mend what apt reports, then run this script again."
        return 1
      fi
    fi
  fi
  mkdir -p "$root/build" && printf '%s\n' "$*" >"$stamp"
}

# quellbox_build_dir ROOT: the build folder of QUELLBOX_PRESET (as CMakePresets.json names it).
quellbox_build_dir() {
  if [ "${QUELLBOX_PRESET:-}" = asan ]; then echo "$1/build-asan"; else echo "$1/build"; fi
}

# quellbox_build ROOT [TARGET]: builds TARGET (default: everything) into the build folder,
# configuring it first from a preset of CMakePresets.json when it is not configured yet or was
# configured from another preset. QUELLBOX_PRESET names the preset (dev, ci or asan); unset, a
# configured folder keeps its own and a new one takes dev. asan builds into build-asan, every
# other preset into build. A build that has not made the program yet says how many steps it has
# ahead.
quellbox_build() {
  local root=$1 target=${2:-}
  local preset=${QUELLBOX_PRESET:-} dir
  dir=$(quellbox_build_dir "$root")
  # The preset a folder was configured from; a folder configured before presets is a dev one.
  local configured=""
  if [ -f "$dir/build.ninja" ] && [ -f "$dir/CMakeCache.txt" ]; then
    configured=dev
    [ -f "$dir/.preset" ] && read -r configured <"$dir/.preset"
  fi
  [ -n "$preset" ] || preset=${configured:-dev}
  if [ "$configured" != "$preset" ]; then
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    mkdir -p "$dir"
    echo "Configuring the build in $dir from the preset $preset (CMake; its output goes to $(basename "$dir")/configure.log)..."
    if ! (cd "$root" && cmake --preset "$preset" "${launcher[@]}") >"$dir/configure.log" 2>&1; then
      tail -n 20 "$dir/configure.log" >&2
      quellbox_fail "CMake could not configure the build (the end of $(basename "$dir")/configure.log is above): mend what it reports, or delete the build folder if it comes from another checkout, then run this script again."
      return 1
    fi
    echo "$preset" >"$dir/.preset"
  fi
  if [ ! -x "$dir/quellbox" ]; then
    # Every command the target needs: on a first build, each one is a step to run.
    local steps
    steps=$(ninja -C "$dir" -t commands ${target:+"$target"} 2>/dev/null | wc -l)
    echo "Building Quellbox: $steps steps with ${QUELLBOX_JOBS:-$(nproc)} jobs; the first build takes several minutes, later ones only redo what changed."
  fi
  if ! cmake --build "$dir" --parallel "${QUELLBOX_JOBS:-$(nproc)}" ${target:+--target "$target"}; then
    quellbox_fail "the build failed (the compiler's messages are above): mend the error, then run this script again."
    return 1
  fi
}

# quellbox_start_virtual_display LOG: starts Xvfb on the first free display number of
# quellbox_first_display..quellbox_last_display and exports DISPLAY once the server accepts
# connections. Its pid goes to quellbox_xvfb_pid, its messages to LOG. A number another server
# took meanwhile is skipped.
quellbox_start_virtual_display() {
  local log=$1 n ready
  command -v Xvfb >/dev/null 2>&1 || {
    quellbox_fail "there is no display (DISPLAY is not set) and Xvfb was not found: install the package xvfb, or start Quellbox inside a desktop session."
    return 1
  }
  ready=$(mktemp)
  for n in $(seq "$quellbox_first_display" "$quellbox_last_display"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    : >"$ready"
    # -displayfd: the server writes its number there once it accepts connections.
    Xvfb ":$n" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" >"$log" 2>&1 &
    quellbox_xvfb_pid=$!
    local polls=0
    while [ ! -s "$ready" ] && kill -0 "$quellbox_xvfb_pid" 2>/dev/null && [ $polls -lt 1200 ]; do
      sleep 0.05
      polls=$((polls + 1))
    done
    if [ -s "$ready" ]; then
      rm -f "$ready"
      export DISPLAY=:$n
      return 0
    fi
    if kill -0 "$quellbox_xvfb_pid" 2>/dev/null; then
      kill "$quellbox_xvfb_pid" 2>/dev/null
      rm -f "$ready"
      quellbox_fail "Xvfb on display :$n did not accept connections within a minute: see its messages in $log, or start Quellbox inside a desktop session."
      return 1
    fi
    wait "$quellbox_xvfb_pid" 2>/dev/null
    quellbox_xvfb_pid=""
    if ! grep -q -e 'already active' -e 'Cannot establish any listening sockets' "$log"; then
      rm -f "$ready"
      quellbox_fail "Xvfb did not start on display :$n ($(grep -v '^(EE) *$' "$log" | tail -n 1)): install or repair the package xvfb, or start Quellbox inside a desktop session."
      return 1
    fi
  done
  rm -f "$ready"
  quellbox_fail "no free display number between :$quellbox_first_display and :$quellbox_last_display for a virtual display: end the X servers you no longer need (or remove their stale /tmp/.X<N>-lock files), or start Quellbox inside a desktop session."
  return 1
}
