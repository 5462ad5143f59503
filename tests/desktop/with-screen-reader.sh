#!/usr/bin/env bash
# with-screen-reader.sh COMMAND [ARGS...]
#
# Runs COMMAND on a private X server with the accessibility bus running and
# the screen reader switched on, as a desktop has them when someone uses one:
# Qt then brings up its AT-SPI bridge and sends accessibility events. Nothing
# of a user's own session is used: the X server and the session bus are
# private, and settings live in memory only. The accessibility bus is started
# by the session bus and ends with it. Xvfb, the session bus and COMMAND are
# stopped by process id when COMMAND ends, fails or is interrupted.
set -u

if [ "$#" -eq 0 ]; then
    echo "usage: with-screen-reader.sh COMMAND [ARGS...]" >&2
    exit 2
fi
for tool in Xvfb dbus-daemon dbus-send; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-screen-reader.sh: $tool is not installed (Debian: xvfb, dbus-daemon, dbus-bin)" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-a11y.XXXXXX") || exit 2
mkdir -m 0700 "$work/runtime" "$work/home"
xvfb_pid=""
bus_pid=""
command_pid=""

. "$(dirname "${BASH_SOURCE[0]}")/../support/stop-pid.sh"

cleanup() {
    stop_pid "$command_pid"
    stop_pid "$bus_pid"
    stop_pid "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 141' PIPE

export XDG_RUNTIME_DIR="$work/runtime"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config"
export GSETTINGS_BACKEND=memory
unset AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "with-screen-reader.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 2
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# The session bus, which starts the accessibility bus when asked for it. Its
# chatter about starting services goes to a log.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
bus_pid=$!
for _ in $(seq 100); do
    [ -s "$work/bus" ] && break
    kill -0 "$bus_pid" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$work/bus" ]; then
    echo "with-screen-reader.sh: the session bus did not start:" >&2
    cat "$work/bus.log" >&2
    exit 2
fi
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

# Switching the screen reader on is what a screen reader does at its start.
if ! dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
    string:ScreenReaderEnabled variant:boolean:true >/dev/null; then
    echo "with-screen-reader.sh: the accessibility bus did not start (Debian: at-spi2-core):" >&2
    cat "$work/bus.log" >&2
    exit 2
fi

# In the background, so that a signal to this script is acted on at once.
"$@" <&0 &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
exit "$status"
