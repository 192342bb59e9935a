#!/usr/bin/env bash
# Runs every fuzz target for a given time, a few side by side.
#
#   tests/fuzz/run.sh BUILD_DIR SECONDS [PARALLEL] [TARGET...]
#
# Each target starts from its seeds (made by the build), the regression
# inputs kept in tests/fuzz/regressions/<target>/ and what earlier runs
# found (BUILD_DIR/fuzz-corpus/<target>/, where new inputs go). An input
# that breaks a rule or makes a sanitizer report ends the run of that
# target: the input is saved as BUILD_DIR/fuzz-findings/<target>-crash-*
# and the script fails. Add such an input to the regressions folder once
# the fault is mended.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
parallel=${3:-2}
shift $(($# >= 3 ? 3 : $#))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(info_file keyed_record_file listing_codec tables database catalog_file key_decoder mkdb_csv lookup_help sound_index)
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=1
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}:halt_on_error=1
mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"

run_one() {
    local target=$1 corpus="$build/fuzz-corpus/$1"
    local regressions="$here/regressions/$1" seeds="$build/fuzz-seeds/$1"
    mkdir -p "$corpus" "$regressions" "$seeds"
    # A single input must never take long: -timeout stops one that loops.
    # It is generous, so that a busy machine does not pass for a hang.
    "$build/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -artifact_prefix="$build/fuzz-findings/$target-" -print_final_stats=1 \
        "$corpus" "$seeds" "$regressions" >"$build/fuzz-logs/$target.log" 2>&1
    local status=$?
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-logs/$target.log" | grep -o '[0-9]*$')
    if [ $status -eq 0 ]; then
        echo "fuzz $target: ${seconds} s, ${runs:-?} inputs, nothing found"
    else
        echo "fuzz $target: FAILED (status $status), see $build/fuzz-logs/$target.log"
        grep -E "rule broken|ERROR: |SUMMARY|runtime error" "$build/fuzz-logs/$target.log" | head -5
    fi
    return $status
}

failed=0
running=0
pids=()
for target in "${targets[@]}"; do
    run_one "$target" &
    pids+=($!)
    running=$((running + 1))
    if [ $running -ge "$parallel" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [ $running -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
