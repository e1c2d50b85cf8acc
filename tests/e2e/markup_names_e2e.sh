#!/usr/bin/env bash
# Names are text, never markup, in the real program: folders without music handed over by
# a second start, one named "<h1><font color=red>BIG" and one named like an image whose
# source (written with "&#47;" for "/") is a named pipe. Each box shows the name as typed
# (read over the accessibility bus where there is one; no red text drawn), the pipe is
# never opened, and the window keeps working: each box closes with Return and the next
# hand-over is taken.
# Usage: markup_names_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
e2e_require convert
xvfb_start
wm_start
a11y=""
if [ -x /usr/libexec/at-spi-bus-launcher ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  atspi_start
  a11y=1
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
else
  echo "NOTE: no accessibility bus; the boxes' texts are judged from their pixels only" >&2
fi

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music" "$player"
printf 'x\nEnglish\nMarkup test player\n' >"$player/convert.dat"
pipe="$e2e_tmp/pipe"
mkfifo "$pipe"
big='<h1><font color=red>BIG'
img="<img src=\"${pipe//\//&#47;}\">"
for name in "$big" "$img"; do
  mkdir -p "$music/$name"
  echo "notes" >"$music/$name/notes.txt"
done

# A reader of the pipe is caught and let go (an end of file), so a fault fails the test
# rather than hanging it.
pipe_reader() {
  /usr/bin/python3 - "$pipe" <<'PY'
import errno, os, sys
try:
    fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
except OSError as e:
    sys.exit(1 if e.errno == errno.ENXIO else 2)
os.close(fd)
sys.exit(0)
PY
}
pipe_opened=""
watch_pipe() { while :; do pipe_reader && echo opened >>"$e2e_tmp/pipe.opened"; sleep 0.05; done; }
watch_pipe &
e2e_pids+=("$!")

export TUNEWELL_DRIVE_E="$player"
cd "$e2e_tmp" || exit 1
tw_start
wid=$(wait_window '^Markup test player$' 30) || e2e_fail "the player was not found at start"

# Hands folder $1 over by a second start and checks its box: it reads the name as typed.
check_box() {
  local name=$1 shot=$2 box red
  timeout 20 "$TUNEWELL" "$music/$name" >/dev/null 2>&1 || e2e_fail "handing over '$name' failed"
  box=$(wait_window '^Tunewell$' 30) \
    || e2e_fail "no box for the folder '$name'$( [ -s "$e2e_tmp/pipe.opened" ] && echo ': the program opened the pipe and hung')"
  sleep 0.5
  screenshot "$box" "$BUILD/screenshots/$shot.png"
  # No red text: the name was not drawn as markup.
  red=$(convert "$BUILD/screenshots/$shot.png" -fx '(r>0.6&&g<0.35&&b<0.35)?1:0' -format '%[fx:mean>0]' info:)
  [ "$red" = 0 ] || e2e_fail "the box for '$name' drew red text: the name was read as markup"
  if [ -n "$a11y" ]; then
    read_tree texts >"$e2e_tmp/texts.out" 2>&1 || e2e_fail "the accessibility tree could not be read: $(cat "$e2e_tmp/texts.out")"
    grep -qF "There is no music in the folder " "$e2e_tmp/texts.out" || e2e_fail "the box's text is not readable: $(cat "$e2e_tmp/texts.out")"
    grep -F "There is no music in the folder " "$e2e_tmp/texts.out" | grep -qF "$name" \
      || e2e_fail "the box does not read the name as typed: $(grep -F 'no music' "$e2e_tmp/texts.out")"
  fi
  [ -s "$e2e_tmp/pipe.opened" ] && e2e_fail "showing '$name' opened the pipe it names"
  xdotool windowfocus --sync "$box" key Return
  wait_until 10 eval '! xdotool search --onlyvisible --name "^Tunewell\$" >/dev/null 2>&1' \
    || e2e_fail "the box for '$name' did not close with Return"
}
check_box "$big" markup-names-big
check_box "$img" markup-names-img
sleep 0.5
[ -s "$e2e_tmp/pipe.opened" ] && e2e_fail "the pipe was opened after the box closed"

# The window still takes what it is handed.
echo "[00:01.00] still here" >"$music/after.lrc"
timeout 20 "$TUNEWELL" "$music/after.lrc" >/dev/null 2>&1 || e2e_fail "the hand-over after the boxes failed"
wait_until 20 cmp -s "$music/after.lrc" "$player/after.lrc" || e2e_fail "the window took no file after the boxes"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended"
echo "PASS: folder names with markup and with an image on a pipe showed as typed; the pipe stayed closed"
