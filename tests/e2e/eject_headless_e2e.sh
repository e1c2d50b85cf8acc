#!/usr/bin/env bash
# "tunewell --eject" from a shell with no display at all (ssh, a script) reaches the
# Tunewell that runs on the user's desktop and prints its answer; with none running it
# says so.
# Usage: eject_headless_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_start

player="$e2e_tmp/player"
mkdir -p "$player"
printf 'x\nEnglish\nHeadless eject player\n' >"$player/convert.dat"
export TUNEWELL_DRIVE_E="$player"

# Runs "--eject" without any display; sets out, err and rc.
eject_nodisplay() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 "$TUNEWELL" --eject \
    >"$e2e_tmp/eject.out" 2>"$e2e_tmp/eject.err"
  rc=$?
  out=$(cat "$e2e_tmp/eject.out") err=$(cat "$e2e_tmp/eject.err")
}

eject_nodisplay
[ $rc -eq 1 ] && grep -q "not running" <<<"$err" \
  || e2e_fail "with no Tunewell: exit $rc, output '$out', errors '$err'"

tw_start
wait_window '^Headless eject player$' >/dev/null || e2e_fail "the player was not found at start"
eject_nodisplay
# A folder player cannot be unmounted: the running instance writes its data and says so.
[ $rc -eq 0 ] && grep -q "All data is written to the player" <<<"$out" \
  || e2e_fail "--eject without a display: exit $rc, output '$out', errors '$err'"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended"
kill "$tw_pid"
echo "PASS: --eject without a display reaches the running Tunewell"
