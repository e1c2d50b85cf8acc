#!/usr/bin/env bash
# The command line of the real program: help, version and errors without any display; a
# display that does not answer; files (also those named like options) reaching the player
# from a first start and from a second start in another folder.
# Usage: commandline_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
. "$(dirname "$0")/xvfb_lib.sh"

# Runs the program without any display; sets out, err and rc.
nodisplay() {
  local o e
  o=$(mktemp) e=$(mktemp)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$TUNEWELL" "$@" >"$o" 2>"$e"
  rc=$?
  out=$(cat "$o") err=$(cat "$e")
  rm -f "$o" "$e"
}
nodisplay --help
[ $rc -eq 0 ] && [ -z "$err" ] && grep -q -- '--version' <<<"$out" && grep -q '^Usage: tunewell ' <<<"$out" \
  || e2e_fail "--help: exit $rc, output '$out', errors '$err'"
nodisplay --version
[ $rc -eq 0 ] && [ -z "$err" ] && grep -Eq '^tunewell [0-9]+\.[0-9]+$' <<<"$out" \
  || e2e_fail "--version: exit $rc, output '$out', errors '$err'"
nodisplay --no-such-option a.mp3
[ $rc -eq 2 ] && [ -z "$out" ] && grep -q "no-such-option" <<<"$err" \
  || e2e_fail "unknown option: exit $rc, output '$out', errors '$err'"

# What is not a file on this computer is refused before anything starts: exit 2 and the
# argument named on standard error.
nodisplay https://example.org/song.mp3
[ $rc -eq 2 ] && [ -z "$out" ] && grep -qF "'https://example.org/song.mp3' is not a file on this computer" <<<"$err" \
  || e2e_fail "a web address: exit $rc, output '$out', errors '$err'"
nodisplay "/nonexistent folder/song.mp3"
[ $rc -eq 2 ] && [ -z "$out" ] && grep -qF "'/nonexistent folder/song.mp3': no such file or folder." <<<"$err" \
  || e2e_fail "a missing file: exit $rc, output '$out', errors '$err'"

