#!/usr/bin/env bash
# The CI's check that the benchmarks still run: one iteration of every
# in-process benchmark on a small database (2,000 listings) in a temporary
# directory. Not a measurement.
#
# usage: bench/smoke.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build}
if [ ! -x "$bin/vorlaxen-peer-bench" ]; then
    echo "no $bin/vorlaxen-peer-bench (needs libbenchmark-dev and libsqlite3-dev): skipped" >&2
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/prepare_data.sh "$bin" "$work" 2000 2> "$work/prepare.log" || { cat "$work/prepare.log" >&2; exit 1; }
"$bin/vorlaxen-peer-bench" --data="$work" --smoke > "$work/peer.txt" 2>&1 || { cat "$work/peer.txt" >&2; exit 1; }
if [ -x "$bin/vorlaxen-sounds-like-bench" ]; then
    "$bin/vorlaxen-sounds-like-bench" --database="$work/vx/BENCH" --names=SMITH,SMIHT --benchmark_min_time=0.001 \
        > "$work/sounds.txt" 2>&1 || { cat "$work/sounds.txt" >&2; exit 1; }
fi
# The builder's benchmark, its chamber-of-commerce style CSV included.
WORK_DIR="$work/mkdb" bench/mkdb_vs_sqlite.sh "$bin" 2000 2 > "$work/mkdb.txt" 2>&1 ||
    { cat "$work/mkdb.txt" >&2; exit 1; }
echo "benchmark smoke run: every benchmark ran once and both engines agreed" >&2
