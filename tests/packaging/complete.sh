#!/usr/bin/env bash
# Prints what the bash completion of zedovude-cli offers for a command line,
# one a line, sorted; the last word is the one being completed.
# Usage: complete.sh COMPLETION-FILE WORD...
set -uo pipefail
# shellcheck source=/dev/null
source "$1"
shift
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
handler=$(complete -p zedovude-cli | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
"$handler" zedovude-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
