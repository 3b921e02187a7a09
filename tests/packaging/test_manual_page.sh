#!/usr/bin/env bash
# A manual page as man shows it: it renders without a warning, has the
# sections a user looks for, says what is asked of it, and its SEE ALSO names
# the other pages, never itself.
# Usage: test_manual_page.sh PAGE.1.gz SECTION... -- WORD... -- PAGE...
#   SECTION  headings the page must have, in this order
#   WORD     texts the page must show (an option, a command, a variable)
#   PAGE     the pages SEE ALSO must name
set -uo pipefail
page=$1
shift
name=$(basename "$page" .1.gz)
label=$name
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"


sections=() words=() others=()
while [[ $# -gt 0 && $1 != -- ]]; do sections+=("$1"); shift; done
shift
while [[ $# -gt 0 && $1 != -- ]]; do words+=("$1"); shift; done
shift
others=("$@")

warnings=$(mktemp)
text=$(zcat "$page" | LC_ALL=C groff -man -Tascii -ww -P-cbou 2>"$warnings")
check "renders without a warning: $(cat "$warnings")" test ! -s "$warnings"
rm -f "$warnings"

# The headings, in order, as they stand at the margin.
mapfile -t headings < <(grep -E '^[A-Z][A-Z ]+$' <<<"$text")
in_order() {
    local next=0 section i
    for section in "${sections[@]}"; do
        for ((i = next; i < ${#headings[@]}; ++i)); do
            [[ ${headings[i]} == "$section" ]] && break
        done
        ((i < ${#headings[@]})) || return 1
        next=$((i + 1))
    done
}
check "has the sections ${sections[*]} in order (has: ${headings[*]})" in_order

# The section's text: from its heading to the next one.
section() {
    awk -v heading="$1" '/^[A-Z][A-Z ]+$/ { inside = ($0 == heading); next } inside' <<<"$text"
}

for word in "${words[@]}"; do
    check "shows '$word'" grep -qF -- "$word" <<<"$text"
done

see_also=$(section "SEE ALSO")
for other in "${others[@]}"; do
    check "SEE ALSO names $other(1)" grep -qF "$other(1)" <<<"$see_also"
done
check "SEE ALSO does not name the page itself" bash -c '! grep -qE "(^|[ ,])$1\(1\)" <<<"$2"' _ "$name" "$see_also"
check "ENVIRONMENT says something" grep -q '[a-z]' <<<"$(section ENVIRONMENT)"
check "EXAMPLES shows $name run" grep -qF "$name" <<<"$(section EXAMPLES)"

checks_done
