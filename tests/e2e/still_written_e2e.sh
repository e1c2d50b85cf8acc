#!/usr/bin/env bash
# A file another program is still writing, handed over by a real second start, with the
# real program:
#  1. a writer (python3) holds dl.mp3 open with the first 300 KB of a 60-second song
#     written, and appends the rest 4 seconds after the hand-over: the entry waits for it,
#     and dl.ogg arrives whole (about 60 s) and OK, not cut short at the 12 s present;
#  2. a writer that does not finish within 30 s: the entry fails as "The file is still
#     being written" and nothing of it is left on the player.
# Usage: still_written_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 python3 ogginfo
xvfb_start

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music" "$player"
printf 'x\nEnglish\nStill written test player\n' >"$player/convert.dat"
gst-launch-1.0 -q audiotestsrc num-buffers=2584 ! audio/x-raw,rate=44100,channels=2 ! lamemp3enc target=bitrate bitrate=192 cbr=true \
  ! filesink location="$e2e_tmp/song.mp3" || e2e_skip "cannot make an MP3 fixture"

# Writes the first 300 KB of song.mp3 to $1 and says so in $1.ready; once $1.go exists,
# waits $2 seconds, writes the rest and closes the file.
writer() {
  python3 - "$e2e_tmp/song.mp3" "$1" "$2" <<'PY' &
import os, sys, time
song = open(sys.argv[1], 'rb').read()
out, delay = sys.argv[2], float(sys.argv[3])
f = open(out, 'wb')
f.write(song[:300 * 1024]); f.flush()
open(out + '.ready', 'w').close()
while not os.path.exists(out + '.go'):
    time.sleep(0.05)
time.sleep(delay)
f.write(song[300 * 1024:]); f.close()
PY
  e2e_pids+=("$!")
}
hand_over() {
  TUNEWELL_LOG_STDERR=1 timeout 30 "$TUNEWELL" "$@" >/dev/null 2>&1 || e2e_fail "handing over $* failed"
}
seconds_of() {  # the playback length of an Ogg file, in whole seconds
  ogginfo "$1" | sed -n 's/.*Playback length: \([0-9]*\)m:\([0-9]*\)\..*/\1 \2/p' | awk '{print $1 * 60 + $2}'
}

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
wait_window '^Still written test player$' >/dev/null || e2e_fail "the player was not found at start"

# 1. The writer finishes 4 seconds after the hand-over.
writer "$music/dl.mp3" 4
wait_until 20 test -e "$music/dl.mp3.ready" || e2e_fail "the writer did not start"
hand_over "$music/dl.mp3"
touch "$music/dl.mp3.go"
wait_log "$tw_log" "^Waiting, still being written: $music/dl.mp3\$" 20 || e2e_fail "the entry did not wait for its writer"
wait_log "$tw_log" '^1 file on the player$' 120 || e2e_fail "the pass did not end with the file on the player"
grep -q "^No longer being written: $music/dl.mp3\$" "$tw_log" || e2e_fail "the end of the wait was not told"
length=$(seconds_of "$player/dl.ogg")
[ -n "$length" ] && [ "$length" -ge 59 ] && [ "$length" -le 61 ] \
  || e2e_fail "dl.ogg plays ${length:-?} s, not the whole 60 s song"

# 2. A writer that outlasts the 30 s wait.
writer "$music/never.mp3" 60
wait_until 20 test -e "$music/never.mp3.ready" || e2e_fail "the second writer did not start"
hand_over "$music/never.mp3"
wait_log "$tw_log" "^Failed: $music/never.mp3: The file is still being written\$" 45 \
  || e2e_fail "a file written for longer than 30 s did not fail as still being written"
wait_log "$tw_log" '^1 file failed$' 20 || e2e_fail "the second pass did not end as failed"
left=$(ls -A "$player" | grep -v -x -e convert.dat -e dl.ogg)
[ -z "$left" ] || e2e_fail "left on the player: $left"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program died"
echo "PASS: a file still being written waits for its writer, arrives whole, or fails leaving nothing"
