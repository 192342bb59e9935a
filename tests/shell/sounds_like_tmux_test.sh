#!/usr/bin/env bash
# A search by sound and spelling, and accented letters typed into the form,
# as a user meets them on a real terminal: tmux runs the program in an
# 80 x 25 pane, send-keys types, capture-pane reads the screen.
#
#   bash sounds_like_tmux_test.sh BIN_DIR SHARED_DIR
#
# Covers: ~SMYTHE on the Name row finding SMITH, SMYTH and SCHMIDT in name
# order and not JONES; MONTRÉAL typed on the City row held as MONTREAL and
# filtering them; a character without a folding (™) ignored; the bottom
# line naming the search.
set -u

bin_dir=${1:?usage: sounds_like_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start sounds "terminal"
need_program

list_row() { screen | sed -n "$(($1 + 13))p"; }  # line n (0-based) of the list
line_shows() {
    local row
    row=$(list_row "$1")
    [ "${row:2:${#2}}" = "$2" ] && [ "${row:$((2 + ${#2})):1}" = " " ]
}

start_shell_pane 80 25

prog="$work/prog"
db="$work/db"
mkdir -p "$prog" "$db"
copy_program "$prog"
cat > "$work/db.csv" <<'CSV'
name,house_number,street,street_type,suffix,city,state,zip,area_code,phone,kind,employee_code,pub_year_code,sic_codes
SMITH JOHN,12,MAIN,ST,,MONTREAL,NY,12901,518,5550101,R,0,5,
SMYTH ANNA,14,ELM,ST,,BOSTON,MA,02101,617,5550102,R,0,5,
SCHMIDT KARL,16,OAK,AVE,,MONTREAL,NY,12901,518,5550103,R,0,5,
JONES MARY,18,PINE,RD,,MONTREAL,NY,12901,518,5550104,R,0,5,
SMALL PETER,20,HIGH,ST,,MONTREAL,NY,12901,518,5550105,R,0,5,
CSV
"$bin_dir/vorlaxen-mkdb" --format 2 --title "Sounds test listings" "$work/db.csv" "$db/DB" > /dev/null 2>&1 ||
    { echo "FAIL: could not build the database"; exit 1; }

line "cd '$db'"
line "clear; $prog/vorlaxen; echo exit-status=\$?"
wait_for "Press any key to continue, 'F10' to exit."
keys Space
wait_for "Name:"

keys -l "~smythe"
wait_for "Name:     ~SMYTHE "
keys Enter
wait_until "~SMYTHE did not list SCHMIDT KARL first" line_shows 0 "SCHMIDT KARL"
line_shows 1 "SMITH JOHN" || fail "~SMYTHE: SMITH JOHN is not second"
line_shows 2 "SMYTH ANNA" || fail "~SMYTHE: SMYTH ANNA is not third"
screen | grep -qF "JONES MARY" && fail "~SMYTHE listed JONES MARY"
screen | grep -qF "SMALL PETER" && fail "~SMYTHE listed SMALL PETER"
shows "Sounds like" || fail "the bottom line does not say the list is of a sounds-like search"

# The City row: É folds to E, ™ has no folding and is ignored.
keys Down
keys -l "montréal™"
wait_for "City:     MONTREAL "
keys Enter
wait_until "~SMYTHE in MONTRÉAL did not list SCHMIDT KARL first" line_shows 0 "SCHMIDT KARL"
wait_until "~SMYTHE in MONTRÉAL did not list SMITH JOHN second" line_shows 1 "SMITH JOHN"
screen | grep -qF "SMYTH ANNA" && fail "~SMYTHE in MONTREAL listed SMYTH ANNA of BOSTON"

keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "exit-status=0"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "sounds-like terminal test passed"
