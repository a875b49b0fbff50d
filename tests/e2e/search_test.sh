#!/usr/bin/env bash
# Menu key 5: search on COUNTY for LEA, list on the screen. The hits come in
# row order with totals over the hits only.
#
#   bash tests/e2e/search_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
start_at_menu three_counties.oac

press 5
search_screen="SEARCH ON
              (O)AC
              (C)OUNTY
              (S)TATE
              (B)ASIN
              (P)ROSPECT"
wait_for_rows 1 25 "$search_screen"
press C
wait_for_rows 1 25 "$search_screen

COUNTY ?"
type_line LEA
wait_for_rows 8 9 "COUNTY ? LEA
PRINT ON (S)CREEN OR (P)RINTER"
press S
wait_for_screen lea_search.screen
expect_cursor_at 1 20
press Space
wait_for_menu
[ ! -s "$printer" ] || fail "the screen listing printed something"
pass
