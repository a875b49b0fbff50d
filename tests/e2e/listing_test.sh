#!/usr/bin/env bash
# Menu key 3: every record on the screen, which scrolls so that the last
# records, the totals and the count line stay; only the space bar leads back
# to the menu.
#
#   bash tests/e2e/listing_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
start_at_menu three_counties.oac

press 3
wait_for_screen three_counties_listing.screen
expect_cursor_at 1 24
# Any other key is read and ignored.
press x Enter Escape 3 Up F1
sleep 0.2
wait_for_screen three_counties_listing.screen
press Space
wait_for_menu
expect_cursor_at 1 9
pass
