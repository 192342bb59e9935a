#!/usr/bin/env bash
# Peak resident memory of the program with a large database open, after a
# name search and 50 pages down the result list. Runs it in an 80x25 tmux
# pane and reads VmHWM from /proc/PID/status before leaving. The goal is
# under 32 MiB.
#
#   bench/peak_rss.sh [COUNT] [BUILD_DIR]
#
# COUNT synthetic listings (default 10,000,000) are built into a temporary
# folder (set WORK_DIR to choose where; about 1.5 GB for ten million), or
# DATABASE_DIR names a folder holding one database already. NAME (default
# SMITH) is what is typed into the Name row.
set -euo pipefail

count=${1:-10000000}
build=$(realpath "${2:-$(dirname "$0")/../build}")
name=${NAME:-SMITH}
for program in vorlaxen vorlaxen-gen vorlaxen-mkdb; do
    [ -x "$build/$program" ] || { echo "peak_rss: $build/$program is not built" >&2; exit 2; }
done

socket="vx-rss-$$"
tmux_() { tmux -L "$socket" "$@"; }
work=""
cleanup() {
    tmux_ kill-server 2>/dev/null || true
    [ -n "$work" ] && rm -rf "$work"
}
trap cleanup EXIT

if [ -n "${DATABASE_DIR:-}" ]; then
    folder=$(realpath "$DATABASE_DIR")
else
    work=$(mktemp -d "${WORK_DIR:-${TMPDIR:-/tmp}}/vx-rss.XXXXXX")
    folder=$work
    echo "building $count listings in $folder ..."
    "$build/vorlaxen-gen" --count "$count" --seed 1 --format 2 |
        "$build/vorlaxen-mkdb" --format 2 --title "Peak memory bench" - "$folder/BENCH" >/dev/null
fi

showing() {  # waits up to 60 s for the text
    local i
    for i in $(seq 600); do
        tmux_ capture-pane -p | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "peak_rss: never showed: $1" >&2
    tmux_ capture-pane -p >&2
    exit 1
}

tmux_ -f /dev/null new-session -d -x 80 -y 25 -c "$folder" "exec '$build/vorlaxen'"
tmux_ set-option -g escape-time 10 >/dev/null
pid=$(tmux_ display-message -p '#{pane_pid}')
showing "Press any key to continue"
tmux_ send-keys Space
showing "Name:"
if tmux_ capture-pane -p | grep -qF "Select a database"; then tmux_ send-keys Enter; fi
tmux_ send-keys -l "$name"
tmux_ send-keys Enter
showing "$name"
tmux_ send-keys Tab
for _ in $(seq 50); do
    tmux_ send-keys PageDown
    sleep 0.05
done
sleep 2  # let the last pages be fetched and drawn
grep -E '^(VmHWM|VmRSS)' "/proc/$pid/status"
kib=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
awk -v k="$kib" 'BEGIN { m = k / 1024; printf "peak resident memory %.1f MiB (%s)\n", m, (m < 32 ? "goal met" : "over the 32 MiB goal") }'
tmux_ send-keys F10
sleep 0.3
tmux_ send-keys y
