#!/usr/bin/env bash
# "make bench-scale": our programs at national scale against sqlite3 and
# rg on the same generated listings, one scale at a time. Not part of make
# test or the CI: the largest scales need about 40 GB of disk and an hour.
#
# For every scale it generates the listings into VORLAXEN_BENCH_DIR (made
# again when vorlaxen-gen would write other listings), builds our database
# and an sqlite3 database with indexes on name, (area code, phone) and city,
# then times whole processes side by side, alternating round by round:
# phone look-up, name first page, city count and name-substring count,
# against the sqlite3 shell, rg -c -F over the CSV and /bin/true (the cost
# of starting a process at all). The merged scale (5x30M) builds five
# databases of 30 million listings each (seeds 7 to 11) and times the
# merged search against its members alone. The table goes into
# bench/RESULTS.md between the scale markers; what it made is removed
# afterwards unless KEEP=1.
#
# usage: bench/scale.sh [BUILD_DIR]
#   SCALES              comma list of 1M, 10M, 30M, 5x30M (default all four)
#   VORLAXEN_BENCH_DIR  where the data goes (default BUILD_DIR/bench-scale)
#   RUNS                rounds of the whole-process timings (default 11)
#   KEEP                1: keep the data for a later run
#   RESULTS             the results file (default bench/RESULTS.md)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/timing.sh
. bench/timing.sh

bin=${1:-build}
scales=${SCALES:-1M,10M,30M,5x30M}
data_root=${VORLAXEN_BENCH_DIR:-$bin/bench-scale}
runs=${RUNS:-11}
results=${RESULTS:-bench/RESULTS.md}
mkdir -p "$data_root"
for tool in sqlite3 rg /usr/bin/time; do
    command -v "$tool" > /dev/null || { echo "$tool is missing: see the README's install line" >&2; exit 1; }
done
for program in vorlaxen-gen vorlaxen-mkdb vorlaxen-find; do
    [ -x "$bin/$program" ] || { echo "no $bin/$program: build first" >&2; exit 1; }
done

listings_of() {  # 1M -> 1000000
    local n=${1%M}
    echo $((n * 1000000))
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
holds() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "yes" : "no") }'; }

# Times the named commands (arrays) round by round, each once a round
# (bench/timing.sh), whatever they return, and leaves their medians in
# milliseconds in the array median.
declare -A median
time_side_by_side() {
    local key
    for key in "$@"; do
        local -n side_command=$key
        timing_command "$key" timing_quietly "${side_command[@]}"
        unset -n side_command
    done
    timing_rounds "$runs" "$@"
    for key in "$@"; do median[$key]=$(timing_median_ms "$key"); done
}

row() {  # what, ours, peer, peer-name, goal (may be empty)
    local r
    r=$(ratio "$2" "$3")
    if [ -n "${5:-}" ]; then
        echo "| $1 | $2 | $4 $3 | $r | ≤ $5: $(holds "$r" "$5") |"
    else
        echo "| $1 | $2 | $4 $3 | $r | |"
    fi
}

table=$(mktemp)
trap 'rm -f "$table"' EXIT
true_cmd=(/bin/true)

