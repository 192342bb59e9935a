#!/usr/bin/env bash
# The program's command line as a user meets it: --help and --version,
# --db with one database and with a folder of two, --no-opening, and
# terminals that cannot show the screen (TERM=dumb, TERM unset, a TERM
# the terminal database does not know).
#
#   bash command_line_tmux_test.sh BIN_DIR SHARED_DIR
set -u

bin_dir=${1:?usage: command_line_tmux_test.sh BIN_DIR SHARED_DIR}

. "$(dirname "$0")/tmux_support.sh"
tmux_test_start command-line "command line"
copy_program
mkdir -p "$work/one" "$work/two" "$work/start"
make_database one/SOLO 2 200 3 "Solo listings" && make_database two/FIRST 2 200 3 "First of two" &&
    make_database two/SECOND 2 200 3 "Second of two" || { echo "FAIL: could not build the databases"; exit 1; }

# --- Without a terminal screen ----------------------------------------------
help=$("$work/vorlaxen" --help) && status=0 || status=$?
[ "$status" = 0 ] || fail "--help ended with $status"
for option in --password --db --no-opening --no-mouse --version; do
    printf '%s\n' "$help" | grep -q -- "$option" || fail "--help does not name $option"
done
"$work/vorlaxen" --version | grep -qE '^vorlaxen .*[0-9]+\.[0-9]+' || fail "--version prints no version"
"$work/vorlaxen" --db "$work/none" 2> "$work/err" && fail "--db on nothing did not fail"
grep -qF "no catalog file or folder at '$work/none'" "$work/err" || fail "--db on nothing: $(cat "$work/err")"

start_shell_pane 80 25
line "cd '$work/start'"

# --- --db: one database opens at once, a folder of two asks ----------------
line "../vorlaxen --no-opening --db ../one/SOLO.zkt; echo exit-status=\$?"
wait_for "Solo listings"
shows "Press any key to continue" && fail "--no-opening showed the opening screen"
keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "exit-status=0"

line "clear; ../vorlaxen --db ../two; echo exit-status=\$?"
wait_for "Press any key to continue"
keys Space
wait_for "Select a database to search"
shows "First of two" && shows "Second of two" || fail "the selection does not offer the folder's two databases"
hides "Solo listings" || fail "the selection offers a database outside the folder"
keys Down Enter
wait_for "Second of two"
keys F10
wait_for "Exit software (Y/N)?"
keys y
wait_for_line "exit-status=0"

# --- Terminals that cannot show the screen -----------------------------------
# Each run ends on a status line of its own: the one before may still be
# on the screen when the next is waited for, before its clear has run.
line "clear; TERM=dumb ../vorlaxen --no-opening; echo dumb-exit-status=\$?"
wait_for_line "dumb-exit-status=1"
shows "vorlaxen: this terminal (TERM=dumb) cannot show the full screen" || fail "TERM=dumb is not told"
line "clear; env -u TERM ../vorlaxen --no-opening; echo unset-exit-status=\$?"
wait_for_line "unset-exit-status=1"
shows "vorlaxen: this terminal (TERM not set) cannot show the full screen" || fail "an unset TERM is not told"
line "clear; TERM=no-such-terminal ../vorlaxen --no-opening; echo unknown-exit-status=\$?"
wait_for_line "unknown-exit-status=1"
shows "TERM=no-such-terminal is unknown here" || fail "an unknown TERM is not named"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "command line test passed"
