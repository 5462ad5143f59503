#!/usr/bin/env bash
# check-close.sh PROGRAM
#
# Every way a player or the desktop ends the game on X11 ends the program
# with status 0 and nothing said, within two seconds: Ctrl+Q, File then Exit
# from the keyboard (Alt+F, E), and another program destroying the window, as
# a desktop's "force close" and `xdotool windowclose` do. Run on a private X
# server (see with-servers.sh), with real key presses.
set -u
if [ "$#" -ne 1 ]; then
    echo "usage: check-close.sh PROGRAM" >&2
    exit 2
fi
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-close.XXXXXX") || exit 2
pid=""
cleanup() {
    stop_pid "$pid"
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# ends CASE COMMAND...: starts the game, waits for its window to have the
# keyboard, runs COMMAND with the window's id as its last word, and expects
# the game to end by itself, well.
ends() {
    local name=$1 window status
    shift
    "$program" >"$work/out" 2>&1 </dev/null &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quadrelle$' | head -1)
    if [ -z "$window" ]; then
        fail "$name: no window came up"
        stop_pid "$pid"
        return
    fi
    xdotool windowfocus --sync "$window"
    "$@" "$window"
    for _ in $(seq 40); do
        ended "$pid" && break
        sleep 0.05
    done
    if ! ended "$pid"; then
        fail "$name: the game is still running"
        stop_pid "$pid"
        pid=""
        return
    fi
    wait "$pid"
    status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "$name: exit status $status, not 0"
    [ -s "$work/out" ] && { fail "$name: the game said:"; cat "$work/out" >&2; }
}

keys() {
    local window=$1
    shift
    xdotool key --delay 100 "$@"
}
quit_keys() { keys "$1" ctrl+q; }
menu_keys() { keys "$1" alt+f e; }
destroy() { xdotool windowclose "$1"; }

ends "Ctrl+Q" quit_keys
ends "File, Exit from the keyboard" menu_keys
ends "the window destroyed by another program" destroy

[ "$failures" -eq 0 ] || exit 1
echo "the game ends well however it is closed"
