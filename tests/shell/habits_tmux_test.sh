#!/usr/bin/env bash
# The keys Linux users reach for, on a real terminal in tmux: Ctrl-L after
# something wrote over the pane, Ctrl-Z and fg, Home and End on a result
# of a few hundred listings, q and Ctrl-C in the list, a wrong exit
# password told, and NO_COLOR.
#
#   bash habits_tmux_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: habits_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start habits "habits"
copy_program
make_database DBH 2 3000 7 "Habit listings" ||
    { echo "FAIL: could not build the database"; exit 1; }
# The names the search for B finds, in order.
"$bin_dir/vorlaxen-find" --db "$work/DBH.zkt" --name B 2>/dev/null | sed 's/^"\([^"]*\)".*/\1/' > "$work/b-names"
count=$(wc -l < "$work/b-names")
"$bin_dir/vorlaxen-find" --db "$work/DBH.zkt" --name B 2>/dev/null | head -n 1 |
    sed 's/^\([^,]*,\)\{7\}"\([0-9]\{3\}\)\([0-9]\{3\}\)\([0-9]\{4\}\)".*/\2-\3-\4/' > "$work/b-phones"
[ "$count" -gt 150 ] || { echo "FAIL: only $count listings for B"; exit 1; }

start_shell_pane 80 25

row() { screen | sed -n "$1p"; }
list_name() { row $(($1 + 12)) | sed 's/^║.//'; }  # list line n, from 1
starts_with() { case "$1" in "$2"*) return 0 ;; esac; return 1; }
name_on_line() { starts_with "$(list_name "$1")" "$2"; }

# Started on its own (not in a list of commands, which the shell would go
# on with once it is stopped); its status is asked afterwards.
line "cd '$work'"
line "./vorlaxen Sesame"
wait_for "Press any key to continue"
keys Space
wait_for "Habit listings"
keys -l "b"
keys Enter
wait_until "no list" name_on_line 1 "$(sed -n 1p "$work/b-names")"
# Keys typed during a search are read by its check for Escape.
keys Tab
sleep 0.3

# --- End and Home ---------------------------------------------------------------
keys End
last=$(tail -n 1 "$work/b-names")
wait_until "End did not reach the last listing ($last)" name_on_line 12 "$last"
row 3 | grep -qF "${last:0:20}" || fail "the record view does not show the last listing"
keys Home
first=$(sed -n 1p "$work/b-names")
wait_until "Home did not go back to the first listing" name_on_line 1 "$first"

# --- Bracketed paste: into the field as typed, never as keys -----------------
# Pasted in the list: nothing happens (a pasted q would ask to leave).
tmx set-buffer -b vxpaste "q "
tmx paste-buffer -p -d -b vxpaste -t vx
sleep 0.3
hides "Password:" || fail "text pasted in the list acted as keys"
keys Tab
sleep 0.2
keys Escape
sleep 0.2
keys Down Down Down Down Down
tmx set-buffer -b vxpaste "+1 (514) 555-1234"
tmx paste-buffer -p -d -b vxpaste -t vx
wait_for "Tel. No.: 5145551234"
keys Escape  # empties the form and goes back to the Name row
sleep 0.2
tmx set-buffer -b vxpaste $'b\r'
tmx paste-buffer -p -d -b vxpaste -t vx
wait_for "Name:     B "
sleep 0.3
hides "-= Searching =-" || fail "the pasted line end searched"

keys Enter
wait_until "no list after the paste" name_on_line 1 "$first"
keys Tab
sleep 0.3

# --- c copies the highlighted number to the clipboard (OSC 52) -------------------
tmx set-option -s set-clipboard on >/dev/null
keys c
first_phone=$(grep -m1 . "$work/b-phones")
wait_until "c did not copy $first_phone" sh -c "tmux -L '$socket' show-buffer 2>/dev/null | grep -qx '$first_phone'"

# --- Ctrl-L after something wrote over the pane --------------------------------
pane_tty=$(tmx display-message -p -t vx '#{pane_tty}')
printf '\033[5;5HSCRIBBLED OVER THE SCREEN' > "$pane_tty"
wait_for "SCRIBBLED OVER"
keys C-l
wait_gone "SCRIBBLED OVER"
name_on_line 1 "$first" || fail "Ctrl-L did not draw the list again"

# --- Ctrl-Z and fg ----------------------------------------------------------------
keys C-z
wait_for_line '\[1\]\+ +Stopped.*'
hides "Habit listings" || fail "the program's screen stays while it is stopped"
line "fg"
wait_for "Habit listings"
wait_until "the list did not come back after fg" name_on_line 1 "$first"

# --- q and Ctrl-C ask to leave; a wrong password is told -------------------------
keys q
wait_for "Password:"
keys -l "wrong"
keys Enter
wait_for "Wrong password"
wait_gone "Wrong password"
keys C-c
wait_for "Password:"
keys -l "sesame"
keys Enter
wait_gone "Habit listings"
line "echo exit-status=\$?"
wait_for_line "exit-status=0"

# --- NO_COLOR: the looks of a terminal without colours --------------------------
line "clear; NO_COLOR=1 ./vorlaxen; echo exit-status=\$?"
wait_for "Press any key to continue"
keys Space
wait_for "Habit listings"
coloured=$(tmx capture-pane -p -e -t vx)
printf '%s' "$coloured" | grep -qE $'\033\\[(3[0-7]|9[0-7]|4[0-7]|38;|48;)' &&
    fail "NO_COLOR still draws in colour"
keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "exit-status=0"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "habits test passed"
