#!/usr/bin/env bash
# Drops that could fool the real program into a wrong answer:
#  1. a source something still appends to while it is converted fails as "The file changed
#     while it was converted" and leaves nothing; dropped again once whole, it arrives;
#  2. an ".ogg" that holds Opus is converted to Vorbis, and one that holds only video fails
#     as "Not an audio file";
#  3. a drop of only non-music files (no run) does not count towards the next run;
#  4. a hand-over while no player is attached: the later start says so and exits 1;
#  5. a one-hour mono recording at 16 kHz fits on a 32 MB player and goes (needs root).
# Usage: hostile_drops_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 ogginfo
xvfb_start

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music" "$player"
printf 'x\nEnglish\nHostile drops test player\n' >"$player/convert.dat"
gst-launch-1.0 -q audiotestsrc num-buffers=1323 samplesperbuffer=1000 wave=ticks ! audio/x-raw,rate=44100,channels=2 \
  ! wavenc ! filesink location="$music/growing.wav" || e2e_skip "cannot make a WAV fixture"
gst-launch-1.0 -q audiotestsrc num-buffers=200 ! audioconvert ! opusenc ! oggmux \
  ! filesink location="$music/voice.ogg" || e2e_skip "cannot make an Opus fixture"
gst-launch-1.0 -q videotestsrc num-buffers=10 ! theoraenc ! oggmux \
  ! filesink location="$music/film.ogg" || e2e_skip "cannot make a Theora fixture"

hand_over() {
  TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$@" >/dev/null 2>&1 || e2e_fail "handing over $* failed"
}
answer_box() {  # presses OK on the message box; fails if none comes within $1 seconds
  local box
  box=$(wait_window '^Tunewell$' "$1") || return 1
  sleep 0.3
  xdotool windowfocus --sync "$box" key Return
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ] && xdotool search --onlyvisible --name '^Tunewell$' >/dev/null 2>&1; do sleep 0.1; done
}
leftovers() {
  find "$1" -maxdepth 1 \( -name '.new_song*' -o -name '.tunewell-copy*' \) | grep -q .
}
appender_pid=""
stop_appender() { [ -n "$appender_pid" ] && kill "$appender_pid" 2>/dev/null; wait "$appender_pid" 2>/dev/null; appender_pid=""; }
e2e_at_exit stop_appender

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
wait_window '^Hostile drops test player$' >/dev/null || e2e_fail "the player was not found at start"

# 1. A download still appending to its file while it is converted.
( while :; do head -c 4096 /dev/zero >>"$music/growing.wav"; sleep 0.02; done ) &
appender_pid=$!
hand_over "$music/growing.wav"
wait_log "$tw_log" "^Failed: $music/growing.wav: The file changed while it was converted\$" 60 \
  || e2e_fail "a source appended to during its transcode did not fail as changed"
answer_box 30 || e2e_fail "no summary for the changed source"
stop_appender
[ ! -e "$player/growing.ogg" ] || e2e_fail "a cut-short transcode was left on the player"
leftovers "$player" && e2e_fail "a temporary file was left on the player"
hand_over "$music/growing.wav"
wait_log "$tw_log" '^Rename to new file name .*/growing\.ogg$' 60 || e2e_fail "the finished file did not arrive"

# 2. Ogg files that an Ogg Vorbis player cannot play.
hand_over "$music/voice.ogg" "$music/film.ogg"
wait_log "$tw_log" "^Failed: $music/film.ogg: Not an audio file\$" 60 || e2e_fail "the video-only Ogg did not fail as not audio"
answer_box 30 || e2e_fail "no summary for the video-only Ogg"
wait_log "$tw_log" '^Rename to new file name .*/voice\.ogg$' 5 || e2e_fail "the Opus file was not converted"
head -c 64 "$player/voice.ogg" | grep -q vorbis || e2e_fail "the Opus file on the player is not Vorbis"
ogginfo "$player/voice.ogg" >/dev/null 2>&1 || e2e_fail "voice.ogg on the player is not valid Ogg Vorbis"

