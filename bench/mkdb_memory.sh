#!/usr/bin/env bash
# vorlaxen-mkdb's whole-process peak resident memory (/usr/bin/time, code
# and libraries included) against --memory, at several counts and budgets.
# The goal: every build's peak within its --memory, for any budget from
# 16M up. Prints a table and exits 1 when a build went over.
#
# usage: bench/mkdb_memory.sh [BUILD_DIR] [COUNTS] [BUDGETS]
#   COUNTS   listings, comma-separated (default 1000000,10000000)
#   BUDGETS  --memory sizes, comma-separated (default 16M,32M,64M,256M)
# The CSV and the databases go to a temporary folder (WORK_DIR to choose
# where; about 1 GB for ten million listings) that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=${1:-build}
counts=${2:-1000000,10000000}
budgets=${3:-16M,32M,64M,256M}
for tool in "$bin/vorlaxen-gen" "$bin/vorlaxen-mkdb" /usr/bin/time; do
    [ -x "$tool" ] || { echo "no $tool" >&2; exit 1; }
done

work=$(mktemp -d "${WORK_DIR:-${TMPDIR:-/tmp}}/vx-mkdb-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

kib_of() {  # 16M -> 16384
    local size=$1
    case $size in
        *K) echo "${size%K}" ;;
        *M) echo $((${size%M} * 1024)) ;;
        *G) echo $((${size%G} * 1024 * 1024)) ;;
        *) echo $((size / 1024)) ;;
    esac
}

over=0
echo "| listings | --memory | peak MiB | within | seconds |"
echo "|---|---|---|---|---|"
for count in ${counts//,/ }; do
    "$bin/vorlaxen-gen" --count "$count" --seed 7 --format 2 > "$work/listings.csv"
    for budget in ${budgets//,/ }; do
        rm -rf "$work/db"
        mkdir "$work/db"
        /usr/bin/time -f "%e %M" -o "$work/time" "$bin/vorlaxen-mkdb" --format 2 --title Memory --quiet \
            --memory "$budget" "$work/listings.csv" "$work/db/M"
        read -r seconds kib < "$work/time"
        within=yes
        if [ "$kib" -gt "$(kib_of "$budget")" ]; then
            within="**no**"
            over=1
        fi
        echo "| $count | $budget | $(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }') | $within | $seconds |"
    done
done
exit "$over"
