#!/usr/bin/env bash
# The real program under load and on bad players: files handed over while a long
# transcode runs join it and all arrive valid and in order; a named pipe is refused at
# once; a full and a read-only player give "Failed" entries and one summary, and leave
# nothing behind.
# Usage: transfer_faults_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 ogginfo
xvfb_start

music="$e2e_tmp/music"
mkdir -p "$music"
# Each tone at a pitch of its own: identical files would be one song, and land once.
pitch=200
tone() {  # $1 file, $2 seconds, $3 wave (default ticks)
  pitch=$((pitch + 40))
  gst-launch-1.0 -q audiotestsrc num-buffers=$(($2 * 441 / 10)) samplesperbuffer=1000 wave=${3:-ticks} freq=$pitch \
    ! audio/x-raw,rate=44100,channels=2 ! wavenc ! filesink location="$1" || e2e_skip "cannot make a WAV fixture"
}
tone "$music/long.wav" 600
for n in 1 2 3 4 5; do tone "$music/short $n.wav" 1; done
tone "$music/short 6.wav" 30 white-noise  # too much for a small player
gst-launch-1.0 -q audiotestsrc num-buffers=20 ! audioconvert ! vorbisenc ! oggmux \
  ! filesink location="$music/clip.ogg" || e2e_skip "cannot make an Ogg fixture"
echo "[00:01.00] la" >"$music/words.lrc"

new_player() {  # $1 folder
  mkdir -p "$1"
  printf 'x\nEnglish\nTunewell test player\n' >"$1/convert.dat"
}
hand_over() {
  TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$@" >/dev/null 2>&1 || e2e_fail "handing over $* failed"
}
leftovers() {  # temporary files of a transcode or a copy left in folder $1
  find "$1" -maxdepth 1 \( -name 'new_song*' -o -name '.new_song*' -o -name '.tunewell-copy*' \) | grep -q .
}
answer_box() {  # presses OK on the message box; fails if none comes within $1 seconds
  local box
  box=$(wait_window '^Tunewell$' "$1") || return 1
  sleep 0.3
  xdotool windowfocus --sync "$box" key Return
}

cd "$e2e_tmp" || exit 1

# 1. Files handed over while a 10-minute transcode runs join that run.
player="$e2e_tmp/player"
new_player "$player"
export TUNEWELL_DRIVE_E="$player"
tw_start
wait_window '^Tunewell test player$' >/dev/null || e2e_fail "the player was not found at start"
hand_over "$music/long.wav"
wait_log "$tw_log" '^  WaitForCompletion: 0, File Size is: [1-9]' 30 || e2e_fail "the long transcode did not start"
hand_over "$music/short 1.wav" "$music/short 2.wav" "$music/clip.ogg" "$music/short 3.wav"
hand_over "$music/short 4.wav" "$music/words.lrc"
wait_log "$tw_log" '^Rename to new file name .*/short 4\.ogg$' 240 || e2e_fail "the files handed over did not all arrive"
sleep 1
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program died"
order=$(grep -E '^/.* -> ' "$tw_log" | sed 's/ -> .*//; s|.*/||' | tr '\n' '|')
[ "$order" = "long.wav|short 1.wav|short 2.wav|clip.ogg|short 3.wav|short 4.wav|words.lrc|" ] \
  || e2e_fail "the entries were not worked through in order: $order"
[ "$(grep -c '^Rename to new file name' "$tw_log")" -eq 5 ] || e2e_fail "not every transcode finished"
for f in long "short 1" "short 2" "short 3" "short 4" clip; do
  ogginfo "$player/$f.ogg" >/dev/null 2>&1 || e2e_fail "$f.ogg on the player is not valid Ogg Vorbis"
done
cmp -s "$music/words.lrc" "$player/words.lrc" || e2e_fail "the lyric file was not copied"
leftovers "$player" && e2e_fail "a temporary file was left on the player"
grep -q '^Failed: ' "$tw_log" && e2e_fail "an entry failed: $(grep '^Failed: ' "$tw_log")"

# 2. A named pipe called x.ogg is refused at once; the file after it still arrives.
mkfifo "$music/x.ogg"
hand_over "$music/x.ogg" "$music/short 5.wav"
wait_log "$tw_log" "^Failed: $music/x.ogg: Not a regular file$" 10 || e2e_fail "the pipe was not refused"
answer_box 30 || e2e_fail "no summary for the refused pipe"
wait_log "$tw_log" '^Rename to new file name .*/short 5\.ogg$' 30 || e2e_fail "the file after the pipe did not arrive"
[ ! -e "$player/x.ogg" ] || e2e_fail "something was written for the pipe"
kill "$tw_pid"; wait "$tw_pid" 2>/dev/null

# 3. A full and a read-only player (tmpfs, needs root): every entry reads Failed with its
#    reason, one summary tells it, and nothing is left on the player.
if [ "$(id -u)" -ne 0 ]; then
  echo "NOTE: not root; the full and read-only players are not checked" >&2
  echo "PASS: handed-over files joined the running transfer; the pipe was refused"
  exit 0
fi
for kind in full readonly; do
  mnt="$e2e_tmp/mnt-$kind"
  mkdir -p "$mnt"
  if [ "$kind" = full ]; then
    mount -t tmpfs -o size=64k tmpfs "$mnt" || e2e_skip "mounting a tmpfs is not allowed here"
    new_player "$mnt"
    head -c 200000 /dev/urandom >"$music/big.ogg"
    reason="Player is full"
  else
    mount -t tmpfs -o size=1m tmpfs "$mnt" || e2e_skip "mounting a tmpfs is not allowed here"
    new_player "$mnt"
    mount -o remount,ro "$mnt" || e2e_fail "cannot make the tmpfs read-only"
    reason="Player is read-only"
  fi
  before=$(ls -A "$mnt" | sort | tr '\n' ' ')
  export TUNEWELL_DRIVE_E="$mnt"
  tw_start
  wid=$(wait_window '^Tunewell test player$') || { umount -l "$mnt"; e2e_fail "the $kind player was not found"; }
  src="$music/clip.ogg"; [ "$kind" = full ] && src="$music/big.ogg"
  hand_over "$src" "$music/short 6.wav"
  wait_log "$tw_log" "^Failed: $src: $reason$" 30 || { umount -l "$mnt"; e2e_fail "the copy onto the $kind player did not fail with \"$reason\""; }
  wait_log "$tw_log" "^Failed: $music/short 6.wav: " 30 || { umount -l "$mnt"; e2e_fail "the transcode onto the $kind player did not fail"; }
  wait_window '^Tunewell$' 30 >/dev/null || { umount -l "$mnt"; e2e_fail "no summary of the failures"; }
  sleep 0.5
  import -window root "$BUILD/screenshots/transfer-failed-$kind.png" 2>/dev/null
  answer_box 5
  sleep 0.5
  after=$(ls -A "$mnt" | sort | tr '\n' ' ')
  kill "$tw_pid"; wait "$tw_pid" 2>/dev/null
  umount -l "$mnt"
  [ "$before" = "$after" ] || e2e_fail "the $kind player was changed: '$before' became '$after'"
done
echo "PASS: handed-over files joined the running transfer; the pipe was refused; full and read-only players failed cleanly"
