#!/usr/bin/env bash
# Runs the program as a user would and checks what start-up promises: the
# banner on standard error, the exit password gone from the process list
# while the program waits, nothing on standard output, and a clean exit.
# The program runs in a detached tmux pane when tmux is there, so that it has
# a terminal as it would for a user.
set -u
bin_dir=$1
program="$bin_dir/vorlaxen"
work=$(mktemp -d)
socket="vxstartup$$"
use_tmux=0
command -v tmux >/dev/null 2>&1 && use_tmux=1

cleanup() {
    [ "$use_tmux" = 1 ] && tmux -L "$socket" kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if [ "$use_tmux" = 1 ]; then
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
        "exec '$program' secret 2>'$work/err' >'$work/out'" \; set-option -w remain-on-exit on
    pid=$(tmux -L "$socket" display-message -p '#{pane_pid}')
else
    "$program" secret </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
fi

sleep 0.5
if [ ! -r "/proc/$pid/cmdline" ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended before the banner pause was over"; exit 1
fi
if tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qi secret; then
    echo "the password shows in the process list"; exit 1
fi

# Later start-up steps wait for keys; give the program five seconds to end
# on its own before looking at how it ended.
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    [ "$use_tmux" = 1 ] || wait "$pid" 2>/dev/null
else
    if [ "$use_tmux" = 1 ]; then
        status=$(tmux -L "$socket" display-message -p '#{pane_dead_status}')
    else
        wait "$pid"; status=$?
        # Without a terminal to take over, the program says so and ends with 1.
        if [ "$status" = 1 ] && grep -q "needs a terminal" "$work/err"; then status=0; fi
    fi
    [ "$status" = 0 ] || { echo "exit status $status"; exit 1; }
fi

[ "$(sed -n 1p "$work/err")" = "$(printf '%059d' 0 | tr 0 -)" ] || { echo "no banner line"; cat "$work/err"; exit 1; }
[ -n "$(sed -n 2p "$work/err")" ] || { echo "no maker line"; exit 1; }
[ ! -s "$work/out" ] || { echo "standard output is not the null device"; exit 1; }
echo "start-up ok"
