#!/usr/bin/env bash
# Closing the window ends the program within a few seconds, also during a copy and while a
# worker thread is stuck: a named pipe handed over as a song blocks whatever opens it for
# reading. The copy under way leaves no half-written file under its name. The
# lock and the socket are let go at once, so the next start becomes the running instance
# instead of handing its files to a program that is ending.
# Usage: close_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require mkfifo
xvfb_start
# Alt+F4 asks the window to close, as a desktop's window manager does.
wm_start '"F4" = m : window : f.delete'
[ "$wm" = twm ] || e2e_skip "no window manager to close the window with"

player="$e2e_tmp/player"
music="$e2e_tmp/music"
mkdir -p "$player" "$music"
printf 'x\nEnglish\nClose test player\n' >"$player/convert.dat"
mkfifo "$music/stuck.mp3" || harness_fail "cannot make a named pipe"
# A large Ogg file is copied byte by byte: still under way when the window is closed.
truncate -s 3G "$music/big.ogg"
cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"

tw_start
first_pid=$tw_pid
first_log=$tw_log
wid=$(wait_window '^Close test player$') || e2e_fail "the player was not found at start"

timeout 20 "$TUNEWELL" "$music/big.ogg" || e2e_fail "handing over the large file failed"
wait_log "$first_log" "^$music/big.ogg -> " 20 || e2e_fail "the large copy did not start"
# The pipe goes to the running instance; nobody ever writes to it.
timeout 20 "$TUNEWELL" "$music/stuck.mp3" || e2e_fail "handing over the pipe failed"
# Taken once a thread of the program waits in the pipe's open (the kernel shows it waiting
# for a writer), or once the program has told what it made of the pipe.
in_pipe_open() { grep -qsE 'wait_for_partner|fifo_open|pipe' /proc/"$first_pid"/task/*/wchan; }
taken() { in_pipe_open || grep -q 'stuck\.mp3' "$first_log"; }
wait_until 20 taken || e2e_fail "the running instance did not take the pipe"
stuck=no
in_pipe_open && stuck=yes
echo "a thread of the program waits in the pipe's open: $stuck"

xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
closed_at=$SECONDS
xdotool key --clearmodifiers alt+F4
deadline=$((SECONDS + 20))
while kill -0 "$first_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
kill -0 "$first_pid" 2>/dev/null && e2e_fail "the program still runs 20 s after its window was closed"
took=$((SECONDS - closed_at))
wait "$first_pid"
rc=$?
[ $rc -eq 0 ] || e2e_fail "the program ended with $rc after its window was closed"
echo "the program ended ${took} s after its window was closed"
[ $took -le 8 ] || e2e_fail "the program took ${took} s to end after its window was closed"
if [ -e "$player/big.ogg" ]; then
  cmp -s "$music/big.ogg" "$player/big.ogg" || e2e_fail "a half-written copy has the song's name"
  echo "NOTE: the large copy had ended before the window was closed" >&2
fi

# The next start is the running instance: it opens its own window and finds the player.
tw_start
wait_window '^Close test player$' 20 >/dev/null || e2e_fail "a later start did not become the running instance"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the later start ended: $(tail -n 5 "$tw_log")"
# What the cut-off copy left is cleared as the player is attached again.
no_leftover() { ! ls -A "$player" | grep -q '^\.tunewell-copy-'; }
wait_until 10 no_leftover || e2e_fail "the cut-off copy's file is still on the player: $(ls -A "$player")"
echo "PASS: closing the window ends the program at once, and a later start takes over"
