#!/usr/bin/env bash
# A new user's library through the real program: two albums (Artist/Album/NN Title.ext)
# whose names clash ("01 Intro" .ogg and .lrc in both, "05 Plain" a WAV in one and an MP3
# in the other), full tags and an 8 MB cover, a 96 kHz and a 5.1 FLAC, MP3, M4A, Opus,
# WAV. Both albums are handed over as folders; then one is handed over again. Checked:
# the names (the second "01 Intro" and its lyrics become "01 Intro (2)", the second
# "05 Plain" "05 Plain (2)"), copies kept byte for byte, the tags, the cover's size, rates
# and channels; the re-drop encodes nothing and changes no file; one job and two jobs
# give the same player.
# Usage: library_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/xvfb_lib.sh"
e2e_require gst-launch-1.0 convert ogginfo
/usr/bin/python3 -c 'import mutagen' 2>/dev/null || e2e_skip "python3-mutagen is not installed"
xvfb_start

lib="$e2e_tmp/library"
convert -size 2000x2000 xc: +noise Random -quality 95 "$e2e_tmp/cover.jpg" || harness_fail "cannot make the cover"
/usr/bin/python3 "$here/make_library.py" "$lib" "$e2e_tmp/cover.jpg" >"$e2e_tmp/make.log" 2>&1 \
  || harness_fail "cannot build the library: $(tail -n 5 "$e2e_tmp/make.log")"
A="$lib/Band A/Album A" B="$lib/Band B/Album B"
[ "$(stat -c %s "$A/02 Восход.flac")" -gt 4000000 ] || harness_fail "the cover did not go into the FLAC"

# Waits until the player folder $1 and the log stop changing for 4 s in a row (no
# unfinished file on it); at most $2 seconds.
wait_settled() {
  local deadline=$((SECONDS + $2)) last="" now quiet=0
  while [ $SECONDS -lt $deadline ]; do
    now="$(ls -A --full-time "$1" | md5sum) $(stat -c %s "$tw_log")"
    if [ "$now" = "$last" ] && ! ls -A "$1" | grep -Eq '^\.(new_song-|tunewell-copy-)'; then
      quiet=$((quiet + 1))
      [ $quiet -ge 4 ] && return 0
    else
      quiet=0
    fi
    last=$now
    sleep 1
  done
  return 1
}
names() { (cd "$1" && ls -A | LC_ALL=C sort | tr '\n' '|'); }

cd "$e2e_tmp" || exit 1
# Drops both albums onto a fresh player $2 with $1 jobs; leaves the instance running.
first_drop() {
  local jobs=$1 player=$2
  mkdir -p "$player"
  printf 'x\nEnglish\nLibrary test player\n' >"$player/convert.dat"
  TUNEWELL_JOBS=$jobs TUNEWELL_DRIVE_E="$player" tw_start
  wait_window '^Library test player$' 30 >/dev/null || e2e_fail "jobs=$jobs: the player was not found at start"
  TUNEWELL_DRIVE_E="$player" timeout 20 "$TUNEWELL" "$A" "$B" >/dev/null 2>&1 || e2e_fail "jobs=$jobs: handing the albums over failed"
  wait_log "$tw_log" 'Run DirectShow graph' 60 || e2e_fail "jobs=$jobs: nothing was transcoded"
  wait_settled "$player" 300 || e2e_fail "jobs=$jobs: the run did not end"
}

# Names as the naming rule gives them (".flac" and other extensions than the four it cuts
# stay in the name), a second song of a name taken with " (2)".
want='01 Intro (2).lrc|01 Intro (2).ogg|01 Intro.lrc|01 Intro.ogg|02 Восход.flac.ogg|02 日の出.ogg|03 Song.m4a.ogg|03 Wide.flac.ogg|04 Calm.opus.ogg|05 Plain (2).ogg|05 Plain.ogg|convert.dat|'
p1="$e2e_tmp/player1" p2="$e2e_tmp/player2"
first_drop 1 "$p1"
one_pid=$tw_pid one_log=$tw_log
got=$(names "$p1")
[ "$got" = "$want" ] || e2e_fail "the player holds '$got', not '$want'"
for pair in "$A/01 Intro.ogg|01 Intro.ogg" "$A/01 Intro.lrc|01 Intro.lrc" \
  "$B/01 Intro.ogg|01 Intro (2).ogg" "$B/01 Intro.lrc|01 Intro (2).lrc"; do
  cmp -s "${pair%|*}" "$p1/${pair#*|}" || e2e_fail "${pair#*|} is not the copy of ${pair%|*}"
done
for f in "$p1"/*.ogg; do ogginfo "$f" >/dev/null 2>&1 || e2e_fail "$(basename "$f") is not valid Ogg Vorbis"; done
faults=$(/usr/bin/python3 "$here/check_library_tags.py" "$p1") || e2e_fail "tags, cover or format: $faults"
grep -q '^Failed' "$one_log" && e2e_fail "entries failed: $(grep '^Failed' "$one_log")"

# The re-drop of album B: every entry is already there; nothing is decoded or written.
before=$(cd "$p1" && stat -c '%n %s %y' -- * | LC_ALL=C sort)
mark=$(wc -l <"$one_log")
sleep 1.1  # any write now would show in the times
TUNEWELL_DRIVE_E="$p1" timeout 20 "$TUNEWELL" "$B" >/dev/null 2>&1 || e2e_fail "handing album B over again failed"
wait_log "$one_log" 'Already on the player' 30 || e2e_fail "the re-drop did not report the files as already there"
tw_log=$one_log wait_settled "$p1" 120 || e2e_fail "the re-drop did not end"
redrop=$(tail -n +"$((mark + 1))" "$one_log")
printf '%s\n' "$redrop" | grep -q 'Run DirectShow graph' && e2e_fail "the re-drop ran a graph: $(printf '%s\n' "$redrop" | grep -m 3 ' -> ')"
after=$(cd "$p1" && stat -c '%n %s %y' -- * | LC_ALL=C sort)
[ "$before" = "$after" ] || e2e_fail "the re-drop changed files: $(diff <(echo "$before") <(echo "$after") | head -n 6)"
[ "$(names "$p1")" = "$want" ] || e2e_fail "after the re-drop the player holds '$(names "$p1")'"
printf '%s\n' "$redrop" | grep -q '^Failed' && e2e_fail "the re-drop reported failures: $(printf '%s\n' "$redrop" | grep '^Failed')"
kill "$one_pid" 2>/dev/null
wait "$one_pid" 2>/dev/null

# Two jobs: the same player.
first_drop 2 "$p2"
[ "$(names "$p2")" = "$want" ] || e2e_fail "with two jobs the player holds '$(names "$p2")', with one '$want'"
for f in "01 Intro.ogg" "01 Intro (2).ogg" "01 Intro.lrc" "01 Intro (2).lrc"; do
  cmp -s "$p1/$f" "$p2/$f" || e2e_fail "with two jobs $f is another file than with one"
done
echo "PASS: names, kept and skipped files, tags, cover, rates and channels; the re-drop wrote nothing; jobs 1 and 2 agree"
