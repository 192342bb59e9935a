#!/usr/bin/env bash
# Searches by sound and spelling against PostgreSQL 15 with its contrib
# modules (fuzzystrmatch's dmetaphone, dmetaphone_alt and levenshtein,
# pg_trgm), on the same listings: make bench's data (DATA_DIR/listings.csv
# and the database DATA_DIR/vx/BENCH built from it).
#
# The script starts a server of its own: initdb into DATA_DIR/postgres,
# Unix socket only (no TCP port), stopped at the end. As root it runs the
# server as the postgres user the Debian package makes (the server refuses
# root). The listings are loaded once, in our database's record order (the
# name order) as their id, with expression indexes on the first word's
# dmetaphone and dmetaphone_alt (each with the id, so that the ids of one
# code come in order), a b-tree and a pg_trgm index on the first word, and
# a table of the distinct first words.
#
# Each PostgreSQL query is written to be fast: the matching ids gathered in
# a materialized CTE from the expression indexes, the first 12 of them
# sorted, then their rows (a plain "where <codes> order by id limit 12"
# walks the primary key instead). Compared:
#   - engine against engine: our search in process (Google Benchmark,
#     vorlaxen-sounds-like-bench, medians) against EXPLAIN (ANALYZE)'s
#     Execution Time (median of RUNS after a warm-up);
#   - whole processes: vorlaxen-find against psql -c, median of RUNS;
#   - that the listings agree: our first page and count against
#     PostgreSQL's answer to the same rule (codes or the spelling bound);
#   - vorlaxen-mkdb with the sound index against --no-sound-index: time and
#     the database's size;
#   - the program's first page after Enter for a sounds-like search
#     (vorlaxen-first-page-bench --name='~SMYTHE').
# The section is written into RESULTS (default bench/RESULTS.md) between
# its two marker lines, replacing what was there.
#
# usage: bench/sounds_like_vs_postgres.sh [BUILD_DIR] [DATA_DIR]
#   RUNS     runs of each measurement (default 7)
#   RESULTS  the results file (default bench/RESULTS.md)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/timing.sh
. bench/timing.sh

bin=${1:-build}
data=${2:-${VORLAXEN_BENCH_DIR:-$bin/bench-data}}
runs=${RUNS:-7}
results=${RESULTS:-bench/RESULTS.md}
begin_mark='<!-- sounds-like against PostgreSQL: bench/sounds_like_vs_postgres.sh -->'
end_mark='<!-- end of sounds-like against PostgreSQL -->'

# Replaces the section in the results file (or adds it at the end).
write_section() {
    local section=$1
    touch "$results"
    awk -v begin="$begin_mark" -v end="$end_mark" -v file="$section" '
        $0 == begin { skipping = 1; while ((getline line < file) > 0) print line; next }
        $0 == end { skipping = 0; next }
        !skipping { print }' "$results" > "$results.new"
    grep -qxF "$begin_mark" "$results.new" || cat "$section" >> "$results.new"
    mv "$results.new" "$results"
}

section=$(mktemp)
trap 'rm -f "$section"' EXIT

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$pg_bin" ] || [ ! -x "$pg_bin/initdb" ] || ! command -v psql > /dev/null; then
    echo "PostgreSQL is not installed (Debian: postgresql postgresql-contrib): the sounds-like comparison is skipped" >&2
    { echo "$begin_mark"; echo; echo "## Sounds-like search against PostgreSQL"; echo
      echo "Not measured: PostgreSQL is not installed here (Debian packages \`postgresql\`, \`postgresql-contrib\`)."
      echo; echo "$end_mark"; } > "$section"
    write_section "$section"
    exit 0
fi
for program in vorlaxen-find vorlaxen-mkdb vorlaxen-sounds-like-bench; do
    [ -x "$bin/$program" ] || { echo "no $bin/$program: build first" >&2; exit 1; }
done
db=$data/vx/BENCH
[ -s "$data/listings.csv" ] && [ -e "$db.MF" ] || { echo "no data in $data: run make bench (or bench/prepare_data.sh) first" >&2; exit 1; }
data=$(cd "$data" && pwd)
db=$data/vx/BENCH

