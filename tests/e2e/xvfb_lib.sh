# Helpers for end-to-end tests that run the real tunewell under a private X server.
# Source this file; call xvfb_start first. Everything started is stopped on exit.

e2e_pids=()
e2e_cleanup() {
  local p
  for p in "${e2e_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${e2e_pids[@]}"; do wait "$p" 2>/dev/null; done
  [ -n "${e2e_tmp:-}" ] && rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${tw_log:-}" ] && [ -s "$tw_log" ]; then
    echo "--- last lines of tunewell's output:" >&2
    tail -n 40 "$tw_log" >&2
  fi
  exit 1
}
e2e_skip() { echo "SKIP: $*" >&2; exit 77; }

e2e_require() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || e2e_skip "$tool is not installed"; done
}

# Starts Xvfb on a free display number and exports DISPLAY, plus a private runtime folder.
xvfb_start() {
  e2e_require Xvfb xdotool xwininfo import
  e2e_tmp=$(mktemp -d)
  export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  local n
  for n in $(seq 90 250); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    local pid=$!
    local i
    for i in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$pid" 2>/dev/null; then
      e2e_pids+=("$pid")
      export DISPLAY=":$n"
      return 0
    fi
  done
  e2e_fail "no free X display"
}

# Starts tunewell in the background (extra arguments are passed on); sets tw_pid and tw_log.
tw_start() {
  tw_log="$e2e_tmp/tunewell.$RANDOM.log"
  TUNEWELL_LOG_STDERR=1 "$TUNEWELL" "$@" >"$tw_log" 2>&1 &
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
