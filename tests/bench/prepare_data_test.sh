#!/usr/bin/env bash
# The benchmarks' data script keeps what it made while the generator would
# write the same listings, and makes the listings and everything built from
# them again when it would write others (here: other generator options).
#
#   bash prepare_data_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: prepare_data_test.sh BIN_DIR SHARED_DIR}
script=$(dirname "$0")/../../bench/prepare_data.sh

if ! command -v sqlite3 >/dev/null 2>&1; then
    echo "SKIP: sqlite3 is not installed, which the data script needs"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prepare() {  # GEN_FLAGS
    GEN_FLAGS=$1 "$script" "$bin_dir" "$work" 2000 2> "$work/prepare.log" ||
        { cat "$work/prepare.log"; echo "FAIL: the data script failed"; exit 1; }
}
files=(listings.csv vx/BENCH.MF listings.sqlite)
# Each file's modification time and name, a line each.
made() { (cd "$work" && stat -c '%Y %n' "${files[@]}"); }
names() { cut -d, -f1 "$work/listings.csv" | sort -u | md5sum; }

prepare ""
first=$(made)
census=$(names)
sleep 1.1  # a file made again has a later modification time
prepare ""
[ "$(made)" = "$first" ] || fail "the same generator's data was made again"
grep -q "generating" "$work/prepare.log" && fail "the same generator's listings were generated again"

prepare "--vocabulary small"
grep -q "generating" "$work/prepare.log" || fail "other listings did not make the CSV again"
[ "$(names)" != "$census" ] || fail "the CSV holds the same names after the generator changed"
for kept in $(comm -12 <(echo "$first" | sort) <(made | sort) | cut -d' ' -f2); do
    fail "$kept was not made again"
done
rows=$(sqlite3 "$work/listings.sqlite" "SELECT count(*) FROM listings")
[ "$rows" = 2000 ] || fail "the sqlite3 database holds $rows rows"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the data script: all checks passed"
