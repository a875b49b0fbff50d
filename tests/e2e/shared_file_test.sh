#!/usr/bin/env bash
# Two programs on one data file: both load it, each changes other records, both
# save. The first save finds the file as it was loaded and simply replaces it
# (after waiting for the other program's lock); the second finds the first
# one's file, keeps it as WELLS.OAC.theirs and says so. No record of either
# program is lost.
#
#   bash tests/e2e/shared_file_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture three_counties.oac WELLS.OAC

# Each program has its own tmux server, pid and exit status; as_program points
# the helpers at one of them.
first_work=$work first_socket=$socket
second_work=$work/second second_socket=$socket-second
mkdir "$second_work"
as_program() {
  if [ "$1" = first ]; then work=$first_work socket=$first_socket; else work=$second_work socket=$second_socket; fi
  terminal_bytes=$work/bytes
  pid=$(cat "$work/pid" 2>/dev/null || true)
}
trap 'as_program second; tmux_ kill-server 2>/dev/null || true; as_program first; e2e_cleanup' EXIT

as_program first
start_at_menu
as_program second
start_at_menu

# The first program adds P-0 and saves.
as_program first
press 1
wait_for_rows 3 3 "OAC (ZZZ TO END) ?"
for answer in P-0 EDDY NM DELAWARE DELTA WEBB 4D 1988 W-8 T-14 3 1 ZZZ; do
  type_line "$answer"
done
wait_for_menu
press 7
wait_until 'cmp -s "$data/WELLS.OAC" "$e2e_fixtures/rescue_p0_sorted.oac"' \
  "the first program's save never reached the file"
wait_for_menu
[ ! -e "$data/WELLS.OAC.theirs" ] || fail "the first save kept a version aside"

# The second program deletes P-22 and saves over the first one's file.
as_program second
delete_oac P-22
press 7
wait_for_rows 1 25 "FILE CHANGED BY SOMEONE ELSE: THEIR VERSION KEPT AS WELLS.OAC.theirs"
expect_bytes "$data/WELLS.OAC" three_counties_without_p22.oac
expect_bytes "$data/WELLS.OAC.theirs" rescue_p0_sorted.oac
press x
wait_for_menu

# Both end normally; the two files stay as they were saved.
for program in second first; do
  as_program $program
  leave_and_end
done
[ "$(ls -A "$data" | tr '\n' ' ')" = "WELLS.OAC WELLS.OAC.theirs " ] ||
  fail "the folder holds $(ls -A "$data" | tr '\n' ' ')"
expect_bytes "$data/WELLS.OAC" three_counties_without_p22.oac
expect_bytes "$data/WELLS.OAC.theirs" rescue_p0_sorted.oac
pass
