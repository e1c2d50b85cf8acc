#!/usr/bin/env bash
# Safe removal against a real udisks2: the test starts a system bus of its own, udev and
# udisksd, attaches an ext4 image as a loop device with udisksctl and mounts it under
# /media. The real program finds the mount as a new drive and a transfer lands on it.
#  1. "tunewell --eject" while a transcode runs waits for it, then unmounts the volume and
#     detaches the loop; the file it waited for is whole when the image is mounted again.
#  2. "Safely remove" in the list's menu (a real right-click) does the same.
#  3. A file held open on the volume: "--eject" exits 1 saying another program is using
#     the player, the volume stays mounted and a later transfer still lands on it.
#  4. With udisks2 gone, "--eject" says so and exits 1; with no Tunewell, it says so too.
# Usage: eject_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
. "$(dirname "$0")/xvfb_lib.sh"

[ "$(id -u)" -eq 0 ] || e2e_skip "loop devices and mounts need root"
e2e_require dbus-daemon udisksctl losetup mkfs.ext4 udevadm gst-launch-1.0 ogginfo
udisksd=/usr/libexec/udisks2/udisksd
udevd=/lib/systemd/systemd-udevd
[ -x "$udisksd" ] || e2e_skip "udisksd is not installed"
[ -x "$udevd" ] || e2e_skip "systemd-udevd is not installed"
# udev needs the kernel's device tree and its events: a chroot without them cannot run it.
[ "$(stat -f -c %T /sys 2>/dev/null)" = sysfs ] || e2e_skip "/sys is not a sysfs here: udev cannot run"
[ -e /dev/loop-control ] || e2e_skip "no /dev/loop-control: loop devices cannot be made here"
# Inside a chroot (such as the fresh Debian the README's test command is tried on) the
# root is a folder, not a mount, so no mount shows as "/": udev there would serve the
# system's devices from another root and cannot run.
awk '$5 == "/"' /proc/self/mountinfo | grep -q . \
  || e2e_skip "inside a chroot (no mount at /): udev cannot run for the system's devices here"

xvfb_start
wm_start

