#!/usr/bin/env bash
# The list's menu during a run, as a keyboard user and a mouse user reach it (xdotool on
# the real program under Xvfb): with the queue focused, the Menu key, and then Shift+F10,
# open the menu, whose first entry, Stop, ends the run; a right-click on a queue row opens
# it as well. The focus is read over the accessibility bus.
# Usage: menu_run_e2e.sh <tunewell binary>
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
printf 'x\nEnglish\nMenu test player\n' >"$player/convert.dat"
echo "not really a song" >"$player/keep.ogg"
# Long enough that the run is still under way when the menu is used.
gst-launch-1.0 -q audiotestsrc num-buffers=60000 ! audioconvert ! wavenc \
  ! filesink location="$e2e_tmp/music/long tone.wav" || harness_fail "could not make the test tone"
export TUNEWELL_DRIVE_E="$player" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tw_start
wid=$(wait_window '^Menu test player$') || e2e_fail "the player was not found at start"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
read_tree wait list 'Files on the player' 10 focused >/dev/null || e2e_fail "the list does not have the focus at start"

# Hands the tone over and waits until it is being converted.
start_run() {
  rm -f "$player/long tone.ogg"
  timeout 20 "$TUNEWELL" "$e2e_tmp/music/long tone.wav" >/dev/null 2>&1 || e2e_fail "handing the file over failed"
  read_tree status 'long tone\.wav.?\.\.\. ' 30 >/dev/null || e2e_fail "the run did not start ($1)"
}
# The menu is open: Down goes to its first entry that can act, Stop, and Return runs it.
choose_stop() {
  sleep 0.5
  xdotool key Down Return
  read_tree status '^1 file stopped' 20 >/dev/null || e2e_fail "$1 did not open the menu with Stop: $(read_tree status . 1 2>&1)"
  read_tree wait list '^Files on the player$' 10 >/dev/null || e2e_fail "the list is not back after the stop"
}

start_run "Menu key"
# The focus stays in the list when it shows the queue.
read_tree wait list '^Files being transferred$' 10 focused >/dev/null \
  || e2e_fail "the queue does not have the focus during the run: $(read_tree focused 2>&1)"
xdotool key Menu
choose_stop "the Menu key"

start_run "Shift+F10"
read_tree wait list '^Files being transferred$' 10 focused >/dev/null || e2e_fail "the queue lost the focus"
xdotool key shift+F10
choose_stop "Shift+F10"

start_run "right-click"
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The first queue row lies under the column headers, at the top of the list (248, 72).
xdotool mousemove $((X + 330)) $((Y + 100)) click 3
choose_stop "a right-click on the queue"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended"
kill "$tw_pid"
echo "PASS: the Menu key, Shift+F10 and a right-click open the list's menu during a run, and its Stop stops it"
