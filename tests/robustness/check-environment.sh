#!/usr/bin/env bash
# check-environment.sh PROGRAM WATCHER
#
# Runs the game on the display and sound server it is given until its first
# cue has long played, with WATCHER preloaded, and fails if the environment
# was changed while the game had more than one thread: another thread may be
# reading it then, and a growing environment can be freed under it.
set -u
program=$1
watcher=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-env.XXXXXX") || exit 2
game_pid=""
. "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
cleanup() {
    stop_pid "$game_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# Qt takes the desktop's start-up notice out of the environment while its
# display thread runs; that only moves entries down, never frees them, and is
# Qt's own. It is not the game's to judge.
unset DESKTOP_STARTUP_ID
QUADRELLE_ENV_LOG="$work/changes" LD_PRELOAD="$watcher" "$program" >"$work/game.log" 2>&1 &
game_pid=$!
# The window, the sound's module and the first game's first cue.
sleep 2
status=0
if ! kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL: the game ended by itself:" >&2
    cat "$work/game.log" >&2
    status=1
fi
# The game's own change, made first, shows that the watcher was in place.
if ! grep -q '^setenv PULSE_PROP_application.icon_name threads=1$' "$work/changes" 2>/dev/null; then
    echo "FAIL: the watcher did not see the game name its stream's icon" >&2
    status=1
fi
if grep -v ' threads=1$' "$work/changes" >&2; then
    echo "FAIL: the environment changed above while the game had other threads" >&2
    status=1
fi
exit "$status"
