#!/usr/bin/env bash
# The program in windows of other sizes than 80 x 25, in tmux: 80 x 24
# (11 list lines), 120 x 40 (27 lines, the list and title widened), a
# resize while a dialog is open, and a window too small for any screen
# (the request to enlarge, keys other than F10 ignored, F10 leaving).
#
#   bash window_size_tmux_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: window_size_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start window-size "window size"
copy_program
make_database DBS 2 600 5 "Sized listings" ||
    { echo "FAIL: could not build the database"; exit 1; }

start_shell_pane 80 24

row() { screen | sed -n "$1p"; }
# How many list lines (rows 13 on) show a listing: the frame, the tag
# column, then a letter.
list_lines() { screen | sed -n '13,$p' | grep -c '^║.[A-Z]'; }
# The list's bottom frame line: corners and frame, with what the list is
# and where the page is written on it.
bottom_frame_on() { row "$1" | grep -q '^║▄[▄ -~]*║$'; }

line "cd '$work'; ./vorlaxen; echo exit-status=\$?"
wait_for "Press any key to continue"
keys Space
wait_for "Sized listings"
keys -l "b"
keys Enter
wait_until "no bottom frame on row 24 of an 80 x 24 window" bottom_frame_on 24
wait_until "no list lines at 80 x 24" sh -c "tmux -L '$socket' capture-pane -p -t vx | sed -n 23p | grep -q '^║ B'"
[ "$(list_lines)" = 11 ] || fail "80 x 24 shows $(list_lines) list lines, not 11"
screen | grep -qF "Please enlarge" && fail "80 x 24 asks to be enlarged"

# --- 120 x 40: 27 lines, the list and the title as wide as the window ------
tmx resize-window -t vx -x 120 -y 40 >/dev/null 2>&1
wait_until "no bottom frame on row 40 of a 120 x 40 window" bottom_frame_on 40
bottom=$(row 40)
[ "${#bottom}" = 120 ] || fail "the bottom frame is ${#bottom} cells wide, not 120"
[ "$(list_lines)" = 27 ] || fail "120 x 40 shows $(list_lines) list lines, not 27"
title=$(row 1)
[ "${#title}" = 120 ] && [ "${title:0:14}" = "Vorlaxen v3.1h" ] && [ "${title:113:7}" = "F1=Help" ] ||
    fail "the title line does not span 120 columns: $title"
# The phone stays at the right edge: a number just before the frame.
row 13 | grep -qE '[0-9]{3}-[0-9]{4}║$' || fail "the phone is not at the right edge: $(row 13)"
# The record view's panel reaches the right edge too.
row 2 | grep -qE '║▀+║$' && [ "$(row 2 | wc -m)" -ge 120 ] || fail "the panel is not widened: $(row 2)"

# --- A resize while a dialog is open ---------------------------------------
keys F10
wait_for "Exit software (Y/N)?"
tmx resize-window -t vx -x 100 -y 30 >/dev/null 2>&1
sleep 0.5
wait_for "Exit software (Y/N)?"
keys n
wait_gone "Exit software (Y/N)?"
wait_until "no bottom frame on row 30 after the dialog" bottom_frame_on 30
[ "$(list_lines)" = 17 ] || fail "100 x 30 shows $(list_lines) list lines, not 17"

# --- Too small: the request, keys ignored, F10 leaving ----------------------
tmx resize-window -t vx -x 60 -y 20 >/dev/null 2>&1
wait_for "Please enlarge the window to 80 x 24."
wait_for "F10 or Alt-Q leaves the program."
keys Escape
keys -l "zq"
sleep 0.3
tmx resize-window -t vx -x 80 -y 25 >/dev/null 2>&1
wait_until "no bottom frame on row 25 after the request" bottom_frame_on 25
row 3 | grep -q "Name:     B " || fail "keys typed at the request changed the form: $(row 3)"
tmx resize-window -t vx -x 60 -y 20 >/dev/null 2>&1
wait_for "F10 or Alt-Q leaves the program."
keys F10
wait_for_line "exit-status=0"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "window size test passed"
