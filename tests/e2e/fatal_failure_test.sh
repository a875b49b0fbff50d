#!/usr/bin/env bash
# A fatal failure: a data file that does not exist. Below the prompt's line an
# empty line, the message with its address, an empty line; exit status 1, and
# the terminal given back with the report on it.
#
#   bash tests/e2e/fatal_failure_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture three_counties.oac WELLS.OAC
start_program
open_file NOSUCH
wait_for_end 1
expect_terminal_restored

[ "$(rows 1 3)" = "LIST DIRECTORY OF *.OAC FILES (Y/N)

data FILESPEC name (no ext)? NOSUCH" ] || fail "the prompt's line is not as expected"
[ -z "$(rows 4)" ] || fail "row 4 is not empty"
rows 5 | grep -qxE "File not found at address [0-9A-F]{4}:[0-9A-F]{4}" ||
  fail "row 5 is not \"File not found at address XXXX:XXXX\""
[ -z "$(rows 6 25)" ] || fail "rows below the message are not blank"
expect_cursor_at 1 7
[ "$(ls -A "$data")" = WELLS.OAC ] || fail "the failure left a file behind: $(ls -A "$data")"
pass