# A display that is set but where nothing listens: the same clear message as none at all.
# For ":N" the X library tries the abstract socket "@/tmp/.X11-unix/XN" and the file of
# that name, never TCP. A server may hold either one alone (one in another chroot shows
# only the abstract one), so a number is free only when neither exists, nor a lock file.
xvfb_start
display_taken() {
  [ -e "/tmp/.X11-unix/X$1" ] || [ -e "/tmp/.X$1-lock" ] \
    || awk -v name="@/tmp/.X11-unix/X$1" '$NF == name {found = 1} END {exit !found}' /proc/net/unix
}
free=$(( ${DISPLAY#:} + 1 ))
# The next number held only on the abstract socket, by a listener that never answers: it
# must be passed over.
while display_taken "$free"; do free=$((free + 1)); done
# Another test (or a run in a chroot beside this one) may take a number meanwhile: the
# listener moves on to the next one it can bind, and says which it holds.
python3 - "$free" >"$e2e_tmp/abstract.out" <<'PY' &
import os, socket, sys, time
n = int(sys.argv[1])
s = socket.socket(socket.AF_UNIX)
for n in range(n, n + 50):
    if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        continue
    try:
        s.bind("\0/tmp/.X11-unix/X%d" % n)
        break
    except OSError:
        continue
else:
    sys.exit(1)
s.listen(8)
print("ready %d" % n, flush=True)
time.sleep(60)
PY
e2e_pids+=("$!")
wait_log "$e2e_tmp/abstract.out" '^ready' 10 || harness_fail "could not listen on an abstract socket"
held=$(awk '/^ready/ {print $2}' "$e2e_tmp/abstract.out")
free=$((held + 1))
while display_taken "$free"; do free=$((free + 1)); done
out=$(env -u WAYLAND_DISPLAY DISPLAY=":$free" timeout 20 "$TUNEWELL" 2>&1)
rc=$?
[ $rc -eq 1 ] && grep -q "no display" <<<"$out" || e2e_fail "unreachable display: exit $rc, output '$out'"

player="$e2e_tmp/player"
mkdir -p "$player" "$e2e_tmp/first/sub dir" "$e2e_tmp/second"
printf 'x\nEnglish\nTunewell command line player\n' >"$player/convert.dat"
echo "[00:01.00] one" >"$e2e_tmp/first/-style=motif.lrc"
echo "[00:01.00] two" >"$e2e_tmp/first/sub dir/two.lrc"
echo "[00:01.00] three" >"$e2e_tmp/second/-x.lrc"
export TUNEWELL_DRIVE_E="$player"

# A first start with a file named like one of Qt's options and a relative path.
cd "$e2e_tmp/first" || exit 1
tw_start -style=motif.lrc "sub dir/two.lrc"
wait_window '^Tunewell command line player$' >/dev/null || e2e_fail "the player was not found at start"
deadline=$((SECONDS + 20))
while { [ ! -e "$player/-style=motif.lrc" ] || [ ! -e "$player/two.lrc" ]; } && [ $SECONDS -lt $deadline ]; do
  sleep 0.1
done
cmp -s "$e2e_tmp/first/-style=motif.lrc" "$player/-style=motif.lrc" \
  || e2e_fail "a file named like a Qt option did not reach the player"
cmp -s "$e2e_tmp/first/sub dir/two.lrc" "$player/two.lrc" || e2e_fail "a relative path did not reach the player"

# A second start in another folder hands a file after "--" over, by its full path.
cd "$e2e_tmp/second" || exit 1
TUNEWELL_LOG_STDERR=1 timeout 10 "$TUNEWELL" -- -x.lrc >"$e2e_tmp/second.log" 2>&1 \
  || e2e_fail "handing over after -- failed: $(cat "$e2e_tmp/second.log")"
wait_log "$tw_log" "^$e2e_tmp/second/-x\\.lrc -> " 20 || e2e_fail "the handed-over file was not taken by its full path"
deadline=$((SECONDS + 20))
while [ ! -e "$player/-x.lrc" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
cmp -s "$e2e_tmp/second/-x.lrc" "$player/-x.lrc" || e2e_fail "the file given after -- did not reach the player"
# A web address or a missing file given to a second start: refused there (exit 2, named),
# and nothing reaches the running instance, not even the files given beside them.
echo "[00:01.00] four" >"$e2e_tmp/second/four.lrc"
for bad in https://example.org/song.mp3 gone.mp3; do
  rc=0
  timeout 10 "$TUNEWELL" four.lrc "$bad" >"$e2e_tmp/refused.out" 2>"$e2e_tmp/refused.err" || rc=$?
  [ $rc -eq 2 ] && grep -qF "'$bad'" "$e2e_tmp/refused.err" \
    || e2e_fail "a second start with $bad: exit $rc, errors '$(cat "$e2e_tmp/refused.err")'"
done
# A "file:" address of this machine is its file.
timeout 10 "$TUNEWELL" "file://$e2e_tmp/second/four.lrc" >"$e2e_tmp/address.log" 2>&1 \
  || e2e_fail "handing over a file: address failed: $(cat "$e2e_tmp/address.log")"
wait_log "$tw_log" "^$e2e_tmp/second/four\\.lrc -> " 20 || e2e_fail "the file: address did not reach the running instance"
[ "$(grep -c "four\\.lrc -> " "$tw_log")" -eq 1 ] || e2e_fail "a refused start handed files over: $(grep 'four' "$tw_log")"
grep -qE 'example\.org|gone\.mp3' "$tw_log" && e2e_fail "a refused argument reached the running instance: $(grep -E 'example|gone' "$tw_log")"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended"
kill "$tw_pid"
echo "PASS: help, version, errors, refused addresses and missing files, unreachable display and files from the command line"
