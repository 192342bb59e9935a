#!/usr/bin/env bash
# The mouse on a real terminal in tmux, sent as the terminal's SGR mouse
# reports: the wheel moves through the result list, a click highlights a
# line, a double click acts as Enter (and on the selection opens the
# database clicked); with --no-mouse the program does not
# ask for the mouse at all.
#
#   bash mouse_tmux_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: mouse_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start mouse "mouse"
copy_program
"$bin_dir/vorlaxen-gen" --count 3000 --seed 7 --format 2 > "$work/db.csv" &&
    "$bin_dir/vorlaxen-mkdb" --format 2 --title "Mouse listings" "$work/db.csv" "$work/DBM" > /dev/null 2>&1 ||
    { echo "FAIL: could not build the database"; exit 1; }
"$bin_dir/vorlaxen-find" --db "$work/DBM.zkt" --name B 2>/dev/null | sed 's/^"\([^"]*\)".*/\1/' > "$work/b-names"
[ "$(wc -l < "$work/b-names")" -gt 30 ] || { echo "FAIL: too few listings for B"; exit 1; }

start_shell_pane 80 25

row() { screen | sed -n "$1p"; }
name() { sed -n "$1p" "$work/b-names"; }
# The record view (row 3) shows the highlighted listing.
record_shows() { row 3 | grep -qF -- "${1:0:20}"; }
# An SGR report: button, column and row from 1, M for a press, m a release.
report() { printf '\033[<%s;%s;%s%s' "$1" "$2" "$3" "$4" | od -An -tx1; }
mouse() { tmx send-keys -t vx -H $*; }
# Screen row 13 holds list line 1.
click() { mouse "$(report 0 10 $(($1 + 12)) M)" "$(report 0 10 $(($1 + 12)) m)"; }

line "cd '$work'"
line "./vorlaxen --no-opening; echo exit-status=\$?"
wait_for "Mouse listings"
tmx display -p -t vx '#{mouse_any_flag} #{mouse_sgr_flag}' | grep -qx '1 1' ||
    fail "the program did not ask for SGR mouse reports"
keys -l "b"
keys Enter
wait_for "$(name 1)"
sleep 0.3
keys Tab  # the list takes the focus, and the record view shows its line
wait_until "no list" record_shows "$(name 1)"

# --- The wheel: three lines a notch -----------------------------------------------
mouse "$(report 65 10 15 M)"
wait_until "the wheel did not move down three lines" record_shows "$(name 4)"
mouse "$(report 64 10 15 M)"
wait_until "the wheel did not move back up" record_shows "$(name 1)"

# --- A click highlights the line --------------------------------------------------
click 7
wait_until "a click did not highlight line 7" record_shows "$(name 7)"
# A click on the frame or the form does nothing harmful.
click 0
mouse "$(report 0 70 2 M)"
sleep 0.3
record_shows "$(name 7)" || fail "a click outside the list lines moved the highlight"

# --- A double click acts as Enter: the search runs again from the form ----------
click 3
wait_until "a click did not highlight line 3" record_shows "$(name 3)"
sleep 0.5  # past the double-click time, so the next two clicks are one pair
mouse "$(report 0 10 20 M)" "$(report 0 10 20 m)" "$(report 0 10 20 M)" "$(report 0 10 20 m)"
wait_until "a double click did not search again" record_shows "$(name 1)"
sleep 0.3

keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "exit-status=0"
tmx display -p -t vx '#{mouse_any_flag}' | grep -qx '0' || fail "the mouse was not given back at exit"

# --- --no-mouse: the terminal keeps the mouse ------------------------------------
line "clear; ./vorlaxen --no-opening --no-mouse; echo second-exit-status=\$?"
wait_for "Mouse listings"
tmx display -p -t vx '#{mouse_any_flag}' | grep -qx '0' || fail "--no-mouse still took the mouse"
keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "second-exit-status=0"

# --- The selection: a double click on a database opens that one -----------------
mkdir "$work/two"
for title in "First listings" "Second listings"; do
    "$bin_dir/vorlaxen-mkdb" --format 2 --title "$title" "$work/db.csv" "$work/two/${title%% *}" > /dev/null 2>&1 ||
        { echo "FAIL: could not build $title"; exit 1; }
done
line "clear; ./vorlaxen --no-opening --db two; echo third-exit-status=\$?"
wait_for "Second listings"
# The capture's row n (from 1) is the report's row n.
at=$(screen | grep -nF "Second listings" | head -n 1 | cut -d: -f1)
mouse "$(report 0 12 "$at" M)" "$(report 0 12 "$at" m)" "$(report 0 12 "$at" M)" "$(report 0 12 "$at" m)"
wait_until "a double click did not open the clicked database" shows_line 'Vorlaxen v[^ ]+ +Second listings +F1=Help'
keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "third-exit-status=0"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "mouse test passed"
