#!/usr/bin/env bash
# vorlaxen-mkdb stopped by a signal while it works: the half-written files
# and their work directory are removed, the database already there stays as
# it was, and the program ends by that signal.
set -u
bin_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Enough listings for the writing to take a few tenths of a second; the
# sanitizer build is many times slower, so fewer do there.
count=300000
grep -qa __asan_init "$bin_dir/vorlaxen-mkdb" && count=50000
"$bin_dir/vorlaxen-gen" --count $count --seed 6 --format 2 > "$work/in.csv" || exit 1
mkdir "$work/out"
printf 'Old database\r\n2\r\n' > "$work/out/DB.zkt"

failures=0
# Stopped while it writes, and (TERM once more) while it still reads the
# input, and (TERM again) while a small --memory has it sort in runs on
# disk. The work directory is made before the input is read; once a file
# appears in it, the build is writing.
for case in TERM:writing HUP:writing TERM:reading TERM:sorting; do
    signal=${case%%:*}
    wait_for="$work/out/.DB.mkdb-*/*"
    memory=256M
    [ "${case#*:}" = reading ] && wait_for="$work/out/.DB.mkdb-*"
    [ "${case#*:}" = sorting ] && wait_for="$work/out/.DB.mkdb-*/run-*" && memory=64K
    "$bin_dir/vorlaxen-mkdb" --format 2 --title New --memory $memory "$work/in.csv" "$work/out/DB" > /dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 3000); do
        compgen -G "$wait_for" > /dev/null && break
        sleep 0.005
    done
    kill -s "$signal" "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    listing=$(ls -A "$work/out" | tr '\n' ' ')
    if [ "$status" = 0 ]; then
        echo "SIG$signal (${case#*:}): the build ended before it could be stopped; cannot check"
        failures=$((failures + 1))
    elif [ "$listing" != "DB.zkt " ] || [ "$(cat "$work/out/DB.zkt")" != "$(printf 'Old database\r\n2\r\n')" ]; then
        echo "SIG$signal (${case#*:}): status $status, left in the output directory: $listing"
        failures=$((failures + 1))
    elif [ "$status" -le 128 ]; then
        echo "SIG$signal (${case#*:}): status $status, not ended by the signal"
        failures=$((failures + 1))
    fi
    rm -rf "$work/out"/DB.[A-Z]* "$work/out"/.DB.mkdb-*
done

# A file grown past the file size limit (ulimit -f, in KiB) is a failed
# write like a full disk: reported, and nothing left, rather than the build
# ended by SIGXFSZ with its work directory behind.
(ulimit -f 64; exec "$bin_dir/vorlaxen-mkdb" --format 2 --title New "$work/in.csv" "$work/out/DB") \
    > /dev/null 2> "$work/limit.err"
status=$?
listing=$(ls -A "$work/out" | tr '\n' ' ')
if [ "$status" != 1 ] || ! grep -q "File too large" "$work/limit.err"; then
    echo "over the file size limit: status $status, said: $(cat "$work/limit.err")"
    failures=$((failures + 1))
elif [ "$listing" != "DB.zkt " ] || [ "$(cat "$work/out/DB.zkt")" != "$(printf 'Old database\r\n2\r\n')" ]; then
    echo "over the file size limit: left in the output directory: $listing"
    failures=$((failures + 1))
fi

[ "$failures" = 0 ] && echo "a stopped build leaves nothing behind"
[ "$failures" = 0 ]
