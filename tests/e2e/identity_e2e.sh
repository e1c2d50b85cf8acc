#!/usr/bin/env bash
# What a song is, with the real program and files handed over by second starts: a
# stream-copy cut of a song on the player (its comments and so its source record kept),
# newer or older than the song, neither replaces it nor reads "already there"; a song
# deleted from the player while a long transcode runs, handed over again during that
# pass, arrives again.
# Usage: identity_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 python3 xdotool
xvfb_start

player="$e2e_tmp/player"
music="$e2e_tmp/music"
mkdir -p "$player" "$music/cut" "$music/old"
printf 'x\nEnglish\nIdentity test player\n' >"$player/convert.dat"
tone() {  # <seconds> <frequency> <encoder> <file>
  gst-launch-1.0 -q audiotestsrc num-buffers=$(($1 * 44100 / 1024)) freq="$2" ! audioconvert ! $3 \
    ! filesink location="$4" || e2e_skip "cannot make the fixture $4"
}
tone 8 300 lamemp3enc "$music/a.mp3"
tone 3 500 lamemp3enc "$music/b.mp3"
tone 240 700 wavenc "$music/long.wav"

# A cut as a stream copy makes it: the Ogg pages as they are up to the given second (the
# headers, and so every comment, kept), the last one marked as the end of the stream.
cut_ogg() {  # <from> <to> <seconds>
  python3 - "$@" <<'PY' || e2e_fail "could not cut $1"
import struct, sys
def crc(data):
    c = 0
    for b in data:
        c ^= b << 24
        for _ in range(8):
            c = ((c << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if c & 0x80000000 else (c << 1) & 0xFFFFFFFF
    return c
data = open(sys.argv[1], "rb").read()
rate = struct.unpack_from("<I", data, 28 + 12)[0]  # the Vorbis identification header's rate
last = int(float(sys.argv[3]) * rate)
out, at = bytearray(), 0
while at + 27 <= len(data):
    assert data[at:at + 4] == b"OggS"
    segments = data[at + 26]
    size = 27 + segments + sum(data[at + 27:at + 27 + segments])
    page = bytearray(data[at:at + size])
    at += size
    end = struct.unpack_from("<q", page, 6)[0] > last or at >= len(data)
    if end:
        page[5] |= 4
        page[22:26] = b"\0\0\0\0"
        page[22:26] = struct.pack("<I", crc(page))
    out += page
    if end:
        break
open(sys.argv[2], "wb").write(out)
PY
}

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
TUNEWELL_JOBS=2 tw_start
wait_window '^Identity test player$' >/dev/null || e2e_fail "the player was not found at start"
# Hands files over by a second start and waits for the pass they start to end (each pass
# logs its summary line).
passes() { grep -cE '^([0-9]+ files? (on the player|already there|failed)|Nothing was transferred)' "$tw_log"; }
passes_reach() { [ "$(passes)" -ge "$1" ]; }
hand_over() {
  local want=$(($(passes) + 1))
  timeout 20 "$TUNEWELL" "$@" || e2e_fail "handing over $* failed"
  wait_until 120 passes_reach "$want" || e2e_fail "the pass with $* did not end"
}

# 1. The song, then a 1-second cut of it, newer, then a 2-second cut, older.
hand_over "$music/a.mp3"
[ -f "$player/a.ogg" ] || e2e_fail "a.mp3 did not arrive"
cp "$player/a.ogg" "$e2e_tmp/a.ogg.kept"
cut_ogg "$player/a.ogg" "$music/cut/a (ringtone).ogg" 1
touch -d '1 hour' "$music/cut/a (ringtone).ogg"
hand_over "$music/cut/a (ringtone).ogg"
cut_ogg "$player/a.ogg" "$music/old/a (short).ogg" 2
touch -d '2001-01-01' "$music/old/a (short).ogg"
hand_over "$music/old/a (short).ogg"
cmp -s "$e2e_tmp/a.ogg.kept" "$player/a.ogg" || e2e_fail "the song was replaced by a cut of it"
cmp -s "$music/cut/a (ringtone).ogg" "$player/a (ringtone).ogg" || e2e_fail "the newer cut did not land under its own name"
cmp -s "$music/old/a (short).ogg" "$player/a (short).ogg" || e2e_fail "the older cut did not land under its own name"
! grep -q 'Already on the player: ' "$tw_log" || e2e_fail "a cut read as already there: $(grep '^Already on the player' "$tw_log")"
[ "$(grep -c '^1 file on the player$' "$tw_log")" -eq 3 ] || e2e_fail "the summaries do not count one file each"

# 2. b.mp3 arrives; during a long transcode b.ogg is deleted and b.mp3 handed over again.
hand_over "$music/b.mp3"
[ -f "$player/b.ogg" ] || e2e_fail "b.mp3 did not arrive"
want=$(($(passes) + 1))
timeout 20 "$TUNEWELL" "$music/long.wav" || e2e_fail "handing over long.wav failed"
wait_log "$tw_log" "long\.wav -> " 60 || e2e_fail "the long transcode did not start"
rm "$player/b.ogg"
taken() { grep -cE 'b\.mp3 -> |Already on the player: .*b\.mp3' "$tw_log"; }
taken_again() { [ "$(taken)" -gt "$1" ]; }
before=$(taken)
timeout 20 "$TUNEWELL" "$music/b.mp3" || e2e_fail "handing b.mp3 over again failed"
wait_until 60 taken_again "$before" || e2e_fail "b.mp3 was not taken again"
[ ! -f "$player/long.ogg" ] || e2e_fail "the long transcode had ended before b.mp3 joined its pass: nothing was tested"
wait_until 300 passes_reach "$want" || e2e_fail "the pass with the long transcode did not end"
! grep -q 'Already on the player: .*b\.mp3' "$tw_log" || e2e_fail "b.mp3 read as already there after b.ogg was deleted"
[ -f "$player/b.ogg" ] && [ -f "$player/long.ogg" ] || e2e_fail "b.ogg or long.ogg is not on the player: $(ls "$player")"
grep -q "Changed on the player since it was listed: .*/b\.ogg$" "$tw_log" || e2e_fail "the check of b.ogg was not logged"
grep -q '^2 files on the player$' "$tw_log" || e2e_fail "the pass did not count both files"
kill "$tw_pid"
echo "PASS: cuts keep their own names and the song stays whole; a song deleted during a pass arrives again"
