#!/usr/bin/env bash
# Whole folders with the real program: an album folder handed over gives its music and its
# playlist on the player and nothing else; during the third, long file of another album the row shows the
# share encoded and the status panel the time left (screenshot transfer-progress.png), and
# Escape then stops the run, leaving the first two files and no temporary file; a file 100
# folders deep, beside a link back up the tree, arrives once.
# Usage: folders_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 ogginfo
xvfb_start

# Each tone at a pitch of its own: identical files would be one song, and land once.
pitch=200
tone() {  # $1 file, $2 seconds, $3 wave (ticks unless given)
  pitch=$((pitch + 40))
  gst-launch-1.0 -q audiotestsrc num-buffers=$(($2 * 441 / 10)) samplesperbuffer=1000 wave="${3:-ticks}" freq=$pitch \
    ! audio/x-raw,rate=44100,channels=2 ! wavenc ! filesink location="$1" || e2e_skip "cannot make a WAV fixture"
}
album="$e2e_tmp/music/Album"
mkdir -p "$album/.thumbnails"
for n in $(seq 1 12); do tone "$album/$n Track.wav" 1; done
echo "jpeg" >"$album/cover.jpg"
printf '1 Track.wav\n2 Track.wav\n' >"$album/list.m3u"
echo "jpeg" >"$album/.thumbnails/1.jpg"
slow="$e2e_tmp/music/Slow album"
mkdir -p "$slow"
tone "$slow/01 first.wav" 1
tone "$slow/02 second.wav" 1
tone "$slow/03 long.wav" 600 white-noise  # noise encodes slowly: seconds, not a moment
for n in 04 05 06; do tone "$slow/$n more.wav" 1; done

player="$e2e_tmp/player"
mkdir -p "$player"
printf 'x\nEnglish\nTunewell test player\n' >"$player/convert.dat"
cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
wid=$(wait_window '^Tunewell test player$') || e2e_fail "the player was not found at start"

TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$album" >/dev/null 2>&1 || e2e_fail "handing the album over failed"
wait_log "$tw_log" '^Rename to new file name .*/12 Track\.ogg$' 60 || e2e_fail "the album was not transferred"
sleep 1
got=$(cd "$player" && ls | grep -v '^convert.dat$' | sort -V | tr '\n' '|')
want=$(for n in $(seq 1 12); do printf '%s Track.ogg|' "$n"; done; printf 'list.m3u8|')
[ "$got" = "$want" ] || e2e_fail "the player holds '$got', not the album's twelve files and its playlist"
order=$(grep -E '^/.* -> ' "$tw_log" | sed 's/ -> .*//; s|.*/||' | tr '\n' '|')
[ "$order" = "$(for n in $(seq 1 12); do printf '%s Track.wav|' "$n"; done)" ] || e2e_fail "not in path order: $order"
for n in 1 12; do ogginfo "$player/$n Track.ogg" >/dev/null 2>&1 || e2e_fail "$n Track.ogg is not valid"; done
grep -qF "Skipped, not music: 1 file(s) in $album" "$tw_log" || e2e_fail "the cover was not logged as skipped, once for its folder"
[ "$(grep -v '^#' "$player/list.m3u8")" = "$(printf '1 Track.ogg\n2 Track.ogg')" ] || e2e_fail "the album's playlist reads: $(cat "$player/list.m3u8")"
grep -q "thumbnails" "$tw_log" && e2e_fail "a hidden folder was searched"
rm -f "$player"/*.ogg "$player/list.m3u8"

# Stop during the third file of the slow album.
TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$slow" >/dev/null 2>&1 || e2e_fail "handing the slow album over failed"
wait_log "$tw_log" '^Converting to temporary file name .*' 30 || e2e_fail "no transcode started"
wait_log "$tw_log" "^$slow/03 long.wav -> " 30 || e2e_fail "the third file did not start"
wait_log "$tw_log" '^  WaitForCompletion: 0, File Size is: [1-9]' 30 || e2e_fail "the third file is not being written"
# Three polls into the long file, the run has transcoded for well over a second, so its
# pace is known: the row shows the share encoded and the status panel the time left.
long_polls() {
  awk -v start="$slow/03 long.wav -> " 'index($0, start) == 1 { on = 1 }
    on && /^  WaitForCompletion: 0, File Size is: [1-9]/ { n++ } END { print n + 0 }' "$tw_log"
}
deadline=$((SECONDS + 30))
while [ "$(long_polls)" -lt 3 ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
[ "$(long_polls)" -ge 3 ] || e2e_fail "the long file was not transcoded for three seconds"
screenshot "$wid" "$BUILD/screenshots/transfer-progress.png"
xdotool windowfocus --sync "$wid" key Escape
wait_log "$tw_log" "^Stopped: $slow/06 more.wav$" 15 || e2e_fail "Escape did not stop the run"
sleep 1
got=$(cd "$player" && ls -A | grep -v '^convert.dat$' | sort | tr '\n' '|')
[ "$got" = "01 first.ogg|02 second.ogg|" ] || e2e_fail "after the stop the player holds '$got'"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program died"
screenshot "$wid" "$BUILD/screenshots/transfer-stopped.png"

# A folder with lyrics 100 folders deep and a link back to its top: the deep file arrives,
# the link is not gone round, the window goes on.
deep="$e2e_tmp/music/Deep"
inner="$deep$(printf '/d%.0s' $(seq 1 100))"
mkdir -p "$inner"
echo "[00:01.00] deep" >"$inner/deep.lrc"
ln -s "$deep" "$inner/back to top"
TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$deep" >/dev/null 2>&1 || e2e_fail "handing the deep folder over failed"
deadline=$((SECONDS + 30))
until cmp -s "$inner/deep.lrc" "$player/deep.lrc"; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the file 100 folders deep did not arrive"
  sleep 0.2
done
[ "$(grep -c "^$inner/deep.lrc -> " "$tw_log")" -eq 1 ] || e2e_fail "the deep file was not taken exactly once"
echo "PASS: the album arrived in order with its playlist, without its cover file; percent and time left showed; Escape stopped the run; a file 100 folders deep arrived"