# ---- the server ----
pg=$data/postgres
mkdir -p "$pg"
as_postgres() {
    if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
[ "$(id -u)" = 0 ] && chown postgres "$pg"
if [ ! -s "$pg/data/PG_VERSION" ]; then
    as_postgres "$pg_bin/initdb" -D "$pg/data" -A trust -U postgres --no-sync > "$pg/initdb.log"
fi
as_postgres "$pg_bin/pg_ctl" -D "$pg/data" -l "$pg/server.log" -w \
    -o "-c listen_addresses='' -k $pg -c shared_buffers=1GB -c work_mem=256MB -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start > /dev/null
stop_server() { as_postgres "$pg_bin/pg_ctl" -D "$pg/data" -m fast -w stop > /dev/null 2>&1 || true; rm -f "$section"; }
trap stop_server EXIT
psql_cmd=(psql -h "$pg" -U postgres -X -q -A -t -v ON_ERROR_STOP=1 -d postgres)
sql() { "${psql_cmd[@]}" -c "$1"; }

# ---- the listings, loaded once per database build ----
stamp=$(stat -c '%s %Y' "$db.MF")
if [ "$(sql "select stamp from bench_stamp" 2>/dev/null || true)" != "$stamp" ]; then
    echo "loading the listings into PostgreSQL ..." >&2
    sql "create extension if not exists fuzzystrmatch; create extension if not exists pg_trgm;
         drop table if exists listings, words, bench_stamp;
         create table listings (id integer primary key, name text not null, city text, state text, phone text);"
    # Our record order is the id: the dump lists the listings in it.
    "$bin/vorlaxen-find" --dump "$db" --format delimited |
        awk -F'"' 'BEGIN { OFS = "\t" } { gsub(/\t/, " "); gsub(/\\/, "\\\\"); print NR - 1, $2, "", "", "" }' |
        "${psql_cmd[@]}" -c "\\copy listings from stdin"
    sql "create index listings_code on listings (dmetaphone(split_part(name, ' ', 1)), id);
         create index listings_alt on listings (dmetaphone_alt(split_part(name, ' ', 1)), id);
         create index listings_word on listings (split_part(name, ' ', 1));
         create index listings_word_trgm on listings using gin (split_part(name, ' ', 1) gin_trgm_ops);
         create table words as select distinct split_part(name, ' ', 1) as word from listings;
         create index words_trgm on words using gin (word gin_trgm_ops);
         analyze listings; analyze words;
         create table bench_stamp as select '$stamp'::text as stamp;"
fi

# ---- the queries ----
# The ids of the listings whose first word shares a code with the typed one.
codes_cte() {
    local w=$1
    echo "with codes as materialized (select dmetaphone('$w') as c union select dmetaphone_alt('$w')),
          m as materialized (
            select id from listings where dmetaphone(split_part(name, ' ', 1)) in (select c from codes where c <> '')
            union
            select id from listings where dmetaphone_alt(split_part(name, ' ', 1)) in (select c from codes where c <> ''))"
}
# The bound of the spelling part for a typed word of n letters.
bound_of() { local n=${#1}; if [ "$n" -le 3 ]; then echo 0; elif [ "$n" -le 7 ]; then echo 1; else echo 2; fi; }
# The ids whose first word is within the bound, by levenshtein over the
# distinct first words (damerau's transposition counts 2 there: a superset
# of nothing we find, the closest PostgreSQL has).
spelling_cte() {
    local w=$1 b
    b=$(bound_of "$w")
    echo "with near as materialized (
            select word from words where length(word) between ${#w} - $b and ${#w} + $b
              and levenshtein_less_equal(word, '$w', $b) <= $b),
          m as materialized (select id from listings where split_part(name, ' ', 1) in (select word from near))"
}
# The page: the first 12 ids of the CTE (a top-N sort of the ids alone),
# then their 12 rows by the primary key.
page_of_m="select l.id, l.name from (select id from m order by id limit 12) p join listings l using (id) order by l.id"
sound_page_sql() { echo "$(codes_cte "$1") $page_of_m"; }
sound_count_sql() { echo "$(codes_cte "$1") select count(*) from m"; }
spelling_page_sql() { echo "$(spelling_cte "$1") $page_of_m"; }
# The whole rule, for the check of our listings: codes or spelling; u
# holds the ids.
rule_cte() {
    local w=$1 b
    b=$(bound_of "$w")
    echo "$(codes_cte "$w"),
          near as materialized (select word from words where length(word) between ${#w} - $b and ${#w} + $b
                                and levenshtein_less_equal(word, '$w', $b) <= $b),
          s as materialized (select id from listings where split_part(name, ' ', 1) in (select word from near)),
          u as materialized (select id from m union select id from s)"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else print v[int((NR + 1) / 2)] }'; }

# PostgreSQL's own execution time of a query, in ms: median of the runs
# after one warm-up.
pg_execution_ms() {
    local query=$1 i
    sql "explain (analyze) $query" > /dev/null
    for i in $(seq "$runs"); do
        sql "explain (analyze) $query" | awk '/Execution Time/ { print $3 }'
    done | median
}
# A whole process, in ms: median of the runs after one warm-up
# (bench/timing.sh).
process_ms() {
    timing_command process timing_quietly "$@"
    timing_quietly "$@"
    timing_rounds "$runs" process
    timing_median_ms process
}

common=(SMITH SMYTHE SCHMIDT)
rare=(RODKEY MAJ)
misspelt=(SMIHT RODKYE JOHNSNO)
names=("${common[@]}" "${rare[@]}" "${misspelt[@]}")

echo "in-process benchmarks ..." >&2
"$bin/vorlaxen-sounds-like-bench" --database="$db" --names="$(IFS=,; echo "${names[*]}")" \
    --benchmark_repetitions=5 --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv > "$data/sounds-like.csv" 2> "$data/sounds-like.log"
ours_us() { awk -F, -v name="\"$1_median\"" '$1 == name { printf "%.1f", $3 }' "$data/sounds-like.csv"; }
ours_listings() { awk -F, -v name="\"$1_median\"" '$1 == name { print $NF }' "$data/sounds-like.csv" | tr -d '"'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }
holds() { awk -v r="$1" -v g="$2" 'BEGIN { print (r != "n/a" && r <= g) ? "yes" : "**no**" }'; }

rows=$(mktemp)
checks=$(mktemp)
for w in "${names[@]}"; do
    kind=common
    [[ " ${rare[*]} " == *" $w "* ]] && kind=rare
    [[ " ${misspelt[*]} " == *" $w "* ]] && kind=misspelt
    echo "  $w ($kind) ..." >&2
    if [ "$kind" = misspelt ]; then page_sql=$(spelling_page_sql "$w"); else page_sql=$(sound_page_sql "$w"); fi
    count_sql=$(sound_count_sql "$w")
    page_pg=$(pg_execution_ms "$page_sql")
    count_pg=$(pg_execution_ms "$count_sql")
    page_ours=$(awk -v us="$(ours_us "SoundsLikeFirstPage/$w")" 'BEGIN { printf "%.3f", us / 1000 }')
    count_ours=$(awk -v us="$(ours_us "SoundsLikeCount/$w")" 'BEGIN { printf "%.3f", us / 1000 }')
    find_ms=$(process_ms "$bin/vorlaxen-find" --db "$db" --sounds-like "$w" --max 12)
    psql_ms=$(process_ms "${psql_cmd[@]}" -c "$page_sql")
    r_page=$(ratio "$page_ours" "$page_pg")
    r_count=$(ratio "$count_ours" "$count_pg")
    r_proc=$(ratio "$find_ms" "$psql_ms")
    what="first page"
    [ "$kind" = misspelt ] && what="first page (misspelt; PostgreSQL: levenshtein over the distinct words)"
    printf '| %s | %s | %s | %s ms | %s ms | %s | %s |\n' "$w" "$kind" "$what, in process" "$page_ours" "$page_pg" "$r_page" "$(holds "$r_page" 0.2)" >> "$rows"
    printf '| %s | %s | %s | %s ms | %s ms | %s | %s |\n' "$w" "$kind" "count, in process" "$count_ours" "$count_pg" "$r_count" "$(holds "$r_count" 0.2)" >> "$rows"
    printf '| %s | %s | %s | %s ms | %s ms | %s | %s |\n' "$w" "$kind" "first page, vorlaxen-find vs psql -c" "$find_ms" "$psql_ms" "$r_proc" "$(holds "$r_proc" 0.3)" >> "$rows"

    # Our listings against PostgreSQL's answer to the whole rule.
    ours_count=$("$bin/vorlaxen-find" --db "$db" --sounds-like "$w" --count || true)
    pg_count=$(sql "$(rule_cte "$w") select count(*) from u")
    ours_page=$("$bin/vorlaxen-find" --db "$db" --sounds-like "$w" --max 12 --format delimited | awk -F'"' '{ print $2 }')
    pg_page=$(sql "$(rule_cte "$w") select l.name from listings l join u using (id) order by l.id limit 12")
    if [ "$ours_count" = "$pg_count" ] && [ "$ours_page" = "$pg_page" ]; then
        echo "| $w | $ours_count | $pg_count | same first page | yes |" >> "$checks"
    else
        echo "| $w | $ours_count | $pg_count | first pages differ | **no** |" >> "$checks"
    fi
done

# ---- vorlaxen-mkdb with and without the sound index ----
echo "vorlaxen-mkdb with and without the sound index ..." >&2
build_dir=$data/mkdb-sounds
rm -rf "$build_dir"
mkdir -p "$build_dir/with" "$build_dir/without"
mkdb_s() { /usr/bin/time -f "%e" -o "$build_dir/time" "$bin/vorlaxen-mkdb" --quiet "$@" > /dev/null 2>&1; cat "$build_dir/time"; }
with_s=$(mkdb_s --format 2 --title BENCH "$data/listings.csv" "$build_dir/with/BENCH")
without_s=$(mkdb_s --no-sound-index --format 2 --title BENCH "$data/listings.csv" "$build_dir/without/BENCH")
size_of() { du -sbL "$1"/BENCH.* | awk '{ s += $1 } END { print s }'; }
with_bytes=$(size_of "$build_dir/with")
without_bytes=$(size_of "$build_dir/without")
slx_bytes=$(stat -L -c %s "$build_dir/with/BENCH.SLX")
rm -rf "$build_dir"
r_time=$(ratio "$with_s" "$without_s")
r_size=$(ratio "$with_bytes" "$without_bytes")

# ---- the program's first page ----
first_page="not measured (no vorlaxen-first-page-bench)"
if [ -x "$bin/vorlaxen-first-page-bench" ]; then
    "$bin/vorlaxen-first-page-bench" --database="$db" --name='~SMYTHE' --benchmark_filter='^FirstPageAfterEnter$' \
        --benchmark_repetitions=5 --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv > "$data/sounds-first-page.csv" 2> "$data/sounds-first-page.log" || true
    first_page_ms=$(awk -F, '$1 == "\"FirstPageAfterEnter_median\"" { printf "%.3f", $3 / 1000 }' "$data/sounds-first-page.csv")
    [ -n "$first_page_ms" ] && first_page="$first_page_ms ms ($(holds "$first_page_ms" 5) for < 5 ms)"
fi

listings=$("${psql_cmd[@]}" -c "select count(*) from listings")
{
    echo "$begin_mark"
    echo
    echo "## Sounds-like search against PostgreSQL"
    echo
    echo "$listings listings ($data), PostgreSQL $("$pg_bin/postgres" --version | awk '{ print $3 }') with"
    echo "fuzzystrmatch and pg_trgm, started by the script (Unix socket only). Medians: our"
    echo "engine by Google Benchmark (5 repetitions), PostgreSQL's EXPLAIN (ANALYZE) Execution"
    echo "Time and whole processes over $runs runs after a warm-up. Taken $(date -u '+%Y-%m-%d %H:%M UTC') on a"
    echo "shared machine where other builds ran: the figures are noisy."
    echo
    echo "| typed | family | measure | ours | PostgreSQL | ratio | goal holds |"
    echo "|---|---|---|---|---|---|---|"
    cat "$rows"
    echo
    echo "Goals: in process <= 0.2 x, whole process <= 0.3 x. Our first page and count are"
    echo "the whole rule (codes or spelling); PostgreSQL's sound queries are the codes alone"
    echo "and its misspelt ones the spelling alone, each its cheapest part."
    echo
    echo "Same listings (our whole rule against PostgreSQL's codes or levenshtein over the"
    echo "distinct first words with the same bounds):"
    echo
    echo "| typed | our count | PostgreSQL's count | first 12 | agree |"
    echo "|---|---|---|---|---|"
    cat "$checks"
    echo
    echo "| build | seconds | bytes | ratio | goal holds |"
    echo "|---|---|---|---|---|"
    echo "| vorlaxen-mkdb --no-sound-index | $without_s | $without_bytes | | |"
    echo "| vorlaxen-mkdb (with the .SLX of $slx_bytes bytes) | $with_s | $with_bytes | time $r_time, size $r_size | time $(holds "$r_time" 1.15), size $(holds "$r_size" 1.10) |"
    echo
    echo "The program's first page after Enter for ~SMYTHE: $first_page."
    echo
    echo "$end_mark"
} > "$section"
rm -f "$rows" "$checks"
write_section "$section"
echo "written to $results" >&2
