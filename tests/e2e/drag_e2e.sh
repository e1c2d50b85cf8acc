#!/usr/bin/env bash
# Files dragged from a real drag source (a small Qt program starting a text/uri-list
# drag, as a file manager does) and dropped on the window with a real mouse (xdotool)
# reach the player: a lyric file and an Ogg file are copied. While they are over the
# window a frame shows round the list; a drag of a web address is refused and shows none.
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

wx=$X wy=$Y
# The colour at the frame's left edge, beside the list (white when there is no frame).
frame_pixel() {
  import -window root -crop 1x1+$((wx + 245))+$((wy + 200)) -depth 8 txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-Fa-f]\{6\}'
}
[ "$(frame_pixel)" = "#FFFFFF" ] || e2e_fail "a frame shows with nothing dragged: $(frame_pixel)"

# Drags $@ from a real drag source to the list and holds it there; sets src_out.
drag_over() {
  src_out="$e2e_tmp/drag.$RANDOM.out"
  "$SOURCE" 900 500 "$@" >"$src_out" 2>&1 &
  src_pid=$!
  e2e_pids+=("$src_pid")
  sid=$(wait_window '^Tunewell drag source$') || e2e_fail "the drag source did not show"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$sid")"
  xdotool mousemove $((X + 80)) $((Y + 40)) mousedown 1
  sleep 0.3
  # Across the screen in steps, as a hand moves.
  local i
  for i in $(seq 1 12); do
    xdotool mousemove $((X + 80 + (tx - X - 80) * i / 12)) $((Y + 40 + (ty - Y - 40) * i / 12))
    sleep 0.05
  done
  sleep 0.3
}
# Waits up to 5 s for the frame's pixel to be (or, with "not", not to be) white.
wait_frame() {
  local deadline=$((SECONDS + 5))
  while [ $SECONDS -lt $deadline ]; do
    if [ "$1" = white ]; then [ "$(frame_pixel)" = "#FFFFFF" ] && return 0
    else [ "$(frame_pixel)" != "#FFFFFF" ] && return 0; fi
    sleep 0.1
  done
  return 1
}

# A web address is no file: refused, no frame.
drag_over "http://example.com/song.mp3"
wait_frame white || e2e_fail "a drag the window refuses shows a frame"
xdotool mouseup 1
wait_log "$src_out" "^drag ended" 10 || e2e_fail "the refused drag did not end"
grep -q "drag ended: accepted" "$src_out" && e2e_fail "the window took a web address"
kill "$src_pid"
wait "$src_pid" 2>/dev/null

drag_over "$music/words.lrc" "$music/song.ogg"
wait_frame framed || e2e_fail "files over the window show no frame"
xdotool mouseup 1
wait_log "$src_out" "^drag ended" 10 || e2e_fail "the drag did not end"
grep -q "drag ended: accepted" "$src_out" || e2e_fail "the window did not accept the drop: $(cat "$src_out")"
wait_frame white || e2e_fail "the frame stays after the drop"

deadline=$((SECONDS + 20))
until cmp -s "$music/words.lrc" "$player/words.lrc" && cmp -s "$music/song.ogg" "$player/song.ogg"; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the dropped files did not reach the player"
  sleep 0.2
done
grep -q "^$music/words.lrc -> " "$tw_log" || e2e_fail "the drop was not logged"
kill "$tw_pid"
echo "PASS: files dragged from a real drag source were framed and copied to the player; a web address was refused"
