#!/usr/bin/env bash
# A removal asked for during a transfer, with the real program and a player that is a
# pinned folder (so no disk service is needed: its removal only flushes it): files handed
# over while the removal waits do not join the running transfer, the removal comes once
# the transfer has ended, and only then do the waiting files go.
# Usage: removal_wait_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0
xvfb_start

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music" "$player"
printf 'x\nEnglish\nRemoval wait test player\n' >"$player/convert.dat"
tone() {  # $1 file, $2 seconds
  gst-launch-1.0 -q audiotestsrc num-buffers=$(($2 * 441 / 10)) samplesperbuffer=1000 wave=ticks \
    ! audio/x-raw,rate=44100,channels=2 ! wavenc ! filesink location="$1" || e2e_skip "cannot make a WAV fixture"
}
tone "$music/long.wav" 300
tone "$music/late 1.wav" 1
tone "$music/late 2.wav" 2  # another song than late 1: the same bytes would be one song

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
wait_window '^Removal wait test player$' >/dev/null || e2e_fail "the player was not found at start"
timeout 20 "$TUNEWELL" "$music/long.wav" || e2e_fail "handing over the long file failed"
wait_log "$tw_log" '^  WaitForCompletion: 0, File Size is: [1-9]' 30 || e2e_fail "the long transcode did not start"

timeout 240 "$TUNEWELL" --eject >"$e2e_tmp/eject.out" 2>"$e2e_tmp/eject.err" &
eject_pid=$!
e2e_pids+=("$eject_pid")
wait_log "$tw_log" '^Safe removal of E: waiting for the transfer to end$' 20 || e2e_fail "the removal did not wait for the transfer"
timeout 20 "$TUNEWELL" "$music/late 1.wav" || e2e_fail "handing over during the wait failed"
timeout 20 "$TUNEWELL" "$music/late 2.wav" || e2e_fail "handing over during the wait failed"
wait_log "$tw_log" '^Held until the transfer has ended: 1 file\(s\)$' 10 || e2e_fail "the files handed over were not held"
wait "$eject_pid"
rc=$?
[ "$rc" -eq 0 ] || e2e_fail "--eject exited $rc: $(cat "$e2e_tmp/eject.err")"
grep -q 'All data is written to the player' "$e2e_tmp/eject.out" || e2e_fail "--eject did not tell the outcome: $(cat "$e2e_tmp/eject.out")"
wait_log "$tw_log" '^Rename to new file name .*/late 2\.ogg$' 60 || e2e_fail "the held files did not go after the removal"

# In the log: the long file ended, then the removal, then the held files started.
line() { grep -n -m1 -E "$1" "$tw_log" | cut -d: -f1; }
renamed_long=$(line '^Rename to new file name .*/long\.ogg$')
removal=$(line '^Safe removal of E: [^w]')
late=$(line "^$music/late 1.wav -> ")
[ -n "$renamed_long" ] && [ -n "$removal" ] && [ -n "$late" ] || e2e_fail "a step is missing from the log"
[ "$renamed_long" -lt "$removal" ] || e2e_fail "the removal did not wait for the file under way"
[ "$removal" -lt "$late" ] || e2e_fail "a file handed over during the wait joined the transfer before the removal"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program died"
echo "PASS: files handed over while a removal waited were held until it had come"
