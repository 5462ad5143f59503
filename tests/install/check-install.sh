#!/usr/bin/env bash
# check-install.sh prefix|deb BUILD_DIR APP_ID PROGRAM_DIR VERSION WITH_SERVERS
#
# Installs the game the way a user gets it and checks what lands on disk:
#   prefix  cmake --install BUILD_DIR into a scratch prefix, with bin/quadrelle;
#   deb     cpack builds the Debian package of VERSION (upstream-release),
#           lintian finds nothing in it, dpkg-deb unpacks it into a scratch
#           root and its control fields are checked; the command is
#           games/quadrelle, and the copyright file and changelog are there.
# Either way the command must be a relative link to the program in
# PROGRAM_DIR (relative to the prefix) with its cue files beside it (named in
# QUADRELLE_CUE_NAMES, as the rules play them), and
# the tree must hold the manual page, the desktop entry, the metainfo and the
# icons. The prefix's and the root's names are not valid UTF-8, as a
# folder's name may be. Then the installed program is started through the
# link from another directory, under the private sound server that WITH_SERVERS starts,
# and must find its cues beside itself and keep running until it is stopped.
set -euo pipefail

if [ "$#" -ne 6 ] && ! { [ "$1" = start ] && [ "$#" -eq 7 ]; }; then
    echo "usage: check-install.sh prefix|deb BUILD_DIR APP_ID PROGRAM_DIR VERSION WITH_SERVERS" >&2
    exit 2
fi
mode=$1 dir=$2 app_id=$3 program_dir=$4 version=$5 with_servers=$6
read -r -a cues <<<"${QUADRELLE_CUE_NAMES:-}"
[ "${#cues[@]}" -gt 0 ] || { echo "check-install.sh: QUADRELLE_CUE_NAMES names no cue" >&2; exit 2; }
upstream_version=${version%-*}
# A byte that is no character in UTF-8: the Latin-1 u with diaeresis.
not_text=$'\xfc'

