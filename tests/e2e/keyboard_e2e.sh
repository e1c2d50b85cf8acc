#!/usr/bin/env bash
# Everything from the keyboard alone (xdotool keys on the real program), with the focus
# read over the accessibility bus as a screen reader sees it: Tab goes from the list to
# the quality (framed while focused) and through the drive links C: to K: and back, the
# focused link drawn inverted; Delete deletes the selected file; F5 lists the player again; Enter plays the
# selection, and a file that cannot play says why in a box.
# Usage: keyboard_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
xvfb_start
wm_start
atspi_start

player="$e2e_tmp/player"
mkdir -p "$player"
printf 'x\nEnglish\nKeyboard test player\n' >"$player/convert.dat"
echo "not really a song" >"$player/keep.ogg"
head -c 20000 /dev/urandom >"$player/broken.mp3"

export TUNEWELL_DRIVE_E="$player" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tw_start
wid=$(wait_window '^Keyboard test player$') || e2e_fail "the player was not found at start"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
read_tree wait list 'Files on the player' 10 focused >/dev/null || e2e_fail "the list does not have the focus at start: $(read_tree focused 2>&1)"

# Waits until the focus is on an object of role $1 named $2 exactly.
expect_focus() {
  local deadline=$((SECONDS + 5)) now
  while [ $SECONDS -lt $deadline ]; do
    now=$(read_tree focused 2>/dev/null)
    [ "$now" = "$1|$2" ] && return 0
    sleep 0.1
  done
  e2e_fail "after $3 the focus is on '$now', not on $1 '$2'"
}

# --- Tab order: list, quality, drive links C: to K:, and round to the list again.
xdotool key Tab
expect_focus slider "Quality 1.0, about 80 kbit/s" "Tab from the list"
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The slider (312, 405 in the window) draws no focus itself: a frame round it shows it.
slider_frame() { import -window root -crop 1x1+$((X + 311))+$((Y + 410)) -depth 8 txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-Fa-f]\{6\}'; }
deadline=$((SECONDS + 5))
while [ "$(slider_frame)" = "#FFFFFF" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
[ "$(slider_frame)" != "#FFFFFF" ] || e2e_fail "the focused slider does not show the focus"
for d in C D E F G H I J K; do
  xdotool key Tab
  expect_focus link "Drive $d:" "Tab to $d:"
done
[ "$(slider_frame)" = "#FFFFFF" ] || e2e_fail "the slider's focus frame stays after the focus left: $(slider_frame)"
xdotool key Tab
now=$(read_tree focused)
case "$now" in
  "list|Files on the player" | "list item|"*) ;;
  *) e2e_fail "Tab after K: goes to '$now', not back to the list" ;;
esac
# The focused link is drawn inverted: navy where the page is white.
xdotool key shift+Tab
expect_focus link "Drive K:" "Shift+Tab from the list"
eval "$(xdotool getwindowgeometry --shell "$wid")"
pixel=$(import -window root -crop 1x1+$((X + 146))+$((Y + 405)) -depth 8 txt:- 2>/dev/null | tail -n 1)
grep -qi '#000080' <<<"$pixel" || e2e_fail "the focused link does not show the focus: $pixel"
xdotool key Tab

# --- Delete: the first row, selected with End and Home, goes; the other stays.
xdotool key End Home
first=$(read_tree wait "list item" '.' 5 selected | cut -d'|' -f2) || e2e_fail "Home selected no row"
# Each file is one item named by its name, size and class.
case "$first" in
  keep,*) gone="$player/keep.ogg" stays="$player/broken.mp3" ;;
  broken,*) gone="$player/broken.mp3" stays="$player/keep.ogg" ;;
  *) e2e_fail "the first row reads '$first'" ;;
esac
xdotool key Delete
deadline=$((SECONDS + 10))
while [ -e "$gone" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
[ ! -e "$gone" ] || e2e_fail "Delete did not delete the selected file"
[ -e "$stays" ] || e2e_fail "Delete deleted a file that was not selected"

# --- F5 lists the player again: a file put there meanwhile shows.
cp "$here/make_library.py" "$player/late.lrc"
xdotool key F5
read_tree wait "list item" '^late,' 10 >/dev/null || e2e_fail "F5 did not list the player again"

# --- Enter plays the selection; the broken file says why in a box.
rm -f "$player/late.lrc" "$player/keep.ogg"
[ -e "$player/broken.mp3" ] || head -c 20000 /dev/urandom >"$player/broken.mp3"
xdotool key F5
read_tree wait "list item" '^broken,' 10 >/dev/null || e2e_fail "the broken file is not listed"
xdotool key End Home Return
read_tree wait label 'broken\.mp3.*: Damaged or unreadable file\.' 20 >/dev/null \
  || e2e_fail "playing a damaged file gave no box saying why"
box=$(wait_window '^Tunewell$' 10) || e2e_fail "no box window"
xdotool windowactivate --sync "$box" 2>/dev/null; xdotool key Return
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended"
kill "$tw_pid"
echo "PASS: Tab order and visible focus, Delete, F5 and Enter from the keyboard"
