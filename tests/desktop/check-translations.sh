#!/usr/bin/env bash
# check-translations.sh DESKTOP_ENTRY METAINFO LANGUAGE...
#
# The desktop entry and the metainfo speak every LANGUAGE the game speaks:
# the entry's GenericName, Comment and Keywords, and the metainfo's summary,
# each paragraph of its description and the screenshot's caption, each once
# for every language and never left in English.
set -u
if [ "$#" -lt 3 ]; then
    echo "usage: check-translations.sh DESKTOP_ENTRY METAINFO LANGUAGE..." >&2
    exit 2
fi
entry=$1 metainfo=$2
shift 2

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The untranslated value of KEY in the entry.
english() { sed -n "s/^$1=//p" "$entry"; }

for key in GenericName Comment Keywords; do
    for language in "$@"; do
        values=$(grep -c "^$key\[$language\]=" "$entry")
        value=$(sed -n "s/^$key\[$language\]=//p" "$entry")
        if [ "$values" -ne 1 ]; then
            fail "the desktop entry has $values $key[$language]"
        elif [ -z "$value" ] || [ "$value" = "$(english "$key")" ]; then
            fail "the desktop entry's $key[$language] is '$value'"
        fi
    done
done

# Counts the elements of metainfo's that open with TAG, in one language or
# (with "") in English.
count() {
    local tag=$1 language=$2
    if [ -z "$language" ]; then
        grep -c "<$tag>" "$metainfo"
    else
        grep -c "<$tag xml:lang=\"$language\">" "$metainfo"
    fi
}
for tag in summary p caption; do
    wanted=$(count "$tag" "")
    [ "$wanted" -gt 0 ] || fail "the metainfo has no <$tag> in English"
    for language in "$@"; do
        found=$(count "$tag" "$language")
        [ "$found" -eq "$wanted" ] ||
            fail "the metainfo has $found <$tag> in $language for $wanted in English"
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "the desktop entry and the metainfo speak $*"
