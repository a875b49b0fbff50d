#!/usr/bin/env bash
# A crash still rescues the unsaved changes: the program dies of the signal,
# gives the terminal back, and the records stand beside the data file, named
# on the line under the last screen.
#
#   bash tests/e2e/crash_rescue_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
ulimit -c 0  # no core file in the data folder

# SIGSEGV at the menu after a delete.
put_fixture three_counties.oac WELLS.OAC
program_env="XDG_STATE_HOME=$work/state" start_at_menu
delete_oac P-22
kill -SEGV "$pid"
wait_for_end 139
expect_terminal_restored
[ "$(rows 9)" = "UNSAVED CHANGES WRITTEN TO WELLS.OAC.rescue" ] || fail "no notice of the rescue under the menu"
expect_bytes "$data/WELLS.OAC.rescue" three_counties_without_p22.oac
[ "$(stat -c %a "$data/WELLS.OAC.rescue")" = 600 ] || fail "others may read the rescue file"
cmp -s "$data/WELLS.OAC" "$e2e_fixtures/three_counties.oac" || fail "the crash changed the data file"

# SIGABRT while the next record is typed: the complete new record in the order
# of entry, without the half-typed one.
rm -rf "${data:?}"/*
put_fixture three_counties.oac WELLS.OAC
program_env="XDG_STATE_HOME=$work/state" start_at_menu
press 1
wait_for_rows 3 3 "OAC (ZZZ TO END) ?"
for answer in P-0 EDDY NM DELAWARE DELTA WEBB 4D 1988 W-8 T-14 3 1; do
  type_line "$answer"
done
wait_for_rows 1 1 "N= 5  OF 300 MAX                                 WELLS"
type_line P-9
wait_for_rows 4 4 "COUNTY ?"
type_text HALF
kill -ABRT "$pid"
wait_for_end 134
expect_terminal_restored
expect_bytes "$data/WELLS.OAC.rescue" rescue_p0_entry_order.oac
pass
