#!/usr/bin/env bash
# with-servers.sh [--display] [--sound=pulseaudio|pipewire] [--screen-reader]
#                 [--speech] [--] COMMAND [ARGS...]
#
# Runs COMMAND with private servers of its own, as a desktop session would
# have them, on a machine with no display, no sound card and no session, as a
# user or as root. Nothing of a user's own session is used. The servers are
# stopped by process id when COMMAND ends, fails or this script is
# interrupted; the script exits with COMMAND's status.
#
# --display        an X server (Xvfb) on a display number no other server
#                  uses, with no TCP listener, a 24-bit screen and no window
#                  manager. COMMAND sees DISPLAY and QT_QPA_PLATFORM=xcb.
# --sound=KIND     a sound server whose only sink is a null sink (see
#                  sound-server.sh): PulseAudio, or PipeWire with
#                  pipewire-pulse. COMMAND sees PULSE_SERVER pointing at it,
#                  QUADRELLE_PULSE_SINK and QUADRELLE_PULSE_MONITOR naming the
#                  sink and its monitor, QUADRELLE_SOUND_SERVER naming KIND,
#                  and PIPEWIRE_REMOTE leading to the private PipeWire, or
#                  nowhere under PulseAudio, so that a desktop's own PipeWire
#                  is never used instead. What plays can be recorded so:
#                    parecord --latency-msec=20 --device="$QUADRELLE_PULSE_MONITOR" out.wav
# --screen-reader  a session bus with the accessibility bus behind it and the
#                  screen reader switched on, as a desktop has them when
#                  someone uses one: Qt then brings up its AT-SPI bridge.
#                  HOME and the settings are private, the settings in memory.
# --speech         a speech server (speech-dispatcher) for a screen reader to
#                  speak through, with a voice that says nothing; it needs
#                  --sound, which its voices open, and --screen-reader.
#                  COMMAND sees SPEECHD_ADDRESS leading to it.
#
# COMMAND always has an XDG_RUNTIME_DIR (a private one unless it had one and
# no screen reader was asked for), and where no session bus is named it is
# told there is none, so that D-Bus does not fork a launcher for one from the
# programs under test.
set -u

usage() {
    echo "usage: with-servers.sh [--display] [--sound=pulseaudio|pipewire] [--screen-reader] [--speech] [--] COMMAND [ARGS...]" >&2
    exit 2
}

display="" sound="" screen_reader="" speech=""
while [ "$#" -gt 0 ]; do
    case "$1" in
        --display) display=yes ;;
        --sound=pulseaudio | --sound=pipewire) sound=${1#--sound=} ;;
        --screen-reader) screen_reader=yes ;;
        --speech) speech=yes ;;
        --) shift; break ;;
        -*) usage ;;
        *) break ;;
    esac
    shift
done
[ "$#" -gt 0 ] || usage
[ -n "$speech" ] && { [ -z "$sound" ] || [ -z "$screen_reader" ]; } && usage

tools=()
[ -n "$display" ] && tools+=("Xvfb:xvfb")
[ "$sound" = pulseaudio ] && tools+=("pulseaudio:pulseaudio")
[ "$sound" = pipewire ] && tools+=("pipewire:pipewire-bin" "wireplumber:wireplumber"
    "pipewire-pulse:pipewire-pulse" "dbus-daemon:dbus-daemon")
[ -n "$sound" ] && tools+=("pactl:pulseaudio-utils" "pacat:pulseaudio-utils" "parec:pulseaudio-utils")
[ -n "$screen_reader" ] && tools+=("dbus-daemon:dbus-daemon" "dbus-send:dbus-bin")
[ -n "$speech" ] && tools+=("speech-dispatcher:speech-dispatcher")
for tool in "${tools[@]}"; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "with-servers.sh: ${tool%%:*} is missing (Debian: ${tool#*:})" >&2
        exit 2
    fi
done

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-servers.XXXXXX") || exit 2
chmod 0700 "$work"
xvfb_pid=""
sound_pid=""
bus_pid=""
a11y_pid=""
speech_pid=""
command_pid=""

. "$here/processes.sh"

