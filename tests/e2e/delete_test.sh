#!/usr/bin/env bash
# Menu key 2 removes the record of the typed OAC, and key 7 saves the rest.
#
#   bash tests/e2e/delete_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
start_at_menu three_counties.oac

delete_oac P-22
press 7
wait_until 'cmp -s "$data/WELLS.OAC" "$e2e_fixtures/three_counties_without_p22.oac"' \
  "the saved file never matched three_counties_without_p22.oac"
wait_for_menu
leave_and_end
expect_bytes "$data/WELLS.OAC" three_counties_without_p22.oac
pass
