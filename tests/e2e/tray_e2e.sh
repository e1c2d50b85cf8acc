#!/usr/bin/env bash
# The tray with a real tray host (trayer) under Xvfb and a notification service of the
# test's own on a private session bus: minimised, the window goes to the tray; the icon's
# menu (a real right-click) shows it again, removes the player safely and tells the outcome
# as a desktop notification, and quits the program.
# Usage: tray_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
e2e_require trayer
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || e2e_skip "python3-dbus or python3-gi is not installed"
xvfb_start
wm_start

notes="$e2e_tmp/notifications.txt"
: >"$notes"
/usr/bin/python3 "$here/notification_daemon.py" "$notes" >"$e2e_tmp/daemon.out" 2>&1 &
e2e_pids+=("$!")
wait_log "$e2e_tmp/daemon.out" '^ready$' 20 || harness_fail "the notification service did not start: $(cat "$e2e_tmp/daemon.out")"

trayer --edge bottom --align right --widthtype pixel --width 64 --heighttype pixel --height 32 \
  --SetDockType false --transparent false >"$e2e_tmp/trayer.log" 2>&1 &
e2e_pids+=("$!")
tray=""
deadline=$((SECONDS + 15))
while [ -z "$tray" ] && [ $SECONDS -lt $deadline ]; do
  tray=$(xdotool search --onlyvisible --class trayer 2>/dev/null | head -n 1)
  [ -n "$tray" ] || sleep 0.1
done
[ -n "$tray" ] || harness_fail "trayer did not start: $(tail -n 5 "$e2e_tmp/trayer.log")"

player="$e2e_tmp/player"
mkdir -p "$player"
printf 'x\nEnglish\nTray test player\n' >"$player/convert.dat"
export TUNEWELL_DRIVE_E="$player"
tw_start
wid=$(wait_window '^Tray test player$') || e2e_fail "the player was not found at start"

# The icon docked in the tray: a window inside trayer's, once the program minimises.
icon_window() { xwininfo -tree -id "$tray" 2>/dev/null | awk '/^ +0x[0-9a-f]+ "tunewell"/ {print $1}' | tail -n 1; }
# Minimises the window and right-clicks the tray icon that takes its place.
open_tray_menu() {
  xdotool windowminimize "$wid"
  local deadline=$((SECONDS + 10)) icon=""
  while [ $SECONDS -lt $deadline ]; do
    xdotool search --onlyvisible --name '^Tray test player$' >/dev/null 2>&1 || { icon=$(icon_window); [ -n "$icon" ] && break; }
    sleep 0.1
  done
  [ -n "$icon" ] || e2e_fail "minimised, the window did not go to the tray"
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  local before tries
  before=$(xdotool search --onlyvisible --class tunewell 2>/dev/null | wc -l)
  # The menu is a window of its own that appears under the pointer. A click that comes
  # while the tray host is still embedding the icon is lost: then it is clicked again.
  for tries in 1 2 3 4 5; do
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
    local deadline2=$((SECONDS + 2))
    while [ $SECONDS -lt $deadline2 ]; do
      [ "$(xdotool search --onlyvisible --class tunewell 2>/dev/null | wc -l)" -gt "$before" ] && return 0
      sleep 0.1
    done
  done
  e2e_fail "a right-click on the tray icon opened no menu"
}

# --- Show: the window comes back.
open_tray_menu
xdotool key Down Return
wait_window '^Tray test player$' 10 >/dev/null || e2e_fail "Show in the tray's menu did not bring the window back"

# --- Safely remove: the outcome comes as a notification through the desktop's service.
open_tray_menu
xdotool key Down Down Return
wait_log "$notes" '^Tunewell\|Tunewell\|All data is written to the player' 20 \
  || e2e_fail "the removal's outcome came as no notification: $(cat "$notes")"

# --- Quit: the program ends.
open_tray_menu
xdotool key Down Down Down Return
deadline=$((SECONDS + 15))
while kill -0 "$tw_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
kill -0 "$tw_pid" 2>/dev/null && e2e_fail "Quit in the tray's menu did not end the program"
wait "$tw_pid"
rc=$?
[ $rc -eq 0 ] || e2e_fail "the program ended with $rc after Quit"
echo "PASS: the tray's menu shows the window, removes the player with a notification, and quits"