cleanup() {
    stop_pid "$command_pid"
    stop_pid "$speech_pid"
    stop_pid "$sound_pid"
    stop_pid "$a11y_pid"
    stop_pid "$bus_pid"
    stop_pid "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 141' PIPE

# failed WHAT LOG: says what did not start, with its log, and ends.
failed() {
    echo "with-servers.sh: $1" >&2
    [ -n "${2:-}" ] && cat "$2" >&2
    exit 2
}

if [ -n "$screen_reader" ] || [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 0700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
fi

if [ -n "$display" ]; then
    # A display number drawn at random among those no server holds: a server
    # that searches for the first free one itself (-displayfd alone) sleeps
    # for seconds whenever it meets another one starting, as on a machine
    # running many tests at once. One that lost the draw to another starting
    # at the same moment ends at once, and the next number is tried.
    # -displayfd: the number is written to fd 3 once it accepts connections.
    for _ in $(seq 5); do
        number=$((1000 + RANDOM % 30000))
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
        Xvfb ":$number" -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 -noreset \
            3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        wait_for "$xvfb_pid" 20 test -s "$work/display" && break
        stop_pid "$xvfb_pid"
        xvfb_pid=""
    done
    [ -n "$xvfb_pid" ] || failed "Xvfb did not start:" "$work/xvfb.log"
    export DISPLAY=":$number"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
fi

if [ -n "$screen_reader" ]; then
    mkdir -m 0700 "$work/home"
    export HOME="$work/home"
    export XDG_CONFIG_HOME="$work/home/.config"
    export GSETTINGS_BACKEND=memory
    unset AT_SPI_BUS_ADDRESS
    # The session bus starts the accessibility bus when asked for it.
    # Switching the screen reader on is what a screen reader does at its
    # start.
    start_session_bus "$work" || failed "no session bus"
    if ! dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
        string:ScreenReaderEnabled variant:boolean:true >/dev/null; then
        failed "the accessibility bus did not start (Debian: at-spi2-core):" "$work/bus.log"
    fi
    # The accessibility bus's launcher is no child of the session bus's
    # process: it is stopped by its own id.
    a11y_pid=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
        string:org.a11y.Bus | awk '{ print $2 }')
elif [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    export DBUS_SESSION_BUS_ADDRESS=disabled:
fi

if [ -n "$sound" ]; then
    mkdir -m 0700 "$work/sound"
    bash "$here/sound-server.sh" "$sound" "$work/sound" </dev/null &
    sound_pid=$!
    # PulseAudio's monitor takes about two seconds; a loaded machine, more.
    wait_for "$sound_pid" 20 test -e "$work/sound/ready" || failed "no sound server"
    export PULSE_SERVER="unix:$work/sound/native"
    export PULSE_COOKIE="$work/sound/state/cookie"
    export PULSE_CLIENTCONFIG="$work/sound/client.conf"
    if [ "$sound" = pipewire ]; then
        export PIPEWIRE_REMOTE="$work/sound/runtime/pipewire-0"
    else
        export PIPEWIRE_REMOTE="$work/no-pipewire"
    fi
    export QUADRELLE_SOUND_SERVER=$sound
    export QUADRELLE_PULSE_SINK=quadrelle_null
    export QUADRELLE_PULSE_MONITOR=quadrelle_null.monitor
    unset PULSE_SINK PULSE_SOURCE PIPEWIRE_CORE
fi

if [ -n "$speech" ]; then
    # The silent voice runs `true` for each message. The dummy voice that
    # comes with Debian's speech-dispatcher plays a recording instead, and
    # told to stop part-way it can keep the reader waiting for half a minute.
    mkdir -m 0700 "$work/speech"
    printf '%s\n' "AddModule \"silent\" \"sd_generic\" \"$work/speech/silent.conf\"" \
        'DefaultModule silent' >"$work/speech/speechd.conf"
    printf '%s\n' 'GenericExecuteSynth "true"' 'AddVoice "en" "MALE1" "silent"' \
        'DefaultVoice "silent"' >"$work/speech/silent.conf"
    # In the foreground of its own process (-s), so that it is stopped by its
    # id; it never ends by itself for want of clients (-t 0).
    speech-dispatcher -s -t 0 -C "$work/speech" -S "$work/speech/socket" -L "$work/speech" \
        </dev/null >"$work/speech/out.log" 2>&1 &
    speech_pid=$!
    wait_for "$speech_pid" 20 test -S "$work/speech/socket" ||
        failed "speech-dispatcher did not start:" "$work/speech/speech-dispatcher.log"
    export SPEECHD_ADDRESS="unix_socket:$work/speech/socket"
fi

# In the background, so that a signal to this script is acted on at once
# rather than when COMMAND happens to end.
"$@" <&0 &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
exit "$status"
