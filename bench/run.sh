#!/usr/bin/env bash
# "make bench": our programs against the tools a user would pick instead,
# on the same generated listings, in one run on one machine; writes
# bench/RESULTS.md.
#
#   1. bench/prepare_data.sh makes the data once into the cache directory
#      (VORLAXEN_BENCH_DIR, default BUILD_DIR/bench-data): the CSV, our
#      database, an sqlite3 database with indexes on name, (area code,
#      phone) and city. Later runs reuse them.
#   2. vorlaxen-peer-bench times our engine and the SQLite library in
#      process (Google Benchmark, medians of repetitions).
#   3. Whole processes side by side: vorlaxen-find, the sqlite3 shell, and
#      grep -cF and rg -cF over the CSV, round by round; the median of
#      RUNS runs each.
#   4. bench/sounds_like_vs_postgres.sh: the search by sound and spelling
#      against PostgreSQL 15 (a server of its own), its own section.
#
# usage: bench/run.sh [BUILD_DIR]
#   BENCH_COUNT  listings (default 10000000)
#   RUNS         runs of each whole process (default 11)
#   RESULTS      where to write the results (default bench/RESULTS.md)
#   GEN_FLAGS    extra options for vorlaxen-gen (e.g. "--vocabulary small")
#   MKDB_FLAGS   extra options for vorlaxen-mkdb
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/timing.sh
. bench/timing.sh

bin=${1:-build}
data=${VORLAXEN_BENCH_DIR:-$bin/bench-data}
count=${BENCH_COUNT:-10000000}
runs=${RUNS:-11}
results=${RESULTS:-bench/RESULTS.md}

for program in vorlaxen-gen vorlaxen-mkdb vorlaxen-find vorlaxen-peer-bench; do
    if [ ! -x "$bin/$program" ]; then
        echo "no $bin/$program: build first (make build; the bench needs libbenchmark-dev and libsqlite3-dev)" >&2
        exit 1
    fi
done
for tool in sqlite3 rg grep gzip /usr/bin/time; do
    if ! command -v "$tool" > /dev/null; then
        echo "$tool is missing: see the README's install line" >&2
        exit 1
    fi
done

bench/prepare_data.sh "$bin" "$data" "$count"
csv=$data/listings.csv
db=$data/vx/BENCH.zkt
sqlite_db=$data/listings.sqlite

# ---- in process ----
echo "in-process benchmarks ..." >&2
"$bin/vorlaxen-peer-bench" --data="$data" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv > "$data/peer.csv" 2> "$data/peer.log"

# The search screen's first page after Enter, on the same database (the
# screen's own benchmark, when it is built), and Enter, PgDn and the count
# itself while a search's count runs on its thread.
first_page_filter='FirstPageAfterEnter|WhileCounting|CountOnItsThread'
if [ -x "$bin/vorlaxen-first-page-bench" ]; then
    "$bin/vorlaxen-first-page-bench" --database="$(cd "$data/vx" && pwd)/BENCH" --benchmark_filter="$first_page_filter" \
        --benchmark_repetitions=5 --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv > "$data/first-page.csv" 2> "$data/first-page.log" || true
fi
# The median of one of the screen's benchmarks, in its own unit: the wall
# time (column 3), or with cpu the screen thread's processor time (column 4).
screen_median() {
    local column=3
    [ "${2:-}" = cpu ] && column=4
    awk -F, -v name="\"$1_median\"" -v c="$column" '$1 == name { printf "%.1f", $c }' "$data/first-page.csv" 2>/dev/null
}
first_page_us=$(screen_median FirstPageAfterEnter)

# The median time of one benchmark in microseconds.
in_process_us() {
    awk -F, -v name="\"$1_median\"" '$1 == name { printf "%.1f", $3 }' "$data/peer.csv"
}

# ---- whole processes ----

find_cmd=("$bin/vorlaxen-find" --db "$db")
sqlite_cmd=(sqlite3 -readonly "$sqlite_db")

