#!/usr/bin/env bash
# Second starts with the real program: a start while the running instance is busy
# copying a large file is answered at once, and the file it hands over is converted once,
# in the one window; a start while the running instance is frozen waits (and says so)
# rather than open a second window, and fails once that instance dies without
# answering; a frame with a NUL in a path is refused and the window goes on; a crowd of idle and half-sent connections neither stops the instance's
# listener nor lets its memory grow without bound.
# Usage: handover_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 python3
xvfb_start
# A frozen instance is let go before it is stopped for good.
e2e_at_exit 'kill -CONT "${tw_pid:-0}" 2>/dev/null'

player="$e2e_tmp/player"
music="$e2e_tmp/music"
mkdir -p "$player" "$music"
printf 'x\nEnglish\nHand-over test player\n' >"$player/convert.dat"
gst-launch-1.0 -q audiotestsrc num-buffers=50 ! audioconvert ! wavenc \
  ! filesink location="$music/tone.wav" || e2e_skip "cannot make a WAV fixture"
# Another tone: a copy of the first would be the same song, already on the player.
gst-launch-1.0 -q audiotestsrc num-buffers=50 freq=660 ! audioconvert ! wavenc \
  ! filesink location="$music/tone2.wav" || e2e_skip "cannot make a WAV fixture"
# A large Ogg file: copied byte by byte, it keeps the window's thread busy for a while.
truncate -s 3G "$music/big.ogg"

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
windows() { xdotool search --onlyvisible --name '^Hand-over test player$' 2>/dev/null | wc -l; }
# Instances on this test's display (other tests may run the program meanwhile).
instances() {
  local p n=0
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$(readlink -f "$TUNEWELL")" ] || continue
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && n=$((n + 1))
  done
  echo "$n"
}

# 1. Busy copying: the second start returns at once; one window; tone converted once.
tw_start
wait_window '^Hand-over test player$' >/dev/null || e2e_fail "the player was not found at start"
timeout 10 "$TUNEWELL" "$music/big.ogg" || e2e_fail "handing over the large file failed"
wait_log "$tw_log" "^$music/big.ogg -> " 10 || e2e_fail "the large copy did not start"
start=$(date +%s%N)
timeout 20 "$TUNEWELL" "$music/tone.wav" 2>"$e2e_tmp/second.err" || e2e_fail "the second start failed: $(cat "$e2e_tmp/second.err")"
took=$(( ($(date +%s%N) - start) / 1000000 ))
if grep -q "^$music/tone.wav -> " "$tw_log"; then
  echo "NOTE: the large copy had ended before the second start returned (${took} ms)" >&2
else
  echo "the second start returned after ${took} ms while the copy ran"
  [ "$took" -lt 4000 ] || e2e_fail "the busy instance took ${took} ms to answer"
fi
wait_log "$tw_log" '^Rename to new file name .*/tone\.ogg$' 120 || e2e_fail "the handed-over file was not converted"
sleep 1
[ "$(grep -c "^$music/tone.wav -> " "$tw_log")" -eq 1 ] || e2e_fail "the file was taken more than once"
[ "$(windows)" -eq 1 ] || e2e_fail "$(windows) windows are open"
[ "$(instances)" -eq 1 ] || e2e_fail "$(instances) instances run"
cmp -s "$music/big.ogg" "$player/big.ogg" || e2e_fail "the large file was not copied whole"
rm -f "$player/big.ogg" "$music/big.ogg"

