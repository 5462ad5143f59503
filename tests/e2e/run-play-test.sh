#!/usr/bin/env bash
# run-play-test.sh PLAY_TEST BUILD_DIR installed|build SCREENSHOT
#
# Plays the program with PLAY_TEST on a private X server and sound server,
# started from a folder of its own: either as `cmake --install` lays it out in
# a scratch prefix, or as it lies in BUILD_DIR.
set -euo pipefail

if [ "$#" -ne 4 ]; then
    echo "usage: run-play-test.sh PLAY_TEST BUILD_DIR installed|build SCREENSHOT" >&2
    exit 2
fi
play_test=$1 build=$2 mode=$3 screenshot=$4
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-play.XXXXXX")
trap 'rm -rf "$work"' EXIT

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
"$here/with-xvfb.sh" "$here/../support/with-pulse.sh" \
    "$play_test" --program "$program" --workdir "$work/elsewhere" --screenshot "$screenshot"
