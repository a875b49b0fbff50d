#!/usr/bin/env bash
# A typed character that code page 437 lacks (the euro sign) is ignored at a
# menu and refused with the beep in a line; one it has (é) is typed as usual.
#
#   bash tests/e2e/unmappable_character_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
start_at_menu three_counties.oac

type_text "€"
press 8
wait_for_menu
[ "$(tmux_ display -p '#{window_bell_flag}')" = 0 ] || fail "the menu beeped at a character it ignores"

press 2
wait_for_rows 1 1 "OAC ?"
type_text "€"
wait_for_format '#{window_bell_flag}' 1
[ "$(rows 1)" = "OAC ?" ] || fail "the refused character reached the line"
type_text "é"
wait_for_rows 1 1 "OAC ? é"
press Enter
wait_for_menu
pass
