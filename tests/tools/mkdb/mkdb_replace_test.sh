#!/usr/bin/env bash
# A database rebuilt while others read it: rebuilds killed at random
# moments (SIGKILL and SIGTERM), a reader that dumps in a loop while
# rebuilds run, two builds into one output at once, and the work
# directories of killed builds. Whatever happens, our reader finds one
# build whole, and the next clean build leaves nothing but the database.
#
# VX_REPLACE_KILLS sets the number of killed rebuilds (default 160, a few
# seconds; 40 in the sanitizer build); a soak wants thousands.
set -u
bin_dir=$1
work=$(mktemp -d)
reader=
first=
trap '[ -n "$reader" ] && kill "$reader" 2>/dev/null; [ -n "$first" ] && kill -KILL "$first" 2>/dev/null; rm -rf "$work"' EXIT

kills=${VX_REPLACE_KILLS:-160}
rebuilds=40
# The sanitizer build is many times slower: fewer there.
if grep -qa __asan_init "$bin_dir/vorlaxen-mkdb"; then
    kills=${VX_REPLACE_KILLS:-40}
    rebuilds=15
fi
# The builds run under the test fault library without a fault: it makes no
# real fsync, which would cost the loop most of its time on a busy disk.
faults="$bin_dir/tests/libvx_write_faults.so"
if [ ! -f "$faults" ]; then
    echo "skipped: no $faults"
    exit 77
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"
# It replaces the shell it runs in, so that "mkdb 1 &" gives the builder's
# own process id to kill; run in the foreground as "(mkdb 1)".
mkdb() { LD_PRELOAD="$faults" exec "$bin_dir/vorlaxen-mkdb" --format 2 --title "Build $1" "$work/$1.csv" "$work/out/t"; }
dump() { "$bin_dir/vorlaxen-find" --dump "$work/out/t" 2>&1 | md5sum; }

failures=0
failed() { echo "$*"; failures=$((failures + 1)); }

for seed in 1 2; do
    "$bin_dir/vorlaxen-gen" --count 2000 --seed $seed --format 2 > "$work/$seed.csv" || exit 1
done
mkdir "$work/out"
(mkdb 2) > /dev/null 2>&1 || exit 1
dump2=$(dump)
start=$(date +%s%N)
(mkdb 1) > /dev/null 2>&1 || exit 1
took=$((($(date +%s%N) - start) / 1000))  # microseconds
dump1=$(dump)
[ "$dump1" != "$dump2" ] || { echo "the two builds dump alike"; exit 1; }
whole() { [ "$1" = "$dump1" ] || [ "$1" = "$dump2" ]; }

# 1. Killed at a random moment of its run, or a little after it ended.
mixes=0
for i in $(seq 1 "$kills"); do
    signal=KILL
    [ $((i % 4)) = 0 ] && signal=TERM
    mkdb $((1 + i % 2)) > /dev/null 2>&1 &
    pid=$!
    sleep "$(printf '0.%06d' $((RANDOM * 13 * took / 10 / 32768)))"
    kill -s $signal $pid 2>/dev/null
    wait $pid 2>/dev/null
    whole "$(dump)" || mixes=$((mixes + 1))
done
[ $mixes = 0 ] || failed "$mixes of $kills killed rebuilds left a database that is neither build"

# 2. A reader dumping in a loop while rebuilds run, every fifth one killed.
(
    while :; do
        d=$(dump)
        whole "$d" || echo mixed >> "$work/reader.log"
        echo read >> "$work/reader.log"
    done
) &
reader=$!
for i in $(seq 1 "$rebuilds"); do
    if [ $((i % 5)) = 0 ]; then
        mkdb $((1 + i % 2)) > /dev/null 2>&1 &
        pid=$!
        sleep "$(printf '0.%06d' $((RANDOM * took / 32768)))"
        kill -KILL $pid 2>/dev/null
        wait $pid 2>/dev/null
    else
        (mkdb $((1 + i % 2))) > /dev/null 2>&1
    fi
done
kill $reader 2>/dev/null
wait $reader 2>/dev/null
reader=
reads=$(grep -c read "$work/reader.log")
mixed=$(grep -c mixed "$work/reader.log")
[ "$mixed" = 0 ] || failed "$mixed of $reads dumps during rebuilds matched neither build"
[ "$reads" -gt 0 ] || failed "the reader read nothing"

# 3. Two builds at once: the first waits on its input (a FIFO) while
# holding the output, the second is refused at once; then the first ends
# well, its work directory untouched by the second.
# A clean build first: it removes the work directory of the last killed
# build, which the wait below would take for the first one's.
(mkdb 1) > /dev/null 2>&1 || failed "a clean build failed"
compgen -G "$work/out/.t.mkdb-*" > /dev/null && failed "a clean build left work directories: $(ls -A "$work/out")"
mkfifo "$work/fifo"
LD_PRELOAD="$faults" "$bin_dir/vorlaxen-mkdb" --format 2 --title First "$work/fifo" "$work/out/t" > "$work/first.out" 2>&1 &
first=$!
# Up to a minute for the first build to hold the output: a loaded machine
# (or the sanitizer build) can take seconds to start it, and a second build
# started before that would take the output itself.
for _ in $(seq 1 12000); do
    compgen -G "$work/out/.t.mkdb-*" > /dev/null && break
    kill -0 $first 2>/dev/null || break
    sleep 0.005
done
kill -0 $first 2>/dev/null || failed "the first build ended before its input came: $(cat "$work/first.out")"
second_out=$( (mkdb 2) 2>&1)
status=$?
if [ $status != 1 ] || [[ "$second_out" != *"another build is writing $work/out/t"* ]]; then
    failed "a second build at once: status $status, said: $second_out"
fi
compgen -G "$work/out/.t.mkdb-*" > /dev/null || failed "the second build removed the first one's work directory"
# Opening the FIFO waits for its reader: bounded, so that a first build
# that has gone cannot hang the test.
timeout 60 bash -c 'cat "$1" > "$2"' _ "$work/1.csv" "$work/fifo" || failed "the first build did not read its input"
wait $first || failed "the first build failed: $(cat "$work/first.out")"
[ "$(dump)" = "$dump1" ] || failed "the first build's database is not whole"

# 4. Builds killed while they work leave their work directories; the next
# build removes them, and nothing but the database is left beside it.
for _ in 1 2 3; do
    mkdb 2 > /dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 1000); do
        compgen -G "$work/out/.t.mkdb-*/*" > /dev/null && break
        sleep 0.001
    done
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
done
(mkdb 1) > /dev/null 2>&1 || failed "the clean build failed"
expected=".t.current .t.gen-N t.ARE t.BIF t.EMP t.MF t.NIX t.PIX t.PUB t.SIX t.SLX t.STR t.SUF t.TWN t.zkt "
left=$(ls -A "$work/out" | sed 's/^\.t\.gen-[0-9]*$/.t.gen-N/' | tr '\n' ' ')
[ "$left" = "$expected" ] || failed "left beside the database after killed builds and a clean one: $left"
[ "$(dump)" = "$dump1" ] || failed "the clean build's database is not whole"

[ "$failures" = 0 ] && echo "every rebuild, killed or not, left one build whole ($kills killed, $reads reads)"
[ "$failures" = 0 ]
