#!/usr/bin/env bash
# Another user on the same machine and display, with XDG_RUNTIME_DIR unset for both, can
# neither receive a user's hand-overs (listening first at the names a shared folder
# would use, or running an instance of its own) nor send one to that user's instance.
# Needs root to create the second user; skips elsewhere.
# Usage: two_users_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
[ "$(id -u)" -eq 0 ] || e2e_skip "creating a second user needs root"
e2e_require useradd userdel runuser python3
xvfb_start

other="twe2e$$"
shared=$(mktemp -d /tmp/tunewell-two-users.XXXXXX)
chmod 755 "$shared"
useradd -M -d "$shared/home" -s /bin/sh "$other" 2>/dev/null || e2e_skip "cannot create a user here"
# Qt's own fallback runtime folder, taken first by the other user, is refused by Qt.
qt_runtime="/tmp/runtime-$(id -un)"
planted=""
kill_other() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(stat -c %U "$p" 2>/dev/null)" = "$other" ] && kill -KILL "${p#/proc/}" 2>/dev/null
  done
}
other_uid=$(id -u "$other")
display_key=$(printf '%s' "$DISPLAY" | tr -c 'A-Za-z0-9_.-' '_')
# Where the other user listens first, and the runtime folder Qt makes for its instance.
attacker_socket="/tmp/tvornicform-$(id -u)-$display_key"
other_runtime="/tmp/runtime-$other"
# Removes what the other user left in the shared temporary folder (only what is its own).
remove_other_leftovers() {
  local p
  for p in "$attacker_socket" "$other_runtime" ${planted:+"$qt_runtime"}; do
    [ -e "$p" ] && [ "$(stat -c %u "$p")" = "$other_uid" ] && rm -rf "$p"
  done
  return 0
}
e2e_at_exit 'kill_other; remove_other_leftovers; userdel "$other" 2>/dev/null; rm -rf "$shared"'
mkdir -m 700 "$shared/home"
chown "$other" "$shared/home"
# The build may live in a folder only this user may enter (a clone under mktemp -d, say):
# the other user then runs a copy in the shared folder (the program is one executable).
other_tunewell="$TUNEWELL"
if ! runuser -u "$other" -- test -x "$TUNEWELL"; then
  other_tunewell="$shared/tunewell"
  install -m 755 "$TUNEWELL" "$other_tunewell"
fi
runuser -u "$other" -- test -x "$other_tunewell" || e2e_skip "the other user cannot run $TUNEWELL"
if [ ! -e "$qt_runtime" ]; then
  runuser -u "$other" -- mkdir -m 700 "$qt_runtime" && planted=1
fi

# The user: a player and a file; the other user: a file of its own.
player="$e2e_tmp/player"
mkdir -p "$player" "$e2e_tmp/cache"
printf 'x\nEnglish\nOwn player\n' >"$player/convert.dat"
echo "[00:01.00] mine" >"$e2e_tmp/mine.lrc"
echo "[00:01.00] theirs" >"$shared/theirs.lrc"
chmod 644 "$shared/theirs.lrc"
unset XDG_RUNTIME_DIR
export XDG_CACHE_HOME="$e2e_tmp/cache"

# The other user has a session bus of its own in its home (it cannot use this user's,
# and without one libdbus would autolaunch a bus that outlives the test).
runuser -u "$other" -- dbus-daemon --session --nofork --nopidfile \
  --address="unix:path=$shared/home/session_bus" >/dev/null 2>&1 &
e2e_pids+=("$!")
as_other() {
  runuser -u "$other" -- env -u XDG_RUNTIME_DIR -u XDG_CACHE_HOME HOME="$shared/home" \
    DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$shared/home/session_bus" \
    TUNEWELL_LOG_STDERR=1 "$@"
}

# The other user listens first where a shared folder would put the user's socket, and
# runs an instance of its own.
as_other python3 - "$attacker_socket" "$shared/home/heard" <<'PY' &
import os, socket, sys
path, out = sys.argv[1], sys.argv[2]
try:
    os.unlink(path)
except OSError:
    pass
s = socket.socket(socket.AF_UNIX)
s.bind(path)
s.listen(8)
s.settimeout(30)
try:
    while True:
        c, _ = s.accept()
        with open(out, "ab") as f:
            f.write(c.recv(65536) or b"(connected)")
except OSError:
    pass
PY
e2e_pids+=("$!")
as_other "$other_tunewell" >"$shared/home/other.log" 2>&1 &
e2e_pids+=("$!")
wait_window '^Tunewell - Drag and Drop' 15 >/dev/null || e2e_fail "the other user's instance did not start"

# The user's start with a file runs an instance of its own and takes the file itself.
cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start "$e2e_tmp/mine.lrc"
wait_window '^Own player$' 15 >/dev/null || e2e_fail "the user's start did not open its own window"
deadline=$((SECONDS + 15))
until cmp -s "$e2e_tmp/mine.lrc" "$player/mine.lrc"; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the user's file did not reach the player"
  sleep 0.2
done
[ ! -e "$shared/home/heard" ] || e2e_fail "the other user received: $(cat "$shared/home/heard")"
grep -q "mine.lrc" "$shared/home/other.log" && e2e_fail "the other user's instance was handed the user's file"
socket=$(find "$e2e_tmp/cache" -type s -name "tvornicform-*")
[ -n "$socket" ] || e2e_fail "the user's socket is not in the user's cache folder"
case "$socket" in /tmp/tvornicform-*) e2e_fail "the socket is in a shared folder";; esac

# The other user can neither reach the user's socket nor hand a file to the user's instance.
as_other python3 - "$socket" <<'PY' && e2e_fail "the other user could connect to the user's socket"
import socket, sys
s = socket.socket(socket.AF_UNIX)
try:
    s.connect(sys.argv[1])
except OSError:
    sys.exit(1)
PY
as_other env XDG_CACHE_HOME="$e2e_tmp/cache" timeout 10 "$other_tunewell" "$shared/theirs.lrc" >/dev/null 2>&1
sleep 2
grep -q "theirs.lrc" "$tw_log" && e2e_fail "the user's instance took the other user's file"
[ ! -e "$player/theirs.lrc" ] || e2e_fail "the other user's file reached the user's player"
kill "$tw_pid"
# Nothing of the other user's may stay behind in the shared folder once it is gone.
kill_other
remove_other_leftovers
# (Only what this run made: a uid can be handed out again after an earlier user's end.)
left=$(find /tmp -maxdepth 1 -uid "$other_uid" -newer "$shared" 2>/dev/null)
[ -z "$left" ] || e2e_fail "the other user's files stay in /tmp: $left"
echo "PASS: another user can neither receive nor send a hand-over"
