#!/usr/bin/env bash
# A transfer cut off by a kill leaves an unfinished file; the next time that player is
# attached, the program removes it, and nothing else: not a user's files with names
# alike, not the file another live transfer is writing (held locked by another process).
# The player is a FAT image mounted through fusefat where that can be done (root), as
# players are; else a plain folder. While the transcode runs, its file is hidden and ends
# in no music extension.
# Usage: leftovers_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 flock
xvfb_start

music="$e2e_tmp/music"
mkdir -p "$music"
mount_point="$e2e_tmp/fat"
kind="folder"
if [ "$(id -u)" = 0 ] && [ -w /dev/fuse ] && command -v fusefat >/dev/null && command -v mkfs.vfat >/dev/null; then
  mkdir -p "$mount_point"
  if mkfs.vfat -C "$e2e_tmp/player.img" 65536 >/dev/null 2>&1 \
    && fusefat -o rw+ "$e2e_tmp/player.img" "$mount_point" >/dev/null 2>&1; then
    for _ in $(seq 50); do mountpoint -q "$mount_point" && break; sleep 0.1; done
    mountpoint -q "$mount_point" && kind="FAT"
    e2e_at_exit "umount -l '$mount_point' 2>/dev/null"
  fi
fi
[ "$kind" = FAT ] || mkdir -p "$mount_point"
# The drive is E: through a link, so removing the link unplugs it and making it plugs it in.
player="$e2e_tmp/E"
ln -s "$mount_point" "$player"
printf 'x\nEnglish\nLeftover test player\n' >"$player/convert.dat"
# Long enough to be cut off in the middle of its transcode.
gst-launch-1.0 -q audiotestsrc num-buffers=6000 ! audio/x-raw,rate=44100,channels=2 ! wavenc \
  ! filesink location="$music/long.wav" || e2e_skip "cannot make a WAV fixture"

export TUNEWELL_DRIVE_E="$player"
cd "$e2e_tmp" || exit 1
tw_start
wait_window '^Leftover test player$' 30 >/dev/null || e2e_fail "the player was not found at start"
timeout 20 "$TUNEWELL" "$music/long.wav" >/dev/null 2>&1 || e2e_fail "handing the file over failed"

# Wait until the transcode has written into its file, then kill the program outright.
partial=""
deadline=$((SECONDS + 30))
while [ $SECONDS -lt $deadline ]; do
  partial=$(find "$player/" -maxdepth 1 -name '.new_song-*' -size +8k -printf '%f\n' | head -n 1)
  [ -n "$partial" ] && break
  sleep 0.05
done
[ -n "$partial" ] || e2e_fail "no transcode under way on the player"
[[ "$partial" =~ ^\.new_song-[A-Za-z0-9]{6}\.part$ ]] || e2e_fail "the unfinished file looks like a song: $partial"
ls "$player" | grep -qv -e '^convert\.dat$' && e2e_fail "a visible file appeared during the transcode: $(ls "$player")"
kill -9 "$tw_pid"
wait "$tw_pid" 2>/dev/null
[ -e "$player/$partial" ] || harness_fail "the kill came too late: the transcode had ended"
[ -e "$player/long.ogg" ] && harness_fail "the kill came too late: long.ogg is there"

# What must stay: a user's files with names alike, and a transfer still writing (another
# process holds its file locked, as a live run does).
users=("new_song-AbCd12.ogg" ".new_song-AbCd12.part.ogg" "new_song.ogg" ".new_song-Ab.part" ".tunewell-copy-notes.txt")
for name in "${users[@]}"; do echo "the user's $name" >"$player/$name"; done
live=".new_song-Live42.part"
: >"$player/$live"
# flock holds the lock itself (-o: its command does not inherit it) until it is killed.
flock -n -o "$player/$live" sleep 300 &
locker=$!
e2e_pids+=("$locker")
e2e_at_exit "pkill -P $locker sleep 2>/dev/null"
sleep 0.3
kill -0 "$locker" 2>/dev/null || harness_fail "could not hold the live file's lock"

# Unplug, start again with no player, plug the player back in: it is attached and cleaned.
rm "$player"
tw_start
wait_log "$tw_log" . 10 || true
sleep 2
grep -q "Removed an unfinished file" "$tw_log" && e2e_fail "something was removed with no player attached"
ln -s "$mount_point" "$player"
wait_log "$tw_log" "Removed an unfinished file of an interrupted transfer: .*/\\$partial\$" 20 \
  || e2e_fail "the leftover $partial was not removed on attach"
wait_window '^E:\\ - Leftover test player$' 20 >/dev/null || e2e_fail "the player was not attached"
[ -e "$player/$partial" ] && e2e_fail "the leftover is still on the player"
for name in "${users[@]}"; do
  [ "$(cat "$player/$name" 2>/dev/null)" = "the user's $name" ] || e2e_fail "the user's file $name was touched"
done
[ -e "$player/$live" ] || e2e_fail "the file of a live transfer was removed"
[ "$(grep -c "Removed an unfinished file" "$tw_log")" = 1 ] || e2e_fail "more than the leftover was removed: $(grep "Removed" "$tw_log")"

# Once that other transfer has gone too, its file is a leftover at the next attach: here
# a start with the player plugged in.
pkill -P "$locker" sleep
kill "$locker" 2>/dev/null
wait "$locker" 2>/dev/null
kill "$tw_pid"
wait "$tw_pid" 2>/dev/null
tw_start
wait_log "$tw_log" "Removed an unfinished file of an interrupted transfer: .*/\\$live\$" 20 \
  || e2e_fail "the file of the transfer that has ended was not removed at the next start"
wait_window '^Leftover test player$' 30 >/dev/null || e2e_fail "the player was not found at the next start"

# The program goes on as usual: the same file now arrives whole.
timeout 20 "$TUNEWELL" "$music/long.wav" >/dev/null 2>&1 || e2e_fail "handing the file over again failed"
wait_log "$tw_log" '^Rename to new file name .*/long\.ogg$' 120 || e2e_fail "the transcode after the clean-up did not end"
sleep 0.5
if command -v ogginfo >/dev/null; then ogginfo "$player/long.ogg" >/dev/null || e2e_fail "long.ogg is not valid"; fi
ls -A "$player" | grep -Eq '^\.new_song-[A-Za-z0-9]{6}\.part$' && e2e_fail "a temporary file stayed after a finished run"
echo "PASS ($kind): the killed run's file was removed on attach; the user's files and a live transfer's file stayed"
