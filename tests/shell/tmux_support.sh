# Shared by the terminal tests that drive the whole program in tmux:
# a private work folder and tmux server, and the helpers that read the
# pane back. Source it, then call tmux_test_start NAME WHAT.
#
# The waits are generous (20 s) so that a busy machine cannot fail them;
# each returns as soon as the screen shows what it waits for. A wait that
# runs out ends the test: every later step depends on the screen it waited
# for, and going on would only add a long wait per step.

# Where tmux is missing the test is skipped (status 77), its message naming
# it as WHAT; otherwise it gets a work folder and a tmux server of its own,
# named after NAME, both gone at exit.
tmux_test_start() {  # NAME WHAT
    if ! command -v tmux >/dev/null 2>&1; then
        echo "tmux is not installed: skipping the $2 test"
        exit 77
    fi
    tmux_session_folder "$1"
}
tmux_session_folder() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/vx-$1.XXXXXX")
    socket="vx-$1-$$"
    trap tmux_cleanup EXIT
}
# A test that runs the program from the build folder fails at once when it
# is not there.
need_program() {
    if [ ! -x "$bin_dir/vorlaxen" ]; then
        echo "FAIL: no program at $bin_dir/vorlaxen"
        exit 1
    fi
}
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
# Session vx, COLUMNS x ROWS, running the command, with no status line and
# a short escape wait (so that Escape is not taken for the start of a key).
# The program draws in UTF-8 and the test reads the pane back in it.
start_pane() {  # COLUMNS ROWS COMMAND
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    tmx new-session -d -s vx -x "$1" -y "$2" "$3"
    tmx set-option -g escape-time 10 >/dev/null
    tmx set-option -g status off >/dev/null
    tmx resize-window -t vx -x "$1" -y "$2" >/dev/null 2>&1
}
# A plain shell in session vx.
start_shell_pane() { start_pane "$1" "$2" "env PS1='$ ' bash --norc --noprofile"; }
tmux_cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$work"
}

# A database of COUNT generated listings of the format at $work/BASE.
make_database() {  # BASE FORMAT COUNT SEED TITLE
    "$bin_dir/vorlaxen-gen" --count "$3" --seed "$4" --format "$2" > "$work/$1.csv" &&
        "$bin_dir/vorlaxen-mkdb" --format "$2" --title "$5" "$work/$1.csv" "$work/$1" > /dev/null 2>&1 &&
        rm "$work/$1.csv"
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
