#!/usr/bin/env bash
# One outcome, one box, with the real program under Xvfb (keys from xdotool, texts read over
# the accessibility bus):
#  1. Enter on an .ogg with no audio device: only "No audio output device was found", and
#     closing it ends the playback;
#  2. a text file handed over alone by a second start: only the run's summary of what did
#     not reach the player, no box of the file's own;
#  3. Convert (the list's menu) on a damaged file on the player: only the run's summary;
#  4. Enter on the .ogg with a device: only "Playing file ...", and OK stops it.
# "No audio device" is every audio sink GStreamer has taken out of the automatic choice,
# so the automatic sink plays into nothing; the device is a sink the program is told to use.
# Usage: one_box_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
e2e_require gst-launch-1.0
xvfb_start
wm_start
atspi_start

player="$e2e_tmp/player"
music="$e2e_tmp/music"
mkdir -p "$player" "$music"
printf 'x\nEnglish\nOne box test player\n' >"$player/convert.dat"
gst-launch-1.0 -q audiotestsrc num-buffers=2000 ! audioconvert ! vorbisenc ! oggmux \
  ! filesink location="$player/song.ogg" || e2e_skip "cannot make an Ogg Vorbis fixture"
head -c 20000 /dev/urandom >"$player/broken.mp3"
echo "milk, bread, tea" >"$music/notes.txt"
export TUNEWELL_DRIVE_E="$player" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

boxes() { xdotool search --onlyvisible --name '^Tunewell$' 2>/dev/null; }
# Waits up to $1 seconds for a box, gives a second one time to come, and checks that
# exactly one is open, that it reads $3 (a regex) and nothing reads $4; prints its id.
one_box() {
  local ids count
  wait_window '^Tunewell$' "$1" >/dev/null || e2e_fail "$2: no box"
  sleep 2
  ids=$(boxes)
  count=$(grep -c . <<<"$ids")
  [ "$count" -eq 1 ] || e2e_fail "$2: $count boxes are open: $(read_tree texts 2>&1 | grep -v '^$' | tail -n 20)"
  read_tree wait label "$3" 5 >/dev/null || e2e_fail "$2: the box does not read '$3': $(read_tree texts 2>&1 | tail -n 20)"
  ! read_tree texts 2>/dev/null | grep -Eq "$4" || e2e_fail "$2: something reads '$4'"
  echo "$ids"
}
close_box() {  # presses OK on box $1 and waits until it has gone
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  xdotool key Return
  wait_until 10 bash -c "! xdotool search --onlyvisible --name '^Tunewell\$' >/dev/null 2>&1" || e2e_fail "$2: the box did not close"
}
# Selects the listed file named $1 (its item reads "name,...") with the keyboard.
select_file() {
  local i
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
  xdotool key End Home
  for i in 1 2 3; do
    read_tree wait "list item" "^$1," 2 selected >/dev/null 2>&1 && return 0
    xdotool key Down
  done
  e2e_fail "the file $1 could not be selected: $(read_tree items 'Files on the player' 2>&1)"
}
start_program() {
  tw_start
  wid=$(wait_window '^One box test player$') || e2e_fail "the player was not found at start"
  read_tree wait "list item" '^song,' 15 >/dev/null || e2e_fail "the player's files are not listed"
}

# --- Without an audio device.
unset TUNEWELL_AUDIO_SINK
export GST_PLUGIN_FEATURE_RANK="pulsesink:NONE,alsasink:NONE,pipewiresink:NONE,jackaudiosink:NONE,osssink:NONE,oss4sink:NONE,openalsink:NONE"
start_program

# 1. Play: one box, that nothing can be heard.
select_file song
xdotool key Return
box=$(one_box 20 "Play without a device" 'No audio output device was found' '^Playing file ') || exit 1
wait_log "$tw_log" '^Run DirectShow graph\.\.\.$' 5 || e2e_fail "the file was not played"
close_box "$box" "Play without a device"
wait_log "$tw_log" '^Done\.$' 10 || e2e_fail "closing the box did not end the playback"

# 2. A text file handed over alone by a second start.
TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$music/notes.txt" >/dev/null 2>&1 || e2e_fail "handing notes.txt over failed"
wait_log "$tw_log" "^Failed: $music/notes.txt: Not an audio file\$" 30 || e2e_fail "notes.txt did not fail as not audio"
box=$(one_box 20 "notes.txt handed over" '1 of the files did not reach the player' 'There is no decoder installed') || exit 1
close_box "$box" "notes.txt handed over"

# 3. Convert on the damaged file on the player, from the list's menu.
select_file broken
xdotool key Menu
sleep 0.5
xdotool key Down Return
wait_log "$tw_log" "^Failed: .*/broken\\.mp3: " 30 || e2e_fail "Convert did not try the damaged file"
box=$(one_box 20 "Convert of a damaged file" '1 of the files did not reach the player' 'broken\.mp3.*: Damaged or unreadable file\.$') || exit 1
close_box "$box" "Convert of a damaged file"
[ ! -e "$player/broken.ogg" ] || e2e_fail "the failed Convert left an output"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended"
kill "$tw_pid"; wait "$tw_pid" 2>/dev/null
unset GST_PLUGIN_FEATURE_RANK

# --- 4. With a device: "Playing file", and OK stops the playback.
export TUNEWELL_AUDIO_SINK="fakesink sync=true"
start_program
select_file song
xdotool key Return
box=$(one_box 20 "Play with a device" '^Playing file .*song\.ogg' 'No audio output device') || exit 1
sleep 1
grep -q '^Done\.$' "$tw_log" && e2e_fail "the playback ended before its box was closed"
close_box "$box" "Play with a device"
wait_log "$tw_log" '^Completed, File Size is: 0 KiB\.$' 10 || e2e_fail "OK did not stop the playback"
wait_log "$tw_log" '^Done\.$' 10 || e2e_fail "the playback did not end"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended"
kill "$tw_pid"
echo "PASS: one box for each outcome: Play with and without a device, a lone non-music hand-over, Convert of a damaged file"
