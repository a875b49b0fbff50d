#!/usr/bin/env bash
# Printing through --print-command: the listing of choice 4 as one job on the
# command's input, complete when the menu comes back, in UTF-8 with LF by
# default and as the printer's own bytes with --print-encoding cp437; a
# command that fails or cannot start ends the program with the printer's
# failure, and what it said is shown below the last screen.
#
#   bash tests/e2e/print_command_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
put_fixture three_counties.oac WELLS.OAC

# Prints the listing once with the options given (a value with blanks in
# escaped double quotes: they reach the shell that starts the program).
print_listing() {
  program_options=$1 start_at_menu
  press 4
  wait_for_menu
}
leave() {
  leave_and_end
}

# The paper of the printer file, to compare with.
print_listing "--printer $printer"
leave

print_listing "--print-command \"tee $work/utf8\""
# The job has ended before the menu came back: no waiting for the file here.
cmp -s "$work/utf8" <(tr -d '\r' <"$printer") || fail "the UTF-8 job is not the listing with LF line ends"
leave

print_listing "--print-command \"tee $work/raw\" --print-encoding cp437"
cmp -s "$work/raw" "$printer" || fail "the cp437 job is not the printer's bytes"
leave

# A command that fails: "Device Fault" under the menu, its words on stderr.
program_stderr=$work/stderr program_options="--print-command false" start_at_menu
press 4
wait_for_end 1
expect_terminal_restored
rows 10 | grep -qxE "Device Fault at address [0-9A-F]{4}:[0-9A-F]{4}" || fail "no \"Device Fault\" report under the menu"
grep -q '^oac: print command "false" ' "$work/stderr" || fail "stderr does not tell what the command did: $(cat "$work/stderr")"

# A command that does not exist: "Device Unavailable".
program_stderr=$work/stderr program_options="--print-command oac-e2e-no-such-command" start_at_menu
press 4
wait_for_end 1
rows 10 | grep -qxE "Device Unavailable at address [0-9A-F]{4}:[0-9A-F]{4}" || fail "no \"Device Unavailable\" report"
grep -q 'cannot be started: No such file or directory' "$work/stderr" || fail "stderr: $(cat "$work/stderr")"
pass
