#!/usr/bin/env bash
# check-install.sh prefix|readme DIR APP_ID PROGRAM_DIR VERSION WITH_SERVERS
#
# Installs the game the way a user gets it and checks what lands on disk:
#   prefix  cmake --install the build tree DIR into a scratch prefix whose
#           name is not valid UTF-8, as a folder's name may be, with
#           bin/quadrelle;
#   readme  the README's own commands, in its order, on a copy of the source
#           tree DIR with a scratch home: scripts/run (stopped once the game
#           runs), then each command of its Install section. The prefix it
#           installs into must hold the game; the source and binary packages
#           of VERSION that its package command makes must be what Debian
#           wants (lintian finds nothing in them, pedantic or not; the
#           program hardened; its debug symbols in the -dbgsym package; the
#           source package free of build folders), and the package it installs
#           is unpacked into a scratch root instead, its control fields
#           checked, with games/quadrelle, its copyright file and changelog.
# Either way the command must be a relative link to the program in
# PROGRAM_DIR (relative to the prefix) with its cue files beside it (named in
# QUADRELLE_CUE_NAMES, as the rules play them), and the tree must hold the
# manual page, the desktop entry, the metainfo and the icons, and the program
# its catalogues. Then the installed program is started through the link from
# another directory, under the private sound server that WITH_SERVERS starts,
# and must find its cues beside itself and keep running until it is stopped.
set -euo pipefail

if [ "$#" -ne 6 ] && ! { [ "$1" = start ] && [ "$#" -eq 7 ]; }; then
    echo "usage: check-install.sh prefix|readme DIR APP_ID PROGRAM_DIR VERSION WITH_SERVERS" >&2
    exit 2
fi
mode=$1 dir=$2 app_id=$3 program_dir=$4 version=$5 with_servers=$6
self=$(realpath "$0")
read -r -a cues <<<"${QUADRELLE_CUE_NAMES:-}"
[ "${#cues[@]}" -gt 0 ] || { echo "check-install.sh: QUADRELLE_CUE_NAMES names no cue" >&2; exit 2; }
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
    # The description tells how to play with the keys as well as the mouse.
    local description
    description=$(dpkg-deb -f "$deb" Description | tr '\n' ' ')
    for field in 'keys 1 to 4' 'Alt+F' ' N ' ' E '; do
        grep -qF -- "$field" <<<"$description" || fail "the description does not say '$field'"
    done
    # A desktop brings its own sound server: the game must not pull one in.
    grep -qwE 'pulseaudio|pipewire' <<<"$recommends $depends" &&
        fail "Depends '$depends' or Recommends '$recommends' names a sound server"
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
    local doc=$prefix/share/doc/quadrelle
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        "$doc/copyright" 2>/dev/null || fail "no machine-readable copyright file"
    local logged
    logged=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>/dev/null)
    [ "$logged" = "$version" ] || fail "the changelog's latest version is '$logged', not $version"
}

