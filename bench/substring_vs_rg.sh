#!/usr/bin/env bash
# The name-substring count against rg alone, quicker than "make bench":
# vorlaxen-find --count on its default threads and on one, and rg -c -F
# over the CSV the database was built from, round by round so that the
# machine's load falls on all three alike (bench/timing.sh). Prints the median wall-clock
# time of each and the ratios to rg (goals: 1.0x, and 2.0x on one thread).
#
#   bench/substring_vs_rg.sh DATA_DIR [BUILD_DIR]
#
# DATA_DIR holds listings.csv and the database vx/BENCH.zkt (as
# bench/prepare_data.sh makes them). TEXT (default JACKS) is looked for,
# RUNS (default 21) rounds are run.
set -euo pipefail
# shellcheck source=bench/timing.sh
. "$(dirname "$0")/timing.sh"

data=${1:?usage: bench/substring_vs_rg.sh DATA_DIR [BUILD_DIR]}
bin=${2:-$(dirname "$0")/../build}
text=${TEXT:-JACKS}
runs=${RUNS:-21}
# To a file, not /dev/null, where a grep may stop at the first match.
timing_output=$(mktemp)
trap 'rm -f "$timing_output"' EXIT

timing_command find_default "$bin/vorlaxen-find" --db "$data/vx/BENCH.zkt" --name " $text" --count
timing_command find_one_thread "$bin/vorlaxen-find" --db "$data/vx/BENCH.zkt" --name " $text" --count --threads 1
timing_command rg_count rg -c -F "$text" "$data/listings.csv"
names=(find_default find_one_thread rg_count)
cat "$data/listings.csv" "$data"/vx/* > /dev/null  # everything in the page cache
timing_rounds "$runs" "${names[@]}"
rg_ms=$(timing_median_ms rg_count 1)
for name in "${names[@]}"; do
    ms=$(timing_median_ms "$name" 1)
    printf '%-16s %8s ms  %5sx rg\n' "$name" "$ms" "$(awk -v a="$ms" -v b="$rg_ms" 'BEGIN { printf "%.2f", a / b }')"
done
echo "counted: $("$bin/vorlaxen-find" --db "$data/vx/BENCH.zkt" --name " $text" --count) listings"
