#!/usr/bin/env bash
# Makes the benchmark data once into a cache directory: the synthetic CSV,
# a vorlaxen database built from it, and an sqlite3 database of the same
# CSV with indexes on name, on (area code, phone) and on city. What is
# there already is kept; a file is made again only when it is missing, the
# CSV (and all made from it) when vorlaxen-gen would write other listings
# for its arguments (bench/generator_stamp.sh), the database when
# vorlaxen-mkdb's options or defaults changed.
#
# usage: bench/prepare_data.sh BUILD_DIR DATA_DIR [COUNT]
#   COUNT       listings (default 10000000)
#   GEN_FLAGS   (environment) extra options for vorlaxen-gen, e.g.
#               "--vocabulary small"
#   MKDB_FLAGS  (environment) extra options for vorlaxen-mkdb
#
# Leaves build times and peak memory in DATA_DIR/build-times.txt:
#   vorlaxen SECONDS PEAK_KIB / sqlite SECONDS PEAK_KIB
set -euo pipefail

bin=${1:?build directory}
data=${2:?data directory}
count=${3:-10000000}
mkdb_flags=${MKDB_FLAGS:-}
# shellcheck disable=SC2206
gen_args=(--count "$count" --seed 7 --format 2 ${GEN_FLAGS:-})
mkdir -p "$data"

# Runs a command and appends "NAME SECONDS PEAK_KIB" to the times file.
timed() {
    local name=$1
    shift
    /usr/bin/time -f "$name %e %M" -a -o "$data/build-times.new" "$@"
}

csv=$data/listings.csv
gen_stamp=$("$(dirname "$0")/generator_stamp.sh" "$bin" "${gen_args[@]}")
if [ ! -s "$csv" ] || [ "$(cat "$data/csv.stamp" 2>/dev/null)" != "$gen_stamp" ]; then
    echo "generating $count listings (vorlaxen-gen ${gen_args[*]}) ..." >&2
    rm -rf "$data/vx" "$data/listings.sqlite" "$data/build-times.txt" "$data/csv.gz.bytes" \
        "$data/csv.shape" "$data/csv.stamp" "$data/csv.count"
    "$bin/vorlaxen-gen" "${gen_args[@]}" > "$csv.tmp"
    mv "$csv.tmp" "$csv"
    echo "$gen_stamp" > "$data/csv.stamp"
fi

rm -f "$data/build-times.new"
# The options and the builder's defaults (its help text names them): a
# builder with other defaults builds the database again.
stamp="$gen_stamp $mkdb_flags $("$bin/vorlaxen-mkdb" --help | cksum)"
if [ ! -s "$data/vx/BENCH.MF" ] || [ "$(cat "$data/vx/options" 2>/dev/null)" != "$stamp" ]; then
    echo "building the vorlaxen database ..." >&2
    rm -rf "$data/vx"
    mkdir -p "$data/vx"
    # shellcheck disable=SC2086
    timed vorlaxen "$bin/vorlaxen-mkdb" --format 2 --title Bench $mkdb_flags "$csv" "$data/vx/BENCH" > /dev/null
    echo "$stamp" > "$data/vx/options"
fi

if [ ! -s "$data/listings.sqlite" ]; then
    echo "importing into sqlite3 and indexing name, phone and city ..." >&2
    rm -f "$data/listings.sqlite.tmp"
    cat > "$data/import.sql" <<SQL
.mode csv
.import '$csv' listings
CREATE INDEX listings_name ON listings(name);
CREATE INDEX listings_phone ON listings(area_code, phone);
SQL
    timed sqlite "$(command -v sqlite3)" "$data/listings.sqlite.tmp" ".read '$data/import.sql'"
    # The city index is not part of the timed build: the build is compared
    # with what our builder makes (name order and a telephone index).
    sqlite3 "$data/listings.sqlite.tmp" "CREATE INDEX listings_city ON listings(city);"
    mv "$data/listings.sqlite.tmp" "$data/listings.sqlite"
fi

if [ -s "$data/build-times.new" ]; then
    touch "$data/build-times.txt"
    # Keep the older line of a program that was not built again.
    while read -r name rest; do
        grep -v "^$name " "$data/build-times.txt" > "$data/build-times.tmp" || true
        echo "$name $rest" >> "$data/build-times.tmp"
        mv "$data/build-times.tmp" "$data/build-times.txt"
    done < "$data/build-times.new"
    rm -f "$data/build-times.new"
fi
