#!/usr/bin/env bash
# Every signal from outside that would end the program takes the same way as
# SIGTERM: the unsaved changes are rescued beside the data file, the terminal
# gets back exactly the modes the shell left (stty -g), and the exit status is
# 128 plus the signal. SIGPIPE and SIGXFSZ sent by someone are stops too.
#
#   bash tests/e2e/ending_signals_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"

pane_modes() { stty -F "$(tmux_ display -p '#{pane_tty}')" -g; }

# The modes of a pane after a normal end, which the other tests check in detail.
start_at_menu three_counties.oac
leave_and_end
shell_modes=$(pane_modes)

for signal in QUIT USR1 USR2 ALRM VTALRM PROF PIPE XFSZ; do
  rm -rf "${data:?}"/*
  put_fixture three_counties.oac WELLS.OAC
  start_at_menu
  delete_oac P-22
  kill "-$signal" "$pid"
  wait_for_end $((128 + $(kill -l "$signal")))
  expect_terminal_restored
  [ "$(pane_modes)" = "$shell_modes" ] || fail "SIG$signal left the terminal's modes changed: $(pane_modes)"
  [ "$(rows 9)" = "UNSAVED CHANGES WRITTEN TO WELLS.OAC.rescue" ] || fail "no notice of the rescue after SIG$signal"
  expect_bytes "$data/WELLS.OAC.rescue" three_counties_without_p22.oac
  cmp -s "$data/WELLS.OAC" "$e2e_fixtures/three_counties.oac" || fail "SIG$signal changed the data file"
done
pass
