#!/usr/bin/env bash
# SIGHUP and SIGTERM at the main menu: the program ends with 128 + the signal,
# the process is gone and the terminal is given back with the menu on it.
#
#   bash tests/e2e/signals_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture three_counties.oac WELLS.OAC

for signal in HUP TERM; do
  start_program
  open_file WELLS
  wait_for_menu
  kill "-$signal" "$pid"
  wait_for_end $((128 + $(kill -l "$signal")))
  expect_terminal_restored
  [ "$(rows 1 25)" = "$menu_rows" ] || fail "after SIG$signal the menu is gone from the screen"
  expect_cursor_at 1 9
  cmp -s "$data/WELLS.OAC" "$e2e_fixtures/three_counties.oac" || fail "SIG$signal changed the data file"
  [ "$(ls -A "$data")" = WELLS.OAC ] || fail "SIG$signal without changes left a file: $(ls -A "$data")"
done
pass
