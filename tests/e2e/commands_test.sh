#!/usr/bin/env bash
# The commands without a terminal against the screens: what menu keys 4 and 5
# print is what oac list --raw writes for the same file, and export then import
# gives back, byte for byte, the data file that key 7 saved.
#
#   bash tests/e2e/commands_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
start_at_menu three_counties.oac

press 4
wait_for_menu
press 5
wait_for "(P)ROSPECT"
press C
wait_for "COUNTY ?"
type_line LEA
wait_for "PRINT ON (S)CREEN OR (P)RINTER"
press P
wait_for_menu
press 7
wait_for_menu
leave_and_end

listed=$work/listed
{ "$binary" list --raw "$data/WELLS.OAC"; "$binary" list --raw --where COUNTY=LEA "$data/WELLS.OAC"; } \
  </dev/null >"$listed" || fail "oac list failed"
cmp -s "$printer" "$listed" || {
  diff <(od -c "$printer") <(od -c "$listed") >&2 || true
  fail "oac list --raw differs from the printed listing and search (diff of od -c above)"
}

"$binary" export "$data/WELLS.OAC" -o "$work/wells.csv" </dev/null || fail "oac export failed"
"$binary" import "$work/wells.csv" "$work/AGAIN.OAC" </dev/null || fail "oac import failed"
cmp -s "$data/WELLS.OAC" "$work/AGAIN.OAC" || fail "export then import changed the data file"
"$binary" check "$work/AGAIN.OAC" </dev/null >"$work/check" || fail "oac check found something"
[ "$(cat "$work/check")" = "$work/AGAIN.OAC: 3 records, nothing to report" ] || fail "oac check said $(cat "$work/check")"
pass
