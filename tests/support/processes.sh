# Sourced by the test scripts that start processes of their own.

# ended PID: the process has ended, reaped or not (a zombie is its parent's
# to reap, which need not be this shell).
ended() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [ "${stat:0:1}" = Z ]
}

# stop_pid PID: asks the process to end (waking it first if it was stopped),
# gives it two seconds, then kills it, and reaps it if it is this shell's.
stop_pid() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    kill -CONT "$pid" 2>/dev/null
    for _ in $(seq 40); do
        ended "$pid" && break
        sleep 0.05
    done
    ended "$pid" || kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# wait_for PID SECONDS TEST...: runs TEST every 50 ms until it succeeds, for at
# most SECONDS; fails at once if PID has ended meanwhile.
wait_for() {
    local pid=$1 rounds=$(($2 * 20))
    shift 2
    for _ in $(seq "$rounds"); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# start_session_bus DIR: starts a private D-Bus session bus, its address in
# DIR/bus and its chatter in DIR/bus.log, and sets bus_pid and
# DBUS_SESSION_BUS_ADDRESS. Fails, saying why, if it does not come up.
start_session_bus() {
    local dir=$1
    dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$dir/bus" </dev/null >/dev/null 2>"$dir/bus.log" &
    bus_pid=$!
    if ! wait_for "$bus_pid" 5 test -s "$dir/bus"; then
        echo "the session bus did not start:" >&2
        cat "$dir/bus.log" >&2
        return 1
    fi
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus")
    export DBUS_SESSION_BUS_ADDRESS
}
