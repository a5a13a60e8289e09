#!/usr/bin/env bash
# The private session every test runs in: its D-Bus session bus starts nothing installed on the
# machine (a desktop portal, a notification daemon), whatever service files the machine or
# XDG_DATA_DIRS hold, while its own Secret Service is there.
#   desktop-session-test.sh SOURCE_ROOT
set -u
source_root=$1
source "$(dirname "${BASH_SOURCE[0]}")/script-test-support.sh" desktop-session-test

# A service installed as a package installs one: asking for its name would start it.
installed=$work/share
mkdir -p "$installed/dbus-1/services"
cat >"$installed/dbus-1/services/org.freedesktop.portal.Desktop.service" <<EOF
[D-BUS Service]
Name=org.freedesktop.portal.Desktop
Exec=/bin/sh -c 'touch $work/started; exec sleep 30'
EOF

# In the session: what the bus could activate, the answer to a call for the installed name, and
# who owns the Secret Service's.
XDG_DATA_DIRS=$installed:${XDG_DATA_DIRS:-/usr/local/share:/usr/share} \
  "$source_root/tests/tools/desktop-session" --headless -- bash -c '
    bus() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "$@"; }
    bus org.freedesktop.DBus.ListActivatableNames >"$1/activatable" 2>&1
    dbus-send --session --print-reply --reply-timeout=20000 --dest=org.freedesktop.portal.Desktop \
      /org/freedesktop/portal/desktop org.freedesktop.DBus.Peer.Ping >"$1/portal" 2>&1
    bus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets >"$1/secrets" 2>&1
  ' - "$work" >"$work/out" 2>&1 || fail "desktop-session failed: $(cat "$work/out")"

names=$(grep -o 'string "[^"]*"' "$work/activatable" | sort | tr '\n' ' ')
[ "$names" = 'string "org.freedesktop.DBus" ' ] || fail "activatable on the session bus: $names"
grep -q 'org.freedesktop.DBus.Error.ServiceUnknown' "$work/portal" ||
  fail "the installed portal's name was not unknown: $(cat "$work/portal")"
[ ! -e "$work/started" ] || fail "the installed portal was started"
grep -q 'boolean true' "$work/secrets" || fail "no Secret Service in the session: $(cat "$work/secrets")"

finish "The private session bus activates nothing installed."
