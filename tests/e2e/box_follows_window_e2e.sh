#!/usr/bin/env bash
# A box never holds the window once the window is away: the real program with a tray
# (trayer) and a window manager under Xvfb. A hand-over that fails opens the summary box;
# the player is unplugged while the box is open (the window goes to the tray and its box
# with it), then plugged back: the window and its box come back, the box in front with the
# keys. Return closes it, and then a click and a key press reach the window (the quality
# slider moves, which the program keeps in its settings file).
# Usage: box_follows_window_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require trayer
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
timeout 20 "$TUNEWELL" "$music/broken.mp3" >/dev/null 2>&1 || e2e_fail "handing the file over failed"
wait_log "$tw_log" "^Failed: $music/broken.mp3: " 60 || e2e_fail "the broken file did not fail"
box=$(wait_window '^Tunewell$' 30) || e2e_fail "no box told the failure"

# Unplugged with the box open: the window goes to the tray, and the box goes with it.
mv "$player" "$player.away"
wait_log "$tw_log" '^Current disk is no longer present\.$' 15 || e2e_fail "the loss was not noticed"
wait_until 10 eval '! shown "Box test player$"' || e2e_fail "the window did not go to the tray"
wait_until 10 eval '! shown "^Tunewell$"' || e2e_fail "the box stayed on the screen without its window"

# Plugged back: the window comes back with its box in front of it, holding the keys.
sleep 1.5  # a poll tick has seen the drive gone
mv "$player.away" "$player"
wait_log "$tw_log" '^New disk detected: E$' 15 || e2e_fail "the player was not found again"
wait_window 'Box test player$' 15 >/dev/null || e2e_fail "the window did not come back"
box=$(wait_window '^Tunewell$' 10) || e2e_fail "the box did not come back with its window"
# Past the two ticks in which the window raises itself after an attachment: the box is
# still in front with the keys, so a Return pressed to whatever has them closes it.
sleep 2.5
shown '^Tunewell$' || e2e_fail "the box went away after the window was raised"
# In front: the box's top-level (its frame, where the window manager made one) is stacked
# above the window's; the root lists its children from the bottom up.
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
box_place=$(place "$(top_of "$box")") win_place=$(place "$(top_of "$wid")")
[ -n "$box_place" ] && [ -n "$win_place" ] && [ "$box_place" -gt "$win_place" ] \
  || e2e_fail "the box is not in front of its window (stacking places: box $box_place, window $win_place)"
# The pointer on the box, as a user reaching for it; Return goes where the keys are.
xdotool mousemove --window "$box" 20 20
sleep 0.3
xdotool key Return
wait_until 10 eval '! shown "^Tunewell$"' || e2e_fail "Return did not close the box in front"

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
