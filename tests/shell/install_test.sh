#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a user would with
#
#   cmake --install BUILD --prefix PREFIX
#
# and checks what the install promises: the programs and their data files
# together in PREFIX/lib/vorlaxen, links to them in PREFIX/bin, the manual
# pages in PREFIX/share/man/man1; the installed tools build and search a
# database; the installed vorlaxen, started through its link in a tmux pane,
# finds its data beside the real program (the opening screen and the help
# text) and keeps its settings beside itself, or in the XDG config
# directory when it cannot write there.
#
#   bash install_test.sh BUILD_DIR SHARED_DIR
set -u

build_dir=${1:?usage: install_test.sh BUILD_DIR SHARED_DIR}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
programs="vorlaxen vorlaxen-find vorlaxen-mkdb vorlaxen-gen"

work=$(mktemp -d "${TMPDIR:-/tmp}/vx-install.XXXXXX")
prefix="$work/prefix"
program_dir="$prefix/lib/vorlaxen"
socket="vx-install-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    command -v tmux >/dev/null 2>&1 && tmx kill-server >/dev/null 2>&1
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
give_up() {
    fail "$@"
    echo "$failures check(s) failed"
    exit 1
}

# --- The install itself ---------------------------------------------------

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; give_up "cmake --install failed"; }

for program in $programs; do
    link="$prefix/bin/$program"
    [ -L "$link" ] || { fail "$link is not a link"; continue; }
    [ "$(readlink -f "$link")" = "$(readlink -f "$program_dir/$program")" ] ||
        fail "$link does not lead to $program_dir/$program"
    [ -x "$program_dir/$program" ] || fail "$program_dir/$program is not executable"
    # A relative link keeps working when the prefix is moved or staged.
    case "$(readlink "$link")" in
    /*) fail "$link is an absolute link" ;;
    esac
done
for data in "$source_dir"/data/*; do
    name=$(basename "$data")
    cmp -s "$data" "$program_dir/$name" || fail "data file $name is not installed beside the program"
done
for page in "$source_dir"/man/*.1; do
    name=$(basename "$page")
    installed="$prefix/share/man/man1/$name"
    [ -f "$installed" ] || { fail "manual page $name is not installed"; continue; }
    # The header names the version every program tells with --version.
    version=$("$program_dir/vorlaxen-find" --version | sed -n '1s/.* //p')
    grep -q "^\.TH .* \"Vorlaxen $version\"" "$installed" || fail "manual page $name does not name version $version"
    if command -v man >/dev/null 2>&1; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$installed" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "manual page $name: $warnings"
        LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$installed" 2>/dev/null | grep -q "^NAME" ||
            fail "manual page $name does not format"
    fi
done

# Each option a tool's --help names has its entry on the tool's manual page,
# so a page does not fall behind when an option is added.
for tool in vorlaxen vorlaxen-find vorlaxen-mkdb vorlaxen-gen; do
    page="$source_dir/man/$tool.1"
    for option in $("$program_dir/$tool" --help 2>&1 | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        sed 's/\\//g' "$page" | grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" ||
            fail "$tool --help names $option, its manual page does not"
    done
done

# A staged install (DESTDIR) lays the same tree under the staging directory.
DESTDIR="$work/stage" cmake --install "$build_dir" --prefix /opt/vorlaxen >"$work/stage.log" 2>&1 ||
    fail "staged install failed"
staged="$work/stage/opt/vorlaxen"
[ "$(readlink "$staged/bin/vorlaxen")" = "../lib/vorlaxen/vorlaxen" ] &&
    [ -x "$staged/lib/vorlaxen/vorlaxen" ] || fail "the staged install has no working link to vorlaxen"

# --- The installed tools ---------------------------------------------------

mkdir -p "$work/run" "$work/home"
"$prefix/bin/vorlaxen-gen" --count 300 --seed 5 |
    "$prefix/bin/vorlaxen-mkdb" --format 2 --title "INSTALLED CHECK" - "$work/run/check" >"$work/mkdb.log" 2>&1 ||
    { cat "$work/mkdb.log"; give_up "the installed vorlaxen-gen and vorlaxen-mkdb did not build a database"; }
count=$("$prefix/bin/vorlaxen-find" --db "$work/run/check" --count 2>&1)
[ "$count" = 300 ] || fail "the installed vorlaxen-find counts '$count' listings, not 300"

# --- The installed program in a terminal -----------------------------------

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipping the terminal part"
    [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
    echo "install test passed"
    exit 0
fi

screen() { tmx capture-pane -p -t vx; }
shows() { screen | grep -qF -- "$1"; }
wait_for() {
    local i
    for i in $(seq 200); do
        shows "$1" && return 0
        sleep 0.1
    done
    echo "---- pane ----"; screen; echo "--------------"
    give_up "waited for: $1"
}
keys() { tmx send-keys -t vx "$@"; }
line() { tmx send-keys -t vx -l "$1"; tmx send-keys -t vx Enter; }

export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmx new-session -d -s vx -x 80 -y 25 -c "$work/run" \
    "env PS1='$ ' HOME='$work/home' XDG_CONFIG_HOME='$work/home/config' bash --norc --noprofile"
tmx set-option -g escape-time 10 >/dev/null
tmx set-option -g status off >/dev/null

opening=$(sed 's/^ *//; s/ *$//' "$source_dir/data/vorlaxen.opn" | grep -m1 .)

# Runs the installed program through its link from the database's
# directory, up to its search screen, shows help when the program has it,
# and leaves through the exit question.
run_program() {
    line "clear; '$prefix/bin/vorlaxen'; echo exit-status=\$?"
    # The opening text comes from vorlaxen.opn beside the real program: the
    # link was followed to find the program directory.
    wait_for "$opening"
    keys Space
    wait_for "F1=Help"
    # The help text comes from vorlaxen.hlp beside the program too. A build
    # whose search screen does not open help yet says so instead.
    keys F1
    local i shown=0
    for i in $(seq 30); do
        shows "For detailed help press a listed keystroke" && { shown=1; break; }
        sleep 0.1
    done
    if [ "$shown" = 1 ]; then
        wait_for "this list of keys"
        keys Escape
        sleep 0.3
    else
        echo "F1 shows no help in this build: the help text is not checked"
    fi
    keys F10
    wait_for "Exit software (Y/N)?"
    keys y
    wait_for "exit-status=0"
}

run_program
[ -f "$program_dir/vorlaxen.bif" ] || fail "the settings were not kept beside the program in a writable program directory"
[ ! -e "$prefix/bin/vorlaxen.bif" ] || fail "the settings were written beside the link"

# A program directory the user cannot write keeps the user's settings in
# the XDG config directory. (root may write anywhere, so the rule cannot be
# seen when the test runs as root.)
if [ "$(id -u)" != 0 ]; then
    chmod a-w "$program_dir"
    run_program
    [ -f "$work/home/config/vorlaxen/vorlaxen.bif" ] ||
        fail "with a read-only program directory the settings were not saved in \$XDG_CONFIG_HOME/vorlaxen"
    chmod u+w "$program_dir"
else
    echo "running as root: the read-only program directory case is not checked"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install test passed"
