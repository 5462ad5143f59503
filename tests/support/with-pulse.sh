#!/usr/bin/env bash
# with-pulse.sh COMMAND [ARGS...]
#
# Runs COMMAND against a private PulseAudio server of its own whose only sink is
# a null sink (see pulse-server.sh), so that sound tests run on a machine with
# no sound card, no desktop and no display, as a user or as root.
# What plays can be recorded from the sink's monitor:
#
#   parecord --latency-msec=20 --device="$QUADRELLE_PULSE_MONITOR" out.wav
#
# COMMAND sees PULSE_SERVER pointing at the private server, QUADRELLE_PULSE_SINK
# and QUADRELLE_PULSE_MONITOR naming the sink and its monitor, and a
# PIPEWIRE_REMOTE that leads nowhere, so that a desktop's own PipeWire is not
# used instead. The script exits with COMMAND's status; the server is stopped
# by process id when COMMAND ends, fails or this script is interrupted.
set -u

if [ "$#" -eq 0 ]; then
    echo "usage: with-pulse.sh COMMAND [ARGS...]" >&2
    exit 2
fi

for tool in pulseaudio pactl pacat parec; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-pulse.sh: $tool is missing (Debian: pulseaudio, pulseaudio-utils)" >&2
        exit 2
    fi
done

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-pulse.XXXXXX") || exit 2
chmod 0700 "$work"

server_pid=""
command_pid=""

. "$(dirname "${BASH_SOURCE[0]}")/stop-pid.sh"

cleanup() {
    stop_pid "$command_pid"
    stop_pid "$server_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bash "$here/pulse-server.sh" "$work" </dev/null &
server_pid=$!

for _ in $(seq 400); do
    [ -e "$work/ready" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
done
if [ ! -e "$work/ready" ]; then
    echo "with-pulse.sh: no sound server" >&2
    exit 2
fi

export PULSE_SERVER="unix:$work/native"
export PULSE_COOKIE="$work/state/cookie"
export PULSE_CLIENTCONFIG="$work/client.conf"
export PIPEWIRE_REMOTE="$work/no-pipewire"
export QUADRELLE_PULSE_SINK=quadrelle_null
export QUADRELLE_PULSE_MONITOR=quadrelle_null.monitor
unset PULSE_SINK PULSE_SOURCE

# In the background, so that a signal to this script is acted on at once
# rather than when COMMAND happens to end.
"$@" <&0 &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
exit "$status"
