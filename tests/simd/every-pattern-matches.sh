#!/usr/bin/env bash
# Each pattern of a GoogleTest filter names at least one test of the program: a pattern that matches
# nothing (a renamed suite, a typo) would quietly leave its tests unrun on every forced path.
#   every-pattern-matches.sh TEST_PROGRAM 'Suite.*:*Pattern*:...'
set -euo pipefail
program=$1 filter=$2
status=0
IFS=: read -ra patterns <<< "$filter"
for pattern in "${patterns[@]}"; do
    count=$("$program" --gtest_list_tests "--gtest_filter=$pattern" | grep -c '^  ' || true)
    echo "$pattern: $count tests"
    [[ $count -gt 0 ]] || { echo "  matches no test"; status=1; }
done
exit $status
