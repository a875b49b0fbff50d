#!/usr/bin/env bash
# Disk calls that a signal interrupts are taken again: with every other open,
# read, write, fsync, close, rename and lock on the data folder failing with
# EINTR, a visit loads, saves and rescues as on a sound disk. A save whose write
# never ends (it waits for ever, or takes nothing for ever) gives way to
# SIGTERM within a second: the old file stays, the temporary file goes, and the
# changes are rescued beside the data file.
#
#   bash tests/e2e/disk_calls_test.sh build/oac
# (OAC_DISK_SHIM names the library of tests/shim; ctest sets it.)
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
shim=${OAC_DISK_SHIM:-$(dirname "$binary")/tests/liboac_disk_shim.so}
[ -f "$shim" ] || fail "no disk call shim at $shim"
report=$work/shim.report

fresh_wells() {
  rm -rf "${data:?}"/*
  put_fixture three_counties.oac WELLS.OAC
}

delete_p22() {
  open_file WELLS
  wait_for_menu
  delete_oac P-22
}

# --- every other call interrupted: load, save, end; then load and a rescue.
fresh_wells
program_env="XDG_STATE_HOME=$work/state LD_PRELOAD=$shim OAC_SHIM_FOLDER=$data OAC_SHIM_EINTR=1 OAC_SHIM_REPORT=$report" start_program
delete_p22
press 7
wait_for_menu
leave_and_end
expect_bytes "$data/WELLS.OAC" three_counties_without_p22.oac
[ "$(ls -A "$data")" = WELLS.OAC ] || fail "the interrupted save left $(ls -A "$data" | tr '\n' ' ')"
for kind in open read write fsync close rename flock; do
  grep -qE "^$kind [1-9]" "$report" || fail "no $kind was interrupted: $(tr '\n' ' ' <"$report")"
done

fresh_wells
program_env="XDG_STATE_HOME=$work/state LD_PRELOAD=$shim OAC_SHIM_FOLDER=$data OAC_SHIM_EINTR=1" start_program
delete_p22
kill -TERM "$pid"
wait_for_end 143
expect_bytes "$data/WELLS.OAC.rescue" three_counties_without_p22.oac

# --- a stuck write of the save, and SIGTERM.
for mode in wait zero; do
  fresh_wells
  program_env="XDG_STATE_HOME=$work/state LD_PRELOAD=$shim OAC_SHIM_FOLDER=$data OAC_SHIM_STUCK=.oac-save- OAC_SHIM_STUCK_MODE=$mode" \
    start_program
  delete_p22
  press 7
  wait_until 'ls -A "$data" | grep -q "^\.oac-save-"' "the save never began its temporary file"
  sleep 0.3
  [ ! -s "$work/status" ] || fail "the stuck save ($mode) ended by itself"
  expect_sigterm_ends_it_within_a_second "the stuck save ($mode)"
  wait_for_end 143
  expect_terminal_restored
  cmp -s "$data/WELLS.OAC" "$e2e_fixtures/three_counties.oac" || fail "the stuck save ($mode) changed the data file"
  expect_bytes "$data/WELLS.OAC.rescue" three_counties_without_p22.oac
  [ "$(ls -A "$data" | tr '\n' ' ')" = "WELLS.OAC WELLS.OAC.rescue " ] ||
    fail "the stuck save ($mode) left $(ls -A "$data" | tr '\n' ' ')"
done
pass