# One database of COUNT listings with its sqlite3 peer: the same data as
# make bench, at this scale.
single_scale() {
    local scale=$1 count data csv db sqlite_db area number city
    count=$(listings_of "$scale")
    data=$data_root/$scale
    echo "scale $scale: preparing $count listings in $data ..." >&2
    bench/prepare_data.sh "$bin" "$data" "$count"
    csv=$data/listings.csv
    db=$data/vx/BENCH.zkt
    sqlite_db=$data/listings.sqlite
    IFS=, read -r area number < <(sed -n 2p "$csv" | cut -d, -f9,10)
    city=$(sed -n 2p "$csv" | cut -d, -f6)
    local after_city
    after_city="${city%?}$(printf '%b' "\\$(printf '%03o' $(($(printf '%d' "'${city: -1}") + 1)))")"

    find_phone=("$bin/vorlaxen-find" --db "$db" --phone "$area$number")
    sqlite_phone=(sqlite3 -readonly "$sqlite_db" ".parameter set @a '$area'" ".parameter set @p '$number'"
        "SELECT * FROM listings WHERE area_code = @a AND phone = @p")
    find_name=("$bin/vorlaxen-find" --db "$db" --name "SMITH J" --max 12)
    sqlite_name=(sqlite3 -readonly "$sqlite_db" ".parameter set @f 'SMITH J'" ".parameter set @t 'SMITH K'"
        "SELECT * FROM listings WHERE name >= @f AND name < @t ORDER BY name LIMIT 12")
    find_city=("$bin/vorlaxen-find" --db "$db" --city "$city" --count)
    sqlite_city=(sqlite3 -readonly "$sqlite_db" ".parameter set @c '$city'" ".parameter set @d '$after_city'"
        "SELECT count(*) FROM listings WHERE city >= @c AND city < @d")
    find_sub=("$bin/vorlaxen-find" --db "$db" --name " JACKS" --count)
    rg_sub=(rg -c -F JACKS "$csv")
    echo "scale $scale: timing $runs rounds ..." >&2
    time_side_by_side true_cmd find_phone sqlite_phone find_name sqlite_name find_city sqlite_city find_sub rg_sub

    local build_ours build_peak build_sqlite
    read -r _ build_ours build_peak < <(grep '^vorlaxen ' "$data/build-times.txt")
    read -r _ build_sqlite _ < <(grep '^sqlite ' "$data/build-times.txt")
    local goal_lookup="" goal_true="" goal_build=""
    if [ "$scale" = 30M ]; then
        goal_lookup=0.8
        goal_true=1.5
        goal_build=0.3
    fi
    {
        echo
        echo "### $scale listings ($(stat -c %s "$csv") bytes of CSV)"
        echo
        echo "| work | vorlaxen | peer | ratio | goal |"
        echo "|---|---|---|---|---|"
        row "phone look-up, ms" "${median[find_phone]}" "${median[sqlite_phone]}" "sqlite3 shell" "$goal_lookup"
        row "phone look-up, ms" "${median[find_phone]}" "${median[true_cmd]}" "/bin/true" "$goal_true"
        row "name first page (SMITH J, 12), ms" "${median[find_name]}" "${median[sqlite_name]}" "sqlite3 shell" "$goal_lookup"
        row "name first page (SMITH J, 12), ms" "${median[find_name]}" "${median[true_cmd]}" "/bin/true" "$goal_true"
        row "city count ($city), ms" "${median[find_city]}" "${median[sqlite_city]}" "sqlite3 shell, city index"
        row "name-substring count (JACKS), ms" "${median[find_sub]}" "${median[rg_sub]}" "rg -c -F"
        row "build, s" "$build_ours" "$build_sqlite" "sqlite3 import + 2 indexes" "$goal_build"
        echo "| build, peak MiB | $((build_peak / 1024)) | --memory 256 MiB | | within: $([ "$build_peak" -le $((256 * 1024)) ] && echo yes || echo no) |"
    } >> "$table"
    [ "${KEEP:-0}" = 1 ] || rm -rf "$data"
}

