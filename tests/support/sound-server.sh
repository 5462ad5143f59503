#!/usr/bin/env bash
# sound-server.sh pulseaudio|pipewire DIR
#
# Runs a private sound server whose only sink is a null sink, until this
# script is sent TERM or INT; works as root, with no display, no sound card
# and no session of the user's. Start it in the background and stop it by its
# process id. Either server answers PulseAudio's protocol:
#
#   pulseaudio  PulseAudio itself;
#   pipewire    pipewire, wireplumber and pipewire-pulse, as most desktops now
#               run them, with a session bus of their own for wireplumber.
#
# Inside DIR, which must exist and belong to the caller:
#
#   DIR/native      the server's socket: clients use PULSE_SERVER=unix:DIR/native
#   DIR/runtime     its XDG_RUNTIME_DIR (PipeWire's own socket is pipewire-0)
#   DIR/ready       appears once the sink's monitor delivers audio
#   DIR/server.pid  the process id of the one that speaks the protocol,
#                   pulseaudio or pipewire-pulse (a test may freeze it)
#
# The sink is quadrelle_null, the default one; what plays into it can be
# recorded from quadrelle_null.monitor. If a server dies, or the process that
# started this script ends without stopping it, the script stops everything
# and ends too.
set -u

if [ "$#" -ne 2 ] || [ ! -d "$2" ] || { [ "$1" != pulseaudio ] && [ "$1" != pipewire ]; }; then
    echo "usage: sound-server.sh pulseaudio|pipewire DIR" >&2
    exit 2
fi
kind=$1
dir=$(cd "$2" && pwd)
sink=quadrelle_null

parent=$PPID
servers=()
server_pid=""
bus_pid=""
keepalive_pid=""
probe_pid=""
nap_pid=""

. "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

stop_all() {
    stop_pid "$nap_pid"
    stop_pid "$probe_pid"
    stop_pid "$keepalive_pid"
    # The last started first: pipewire-pulse and wireplumber before pipewire.
    local i
    for ((i = ${#servers[@]} - 1; i >= 0; i--)); do
        stop_pid "${servers[i]}"
    done
    stop_pid "$bus_pid"
    rm -f "$dir/ready" "$dir/server.pid"
}
trap stop_all EXIT
trap 'exit 0' TERM INT

# failed WHAT: says what did not start, with the servers' logs, and ends.
failed() {
    echo "sound-server.sh: $1:" >&2
    cat "$dir"/*.log >&2 2>/dev/null
    exit 1
}

mkdir -p "$dir/runtime" "$dir/state" "$dir/home"
chmod 0700 "$dir/runtime" "$dir/state" "$dir/home"
printf 'autospawn = no\n' >"$dir/client.conf"
rm -f "$dir/ready" "$dir/server.pid" "$dir"/*.log

# Nothing of the user's own sound setup takes part: a runtime, state, home
# and configuration of the server's own.
export XDG_RUNTIME_DIR="$dir/runtime"
export XDG_STATE_HOME="$dir/state"
export XDG_CONFIG_HOME="$dir/home/.config"
export HOME="$dir/home"
export PULSE_RUNTIME_PATH="$dir/runtime/pulse"
export PULSE_STATE_PATH="$dir/state"
export PULSE_SERVER="unix:$dir/native"
export PULSE_COOKIE="$dir/state/cookie"
export PULSE_CLIENTCONFIG="$dir/client.conf"
export PIPEWIRE_RUNTIME_DIR="$dir/runtime"
unset PULSE_SINK PULSE_SOURCE PIPEWIRE_REMOTE PIPEWIRE_CORE PIPEWIRE_PROPS

# started COMMAND...: starts a server in the background, its output in a log
# of its name.
started() {
    "$@" </dev/null >"$dir/$(basename "$1").log" 2>&1 &
    servers+=("$!")
    server_pid=$!
}

answers() {
    pactl info >/dev/null 2>&1
}

sink_is_default() {
    [ "$(pactl get-default-sink 2>/dev/null)" = "$sink" ]
}

case "$kind" in
    pulseaudio)
        # No daemonising, so $! is the server, and no configuration files
        # (-n). As root, pulseaudio warns that it is not meant to run so and
        # carries on in user mode. A desktop's server runs at a raised
        # priority; this one asks for one too, where it may, so that a busy
        # machine starves the server less often than the game it serves.
        started pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 --use-pid-file=no \
            --realtime=no --high-priority=yes --disallow-exit=yes --log-target=stderr \
            --log-level=error \
            -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
            -L "module-null-sink sink_name=$sink rate=44100 channels=2"
        wait_for "$server_pid" 10 answers || failed "the PulseAudio server did not start"
        ;;
    pipewire)
        # The distribution's configuration, with the protocol's socket moved
        # into DIR.
        mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire-pulse.conf.d"
        printf 'pulse.properties = { server.address = [ "unix:%s" ] }\n' "$dir/native" \
            >"$XDG_CONFIG_HOME/pipewire/pipewire-pulse.conf.d/quadrelle.conf"
        # wireplumber will not run without a session bus.
        start_session_bus "$dir" || failed "the session bus for wireplumber did not start"
        started pipewire
        wait_for "$server_pid" 10 test -S "$dir/runtime/pipewire-0" || failed "pipewire did not start"
        started wireplumber
        started pipewire-pulse
        wait_for "$server_pid" 10 answers || failed "pipewire-pulse did not start"
        # The sink at the server's own rate, as a desktop's sound card. Being
        # the only one, wireplumber makes it the default once it is up.
        pactl load-module module-null-sink sink_name="$sink" channels=2 >/dev/null ||
            failed "pipewire-pulse made no null sink"
        wait_for "$server_pid" 10 sink_is_default || failed "wireplumber did not choose the null sink"
        ;;
esac
echo "$server_pid" >"$dir/server.pid"

# On PulseAudio, a silent stream that never ends keeps the null sink running,
# so that a recording of its monitor starts at once. Its small latency keeps
# the sink's period short: behind a long one, a new stream waits up to a
# second for its first samples to be taken. PipeWire's graph runs at the
# smallest latency any stream asks for, so there a keepalive would choose the
# game's latency for it: none.
if [ "$kind" = pulseaudio ]; then
    pacat --playback --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
        --device="$sink" --client-name=quadrelle-keepalive </dev/zero >/dev/null 2>&1 &
    keepalive_pid=$!
fi

# PulseAudio's monitor delivers its first samples about two seconds after the
# server starts; wait for a tenth of a second of them. In the background, so
# that a TERM meanwhile is acted on at once.
timeout 15 bash -c "parec --raw --format=s16le --rate=44100 --channels=1 --latency-msec=20 \
    --device=$sink.monitor 2>/dev/null | head -c 8820 | wc -c" >"$dir/probe.out" &
probe_pid=$!
wait "$probe_pid"
probe_pid=""
[ "$(cat "$dir/probe.out")" = 8820 ] || failed "the null sink's monitor delivered no audio"

touch "$dir/ready"

# From now on a server that dies, as a test may make it, is reported in the
# log, not on the standard error that the caller shares with this script.
exec 2>>"$dir/$kind.log"

# Until stopped, or until a server dies, or until whoever started this has
# gone without stopping it (killed or crashed): nothing is left behind.
all_running() {
    local pid
    for pid in "${servers[@]}" $bus_pid "$parent"; do
        kill -0 "$pid" 2>/dev/null || return 1
    done
}
while all_running; do
    sleep 0.5 &
    nap_pid=$!
    wait "$nap_pid"
    nap_pid=""
done