# The words of a command as one would type them: a word with characters
# the shell treats specially goes in double quotes, or in single quotes
# when it holds what double quotes would expand.
shell_words() {
    local word out=""
    for word in "$@"; do
        if [[ $word =~ ^[A-Za-z0-9_./=@%+:-]+$ ]]; then
            out+="$word "
        elif [[ ! $word =~ [\$\`\"\\!] ]]; then
            out+="\"$word\" "
        else
            out+="'${word//\'/\'\\\'\'}' "
        fi
    done
    echo "${out% }"
}

# The commands are run round by round, each once per round, so that the
# load of the machine at any moment falls on all of them alike
# (bench/timing.sh); each figure is the median of its RUNS wall-clock times
# in milliseconds. The output goes to a file, not to /dev/null, where grep
# stops at the first match.
keys=()
declare -A whole
declare -A line
timing_output=$data/out.tmp
measure() {  # key, command...
    local key=$1
    shift
    keys+=("$key")
    timing_command "$key" "$@"
    line[$key]=$(shell_words "$@")
}
run_rounds() {
    local key
    timing_rounds "$runs" "${keys[@]}"
    for key in "${keys[@]}"; do whole[$key]=$(timing_median_ms "$key"); done
}

echo "whole processes ($runs runs each) ..." >&2
cat "$csv" > /dev/null  # the CSV in the page cache, as our files are after the first run
measure find_substring "${find_cmd[@]}" --name " JACKS" --count
measure find_substring_1 "${find_cmd[@]}" --name " JACKS" --count --threads 1
measure rg_substring rg -c -F JACKS "$csv"
measure grep_substring grep -c -F JACKS "$csv"
measure sqlite_substring "${sqlite_cmd[@]}" ".parameter set @s 'JACKS'" \
    "SELECT count(*) FROM listings WHERE instr(name, @s) > 0"
measure find_city "${find_cmd[@]}" --city RICHMOND --count
measure sqlite_city "${sqlite_cmd[@]}" ".parameter set @c 'RICHMOND'" ".parameter set @d 'RICHMONE'" \
    "SELECT count(*) FROM listings WHERE city >= @c AND city < @d"
# The telephone number of the CSV's first listing.
IFS=, read -r area number < <(sed -n 2p "$csv" | cut -d, -f9,10)
if ! [[ $area$number =~ ^[0-9]{10}$ ]]; then
    echo "the CSV's first listing has no 10-digit telephone number" >&2
    exit 1
fi
measure find_phone "${find_cmd[@]}" --phone "$area$number"
measure sqlite_phone "${sqlite_cmd[@]}" ".parameter set @a '$area'" ".parameter set @p '$number'" \
    "SELECT * FROM listings WHERE area_code = @a AND phone = @p"
measure find_prefix "${find_cmd[@]}" --name "SMITH J" --max 12
measure sqlite_prefix "${sqlite_cmd[@]}" ".parameter set @f 'SMITH J'" ".parameter set @t 'SMITH K'" \
    "SELECT * FROM listings WHERE name >= @f AND name < @t ORDER BY name LIMIT 12"
run_rounds

# The counts each side gives, to show that they count the same thing.
found_substring=$("${find_cmd[@]}" --name " JACKS" --count)
rg_lines=$(rg -c -F JACKS "$csv")
sqlite_substring_rows=$("${sqlite_cmd[@]}" ".parameter set @s 'JACKS'" \
    "SELECT count(*) FROM listings WHERE instr(name, @s) > 0")
found_city=$("${find_cmd[@]}" --city RICHMOND --count)

# ---- build and size ----
read -r _ vx_build_s vx_build_kib < <(grep '^vorlaxen ' "$data/build-times.txt")
read -r _ sqlite_build_s sqlite_build_kib < <(grep '^sqlite ' "$data/build-times.txt")
# The builder's memory budget in MiB: its default, or what MKDB_FLAGS gives.
budget_mib=256
if [[ " ${MKDB_FLAGS:-} " =~ --memory[=\ ]([0-9]+)([KMG]?) ]]; then
    case ${BASH_REMATCH[2]} in
        G) budget_mib=$((BASH_REMATCH[1] * 1024)) ;;
        M) budget_mib=${BASH_REMATCH[1]} ;;
        *) budget_mib=$(awk -v n="${BASH_REMATCH[1]}" -v u="${BASH_REMATCH[2]}" \
            'BEGIN { printf "%.2f", (u == "K" ? n / 1024 : n / 1048576) }') ;;
    esac
fi
# A database's names are links into its current generation: count what
# they point to.
vx_bytes=$(du -cbL "$data"/vx/BENCH.* | tail -n 1 | cut -f 1)
if [ ! -s "$data/csv.gz.bytes" ]; then
    echo "measuring gzip -6 of the CSV ..." >&2
    gzip -6 -c "$csv" | wc -c > "$data/csv.gz.bytes"
fi
gzip_bytes=$(cat "$data/csv.gz.bytes")
sqlite_bytes=$(stat -c %s "$sqlite_db")
csv_bytes=$(stat -c %s "$csv")
# What the listings hold: distinct first words of a name, streets, places.
if [ ! -s "$data/csv.shape" ]; then
    echo "counting the listings' distinct names, streets and places ..." >&2
    bench/listing_shape.sh "$csv" > "$data/csv.shape"
fi
shape() { tr ' ' '\n' < "$data/csv.shape" | sed -n "s/^$1=//p"; }

# ---- the report ----
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
holds() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "yes" : "**no**") }'; }
row() {  # work, ours, peer, ratio goal (or empty)
    local r
    r=$(ratio "$2" "$3")
    if [ -n "$5" ]; then
        echo "| $1 | $2 | $4 $3 | $r | ≤ $5: $(holds "$r" "$5") |"
    else
        echo "| $1 | $2 | $4 $3 | $r | |"
    fi
}

cpu=$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)
{
    echo "# Benchmark results"
    echo
    echo "Written by \`make bench\` (bench/run.sh) on $(date -u '+%Y-%m-%d %H:%M UTC'), commit"
    echo "$(git rev-parse --short HEAD 2>/dev/null || echo unknown); $(nproc) of the machine's $(nproc --all) cores available to it ($cpu),"
    echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)."
    echo
    echo "Data: \`vorlaxen-gen --count $count --seed 7 --format 2${GEN_FLAGS:+ $GEN_FLAGS}\` ($csv_bytes bytes of CSV:"
    echo "$(shape first_words) distinct first words of a name, $(shape street_names) street names,"
    echo "$(shape streets_in_their_place) streets in $(shape cities_with_state) places of $(shape cities) town names),"
    echo "our database built by \`vorlaxen-mkdb --format 2 --title Bench ${MKDB_FLAGS:-}\` (default"
    echo "parameters unless shown), SQLite $(sqlite3 --version | cut -d' ' -f1) with indexes on name,"
    echo "(area_code, phone) and city. Times are medians; in process: Google Benchmark,"
    echo "5 repetitions, the database opened beforehand; whole process: $runs rounds in"
    echo "which every command runs once, files in the page cache."
    echo
    echo "## In process (microseconds)"
    echo
    echo "| work | vorlaxen | peer | ratio | goal |"
    echo "|---|---|---|---|---|"
    row "name-prefix first page (12)" "$(in_process_us NamePrefixFirstPage/vorlaxen)" \
        "$(in_process_us NamePrefixFirstPage/sqlite)" "SQLite, name index" 0.5
    row "reverse phone look-up (10 digits)" "$(in_process_us ReversePhone/vorlaxen)" \
        "$(in_process_us ReversePhone/sqlite)" "SQLite, (area, phone) index" 0.5
    row "city count (RICHMOND)" "$(in_process_us CityCount/vorlaxen)" "$(in_process_us CityCount/sqlite)" \
        "SQLite, city index" 0.5
    row "name-substring count (JACKS), one thread" "$(in_process_us NameSubstringCount/vorlaxen)" \
        "$(in_process_us NameSubstringCount/sqlite)" "SQLite, instr() scan" ""
    row "SIC-code count (5812)" "$(in_process_us SicCount/vorlaxen)" "$(in_process_us SicCount/sqlite)" \
        "SQLite, instr() scan" ""
    row "export 100,000 listings, Delimited ASCII" "$(in_process_us Export100k/vorlaxen)" \
        "$(in_process_us Export100k/sqlite)" "SQLite, name index" ""
    if [ -n "$first_page_us" ]; then
        echo "| search screen, first page after Enter (name SMITH) | $first_page_us | | | < 5000: $(holds "$first_page_us" 5000) |"
    fi
    for search in substring:"name substring JACKS" city:"city RICHMOND"; do
        key=${search%%:*}
        what=${search#*:}
        enter_us=$(screen_median "FirstPageWhileCounting/$key")
        pgdn_us=$(screen_median "PageDownWhileCounting/$key")
        if [ -n "$enter_us" ]; then
            echo "| search screen, Enter while the last count runs ($what); peer column: the screen thread's processor time | $enter_us | $(screen_median "FirstPageWhileCounting/$key" cpu) | | < 5000: $(holds "$enter_us" 5000) |"
        fi
        if [ -n "$pgdn_us" ]; then
            echo "| search screen, PgDn onto new listings while the count runs ($what); peer column: processor time | $pgdn_us | $(screen_median "PageDownWhileCounting/$key" cpu) | | < 2000: $(holds "$pgdn_us" 2000) |"
        fi
    done
    echo
    echo "## Whole process (milliseconds)"
    echo
    echo "| work | vorlaxen-find | peer | ratio | goal |"
    echo "|---|---|---|---|---|"
    row "name-substring count" "${whole[find_substring]}" "${whole[rg_substring]}" "rg -c -F" 1.0
    row "name-substring count, one thread" "${whole[find_substring_1]}" "${whole[rg_substring]}" "rg -c -F" 2.0
    row "name-substring count" "${whole[find_substring]}" "${whole[grep_substring]}" "grep -c -F" ""
    row "name-substring count" "${whole[find_substring]}" "${whole[sqlite_substring]}" "sqlite3 shell, instr()" ""
    row "city count" "${whole[find_city]}" "${whole[sqlite_city]}" "sqlite3 shell, city index" ""
    row "reverse phone look-up" "${whole[find_phone]}" "${whole[sqlite_phone]}" "sqlite3 shell" 1.0
    row "name-prefix first page (12)" "${whole[find_prefix]}" "${whole[sqlite_prefix]}" "sqlite3 shell" 1.0
    # The screen's count on its thread (in process, from the first page to
    # the total) against the whole vorlaxen-find --count.
    count_substring_ms=$(screen_median "CountOnItsThread/substring/manual_time")
    count_city_ms=$(screen_median "CountOnItsThread/city/manual_time")
    if [ -n "$count_substring_ms" ]; then
        row "search screen's count on its thread, name substring (in process)" \
            "$count_substring_ms" "${whole[find_substring]}" "vorlaxen-find --count" 1.5
    fi
    if [ -n "$count_city_ms" ]; then
        row "search screen's count on its thread, city (in process)" \
            "$count_city_ms" "${whole[find_city]}" "vorlaxen-find --count" 1.5
    fi
    echo
    echo "Counts: vorlaxen-find counts $found_substring listings whose name holds JACKS (SQLite:"
    echo "$sqlite_substring_rows); rg and grep count the $rg_lines CSV lines that hold it anywhere."
    echo "City RICHMOND (and the towns that begin with it): $found_city listings."
    echo
    echo "## Build and size"
    echo
    echo "| | vorlaxen | peer | ratio | goal |"
    echo "|---|---|---|---|---|"
    row "build, seconds" "$vx_build_s" "$sqlite_build_s" "sqlite3 import + name and phone indexes" 0.5
    vx_peak_mib=$(awk -v k="$vx_build_kib" 'BEGIN { printf "%.0f", k / 1024 }')
    echo "| build, peak MiB | $vx_peak_mib | $(awk -v k="$sqlite_build_kib" 'BEGIN { printf "%.0f", k / 1024 }') | | within --memory ($budget_mib MiB): $(holds "$vx_peak_mib" "$budget_mib") |"
    row "size of all files, bytes" "$vx_bytes" "$gzip_bytes" "gzip -6 of the CSV" 0.85
    echo "| | | $sqlite_bytes the sqlite3 file (with the city index) | $(ratio "$vx_bytes" "$sqlite_bytes") | |"
    echo
    echo "## Command lines"
    echo
    echo '```'
    for key in find_substring find_substring_1 rg_substring grep_substring sqlite_substring find_city sqlite_city \
        find_phone sqlite_phone find_prefix sqlite_prefix; do
        echo "${line[$key]}"
    done
    echo "$bin/vorlaxen-peer-bench --data=$data --benchmark_repetitions=5 --benchmark_min_time=0.2"
    echo "$bin/vorlaxen-first-page-bench --database=$data/vx/BENCH --benchmark_filter='$first_page_filter'"
    echo "$bin/vorlaxen-mkdb --format 2 --title Bench ${MKDB_FLAGS:-}$csv $data/vx/BENCH"
    echo "sqlite3 $sqlite_db '.read $data/import.sql'   # .import of the CSV, indexes on name and (area_code, phone)"
    echo "gzip -6 -c $csv | wc -c"
    echo '```'
    if [ -f bench/RESULTS-notes.md ]; then
        echo
        cat bench/RESULTS-notes.md
    fi
    # The scale run's section (bench/scale.sh) stays as it was.
    if [ -f "$results" ]; then
        sed -n '/^<!-- scale run: written by make bench-scale/,/^<!-- end of the scale run -->/p' "$results" |
            { IFS= read -r first && { echo; echo "$first"; cat; }; } || true
    fi
} > "$results.new"
mv "$results.new" "$results"
echo "wrote $results" >&2

# The search by sound and spelling against PostgreSQL, on the same data: a
# section of its own at the end of the results (it says so and stops where
# PostgreSQL is not installed).
RESULTS="$results" bench/sounds_like_vs_postgres.sh "$bin" "$data"
