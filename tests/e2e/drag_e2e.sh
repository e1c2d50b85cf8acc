#!/usr/bin/env bash
# Files dragged from a real drag source (a small Qt program starting a text/uri-list
# drag, as a file manager does) and dropped on the window with a real mouse (xdotool)
# reach the player: a lyric file and an Ogg file are copied.
# Usage: drag_e2e.sh <tunewell binary> <tunewell_drag_source binary>
set -u
TUNEWELL=$1
SOURCE=$2
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_start

player="$e2e_tmp/player"
music="$e2e_tmp/my music"
mkdir -p "$player" "$music"
printf 'x\nEnglish\nDrag test player\n' >"$player/convert.dat"
echo "[00:01.00] la la" >"$music/words.lrc"
head -c 300000 /dev/urandom >"$music/song.ogg"

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
wid=$(wait_window '^Drag test player$') || e2e_fail "the player was not found at start"
eval "$(xdotool getwindowgeometry --shell "$wid")"
tx=$((X + 450)) ty=$((Y + 200))  # over the file list

"$SOURCE" 900 500 "$music/words.lrc" "$music/song.ogg" >"$e2e_tmp/drag.out" 2>&1 &
src_pid=$!
e2e_pids+=("$src_pid")
sid=$(wait_window '^Tunewell drag source$') || e2e_fail "the drag source did not show"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$sid")"
xdotool mousemove $((X + 80)) $((Y + 40)) mousedown 1
sleep 0.3
# Across the screen in steps, as a hand moves, then let go over the window.
for i in $(seq 1 12); do
  xdotool mousemove $((X + 80 + (tx - X - 80) * i / 12)) $((Y + 40 + (ty - Y - 40) * i / 12))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
wait_log "$e2e_tmp/drag.out" "^drag ended" 10 || e2e_fail "the drag did not end"
grep -q "drag ended: accepted" "$e2e_tmp/drag.out" || e2e_fail "the window did not accept the drop: $(cat "$e2e_tmp/drag.out")"

deadline=$((SECONDS + 20))
until cmp -s "$music/words.lrc" "$player/words.lrc" && cmp -s "$music/song.ogg" "$player/song.ogg"; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the dropped files did not reach the player"
  sleep 0.2
done
grep -q "^$music/words.lrc -> " "$tw_log" || e2e_fail "the drop was not logged"
kill "$tw_pid"
echo "PASS: files dragged from a real drag source were copied to the player"