# 2. Half-sent and idle connections: the listener stays, memory stays bounded, and a
#    start during the crowd is taken once the crowd times out.
socket="$XDG_RUNTIME_DIR/tvornicform-$(id -u)-$(printf '%s' "$DISPLAY" | tr -c 'A-Za-z0-9_.-' '_')"
[ -S "$socket" ] || e2e_fail "no socket at $socket"
rss() { awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$tw_pid/status"; }
before=$(rss)
python3 - "$socket" >"$e2e_tmp/crowd.out" <<'PY' &
import socket, struct, sys, time
path = sys.argv[1]
held = []
frame = b"TWHO\x01" + struct.pack(">I", 4 * 1024 * 1024 - 9)
for i in range(60):            # frames of 4 MiB, never finished
    s = socket.socket(socket.AF_UNIX)
    try:
        s.connect(path)
        s.setblocking(False)
        s.send(frame)
        sent = 0
        chunk = b"x" * 65536
        deadline = time.time() + 0.3
        while sent < 4 * 1024 * 1024 - 9 - 65536 and time.time() < deadline:
            try:
                sent += s.send(chunk)
            except BlockingIOError:
                time.sleep(0.001)
            except OSError:
                break
        held.append(s)
    except OSError:
        pass
for i in range(1000):          # idle connections
    s = socket.socket(socket.AF_UNIX)
    try:
        s.connect(path)
        held.append(s)
    except OSError:
        pass
print("ready", flush=True)
time.sleep(8)
PY
crowd=$!
wait_log "$e2e_tmp/crowd.out" '^ready' 60 || e2e_fail "the crowd did not get going"
peak=$(rss)
[ -S "$socket" ] || e2e_fail "the listener's socket went away under the crowd"
echo "memory: ${before} MB before the crowd, ${peak} MB during it"
# AddressSanitizer holds freed memory back in quarantine, so the growth is only judged
# in a build without it.
if ldd "$TUNEWELL" 2>/dev/null | grep -q libasan; then
  echo "NOTE: sanitizer build; the memory figure is not judged"
else
  [ $((peak - before)) -lt 64 ] || e2e_fail "memory grew from ${before} MB to ${peak} MB"
fi
timeout 30 "$TUNEWELL" "$music/tone2.wav" || e2e_fail "a start during the crowd was not taken"
wait "$crowd"
wait_log "$tw_log" '^Rename to new file name .*/tone2\.ogg$' 60 || e2e_fail "the file handed over during the crowd was not converted"
[ "$(windows)" -eq 1 ] || e2e_fail "$(windows) windows are open after the crowd"

# 3. A frame whose path holds a NUL (cut there, it names a folder with subfolders) is
#    refused with an answer that says so, and the window goes on: a later start's file
#    still arrives.
mkdir -p "$e2e_tmp/nul/one" "$e2e_tmp/nul/two"
echo "[00:01.00] x" >"$e2e_tmp/nul/one/x.lrc"
echo "[00:01.00] y" >"$e2e_tmp/nul/two/y.lrc"
echo "[00:01.00] after" >"$music/after.lrc"
reply=$(timeout 20 python3 - "$socket" "$e2e_tmp/nul" <<'PY'
import socket, struct, sys
def string(t):
    b = t.encode("utf-16-be", "surrogatepass")
    return struct.pack(">I", len(b)) + b
body = struct.pack(">II", 1024, 1) + string(sys.argv[2] + "\0/junk")
s = socket.socket(socket.AF_UNIX)
s.settimeout(15)
s.connect(sys.argv[1])
s.sendall(b"TWHO\x01" + struct.pack(">I", len(body)) + body)
reply = b""
while True:
    part = s.recv(16)
    if not part:
        break
    reply += part
print(reply.decode("latin-1"))
PY
)
[ "$reply" = "TWNO" ] || e2e_fail "a frame with a NUL in its path was answered '$reply', not refused"
wait_log "$tw_log" '^Hand-over refused, nothing taken: path 1 of 1 is a path with a NUL character$' 10 \
  || e2e_fail "the refusal was not logged"
timeout 20 "$TUNEWELL" "$music/after.lrc" || e2e_fail "the start after the NUL frame failed"
deadline=$((SECONDS + 20))
until cmp -s "$music/after.lrc" "$player/after.lrc"; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the file handed over after the NUL frame did not arrive"
  sleep 0.2
done
[ ! -e "$player/x.lrc" ] && [ ! -e "$player/y.lrc" ] || e2e_fail "files of the refused frame were taken"

# 4. A frozen instance: the second start waits and says so; when the instance dies
#    without answering, the second start fails and never opens a window.
kill -STOP "$tw_pid"
TUNEWELL_LOG_STDERR=1 "$TUNEWELL" "$music/tone.wav" >"$e2e_tmp/waiting.out" 2>&1 &
waiting=$!
e2e_pids+=("$waiting")
sleep 5
kill -0 "$waiting" 2>/dev/null || e2e_fail "the second start did not wait for the frozen instance"
grep -q "Tunewell is busy; waiting for it to take the files" "$e2e_tmp/waiting.out" \
  || e2e_fail "the waiting start said nothing"
[ "$(instances)" -eq 2 ] || e2e_fail "unexpected processes"
kill -KILL "$tw_pid"
deadline=$((SECONDS + 10))
while kill -0 "$waiting" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
kill -0 "$waiting" 2>/dev/null && e2e_fail "the second start still waits for a dead instance"
wait "$waiting"
rc=$?
[ "$rc" -ne 0 ] || e2e_fail "the second start exited 0 although nobody took its file"
[ "$(windows)" -eq 0 ] || e2e_fail "the second start opened a window"
echo "PASS: a busy instance answers at once, a frozen one is waited for, a dead one fails the start; the listener withstands a crowd"
