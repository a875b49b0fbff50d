#!/usr/bin/env bash
# A printer that does not answer (a FIFO that no one reads) keeps a listing
# waiting up to the printer's time limit; SIGTERM ends the wait within a
# second, and the changes are rescued.
#
#   bash tests/e2e/stuck_printer_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture three_counties.oac WELLS.OAC
mkfifo "$work/printer.fifo"
program_options="--printer $work/printer.fifo" program_env="XDG_STATE_HOME=$work/state" start_at_menu
delete_oac P-22
press 4
sleep 0.5
[ ! -s "$work/status" ] || fail "the listing did not wait for the printer"
expect_sigterm_ends_it_within_a_second "the wait for the printer"
wait_for_end 143
expect_terminal_restored
expect_bytes "$data/WELLS.OAC.rescue" three_counties_without_p22.oac
pass
