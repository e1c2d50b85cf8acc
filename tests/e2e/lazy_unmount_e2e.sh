#!/usr/bin/env bash
# The player's volume unmounted lazily (umount -l) in the middle of a run of thousands of
# small copies and a transcode, with the player found as a mounted volume and with its
# folder pinned (TUNEWELL_DRIVE_E): nothing is written into the empty folder the volume
# was mounted on, nothing written after the unmount is counted as on the player (the
# summary counts no more files than the volume holds), the entries cut off read "Player
# was removed", and the player is taken as lost.
# Usage: lazy_unmount_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
[ "$(id -u)" -eq 0 ] || e2e_skip "mounting a volume needs root"
e2e_require gst-launch-1.0
xvfb_start

music="$e2e_tmp/music"
lyrics="$music/lyrics"
mkdir -p "$lyrics"
count=4000
for ((n = 1; n <= count; n++)); do
  printf '[00:01.00] line one of song %d\n[00:05.00] line two\n' "$n" >"$lyrics/Song $n.lrc"
done
# Long enough that its transcode is still writing when the copies have got going.
gst-launch-1.0 -q audiotestsrc num-buffers=$((400 * 441 / 10)) samplesperbuffer=1000 wave=ticks \
  ! audio/x-raw,rate=44100,channels=2 ! wavenc ! filesink location="$music/long.wav" || e2e_skip "cannot make a WAV fixture"

cd "$e2e_tmp" || exit 1
mounted=()
cleanup_mounts() { local m; for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null; done; }
e2e_at_exit cleanup_mounts

run_case() {  # $1: volume or pinned
  local mode=$1 top="$e2e_tmp/$1" mnt landed counted onvolume
  mnt="$top/player"
  mkdir -p "$mnt"
  mount -t tmpfs -o size=512m tmpfs "$mnt" || e2e_skip "mounting a tmpfs is not allowed here"
  mounted+=("$mnt")
  printf 'x\nEnglish\nLazy test player\n' >"$mnt/convert.dat"
  # A descriptor of the volume itself, to see what it holds once it is no longer mounted.
  exec 7<"$mnt"
  if [ "$mode" = volume ]; then
    export TUNEWELL_VOLUME_DIRS="$top"
    unset TUNEWELL_DRIVE_E
  else
    export TUNEWELL_VOLUME_DIRS="$e2e_tmp/no-volumes"
    export TUNEWELL_DRIVE_E="$mnt"
  fi
  TUNEWELL_JOBS=2 tw_start
  wait_window '^Lazy test player$' 30 >/dev/null || e2e_fail "$mode: the player was not found at start"
  timeout 20 "$TUNEWELL" "$music/long.wav" "$lyrics" >/dev/null 2>&1 || e2e_fail "$mode: handing the files over failed"
  # Thousands of small copies take well under a second on a fast machine, so the program runs
  # in short steps, frozen between them, until the transcode is writing and some of the copies
  # have landed: the unmount then always falls in the middle of the run.
  deadline=$((SECONDS + 120))
  kill -STOP "$tw_pid" || e2e_fail "$mode: tunewell is gone before the unmount"
  while :; do
    landed=$(find "$mnt" -maxdepth 1 -name 'Song *.lrc' | wc -l)
    [ "$landed" -lt "$count" ] || { kill -CONT "$tw_pid"; e2e_fail "$mode: every copy had landed before the unmount"; }
    grep -Eq '^(\[[0-9]+\] )?Rename to new file name .*/long\.ogg' "$tw_log" \
      && { kill -CONT "$tw_pid"; e2e_fail "$mode: the transcode ended before the unmount"; }
    [ "$landed" -gt 0 ] && grep -Eq '^(\[[0-9]+\] )?  WaitForCompletion: [0-9]+, File Size is: [1-9]' "$tw_log" && break
    [ $SECONDS -lt $deadline ] || { kill -CONT "$tw_pid"; e2e_fail "$mode: the transcode and the copies did not get going ($landed landed)"; }
    kill -CONT "$tw_pid"
    sleep 0.01
    kill -STOP "$tw_pid"
  done
  umount -l "$mnt" || { kill -CONT "$tw_pid"; e2e_fail "$mode: the lazy unmount failed"; }
  kill -CONT "$tw_pid"
  wait_log "$tw_log" '(files? on the player|Nothing was transferred)' 120 || e2e_fail "$mode: the run did not end"
  wait_log "$tw_log" '^Current disk is no longer present\.$' 10 || e2e_fail "$mode: the player was not taken as lost"
  sleep 1
  [ -z "$(ls -A "$mnt")" ] || e2e_fail "$mode: written into the folder the player was mounted on: $(ls -A "$mnt" | head -5)"
  counted=$(grep -Eo '^[0-9]+ files? on the player' "$tw_log" | tail -n 1 | cut -d' ' -f1)
  onvolume=$(find "/proc/$$/fd/7/" -maxdepth 1 -name 'Song *.lrc' | wc -l)
  [ -n "$counted" ] || e2e_fail "$mode: nothing was counted at all: $(grep 'on the player\|failed' "$tw_log" | tail -2)"
  [ "$counted" -le "$onvolume" ] || e2e_fail "$mode: $counted files counted as on the player, the volume holds $onvolume"
  [ "$counted" -lt "$count" ] || e2e_fail "$mode: every copy counted, although the player went in the middle"
  grep -Eq "^(\[[0-9]+\] )?Failed: $music/long\.wav: Player was removed$" "$tw_log" \
    || e2e_fail "$mode: the transcode did not fail as removed: $(grep 'long.wav' "$tw_log" | tail -3)"
  grep -Eq "^(\[[0-9]+\] )?Failed: $lyrics/Song [0-9]+\.lrc: Player was removed$" "$tw_log" \
    || e2e_fail "$mode: no copy failed as removed"
  [ ! -e "/proc/$$/fd/7/long.ogg" ] || e2e_fail "$mode: the cut-off transcode was named on the volume"
  kill "$tw_pid" 2>/dev/null; wait "$tw_pid" 2>/dev/null
  exec 7<&-
  echo "$mode: $onvolume of $count copies reached the volume before it went, $counted counted" >&2
}

run_case volume
run_case pinned
echo "PASS: after a lazy unmount nothing lands on the host folder and nothing more is counted, as a volume and pinned"
