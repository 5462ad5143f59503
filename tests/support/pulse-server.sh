#!/usr/bin/env bash
# pulse-server.sh DIR
#
# Runs a private PulseAudio server whose only sink is a null sink, until this
# script is sent TERM or INT; works as root, with no display and no sound card.
# Start it in the background and stop it by its process id. Inside DIR, which
# must exist and belong to the caller:
#
#   DIR/native      the server's socket: clients use PULSE_SERVER=unix:DIR/native
#   DIR/ready       appears once the sink's monitor delivers audio
#   DIR/server.pid  the process id of pulseaudio itself (a test may freeze it)
#
# The sink is quadrelle_null; what plays into it can be recorded from
# quadrelle_null.monitor. If the server dies, or the process that started this
# script ends without stopping it, the script stops everything and ends too.
set -u

if [ "$#" -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: pulse-server.sh DIR" >&2
    exit 2
fi
dir=$(cd "$1" && pwd)
sink=quadrelle_null

parent=$PPID
server_pid=""
keepalive_pid=""
probe_pid=""
nap_pid=""

. "$(dirname "${BASH_SOURCE[0]}")/stop-pid.sh"

stop_all() {
    stop_pid "$nap_pid"
    stop_pid "$probe_pid"
    stop_pid "$keepalive_pid"
    stop_pid "$server_pid"
    rm -f "$dir/ready" "$dir/server.pid"
}
trap stop_all EXIT
trap 'exit 0' TERM INT

mkdir -p "$dir/runtime" "$dir/state" "$dir/home"
chmod 0700 "$dir/runtime" "$dir/state" "$dir/home"
printf 'autospawn = no\n' >"$dir/client.conf"
rm -f "$dir/ready" "$dir/server.pid"

# Nothing of the user's own sound setup takes part: a runtime, state and home
# of the server's own, and no configuration files (-n).
export XDG_RUNTIME_DIR="$dir/runtime"
export PULSE_RUNTIME_PATH="$dir/runtime/pulse"
export PULSE_STATE_PATH="$dir/state"
export PULSE_SERVER="unix:$dir/native"
export PULSE_COOKIE="$dir/state/cookie"
export PULSE_CLIENTCONFIG="$dir/client.conf"
export HOME="$dir/home"
unset PULSE_SINK PULSE_SOURCE

# No daemonising, so $! is the server. As root, pulseaudio warns that it is not
# meant to run so and carries on in user mode; the log is shown only if it
# fails to start. A desktop's server runs at a raised priority; this one asks
# for one too, where it may, so that a busy machine starves the server less
# often than the game it serves (it runs on without one).
pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 --use-pid-file=no \
    --realtime=no --high-priority=yes --disallow-exit=yes --log-target=stderr --log-level=error \
    -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    -L "module-null-sink sink_name=$sink rate=44100 channels=2" \
    </dev/null >"$dir/server.log" 2>&1 &
server_pid=$!
echo "$server_pid" >"$dir/server.pid"

answered=""
for _ in $(seq 200); do
    kill -0 "$server_pid" 2>/dev/null || break
    if pactl info >/dev/null 2>&1; then
        answered=yes
        break
    fi
    sleep 0.05
done
if [ -z "$answered" ]; then
    echo "pulse-server.sh: the PulseAudio server did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
fi

# A silent stream that never ends keeps the null sink running, so that a
# recording of its monitor starts at once. Its small latency keeps the sink's
# period short: behind a long one, a new stream waits up to a second for its
# first samples to be taken.
pacat --playback --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
    --device="$sink" --client-name=quadrelle-keepalive </dev/zero >/dev/null 2>&1 &
keepalive_pid=$!

# The monitor delivers its first samples about two seconds after the server
# starts; wait for a tenth of a second of them. In the background, so that a
# TERM meanwhile is acted on at once.
timeout 15 bash -c "parec --raw --format=s16le --rate=44100 --channels=1 --latency-msec=20 \
    --device=$sink.monitor 2>/dev/null | head -c 8820 | wc -c" >"$dir/probe.out" &
probe_pid=$!
wait "$probe_pid"
probe_pid=""
if [ "$(cat "$dir/probe.out")" != 8820 ]; then
    echo "pulse-server.sh: the null sink's monitor delivered no audio" >&2
    cat "$dir/server.log" >&2
    exit 1
fi

touch "$dir/ready"

# From now on a server that dies, as a test may make it, is reported in the
# log, not on the standard error that the caller shares with this script.
exec 2>>"$dir/server.log"

# Until stopped, or until the server dies, or until whoever started this has
# gone without stopping it (killed or crashed): nothing is left behind.
while kill -0 "$server_pid" 2>/dev/null && kill -0 "$parent" 2>/dev/null; do
    sleep 0.5 &
    nap_pid=$!
    wait "$nap_pid"
    nap_pid=""
done
