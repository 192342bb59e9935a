#!/usr/bin/env bash
# The two look-ups a user makes most, as whole processes that each open
# the database afresh: vorlaxen-find and the sqlite3 shell side by side,
# round by round, on the data that bench/prepare_data.sh made, on bash's
# own clock (bench/timing.sh). Prints the median of each and our time as a multiple of sqlite3's.
#
# usage: bench/lookups_vs_sqlite.sh [BUILD_DIR] [ROUNDS]
#   BUILD_DIR            where vorlaxen-find is (default: build)
#   ROUNDS               runs of each command (default: 201)
#   VORLAXEN_BENCH_DIR   (environment) the data (default: BUILD_DIR/bench-data)
set -euo pipefail
# shellcheck source=bench/timing.sh
. "$(dirname "$0")/timing.sh"

bin=${1:-build}
rounds=${2:-201}
data=${VORLAXEN_BENCH_DIR:-$bin/bench-data}
db=$data/vx/BENCH.zkt
sqlite_db=$data/listings.sqlite

if [ ! -x "$bin/vorlaxen-find" ]; then
    echo "no $bin/vorlaxen-find: build first (make build)" >&2
    exit 1
fi
if ! command -v sqlite3 > /dev/null; then
    echo "sqlite3 is missing: see the README's install line" >&2
    exit 1
fi
if [ ! -f "$db" ] || [ ! -f "$sqlite_db" ] || [ ! -f "$data/listings.csv" ]; then
    echo "no benchmark data in $data: run make bench once, or set VORLAXEN_BENCH_DIR" >&2
    exit 1
fi

# The telephone number of the CSV's first listing, as bench/run.sh takes it.
IFS=, read -r area number < <(sed -n 2p "$data/listings.csv" | cut -d, -f9,10)

timing_command find_phone "$bin/vorlaxen-find" --db "$db" --phone "$area$number"
timing_command sqlite_phone sqlite3 -readonly "$sqlite_db" ".parameter set @a '$area'" ".parameter set @p '$number'" \
    "SELECT * FROM listings WHERE area_code = @a AND phone = @p"
timing_command find_name "$bin/vorlaxen-find" --db "$db" --name "SMITH J" --max 12
timing_command sqlite_name sqlite3 -readonly "$sqlite_db" ".parameter set @f 'SMITH J'" ".parameter set @t 'SMITH K'" \
    "SELECT * FROM listings WHERE name >= @f AND name < @t ORDER BY name LIMIT 12"
keys=(find_phone sqlite_phone find_name sqlite_name)

timing_output=$(mktemp)
trap 'rm -f "$timing_output"' EXIT
timing_rounds "$rounds" "${keys[@]}"

declare -A median
for key in "${keys[@]}"; do median[$key]=$(timing_median_ms "$key"); done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "medians of $rounds rounds, milliseconds (vorlaxen-find as a multiple of sqlite3):"
printf '  %-20s vorlaxen-find %s, sqlite3 %s (%sx)\n' "phone $area$number:" \
    "${median[find_phone]}" "${median[sqlite_phone]}" "$(ratio "${median[find_phone]}" "${median[sqlite_phone]}")"
printf '  %-20s vorlaxen-find %s, sqlite3 %s (%sx)\n' 'name "SMITH J", 12:' \
    "${median[find_name]}" "${median[sqlite_name]}" "$(ratio "${median[find_name]}" "${median[sqlite_name]}")"
