#!/usr/bin/env bash
# Runs the program as a user would and checks what start-up promises: the
# banner on standard error, the exit password gone from the process list
# while the program waits, and a clean exit.
set -u
bin_dir=$1
program="$bin_dir/vorlaxen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" secret </dev/null >"$work/out" 2>"$work/err" &
pid=$!
sleep 0.5
if [ ! -r "/proc/$pid/cmdline" ]; then
    echo "the program ended before the banner pause was over"; exit 1
fi
if tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qi secret; then
    echo "the password shows in the process list"; exit 1
fi

# Later start-up steps take over the terminal and wait for keys; give the
# program ten seconds to finish on its own before looking at how it ended.
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"; wait "$pid" 2>/dev/null
else
    wait "$pid"; status=$?
    [ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
fi

[ "$(sed -n 1p "$work/err")" = "$(printf '%059d' 0 | tr 0 -)" ] || { echo "no banner line"; cat "$work/err"; exit 1; }
[ -n "$(sed -n 2p "$work/err")" ] || { echo "no maker line"; exit 1; }
[ ! -s "$work/out" ] || { echo "standard output is not the null device"; exit 1; }
echo "start-up ok"
