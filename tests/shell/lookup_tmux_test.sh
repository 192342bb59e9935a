#!/usr/bin/env bash
# The look-up tables, pick lists and help as a user meets them on a real
# terminal: tmux runs the program in an 80 x 25 pane, send-keys types,
# capture-pane reads the screen.
#
#   bash lookup_tmux_test.sh BIN_DIR SHARED_DIR
#
# Covers: data files missing from beside the program are named once on the
# terminal after the program has given it back.
set -u

bin_dir=${1:?usage: lookup_tmux_test.sh BIN_DIR SHARED_DIR}

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipping the terminal test"
    exit 0
fi
if [ ! -x "$bin_dir/vorlaxen" ]; then
    echo "FAIL: no program at $bin_dir/vorlaxen"
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vx-lookup.XXXXXX")
socket="vx-lookup-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
screen() { tmx capture-pane -p -J -t vx; }
fail() {
    echo "FAIL: $*"
    echo "---- pane ----"
    screen
    echo "--------------"
    failures=$((failures + 1))
}
give_up() {
    fail "$@"
    echo "$failures check(s) failed"
    exit 1
}
# Runs the check every 0.1 s until it succeeds; after 20 s the test gives up.
wait_until() {
    local message=$1 i
    shift
    for i in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    give_up "$message"
}
shows() { screen | grep -qF -- "$1"; }
shows_line() { screen | grep -qxE -- "$1"; }
hides() { ! shows "$1"; }
wait_for() { wait_until "waited for: $1" shows "$1"; }
wait_for_line() { wait_until "waited for a line: $1" shows_line "$1"; }
wait_gone() { wait_until "still showing: $1" hides "$1"; }
keys() { tmx send-keys -t vx "$@"; }
line() { tmx send-keys -t vx -l "$1"; tmx send-keys -t vx Enter; }

# Starts the program in the folder (a copy of it there) from the shell in
# the pane; its exit status is printed as "exit-status=N" when it ends.
start_in() {
    line "clear; $1/vorlaxen; echo exit-status=\$?"
    wait_for "Press any key to continue, 'F10' to exit."
}
leave() {
    keys F10
    wait_for "Exit software (Y/N)?"
    keys y
    wait_for_line "exit-status=0"
}

export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmx new-session -d -s vx -x 80 -y 25 "env PS1='$ ' bash --norc --noprofile"
tmx set-option -g escape-time 10 >/dev/null
tmx set-option -g status off >/dev/null
tmx resize-window -t vx -x 80 -y 25 >/dev/null 2>&1

# --- Missing data files ---------------------------------------------------

bare="$work/bare"
mkdir -p "$bare"
cp "$bin_dir/vorlaxen" "$bare/"
echo '"NY","NEW YORK"' > "$bare/state.asc"
start_in "$bare"
keys Space
wait_for "F1=Help"
leave
# The pane joins wrapped lines (-J), so the report reads as one line.
report=$(screen | grep -F "data files missing")
[ "$(printf '%s\n' "$report" | grep -c .)" = 1 ] || fail "the missing files are not named on one line"
for missing in sic.asc area.asc province.asc carea.asc; do
    printf '%s' "$report" | grep -qF "$bare/$missing" || fail "not named as missing: $missing"
done
printf '%s' "$report" | grep -qF "state.asc" && fail "state.asc is there but named as missing"
screen | grep -A1 -F "data files missing" | grep -q "exit-status=0" || fail "the report is not the last line before the exit status"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "look-up terminal test passed"
