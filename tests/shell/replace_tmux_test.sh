#!/usr/bin/env bash
# The program holding a database open while vorlaxen-mkdb replaces it, on
# a real terminal: a telephone search made after the rebuild (its index is
# opened only then) still finds the listings of the build the program
# opened, and the program started again reads the new build.
#
#   bash replace_tmux_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: replace_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start replace "replacement"
copy_program
program="$work/vorlaxen"

for seed in 1 2; do
    "$bin_dir/vorlaxen-gen" --count 400 --seed $seed --format 2 > "$work/$seed.csv" || exit 1
done
build() { "$bin_dir/vorlaxen-mkdb" --format 2 --title "Replaced listings" "$work/$1.csv" "$work/DB" > /dev/null 2>&1; }
build 2 && "$bin_dir/vorlaxen-find" --dump "$work/DB" > "$work/2.dump" &&
    build 1 && "$bin_dir/vorlaxen-find" --dump "$work/DB" > "$work/1.dump" ||
    { echo "FAIL: could not build the databases"; exit 1; }
# A listing of each build whose name and telephone number the other build
# does not have: "NAME","HOUSE","STREET","SUFFIX","CITY","ST","ZIP","PHONE",...
only_in() {  # this build, the other
    awk -F'","' 'NR == FNR { names[$1]; phones[$8]; next }
                 !($1 in names) && !($8 in phones) { sub(/^"/, "", $1); print $1 "\t" $8; exit }' "$work/$2.dump" "$work/$1.dump"
}
IFS=$'\t' read -r old_name old_phone < <(only_in 1 2)
IFS=$'\t' read -r new_name new_phone < <(only_in 2 1)
[ -n "$old_name" ] && [ -n "$new_name" ] || { echo "FAIL: no listing of one build alone"; exit 1; }

start_shell_pane 80 25

line "cd '$work'; clear"
line "$program; echo left-the-program"
wait_for "Press any key to continue"
keys Space
# The one database there is opened without a choice.
wait_for_line ".*Replaced listings.*F1=Help"

phone_search() {  # the number; the form is empty, the cursor on Name
    keys Down Down Down Down Down
    keys -l "$1"
    wait_for "Tel. No.: $1"
    keys Enter
}

# Rebuilt under the open program: its telephone index is opened only by
# the search after the rebuild, and must be the old build's.
build 2 || give_up "the rebuild failed"
phone_search "$old_phone"
wait_for "$old_name"

leave() {
    keys F10
    wait_for "(Y/N)"
    keys y
    wait_for "left-the-program"
}

# Opened again, the database is the new build.
leave
line "clear; $program; echo left-the-program"
wait_for "Press any key to continue"
keys Space
wait_for_line ".*Replaced listings.*F1=Help"
phone_search "$new_phone"
wait_for "$new_name"
leave
[ "$failures" = 0 ] && echo "the open program kept its build through a rebuild, and read the new one when started again"
[ "$failures" = 0 ]
