#!/usr/bin/env bash
# Drives scripts/deps.sh with stand-in dpkg-query, apt-get and Xvfb on PATH: which packages
# apt is asked for, and the one line on stderr that each failure ends with.
#   setup-scripts-test.sh SOURCE_ROOT
set -u
source_root=$1
source "$(dirname "${BASH_SOURCE[0]}")/script-test-support.sh" setup-test

# expect_contains NAME FILE TEXT
expect_contains() {
  grep -qF -- "$3" "$2" || fail "$1: expected \"$3\" in: $(cat "$2")"
}

standins=$work/bin
mkdir -p "$standins"
# dpkg knows the packages listed in STANDIN_DPKG_KNOWN ("name=status" words) and, like the real
# one, fails for any other while still listing the ones it knows.
cat >"$standins/dpkg-query" <<'EOF'
#!/bin/bash
echo "dpkg-query $*" >>"$STANDIN_LOG"
shift 2
status=0
for p in "$@"; do
  found=""
  for known in $STANDIN_DPKG_KNOWN; do
    [ "${known%%=*}" = "$p" ] && found=${known#*=}
  done
  if [ -n "$found" ]; then
    printf '%s=%s ' "$p" "$found"
  else
    echo "dpkg-query: no packages found matching $p" >&2
    status=1
  fi
done
exit $status
EOF
# apt-get logs what it is asked and answers STANDIN_APT_INSTALL_STATUS to an install.
cat >"$standins/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $*" >>"$STANDIN_LOG"
[ "$1" = install ] && exit "${STANDIN_APT_INSTALL_STATUS:-0}"
exit 0
EOF
# Xvfb as STANDIN_XVFB says: "up" writes its display number to the -displayfd descriptor and
# runs; "taken" finds its display in use; "broken" fails as a server without its files does.
cat >"$standins/Xvfb" <<'EOF'
#!/bin/bash
echo "Xvfb $*" >>"$STANDIN_LOG"
case $STANDIN_XVFB in
  up) echo "${1#:}" >&3; exec sleep 60 ;;
  taken) echo "(EE) Server is already active for display ${1#:}"; exit 1 ;;
  broken) printf '(EE)\nFatal server error:\n(EE) could not open default font '"'fixed'"'\n(EE)\n'; exit 1 ;;
