#!/usr/bin/env bash
# A thousand characters pasted into a prompt: the line keeps the first 255,
# every further character is refused with the beep, and the program goes on.
#
#   bash tests/e2e/paste_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
start_at_menu three_counties.oac

press 1
wait_for_rows 3 3 "OAC (ZZZ TO END) ?"
[ "$(tmux_ display -p '#{window_bell_flag}')" = 0 ] || fail "a beep came before the paste"
pasted=$(for _ in $(seq 100); do printf 0123456789; done)
type_text "$pasted"

# The prompt takes 19 columns of row 3; the line runs on to column 34 of row 6.
kept=${pasted:0:255}
wait_for_rows 3 6 "OAC (ZZZ TO END) ? ${kept:0:61}
${kept:61:80}
${kept:141:80}
${kept:221:34}"
[ -z "$(rows 7 25)" ] || fail "characters past the 255th reached the screen"
expect_cursor_at 35 6
[ "$(tmux_ display -p '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden while a line is typed"
wait_for_format '#{window_bell_flag}' 1

# Esc erases the whole line; the prompt then takes an ordinary answer.
press Escape
wait_for_rows 3 25 "OAC (ZZZ TO END) ?"
expect_cursor_at 20 3
type_line ZZZ
wait_for_menu
pass
