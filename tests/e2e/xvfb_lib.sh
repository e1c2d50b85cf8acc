# Helpers for end-to-end tests that run the real tunewell under a private X server.
# Source this file; call xvfb_start first. Everything started is stopped on exit.

. "$(dirname "${BASH_SOURCE[0]}")/../support/session_bus.sh"

e2e_pids=()
e2e_exit_cmds=()
# Registers a command that runs at exit, before the started processes are stopped.
e2e_at_exit() { e2e_exit_cmds+=("$1"); }
# Stops everything. A sanitizer report in any output the test kept (*.log in its folder;
# a sanitizer build aborts at the first error) fails the test, whatever it checked.
e2e_cleanup() {
  local rc=$? p reports
  for p in "${e2e_exit_cmds[@]}"; do eval "$p"; done
  for p in "${e2e_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${e2e_pids[@]}"; do wait "$p" 2>/dev/null; done
  if [ -n "${e2e_tmp:-}" ] && [ -d "$e2e_tmp" ]; then
    reports=$(grep -rlE --include='*.log' 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$e2e_tmp")
    if [ -n "$reports" ]; then
      echo "FAIL: sanitizer report in the program's output:" >&2
      for p in $reports; do grep -E -A 30 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$p" >&2; done
      rc=1
    fi
    rm -rf "$e2e_tmp"
  fi
  exit $rc
}
trap e2e_cleanup EXIT

# A failed check. Where the harness's own X server or window manager has gone, that is
# reported instead, since the program cannot be judged without them.
e2e_fail() {
  if [ -n "${xvfb_pid:-}" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
    harness_fail "the X server (Xvfb) is no longer running (while checking: $*)"
  fi
  if [ -n "${wm_pid:-}" ] && ! kill -0 "$wm_pid" 2>/dev/null; then
    harness_fail "the window manager twm is no longer running (while checking: $*)"
  fi
  echo "FAIL: $*" >&2
  if [ -n "${tw_log:-}" ] && [ -s "$tw_log" ]; then
    echo "--- last lines of tunewell's output:" >&2
    tail -n 40 "$tw_log" >&2
  fi
  exit 1
}
# The test's own set-up is broken: not a fault of the program.
harness_fail() {
  echo "HARNESS FAULT: $* (the program was not tested)" >&2
  exit 1
}
e2e_skip() { echo "SKIP: $*" >&2; exit 77; }

e2e_require() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || e2e_skip "$tool is not installed"; done
}

# Starts Xvfb on a free display and exports DISPLAY, plus a private runtime folder.
# The server picks the display itself and reports it once it accepts connections
# (-displayfd); -noreset keeps it from resetting whenever its last client disconnects,
# which would cut off a program that is still connecting.
xvfb_start() {
  e2e_require Xvfb xdotool xwininfo import
  e2e_tmp=$(mktemp -d)
  export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # Settings the program keeps (the quality) start afresh and never reach the user's own.
  export XDG_CONFIG_HOME="$e2e_tmp/config"
  # Only the folders a test pins to letters are drives: volumes that the machine or other
  # tests mount under /media meanwhile stay out (a test of volumes sets its own folders).
  export TUNEWELL_VOLUME_DIRS=""
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  # Under CTest the test runner gives the test its own session bus; run by hand, the
  # test starts one, so the program never reaches the user's bus or autolaunches one for
  # the private display.
  if [ -z "${TUNEWELL_TEST_SESSION_BUS:-}" ]; then
    session_bus_start "$e2e_tmp" || harness_fail "no private session bus"
    [ -n "$session_bus_pid" ] && e2e_pids+=("$session_bus_pid")
  fi
  local ready="$e2e_tmp/xvfb.display"
  xvfb_log="$e2e_tmp/xvfb.log"
  : >"$ready"
  Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$ready" >"$xvfb_log" 2>&1 &
  xvfb_pid=$!
  e2e_pids+=("$xvfb_pid")
  local deadline=$((SECONDS + 15))
  while [ $SECONDS -lt $deadline ]; do
    if grep -q '^[0-9][0-9]*$' "$ready"; then
      export DISPLAY=":$(head -n 1 "$ready")"
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  harness_fail "the X server (Xvfb) did not start: $(tail -n 5 "$xvfb_log")"
}

# Starts the window manager twm where it is installed, and makes sure it keeps running
# (without X bitmap fonts it exits at once). Sets wm to "twm", or to "" when it is not
# installed. Extra lines for its configuration may be given as arguments.
wm_start() {
  wm=""
  if ! command -v twm >/dev/null; then
    echo "NOTE: no window manager installed (twm); window-manager states are not checked" >&2
    return 0
  fi
  local line
  # Windows are placed where the program asks, without asking the user.
  { printf 'RandomPlacement\nUsePPosition "on"\nNoTitle\n'
    for line in "$@"; do printf '%s\n' "$line"; done; } >"$e2e_tmp/twmrc"
  wm_log="$e2e_tmp/twm.log"
  twm -f "$e2e_tmp/twmrc" >"$wm_log" 2>&1 &
  wm_pid=$!
  e2e_pids+=("$wm_pid")
  # Once past its set-up (fonts, configuration) twm has made its own windows on the
  # screen, which starts without any; only then is it ready to manage windows.
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$wm_pid" 2>/dev/null || harness_fail "the window manager twm exited at start: $(tail -n 5 "$wm_log")"
    if xwininfo -root -children 2>/dev/null | grep -Eq '^ +[1-9][0-9]* child'; then
      wm=twm
      return 0
    fi
    sleep 0.1
  done
  harness_fail "the window manager twm did not take over the screen: $(tail -n 5 "$wm_log")"
}

# Starts tunewell in the background (extra arguments are passed on); sets tw_pid and tw_log.
# Transcodes go one at a time (log lines without "[k] ") unless TUNEWELL_JOBS is set.
tw_start() {
  tw_log="$e2e_tmp/tunewell.$RANDOM.log"
  TUNEWELL_JOBS="${TUNEWELL_JOBS:-1}" TUNEWELL_LOG_STDERR=1 "$TUNEWELL" "$@" >"$tw_log" 2>&1 &
  tw_pid=$!
  e2e_pids+=("$tw_pid")
}

# Waits (up to $2 seconds, default 15) for a window whose name matches the regex $1; prints its id.
wait_window() {
  local deadline=$((SECONDS + ${2:-15})) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits (up to $1 seconds) until the command that follows succeeds; a busy machine only
# makes it wait longer. Its status is the command's last one.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $deadline ]; do
    "$@" && return 0
    sleep 0.2
  done
  "$@"
}

# Waits (up to $3 seconds) until file $1 holds a line matching the regex $2.
wait_log() {
  local deadline=$((SECONDS + ${3:-15}))
  while [ $SECONDS -lt $deadline ]; do
    grep -Eq "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Saves a PNG of window $1 as $2.
screenshot() {
  mkdir -p "$(dirname "$2")"
  import -window "$1" "$2" 2>/dev/null || e2e_fail "screenshot of window $1 failed"
}

# The accessibility bus (AT-SPI) for the display started here, as a screen reader's
# desktop has it; skips where at-spi2-core or pyatspi is missing. read_tree reads the
# program's tree through atspi_read.py. Call after xvfb_start.
atspi_start() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] || e2e_skip "at-spi2-core is not installed"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_skip "python3-pyatspi is not installed"
  "$launcher" --launch-immediately >"$e2e_tmp/atspi.log" 2>&1 &
  e2e_pids+=("$!")
}
read_tree() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_read.py" "$@"; }
