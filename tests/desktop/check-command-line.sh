#!/usr/bin/env bash
# check-command-line.sh PROGRAM MANUAL_PAGE
#
# The command line says what the manual page says: --version prints the
# name and version of its header line, --help the one line of its NAME
# section and the options of its OPTIONS section, no other, each exiting 0
# with no display; --help comes in the desktop's language, Qt's words with
# it. An option nobody knows ends the game with status 1 and a message, on
# the X display the test is run on (see with-servers.sh).
set -u
if [ "$#" -ne 2 ]; then
    echo "usage: check-command-line.sh PROGRAM MANUAL_PAGE" >&2
    exit 2
fi
program=$1 page=$2

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run VARIABLE=VALUE... -- ARGS...: the program with no display and only
# these variables, its standard output in $out and status in $status.
run() {
    local vars=()
    while [ "$1" != -- ]; do vars+=("$1"); shift; done
    shift
    out=$(env -i PATH="$PATH" HOME="${TMPDIR:-/tmp}" "${vars[@]}" "$program" "$@" 2>/dev/null)
    status=$?
}

# From the manual page: ".TH QUADRELLE 6 date "Quadrelle 1.0.0" ...".
version=$(sed -n 's/^\.TH [^"]*"\([^"]*\)".*/\1/p' "$page")
summary=$(sed -n '/^\.SH NAME/{n;s/^quadrelle \\- //p}' "$page")
# The options the OPTIONS section lists, one a line, as the program spells them.
documented=$(sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.TP/{n;p}}' "$page" | sed 's/\\-/-/g' |
    grep -oE -- '--?[a-z][a-z-]*' | sort)
[ -n "$version" ] && [ -n "$summary" ] && [ -n "$documented" ] ||
    { echo "cannot read $page" >&2; exit 2; }

for asked in --version -v; do
    run LANG=C -- "$asked"
    [ "$status" -eq 0 ] || fail "$asked exits $status"
    [ "$out" = "$version" ] || fail "$asked prints '$out', the manual page says '$version'"
done

for asked in --help -h; do
    run LANG=C -- "$asked"
    [ "$status" -eq 0 ] || fail "$asked exits $status"
    grep -qixF -- "$summary" <<<"$out" || fail "$asked does not say '$summary':"$'\n'"$out"
    listed=$(grep -E '^ +-' <<<"$out" | sed -E 's/^ +//; s/  .*//' | tr ',' '\n' |
        sed 's/ //g' | grep . | sort)
    [ "$listed" = "$documented" ] ||
        fail "$asked lists the options"$'\n'"$listed"$'\n'"the manual page lists"$'\n'"$documented"
done
english=$out

# In German, the game's line and Qt's own words are German.
run LANG=de_DE.UTF-8 -- --help
[ "$status" -eq 0 ] || fail "--help in German exits $status"
grep -qixF -- "$summary" <<<"$out" && fail "--help in German still says '$summary'"
[ "$(head -1 <<<"$out")" != "$(head -1 <<<"$english")" ] ||
    fail "--help in German starts as in English: $(head -1 <<<"$out")"

# An option nobody knows, where the game could start.
errors=$("$program" --frobnicate 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "--frobnicate exits $status, not 1"
grep -q 'frobnicate' <<<"$errors" || fail "--frobnicate is not named in: $errors"

[ "$failures" -eq 0 ] || exit 1
echo "the command line says what the manual page says"
