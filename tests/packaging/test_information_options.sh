#!/usr/bin/env bash
# A program's --version and --help, run as from a bare terminal: no display,
# no Qt platform chosen. Each must answer on standard output alone, at once,
# and exit 0; --version with exactly "NAME VERSION".
# Usage: test_information_options.sh PROGRAM "NAME VERSION"
set -uo pipefail
program=$1 expected_version=$2
name=$(basename "$program")
label=$name
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"


run() { # argument: sets out, err, status
    local errfile
    errfile=$(mktemp)
    out=$(env -i PATH=/usr/bin:/bin HOME="${HOME:-/tmp}" timeout 10 "$program" "$1" 2>"$errfile")
    status=$?
    err=$(cat "$errfile")
    rm -f "$errfile"
}

run --version
check "--version exits 0 (got $status)" test "$status" -eq 0
check "--version prints '$expected_version' (got '$out')" test "$out" = "$expected_version"
check "--version is silent on stderr (got '$err')" test -z "$err"

run --help
check "--help exits 0 (got $status)" test "$status" -eq 0
check "--help starts with 'Usage: $name'" grep -qx "Usage: $name\( .*\)\?" <<<"${out%%$'\n'*}"
check "--help lists --version" grep -q -- '--version' <<<"$out"
check "--help is silent on stderr (got '$err')" test -z "$err"

checks_done