work=$(mktemp -d "${TMPDIR:-/tmp}/quadrelle-install.XXXXXX")
game_pid=""
cleanup() {
    if [ -n "$game_pid" ]; then
        kill -TERM "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The Debian package that holds a file, or nothing.
package_of() {
    local path=$1 alt
    alt=${path#/usr}
    [ "$alt" = "$path" ] && alt=/usr$path
    { dpkg -S "$path" 2>/dev/null || dpkg -S "$alt" 2>/dev/null || true; } | sed -n '1s/:.*//p'
}

check_control() {
    local deb=$1 field
    for field in Package:quadrelle Version:"$version" Section:games; do
        [ "$(dpkg-deb -f "$deb" "${field%%:*}")" = "${field#*:}" ] ||
            fail "control field ${field%%:*} is '$(dpkg-deb -f "$deb" "${field%%:*}")', not '${field#*:}'"
    done
    local depends recommends
    depends=$(dpkg-deb -f "$deb" Depends)
    recommends=$(dpkg-deb -f "$deb" Recommends)
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
    [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"
    grep -q 'pulseaudio | pipewire-pulse' <<<"$recommends" ||
        fail "Recommends '$recommends' names no sound server"
    grep -qw 'qt6-wayland' <<<"$recommends" || fail "Recommends '$recommends' lacks qt6-wayland"
    # Every library the program links must come from a package it depends
    # on, and Qt's platform plugins, which it loads at run time, too.
    grep -qw 'qt6-qpa-plugins' <<<"$depends" || fail "Depends '$depends' lacks qt6-qpa-plugins"
    local names soname path pkg elf
    names=$(sed -E 's/ *\([^)]*\)//g; s/ *\|[^,]*//g; s/ //g' <<<"$depends" | tr , '\n')
    for elf in quadrelle; do
        while read -r soname; do
            path=$(ldd "$prefix/$program_dir/$elf" | awk -v so="$soname" '$1 == so { print $3 }')
            pkg=$(package_of "$path")
            if [ -z "$pkg" ]; then
                fail "no package holds $soname ($path)"
            elif ! grep -qx "$pkg" <<<"$names"; then
                fail "$elf links $soname of $pkg, which Depends '$depends' does not name"
            fi
        done < <(readelf -d "$prefix/$program_dir/$elf" |
            sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
    done
    # Installing and removing it runs nothing: the program needs no set-up.
    local script
    for script in preinst postinst prerm postrm; do
        dpkg-deb -I "$deb" "$script" >/dev/null 2>&1 && fail "the package has a $script script"
    done
    # Debian's package checker finds nothing, but what the package's own
    # overrides explain.
    lintian --fail-on error,warning "$deb" \
        >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian found the above"; }
    local doc=$prefix/share/doc/quadrelle
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        "$doc/copyright" 2>/dev/null || fail "no machine-readable copyright file"
    local logged
    logged=$(zcat "$doc/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version 2>/dev/null)
    [ "$logged" = "$version" ] || fail "the changelog's latest version is '$logged', not $version"
}

check_layout() {
    local prefix=$1 command_dir=$2
    local link=$prefix/$command_dir/quadrelle
    if [ ! -L "$link" ]; then
        fail "$command_dir/quadrelle is not a symbolic link"
    else
        local target
        target=$(readlink "$link")
        case $target in
        /*) fail "$command_dir/quadrelle points at the absolute path $target" ;;
        esac
        [ "$(realpath "$link")" = "$(realpath "$prefix/$program_dir/quadrelle")" ] ||
            fail "$command_dir/quadrelle leads to $(realpath "$link"), not to $program_dir/quadrelle"
    fi
    [ -x "$prefix/$program_dir/quadrelle" ] || fail "$program_dir/quadrelle is not an executable"
    local other
    for other in bin games; do
        [ "$other" = "$command_dir" ] || [ ! -e "$prefix/$other/quadrelle" ] ||
            fail "the command is in $other/ too"
    done
    zcat "$prefix/share/man/man6/quadrelle.6.gz" 2>/dev/null | grep -q '^\.TH QUADRELLE 6' ||
        fail "no manual page share/man/man6/quadrelle.6.gz"
    local cue
    for cue in "${cues[@]}"; do
        file -b "$prefix/$program_dir/$cue" 2>/dev/null | grep -q 'WAVE audio' ||
            fail "$program_dir/$cue is not a WAV file beside the program"
    done

    local entry=$prefix/share/applications/$app_id.desktop
    if [ -f "$entry" ]; then
        desktop-file-validate "$entry" || fail "the installed desktop entry is not valid"
        local exec icon
        exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
        icon=$(sed -n 's/^Icon=//p' "$entry")
        [ -e "$prefix/$command_dir/$exec" ] ||
            fail "the desktop entry runs '$exec', which is not in $command_dir/"
        [ "$icon" = "$app_id" ] || fail "the desktop entry's icon is '$icon', not '$app_id'"
    else
        fail "no desktop entry at share/applications/$app_id.desktop"
    fi
    appstreamcli validate-tree --no-net --strict "$prefix" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log" >&2; fail "the installed metainfo is not valid with its tree"; }
    grep -q "<release version=\"$upstream_version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" 2>/dev/null ||
        fail "the metainfo has no release $upstream_version"
    local control
    for control in keyboard pointing; do
        grep -q "<control>$control</control>" "$prefix/share/metainfo/$app_id.metainfo.xml" 2>/dev/null ||
            fail "the metainfo does not declare $control control"
    done

    local size
    for size in 16 32 48; do
        file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" 2>/dev/null |
            grep -q "PNG image data, $size x $size," || fail "no ${size}x${size} PNG icon"
    done
    file -b "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" 2>/dev/null | grep -q 'SVG' ||
        fail "no scalable SVG icon"
}

# Started through the link from elsewhere, the program must find its cues in
# the folder of its real file, and go on running.
check_start() {
    local prefix=$1 command_dir=$2
    mkdir "$work/elsewhere"
    (cd "$work/elsewhere" && QT_QPA_PLATFORM=offscreen exec "$prefix/$command_dir/quadrelle") \
        >"$work/game.log" 2>&1 &
    game_pid=$!
    # Long enough for the first cue of the first game.
    sleep 1.5
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended by itself"
    if kill -0 "$game_pid" 2>/dev/null; then
        kill -TERM "$game_pid"
    fi
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    grep -q '^quadrelle: sound files' "$work/game.log" && fail "the program did not play its cues"
    if [ "$failures" -ne 0 ]; then
        echo "--- the program's output:" >&2
        cat "$work/game.log" >&2
    fi
}

# check-install.sh start PREFIX ...: the last step, run by itself under the
# private sound server.
if [ "$mode" = start ]; then
    check_start "$dir" "$7"
    exit $((failures != 0))
fi

case $mode in
prefix)
    prefix=$work/prefix-$not_text
    cmake --install "$dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; exit 1; }
    command_dir=bin
    ;;
deb)
    cpack -G DEB --config "$dir/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; exit 1; }
    debs=("$work/package/quadrelle_${version}_"*.deb)
    [ -f "${debs[0]}" ] || { echo "cpack made no quadrelle_${version}_*.deb" >&2; ls "$work/package" >&2; exit 1; }
    dpkg-deb -x "${debs[0]}" "$work/root-$not_text"
    prefix=$work/root-$not_text/usr
    command_dir=games
    check_control "${debs[0]}"
    ;;
*)
    echo "check-install.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac

check_layout "$prefix" "$command_dir"
"$with_servers" --sound=pulseaudio "$0" start "$prefix" "$app_id" "$program_dir" "$version" "$with_servers" "$command_dir" ||
    failures=$((failures + 1))

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the $mode install is complete and starts from anywhere"
