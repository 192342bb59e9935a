#!/usr/bin/env bash
# The look-up tables, pick lists and help as a user meets them on a real
# terminal: tmux runs the program in an 80 x 25 pane, send-keys types,
# capture-pane reads the screen.
#
#   bash lookup_tmux_test.sh BIN_DIR SHARED_DIR
#
# Covers: the State row's pick list (F6, its title and count, the list
# narrowing with every key typed and widening with Backspace, Enter taking
# the code), the SIC Code row keeping typed digits and its pick list on F6,
# help (F1, its stand-in Alt-/ and Alt-F10, a key's
# topic, Esc), line and whole-query recall from the search history, leaving
# with F10 and with its stand-in Alt-Q, and data files missing from beside
# the program named once on the terminal after the program has given it
# back.
set -u

bin_dir=${1:?usage: lookup_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start lookup "terminal"
need_program

# Joined lines, so a help line the pane wraps still reads as one.
screen() { tmx capture-pane -p -J -t vx; }

# Starts the program in the folder (a copy of it there) from the shell in
# the pane; its exit status is printed as "exit-status=N" when it ends.
start_in() {
    line "clear; $1/vorlaxen; echo exit-status=\$?"
    wait_for "Press any key to continue, 'F10' to exit."
}
# Leaves with F10, or with the key given (its stand-in).
leave() {
    keys "${1:-F10}"
    wait_for "Exit software (Y/N)?"
    keys y
    wait_for_line "exit-status=0"
}

start_shell_pane 80 25

# The program with its data files, and one small database in the folder it
# starts in. A table the build does not provide gets a small stand-in.
prog="$work/prog"
db="$work/db"
mkdir -p "$prog" "$db"
copy_program "$prog"
[ -f "$prog/state.asc" ] || printf '"NJ","NEW JERSEY"\n"NY","NEW YORK"\n' > "$prog/state.asc"
[ -f "$prog/sic.asc" ] || printf '"58","EATING AND DRINKING PLACES"\n"5812","EATING PLACES"\n' > "$prog/sic.asc"
"$bin_dir/vorlaxen-gen" --count 300 --seed 7 --format 2 > "$work/db.csv" &&
    "$bin_dir/vorlaxen-mkdb" --format 2 --title "Lookup test listings" "$work/db.csv" "$db/DB" > /dev/null 2>&1 ||
    { echo "FAIL: could not build the database"; exit 1; }

line "cd '$db'"
start_in "$prog"
# With one database there is nothing to choose: the search screen follows.
keys Space
wait_for_line "Vorlaxen v3.1h +Lookup test listings +F1=Help"
wait_for "Name:"

# --- The State row's pick list ----------------------------------------------

keys Down Down F6
wait_for "$(printf '─%.0s' $(seq 72))"
wait_for " States "
states=$(grep -c '"' "$prog/state.asc")
wait_for " $states of $states "
# NEW narrows the list before any Enter: no code begins with it, so the
# states whose names hold it are listed, in the table's order.
keys -l "NEW"
new_states=$(grep -c '"[^"]*","[^"]*NEW' "$prog/state.asc")
wait_for " $new_states of $states "
shows "NEW YORK" || fail "NEW YORK is not in the narrowed list"
first_new=$(grep '"[^"]*","[^"]*NEW' "$prog/state.asc" | head -n 1 | sed 's/^"\([^"]*\)","\([^"]*\)".*/\1     \2/')
screen | sed -n 9p | grep -qF "$first_new" || fail "the first state holding NEW is not on the first line"
hides "CALIFORNIA" || fail "the list was not narrowed as NEW was typed"
keys BSpace BSpace BSpace
wait_for " $states of $states "
keys -l "york"
wait_for " 1 of $states "
hides "NEW JERSEY" || fail "the narrowed list still shows NEW JERSEY"
keys Enter
wait_gone " of $states "
wait_for "State:    NY"

# --- Help -------------------------------------------------------------------

# The first line of a topic of the shipped help file, as the window shows it.
topic_start() {
    awk -v t="//$1" '$0 == t { p = 1; next } /^\/\// { p = 0 } p && NF { print; exit }' "$prog/vorlaxen.hlp" |
        tr -d '\r' | sed 's/\t/    /g; s/ *$//'
}
keys F1
wait_for "For detailed help press a listed keystroke or 'Escape' to exit help"
[ -z "$(topic_start HELP)" ] || wait_for "$(topic_start HELP)"
keys F6
[ -z "$(topic_start F6)" ] || wait_for "$(topic_start F6)"
shows "For detailed help press" || fail "F6 in help closed it"
keys Escape
wait_gone "For detailed help press"
shows "State:    NY" || fail "the form is not back after help"
keys M-F10
wait_for "For detailed help press"
[ -z "$(topic_start ALTF10)" ] || wait_for "$(topic_start ALTF10)"
keys Escape
wait_gone "For detailed help press"
# Alt-/ opens help where the terminal keeps F1 for itself.
keys M-/
wait_for "For detailed help press"
[ -z "$(topic_start HELP)" ] || wait_for "$(topic_start HELP)"
keys Escape
wait_gone "For detailed help press"
shows "State:    NY" || fail "the form is not back after help"

# --- The SIC Code row: typed digits stay, F6 opens its pick list -----------

keys Up Up Up
keys -l "5812"
wait_for "SIC Code: 5812"
hides "EATING PLACES" || fail "typing on the SIC Code row opened its pick list"
keys BSpace BSpace BSpace BSpace F6
wait_for " SIC Codes "
keys -l "581"
wait_for "5813   DRINKING PLACES"
screen | sed -n 9p | grep -qF "5812   EATING PLACES" || fail "the codes beginning with 581 do not come first"
keys Enter
wait_gone " SIC Codes "
wait_for "SIC Code: 5812"

# --- The search history -----------------------------------------------------

keys Enter
sleep 0.5
keys Escape
wait_gone "State:    NY"
shows "SIC Code: 5812" && fail "Esc did not empty the SIC Code row"
# Esc went back to the Name row: its value in the history is empty, as the
# field is, so PgUp changes nothing there. On the SIC Code row (Up from the
# first row) PgUp brings its value back, and Ctrl-PgUp the whole query.
keys PPage
sleep 0.3
shows "State:    NY" && fail "PgUp on the Name row recalled another row"
keys Up PPage
wait_for "SIC Code: 5812"
keys C-PPage
wait_for "State:    NY"
leave

# --- Missing data files ---------------------------------------------------

bare="$work/bare"
mkdir -p "$bare"
cp "$bin_dir/vorlaxen" "$bare/"
echo '"NY","NEW YORK"' > "$bare/state.asc"
line "cd '$db'"
start_in "$bare"
keys Space
wait_for "F1=Help"
leave M-q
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
