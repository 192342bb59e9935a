#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a user would with
#
#   cmake --install BUILD --prefix PREFIX
#
# and checks what the install promises: the programs in PREFIX/bin, their
# data files and the demo databases in PREFIX/share/vorlaxen, the manual
# pages (with the version) in PREFIX/share/man/man1, the README and licence
# in PREFIX/share/doc/vorlaxen, the shell completions where bash and zsh
# look; the installed tools build and search a database; the installed
# vorlaxen, started in a tmux pane, finds its data in PREFIX/share/vorlaxen
# (the opening screen and the help text), offers the demo databases when it
# finds no other, and keeps its settings in the XDG config directory, never
# inside the install.
#
#   bash install_test.sh BUILD_DIR SHARED_DIR
set -u

build_dir=${1:?usage: install_test.sh BUILD_DIR SHARED_DIR}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
programs="vorlaxen vorlaxen-find vorlaxen-mkdb vorlaxen-gen"

work=$(mktemp -d "${TMPDIR:-/tmp}/vx-install.XXXXXX")
prefix="$work/prefix"
program_dir="$prefix/bin"
data_dir="$prefix/share/vorlaxen"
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
    [ -f "$program_dir/$program" ] && [ ! -L "$program_dir/$program" ] ||
        fail "$program_dir/$program is not the program itself"
    [ -x "$program_dir/$program" ] || fail "$program_dir/$program is not executable"
done
[ ! -e "$prefix/lib" ] || fail "the install put something under lib/: $(ls "$prefix/lib")"
for doc in README.md LICENSE; do
    cmp -s "$source_dir/$doc" "$prefix/share/doc/vorlaxen/$doc" || fail "$doc is not in share/doc/vorlaxen"
done
cmp -s "$source_dir/src/tools/gen/names/README.md" "$prefix/share/doc/vorlaxen/census-names.md" ||
    fail "the census name lists' README is not in share/doc/vorlaxen as census-names.md"
completions="$prefix/share/bash-completion/completions"
cmp -s "$source_dir/completion/vorlaxen.bash" "$completions/vorlaxen" || fail "no bash completion for vorlaxen"
for program in vorlaxen-find vorlaxen-mkdb vorlaxen-gen; do
    [ "$(readlink "$completions/$program")" = vorlaxen ] || fail "no bash completion for $program"
done
cmp -s "$source_dir/completion/_vorlaxen" "$prefix/share/zsh/vendor-completions/_vorlaxen" ||
    fail "no zsh completion"
# bash-completion itself finds the completion of each program in the
# install, by the program's name.
framework=/usr/share/bash-completion/bash_completion
if [ -f "$framework" ]; then
    for program in $programs; do
        loaded=$(XDG_DATA_DIRS="$prefix/share" bash --norc -c \
            "source '$framework'; __load_completion '$program'; complete -p '$program'" 2>&1)
        [ "$loaded" = "complete -F _vorlaxen $program" ] ||
            fail "bash-completion does not load the completion of $program from the install: $loaded"
    done
else
    echo "bash-completion is not installed: its loading of the completions is not checked"
fi
if [ -f "$build_dir/demo/DEMO2.zkt" ]; then
    for catalog in "$build_dir"/demo/*.zkt; do
        cmp -s "$catalog" "$data_dir/demo/$(basename "$catalog")" || fail "demo database $(basename "$catalog") is not installed"
    done
fi

for data in "$source_dir"/data/*; do
    name=$(basename "$data")
    cmp -s "$build_dir/$name" "$data_dir/$name" || fail "data file $name is not installed in share/vorlaxen"
done
for page in "$source_dir"/man/*.1; do
    name=$(basename "$page")
    installed="$prefix/share/man/man1/$name.gz"
    [ -f "$installed" ] || { fail "manual page $name is not installed"; continue; }
    # The header names the version every program tells with --version.
    version=$("$program_dir/vorlaxen-find" --version | sed -n '1s/.* //p')
    zcat "$installed" | grep -q "^\.TH .* \"Vorlaxen $version\"" || fail "manual page $name does not name version $version"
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
[ "$(cd "$prefix" && find . | sort)" = "$(cd "$work/stage/opt/vorlaxen" && find . | sort)" ] ||
    fail "the staged install lays out another tree than the plain one"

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

# Runs the installed program from a directory, up to its search screen
# (through the database selection when a title to pick is given), shows
# help when the program has it, and leaves through the exit question.
run_program() {
    local directory=$1 pick=${2:-}
    line "clear; cd '$directory' && '$prefix/bin/vorlaxen'; echo exit-status=\$?"
    # The opening text comes from vorlaxen.opn in share/vorlaxen: the
    # program found its data from its own path.
    wait_for "$opening"
    keys Space
    if [ -n "$pick" ]; then
        wait_for "$pick"
        keys Enter
    fi
    wait_for "F1=Help"
    # The help text comes from vorlaxen.hlp in share/vorlaxen too.
    keys F1
    wait_for "this list of keys"
    keys Escape
    sleep 0.3
    keys F10
    wait_for "Exit software (Y/N)?"
    keys y
    wait_for "exit-status=0"
}

installed_tree=$(find "$prefix" | sort)
run_program "$work/run"
[ -f "$work/home/config/vorlaxen/vorlaxen.bif" ] ||
    fail "the settings were not saved in \$XDG_CONFIG_HOME/vorlaxen"
# Nothing is written inside the install, not even by root, who could.
[ "$(find "$prefix" | sort)" = "$installed_tree" ] || fail "running the program changed the install"

# With no database of its own, the program offers the demo databases.
if [ -f "$data_dir/demo/DEMO2.zkt" ]; then
    mkdir -p "$work/empty"
    demo_title=$(head -n 1 "$data_dir/demo/DEMO2.zkt" | tr -d '\r')
    run_program "$work/empty" "$demo_title"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install test passed"
