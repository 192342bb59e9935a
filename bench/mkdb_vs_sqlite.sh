#!/usr/bin/env bash
# Builds a database of synthetic listings with vorlaxen-mkdb and, beside
# it, imports the same CSV into sqlite3 and indexes name and phone; reports
# time, peak memory and bytes per listing of both. Then builds the same
# listings from a CSV in the style of a chamber-of-commerce list
# (chamber_style.awk: semicolons, one address column, accents, telephone
# numbers as (514) 555-1234) and compares its time with the build from the
# builder's own CSV: the goal is within 1.2 times.
#
# usage: bench/mkdb_vs_sqlite.sh [BUILD_DIR] [COUNT] [FORMAT]
#   BUILD_DIR  where vorlaxen-gen and vorlaxen-mkdb are (default: build)
#   COUNT      listings (default: 10000000)
#   FORMAT     database format 1, 2 or 3 (default: 2)
#   WORK_DIR   (environment) where to put the files (default: a fresh
#              directory under TMPDIR; it needs about 3 GB for 10 million)
set -euo pipefail
# shellcheck source=bench/timing.sh
. "$(dirname "$0")/timing.sh"

bin=${1:-build}
count=${2:-10000000}
format=${3:-2}

for program in vorlaxen-gen vorlaxen-mkdb; do
    if [ ! -x "$bin/$program" ]; then
        echo "no $bin/$program: build first (make build)" >&2
        exit 1
    fi
done
have_sqlite=yes
if ! command -v sqlite3 > /dev/null; then
    have_sqlite=no
    echo "sqlite3 is not installed; to compare with it: sudo apt-get install sqlite3" >&2
fi
have_time=yes
if [ ! -x /usr/bin/time ]; then
    have_time=no
    echo "/usr/bin/time is not installed, so peak memory is not measured; to measure it: sudo apt-get install time" >&2
fi

if [ -n "${WORK_DIR:-}" ]; then
    work=$WORK_DIR
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

# Runs a command; leaves its wall-clock seconds and peak memory (KiB) in
# $seconds and $peak_kib.
measure() {
    if [ "$have_time" = yes ]; then
        /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@"
        read -r seconds peak_kib < "$work/time.txt"
    else
        local start end
        start=$EPOCHREALTIME
        "$@"
        end=$EPOCHREALTIME
        seconds=$(awk -v us="$(timing_elapsed_us "$start" "$end")" 'BEGIN { printf "%.2f", us / 1000000 }')
        peak_kib=0
    fi
}

bytes_of() { du -cbL "$@" | tail -n 1 | cut -f 1; }  # -L: the files behind the generation links

report() {  # name seconds peak_kib bytes
    awk -v name="$1" -v s="$2" -v kib="$3" -v bytes="$4" -v n="$count" 'BEGIN {
        mem = kib > 0 ? sprintf("%10.1f", kib / 1024) : "         -"
        printf "%-28s %9.2f %s %14d %10.1f\n", name, s, mem, bytes, bytes / n
    }'
}

echo "generating $count listings (format $format) ..." >&2
measure sh -c "'$bin/vorlaxen-gen' --count $count --seed 1 --format $format > '$work/listings.csv'"
gen_seconds=$seconds
csv_bytes=$(bytes_of "$work/listings.csv")

echo "building with vorlaxen-mkdb ..." >&2
measure "$bin/vorlaxen-mkdb" --quiet --format "$format" --title "Benchmark" "$work/listings.csv" "$work/BENCH"
mkdb_seconds=$seconds
mkdb_kib=$peak_kib
mkdb_bytes=$(bytes_of "$work"/BENCH.*)

echo "rewriting the listings in the style of a chamber-of-commerce list ..." >&2
awk -f "$(dirname "$0")/chamber_style.awk" "$work/listings.csv" > "$work/chamber.csv"
echo "building with vorlaxen-mkdb from that ..." >&2
measure "$bin/vorlaxen-mkdb" --quiet --format "$format" --title "Benchmark" "$work/chamber.csv" "$work/CHAMBER"
chamber_seconds=$seconds
chamber_kib=$peak_kib
chamber_bytes=$(bytes_of "$work"/CHAMBER.*)
rm -f "$work/chamber.csv" "$work"/CHAMBER.*

if [ "$have_sqlite" = yes ]; then
    echo "importing into sqlite3 and indexing name and phone ..." >&2
    rm -f "$work/listings.sqlite"
    cat > "$work/import.sql" <<SQL
.mode csv
.import '$work/listings.csv' listings
CREATE INDEX listings_name ON listings(name);
CREATE INDEX listings_phone ON listings(area_code, phone);
SQL
    measure sqlite3 "$work/listings.sqlite" ".read '$work/import.sql'"
    sqlite_seconds=$seconds
    sqlite_kib=$peak_kib
    sqlite_bytes=$(bytes_of "$work/listings.sqlite")
fi

echo
echo "$count listings, format $format; CSV $csv_bytes bytes, generated in $gen_seconds s"
printf "%-28s %9s %10s %14s %10s\n" "" "seconds" "peak MiB" "bytes" "bytes/listing"
report "vorlaxen-mkdb (all files)" "$mkdb_seconds" "$mkdb_kib" "$mkdb_bytes"
report "vorlaxen-mkdb, chamber style" "$chamber_seconds" "$chamber_kib" "$chamber_bytes"
if [ "$have_sqlite" = yes ]; then
    report "sqlite3 import + 2 indexes" "$sqlite_seconds" "$sqlite_kib" "$sqlite_bytes"
fi
awk -v a="$chamber_seconds" -v b="$mkdb_seconds" 'BEGIN {
    ratio = b > 0 ? a / b : 0
    printf "chamber-of-commerce style CSV: %.2f x the build from the builder'"'"'s own CSV (goal: at most 1.2)\n", ratio
}'
