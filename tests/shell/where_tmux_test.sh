#!/usr/bin/env bash
# Where the result list is, as a user meets it in tmux: the bottom line of
# a search on a database of a few thousand listings says how many it found
# (the same number as vorlaxen-find --count) and where the page is, also
# after End and on the last page PgDn reaches; and a SIC code prefix typed on the form finds the
# listings vorlaxen-find --sic finds, the same ones at every Enter.
#
#   bash where_tmux_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: where_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start where "result position"
copy_program
make_database DB 2 3000 11 "Where listings" ||
    { echo "FAIL: could not build the database"; exit 1; }
find_in() { "$bin_dir/vorlaxen-find" --db "$work/DB" "$@"; }

start_shell_pane 80 25

row() { screen | sed -n "$1p"; }
# The list's bottom line, and what the list is and where the page is on it.
bottom() { row 25; }
bottom_shows() { bottom | grep -qF -- "$1"; }
wait_for_bottom() { wait_until "the bottom line did not show: $1 ($(bottom))" bottom_shows "$1"; }
# List line N (1 to 12) from its name on: after the frame and the tag
# column.
list_text() {
    local text
    text=$(row $((12 + $1)))
    printf '%s' "${text:2}"
}
# Whether list line N begins with the name (its first 20 characters).
line_has_name() {
    local text
    text=$(list_text "$1")
    [[ "$text" == "${2:0:20}"* ]]
}
# The names vorlaxen-find writes, one a line.
names_of() { find_in "$@" | sed 's/^"\([^"]*\)".*/\1/'; }

line "cd '$work'; ./vorlaxen; echo exit-status=\$?"
wait_for "Press any key to continue"
keys Space
wait_for "Where listings"

# --- A name search: the count equals vorlaxen-find's -------------------------

total=$(find_in --name B --count)
[ "$total" -gt 24 ] || give_up "the search finds too few listings to page: $total"
keys -l "B"
keys Enter
wait_for_bottom " 1-12 of $total "
bottom_shows " Search " || fail "the bottom line does not say Search: $(bottom)"

# End: the last listing on the page's last line, the position counted from
# the result's start although the ring (256 listings) has wrapped on the
# way. Home goes back to the first page.
keys Tab End
wait_for_bottom " $((total - 11))-$total of $total "
last_name=$(names_of --name B | tail -n 1)
line_has_name 12 "$last_name" || fail "End: the last line shows '$(list_text 12)', not the last listing '$last_name'"
keys Home
wait_for_bottom " 1-12 of $total "

# PgDn to the last page, a page at a time: each page's position is there
# before the next key.
pages=$(((total + 11) / 12))
for page in $(seq 2 "$pages"); do
    keys NPage
    from=$(((page - 1) * 12 + 1))
    to=$((page * 12 < total ? page * 12 : total))
    wait_for_bottom " $from-$to of $total "
done
last_first=$(((pages - 1) * 12 + 1))
last_line=$((total - last_first + 1))
line_has_name "$last_line" "$last_name" ||
    fail "the last line shows '$(list_text "$last_line")', not the last listing '$last_name'"
keys NPage
sleep 0.3
bottom_shows " $last_first-$total of $total " || fail "PgDn past the end moved the page: $(bottom)"

# --- A SIC code prefix typed on the form --------------------------------------

sic_total=$(find_in --sic 58 --count)
[ "$sic_total" -gt 12 ] || give_up "too few listings with a 58 code: $sic_total"
# Back to the form, which Escape empties, then Up to its last row.
keys Tab
sleep 0.2
keys Escape
wait_gone "Name:     B "
keys Up
keys -l "58"
wait_for "SIC Code: 58 "
mapfile -t expected < <(names_of --sic 58 | head -n 12)
for search in 1 2; do
    keys Enter
    sleep 0.3  # the second search's page is drawn where the first one's was
    wait_for_bottom " 1-12 of $sic_total "
    for i in $(seq 12); do
        line_has_name "$i" "${expected[$((i - 1))]}" ||
            fail "search $search, line $i: '$(list_text "$i")', not '${expected[$((i - 1))]}' as vorlaxen-find --sic 58"
    done
    row 10 | grep -qF "SIC Code: 58 " || fail "search $search rewrote the SIC Code row: $(row 10)"
done

keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "exit-status=0"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "result position terminal test passed"
