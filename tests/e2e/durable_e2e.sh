#!/usr/bin/env bash
# "OK" means the file survives an unplug: the real program, traced by strace, flushes each
# file's data before the rename that gives it its name (a transcode its own file, a group of
# copies their volume at once), and then flushes the folder.
# Usage: durable_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require strace gst-launch-1.0
strace -f -qq -o /dev/null true 2>/dev/null || e2e_skip "strace cannot trace here"
xvfb_start

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music" "$player"
printf 'x\nEnglish\nDurable test player\n' >"$player/convert.dat"
gst-launch-1.0 -q audiotestsrc num-buffers=100 ! audio/x-raw,rate=44100,channels=2 ! wavenc \
  ! filesink location="$music/tune.wav" || e2e_skip "cannot make a WAV fixture"
gst-launch-1.0 -q audiotestsrc num-buffers=100 ! audioconvert ! vorbisenc ! oggmux \
  ! filesink location="$music/song.ogg" || e2e_skip "cannot make an Ogg fixture"

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
trace="$e2e_tmp/trace"
tw_log="$e2e_tmp/tunewell.log"
TUNEWELL_JOBS=1 TUNEWELL_LOG_STDERR=1 strace -f -qq -y -o "$trace" \
  -e trace=fsync,fdatasync,syncfs,rename,renameat,renameat2 "$TUNEWELL" >"$tw_log" 2>&1 &
e2e_pids+=("$!")
wait_window '^Durable test player$' 30 >/dev/null || e2e_fail "the player was not found at start"
timeout 20 "$TUNEWELL" "$music/tune.wav" "$music/song.ogg" >/dev/null 2>&1 || e2e_fail "handing the files over failed"
wait_log "$tw_log" '^Rename to new file name .*/tune\.ogg$' 30 || e2e_fail "the transcode did not end"
deadline=$((SECONDS + 30))
until cmp -s "$music/song.ogg" "$player/song.ogg"; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the copy did not arrive"
  sleep 0.2
done
sleep 1

# For the file named $1 on the player: the line numbers in the trace of the flush of the
# file it was written as (or of the player's whole volume), of the rename to its name, and
# of the flush of the player's folder after that; fails unless they come in that order.
check_order() {
  local name=$1 renamed temp flushed folder
  # The program renames within the player's folder held open: renameat2(N</player>, "temp",
  # N</player>, "name", ...).
  renamed=$(grep -n -F "<$player>, \"$name\"" "$trace" | grep -E 'rename' | grep ' = 0$' | head -n 1)
  [ -n "$renamed" ] || e2e_fail "no rename to $name in the trace: $(grep rename "$trace" | head -5)"
  temp=$(printf '%s' "$renamed" | sed -E 's/^[^"]*"([^"]*)".*/\1/')  # the first name: what was renamed
  case $temp in /*) ;; *) temp="$player/$temp" ;; esac
  renamed=${renamed%%:*}
  flushed=$( { grep -n -F "<$temp>) = 0" "$trace" | grep -E 'f(data)?sync\('
              grep -n -F "<$player>) = 0" "$trace" | grep -E 'syncfs\('; } \
            | cut -d: -f1 | awk -v before="$renamed" '$1 < before' | sort -n | tail -n 1)
  folder=$(awk -v from="$renamed" -v want="<$player>) = 0" \
    'NR > from && /f(data)?sync\(/ && index($0, want) { print NR; exit }' "$trace")
  [ -n "$flushed" ] && [ "$flushed" -lt "$renamed" ] \
    || e2e_fail "$name: its data ($temp) was not flushed before the rename"
  [ -n "$folder" ] || e2e_fail "$name: the player's folder was not flushed after the rename"
}
check_order "tune.ogg"
check_order "song.ogg"
grep -q "^Failed" "$tw_log" && e2e_fail "an entry failed: $(grep '^Failed' "$tw_log")"
echo "PASS: each file's data is flushed before its rename and the folder after it, for a transcode and a copy"
