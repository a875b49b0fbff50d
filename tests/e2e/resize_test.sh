#!/usr/bin/env bash
# The terminal resized while a listing waits for the space bar: too small, the
# program says so; 80x24 shows the 24 rows of text; a larger one shows the
# screen in its top left corner; back at 80x25 the listing stands as before,
# and the space bar still leads back to the menu.
#
#   bash tests/e2e/resize_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture three_counties.oac WELLS.OAC
start_program
open_file WELLS
wait_for_menu

press 3
wait_for_screen three_counties_listing.screen

tmux_ resize-window -x 60 -y 20
wait_for_format '#{pane_width}x#{pane_height}' 60x20
wait_until '[ -n "$(rows 1 20)" ] && ! shows "TOTAL =  3"' "the listing stays on a terminal too small for it"
tmux_ resize-window -x 80 -y 24
wait_for_format '#{pane_width}x#{pane_height}' 80x24
wait_for_rows 1 24 "$(head -n 24 "$e2e_fixtures/three_counties_listing.screen")"
tmux_ resize-window -x 100 -y 30
wait_for_format '#{pane_width}x#{pane_height}' 100x30
wait_for_rows 1 30 "$(cat "$e2e_fixtures/three_counties_listing.screen")"
tmux_ resize-window -x 80 -y 25
wait_for_format '#{pane_width}x#{pane_height}' 80x25
wait_for_screen three_counties_listing.screen
expect_cursor_at 1 24

press Space
wait_for_menu
pass
