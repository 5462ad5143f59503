#!/usr/bin/env bash
# install_missing and install_build_dependencies against stand-ins for
# dpkg-query, dpkg-checkbuilddeps, apt-get, sudo and id: what they ask apt-get
# for, what they say and how they end, on machines with nothing, some or all
# of the packages, as root and not, and with apt-get failing.
set -uo pipefail
packages_sh=$(cd "$(dirname "$0")/../.." && pwd)/scripts/packages.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A PATH of the stand-ins and the few real tools the function uses.
make_path() { # with_sudo with_apt
    local bin=$work/bin-$1-$2 tool
    mkdir -p "$bin"
    for tool in awk grep env cat; do ln -sf "$(command -v "$tool")" "$bin/$tool"; done
    cat >"$bin/dpkg-query" <<'STUB'
#!/bin/bash
# Prints the installed among the named packages; fails when one is unknown.
status=0
for arg in "$@"; do
    case $arg in -*) continue ;; esac
    if [[ " $FAKE_INSTALLED " == *" $arg "* ]]; then
        echo "ii  $arg"
    else
        echo "dpkg-query: no packages found matching $arg" >&2
        status=1
    fi
done
exit $status
STUB
    cat >"$bin/dpkg-checkbuilddeps" <<'STUB'
#!/bin/bash
# Fails, as the real one does, when a build dependency is missing.
[ "$FAKE_BUILD_DEPS" = installed ]
STUB
    cat >"$bin/id" <<'STUB'
#!/bin/bash
echo "$FAKE_UID"
STUB
    if [ "$2" = apt ]; then
        cat >"$bin/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $*" >>"$FAKE_LOG"
[ "$1" = update ] && exit 0
exit "$FAKE_APT_STATUS"
STUB
    fi
    if [ "$1" = sudo ]; then
        cat >"$bin/sudo" <<'STUB'
#!/bin/bash
echo -n "sudo " >>"$FAKE_LOG"
exec "$@"
STUB
    fi
    chmod +x "$bin"/*
    echo "$bin"
}

# check NAME EXPECTED_STATUS EXPECTED_LOG EXPECTED_OUTPUT_PATTERN -- ENV...
check() {
    local name=$1 want_status=$2 want_log=$3 want_output=$4
    shift 5
    : >"$work/log"
    local output status
    output=$(env -i "$@" FAKE_LOG="$work/log" /bin/bash -c \
        'set -euo pipefail; . "$0"; ${CALL:-install_missing a b c}' "$packages_sh" 2>&1)
    status=$?
    local log
    log=$(cat "$work/log")
    if [ "$status" -ne "$want_status" ] || [ "$log" != "$want_log" ] ||
        ! grep -qE -- "$want_output" <<<"$output"; then
        echo "FAIL: $name"
        echo "  status $status (wanted $want_status)"
        echo "  apt-get calls: ${log:-none}"
        echo "  wanted: ${want_log:-none}"
        echo "  output: ${output:-nothing}"
        echo "  wanted to match: $want_output"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

root_path=$(make_path nosudo apt)
user_path=$(make_path sudo apt)
bare_user_path=$(make_path nosudo apt)
no_apt_path=$(make_path sudo noapt)
install_all="apt-get update -qq
apt-get install -y -qq --no-install-recommends a b c"

check "nothing installed, as root" 0 "$install_all" '^Installing: a b c$' -- \
    PATH="$root_path" FAKE_UID=0 FAKE_INSTALLED="" FAKE_APT_STATUS=0
check "some installed" 0 "apt-get update -qq
apt-get install -y -qq --no-install-recommends b" '^Installing: b$' -- \
    PATH="$root_path" FAKE_UID=0 FAKE_INSTALLED="a c" FAKE_APT_STATUS=0
check "all installed: quiet, nothing asked" 0 "" '^$' -- \
    PATH="$root_path" FAKE_UID=0 FAKE_INSTALLED="a b c" FAKE_APT_STATUS=0
check "a user, through sudo" 0 "sudo apt-get update -qq
sudo apt-get install -y -qq --no-install-recommends a b c" '^Installing: a b c$' -- \
    PATH="$user_path" FAKE_UID=1000 FAKE_INSTALLED="" FAKE_APT_STATUS=0
check "apt-get failing" 1 "$install_all" '^error: could not install: a b c$' -- \
    PATH="$root_path" FAKE_UID=0 FAKE_INSTALLED="" FAKE_APT_STATUS=100
check "a user without sudo" 1 "" '^error: not root and sudo not found' -- \
    PATH="$bare_user_path" FAKE_UID=1000 FAKE_INSTALLED="" FAKE_APT_STATUS=0
check "no apt-get" 1 "" '^error: apt-get not found' -- \
    PATH="$no_apt_path" FAKE_UID=0 FAKE_INSTALLED="a" FAKE_APT_STATUS=0

build_deps="apt-get update -qq
apt-get build-dep -y -qq --no-install-recommends ./"
check "build dependencies there: quiet, nothing asked" 0 "" '^$' -- \
    PATH="$root_path" FAKE_UID=0 FAKE_BUILD_DEPS=installed FAKE_APT_STATUS=0 \
    CALL=install_build_dependencies
check "build dependencies missing, as root" 0 "$build_deps" '^Installing what building the package needs$' -- \
    PATH="$root_path" FAKE_UID=0 FAKE_BUILD_DEPS=missing FAKE_APT_STATUS=0 \
    CALL=install_build_dependencies
check "build dependencies missing, as a user" 0 "sudo apt-get update -qq
sudo apt-get build-dep -y -qq --no-install-recommends ./" '^Installing what building' -- \
    PATH="$user_path" FAKE_UID=1000 FAKE_BUILD_DEPS=missing FAKE_APT_STATUS=0 \
    CALL=install_build_dependencies
check "build dependencies that apt-get cannot install" 1 "$build_deps" \
    "^error: could not install what debian/control's Build-Depends names$" -- \
    PATH="$root_path" FAKE_UID=0 FAKE_BUILD_DEPS=missing FAKE_APT_STATUS=100 \
    CALL=install_build_dependencies

[ "$failures" -eq 0 ]
