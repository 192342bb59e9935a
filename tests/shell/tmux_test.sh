#!/usr/bin/env bash
# Drives the built program on a real terminal: tmux runs it in an 80 x 25
# pane, send-keys types, capture-pane reads the screen.
#
#   bash tmux_test.sh BIN_DIR SHARED_DIR
#
# Covers: the banner, the opening screen and its file, leaving through the
# yes/no question and through the exit password, the database selection,
# the search screen's main path (search, paging, record view, browse, tags,
# the hidden screen, 50 rows, twelve databases scrolling), no database at
# all, and a terminal left usable after a normal exit and after SIGTERM.
set -u

bin_dir=${1:?usage: tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start test "terminal"
need_program
copy_program
program="$work/vorlaxen"

# Three small databases beside the program, made as the demo ones are;
# the catalog files are found in the directory the program starts in.
make_database DB1 1 500 1 "Alpha residential listings" &&
    make_database DB2 2 3000 2 "Bravo business and residential listings" &&
    make_database DB3 3 800 3 "Charlie postal-code listings" || { echo "FAIL: could not build the databases"; exit 1; }
find_listings() { "$bin_dir/vorlaxen-find" "$@" | sed 's/^"\([^"]*\)".*/\1/'; }

pane_flag() { tmx display-message -p -t vx "#{$1}"; }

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

start_shell_pane 80 25

# --- Without a password ---------------------------------------------------

line "cd '$work'; clear; echo before-the-program"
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

# --- The search screen ------------------------------------------------------

# The names on the list's lines, one per line: what follows the frame and
# the tag column, up to the address (the names of these databases hold no
# run of a house number after a blank, so the name ends where the first
# digit after a blank starts; the test only compares prefixes).
list_row() { screen | sed -n "$(($1 + 13))p"; }  # line n (0-based) of the list
# True when list line n shows the name (after the tag column).
line_shows() {
    local row
    row=$(list_row "$1")
    [ "${row:2:${#2}}" = "$2" ] && [ "${row:$((2 + ${#2})):1}" = " " ]
}
expect_page() {  # what: the names expected on lines 0.. in order (one per line)
    local what=$1 i=0 name
    while IFS= read -r name; do
        line_shows "$i" "$name" || fail "$what: line $((i + 1)) does not show $name"
        i=$((i + 1))
    done
}
row_of_name() {  # the first list line showing the name, or nothing
    local i
    for i in $(seq 0 36); do line_shows "$i" "$1" && { echo "$i"; return; }; done
}

line clear
start_program
wait_for "Press any key to continue"
keys Space
wait_for "Select a database to search"
for title in "Alpha residential listings" "Bravo business and residential listings" "Charlie postal-code listings"; do
    shows "$title" || fail "the selection does not list $title"
done

# Tag the second and third: a merged search.
keys Down Space Space Enter
wait_for_line ".*KALVERO.*F1=Help"
screen | head -n 1 | grep -q "^Vorlaxen v3.1h *KALVERO *F1=Help$" || fail "KALVERO is not centred in the title"
keys -l "ba"
wait_for "Name:     BA "
keys Enter
first=$(find_listings --db "$work/DB2" --db "$work/DB3" --name BA --max 12 | head -n 1)
wait_until "the first page did not show" line_shows 0 "$first"
find_listings --db "$work/DB2" --db "$work/DB3" --name BA --max 12 | expect_page "first page"
total=$("$bin_dir/vorlaxen-find" --db "$work/DB2" --db "$work/DB3" --name BA --count)
[ "$total" -gt 24 ] || fail "too few BA listings for the paging checks: $total"

keys Tab PageDown
thirteenth=$(find_listings --db "$work/DB2" --db "$work/DB3" --name BA --max 13 | tail -n 1)
wait_until "PgDn did not show the second page" line_shows 0 "$thirteenth"
find_listings --db "$work/DB2" --db "$work/DB3" --name BA --max 24 | tail -n 12 | expect_page "second page"
# The record view of the highlighted listing (line 1 of the page).
screen | sed -n 3p | grep -qF "║ $thirteenth" || fail "the record view does not show $thirteenth"

# F5: a street browse from it; the highlight stays on it, up to five
# listings before it.
mapfile -t browsed < <(find_listings --db "$work/DB2" --db "$work/DB3" --name BA --browse street --from 13 --max 2)
# The page is the browse's once its start is followed by its second
# listing (the start was on the page before too).
browse_shown() {
    at=$(row_of_name "${browsed[0]}")
    [ -n "$at" ] && { [ "${#browsed[@]}" -lt 2 ] || line_shows $((at + 1)) "${browsed[1]}"; }
}
keys F5
wait_until "F5 did not show the browse: ${browsed[*]}" browse_shown
[ "$at" -le 5 ] || fail "the browse start is on line $((at + 1)), more than five below the top"
screen | sed -n 3p | grep -qF "║ ${browsed[0]}" || fail "the record view left the browse's start"

# Space tags it (the mark shows on its line), F4 lists the tagged ones.
keys Space
wait_until "Space did not tag" sh -c "tmux -L '$socket' capture-pane -p -t vx | sed -n '$((at + 13))p' | grep -q '^║►'"
tagged_list_shown() { line_shows 0 "${browsed[0]}" && [ -z "$(list_row 1 | tr -d ' ║')" ]; }
keys F4
wait_until "F4 did not list the one tagged listing alone" tagged_list_shown

# Alt-Z, Alt-Y, Alt-X in a row open the hidden screen; any key closes it
# and the list is back as it was.
keys M-z M-y M-x
wait_for "Built by the Vorlaxen crew"
keys Space
wait_gone "Built by the Vorlaxen crew"
wait_until "the list did not come back after the hidden screen" tagged_list_shown

# F9: the selection again; then one database, 50 rows and back.
keys F9
wait_for "Select a database to search"
keys Down Enter
wait_for "Bravo business and residential listings"
wait_gone "Select a database to search"
tmx resize-window -t vx -x 80 -y 50 >/dev/null 2>&1
# The screen takes the window's 50 rows by itself; Alt-F9 then switches to
# 25 rows and back.
wait_until "the screen did not take the 50-row window" sh -c "tmux -L '$socket' capture-pane -p -t vx | sed -n 50p | grep -q '^║▄'"
keys Escape
wait_gone "Name:     BA "
keys -l "b"
keys Enter
wait_until "the 50-row window gave no 37-line list" sh -c "tmux -L '$socket' capture-pane -p -t vx | sed -n '49p' | grep -q '^║ B'"
rows=$(screen | sed -n '13,49p' | grep -c '^║.B')
[ "$rows" = 37 ] || fail "the tall list shows $rows lines, not 37"
screen | sed -n 50p | grep -q "^║▄" || fail "the tall list has no bottom frame on row 50"
keys M-F9
wait_until "Alt-F9 did not go to 25 rows" sh -c "tmux -L '$socket' capture-pane -p -t vx | sed -n '25p' | grep -q '^║▄'"
keys M-F9
wait_until "Alt-F9 did not go back to 50 rows" sh -c "tmux -L '$socket' capture-pane -p -t vx | sed -n '50p' | grep -q '^║▄'"
tmx resize-window -t vx -x 80 -y 25 >/dev/null 2>&1

# Twelve databases: the selection scrolls, keeping the highlight in view.
for n in 04 05 06 07 08 09 10 11 12; do
    for file in "$work"/DB2.*; do
        ext=${file##*.}
        [ "$ext" = zkt ] && continue
        ln -s "$file" "$work/DBX$n.$ext"
    done
    printf 'Extra copy %s\n2\n' "$n" > "$work/DBX$n.zkt"
done
keys F9
wait_for "Select a database to search"
shows "Extra copy 08" || fail "the first eight entries are not shown"
shows "Extra copy 09" && fail "the window shows more entries than fit"
keys Down Down Down Down Down Down Down Down Down
wait_for "Extra copy 09"
shows "Alpha residential listings" && fail "the list did not scroll"
keys PageDown
wait_for "Extra copy 12"
keys Enter
wait_for "Extra copy 12"
wait_gone "Select a database to search"

keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "exit-status=0"
expect_usable_terminal "after the search screen"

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

# --- No database at all -----------------------------------------------------

# Started where no catalog file lies: the normal way out, then one line on
# the restored terminal saying what was searched and how to point the
# program at a database; status 1.
mkdir "$work/empty"
line "cd '$work/empty'; clear"
start_program
wait_for "Press any key to continue"
keys Space
wait_for_line "exit-status=1"
shows "no listing database" || fail "no message about the missing database"
shows "VORLAXEN_DRIVES" || fail "the message does not say how to name a drive"
screen | grep -qF "Vorlaxen v3.1h" && fail "the program's screen is left on the pane"
expect_usable_terminal "after no database was found"
line "cd '$work'"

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
