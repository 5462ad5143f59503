#!/usr/bin/env bash
# wayland-smoke.sh PROGRAM APP_ID WITH_SERVERS
#
# Runs the game natively on Wayland: a headless weston of its own, the game
# with Qt's Wayland plugin and a private sound server (WITH_SERVERS is
# with-servers.sh). The game must connect, show its window titled "Quadrelle"
# under APP_ID, draw into it, keep running for a few seconds and print no
# warning. Exits 77 (skipped) only when weston cannot start on this machine at
# all.
set -u

# wayland-smoke.sh play PROGRAM DISPLAY LOG: the game's part, run by itself
# under the private sound server. Protocol messages go to LOG with the
# game's warnings, if any.
if [ "${1:-}" = play ] && [ "$#" -eq 4 ]; then
    program=$2 display=$3 log=$4
    # As in a Wayland session: the compositor's socket in the runtime folder.
    XDG_RUNTIME_DIR=$(dirname "$display") WAYLAND_DISPLAY=$(basename "$display") \
        QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client XDG_SESSION_TYPE=wayland DISPLAY='' \
        "$program" >"$log.out" 2>"$log" &
    pid=$!
    # Until the compositor has configured the window and the game has drawn
    # into it, which a busy machine may take long over, and a little longer.
    for _ in $(seq 300); do
        grep -q ' xdg_surface@[0-9]*\.configure(' "$log" &&
            grep -q -- '-> wl_surface@[0-9]*\.attach(wl_buffer@' "$log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    sleep 2
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "FAIL: the game ended by itself with status $?" >&2
        exit 1
    fi
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null
    exit 0
fi

if [ "$#" -ne 3 ]; then
    echo "usage: wayland-smoke.sh PROGRAM APP_ID WITH_SERVERS" >&2
    exit 2
fi
program=$1 app_id=$2 with_servers=$3

if ! command -v weston >/dev/null 2>&1; then
    echo "weston is not installed: skipped"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-wayland.XXXXXX") || exit 2
mkdir -m 0700 "$work/runtime"
weston_pid=""
. "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
cleanup() {
    stop_pid "$weston_pid"
    rm -rf "$work"
}
trap cleanup EXIT

socket=quadrelle-$$
XDG_RUNTIME_DIR=$work/runtime weston --no-config --backend=headless-backend.so \
    --socket="$socket" --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
if ! wait_for "$weston_pid" 10 test -S "$work/runtime/$socket" || ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "weston cannot start here: skipped"
    cat "$work/weston.log" 2>/dev/null
    exit 77
fi

log=$work/game.log
"$with_servers" --sound=pulseaudio "$0" play "$program" "$work/runtime/$socket" "$log"
status=$?

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
[ "$status" -eq 0 ] || fail "the game did not keep running"
# Everything that is not a protocol message is something the game or Qt said.
if grep -v '^\[' "$log" | grep -q .; then
    fail "the game printed warnings:"
    grep -v '^\[' "$log" >&2
fi
grep -q 'xdg_toplevel@[0-9]*\.set_title("Quadrelle")' "$log" || fail "no window titled Quadrelle"
grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$app_id\")" "$log" ||
    fail "the window's app id is not $app_id: $(grep -o 'set_app_id([^)]*)' "$log")"
grep -q ' xdg_surface@[0-9]*\.configure(' "$log" || fail "the compositor never configured the window"
grep -q -- '-> wl_surface@[0-9]*\.attach(wl_buffer@' "$log" || fail "the game never drew into its window"
if [ "$failures" -ne 0 ]; then
    echo "--- weston's log:" >&2
    cat "$work/weston.log" >&2
    exit 1
fi
echo "the game ran on Wayland as $app_id, with no warnings"
