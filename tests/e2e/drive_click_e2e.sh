#!/usr/bin/env bash
# Another drive clicked during a transfer: the file under way finishes on the drive it
# started on (a real click on the F: link with xdotool), and the file queued behind it,
# handed over in the same start, goes to the new drive: an entry's drive is the one
# picked when it starts.
# Usage: drive_click_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 ogginfo
xvfb_start

music="$e2e_tmp/music"
first="$e2e_tmp/first"
second="$e2e_tmp/second"
mkdir -p "$music" "$first" "$second"
printf 'x\nEnglish\nClick test player\n' >"$first/convert.dat"
# Noise encodes slowly: seconds, so the click comes while it runs.
gst-launch-1.0 -q audiotestsrc num-buffers=$((300 * 441 / 10)) samplesperbuffer=1000 wave=white-noise \
  ! audio/x-raw,rate=44100,channels=2 ! wavenc ! filesink location="$music/long.wav" || e2e_skip "cannot make a WAV fixture"
gst-launch-1.0 -q audiotestsrc num-buffers=50 ! audio/x-raw,rate=44100,channels=2 ! wavenc \
  ! filesink location="$music/short.wav" || e2e_skip "cannot make a WAV fixture"

cd "$e2e_tmp" || exit 1
# One job: the short file waits in the queue while the long one runs.
export TUNEWELL_DRIVE_E="$first" TUNEWELL_DRIVE_F="$second" TUNEWELL_JOBS=1
tw_start
wid=$(wait_window '^Click test player$') || e2e_fail "the player was not found at start"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
timeout 20 "$TUNEWELL" "$music/long.wav" "$music/short.wav" >/dev/null 2>&1 || e2e_fail "handing the files over failed"
wait_log "$tw_log" '^  WaitForCompletion: 0, File Size is: [1-9]' 30 || e2e_fail "the transcode is not under way"
# The F: link sits at (64, 404) in the window.
xdotool mousemove "$((X + 68))" "$((Y + 410))" click 1
wait_window '^F:' 10 >/dev/null || e2e_fail "the click did not pick F:"
wait_log "$tw_log" "^Rename to new file name $first/long\\.ogg\$" 120 || e2e_fail "the file under way did not finish on E:"
grep -q "Player was removed" "$tw_log" && e2e_fail "the file under way was reported as removed"
ogginfo "$first/long.ogg" >/dev/null 2>&1 || e2e_fail "long.ogg on E: is not valid"
wait_log "$tw_log" "^Rename to new file name $second/short\\.ogg\$" 60 || e2e_fail "the queued file did not go to F:"
[ -e "$first/short.ogg" ] && e2e_fail "the queued file went to E:, picked before it started"
ogginfo "$second/short.ogg" >/dev/null 2>&1 || e2e_fail "short.ogg on F: is not valid"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program died"
echo "PASS: the file under way finished on E: after F: was clicked; the file queued behind it went to F:"
