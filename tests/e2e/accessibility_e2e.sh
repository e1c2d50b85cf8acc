#!/usr/bin/env bash
# What a screen reader finds in the real program, read over the accessibility bus (AT-SPI)
# under Xvfb: named controls, drive links that take the focus and tell whether their
# drive is there, nothing hidden, and the status panel's lines as a status bar that reads
# the hint when idle, the progress during a transfer and the summary after it, each
# announced as a change of its name.
# Usage: accessibility_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
e2e_require gst-launch-1.0
xvfb_start
wm_start
atspi_start

player="$e2e_tmp/player"
mkdir -p "$player" "$e2e_tmp/music"
# A language file with the texts the status panel shows (slots 0 to 16).
{ printf 'x\nEnglish\nA11y test player\nNo encoder\nFiles on the player\nDrag music here.\nfree.\n'
  printf 'MS Sans Serif\nTahoma\n14\n10\nFiles\nSize\nInfo\nPlayable\nConvert\nOther\nAdding \nConverting...\n'
} >"$player/convert.dat"
# Long enough that the run is seen under way.
gst-launch-1.0 -q audiotestsrc num-buffers=12000 ! audioconvert ! wavenc \
  ! filesink location="$e2e_tmp/music/long tone.wav" || harness_fail "could not make the test tone"
export TUNEWELL_DRIVE_E="$player" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tw_start
wait_window '^A11y test player$' >/dev/null || e2e_fail "the player was not found at start"

read_tree check || e2e_fail "the accessibility tree (see above); it reads: $(read_tree tree 2>&1)"
read_tree status '^Files on the player\nDrag music here\.$' 10 >/dev/null || e2e_fail "the idle status lines are not exposed"

# A transfer: the progress is exposed and then the summary, each change announced, but
# the progress, which changes several times a second, only every few seconds.
read_tree announced "$e2e_tmp/stop-listening" >"$e2e_tmp/heard.out" 2>&1 &
listener=$!
e2e_pids+=("$listener")
wait_log "$e2e_tmp/heard.out" '^listening$' 20 || e2e_fail "the listener did not start: $(cat "$e2e_tmp/heard.out")"
# During a run a change comes at most three seconds after the one announced before it: the
# listing's announcement at start is let go by, so the run's start is heard at once.
sleep 3.5
began=$SECONDS
TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$e2e_tmp/music/long tone.wav" >/dev/null 2>&1 || e2e_fail "handing the file over failed"
read_tree status 'Adding long tone\.wav.*\n+File 1 of 1, about' 30 >/dev/null || e2e_fail "the progress is not exposed"
read_tree status '^1 file on the player' 60 >/dev/null || e2e_fail "the run's summary is not exposed"
took=$((SECONDS - began))
touch "$e2e_tmp/stop-listening"
wait "$listener"
heard=$(sed -n 's/^announced //p' "$e2e_tmp/heard.out")
[ -n "$heard" ] && [ "$heard" -ge 2 ] || e2e_fail "the changes were not announced: $(cat "$e2e_tmp/heard.out")"
# One every three seconds at most during the run, the start, the end and the listing.
[ "$heard" -le $((took / 3 + 5)) ] || e2e_fail "$heard announcements in ${took}s: the progress is not held back"
kill "$tw_pid"
echo "PASS: names, drive links, nothing hidden, and the status panel before, during and after a run"
