#!/usr/bin/env bash
# Sources and outcomes that once held the whole program, with the real program:
#  1. a named pipe handed over beside a real song is refused without being opened ("Not a
#     regular file"), the song arrives, the pass ends, and its failure box opens; files
#     handed over by a real second start while that box is open make their own pass; once
#     the box is closed, closing the window ends the process within a few seconds;
#  2. 300 pipes, then 2,000 paths that cannot be read (sent by the hand-over protocol:
#     the command line refuses them): each failure box tells the count, and it fits on
#     the screen;
#  3. a file name of 100,000 characters (sent the same way): its failure box maps and closes.
# Usage: hostile_sources_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 python3
xvfb_start

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music" "$player"
printf 'x\nEnglish\nHostile sources test player\n' >"$player/convert.dat"
gst-launch-1.0 -q audiotestsrc num-buffers=40 ! audioconvert ! wavenc \
  ! filesink location="$music/song.wav" || e2e_skip "cannot make a WAV fixture"
gst-launch-1.0 -q audiotestsrc num-buffers=40 freq=660 ! audioconvert ! wavenc \
  ! filesink location="$music/during.wav" || e2e_skip "cannot make a WAV fixture"
mkfifo "$music/pipe.mp3"

hand_over() {
  TUNEWELL_LOG_STDERR=1 timeout 30 "$TUNEWELL" "$@" >/dev/null 2>&1 || e2e_fail "handing over ${1:0:80}... failed"
}
# Paths that name nothing are refused by the command line before they reach the running
# instance; another program speaking the hand-over protocol may still send them, and is
# played here: one frame with the paths, as a start would send it.
raw_hand_over() {
  local socket reply
  socket="$XDG_RUNTIME_DIR/tvornicform-$(id -u)-$(printf '%s' "$DISPLAY" | tr -c 'A-Za-z0-9_.-' '_')"
  reply=$(printf '%s\0' "$@" | timeout 30 python3 -c '
import socket, struct, sys
paths = sys.stdin.buffer.read().split(b"\0")[:-1]
def string(p):
    b = p.decode("utf-8", "surrogateescape").encode("utf-16-be", "surrogatepass")
    return struct.pack(">I", len(b)) + b
body = struct.pack(">II", 1024, len(paths)) + b"".join(string(p) for p in paths)
s = socket.socket(socket.AF_UNIX)
s.settimeout(25)
s.connect(sys.argv[1])
s.sendall(b"TWHO\x01" + struct.pack(">I", len(body)) + body)
print(s.recv(4).decode("latin-1"))
' "$socket")
  [ "$reply" = TWOK ] || e2e_fail "handing over ${1:0:80}... by the protocol was answered '$reply'"
}
boxes() { xdotool search --onlyvisible --name '^Tunewell$' 2>/dev/null; }
# The box's frame on the screen (1280x800) as "x y width height".
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                          /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}
fits_screen() {
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  [ -n "$h" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 800 ] \
    || e2e_fail "$2: the box at ${x}x${y}, ${w}x${h} does not fit on the 1280x800 screen"
}
close_box() {  # presses OK on box $1 and waits until it has gone
  xdotool windowfocus --sync "$1" key Return 2>/dev/null
  wait_until 10 bash -c "! xdotool search --onlyvisible --name '^Tunewell\$' >/dev/null 2>&1" \
    || e2e_fail "$2: the box did not close"
}

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
main=$(wait_window '^Hostile sources test player$') || e2e_fail "the player was not found at start"

# 1. A pipe beside a real song; a hand-over while the failure box is open; then the close.
hand_over "$music/pipe.mp3" "$music/song.wav"
wait_log "$tw_log" "^Failed: $music/pipe.mp3: Not a regular file\$" 20 || e2e_fail "the pipe was not refused"
wait_log "$tw_log" '^Rename to new file name .*/song\.ogg$' 60 || e2e_fail "the song beside the pipe did not arrive"
wait_log "$tw_log" '^1 file on the player, 1 failed$' 20 || e2e_fail "the pass with the pipe did not end"
box=$(wait_window '^Tunewell$' 20) || e2e_fail "no failure box for the pipe"
fits_screen "$box" "the pipe's box"
hand_over "$music/during.wav"
wait_log "$tw_log" '^Rename to new file name .*/during\.ogg$' 60 || e2e_fail "a hand-over while the box was open did not arrive"
wait_log "$tw_log" '^1 file on the player$' 20 || e2e_fail "the pass during the box did not end"
boxes | grep -qx "$box" || e2e_fail "the failure box went away by itself"
close_box "$box" "the pipe's box"
python3 "$here/close_window.py" "$main" || e2e_fail "cannot ask the window $main to close"
wait_until 5 bash -c "! kill -0 $tw_pid 2>/dev/null" || e2e_fail "the process was still running 5 s after its window closed"
wait "$tw_pid" 2>/dev/null

# 2. Many failures at once: 300 pipes, then 2,000 lyrics files that are not there.
tw_start
main=$(wait_window '^Hostile sources test player$') || e2e_fail "the player was not found at the second start"
mkdir -p "$music/pipes"
pipes=()
for n in $(seq -w 1 300); do mkfifo "$music/pipes/p$n.ogg"; pipes+=("$music/pipes/p$n.ogg"); done
hand_over "${pipes[@]}"
wait_log "$tw_log" '^300 files failed$' 60 || e2e_fail "the pass of 300 pipes did not end as failed"
box=$(wait_window '^Tunewell$' 20) || e2e_fail "no failure box for the 300 pipes"
fits_screen "$box" "the box of 300"
close_box "$box" "the box of 300"
gone=()
for n in $(seq -w 1 2000); do gone+=("$music/gone/lyrics $n.lrc"); done
raw_hand_over "${gone[@]}"
wait_log "$tw_log" '^2000 files failed$' 120 || e2e_fail "the pass of 2,000 unreadable paths did not end as failed"
[ "$(grep -c "^Failed: $music/gone/lyrics .*: Could not be read\$" "$tw_log")" -eq 2000 ] \
  || e2e_fail "not every unreadable path was told as such"
box=$(wait_window '^Tunewell$' 20) || e2e_fail "no failure box for the 2,000 paths"
fits_screen "$box" "the box of 2,000"
close_box "$box" "the box of 2,000"

# 3. A name of 100,000 characters.
long="$music/$(head -c 100000 /dev/zero | tr '\0' a).lrc"
raw_hand_over "$long"
wait_log "$tw_log" '^1 file failed$' 60 || e2e_fail "the pass with the long name did not end"
box=$(wait_window '^Tunewell$' 20) || e2e_fail "the box for the long name never mapped"
fits_screen "$box" "the long name's box"
close_box "$box" "the long name's box"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program died"
echo "PASS: pipes are refused unopened, failure boxes fit the screen and hold nothing up"
