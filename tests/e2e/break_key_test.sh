#!/usr/bin/env bash
# The break key (Ctrl-C): an ordinary key at the menu, which is drawn again;
# while a line is typed it ends the program with "*Break*", exit status 130,
# and the terminal is given back with the last screen on it.
#
#   bash tests/e2e/break_key_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
start_at_menu three_counties.oac

press C-c
wait_for_menu
kill -0 "$pid" || fail "Ctrl-C at the menu ended the program"

press 1
wait_for_rows 3 3 "OAC (ZZZ TO END) ?"
type_text P-4
wait_for_rows 3 3 "OAC (ZZZ TO END) ? P-4"
press C-c
wait_for_end 130
expect_terminal_restored
[ "$(rows 1 25)" = "N= 4  OF 300 MAX                                 WELLS

OAC (ZZZ TO END) ? P-4
*Break*" ] || fail "the last screen is not the entry screen with *Break* under the typed line"
expect_cursor_at 1 5
cmp -s "$data/WELLS.OAC" "$e2e_fixtures/three_counties.oac" || fail "the data file changed"
pass
