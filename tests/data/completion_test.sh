#!/usr/bin/env bash
# The shell completions know every option each program's --help names (so
# an option added to a program without its completion fails here), and the
# bash completion offers what it promises: options, the words an option
# takes, and catalog files for --db.
set -u
bin_dir=${1:?usage: completion_test.sh BIN_DIR SHARED_DIR}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
bash_file="$source_dir/completion/vorlaxen.bash"
zsh_file="$source_dir/completion/_vorlaxen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A program's part of each file: its case branch (and, for zsh, the options
# every program shares).
bash_part() { awk -v tool="$1" '$0 == "        " tool ")" { on = 1 } on { print } on && /^            ;;$/ { exit }' "$bash_file"; }
zsh_part() {
    awk '/^common=\(/ { on = 1 } on { print } on && /^\)$/ { exit }' "$zsh_file"
    awk -v tool="$1" '$0 == "  " tool ")" { on = 1 } on { print } on && /^    ;;$/ { exit }' "$zsh_file"
}

for tool in vorlaxen vorlaxen-find vorlaxen-mkdb vorlaxen-gen; do
    help=$("$bin_dir/$tool" --help) || { fail "$tool --help failed"; continue; }
    bash_text=$(bash_part "$tool")
    zsh_text=$(zsh_part "$tool")
    [ -n "$bash_text" ] || fail "the bash completion has no part for $tool"
    [ -n "$zsh_text" ] || fail "the zsh completion has no part for $tool"
    # Long options, and the short ones of "  -x, --long" lines.
    for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u) \
                  $(grep -oE -- '^  -[a-zA-Z],' <<<"$help" | tr -d ' ,'); do
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$bash_text" ||
            fail "$tool --help names $option, the bash completion does not"
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$zsh_text" ||
            fail "$tool --help names $option, the zsh completion does not"
    done
done

# What the bash completion offers for the words typed so far.
complete_words() {
    (
        cd "$work" || exit 1
        # shellcheck source=/dev/null
        source "$bash_file"
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        _vorlaxen
        printf '%s\n' "${COMPREPLY[@]}" | sort
    )
}

touch "$work/EAST.zkt" "$work/west.ZKT" "$work/notes.txt"
mkdir "$work/discs"
expect() {
    local expected=$1
    shift
    local got
    got=$(complete_words "$@" | tr '\n' ' ')
    [ "$got" = "$expected" ] || fail "completing '$*': got '$got', expected '$expected'"
}
expect "EAST.zkt discs west.ZKT " vorlaxen-find --db ""
expect "EAST.zkt " vorlaxen-find --dump=E
expect "--format " vorlaxen-find --form
expect "business " vorlaxen-find --limit b
expect "card csv " vorlaxen-find -f c
expect "1 2 3 " vorlaxen-mkdb --format ""
expect "--password " vorlaxen --pas

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "the completions cover every option"
