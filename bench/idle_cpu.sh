#!/usr/bin/env bash
# How much of a processor core the program uses while it sits idle, waiting
# for a key. Starts it in an 80x25 tmux pane, lets it settle at the opening
# screen, and reads its processor time from /proc before and after a quiet
# spell; then goes on to the search screen (choosing the first database
# when several are offered) and measures with the form and with the result
# list having the focus. The goal is under 1 % of a core at each.
#
#   bench/idle_cpu.sh [seconds] [program [arguments...]]
#
# The program defaults to build/vorlaxen. It is started in build/demo when
# that folder exists (as make run does), else in its own folder; set
# START_DIR to start it elsewhere (the folder must hold a database).
set -euo pipefail

seconds=${1:-10}
shift || true
if [ $# -gt 0 ]; then
    program=("$@")
else
    program=("$(cd "$(dirname "$0")/.." && pwd)/build/vorlaxen")
fi
if [ ! -x "${program[0]}" ]; then
    echo "idle_cpu: ${program[0]} is not built" >&2
    exit 2
fi
program[0]=$(realpath "${program[0]}")
start_dir=${START_DIR:-$(dirname "${program[0]}")/demo}
[ -d "$start_dir" ] || start_dir=$(dirname "${program[0]}")

socket="vx-idle-$$"
tmux_() { tmux -L "$socket" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT

quoted=$(printf '%q ' "${program[@]}")
tmux_ -f /dev/null new-session -d -x 80 -y 25 -c "$start_dir" "sleep 0.2; exec $quoted"
tmux_ set-option -g remain-on-exit on >/dev/null
sleep 0.3
pid=$(tmux_ display-message -p '#{pane_pid}')
ticks_per_second=$(getconf CLK_TCK)

# utime + stime, fields 14 and 15 of /proc/PID/stat (the name in field 2 is
# in parentheses and may hold spaces, so count from after it).
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$pid/stat")
    stat=${stat##*) }
    set -- $stat
    echo $(( ${12} + ${13} ))
}

measure() {
    local where=$1 before after
    if [ "$(tmux_ display-message -p '#{pane_dead}')" = 1 ]; then
        echo "idle_cpu: the program ended before the $where was measured" >&2
        tmux_ capture-pane -p >&2
        exit 1
    fi
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" -v w="$where" \
        'BEGIN { p = 100 * t / (hz * s); printf "%-16s %5.2f %% of a core over %d s (%s)\n", w, p, s, (p < 1 ? "goal met" : "over the 1 % goal") }'
}

# Waits up to 20 s for the text to show in the pane.
showing() {
    local i
    for i in $(seq 200); do
        tmux_ capture-pane -p | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

if ! showing "Press any key to continue"; then
    echo "idle_cpu: the opening screen never showed" >&2
    tmux_ capture-pane -p >&2
    exit 1
fi
sleep 1  # let the first screen's drawing settle
measure "opening screen"
tmux_ send-keys Space
if ! showing 'Name:'; then
    echo "search screen    not reached (no form after a key)"
    exit 1
fi
sleep 0.5
if tmux_ capture-pane -p | grep -qF "Select a database"; then
    tmux_ send-keys Enter
    sleep 1
fi
measure "search form"
# A search for everything, then the list takes the focus.
tmux_ send-keys Enter
sleep 1
tmux_ send-keys Tab
sleep 1
measure "result list"
