#!/usr/bin/env bash
# with-xvfb.sh COMMAND [ARGS...]
#
# Runs COMMAND against a private X server (Xvfb) on a display number that no
# other server uses, with no TCP listener, a 24-bit screen and no window
# manager. COMMAND sees DISPLAY pointing at it and QT_QPA_PLATFORM=xcb, and,
# as in a desktop session, an XDG_RUNTIME_DIR (a private one when none is
# set). A private display has no session bus: where none is named, COMMAND
# is told there is none, so that D-Bus does not fork a launcher for one from
# the programs under test. Its exit status is the script's. The server is stopped by process id when
# COMMAND ends, fails or is interrupted.
set -u

if [ "$#" -eq 0 ]; then
    echo "usage: with-xvfb.sh COMMAND [ARGS...]" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "with-xvfb.sh: Xvfb is not installed (Debian: xvfb)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-xvfb.XXXXXX") || exit 2
server_pid=""
command_pid=""

. "$(dirname "${BASH_SOURCE[0]}")/../support/stop-pid.sh"

cleanup() {
    stop_pid "$command_pid"
    stop_pid "$server_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# -displayfd: the server picks the first free display number itself and
# writes it to fd 3 once it accepts connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 -noreset \
    3>"$work/display" </dev/null >"$work/server.log" 2>&1 &
server_pid=$!

display=""
for _ in $(seq 200); do
    kill -0 "$server_pid" 2>/dev/null || break
    display=$(tr -dc 0-9 <"$work/display")
    [ -n "$display" ] && break
    sleep 0.05
done
if [ -z "$display" ]; then
    echo "with-xvfb.sh: Xvfb did not start:" >&2
    cat "$work/server.log" >&2
    exit 2
fi

export DISPLAY=":$display"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 0700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
fi
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    export DBUS_SESSION_BUS_ADDRESS=disabled:
fi

"$@" <&0 &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
exit "$status"
