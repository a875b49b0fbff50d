#!/usr/bin/env bash
# SIGHUP and SIGTERM at the main menu: the program ends with 128 + the signal,
# the process is gone and the terminal is given back with the menu on it. A
# crash (SIGSEGV) at the menu and at a prompt: the program dies of the signal,
# and still gives the terminal back with its last screen, the cursor shown at
# the start of the row below the text and in the terminal's own shape.
#
#   bash tests/e2e/signals_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture three_counties.oac WELLS.OAC
ulimit -c 0  # no core file in the data folder

expect_data_untouched() {
  cmp -s "$data/WELLS.OAC" "$e2e_fixtures/three_counties.oac" || fail "$1 changed the data file"
  [ "$(ls -A "$data")" = WELLS.OAC ] || fail "$1 without changes left a file: $(ls -A "$data")"
}

for signal in HUP TERM; do
  start_at_menu
  kill "-$signal" "$pid"
  wait_for_end $((128 + $(kill -l "$signal")))
  expect_terminal_restored
  [ "$(rows 1 25)" = "$menu_rows" ] || fail "after SIG$signal the menu is gone from the screen"
  expect_cursor_at 1 9
  expect_data_untouched "SIG$signal"
done

cursor_shape=$'\e\\[[0-9] q'
underline=$'\e[4 q'

# Kills the program with SIGSEGV, its cursor last an underline (the file name's
# prompt or this one), and checks the terminal it leaves: the screen as it
# stood, the cursor shown in the terminal's own shape at the column and row.
expect_crash_leaves() {
  local screen=$1 column=$2 row=$3
  wait_for_rows 1 25 "$screen"
  wait_until '[ "$(sent "$cursor_shape" | tail -n 1)" = "$underline" ]' "the cursor was never an underline"
  kill -SEGV "$pid"
  wait_for_end 139
  expect_terminal_restored
  [ "$(tmux_ display -p '#{keypad_flag}')" = 0 ] || fail "the crash left the keypad in transmit mode"
  [ "$(rows 1 25)" = "$screen" ] || fail "after the crash the last screen is gone"
  expect_cursor_at "$column" "$row"
  [ "$(sent "$cursor_shape" | tail -n 1)" = $'\e[0 q' ] || fail "the crash did not give the cursor shape back"
  expect_data_untouched SIGSEGV
}

# At the menu, where the cursor is hidden.
record_bytes=1 start_at_menu
wait_for_format '#{cursor_flag}' 0
expect_crash_leaves "$menu_rows" 1 9

# While an OAC is typed: the shell goes on under the typed line.
record_bytes=1 start_at_menu
press 1
wait_for_rows 3 3 "OAC (ZZZ TO END) ?"
type_text P-4
expect_crash_leaves "N= 4  OF 300 MAX                                 WELLS

OAC (ZZZ TO END) ? P-4" 1 4
pass
