#!/usr/bin/env bash
# A box never holds the window once the window is away: the real program with a tray
# (trayer) and a window manager under Xvfb. A hand-over that fails opens the summary box;
# the player is unplugged while the box is open (the window goes to the tray and its box
# with it), then plugged back: the window and its box come back, the box stacked in front.
# Return closes it, and then a click and a key press reach the window (the quality slider
# moves, which the program keeps in its settings file).
# Usage: box_follows_window_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require trayer xprop
xvfb_start
wm_start

trayer --edge bottom --align right --widthtype pixel --width 64 --heighttype pixel --height 32 \
  --SetDockType false --transparent false >"$e2e_tmp/trayer.log" 2>&1 &
e2e_pids+=("$!")
wait_until 15 xdotool search --onlyvisible --class trayer >/dev/null 2>&1 || harness_fail "trayer did not start"

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music" "$player"
printf 'x\nEnglish\nBox test player\n' >"$player/convert.dat"
head -c 20000 /dev/urandom >"$music/broken.mp3"
export TUNEWELL_DRIVE_E="$player"
cd "$e2e_tmp" || exit 1
tw_start
wid=$(wait_window '^Box test player$' 30) || e2e_fail "the player was not found at start"

shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# The boxes: windows named "Tunewell" that belong to the main window (a notification's
# balloon at the tray icon may carry the same name, but belongs to none). A pass of one
# file that cannot be read has two: the file's own, and the summary.
find_boxes() {
  local w found=1
  for w in $(xdotool search --onlyvisible --name '^Tunewell$' 2>/dev/null); do
    xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && { echo "$w"; found=0; }
  done
  return $found
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
all_viewable() { local b; for b in $boxes; do viewable "$b" || return 1; done; }
none_viewable() { local b; for b in $boxes; do viewable "$b" && return 1; done; return 0; }
timeout 20 "$TUNEWELL" "$music/broken.mp3" >/dev/null 2>&1 || e2e_fail "handing the file over failed"
wait_log "$tw_log" "^Failed: $music/broken.mp3: " 60 || e2e_fail "the broken file did not fail"
wait_until 30 find_boxes >/dev/null || e2e_fail "no box told the failure"
sleep 1  # the summary's box follows the file's own
boxes=$(find_boxes)

# Unplugged with the box open: the window goes to the tray, and the box goes with it.
mv "$player" "$player.away"
wait_log "$tw_log" '^Current disk is no longer present\.$' 15 || e2e_fail "the loss was not noticed"
wait_until 10 eval '! shown "Box test player$"' || e2e_fail "the window did not go to the tray"
wait_until 10 none_viewable || e2e_fail "a box stayed on the screen without its window"

# Plugged back: the window comes back with its box in front of it, holding the keys.
sleep 1.5  # a poll tick has seen the drive gone
mv "$player.away" "$player"
wait_log "$tw_log" '^New disk detected: E$' 15 || e2e_fail "the player was not found again"
wait_window 'Box test player$' 15 >/dev/null || e2e_fail "the window did not come back"
wait_until 10 all_viewable || e2e_fail "the boxes did not come back with their window"
# Past the two ticks in which the window raises itself after an attachment: the box is
# still there, in front of the window.
sleep 2.5
all_viewable || e2e_fail "a box went away after the window was raised"
# In front: the box's top-level (its frame, where the window manager made one) is stacked
# above the window's; xwininfo lists the root's children from the top down.
top_of() {
  local w=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while parent=$(xwininfo -tree -id "$w" 2>/dev/null | awk '/Parent window id:/ {print $4}'); \
        [ -n "$parent" ] && [ "$((parent))" != "$((root))" ]; do
    w=$parent
  done
  printf '0x%x\n' "$w"
}
place() { xwininfo -root -children | awk '{print $1}' | grep -n -x "$1" | cut -d: -f1; }
win_place=$(place "$(top_of "$wid")")
for box in $boxes; do
  box_place=$(place "$(top_of "$box")")
  [ -n "$box_place" ] && [ -n "$win_place" ] && [ "$box_place" -lt "$win_place" ] \
    || e2e_fail "a box is not in front of its window (stacking places: box $box_place, window $win_place)"
done
# Each box takes the keys (given the focus, as a click on it gives it) and closes with Return.
for box in $boxes; do
  xdotool windowfocus --sync "$box" key Return
  wait_until 10 eval '! viewable "$box"' || e2e_fail "Return did not close a box in front"
done

# The window takes a click and a key: a click in the slider's groove right of the handle
# moves a page (1.0 -> 2.0), then Right a step (2.1); each change is saved at once.
conf="$XDG_CONFIG_HOME/tunewell/tunewell.conf"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 312 + 121 - 24)) $((Y + 405 + 7)) click 1
wait_until 10 grep -q '^qualityPosition=20$' "$conf" \
  || e2e_fail "a click did not reach the window: $(cat "$conf" 2>&1)"
xdotool key Right
wait_until 10 grep -q '^qualityPosition=21$' "$conf" \
  || e2e_fail "a key press did not reach the window: $(cat "$conf" 2>&1)"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended"
echo "PASS: the box went to the tray with its window, came back in front of it, and the window took a click and a key"
