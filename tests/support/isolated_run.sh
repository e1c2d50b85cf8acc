#!/usr/bin/env bash
# Runs one test (the arguments) with a temporary folder and a D-Bus session bus of its own,
# and removes both when it ends, however it ends: whatever the test leaves in its
# temporary folder (names that are not UTF-8 included) goes with it, and no bus outlives it.
set -u
base=$(mktemp -d "${TMPDIR:-/tmp}/tunewell-test.XXXXXX") || exit 1
mkdir -m 700 "$base/tmp"
. "$(dirname "$0")/session_bus.sh"
session_bus_pid=""
test_pid=""
cleanup() {
  local rc=$?
  [ -n "$test_pid" ] && kill "$test_pid" 2>/dev/null
  if [ -n "$session_bus_pid" ]; then
    kill "$session_bus_pid" 2>/dev/null
    wait "$session_bus_pid" 2>/dev/null
  fi
  # A test that failed half-way may have left a mount (tmpfs, a FAT image through FUSE)
  # in its folder: unmount it first, deepest first, so nothing is removed through it.
  local mp
  for mp in $(awk -v b="$base/" 'index($5, b) == 1 {print $5}' /proc/self/mountinfo | sort -r); do
    umount -l "$mp" 2>/dev/null || fusermount -uz "$mp" 2>/dev/null
  done
  rm -rf "$base"
  exit $rc
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
session_bus_start "$base" || exit 1
export TUNEWELL_TEST_SESSION_BUS=1
export TMPDIR="$base/tmp"
# Tests read the program's texts in English, whatever language the desktop running them
# has; a test of the translations sets its own.
export LANGUAGE=en
# The test runs as a child, so a time-out's TERM reaches this script and the cleanup.
"$@" &
test_pid=$!
wait "$test_pid"
rc=$?
test_pid=""
exit $rc
