#!/usr/bin/env bash
# The status lines and the rows of a run with two transcodes at once, read over the
# accessibility bus as a screen reader reads them: whenever the second line counts a file
# ("File 2 of 5"), the top line names that same file; a row's size column holds a size or
# nothing, never how the entry ended ("OK", "Failed"), which its Info column tells.
# Usage: status_agree_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
e2e_require gst-launch-1.0
xvfb_start
atspi_start
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANGUAGE=en LC_ALL=C.UTF-8

music="$e2e_tmp/music"
mkdir -p "$music"
tone() {  # $1 file, $2 seconds
  gst-launch-1.0 -q audiotestsrc num-buffers=$(($2 * 441 / 10)) samplesperbuffer=1000 wave=pink-noise \
    ! audio/x-raw,rate=44100,channels=2 ! audioconvert ! wavenc ! filesink location="$1" \
    || e2e_skip "cannot make the fixture $1"
}
tone "$music/01 long.wav" 150
tone "$music/02 long.wav" 150
tone "$music/03 short.wav" 10
echo "not audio" >"$music/04 broken.mp3"
tone "$music/05 last.wav" 20
batch=("$music/01 long.wav" "$music/02 long.wav" "$music/03 short.wav" "$music/04 broken.mp3" "$music/05 last.wav")

player="$e2e_tmp/player"
mkdir -p "$player"
printf 'x\nEnglish\nTunewell test player\n' >"$player/convert.dat"
cd "$e2e_tmp" || exit 1
TUNEWELL_JOBS=2 TUNEWELL_DRIVE_E="$player" tw_start
wait_window '^Tunewell test player$' >/dev/null || e2e_fail "the player was not found at start"
read_tree wait "status bar" "" 20 >/dev/null || e2e_fail "the status panel is not on the accessibility bus"
read_tree watch 'on the player' 180 >"$e2e_tmp/seen.txt" &
watcher=$!
sleep 0.5
TUNEWELL_DRIVE_E="$player" timeout 20 "$TUNEWELL" "${batch[@]}" >/dev/null 2>&1 || e2e_fail "handing the batch over failed"
wait "$watcher" || e2e_fail "the run did not end with its summary: $(tail -n 5 "$e2e_tmp/seen.txt")"

# Both lines of each moment: a counted file is the file the top line names.
counted=0
while IFS='|' read -r _ first second; do
  [[ $second =~ ^File\ ([0-9]+)\ of\ 5, ]] || continue
  counted=$((counted + 1))
  want=$(basename "${batch[$((BASH_REMATCH[1] - 1))]}")
  # The top line is the language file's "Adding " text (empty in this one), the name, and
  # its progress.
  [[ $first == *"$want"* ]] || e2e_fail "the status lines disagree: '$first' above '$second'"
done < <(grep '^status|' "$e2e_tmp/seen.txt")
[ "$counted" -gt 0 ] || e2e_fail "no status line counted the files: $(grep '^status|' "$e2e_tmp/seen.txt" | head -n 20)"
# The lines followed the run from file to file.
told=$(grep -oE '^status\|.*\|File [0-9]+ of 5, ' "$e2e_tmp/seen.txt" | grep -oE 'File [0-9]+' | sort -u | wc -l)
[ "$told" -ge 2 ] || e2e_fail "the status lines counted only $told file(s): $(grep '^status|' "$e2e_tmp/seen.txt")"

# The rows: sizes in the size column, outcomes in the Info column.
rows=$(grep '^row|' "$e2e_tmp/seen.txt")
if grep -E ', (OK|Failed|Skipped|Stopped), ' <<<"$rows"; then
  e2e_fail "a row's size column holds an outcome"
fi
grep -qE '^row\|.*/04 broken\.mp3, Damaged or unreadable file$' <<<"$rows" \
  || e2e_fail "the broken file's row does not read its reason alone: $(grep broken <<<"$rows")"
grep -qE '^row\|.*/03 short\.wav, [0-9,]+K, OK$' <<<"$rows" \
  || e2e_fail "a written file's row does not show its size beside OK: $(grep short <<<"$rows")"
exit 0
