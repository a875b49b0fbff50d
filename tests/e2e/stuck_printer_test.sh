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
sent_at=$EPOCHREALTIME
kill -TERM "$pid"
holds_within 2 '[ -s "$work/status" ]' || fail "the wait for the printer did not give way to SIGTERM"
took_ms=$(( (${EPOCHREALTIME/./} - ${sent_at/./}) / 1000 ))
[ "$took_ms" -lt 1000 ] || fail "the wait for the printer took $took_ms ms to give way to SIGTERM"
wait_for_end 143
expect_terminal_restored
expect_bytes "$data/WELLS.OAC.rescue" three_counties_without_p22.oac
pass