# What Debian asks of the packages in FOLDER, beyond the installed files.
check_packages() {
    local folder=$1 changes=$1/quadrelle_${version}_$(dpkg --print-architecture).changes
    [ -f "$changes" ] || { fail "no $changes"; return; }
    # Debian's package checker finds nothing in the source and the binary
    # packages, by default nor pedantically, but what the overrides explain.
    lintian --fail-on error,warning "$changes" >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log" >&2; fail "lintian found the above"; }
    lintian -I --pedantic --fail-on error,warning,info,pedantic "$changes" \
        >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log" >&2; fail "lintian -I --pedantic found the above"; }
    # The source package is the project's files, not the build folders that
    # scripts/run left in the copy.
    local listing
    listing=$(tar -tf "$folder/quadrelle_$version.tar.xz")
    grep -E '^[^/]+/(build|build-asan|obj-[^/]*)/' <<<"$listing" | head -3 | grep . &&
        fail "the source package holds the build folders above"
    # The program is hardened: position-independent, its stack guarded, its
    # relocations read-only and bound at start. Whether glibc has any call
    # left to check, hardening-check cannot tell from the program (see
    # debian/quadrelle.lintian-overrides), so every compilation must have
    # asked for the checks. Control-flow protection is not among Debian 12's
    # flags, and its C library's start files lack it.
    local program=$root/usr/$program_dir/quadrelle
    hardening-check --nofortify --nocfprotection "$program" >"$work/hardening.log" 2>&1 ||
        { cat "$work/hardening.log" >&2; fail "the program is not hardened"; }
    local commands
    commands=$(echo "$folder"/project/obj-*/compile_commands.json)
    if [ ! -f "$commands" ]; then
        fail "the package's build left no compile_commands.json"
    else
        local flag compilations
        compilations=$(grep '"command"' "$commands")
        for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security; do
            grep -qvF -- "$flag" <<<"$compilations" && fail "a compilation of the package lacks $flag"
        done
    fi
    # The debug symbols package holds the program's, by its build id.
    local build_id dbgsym
    build_id=$(readelf -n "$program" | sed -n 's/.*Build ID: *//p')
    dbgsym=$folder/quadrelle-dbgsym_${version}_$(dpkg --print-architecture).deb
    listing=$(dpkg-deb -c "$dbgsym" 2>/dev/null || true)
    grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug$" <<<"$listing" ||
        fail "no $dbgsym with the debug symbols of build id '$build_id'"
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
    # It tells how to play with the keys, as the README does.
    local keys
    keys=$(zcat "$prefix/share/man/man6/quadrelle.6.gz" 2>/dev/null || true)
    grep -q '^\.SH KEYS' <<<"$keys" && grep -qF 'Alt+F' <<<"$keys" ||
        fail "the manual page has no KEYS section with Alt+F"
    # The catalogues of the game's words come with the program: with no
    # display to show the game on, it says so in the desktop's language.
    local english german
    english=$(env -i PATH="$PATH" HOME="$work" LANG=C "$prefix/$command_dir/quadrelle" 2>&1 >/dev/null || true)
    german=$(env -i PATH="$PATH" HOME="$work" LANG=de_DE.UTF-8 "$prefix/$command_dir/quadrelle" 2>&1 >/dev/null || true)
    [ -n "$english" ] && [ -n "$german" ] && [ "$german" != "$english" ] ||
        fail "the installed program does not speak German: '$german'"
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
    grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" 2>/dev/null ||
        fail "the metainfo has no release $version"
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

# The README's commands, in its order: scripts/run until the game runs, then
# each command of its Install section.
readme() {
    local project=$work/project line
    mkdir -p "$project" "$work/home"
    (cd "$dir" && git ls-files -z --cached --others --exclude-standard) |
        while IFS= read -r -d '' line; do
            [ -e "$dir/$line" ] && printf '%s\0' "$line"
        done | (cd "$dir" && xargs -0 cp -a --parents -t "$project")
    export HOME=$work/home
    cd "$project"

    # scripts/run ends in the game, which is stopped once it runs.
    QT_QPA_PLATFORM=offscreen scripts/run >"$work/run.log" 2>&1 &
    game_pid=$!
    local exe=""
    for _ in $(seq 12000); do
        kill -0 "$game_pid" 2>/dev/null || break
        exe=$(readlink "/proc/$game_pid/exe" 2>/dev/null || true)
        [ "$exe" = "$project/build/quadrelle" ] && break
        sleep 0.1
    done
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    [ "$exe" = "$project/build/quadrelle" ] || { cat "$work/run.log" >&2; echo "scripts/run did not start the game" >&2; exit 1; }

    local commands=() deb=""
    mapfile -t commands < <(sed -n '/^## Install/,/^## /p' README.md |
        awk '/^```sh/ { block = 1; next } /^```/ { block = 0 } block && NF')
    [ ${#commands[@]} -gt 0 ] || { echo "the README's Install section has no commands" >&2; exit 1; }
    for line in "${commands[@]}"; do
        echo "+ $line" >>"$work/readme.log"
        case $line in
        "sudo apt install "*)
            # Unpacked instead of installed: what apt would install is the
            # package named.
            deb=$(eval "echo ${line#sudo apt install }")
            ;;
        *)
            bash -euo pipefail -c "$line" >>"$work/readme.log" 2>&1 ||
                { cat "$work/readme.log" >&2; echo "the README's '$line' failed" >&2; exit 1; }
            ;;
        esac
    done
    prefix=$HOME/.local
    check_layout "$prefix" bin
    "$with_servers" --sound=pulseaudio "$self" start "$prefix" "$app_id" "$program_dir" "$version" "$with_servers" bin ||
        failures=$((failures + 1))

    [ -f "$deb" ] || { echo "the README installs '$deb', which its commands did not make" >&2; exit 1; }
    root=$work/root
    dpkg-deb -x "$deb" "$root"
    prefix=$root/usr
    command_dir=games
    check_control "$deb"
    check_packages "$work"
}

case $mode in
prefix)
    prefix=$work/prefix-$not_text
    cmake --install "$dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; exit 1; }
    command_dir=bin
    ;;
readme)
    readme
    ;;
*)
    echo "check-install.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
check_layout "$prefix" "$command_dir"
"$with_servers" --sound=pulseaudio "$self" start "$prefix" "$app_id" "$program_dir" "$version" "$with_servers" "$command_dir" ||
    failures=$((failures + 1))

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the $mode install is complete and starts from anywhere"