# 3. A folder of non-music files (no run starts), then a folder of two broken MP3s.
mkdir -p "$music/papers" "$music/broken"
for n in $(seq 1 30); do echo "page $n" >"$music/papers/page $n.txt"; done
hand_over "$music/papers"
wait_log "$tw_log" '^Skipped, not music: 30 file\(s\) in ' 30 || e2e_fail "the non-music files were not told"
answer_box 30 || e2e_fail "no box for the folder without music"
head -c 5000 /dev/urandom >"$music/broken/one.mp3"
head -c 5000 /dev/urandom >"$music/broken/two.mp3"
hand_over "$music/broken"
wait_log "$tw_log" "^Failed: $music/broken/two.mp3: " 60 || e2e_fail "the broken files were not tried"
answer_box 30 || e2e_fail "no summary for the broken files"
grep -q 'were not music and were skipped' "$tw_log" && e2e_fail "a count of an earlier drop was told for the run: $(grep 'were not music' "$tw_log")"
kill "$tw_pid"; wait "$tw_pid" 2>/dev/null

# 4. No player attached: a later start's files are not taken, and it says so.
unset TUNEWELL_DRIVE_E
tw_start
wait_window '^Tunewell - Drag and Drop Music' >/dev/null || e2e_fail "the window without a player did not come up"
rc=0
timeout 20 "$TUNEWELL" "$music/growing.wav" >"$e2e_tmp/later.out" 2>"$e2e_tmp/later.err" || rc=$?
[ "$rc" -eq 1 ] || e2e_fail "a hand-over without a player exited $rc, not 1"
grep -q 'no player is attached; the files were not taken' "$e2e_tmp/later.err" \
  || e2e_fail "the later start did not say the files were not taken: $(cat "$e2e_tmp/later.err")"
wait_log "$tw_log" '^No player attached: 1 dropped file\(s\) not taken$' 10 || e2e_fail "the running instance did not tell it"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program died"
kill "$tw_pid"; wait "$tw_pid" 2>/dev/null

# 5. An audiobook: an hour of mono at 16 kHz on a 32 MB player.
if [ "$(id -u)" -ne 0 ]; then
  echo "NOTE: not root; the small player is not checked" >&2
else
  small="$e2e_tmp/small"
  mkdir -p "$small"
  mount -t tmpfs -o size=32m tmpfs "$small" || e2e_skip "mounting a tmpfs is not allowed here"
  e2e_at_exit "umount -l '$small' 2>/dev/null"
  printf 'x\nEnglish\nHostile drops test player\n' >"$small/convert.dat"
  gst-launch-1.0 -q audiotestsrc num-buffers=3600 samplesperbuffer=16000 wave=ticks ! audio/x-raw,rate=16000,channels=1 \
    ! wavenc ! filesink location="$music/audiobook.wav" || e2e_skip "cannot make the long WAV fixture"
  export TUNEWELL_DRIVE_E="$small"
  tw_start
  wait_window '^Hostile drops test player$' >/dev/null || e2e_fail "the small player was not found at start"
  hand_over "$music/audiobook.wav"
  wait_log "$tw_log" '^(Rename to new file name .*/audiobook\.ogg|Does not fit on the player: .*|Failed: .*)$' 240 \
    || e2e_fail "the audiobook neither arrived nor failed"
  grep -q '^Does not fit on the player' "$tw_log" && e2e_fail "the audiobook was foreseen not to fit: $(grep '^Does not fit' "$tw_log")"
  grep -q '^Failed: ' "$tw_log" && e2e_fail "the audiobook failed: $(grep '^Failed: ' "$tw_log")"
  ogginfo "$small/audiobook.ogg" >/dev/null 2>&1 || e2e_fail "the audiobook on the player is not valid Ogg Vorbis"
  rm -f "$music/audiobook.wav"
fi
echo "PASS: a growing source, Opus and video Ogg files, a stale count, a hand-over without a player and an audiobook on a small player were told as they are"
