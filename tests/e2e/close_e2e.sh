#!/usr/bin/env bash
# Closing the window during a transfer: the window stays on the screen while the queue is
# worked through (a named pipe handed over meanwhile is refused without being opened),
# the copy arrives whole, and then the program ends by itself within a few seconds. The
# lock and the socket are let go, so the next start becomes the running instance.
# Usage: close_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require mkfifo cmp
xvfb_start
# Alt+F4 asks the window to close, as a desktop's window manager does.
wm_start '"F4" = m : window : f.delete'
[ "$wm" = twm ] || e2e_skip "no window manager to close the window with"

player="$e2e_tmp/player"
music="$e2e_tmp/music"
mkdir -p "$player" "$music"
printf 'x\nEnglish\nClose test player\n' >"$player/convert.dat"
mkfifo "$music/stuck.mp3" || harness_fail "cannot make a named pipe"
# Lyrics go to the player as they are: a large file is still being copied when the
# window is closed.
head -c 600M /dev/urandom >"$music/big.lrc" || harness_fail "cannot make the large file"
cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"

tw_start
first_pid=$tw_pid
first_log=$tw_log
wid=$(wait_window '^Close test player$') || e2e_fail "the player was not found at start"

timeout 20 "$TUNEWELL" "$music/stuck.mp3" "$music/big.lrc" || e2e_fail "handing over the files failed"
wait_log "$first_log" "^$music/big.lrc -> " 20 || e2e_fail "the large copy did not start"

xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+F4
sleep 0.5  # at least this long after the close: the copy of 600 MB takes longer
kill -0 "$first_pid" 2>/dev/null || e2e_fail "the program ended while its transfer ran"
[ -n "$(xdotool search --onlyvisible --name '^Close test player$' 2>/dev/null)" ] \
  || e2e_fail "the window left the screen while its transfer ran"
[ -e "$player/big.lrc" ] && echo "NOTE: the copy had ended before the close was checked" >&2

wait_log "$first_log" "^1 file on the player, 1 failed" 120 || e2e_fail "the transfer did not end: $(tail -n 5 "$first_log")"
ended_at=$SECONDS
deadline=$((SECONDS + 20))
while kill -0 "$first_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
kill -0 "$first_pid" 2>/dev/null && e2e_fail "the program still runs 20 s after its transfer ended"
took=$((SECONDS - ended_at))
wait "$first_pid"
rc=$?
[ $rc -eq 0 ] || e2e_fail "the program ended with $rc after its window was closed"
echo "the program ended ${took} s after its transfer"
[ $took -le 5 ] || e2e_fail "the program took ${took} s to end after its transfer"
cmp -s "$music/big.lrc" "$player/big.lrc" || e2e_fail "the large copy did not arrive whole"
grep -q "stuck\.mp3" "$first_log" || e2e_fail "the pipe was not told about"
[ ! -e "$player/stuck.ogg" ] || e2e_fail "something of the pipe reached the player"

# The next start is the running instance: it opens its own window and finds the player.
tw_start
wait_window '^Close test player$' 20 >/dev/null || e2e_fail "a later start did not become the running instance"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the later start ended: $(tail -n 5 "$tw_log")"
echo "PASS: a close during a transfer waits for it, then the program ends and a later start takes over"
