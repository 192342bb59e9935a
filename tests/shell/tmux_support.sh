# Shared by the terminal tests that drive the whole program in tmux:
# a private work folder and tmux server, and the helpers that read the
# pane back. Source it, then call tmux_session_folder NAME.
#
# The waits are generous (20 s) so that a busy machine cannot fail them;
# each returns as soon as the screen shows what it waits for. A wait that
# runs out ends the test: every later step depends on the screen it waited
# for, and going on would only add a long wait per step.

# A work folder and a tmux server of the test's own, both gone at exit.
tmux_session_folder() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/vx-$1.XXXXXX")
    socket="vx-$1-$$"
    trap tmux_cleanup EXIT
}
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
# A plain shell in session vx, COLUMNS x ROWS, with no status line and a
# short escape wait (so that Escape is not taken for the start of a key).
start_shell_pane() {
    tmx new-session -d -s vx -x "$1" -y "$2" "env PS1='$ ' bash --norc --noprofile"
    tmx set-option -g escape-time 10 >/dev/null
    tmx set-option -g status off >/dev/null
    tmx resize-window -t vx -x "$1" -y "$2" >/dev/null 2>&1
}
tmux_cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$work"
}

# The program and its data files copied into a folder (the work folder by
# default): it keeps its settings beside itself, so every test runs on a
# copy of its own.
copy_program() {
    local to=${1:-$work} data
    cp "$bin_dir/vorlaxen" "$to/"
    for data in "$bin_dir"/*.opn "$bin_dir"/*.asc "$bin_dir"/*.hlp; do
        [ -f "$data" ] && cp "$data" "$to/"
    done
}

failures=0
screen() { tmx capture-pane -p -t vx; }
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