# --- the services: a system bus of this test's own, udev (unless one runs), udisksd.
bus="$e2e_tmp/bus"
mkdir -p "$bus"
cat >"$bus/system.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$bus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$bus/system.conf" --nofork --nopidfile >"$e2e_tmp/dbus.out" 2>&1 &
e2e_pids+=("$!")
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$bus/system_bus_socket"
deadline=$((SECONDS + 10))
while [ ! -S "$bus/system_bus_socket" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
[ -S "$bus/system_bus_socket" ] || harness_fail "the system bus did not start: $(cat "$e2e_tmp/dbus.out")"

udevd_running() {
  local comm
  for comm in /proc/[0-9]*/comm; do
    [ "$(cat "$comm" 2>/dev/null)" = systemd-udevd ] && return 0
  done
  return 1
}
if udevd_running; then
  echo "NOTE: using the systemd-udevd that already runs" >&2
else
  "$udevd" >"$e2e_tmp/udevd.out" 2>&1 &
  udevd_pid=$!
  e2e_pids+=("$udevd_pid")
  sleep 0.5
  kill -0 "$udevd_pid" 2>/dev/null || e2e_skip "systemd-udevd cannot run here: $(tail -n 3 "$e2e_tmp/udevd.out")"
fi
udevadm settle -t 10 || e2e_skip "udev does not settle here"

start_udisksd() {
  "$udisksd" >"$e2e_tmp/udisksd.out" 2>&1 &
  udisksd_pid=$!
  e2e_pids+=("$udisksd_pid")
  local deadline=$((SECONDS + 20))
  while [ $SECONDS -lt $deadline ]; do
    grep -q 'Acquired the name org.freedesktop.UDisks2' "$e2e_tmp/udisksd.out" && return 0
    kill -0 "$udisksd_pid" 2>/dev/null || break
    sleep 0.1
  done
  harness_fail "udisksd did not start: $(tail -n 5 "$e2e_tmp/udisksd.out")"
}
start_udisksd

# --- the player: an ext4 image with a language file, named after this test's process.
label="TW$$"
label=${label:0:16}
image="$e2e_tmp/player-$$.img"
staging="$e2e_tmp/staging"
mkdir -p "$staging"
printf 'x\nEnglish\nUdisks test player\n' >"$staging/convert.dat"
truncate -s 64M "$image"
mkfs.ext4 -q -L "$label" -d "$staging" "$image" || harness_fail "mkfs.ext4 failed"
mnt="/media/root/$label"

# Whatever happens, the image's loops are detached and its mounts undone (only this
# test's own: found by the image's path).
cleanup_loops() {
  local dev
  for dev in $(losetup -j "$image" -O NAME -n 2>/dev/null); do
    umount "$dev" 2>/dev/null
    losetup -d "$dev" 2>/dev/null
  done
  [ -d "$mnt" ] && ! mountpoint -q "$mnt" && rmdir "$mnt" 2>/dev/null
  return 0
}
e2e_at_exit cleanup_loops

loop=""
attach() {
  local out
  out=$(udisksctl loop-setup --no-user-interaction -f "$image" 2>&1) || harness_fail "loop-setup failed: $out"
  loop=$(sed -n 's/^Mapped file .* as \(\/dev\/loop[0-9]*\)\.$/\1/p' <<<"$out")
  [ -n "$loop" ] || harness_fail "loop-setup said: $out"
  udevadm settle -t 10
  out=$(udisksctl mount --no-user-interaction -b "$loop" 2>&1) || harness_fail "udisksctl mount failed: $out"
  grep -q " $mnt " /proc/self/mountinfo || harness_fail "udisksctl mounted elsewhere: $out"
}
mounted() { awk -v m="$mnt" '$5 == m' /proc/self/mountinfo | grep -q .; }
loop_attached() { losetup -j "$image" -n -O NAME 2>/dev/null | grep -q .; }

# --- fixtures: a short tone and a long one (a transcode that takes a while).
music="$e2e_tmp/music"
mkdir -p "$music"
gst-launch-1.0 -q audiotestsrc num-buffers=100 ! audioconvert ! wavenc \
  ! filesink location="$music/short.wav" || e2e_skip "cannot make a WAV fixture"
gst-launch-1.0 -q audiotestsrc num-buffers=12000 samplesperbuffer=4410 ! audio/x-raw,rate=44100,channels=2 \
  ! audioconvert ! wavenc ! filesink location="$music/long.wav" || e2e_skip "cannot make a WAV fixture"

export TUNEWELL_VOLUME_DIRS=/media/root
cd "$e2e_tmp" || exit 1
tw_start
wid=$(wait_window '^Tunewell' 20) || e2e_fail "no window"
sleep 1.5  # the first poll only records the drives that are there

# Waits until the log holds more than $2 lines matching $1 (up to $3 seconds).
wait_count() {
  local deadline=$((SECONDS + ${3:-30}))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(grep -Ec "$1" "$tw_log")" -gt "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
count() { grep -Ec "$1" "$tw_log"; }
attached='^Trying to load UTF-8 international strings from /media/root/'"$label"'/convert.dat$'
removed='^The player was removed safely\.$'

# Mounts the image and waits until the program has taken the new drive as its player.
attach_player() {
  local n
  n=$(count "$attached")
  attach
  wait_count "$attached" "$n" 20 || e2e_fail "the mounted volume was not taken as the player"
}

# Expects the volume unmounted and its loop device released.
expect_removed() {
  local deadline=$((SECONDS + 10))
  while { mounted || loop_attached; } && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  mounted && e2e_fail "$1: the volume is still mounted"
  loop_attached && e2e_fail "$1: the loop device was not released: $(losetup -j "$image")"
  return 0
}

# 1. --eject during a transcode: waits for it, then removes the volume.
attach_player
timeout 10 "$TUNEWELL" "$music/long.wav" || e2e_fail "handing the long file over failed"
wait_log "$tw_log" '^Run DirectShow graph' 20 || e2e_fail "the transcode did not start"
out=$(timeout 120 "$TUNEWELL" --eject 2>"$e2e_tmp/eject.err"); rc=$?
[ "$rc" -eq 0 ] || e2e_fail "--eject exited $rc: $(cat "$e2e_tmp/eject.err")"
grep -q 'can be unplugged' <<<"$out" || e2e_fail "--eject said: $out"
grep -q 'waiting for the transfer to end' "$tw_log" || e2e_fail "the removal did not wait for the transfer"
grep -q "^Rename to new file name $mnt/long\.ogg\$" "$tw_log" || e2e_fail "the transfer did not end before the removal"
expect_removed "--eject"
grep -Eq "$removed" "$tw_log" || e2e_fail "the window was not told of the removal"
sleep 1.5  # a tick of the waiting state
[ "$(xprop -id "$wid" _NET_WM_ICON_NAME | sed 's/^[^"]*"//; s/"$//')" = "Tunewell - Looking for player..." ] \
  || e2e_fail "the window is not in its no-player state: $(xprop -id "$wid" _NET_WM_ICON_NAME)"

# 2. The list's menu, with a real right-click: the file of case 1 is whole.
attach_player
ogginfo "$mnt/long.ogg" >/dev/null || e2e_fail "the file transcoded before the removal is not whole"
timeout 10 "$TUNEWELL" "$music/short.wav" || e2e_fail "handing the short file over failed"
wait_log "$tw_log" "^Rename to new file name $mnt/short\.ogg\$" 30 || e2e_fail "the short file did not land"
sleep 2.5  # past the window's bring-to-front ticks after the attachment, which close menus
n=$(count "$removed")
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove "$((X + 262))" "$((Y + 80))" click 1
sleep 0.3
# A right-click on the row opens the menu: a new window of the program's.
before=$(xdotool search --onlyvisible --pid "$tw_pid" 2>/dev/null | sort)
menu=""
for attempt in 1 2 3; do
  # Pressed and let go like a hand does: a release in the same instant as the press can
  # reach the menu as it opens and close it again.
  xdotool mousedown 3
  sleep 0.15
  xdotool mouseup 3
  deadline=$((SECONDS + 3))
  while [ -z "$menu" ] && [ $SECONDS -lt $deadline ]; do
    menu=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --pid "$tw_pid" 2>/dev/null | sort) | head -n 1)
    sleep 0.1
  done
  [ -n "$menu" ] && break
  xdotool key Escape
