#!/usr/bin/env bash
# The whole way of a file to the player, with the real program: files handed to a second
# start reach the running instance as a drop; a WAV is transcoded to a valid Ogg Vorbis
# file and an .lrc file is copied, and the player is listed again afterwards.
# Usage: transfer_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 ogginfo
xvfb_start

player="$e2e_tmp/my player"
music="$e2e_tmp/music"
mkdir -p "$player" "$music"
printf 'x\nEnglish\nTunewell test player\n' >"$player/convert.dat"
gst-launch-1.0 -q audiotestsrc num-buffers=100 ! audioconvert ! wavenc \
  ! filesink location="$music/Morning tone.wav" || e2e_skip "cannot make a WAV fixture"
echo "[00:01.00] la la" >"$music/words.lrc"
echo "not audio" >"$music/broken.mp3"

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
wid=$(wait_window '^Tunewell test player$') || e2e_fail "the player was not found at start"

TUNEWELL_LOG_STDERR=1 timeout 10 "$TUNEWELL" "$music/Morning tone.wav" "$music/words.lrc" "$music/broken.mp3" \
  || e2e_fail "handing the files over failed"
wait_log "$tw_log" '^Rename to new file name .*/Morning tone\.ogg$' 30 || e2e_fail "the WAV was not transcoded"
wait_log "$tw_log" "^$music/broken.mp3 -> " 30 || e2e_fail "the third file was not taken"
# A file no decoder accepts is reported in a message box; the run waits for OK.
box=$(wait_window '^Tunewell$' 30) || e2e_fail "no message box for the file that does not decode"
sleep 0.5
xdotool windowfocus --sync "$box" key Return
deadline=$((SECONDS + 30))
while [ "$(grep -c '^Release COM interface objects$' "$tw_log")" -lt 2 ] && [ $SECONDS -lt $deadline ]; do
  sleep 0.1
done
[ "$(grep -c '^Release COM interface objects$' "$tw_log")" -eq 2 ] || e2e_fail "the failed run did not clean up"
grep -q "^Graph HResult (0=OK): 0x8" "$tw_log" || e2e_fail "the failed render was not logged with its code"
sleep 1

ogginfo "$player/Morning tone.ogg" >/dev/null || e2e_fail "the transcoded file is not valid Ogg Vorbis"
cmp -s "$music/words.lrc" "$player/words.lrc" || e2e_fail "the lyric file was not copied"
! ls -A "$player" | grep -q -e "^\.new_song" -e "^\.tunewell-copy" -e "^new_song" || e2e_fail "a temporary file was left on the player"
[ ! -e "$player/broken.ogg" ] || e2e_fail "a file that does not decode left an output"
screenshot "$wid" "$BUILD/screenshots/transfer-done.png"
kill "$tw_pid"
echo "PASS: transcoded, copied and refused as expected"
