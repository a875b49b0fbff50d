#!/usr/bin/env bash
# The start-up dialogue with the file name typed with editing keys, the main
# menu row for row, keys the menu does not know, a stop and continue from
# outside with the keypad's Enter after it, then SIGTERM: the program is gone
# and the terminal given back with the last screen on it. Then a terminal of 24
# rows, whose last row holds text at the end, and one that cannot move its
# cursor.
#
#   bash tests/e2e/menu_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture three_counties.oac WELLS.OAC

# Sequences written to the terminal, as extended regexes.
keypad_local=$'\e\\[\\?1l'       # the keypad back to what it was
cursor_shape=$'\e\\[[0-9] q'
meta_on=$'\e\\[\\?1034h'         # the Alt key made to set the eighth bit
alternate_screen=$'\e\\[\\?(1049|1047|47)[hl]'  # entering or leaving the alternate screen

# The menu on a clear screen, the cursor hidden under it.
expect_menu() {
  wait_for_menu
  expect_cursor_at 1 9
  [ "$(tmux_ display -p '#{cursor_flag}')" = 0 ] || fail "the cursor shows at the menu"
}

record_bytes=1 start_program
reach_name_prompt
# The name typed with editing keys as the terminal sends them: a Backspace,
# four Left, Ins and a W put in front.
type_text ELLSX
press BSpace Left Left Left Left IC
type_text W
wait_for "data FILESPEC name (no ext)? WELLS"
expect_cursor_at 31 3
[ "$(tmux_ display -p '#{cursor_flag}')" = 1 ] || fail "the cursor does not show while a line is typed"
press Enter
expect_menu

# Keys the menu does not know: each clears the screen and writes the menu
# again (the unit tests count the redraws), and the next key still counts. A
# screen in progress is shown only 30 ms after the key that started the work,
# so the same menu drawn over itself at once shows no cleared screen and writes
# nothing, even after a pause before the key.
menu_last_row="7 = SAVE CHANGES ON DISC"  # as written: the blanks before it are moved over
wait_until '[ "$(sent "$menu_last_row" | wc -l)" = 1 ]' "the first menu is not written once"
for key in 8 F1 q Up Space Enter 0 C-c; do
  sleep 0.05
  press "$key"
  expect_menu
done
sleep 0.1
[ "$(sent "$menu_last_row" | wc -l)" = 1 ] || fail "the unchanged menu was written to the terminal again"
press 3
wait_for "TOTAL =  3  OAC'S - SPACE TO CONTINUE"
press Space
expect_menu

# A stop from outside gives the terminal back (here, with no job control around,
# the stop itself does not happen) and the program takes it again, keypad mode
# included: only then does the keypad's Enter send its own sequence, not a LF.
wait_for_format '#{keypad_flag}' 1
before=$(sent "$keypad_local" | wc -l)
kill -TSTP "$pid"
wait_until '[ "$(sent "$keypad_local" | wc -l)" -gt "$before" ]' \
  "the stop from outside did not give the terminal back"
wait_for_format '#{keypad_flag}' 1
expect_menu
press 1
wait_for "OAC (ZZZ TO END) ?"
type_text ZZZ
press KPEnter
expect_menu

# SIGTERM: the program ends, the terminal is given back, the menu stays.
kill -TERM "$pid"
wait_for_end 143
expect_cursor_at 1 9
[ "$(rows 1 25)" = "$menu_rows" ] || fail "the last screen is gone"
expect_terminal_restored
[ "$(tmux_ display -p '#{keypad_flag}')" = 0 ] || fail "the keypad is left in transmit mode"
[ "$(sent "$cursor_shape" | tail -n 1)" = $'\e[0 q' ] || fail "the cursor shape is not given back"

# An xterm of 24 rows: the prompt stands on its last row when SIGTERM comes.
# The terminal scrolls, so that the shell goes on below the prompt, not over it.
program_term=xterm-256color program_rows=24 record_bytes=1 start_program
open_file 'A,B'
for _ in $(seq 13); do type_line 'A,B'; done
type_text XY
wait_for_rows 24 24 "data FILESPEC name (no ext)? XY"
kill -TERM "$pid"
wait_for_end 143
expect_cursor_at 1 24
[ "$(rows 23)" = "data FILESPEC name (no ext)? XY" ] || fail "the terminal did not scroll the prompt up"
expect_terminal_restored
[ -z "$(rows 24)" ] || fail "the last row is not left to the shell"
expect_not_sent "$meta_on" "the Alt key is switched to setting the eighth bit"
# An xterm needs no alternate screen: the program never switches to it and back.
expect_not_sent "$alternate_screen" "the program went through the alternate screen"

# A terminal that cannot move its cursor is refused at once.
program_term=dumb program_stderr=$work/dumb.err start_program
wait_for_end 2
grep -qF 'the terminal type "dumb" cannot move the cursor' "$work/dumb.err" || fail "TERM=dumb is not told why"
pass
