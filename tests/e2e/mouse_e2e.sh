#!/usr/bin/env bash
# What the user clicks reaches exactly the clicked file, with a real mouse and keyboard
# (xdotool) on the real program: a click, a right-click and "Delete" in the menu remove
# that file and no other; the menu key opens the same menu; a double-click on a drive
# link attaches the drive once.
# Usage: mouse_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_start

player="$e2e_tmp/player"
other="$e2e_tmp/other"
mkdir -p "$player" "$other"
printf 'x\nEnglish\nMouse test player\n' >"$player/convert.dat"
printf 'x\nEnglish\nOther player\n' >"$other/convert.dat"
for f in "one song.mp3" "two.ogg" "three.wav" "four.lrc"; do echo data >"$player/$f"; done

# The files in the order the player's listing shows them (the directory's own order,
# without the kinds the listing leaves out).
listing() {
  ls -U1 "$player" | grep -viE '\.(exe|dat|bmp|inf|ico|txt|lnk)$'
}

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player" TUNEWELL_DRIVE_D="$other"
tw_start
wid=$(wait_window '^Mouse test player$') || e2e_fail "the player was not found at start"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
ox=$X oy=$Y
# The list starts at (248, 72) in the window; its first row is at the top.
row0x=$((ox + 262)) row0y=$((oy + 80))

# Waits until file $1 is gone; then exactly $2 music files must be left.
expect_gone() {
  local deadline=$((SECONDS + 10))
  while [ -e "$player/$1" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  [ ! -e "$player/$1" ] || e2e_fail "$1 was not deleted"
  sleep 0.5
  [ "$(ls "$player" | grep -vc '^convert.dat$')" -eq "$2" ] || e2e_fail "more than $1 was deleted: $(ls "$player")"
}

# Click the first row, right-click it, choose the second item ("Delete").
mapfile -t rows < <(listing)
first=${rows[0]}
xdotool mousemove "$row0x" "$row0y" click 1
sleep 0.3
xdotool click 3
sleep 0.7
xdotool key Down Down Return
expect_gone "$first" 3

# The menu key opens the same menu for the selected row.
sleep 0.5
mapfile -t rows < <(listing)
first=${rows[0]}
xdotool mousemove "$row0x" "$row0y" click 1
sleep 0.3
xdotool mousemove "$((ox + 600))" "$((oy + 300))" key Menu
sleep 0.7
xdotool key Down Down Return
expect_gone "$first" 2

# A double-click on the D: link attaches D: once.
loads() { grep -c "^Trying to load UTF-8 international strings from $other/convert.dat$" "$tw_log"; }
n=$(loads)
xdotool mousemove "$((ox + 37))" "$((oy + 410))" click --repeat 2 --delay 80 1
wait_window '^D:\\ - Other player$' 10 >/dev/null || e2e_fail "the D: link did not attach D:"
sleep 1
[ "$(loads)" -eq $((n + 1)) ] || e2e_fail "a double-click attached D: $(( $(loads) - n )) times"
kill "$tw_pid"
echo "PASS: clicks, the menu and the menu key reach exactly the chosen file; a double-click on a link attaches once"
