#!/usr/bin/env bash
# The table behind vorlaxen-mkdb's default layout: builds the benchmark CSV
# with several block sizes, chunk lengths and key codings and reports, for
# each, the size of all files, the build time and the time of a
# name-substring count and a name-prefix first page (whole process,
# median of RUNS runs, on bash's own clock: bench/timing.sh).
#
# usage: bench/parameters.sh [BUILD_DIR]   (after make bench made the CSV)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/timing.sh
. bench/timing.sh
bin=${1:-build}
data=${VORLAXEN_BENCH_DIR:-$bin/bench-data}
runs=${RUNS:-5}
work=$data/parameters
mkdir -p "$work"

timing_output=$work/out.tmp
# The median of RUNS runs of one command, one after the other.
median_ms() {
    timing_command one "$@"
    timing_rounds "$runs" one
    timing_median_ms one 1
}

echo "| block size | blocks per chunk | directory entry | key coding | all files, bytes | build, s | substring count, ms | name-prefix page, ms |"
echo "|---|---|---|---|---|---|---|---|"
while read -r block chunk entry coding; do
    name="b${block}-c${chunk}-e${entry}${coding}"
    flags="--block-size $block --blocks-per-chunk $chunk --directory-entry-size $entry $coding"
    rm -rf "$work/$name"
    mkdir -p "$work/$name"
    # shellcheck disable=SC2086
    /usr/bin/time -f "%e" -o "$work/$name.time" "$bin/vorlaxen-mkdb" --format 2 --title P $flags \
        "$data/listings.csv" "$work/$name/P" > /dev/null
    bytes=$(du -cbL "$work/$name"/P.* | tail -n 1 | cut -f 1)
    sub=$(median_ms "$bin/vorlaxen-find" --db "$work/$name/P.zkt" --name " JACKS" --count)
    page=$(median_ms "$bin/vorlaxen-find" --db "$work/$name/P.zkt" --name "SMITH J" --max 12)
    echo "| $block | $chunk | $entry | ${coding#--} | $bytes | $(cat "$work/$name.time") | $sub | $page |"
    rm -rf "$work/$name"
done <<'LAYOUTS'
4096 16 1024 --byte-coding
4096 16 1024 --nibble
8192 8 1024 --byte-coding
8192 8 1024 --nibble
16384 4 1024 --nibble
32768 2 1024 --nibble
LAYOUTS
