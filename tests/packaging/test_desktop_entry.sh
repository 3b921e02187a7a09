#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo in German as in English: the
# name, the generic name and the comment of the entry, and the summary of the
# metainfo, each translated (a German text, not the English copied), and both
# files valid for the desktops' own tools where they are installed.
# Usage: test_desktop_entry.sh ENTRY.desktop METAINFO.xml
set -uo pipefail
entry=$1 metainfo=$2
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"


# The value of KEY in the [Desktop Entry] group, "" when missing.
value() {
    awk -v key="$1" -F= '/^\[/ { group = $0; next }
        group == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; exit }' "$entry"
}

for key in Name GenericName Comment Keywords; do
    english=$(value "$key") german=$(value "$key[de]")
    check "$key[de] is there" test -n "$german"
    # A name may stay as it is; words and sentences are translated.
    [[ $key == Name ]] || check "$key[de] is German, not the English '$english'" test "$german" != "$english"
done
check "Comment[de] reads as German (got '$(value 'Comment[de]')')" grep -qE '\<(das|des|ersetzen)\>' <<<"$(value 'Comment[de]')"
check "no key is given twice" test -z "$(grep -oE '^[^=#]+=' "$entry" | sort | uniq -d)"

summary_de=$(xmllint --xpath 'string(/component/summary[@xml:lang="de"])' "$metainfo" 2>/dev/null)
summary=$(xmllint --xpath 'string(/component/summary[not(@xml:lang)])' "$metainfo" 2>/dev/null)
check "the metainfo has a German summary" test -n "$summary_de"
check "the German summary is not the English '$summary'" test "$summary_de" != "$summary"
check "the German summary is the entry's German comment" test "$summary_de" = "$(value 'Comment[de]')"

if command -v desktop-file-validate >/dev/null; then
    check "desktop-file-validate: no message ($(desktop-file-validate "$entry" 2>&1))" \
        test -z "$(desktop-file-validate "$entry" 2>&1)"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1)
    check "appstreamcli validate --pedantic: no remark ($out)" bash -c '! grep -qE "^[EWIP]:" <<<"$1"' _ "$out"
fi

checks_done
