#!/usr/bin/env bash
# The quality slider keeps its place between starts: the real program under Xvfb, the
# slider moved with the mouse and the keyboard, the program ended and started again; the
# next transcode is made at the quality that was set (the Ogg file's nominal bit rate is
# that of vorbisenc at that quality), not at the first start's 1.0.
# Usage: quality_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 ogginfo
xvfb_start

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music" "$player"
printf 'x\nEnglish\nQuality test player\n' >"$player/convert.dat"
gst-launch-1.0 -q audiotestsrc num-buffers=200 ! audio/x-raw,rate=44100,channels=2 ! wavenc \
  ! filesink location="$music/tone.wav" || e2e_skip "cannot make a WAV fixture"
nominal() { ogginfo "$1" | sed -n 's/^Nominal bitrate: \([0-9.]*\) kb\/s.*/\1/p' | head -n 1; }
reference() {  # the nominal bit rate vorbisenc gives the fixture at quality $1
  gst-launch-1.0 -q filesrc location="$music/tone.wav" ! decodebin ! audioconvert ! vorbisenc quality="$1" \
    ! oggmux ! filesink location="$e2e_tmp/ref.ogg" >/dev/null 2>&1 || harness_fail "vorbisenc failed"
  nominal "$e2e_tmp/ref.ogg"
}
want=$(reference 0.25)
first=$(reference 0.1)
[ -n "$want" ] && [ "$want" != "$first" ] || harness_fail "qualities 0.25 and 0.1 cannot be told apart ($want, $first)"

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
wid=$(wait_window '^Quality test player$' 30) || e2e_fail "the player was not found at start"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The slider is at (312, 405), 121x14, in the window; a click in its groove right of the
# handle moves a page (1.0 -> 2.0), then each Right key a step: 2.5.
xdotool mousemove $((X + 312 + 121 - 24)) $((Y + 405 + 7)) click 1
sleep 0.3
xdotool key Right Right Right Right Right
# Ended only once the program has taken in every key (it saves each change), as a user
# who reads the slider before quitting would; a loaded machine may take a while.
wait_until 20 grep -q '^qualityPosition=25$' "$XDG_CONFIG_HOME/tunewell/tunewell.conf" \
  || e2e_fail "the slider did not reach 2.5 before the end: $(cat "$XDG_CONFIG_HOME/tunewell/tunewell.conf" 2>&1)"
kill "$tw_pid"
wait "$tw_pid" 2>/dev/null

tw_start
wait_window '^Quality test player$' 30 >/dev/null || e2e_fail "the player was not found at the second start"
timeout 20 "$TUNEWELL" "$music/tone.wav" >/dev/null 2>&1 || e2e_fail "handing the file over failed"
wait_log "$tw_log" '^Rename to new file name .*/tone\.ogg$' 60 || e2e_fail "the transcode did not end"
sleep 0.5
got=$(nominal "$player/tone.ogg")
[ "$got" = "$want" ] || e2e_fail "the second start encoded at $got kb/s nominal, not quality 2.5's $want (1.0 gives $first)"
echo "PASS: the quality set before the restart (2.5, $want kb/s nominal) was used after it"
