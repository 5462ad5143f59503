#!/usr/bin/env bash
# run-play-test.sh PLAY_TEST BUILD_DIR installed|build SCREENSHOT
#
# Plays the program with PLAY_TEST, started from a folder of its own: either
# as `cmake --install` lays it out in a scratch prefix, or as it lies in
# BUILD_DIR. Run it under tests/support/with-servers.sh, with a display and a
# sound server.
set -euo pipefail

if [ "$#" -ne 4 ]; then
    echo "usage: run-play-test.sh PLAY_TEST BUILD_DIR installed|build SCREENSHOT" >&2
    exit 2
fi
play_test=$1 build=$2 mode=$3 screenshot=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-play.XXXXXX")
play_pid=""
. "$(dirname "$0")/../support/processes.sh"
trap 'stop_pid "$play_pid"; rm -rf "$work"' EXIT
trap 'exit 143' TERM INT

case "$mode" in
    installed)
        if ! cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
            cat "$work/install.log" >&2
            exit 1
        fi
        program=$work/prefix/bin/quadrelle
        ;;
    build)
        program=$build/quadrelle
        ;;
    *)
        echo "run-play-test.sh: the mode is installed or build, not $mode" >&2
        exit 2
        ;;
esac
if [ ! -x "$program" ]; then
    echo "run-play-test.sh: no program at $program" >&2
    exit 1
fi
echo "playing $program"

mkdir "$work/elsewhere"
# In the background, so that a signal to this script is acted on at once.
"$play_test" --program "$program" --workdir "$work/elsewhere" --screenshot "$screenshot" &
play_pid=$!
wait "$play_pid"
