#!/usr/bin/env bash
# Exports a search's listings as a user does, on a real terminal: tmux runs
# the built program in an 80 x 25 pane on the demo databases, send-keys
# types, capture-pane reads the screen. The export file must hold exactly
# the lines vorlaxen-find writes for the same search; the count (Alt-F3)
# must find as many.
#
#   bash export_tmux_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: export_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/../shell/tmux_support.sh"
tmux_test_start export "terminal"
if [ ! -f "$bin_dir/demo/DEMO2.zkt" ]; then
    echo "no demo databases in $bin_dir/demo (built without VX_DEMO): skipping the export test"
    exit 77
fi

# A private copy of the program directory (the settings are saved beside
# the program) and of the demo databases (the export is written beside
# them).
copy_program
mkdir "$work/demo"
cp "$bin_dir"/demo/DEMO* "$work/demo/"

start_pane 80 25 "cd '$work/demo' && VORLAXEN_COM1='$work/modem.out' '$work/vorlaxen'; echo exit-status=\$?; sleep 60"

wait_for "Press any key to continue"
keys Space
wait_for "Demo business and residential listings (format 2)"
keys Down Enter
wait_for "Vorlaxen v3.1h Demo business and residential listings (format 2)"

# The first listing of the search, as vorlaxen-find gives it, shows on
# the list once the search is done.
first=$("$bin_dir/vorlaxen-find" --db "$work/demo/DEMO2" --name BA --max 1 | sed 's/^"\([^"]*\)".*/\1/')
[ -n "$first" ] || fail "vorlaxen-find found no BA listing in the demo"
keys -l "BA"
keys Enter
wait_for "$first"

# The dialling settings open over the screen and close on Escape.
keys M-F2
wait_for "Configure Modem/Dialing"
keys Escape
wait_gone "Configure Modem/Dialing"

# F2 on the highlighted listing dials through COM1, here a plain file, which
# has no modem lines, so every character goes at once; Escape closes the
# window and a last carriage return hangs the modem's command line up.
: >"$work/modem.out"
keys Tab
wait_for "Publication Date:"   # the record view of the highlighted listing
keys F2
wait_for "Dialing:"
# The characters go one at a time, each after a look at the keyboard, and
# Escape stops them: wait for the command's closing carriage return first.
carriage_returns() { [ "$(tr -cd '\r' <"$work/modem.out" | wc -c)" -ge "$1" ]; }
wait_until "the dial command was not sent whole" carriage_returns 2
keys Escape
wait_gone "Dialing:"
sent=$(od -An -c "$work/modem.out" | tr -d ' \n')
echo "$sent" | grep -qE '^\\rATTD1[0-9]{10}\\r\\r$' || fail "the modem received $sent"

keys F3
wait_for "Print/Export/Count Records"
keys Right          # Input from: All Matching Entries
keys Down Right     # Output to: File (Create)
keys Down
keys -l "export.txt"
keys Down Down Right Right  # Format: Delimited ASCII
wait_for "Delimited ASCII"
shows "File (Create)" || fail "the output is not File (Create)"
shows "EXPORT.TXT" || fail "the file name is not shown in capitals"
keys F3
wait_for "Output Complete:"
written=$(screen | sed -n 's/.*Output Complete: \([0-9]*\).*/\1/p')
keys Space
wait_gone "Output Complete:"

expected="$work/expected.txt"
"$bin_dir/vorlaxen-find" --db "$work/demo/DEMO2" --name BA >"$expected"
lines=$(wc -l <"$expected")
[ "$lines" -gt 100 ] || fail "vorlaxen-find found only $lines listings"
if [ ! -f "$work/demo/EXPORT.TXT" ]; then
    fail "no export file"
elif ! cmp -s "$expected" "$work/demo/EXPORT.TXT"; then
    fail "the export file differs from vorlaxen-find's lines: $(cmp "$expected" "$work/demo/EXPORT.TXT")"
fi
[ "$written" = "$lines" ] || fail "Output Complete: $written, but $lines listings were expected"
ls "$work/demo" | grep -q '\.tmp' && fail "a temporary file was left beside the export"

keys M-F3
wait_for "Count Complete:"
screen | grep -qE "Count Complete: +$lines " || fail "the count is not $lines"
keys Space
wait_gone "Count Complete:"

keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for "exit-status=0"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "export through the screen: all checks passed"
