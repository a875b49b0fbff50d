#!/usr/bin/env bash
# Terminal types as users have them. A type the terminal database lacks
# (kitty's own, a made-up one) starts on the closest description, draws the
# first screen as always, ends normally and says after the end which
# description it used. Under a VT100, whose description asks for padding, the
# padding is never shown: not at the end, not after SIGTERM or SIGQUIT. Insert
# mode changes the cursor's shape under rxvt-unicode, konsole and the Linux
# console too, outside tmux as the program sees it.
#
#   bash tests/e2e/terminal_types_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture three_counties.oac WELLS.OAC
ulimit -c 0  # no core file from SIGQUIT

first_screen="DEFAULT DRIVE"

for term in xterm-kitty nosuch; do
  ! infocmp "$term" >/dev/null 2>&1 || fail "the machine knows TERM=$term; the test needs a type it lacks"
  program_term=$term program_stderr=$work/$term.err start_program
  wait_for_rows 1 25 "$first_screen"
  press A
  wait_for "CONTINUE (Y/N)"
  press N
  wait_for_end 0
  expect_terminal_restored
  [ "$(rows 1)" = "CONTINUE (Y/N)" ] || fail "TERM=$term: the last screen is not left"
  expected="oac: the terminal type \"$term\" is not in this machine's terminal database; the program used \"xterm\" in its place"
  [ "$(cat "$work/$term.err")" = "$expected" ] || fail "TERM=$term: stderr is not the fallback line: $(cat "$work/$term.err")"
done

# No padding text of the description on the screen or among the bytes sent.
expect_no_padding() {
  ! pane_text | grep -qF '$<' || fail "$1 left padding text on the screen"
  expect_not_sent '\$<' "$1 sent padding text"
}

program_term=vt100 record_bytes=1 start_at_menu
leave_and_end
expect_terminal_restored
expect_no_padding "the end under TERM=vt100"

for signal in TERM QUIT; do
  program_term=vt100 record_bytes=1 start_at_menu
  kill "-$signal" "$pid"
  wait_for_end $((128 + $(kill -l "$signal")))
  [ "$(rows 1 25)" = "$menu_rows" ] || fail "after SIG$signal the menu is gone from the screen"
  expect_no_padding "SIG$signal under TERM=vt100"
done

# At the file name's prompt the cursor is an underline, and Ins makes it a
# block, each in the form the terminal takes.
expect_insert_shape() {
  local term=$1 underline=$2 block=$3
  program_term=$term program_env="-u TMUX" record_bytes=1 start_program
  reach_name_prompt
  wait_until '[ -n "$(sent "$underline")" ]' "TERM=$term: the cursor was not made an underline"
  [ -z "$(sent "$block")" ] || fail "TERM=$term: a block before insert mode"
  press IC
  wait_until '[ -n "$(sent "$block")" ]' "TERM=$term: insert mode did not make the cursor a block"
  kill -TERM "$pid"
  wait_for_end 143
  expect_terminal_restored
}

expect_insert_shape rxvt-unicode-256color $'\e\\[4 q' $'\e\\[2 q'
expect_insert_shape konsole-256color $'\e\\[4 q' $'\e\\[2 q'
expect_insert_shape linux $'\e\\[\\?2c' $'\e\\[\\?4c'
pass
