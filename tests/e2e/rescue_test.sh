#!/usr/bin/env bash
# Unsaved changes are rescued beside the data file when the program is ended
# from outside or by a failure, never over the data file itself; the user's
# own ends ("N" at the continue question, the break key at a prompt) write
# nothing.
#
#   bash tests/e2e/rescue_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"

# Opens a fresh copy of three_counties.oac and adds P-0, which sorts first.
open_and_add_p0() {
  rm -rf "${data:?}"/*
  put_fixture three_counties.oac WELLS.OAC
  start_at_menu
  press 1
  wait_for_rows 3 3 "OAC (ZZZ TO END) ?"
  local answer
  for answer in P-0 EDDY NM DELAWARE DELTA WEBB 4D 1988 W-8 T-14 3 1; do
    type_line "$answer"
  done
  wait_for_rows 1 1 "N= 5  OF 300 MAX                                 WELLS"
}

expect_data_untouched() {
  cmp -s "$data/WELLS.OAC" "$e2e_fixtures/three_counties.oac" || fail "the data file was changed"
}

expect_rescue() {
  local fixture=$1
  expect_bytes "$data/WELLS.OAC.rescue" "$fixture"
  [ "$(stat -c %a "$data/WELLS.OAC.rescue")" = 600 ] || fail "others may read the rescue file"
  [ "$(ls -A "$data" | tr '\n' ' ')" = "WELLS.OAC WELLS.OAC.rescue " ] ||
    fail "the folder holds $(ls -A "$data" | tr '\n' ' ')"
  expect_data_untouched
}

# SIGTERM at the menu after the entry ended: the records in OAC order.
open_and_add_p0
type_line ZZZ
wait_for_menu
kill -TERM "$pid"
wait_for_end 143
expect_terminal_restored
[ "$(rows 9)" = "UNSAVED CHANGES WRITTEN TO WELLS.OAC.rescue" ] || fail "no notice of the rescue file under the menu"
expect_rescue rescue_p0_sorted.oac

# SIGHUP while the next record is typed: the complete new record in the order
# of entry, without the half-typed one.
open_and_add_p0
type_line P-9
wait_for_rows 4 4 "COUNTY ?"
type_text HALF
kill -HUP "$pid"
wait_for_end 129
expect_terminal_restored
expect_rescue rescue_p0_entry_order.oac

# The terminal itself hangs up (its pane is closed) at the menu: nothing can
# be shown any more, but the process ends and the records are rescued.
open_and_add_p0
type_line ZZZ
wait_for_menu
tmux_ kill-pane
wait_until '[ ! -e /proc/$pid ] || [ "$(cut -d" " -f3 /proc/$pid/stat 2>/dev/null)" = Z ]' \
  "the program goes on after its terminal hung up"
expect_rescue rescue_p0_sorted.oac

# A fatal failure: printing without a printer port.
program_options="--printer none"
open_and_add_p0
type_line ZZZ
wait_for_menu
press 4
wait_for_end 1
expect_terminal_restored
[ "$(rows 8 12)" = "   7 = SAVE CHANGES ON DISC

$(rows 10)

UNSAVED CHANGES WRITTEN TO WELLS.OAC.rescue" ] || fail "the failure report and the rescue notice are not under the menu"
rows 10 | grep -qxE "Device Unavailable at address [0-9A-F]{4}:[0-9A-F]{4}" || fail "no \"Device Unavailable\" report"
expect_rescue rescue_p0_sorted.oac
unset program_options

# "N" at the continue question: the changes are dropped, nothing is written.
open_and_add_p0
type_line ZZZ
wait_for_menu
leave_and_end
[ "$(ls -A "$data")" = WELLS.OAC ] || fail "the normal end left $(ls -A "$data" | tr '\n' ' ')"
expect_data_untouched

# The break key at the delete prompt: "*Break*", and the changes are dropped.
open_and_add_p0
type_line ZZZ
wait_for_menu
press 2
wait_for_rows 1 25 "OAC ?"
press C-c
wait_for_end 130
expect_terminal_restored
[ "$(rows 1 25)" = "OAC ?
*Break*" ] || fail "no \"*Break*\" under the delete prompt"
[ "$(ls -A "$data")" = WELLS.OAC ] || fail "the break key left $(ls -A "$data" | tr '\n' ' ')"
expect_data_untouched
pass
