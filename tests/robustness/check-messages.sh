#!/usr/bin/env bash
# check-messages.sh PROGRAM WITH_SERVERS
#
# What the game says on standard error where a player meets trouble, and that
# it says nothing otherwise:
#   - with no display to show the game on (an X display with no server, none
#     named, Wayland with no compositor): one line, and status 1;
#   - with a display, but the Qt platform plugin asked for missing or unable
#     to load: one line in Qt's own words, and status 1;
#   - with its cue files missing (only the program copied elsewhere): one line
#     naming them and the folder, once, while the game plays on;
#   - with its cues beside it, with a sound server or without one: nothing.
# The window cases run on a private X server, the first two with a private
# sound server, both started by WITH_SERVERS.
set -u

. "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"

# check-messages.sh play PROGRAM LOG: the game until its window is up and its
# first cue is due, with its standard error in LOG.
if [ "${1:-}" = play ] && [ "$#" -eq 3 ]; then
    program=$2 log=$3
    "$program" >/dev/null 2>"$log" </dev/null &
    pid=$!
    if ! timeout 30 xdotool search --sync --onlyvisible --name '^Quadrelle$' >/dev/null; then
        echo "FAIL: no window came up" >&2
        stop_pid "$pid"
        exit 1
    fi
    # The first game's first light, and its cue, come half a second after.
    sleep 1.5
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the game ended by itself" >&2
        exit 1
    fi
    stop_pid "$pid"
    exit 0
fi

if [ "$#" -ne 2 ]; then
    echo "usage: check-messages.sh PROGRAM WITH_SERVERS" >&2
    exit 2
fi
program=$1 with_servers=$2
self=$(realpath "$0")

work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-messages.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_line CASE LOG PATTERN: LOG holds one line, and it matches PATTERN.
expect_line() {
    if [ "$(wc -l <"$2")" -ne 1 ] || ! grep -Eq "$3" "$2"; then
        fail "$1: not the one line wanted but:"
        cat "$2" >&2
    fi
}

# An X display number no server answers on: neither its lock, nor its socket
# in the file system or in the abstract namespace.
free_display() {
    local n
    for n in $(seq 99 199); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] ||
            grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix || { echo "$n"; return; }
    done
    echo 99
}

# no_display CASE [VARIABLE=VALUE...]: the game in an environment of only
# these, with a runtime folder of its own where no compositor listens.
no_display() {
    local name=$1 status
    shift
    env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" "$@" \
        "$program" >/dev/null 2>"$work/stderr" </dev/null
    status=$?
    [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1"
    expect_line "$name" "$work/stderr" '^quadrelle: no display to show the game on \(.*\)$'
}

no_display "an X display with no server" DISPLAY=":$(free_display)"
no_display "no display named"
no_display "Wayland with no compositor" QT_QPA_PLATFORM=wayland
no_display "a Wayland session whose compositor is gone" XDG_SESSION_TYPE=wayland \
    WAYLAND_DISPLAY=wayland-0

# With a display there, but the Qt platform plugin asked for missing, or the
# one there unable to load (a library it needs is broken): Qt's own words,
# and the plugins it has, in one line, and status 1.
# with_display_only CASE LOG [VARIABLE=VALUE...]: the game on the private X
# server, in the environment given.
with_display_only() {
    local name=$1 log=$2 status
    shift 2
    "$with_servers" --display env "$@" "$program" >/dev/null 2>"$log" </dev/null
    status=$?
    [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1"
}
with_display_only "no such platform plugin" "$work/nosuch.log" QT_QPA_PLATFORM=nosuch
expect_line "no such platform plugin" "$work/nosuch.log" \
    '^quadrelle: no Qt platform plugin could be started: Could not find the Qt platform plugin "nosuch" in ""; Available platform plugins are: .*xcb.* \(DISPLAY is :[0-9]+, .*QT_QPA_PLATFORM is nosuch\)$'
mkdir "$work/broken"
: >"$work/broken/libQt6XcbQpa.so.6"
with_display_only "a platform plugin that cannot load" "$work/broken.log" \
    LD_LIBRARY_PATH="$work/broken"
expect_line "a platform plugin that cannot load" "$work/broken.log" \
    '^quadrelle: no Qt platform plugin could be started: Could not load the Qt platform plugin "xcb" in "" even though it was found\.; Available platform plugins are: .*xcb.* \(DISPLAY is :[0-9]+, .*QT_QPA_PLATFORM is xcb\)$'

# Only the program, copied into a folder of its own: the game plays on in
# silence and says which files it lacks, where.
mkdir "$work/bin"
cp "$program" "$work/bin/quadrelle"
"$with_servers" --display --sound=pulseaudio "$self" play "$work/bin/quadrelle" "$work/copied.log" ||
    fail "the copied program did not play"
expect_line "only the program, copied" "$work/copied.log" \
    "^quadrelle: sound files in $work/bin: 0\.wav missing, 1\.wav missing, 2\.wav missing, 3\.wav missing, wrong\.wav missing; the game plays in silence\$"

# Beside its cues, whether the sound plays or there is no server to play it.
"$with_servers" --display --sound=pulseaudio "$self" play "$program" "$work/sound.log" ||
    fail "the game did not play with a sound server"
[ -s "$work/sound.log" ] && { fail "with its cues and a sound server, the game said:"; cat "$work/sound.log" >&2; }
PULSE_SERVER="unix:$work/no-server" PIPEWIRE_REMOTE="$work/no-pipewire" \
    "$with_servers" --display "$self" play "$program" "$work/silent.log" ||
    fail "the game did not play without a sound server"
[ -s "$work/silent.log" ] && { fail "with its cues and no sound server, the game said:"; cat "$work/silent.log" >&2; }

[ "$failures" -eq 0 ] || exit 1
echo "the game says one clear line where it must, and nothing otherwise"