esac
EOF
chmod +x "$standins"/*

export STANDIN_LOG=$work/calls.log
export STANDIN_DPKG_KNOWN="" STANDIN_APT_INSTALL_STATUS=0 STANDIN_XVFB=up

# run_install NAME PATH PACKAGES...: runs the install step in a fresh root as a script would,
# with stdout, stderr and the status kept under $work/NAME.
run_install() {
  local name=$1 path=$2
  shift 2
  mkdir -p "$work/$name/root"
  : >"$STANDIN_LOG"
  (
    source "$source_root/scripts/deps.sh"
    quellbox_dpkg_status=$work/dpkg-status
    quellbox_apt_updated=$work/$name/apt-updated
    quellbox_is_root() { [ -z "${STANDIN_NOT_ROOT:-}" ]; }
    PATH=$path
    quellbox_install_packages "$work/$name/root" test "$@"
  ) >"$work/$name/out" 2>"$work/$name/err"
  echo $? >"$work/$name/status"
}

touch "$work/dpkg-status"
# dpkg's status file is older than any stamp written from here on.
touch -d '2000-01-01' "$work/dpkg-status"

# Two packages dpkg has never heard of and one it knows only as removed: apt is asked for
# exactly those, once after an update; a second run finds the stamp and asks nobody.
STANDIN_DPKG_KNOWN="cmake=installed g++=installed libgone=config-files"
run_install unknown "$standins:$PATH" cmake g++ newpkg-one libgone newpkg-two
[ "$(cat "$work/unknown/status")" = 0 ] || fail "unknown: status $(cat "$work/unknown/status"): $(cat "$work/unknown/err")"
expect_contains unknown "$work/unknown/out" "Missing packages (3): newpkg-one libgone newpkg-two"
[ "$(grep '^apt-get' "$STANDIN_LOG")" = "apt-get update
apt-get install -y --no-install-recommends newpkg-one libgone newpkg-two" ] ||
  fail "unknown: apt was asked: $(grep '^apt-get' "$STANDIN_LOG")"
[ -f "$work/unknown/root/build/.packages-test" ] || fail "unknown: no stamp after a complete install"
(
  source "$source_root/scripts/deps.sh"
  quellbox_dpkg_status=$work/dpkg-status
  PATH=$standins:$PATH
  : >"$STANDIN_LOG"
  quellbox_install_packages "$work/unknown/root" test cmake g++ newpkg-one libgone newpkg-two &&
    [ ! -s "$STANDIN_LOG" ]
) || fail "unknown: a second run asked dpkg or apt again: $(cat "$STANDIN_LOG")"

# Every package there: nothing is installed and nothing said.
STANDIN_DPKG_KNOWN="cmake=installed g++=installed"
run_install complete "$standins:$PATH" cmake g++
[ "$(cat "$work/complete/status")" = 0 ] && [ ! -s "$work/complete/out" ] && ! grep -q '^apt-get' "$STANDIN_LOG" ||
  fail "complete: $(cat "$work/complete/out" "$work/complete/err" "$STANDIN_LOG")"

# apt failing: the last line names the packages, the status is not 0, and no stamp says the
# list is complete.
STANDIN_DPKG_KNOWN="cmake=installed" STANDIN_APT_INSTALL_STATUS=100
run_install aptfails "$standins:$PATH" cmake newpkg-one newpkg-two
STANDIN_APT_INSTALL_STATUS=0
[ "$(cat "$work/aptfails/status")" != 0 ] || fail "aptfails: status 0"
tail -n 1 "$work/aptfails/err" >"$work/aptfails/last"
expect_contains aptfails "$work/aptfails/last" "Quellbox set-up: apt-get could not install these packages"
expect_contains aptfails "$work/aptfails/last" "newpkg-one newpkg-two"
[ ! -f "$work/aptfails/root/build/.packages-test" ] || fail "aptfails: stamp written"

# No dpkg-query at all (not Debian): one line, a status that is not 0, apt never asked.
mkdir -p "$work/nodpkg-bin"
ln -s "$standins/apt-get" "$work/nodpkg-bin/apt-get"
run_install nodpkg "$work/nodpkg-bin" cmake g++
[ "$(cat "$work/nodpkg/status")" != 0 ] || fail "nodpkg: status 0"
[ "$(wc -l <"$work/nodpkg/err")" = 1 ] || fail "nodpkg: not one line: $(cat "$work/nodpkg/err")"
expect_contains nodpkg "$work/nodpkg/err" "Quellbox set-up: dpkg-query was not found"
! grep -q '^apt-get' "$STANDIN_LOG" || fail "nodpkg: apt was asked"

# Not root: the missing packages are named with the command that installs them; apt is not
# asked.
STANDIN_DPKG_KNOWN="cmake=installed" STANDIN_NOT_ROOT=1
run_install notroot "$standins:$PATH" cmake newpkg-one
unset STANDIN_NOT_ROOT
[ "$(cat "$work/notroot/status")" != 0 ] || fail "notroot: status 0"
expect_contains notroot "$work/notroot/err" "needs root"
expect_contains notroot "$work/notroot/err" "sudo apt-get install newpkg-one"
! grep -q '^apt-get' "$STANDIN_LOG" || fail "notroot: apt was asked"

# run_display NAME: starts the virtual display with the stand-in Xvfb on numbers 190 to 192,
# keeping what it said and the DISPLAY it exported.
run_display() {
  local name=$1
  mkdir -p "$work/$name"
  : >"$STANDIN_LOG"
  (
    source "$source_root/scripts/deps.sh"
    quellbox_first_display=190
    quellbox_last_display=192
    PATH=$standins:$PATH
    unset DISPLAY
    quellbox_start_virtual_display "$work/$name/xvfb.log"
    status=$?
    echo "${DISPLAY:-}" >"$work/$name/display"
    [ -n "${quellbox_xvfb_pid:-}" ] && kill "$quellbox_xvfb_pid" 2>/dev/null
    exit $status
  ) >"$work/$name/out" 2>"$work/$name/err"
  echo $? >"$work/$name/status"
}

STANDIN_XVFB=up run_display up
[ "$(cat "$work/up/status")" = 0 ] && [ "$(cat "$work/up/display")" = ":190" ] && [ ! -s "$work/up/err" ] ||
  fail "up: status $(cat "$work/up/status"), DISPLAY $(cat "$work/up/display"): $(cat "$work/up/err")"

# Xvfb that cannot start: its own reason in the one line, and no DISPLAY.
STANDIN_XVFB=broken run_display broken
[ "$(cat "$work/broken/status")" != 0 ] && [ -z "$(cat "$work/broken/display")" ] || fail "broken: seen as started"
[ "$(wc -l <"$work/broken/err")" = 1 ] || fail "broken: not one line: $(cat "$work/broken/err")"
expect_contains broken "$work/broken/err" "Xvfb did not start on display :190 ((EE) could not open default font 'fixed')"

# Every number taken: each is tried once, then one line says none is free.
STANDIN_XVFB=taken run_display taken
[ "$(cat "$work/taken/status")" != 0 ] && [ -z "$(cat "$work/taken/display")" ] || fail "taken: seen as started"
[ "$(grep -c '^Xvfb' "$STANDIN_LOG")" = 3 ] || fail "taken: Xvfb started $(grep -c '^Xvfb' "$STANDIN_LOG") times"
expect_contains taken "$work/taken/err" "no free display number between :190 and :192"

finish "All set-up script cases passed."
