#!/usr/bin/env bash
# A language file whose caption and status texts are 16 MiB long: the real program keeps
# its window (the title takes only the start of the caption), both when the player is
# there at start and when it is plugged in later.
# Usage: long_texts_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require python3 xprop
xvfb_start

huge_language() {  # $1 folder: caption and first status line of 16 MiB
  mkdir -p "$1"
  python3 - "$1/convert.dat" <<'PY'
import sys
big = b"W" * (16 * 1024 * 1024)
with open(sys.argv[1], "wb") as f:
    f.write(b"x\nHuge\n" + big + b"\nencoder missing\n" + big.replace(b"W", b"s") + b"\nsecond line\n")
PY
}

title_ok() {  # $1 window, $2 prefix: the title is the prefix and the caption's start
  local title
  title=$(xprop -id "$1" _NET_WM_NAME WM_NAME 2>/dev/null | tr -d '\n')
  case "$title" in *"$2WWWW"*) ;; *) e2e_fail "unexpected title: ${title:0:120}";; esac
  [ "${#title}" -lt 20000 ] || e2e_fail "the title holds ${#title} characters"
}

cd "$e2e_tmp" || exit 1
# Plugged in later: F: appears while the program waits.
export TUNEWELL_DRIVE_F="$e2e_tmp/later"
tw_start
wait_window '^Tunewell' 15 >/dev/null || e2e_fail "the window did not show"
sleep 1.5
huge_language "$e2e_tmp/making"
mv "$e2e_tmp/making" "$e2e_tmp/later"  # the drive appears with its file in it
wid=$(wait_window '^F:\\ - WWWW' 30) || e2e_fail "the player plugged in later was not attached"
sleep 2
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended when the player came: $(tail -n 3 "$tw_log")"
title_ok "$wid" 'F:\\ - '
xdotool getwindowname "$wid" >/dev/null || e2e_fail "the window is gone"
kill "$tw_pid"
wait "$tw_pid" 2>/dev/null

# There at start.
unset TUNEWELL_DRIVE_F
export TUNEWELL_DRIVE_E="$e2e_tmp/later"
tw_start
wid=$(wait_window '^WWWW' 30) || e2e_fail "no window with the long caption at start"
sleep 2
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended at start: $(tail -n 3 "$tw_log")"
title_ok "$wid" ''
# The window still paints and answers: a click on the version text and a screenshot.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 700)) $((Y + 410)) click --repeat 2 --delay 80 1
screenshot "$wid" "$e2e_tmp/long.png"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended while painting"
kill "$tw_pid"
echo "PASS: 16 MiB caption and status texts leave the window working"