# Five databases of 30 million listings each, searched as one.
merged_scale() {
    local count=30000000 data=$data_root/5x30M seed i
    mkdir -p "$data"
    local dbs=() csvs=()
    for seed in 7 8 9 10 11; do
        local member=$data/m$seed stamp
        mkdir -p "$member"
        stamp=$(bench/generator_stamp.sh "$bin" --count "$count" --seed "$seed" --format 2)
        if [ ! -s "$member/listings.csv" ] || [ "$(cat "$member/csv.stamp" 2>/dev/null)" != "$stamp" ]; then
            echo "5x30M: generating member $seed ..." >&2
            rm -rf "$member/vx"
            "$bin/vorlaxen-gen" --count "$count" --seed "$seed" --format 2 > "$member/listings.csv"
            echo "$stamp" > "$member/csv.stamp"
        fi
        if [ ! -s "$member/vx/M.MF" ]; then
            echo "5x30M: building member $seed ..." >&2
            mkdir -p "$member/vx"
            "$bin/vorlaxen-mkdb" --format 2 --title "Member $seed" --quiet "$member/listings.csv" "$member/vx/M" > /dev/null
        fi
        dbs+=(--db "$member/vx/M")
        csvs+=("$member/listings.csv")
    done
    IFS=, read -r area number < <(sed -n 2p "${csvs[0]}" | cut -d, -f9,10)
    city=$(sed -n 2p "${csvs[0]}" | cut -d, -f6)
    one=(--db "$data/m7/vx/M")
    merged_city=("$bin/vorlaxen-find" "${dbs[@]}" --city "$city" --count)
    merged_sub=("$bin/vorlaxen-find" "${dbs[@]}" --name " JACKS" --count)
    merged_name=("$bin/vorlaxen-find" "${dbs[@]}" --name "SMITH J" --max 12)
    merged_phone=("$bin/vorlaxen-find" "${dbs[@]}" --phone "$area$number")
    one_name=("$bin/vorlaxen-find" "${one[@]}" --name "SMITH J" --max 12)
    one_phone=("$bin/vorlaxen-find" "${one[@]}" --phone "$area$number")
    rg_all=(rg -c -F JACKS "${csvs[@]}")
    # The members counted alone, one after the other: their sum.
    sum_city=(sh -c 'for m in "$@"; do "'"$bin"'/vorlaxen-find" --db "$m" --city "'"$city"'" --count; done' sh)
    sum_sub=(sh -c 'for m in "$@"; do "'"$bin"'/vorlaxen-find" --db "$m" --name " JACKS" --count; done' sh)
    for seed in 7 8 9 10 11; do
        sum_city+=("$data/m$seed/vx/M")
        sum_sub+=("$data/m$seed/vx/M")
    done
    echo "5x30M: timing $runs rounds ..." >&2
    time_side_by_side merged_city sum_city merged_sub sum_sub merged_name one_name merged_phone one_phone rg_all
    {
        echo
        echo "### 5 x 30M listings, merged ($(cat "${csvs[@]}" | wc -c) bytes of CSV)"
        echo
        echo "| work | vorlaxen, merged | peer | ratio | goal |"
        echo "|---|---|---|---|---|"
        row "city count ($city), ms" "${median[merged_city]}" "${median[sum_city]}" "members counted alone, summed" 1.5
        row "name-substring count (JACKS), ms" "${median[merged_sub]}" "${median[sum_sub]}" "members counted alone, summed" 1.5
        row "name-substring count (JACKS), ms" "${median[merged_sub]}" "${median[rg_all]}" "rg -c -F over the five CSVs" 1.0
        row "name first page (SMITH J, 12), ms" "${median[merged_name]}" "${median[one_name]}" "one member" 1.3
        row "phone look-up, ms" "${median[merged_phone]}" "${median[one_phone]}" "one member" 1.3
    } >> "$table"
    [ "${KEEP:-0}" = 1 ] || rm -rf "$data"
}

IFS=, read -r -a wanted <<< "$scales"
for scale in "${wanted[@]}"; do
    case $scale in
    5x30M) merged_scale ;;
    *M) single_scale "$scale" ;;
    *) echo "unknown scale $scale (1M, 10M, 30M, 5x30M)" >&2; exit 2 ;;
    esac
done

# The section between the markers is replaced; make bench keeps it.
begin='<!-- scale run: written by make bench-scale (bench/scale.sh) -->'
end='<!-- end of the scale run -->'
section=$(mktemp)
{
    echo "$begin"
    echo "## At scale"
    echo
    echo "Written by \`make bench-scale\` (bench/scale.sh, SCALES=$scales) on $(date -u '+%Y-%m-%d %H:%M UTC'),"
    echo "commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown); $(nproc) cores available, load average"
    echo "at the end $(cut -d' ' -f1-3 /proc/loadavg). Whole processes, medians of $runs rounds in which every"
    echo "command runs once, files in the page cache. A ratio is ours divided by the peer's."
    cat "$table"
    echo "$end"
} > "$section"
touch "$results"
awk -v begin="$begin" -v end="$end" -v section="$section" '
    $0 == begin { skipping = 1; while ((getline line < section) > 0) print line; done = 1; next }
    $0 == end { skipping = 0; next }
    !skipping { print }
    END { if (!done) { print ""; while ((getline line < section) > 0) print line } }' "$results" > "$results.new"
mv "$results.new" "$results"
rm -f "$section"
echo "wrote the scale section of $results" >&2
