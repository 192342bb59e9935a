#!/usr/bin/env bash
# Drives the built program on a real terminal: tmux runs it in an 80 x 25
# pane, send-keys types, capture-pane reads the screen.
#
#   bash tmux_test.sh BIN_DIR SHARED_DIR
#
# Covers: the banner, the opening screen and its file, leaving through the
# yes/no question and through the exit password, the empty search screen,
# and a terminal left usable after a normal exit and after SIGTERM.
set -u

bin_dir=${1:?usage: tmux_test.sh BIN_DIR SHARED_DIR}

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipping the terminal test"
    exit 0
fi
if [ ! -x "$bin_dir/vorlaxen" ]; then
    echo "FAIL: no program at $bin_dir/vorlaxen"
    exit 1
fi

# The program keeps its settings beside itself, so it runs from a private
# copy of the program directory.
work=$(mktemp -d "${TMPDIR:-/tmp}/vx-tmux.XXXXXX")
socket="vx-test-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

cp "$bin_dir/vorlaxen" "$work/"
for data in "$bin_dir"/*.opn "$bin_dir"/*.asc "$bin_dir"/*.hlp; do
    [ -f "$data" ] && cp "$data" "$work/"
done
program="$work/vorlaxen"

failures=0
fail() {
    echo "FAIL: $*"
    echo "---- pane ----"
    screen
    echo "--------------"
    failures=$((failures + 1))
}

screen() { tmx capture-pane -p -t vx; }
pane_flag() { tmx display-message -p -t vx "#{$1}"; }

# The waits are generous (20 s) so that a busy machine cannot fail them;
# each returns as soon as the screen shows what it waits for. A wait that
# runs out ends the test: every later step depends on the screen it waited
# for, and going on would only add a long wait per step.
give_up() {
    fail "$@"
    echo "$failures check(s) failed"
    exit 1
}

# Runs the check (a command) every 0.1 s until it succeeds; after 20 s the
# test gives up with the message.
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

# Waits for the fixed text to be on the screen.
wait_for() { wait_until "waited for: $1" shows "$1"; }
# Waits for a whole line matching the extended regular expression.
wait_for_line() { wait_until "waited for a line: $1" shows_line "$1"; }
wait_gone() { wait_until "still showing: $1" hides "$1"; }

keys() { tmx send-keys -t vx "$@"; }
line() { tmx send-keys -t vx -l "$1"; tmx send-keys -t vx Enter; }

expect_running() {
    sleep 0.3
    kill -0 "$(cat "$work/pid")" 2>/dev/null || fail "the program ended: $1"
}

# Starts the program from the shell in the pane; its pid lands in $work/pid
# and its exit status is printed as "exit-status=N" when it ends.
start_program() {
    rm -f "$work/pid"
    line "sh -c 'echo \$\$ > $work/pid; exec $program $*'; echo exit-status=\$?"
    wait_until "the program did not start" test -s "$work/pid"
}

# A usable terminal: no alternate screen, a visible cursor, echo on.
expect_usable_terminal() {
    [ "$(pane_flag alternate_on)" = 0 ] || fail "$1: still on the alternate screen"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$1: the cursor is hidden"
    line "clear; stty -a | tr ' ' '\n' | grep -x -e echo -e -echo | sed 's/^/mode=/'"
    wait_for_line "mode=-?echo" && { screen | grep -qx "mode=echo" || fail "$1: echo is off"; }
    line "echo typed-back-\$((6 * 7))"
    wait_for "typed-back-42"
}

export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmx new-session -d -s vx -x 80 -y 25 "env PS1='$ ' bash --norc --noprofile"
tmx set-option -g escape-time 10 >/dev/null
tmx set-option -g status off >/dev/null
tmx resize-window -t vx -x 80 -y 25 >/dev/null 2>&1

# --- Without a password ---------------------------------------------------

line "clear; echo before-the-program"
wait_for "before-the-program"
sleep 0.2
before=$(screen | sed '/^$/d')

banner=$(printf '%059d' 0 | tr 0 -)
start_program
wait_for "Press any key to continue, 'F10' to exit."
screen | head -n 1 | grep -q '^║' || fail "the opening screen has no frame"
while IFS= read -r text || [ -n "$text" ]; do
    text=$(printf '%s' "$text" | sed 's/^ *//; s/ *$//')
    [ -n "$text" ] || continue
    screen | grep -qF -- "$text" || fail "opening text missing: $text"
done < "$work/vorlaxen.opn"

keys F10
wait_for "Exit software (Y/N)?"
keys n
wait_gone "Exit software (Y/N)?"
screen | grep -qF "Press any key to continue" || fail "no opening screen after answering no"
expect_running "after answering no"

keys Space
title="Vorlaxen v3.1h$(printf '%59s' '')F1=Help"
wait_for "Vorlaxen v3.1h"
[ "$(screen | head -n 1)" = "$title" ] || fail "title line is not: $title"

keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "exit-status=0"
after=$(screen | sed '/^$/d')
case "$after" in
"$before"*) ;;
*) fail "the pane does not show what it showed before" ;;
esac
screen | grep -qF "Vorlaxen v3.1h" && fail "the program's screen is left on the pane"
# The banner went to the terminal's main screen before the program took the
# screen over, so it is still there, followed by the exit status.
screen | grep -A3 -xF -- "$banner" | grep -qx "exit-status=0" || fail "no banner before the program's screen"
expect_usable_terminal "after a normal exit"

# --- With an exit password ------------------------------------------------

line clear
start_program Open-Sesame
wait_for "Press any key to continue, 'F10' to exit."
keys Space
wait_for "F1=Help"

keys F10
wait_for "Password:"
keys -l "wrong"
wait_for "Password: *****"
screen | grep -qF "wrong" && fail "the password is shown"
keys Enter
wait_gone "Password:"
expect_running "after a wrong password"

keys F10
wait_for "Password:"
keys -l "open"
keys Escape
wait_gone "Password:"
expect_running "after Esc at the password"
screen | grep -qF "F1=Help" || fail "no search screen after Esc at the password"

keys F10
wait_for "Password:"
keys -l "open-sesame"
keys Enter
wait_for_line "exit-status=0"

# --- Killed with SIGTERM --------------------------------------------------

line clear
start_program
wait_for "Press any key to continue, 'F10' to exit."
kill -TERM "$(cat "$work/pid")"
wait_for_line "exit-status=[0-9]+"
wait_gone "Press any key to continue"
expect_usable_terminal "after SIGTERM"

# --- Keys typed but not read when the program is ended --------------------
# The program is stopped so that it cannot read the keys typed after the
# opening screen; SIGTERM then ends it with them unread. They must not turn
# up on the restored terminal. Without job control the shell leaves the
# stopped program in the foreground, where it can restore the terminal.

line "clear; set +m"
start_program
wait_for "Press any key to continue, 'F10' to exit."
keys x
wait_for "F1=Help"
kill -STOP "$(cat "$work/pid")"
keys -l "qzqz"
sleep 0.2
kill -TERM "$(cat "$work/pid")"
kill -CONT "$(cat "$work/pid")"
wait_for_line "exit-status=[0-9]+"
screen | grep -qF "qzqz" && fail "keys typed before SIGTERM are left on the terminal: $(screen | grep qzqz)"
expect_usable_terminal "after SIGTERM with keys unread"
line "set -m"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "terminal test passed"
