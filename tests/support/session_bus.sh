# A D-Bus session bus of the test's own, so nothing the test starts reaches the user's bus
# or makes libdbus autolaunch one per X display (such a daemon would outlive the test).
# Source this file, then: session_bus_start <folder>. Exports DBUS_SESSION_BUS_ADDRESS and
# sets session_bus_pid; the caller stops the daemon (kill "$session_bus_pid").
session_bus_start() {
  local dir=$1 address_file="$1/session_bus.address" deadline
  session_bus_pid=""
  if ! command -v dbus-daemon >/dev/null; then
    # No daemon to start: an address that leads nowhere still keeps libdbus from
    # autolaunching one.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no_session_bus"
    return 0
  fi
  : >"$address_file"
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/session_bus" \
    --print-address=3 3>"$address_file" >/dev/null 2>&1 &
  session_bus_pid=$!
  deadline=$((SECONDS + 15))
  while [ $SECONDS -lt $deadline ]; do
    if [ -s "$address_file" ]; then
      DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
      export DBUS_SESSION_BUS_ADDRESS
      return 0
    fi
    kill -0 "$session_bus_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "HARNESS FAULT: the private session bus did not start" >&2
  return 1
}
