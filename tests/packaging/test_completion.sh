#!/usr/bin/env bash
# The bash completion of zedovude-cli, sourced as bash-completion would and
# asked for a table of command lines. The serial devices expected are listed
# with ls, the files are laid out here.
# Usage: test_completion.sh COMPLETION-FILE
set -uo pipefail
# shellcheck source=/dev/null
source "$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir pictures
touch logo.bmp SHOUT.BMP 'my logo.bmp' notes.txt photo.png pictures/inner.bmp

passed=0 failed=0

# The words of a command line, the last one being completed.
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    local handler
    handler=$(complete -p zedovude-cli | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$handler" zedovude-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

expect() { # name expected-lines words...
    local name=$1 expected=$2
    shift 2
    local actual
    actual=$(complete_words "$@")
    expected=$(printf '%s' "$expected" | sed '/^$/d' | sort)
    if [[ $actual == "$expected" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$name" "${expected//$'\n'/ }" "${actual//$'\n'/ }"
    fi
}

lines() { printf '%s\n' "$@"; }
devices() { ls -d /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/serial/by-id/* 2>/dev/null; }

expect 'every command and option' "$(lines check packets preview send convert ports --help --version)" zedovude-cli ''
expect 'commands by prefix' "$(lines packets ports preview)" zedovude-cli p
expect 'an option at the start' "$(lines --help --version)" zedovude-cli --
expect 'send options' "$(lines --port --all --watch --new-only --log --help)" zedovude-cli send logo.bmp -
expect 'a folder or the logo after --watch' "$(lines logo.bmp SHOUT.BMP 'my logo.bmp' pictures)" \
    zedovude-cli send --watch ''
expect 'any file for the log' "$(lines logo.bmp SHOUT.BMP 'my logo.bmp' notes.txt photo.png pictures)" \
    zedovude-cli send logo.bmp --watch --log ''
expect 'check has only --help' "$(lines --help)" zedovude-cli check --
expect 'ports for --port' "$(lines com1 com2 com3 com4; devices)" zedovude-cli send logo.bmp --port ''
expect 'com names by prefix' "$(lines com1 com2 com3 com4)" zedovude-cli send logo.bmp --port c
expect 'devices by prefix' "$(devices | grep '^/dev/tty')" zedovude-cli send logo.bmp --port /dev/tty
expect 'BMP files and folders' "$(lines logo.bmp SHOUT.BMP 'my logo.bmp' pictures)" zedovude-cli check ''
expect 'BMP files by prefix' "$(lines 'my logo.bmp')" zedovude-cli preview m
expect 'into a folder' "$(lines pictures/inner.bmp)" zedovude-cli send pictures/
expect 'after --port its value, files again' "$(lines logo.bmp)" zedovude-cli send --port com1 l
expect 'convert takes any picture' \
    "$(lines logo.bmp SHOUT.BMP 'my logo.bmp' notes.txt photo.png pictures)" zedovude-cli convert ''
expect 'after -- only files' "$(lines logo.bmp)" zedovude-cli check -- l
expect 'after -- no options' '' zedovude-cli check -- --h
expect 'a value after =, by prefix' "$(lines floyd-steinberg)" zedovude-cli convert --dither = fl
expect 'a number is not a file' '' zedovude-cli convert --brightness ''
expect 'gravities' "$(lines attention center)" zedovude-cli convert photo.png --gravity ''
expect 'a crop geometry is not a file' '' zedovude-cli convert photo.png --crop ''
expect 'ports takes no file' '' zedovude-cli ports ''
expect 'an unknown command gets nothing' '' zedovude-cli frobnicate ''

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
