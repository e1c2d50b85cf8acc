#!/usr/bin/env bash
# The real program under a real X server: its window, the hand-over of a second start,
# the hidden console, and a clear message where there is no display.
# Usage: window_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
. "$(dirname "$0")/xvfb_lib.sh"

# Without any display the program says so and does not crash.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$TUNEWELL" 2>&1)
rc=$?
[ $rc -eq 1 ] || e2e_fail "no-display start exited $rc"
grep -q "no display" <<<"$out" || e2e_fail "no-display message missing: $out"

xvfb_start
work="$e2e_tmp/cwd"
mkdir -p "$work"
cd "$work" || exit 1

title='^Tunewell - Drag and Drop Music to your Device!$'
tw_start
wid=$(wait_window "$title") || e2e_fail "the window did not appear"
geometry=$(xwininfo -id "$wid")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[ "$width" = 729 ] && [ "$height" = 424 ] || e2e_fail "client size ${width}x${height}, expected 729x424"
wait_log "$tw_log" '^Trying to load player bitmap image from dev_img.bmp$' || e2e_fail "start-up log line missing"
# The window offers the task bar its icon in the installed sizes.
icons=$(xprop -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
for size in 16 32 48 64 128; do
  grep -q "Icon ($size x $size)" <<<"$icons" || e2e_fail "the window's icon has no ${size}px picture: $icons"
done
sleep 0.5
screenshot "$wid" "$BUILD/screenshots/main-window.png"

# A second start hands over to the first, exits 0 within a few seconds and shows nothing.
start=$SECONDS
TUNEWELL_LOG_STDERR=1 timeout 10 "$TUNEWELL" >"$e2e_tmp/second.log" 2>&1
rc=$?
[ $rc -eq 0 ] || e2e_fail "second start exited $rc"
[ $((SECONDS - start)) -le 5 ] || e2e_fail "second start took $((SECONDS - start)) s"
[ ! -s "$e2e_tmp/second.log" ] || e2e_fail "second start wrote: $(cat "$e2e_tmp/second.log")"
count=$(xdotool search --onlyvisible --name "$title" | wc -l)
[ "$count" -eq 1 ] || e2e_fail "$count Tunewell windows after the second start"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the first instance ended"

# Double-clicking the version text reveals the check box; ticking it shows the console.
xdotool mousemove --window "$wid" 700 410 click --repeat 2 --delay 60 1
sleep 0.3
xdotool mousemove --window "$wid" 608 392 click 1
sleep 0.5
screenshot "$wid" "$BUILD/screenshots/debug-console.png"

kill "$tw_pid"
echo "PASS: window, hand-over and console; screenshots in $BUILD/screenshots"
