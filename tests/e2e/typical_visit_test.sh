#!/usr/bin/env bash
# The road of one typical visit: open WELLS on drive A, add two records and
# end with ZZZ, print everything, save, leave the file and end the program.
# The paper and the saved file must match their fixtures byte for byte.
#
#   bash tests/e2e/typical_visit_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture wells.oac WELLS.OAC
start_program

open_file WELLS
wait_for_menu

# Each pass of the entry screen: the header with the row number and the file
# name at column 50, then the prompts in the order the form asks them.
add_record() {
  local n=$1 oac=$2
  shift 2
  wait_for_rows 1 3 "N= $n  OF 300 MAX                                 WELLS

OAC (ZZZ TO END) ?"
  type_line "$oac"
  local prompt row=4
  for prompt in COUNTY STATE BASIN PROSPECT OWNER FOLD/TYPE "YEAR SHOT" "WATTI BASE" "TUBE FILE" \
    "GROSS MILES" "NET MILES"; do
    wait_for_rows $row $row "$prompt ?"
    type_line "$1"
    shift
    row=$((row + 1))
  done
}
press 1
add_record 3 C-300 LINCOLN NM PERMIAN WEST BROWN 1D 1979 W1 T1 7.25 2
add_record 4 A-100 CHAVES NM ROSWELL EAST GREEN 4D 1981 W4 T4 .5 .25
wait_for_rows 1 3 "N= 5  OF 300 MAX                                 WELLS

OAC (ZZZ TO END) ?"
type_line ZZZ
wait_for_menu

# The printed listing leaves the menu on the screen and comes back at once.
press 4
wait_until 'cmp -s "$printer" "$e2e_fixtures/visit_printed.prn"' "the paper never matched visit_printed.prn"
wait_for_menu
press 7
wait_until 'cmp -s "$data/WELLS.OAC" "$e2e_fixtures/visit_saved.oac"' "the saved file never matched visit_saved.oac"
wait_for_menu

press 6
wait_for_rows 1 25 "CONTINUE (Y/N)"
press N
wait_for_end 0
expect_terminal_restored
# The last screen stays, with one empty line between the question and the cursor.
[ "$(rows 1 25)" = "CONTINUE (Y/N)" ] || fail "the last screen is not the continue question"
[ "$(tmux_ display -p '#{cursor_x},#{cursor_y}')" = 0,2 ] || fail "the cursor is not on row 3"

expect_bytes "$printer" visit_printed.prn
expect_bytes "$data/WELLS.OAC" visit_saved.oac
[ "$(ls -A "$data")" = WELLS.OAC ] || fail "the folder holds more than WELLS.OAC: $(ls -A "$data")"
pass
