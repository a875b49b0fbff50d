#!/usr/bin/env bash
# The terminal resized while a listing waits for the space bar: smaller than
# 80x24 in either direction, the program shows only a note saying so; 80x24
# shows the 24 rows of text; a larger one shows the screen in its top left
# corner; back at 80x25 the listing stands as before, and the space bar still
# leads back to the menu.
#
#   bash tests/e2e/resize_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
start_at_menu three_counties.oac

press 3
wait_for_screen three_counties_listing.screen

too_small_note="oac needs a terminal of at least 80x24"
listing=$(cat "$e2e_fixtures/three_counties_listing.screen")

# Resizes the terminal to columns x rows and waits until it shows the text.
expect_at_size() {
  local size=$1 text=$2
  tmux_ resize-window -x "${size%x*}" -y "${size#*x}"
  wait_for_format '#{pane_width}x#{pane_height}' "$size"
  wait_for_rows 1 "${size#*x}" "$text"
}

# Each too small size comes after one that shows the listing, so the note on
# the screen is always drawn afresh for that size.
expect_at_size 60x20 "$too_small_note"
expect_at_size 80x24 "$(head -n 24 <<<"$listing")"
expect_at_size 79x25 "$too_small_note"
expect_at_size 100x30 "$listing"
expect_at_size 80x23 "$too_small_note"
expect_at_size 80x25 "$listing"
expect_cursor_at 1 24

press Space
wait_for_menu
pass
