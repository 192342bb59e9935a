#!/usr/bin/env bash
# vorlaxen-gen's peak resident memory (/usr/bin/time) and time at several
# counts, its listings counted by wc -c and dropped: the memory must not
# grow with the count (the goal: the largest count's peak within 16 MiB).
#
# usage: bench/generator_memory.sh [BUILD_DIR] [COUNTS]
#   COUNTS  listings, comma-separated (default 1000000,10000000,30000000;
#           30 million take about half a minute)
set -euo pipefail
cd "$(dirname "$0")/.."

bin=${1:-build}
counts=${2:-1000000,10000000,30000000}
for tool in "$bin/vorlaxen-gen" /usr/bin/time; do
    [ -x "$tool" ] || { echo "no $tool" >&2; exit 1; }
done

times=$(mktemp)
trap 'rm -f "$times"' EXIT
echo "| listings | CSV bytes | seconds | peak MiB |"
echo "|---|---|---|---|"
peak_kib=0
for count in ${counts//,/ }; do
    bytes=$(/usr/bin/time -f "%e %M" -o "$times" "$bin/vorlaxen-gen" --count "$count" --seed 7 | wc -c)
    read -r seconds kib < "$times"
    echo "| $count | $bytes | $seconds | $(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }') |"
    peak_kib=$kib
done
awk -v k="$peak_kib" 'BEGIN { printf "largest count within 16 MiB: %s\n", (k <= 16384 ? "yes" : "**no**") }'
