# Sourced by the packaging tests: `check WHAT COMMAND...` counts COMMAND's
# success and prints "FAIL LABEL: WHAT" when it fails; `checks_done` prints
# the count and fails when any check did. Set `label` before the first check.
passed=0 failed=0

check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL ${label:+$label: }$what"
    fi
}

checks_done() {
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}
