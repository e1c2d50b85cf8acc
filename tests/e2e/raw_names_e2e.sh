#!/usr/bin/env bash
# Names that are not valid UTF-8 reach their own files: an MP3 and a lyric file whose
# names hold bytes that are not UTF-8, handed over by a second start, are converted and
# copied under those very bytes, next to a file whose name differs only in that byte.
# Usage: raw_names_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 ogginfo
xvfb_start

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music" "$player"
printf 'x\nEnglish\nTunewell test player\n' >"$player/convert.dat"
bad=$(printf 'bad\377name')
lookalike=$(printf 'bad\357\277\275name')  # the same name with a real U+FFFD
gst-launch-1.0 -q audiotestsrc num-buffers=40 ! audioconvert ! lamemp3enc ! id3v2mux \
  ! filesink location="$music/tone.mp3" || e2e_skip "cannot make an MP3 fixture"
# Another tone: a copy of the first would be the same song, and land once.
gst-launch-1.0 -q audiotestsrc num-buffers=40 freq=660 ! audioconvert ! lamemp3enc ! id3v2mux \
  ! filesink location="$music/$lookalike.mp3" || e2e_skip "cannot make an MP3 fixture"
mv "$music/tone.mp3" "$music/$bad.mp3"
printf '[00:01.00] caf\351\n' >"$music/$(printf 'caf\351').lrc"

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
wait_window '^Tunewell test player$' >/dev/null || e2e_fail "the player was not found at start"
TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$music/$bad.mp3" "$music/$(printf 'caf\351').lrc" "$music/$lookalike.mp3" \
  >/dev/null 2>&1 || e2e_fail "handing the files over failed"
deadline=$((SECONDS + 60))
while [ "$(grep -c '^Rename to new file name' "$tw_log")" -lt 2 ] && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
sleep 1
grep -q '^Failed: ' "$tw_log" && e2e_fail "an entry failed: $(grep '^Failed: ' "$tw_log")"
ogginfo "$player/$bad.ogg" >/dev/null 2>&1 || e2e_fail "the MP3 with a non-UTF-8 name was not converted under its own name"
ogginfo "$player/$lookalike.ogg" >/dev/null 2>&1 || e2e_fail "the look-alike name was not converted under its own name"
cmp -s "$music/$(printf 'caf\351').lrc" "$player/$(printf 'caf\351').lrc" || e2e_fail "the Latin-1 named lyric file was not copied"
n=$(ls "$player" | grep -vc '^convert.dat$')
[ "$n" -eq 3 ] || e2e_fail "expected 3 files on the player, found $n: $(ls "$player" | od -c | head)"
echo "PASS: names that are not UTF-8 were converted and copied under their own bytes"
