#!/usr/bin/env bash
# Pages a merged search of three databases (made as the demo ones are) to
# its end and back on a real terminal: every page must show the listings
# vorlaxen-find gives for the same search, in order, each once, with
# nothing after the last one. A City search is used: its members deliver
# in the address index's order, not in the merge's, and the search finds
# more listings than the result list holds, so paging back fetches them
# again from the databases.
#
#   bash merged_paging_tmux_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: merged_paging_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start merged-paging "merged paging"
copy_program
program="$work/vorlaxen"

make_database DEMO1 1 3000 1 "Demo residential listings (format 1)" &&
    make_database DEMO2 2 20000 2 "Demo business and residential listings (format 2)" &&
    make_database DEMO3 3 4000 3 "Demo Canadian listings (format 3)" ||
    { echo "FAIL: could not build the databases"; exit 1; }
dbs=(--db "$work/DEMO1" --db "$work/DEMO2" --db "$work/DEMO3")

# A town of several hundred listings (the list's ring holds 256) in more
# than one member: the members' listings interleave in the merged list.
towns_of() { "$bin_dir/vorlaxen-find" --db "$1" --city "" | awk -F'","' '{print $5}' | sort | uniq -c; }
city=$(for base in DEMO1 DEMO2 DEMO3; do towns_of "$work/$base"; done |
    awk '{n = $1; $1 = ""; sub(/^ /, ""); members[$0]++; count[$0] += n}
         END {for (t in count) if (members[t] >= 2 && count[t] >= 300 && count[t] <= 900) print count[t] "\t" t}' |
    sort -n | head -n 1 | cut -f 2)
[ -n "$city" ] || { echo "FAIL: no town of 300 to 900 listings in two members"; exit 1; }
mapfile -t expected < <("$bin_dir/vorlaxen-find" "${dbs[@]}" --city "$city" | sed 's/^"\([^"]*\)".*/\1/')
total=${#expected[@]}
[ "$total" -gt 300 ] || { echo "FAIL: only $total listings in $city: too few to page past the list's ring"; exit 1; }
pages=$(((total + 11) / 12))

start_shell_pane 80 25

line "cd '$work'; clear"
line "$program"
wait_for "Press any key to continue"
keys Space
wait_for "Select a database to search"
keys Space Space Space Enter
wait_for_line ".*KALVERO.*F1=Help"
keys Down
keys -l "$city"
keys Enter

# True when the list shows page p (0-based): line n the name of listing
# 12p + n, followed by a blank, and nothing on the lines after the last.
page_shown() {
    local p=$1 n row name pane
    pane=$(screen)
    for n in $(seq 0 11); do
        row=$(printf '%s\n' "$pane" | sed -n "$((n + 13))p")
        if [ $((p * 12 + n)) -ge "$total" ]; then
            [ -z "$(printf '%s' "${row:2:30}" | tr -d ' ')" ] || return 1
            continue
        fi
        name=${expected[$((p * 12 + n))]}
        [ "${row:2:${#name}}" = "$name" ] && [ "${row:$((2 + ${#name})):1}" = " " ] || return 1
    done
}
expect_page() {  # page, what
    local i
    for i in $(seq 20); do
        page_shown "$1" && return 0
        sleep 0.1
    done
    give_up "$2: page $(($1 + 1)) of $pages does not show listings $(($1 * 12 + 1))-$(($1 * 12 + 12))"
}

expect_page 0 "after Enter"
keys Tab
for p in $(seq 1 $((pages - 1))); do
    keys PageDown
    expect_page "$p" "paging down"
done
# Past the last page nothing more comes.
keys PageDown
sleep 0.3
expect_page $((pages - 1)) "PgDn on the last page"
for p in $(seq $((pages - 2)) -1 0); do
    keys PageUp
    expect_page "$p" "paging back up"
done

keys F10
wait_for "Exit software (Y/N)?"
keys y
echo "$failures check(s) failed"
[ "$failures" -eq 0 ]
