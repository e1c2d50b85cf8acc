#!/usr/bin/env bash
# Several transcodes at once with the real program: a mixed batch (WAVs and MP3s of
# different lengths, an .lrc, an .ogg and a file no decoder takes) handed over with
# TUNEWELL_JOBS=2 gives the same files on the player as with TUNEWELL_JOBS=1, each valid,
# no temporary file left; with two jobs the transcodes overlap and each line of an
# entry's run starts with its queue position.
# Usage: parallel_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 ogginfo
xvfb_start

music="$e2e_tmp/music"
mkdir -p "$music"
tone() {  # $1 file, $2 seconds, $3 encoder chain
  gst-launch-1.0 -q audiotestsrc num-buffers=$(($2 * 441 / 10)) samplesperbuffer=1000 wave=pink-noise \
    ! audio/x-raw,rate=44100,channels=2 ! audioconvert ! $3 ! filesink location="$1" \
    || e2e_skip "cannot make the fixture $1"
}
tone "$music/01 long.wav" 40 wavenc
tone "$music/02 short.wav" 3 wavenc
tone "$music/03 middle.mp3" 20 lamemp3enc
tone "$music/04 tiny.mp3" 2 lamemp3enc
tone "$music/05 kept.ogg" 2 "vorbisenc ! oggmux"
echo "[00:01.00] la la" >"$music/06 words.lrc"
echo "not audio" >"$music/07 broken.mp3"
tone "$music/08 last.wav" 10 wavenc
batch=("$music"/*)

cd "$e2e_tmp" || exit 1
# Runs the batch through a fresh instance with $1 jobs onto player folder $2; the log
# ends up in $2.log.
run_batch() {
  local jobs=$1 player=$2 box
  mkdir -p "$player"
  printf 'x\nEnglish\nTunewell test player\n' >"$player/convert.dat"
  TUNEWELL_JOBS=$jobs TUNEWELL_DRIVE_E="$player" tw_start
  local pid=$tw_pid
  wait_window '^Tunewell test player$' >/dev/null || e2e_fail "jobs=$jobs: the player was not found at start"
  TUNEWELL_DRIVE_E="$player" timeout 20 "$TUNEWELL" "${batch[@]}" >/dev/null 2>&1 \
    || e2e_fail "jobs=$jobs: handing the batch over failed"
  # The file no decoder takes holds nothing up: no box waits for the user while the run
  # goes on, and the run ends with one summary box that names it.
  wait_log "$tw_log" 'Failed: .*07 broken\.mp3: Damaged or unreadable file$' 120 || e2e_fail "jobs=$jobs: the broken file was not reported"
  wait_log "$tw_log" '(^|\] )Rename to new file name .*/08 last\.ogg$' 120 || e2e_fail "jobs=$jobs: the run stopped at the broken file"
  box=$(wait_window '^Tunewell$' 120) || e2e_fail "jobs=$jobs: no summary at the end of the run"
  sleep 0.3
  xdotool windowfocus --sync "$box" key Return
  sleep 0.5
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  cp "$tw_log" "$player.log"
}

run_batch 1 "$e2e_tmp/player1"
run_batch 2 "$e2e_tmp/player2"

one=$(cd "$e2e_tmp/player1" && ls -A | sort | tr '\n' '|')
two=$(cd "$e2e_tmp/player2" && ls -A | sort | tr '\n' '|')
want='01 long.ogg|02 short.ogg|03 middle.ogg|04 tiny.ogg|05 kept.ogg|06 words.lrc|08 last.ogg|convert.dat|'
[ "$one" = "$want" ] || e2e_fail "with one job the player holds '$one'"
[ "$two" = "$one" ] || e2e_fail "with two jobs the player holds '$two', with one '$one'"
for f in "$e2e_tmp/player2"/*.ogg; do
  ogginfo "$f" >/dev/null 2>&1 || e2e_fail "$(basename "$f") is not valid Ogg Vorbis"
done
cmp -s "$music/05 kept.ogg" "$e2e_tmp/player2/05 kept.ogg" || e2e_fail "the .ogg was not copied as it is"

log1="$e2e_tmp/player1.log" log2="$e2e_tmp/player2.log"
grep -q '^\[' "$log1" && e2e_fail "with one job a line has a queue position"
grep -q '^\[1\] Run DirectShow graph\.\.\.$' "$log2" || e2e_fail "with two jobs the lines have no queue position"
# The second transcode starts before the first (the longest) is done.
second=$(grep -n '^\[2\] Run DirectShow graph\.\.\.$' "$log2" | cut -d: -f1)
first_done=$(grep -n '^\[1\] Done\.$' "$log2" | cut -d: -f1)
[ -n "$second" ] && [ -n "$first_done" ] && [ "$second" -lt "$first_done" ] \
  || e2e_fail "with two jobs the transcodes did not overlap"
# Each entry's own lines keep their order under their prefix.
for k in 1 3 8; do
  grep "^\[$k\] " "$log2" | sed "s/^\[$k\] //" | grep -v 'WaitForCompletion' >"$e2e_tmp/two.$k"
  tail -n 1 "$e2e_tmp/two.$k" | grep -q '^Done\.$' || e2e_fail "entry $k did not end with Done."
done
exit 0
