#!/usr/bin/env bash
# Prints the test command's stage table from its record (scripts/report.sh):
#   scripts/report-table.sh RECORD TOTAL_SECONDS
set -euo pipefail
record="$1"
total="$2"

awk -v total="$total" '
    function minutes(s) { return sprintf("%d:%02d", s / 60, s % 60) }
    function flush() {
        if (name == "") return
        rate = (hits + misses) ? sprintf("%.1f %% of %d", 100 * hits / (hits + misses), hits + misses) : "-"
        printf "| %-40s | %6s | %6s | %6s | %5d | %6d | %-16s |\n", name, minutes(wall), minutes(build), minutes(tests), run, passed, rate
        all_run += run; all_passed += passed
    }
    BEGIN {
        print ""
        printf "| %-40s | %6s | %6s | %6s | %5s | %6s | %-16s |\n", "stage", "wall", "build", "tests", "run", "passed", "cache hits"
        print "|------------------------------------------|--------|--------|--------|-------|--------|------------------|"
    }
    $1 == "stage" { flush(); name = substr($0, 7); wall = build = tests = run = passed = hits = misses = 0 }
    $1 == "build" { build += $2 }
    $1 == "tests" { tests += $2; run += $3; passed += $4 }
    $1 == "cache" { hits += $2; misses += $3 }
    $1 == "wall"  { wall = $2 }
    END {
        flush()
        printf "| %-40s | %6s | %6s | %6s | %5d | %6d | %-16s |\n", "whole run", minutes(total), "", "", all_run, all_passed, ""
    }
' "$record"
