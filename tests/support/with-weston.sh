#!/usr/bin/env bash
# with-weston.sh COMMAND [ARGS...]
#
# Runs COMMAND as a program of a Wayland session: a weston of its own (one
# output, no configuration), with QT_QPA_PLATFORM=wayland, WAYLAND_DISPLAY
# and XDG_RUNTIME_DIR leading to it, and no X display. Where DISPLAY names an
# X server, weston shows its output in a window there and takes that
# server's keyboard, so that its windows get the keyboard's focus; otherwise
# it runs headless, with no keyboard at all. weston is stopped by process id
# when COMMAND ends; the script exits with COMMAND's status, or 77 (skipped)
# when weston cannot start on this machine at all.
set -u
[ "$#" -gt 0 ] || { echo "usage: with-weston.sh COMMAND [ARGS...]" >&2; exit 2; }
if ! command -v weston >/dev/null 2>&1; then
    echo "weston is not installed: skipped"
    exit 77
fi

. "$(dirname "${BASH_SOURCE[0]}")/processes.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-weston.XXXXXX") || exit 2
mkdir -m 0700 "$work/runtime"
weston_pid=""
cleanup() {
    stop_pid "$weston_pid"
    rm -rf "$work"
}
trap cleanup EXIT

socket=wayland-$$
backend=headless-backend.so
[ -n "${DISPLAY:-}" ] && backend=x11-backend.so
XDG_RUNTIME_DIR=$work/runtime weston --no-config --backend="$backend" --use-pixman \
    --socket="$socket" --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
if ! wait_for "$weston_pid" 10 test -S "$work/runtime/$socket" || ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "weston cannot start here: skipped"
    cat "$work/weston.log" 2>/dev/null
    exit 77
fi

XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
    XDG_SESSION_TYPE=wayland DISPLAY='' "$@"
