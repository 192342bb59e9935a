#!/usr/bin/env bash
# A database's title as the user typed it to vorlaxen-mkdb, accents and
# all, shows as typed on the database selection screen of the program on
# a real terminal: tmux runs it in an 80 x 25 pane, capture-pane reads the
# screen.
#
#   bash mkdb_title_tmux_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: mkdb_title_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$BASH_SOURCE")/../../shell/tmux_support.sh"
tmux_test_start mkdb-title "terminal"

start_shell_pane 80 25

prog="$work/prog"
db="$work/db"
mkdir -p "$prog" "$db"
copy_program "$prog"
# Two databases, so that the selection is shown; the titles hold letters of
# the screen's code page (é, ü, ß) and one it lacks (ø, shown folded).
printf 'Company;Address;City;State;Zip;Telephone\nCafé Olé;12 Main St;Montréal;Québec;H2X 1Y4;(514) 555-1234\n' \
    > "$work/montreal.csv"
"$bin_dir/vorlaxen-mkdb" --quiet --format 3 --title "Montréal listings" "$work/montreal.csv" "$db/MTL" ||
    { echo "FAIL: could not build the Montréal database"; exit 1; }
"$bin_dir/vorlaxen-mkdb" --quiet --format 3 --title "Zürich Straße, Ørsted" "$work/montreal.csv" "$db/ZRH" ||
    { echo "FAIL: could not build the second database"; exit 1; }

line "cd '$db'; clear; '$prog/vorlaxen'; echo exit-status=\$?"
wait_for "Press any key to continue"
keys Space
wait_for "Select a database to search"
wait_for "Montréal listings"
shows "Zürich Straße, Orsted" || fail "the selection does not show: Zürich Straße, Orsted"
shows "Montr├" && fail "the title shows its UTF-8 bytes as screen characters"

keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "exit-status=0"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