done
[ -n "$menu" ] || e2e_fail "no menu opened on a right-click on the list"
sleep 0.3
# "Safely remove" is its last entry, at the bottom.
eval "$(xdotool getwindowgeometry --shell "$menu")"
xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT - 10))"
sleep 0.2
xdotool click 1
expect_removed "the menu"
wait_count "$removed" "$n" 10 || e2e_fail "the menu's removal was not told"

# 3. Busy: a file held open on the volume.
attach_player
sleep 1000 >"$mnt/held" &
holder=$!
e2e_pids+=("$holder")
out=$(timeout 60 "$TUNEWELL" --eject 2>&1); rc=$?
[ "$rc" -eq 1 ] || e2e_fail "--eject on a busy volume exited $rc: $out"
grep -q 'another program is using the player' <<<"$out" || e2e_fail "--eject on a busy volume said: $out"
mounted || e2e_fail "the busy volume was unmounted"
rm -f "$mnt/short.ogg"
n=$(count "^Rename to new file name $mnt/short\.ogg\$")
timeout 10 "$TUNEWELL" "$music/short.wav" || e2e_fail "handing a file over after the refusal failed"
wait_count "^Rename to new file name $mnt/short\.ogg\$" "$n" 30 || e2e_fail "no transfer after the refusal"
ogginfo "$mnt/short.ogg" >/dev/null || e2e_fail "the file after the refusal is not whole"
kill "$holder"; wait "$holder" 2>/dev/null

# 4. udisks2 gone: said, nothing removed. Then no Tunewell at all.
kill "$udisksd_pid"; wait "$udisksd_pid" 2>/dev/null
out=$(timeout 60 "$TUNEWELL" --eject 2>&1); rc=$?
[ "$rc" -eq 1 ] || e2e_fail "--eject without udisks2 exited $rc: $out"
grep -q 'udisks2 is not running' <<<"$out" || e2e_fail "--eject without udisks2 said: $out"
mounted || e2e_fail "the volume went without udisks2"
kill "$tw_pid"; wait "$tw_pid" 2>/dev/null
out=$(timeout 10 "$TUNEWELL" --eject 2>&1); rc=$?
[ "$rc" -eq 1 ] || e2e_fail "--eject with no Tunewell exited $rc: $out"
grep -q 'not running' <<<"$out" || e2e_fail "--eject with no Tunewell said: $out"

echo "PASS: --eject and the menu remove a udisks2 volume (unmounted, loop released) after the transfer; a busy volume is refused and stays usable; no udisks2 and no Tunewell are told"
