# Shared by the end-to-end scripts: the real binary in a private tmux server at
# 80x25, in a fresh folder holding fixture files, with the printer on a file.
#
#   source "$(dirname "$0")/lib.sh"
#   start_e2e "$1"                 # the binary; makes $data, $printer, $terminal_bytes
#   put_fixture wells.oac WELLS.OAC
#   start_program
#   wait_for "DEFAULT DRIVE"; press A ...
#   wait_for_end 0; expect_terminal_restored; pass
#
# or, for a script that begins at the main menu of a WELLS.OAC:
#   start_e2e "$1"
#   start_at_menu three_counties.oac
#   press 3 ...
#
# Every wait polls the screen (or a file) until it holds what is expected, and
# gives up after E2E_TIMEOUT seconds (10) with the screen on stderr. E2E_TERM
# picks the terminal type (screen); E2E_KEEP=1 keeps the temporary folder.
#
# start_program reads a few settings, best given for one run only, in front of
# the call (program_rows=24 start_program):
#   program_options  the program's options (--printer "$printer")
#   program_term     the terminal type (E2E_TERM, else screen)
#   program_rows     the pane's height (25)
#   program_stderr   a file to take the program's stderr (else the terminal)
#   program_env      env's arguments before the program's own settings, such
#                    as -u TMUX for a program that does not know it is in tmux
#   record_bytes=1   every byte the program writes to the terminal, from the
#                    first, goes to $terminal_bytes as well (see sent)

set -euo pipefail

e2e_fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fixtures
e2e_timeout=${E2E_TIMEOUT:-10}

start_e2e() {
  binary=$(realpath "${1:?usage: bash $0 path/to/oac}")
  [ -x "$binary" ] || { echo "FAIL: $binary is not a program" >&2; exit 1; }
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }
  work=$(mktemp -d)
  data=$work/data           # the current drive's folder
  printer=$work/LPT1.TXT    # where the printer port writes
  terminal_bytes=$work/bytes
  mkdir "$data"
  socket="oac-e2e-$(basename "$0" .sh)-$$"
  trap e2e_cleanup EXIT
}

tmux_() { tmux -L "$socket" -f /dev/null "$@"; }

e2e_cleanup() {
  tmux_ kill-server 2>/dev/null || true
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}

# A script may set e2e_note to what a failure report should show as well.
e2e_note=
fail() {
  echo "FAIL: $(basename "$0"): $*" >&2
  [ -z "$e2e_note" ] || echo "--- $e2e_note" >&2
  echo "--- screen:" >&2
  tmux_ capture-pane -p 2>/dev/null | sed 's/ *$//' >&2 || true
  exit 1
}

pass() { echo "PASS: $(basename "$0")"; }

# Copies a fixture into the data folder under the given host name.
put_fixture() { cp "$e2e_fixtures/$1" "$data/${2:-$1}"; }

# Starts the program in a new pane of 80 columns and 25 rows, working folder
# $data, with the printer on $printer; the settings above change that. A small
# shell writes the program's pid before it becomes the program and its exit
# status after it ends, then sleeps: the pane stays exactly as the program left
# the terminal. (With remain-on-exit, tmux writes a notice into a dead pane,
# which scrolls it, and tmux 3.3 now and then loses #{pane_dead_status}.) The
# small shell's own messages, such as "Segmentation fault" for a program killed
# by a signal, go to $work/shell.err, not onto the pane.
start_program() {
  local term=${program_term:-${E2E_TERM:-screen}} height=${program_rows:-25}
  local redirect="2>&3"
  [ -z "${program_stderr:-}" ] || redirect="2>\"$program_stderr\""
  # A run before this one in the same script: its server must be gone before
  # the next starts on the same socket, or the new client reaches the old
  # server as it goes away ("server exited unexpectedly").
  local old_server
  old_server=$(tmux_ display -p '#{pid}' 2>/dev/null) || old_server=
  tmux_ kill-server 2>/dev/null || true
  [ -z "$old_server" ] || holds_within 5 '! kill -0 "$old_server" 2>/dev/null' || true
  rm -f "$work/pid" "$work/status" "$work/go" "$work/shell.err" "$terminal_bytes"
  {
    # When recorded, the program waits until the recording has begun.
    [ -z "${record_bytes:-}" ] || echo "while [ ! -e '$work/go' ]; do sleep 0.02; done"
    cat <<EOF
exec 3>&2 2>"$work/shell.err"
sh -c 'echo \$\$ >"$work/pid"; exec env ${program_env:-} LANG=C.UTF-8 TERM=$term "$binary" ${program_options:---printer "$printer"} $redirect 3>&-'
echo \$? >"$work/status"
exec sleep 600
EOF
  } >"$work/run.sh"
  tmux_ start-server \; set -g status off \; \
    new-session -d -x 80 -y "$height" -c "$data" "sh '$work/run.sh'"
  if [ -n "${record_bytes:-}" ]; then
    tmux_ pipe-pane -O "cat >'$terminal_bytes'"
    touch "$work/go"
  fi
  wait_until '[ -s "$work/pid" ]' "the program did not start"
  pid=$(cat "$work/pid")
  [ "$(tmux_ display -p '#{pane_width}x#{pane_height}')" = "80x$height" ] || fail "the pane is not 80x$height"
}

# Polls a shell condition for up to the given seconds; false if it never held.
holds_within() {
  local condition=$2 deadline=$((SECONDS + $1))
  until eval "$condition"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

# Polls a shell condition until it holds, or fails with the text.
wait_until() {
  holds_within "$e2e_timeout" "$1" || fail "$2"
}

# Sends SIGTERM to the program and fails unless it ends within a second; the
# text names what was waiting.
expect_sigterm_ends_it_within_a_second() {
  local what=$1 sent_at took_ms
  sent_at=$EPOCHREALTIME
  kill -TERM "$pid"
  holds_within 2 '[ -s "$work/status" ]' || fail "$what did not give way to SIGTERM"
  took_ms=$(( (${EPOCHREALTIME/./} - ${sent_at/./}) / 1000 ))
  [ "$took_ms" -lt 1000 ] || fail "$what took $took_ms ms to give way to SIGTERM"
}

# True when the screen holds the text somewhere (a fixed string).
shows() { pane_text | grep -qF -- "$1"; }

# The screen's rows, trailing blanks removed.
pane_text() { tmux_ capture-pane -p | sed 's/ *$//'; }
# Rows from..to of the screen (from 1), trailing blanks removed.
rows() { pane_text | sed -n "$1,${2:-$1}p"; }

# Waits until the screen holds the text somewhere.
wait_for() {
  local text=$1
  wait_until 'shows "$text"' "the screen never showed \"$text\""
}

# Waits until rows from..to are exactly the text (rows joined by newlines).
wait_for_rows() {
  local from=$1 to=$2 text=$3
  wait_until '[ "$(rows "$from" "$to")" = "$text" ]' \
    "rows $from to $to are not as expected; they should read:
$text"
}

# Waits until a tmux format gives the value.
wait_for_format() {
  local format=$1 value=$2
  wait_until '[ "$(tmux_ display -p "$format")" = "$value" ]' \
    "$format is \"$(tmux_ display -p "$format")\", not \"$value\""
}

# Keys by tmux name (A, Enter, Space, C-c, F1); text typed as it stands.
press() { tmux_ send-keys "$@"; }
type_text() { tmux_ send-keys -l -- "$1"; }
# Types a line and Enter.
type_line() {
  type_text "$1"
  press Enter
}

# Waits for the program to end, then checks its exit status and that the
# process is gone.
wait_for_end() {
  local expected=$1
  wait_until '[ -s "$work/status" ]' "the program did not end"
  local status
  status=$(cat "$work/status")
  [ "$status" = "$expected" ] || fail "exit status $status, not $expected"
  ! kill -0 "$pid" 2>/dev/null || fail "the process is still there"
}

# The terminal as the shell wants it back: the normal screen, a visible cursor,
# the line modes.
expect_terminal_restored() {
  [ "$(tmux_ display -p '#{alternate_on}')" = 0 ] || fail "the alternate screen is left on"
  [ "$(tmux_ display -p '#{cursor_flag}')" = 1 ] || fail "the cursor is left hidden"
  expect_line_modes
}

# The terminal's line discipline as the shell wants it back: typed lines are
# edited and echoed, and Ctrl-C interrupts (the program reads raw keys).
expect_line_modes() {
  local modes
  modes=$(stty -F "$(tmux_ display -p '#{pane_tty}')" -a) || fail "the terminal's modes cannot be read"
  local mode
  for mode in icanon echo isig icrnl opost; do
    grep -qE "(^|[ ;])$mode([ ;]|$)" <<<"$modes" || fail "the terminal is left with -$mode"
  done
}

# What the program wrote to the terminal (record_bytes=1): each match of the
# extended regex, one a line, in the order sent; nothing when there is none.
sent() {
  [ -e "$terminal_bytes" ] || fail "what the program writes is not recorded (record_bytes=1)"
  grep -aoE -- "$1" "$terminal_bytes" || true
}

# Fails with the text if the program wrote a match of the extended regex.
expect_not_sent() {
  [ -s "$terminal_bytes" ] || fail "nothing the program wrote is recorded (record_bytes=1)"
  [ -z "$(sent "$1")" ] || fail "$2"
}

# The file holds exactly the fixture's bytes.
expect_bytes() {
  local file=$1 fixture=$2
  [ -f "$file" ] || fail "$file does not exist"
  cmp -s "$file" "$e2e_fixtures/$fixture" || {
    diff <(od -c "$e2e_fixtures/$fixture") <(od -c "$file") >&2 || true
    fail "$(basename "$file") differs from the fixture $fixture (diff of od -c above: < expected, > actual)"
  }
}

# The answers of the start-up dialogue up to the file name's prompt: drive A,
# go on, no listing.
reach_name_prompt() {
  wait_for "DEFAULT DRIVE"
  press A
  wait_for "CONTINUE (Y/N)"
  press Y
  wait_for "LIST DIRECTORY OF *.OAC FILES (Y/N)"
  press N
  wait_for "data FILESPEC name (no ext)?"
}

# The answers of the start-up dialogue: drive A, go on, no listing, the name.
open_file() {
  reach_name_prompt
  type_line "$1"
}

# Starts the program (with the settings of start_program) and opens WELLS at
# the start-up dialogue: the main menu is on the screen. Given a fixture, it
# first becomes WELLS.OAC.
start_at_menu() {
  [ -z "${1:-}" ] || put_fixture "$1" WELLS.OAC
  start_program
  open_file WELLS
  wait_for_menu
}

# At the main menu: menu key 2 deletes the record of the OAC, and the menu
# comes back.
delete_oac() {
  press 2
  wait_for_rows 1 25 "OAC ?"
  type_line "$1"
  wait_for_menu
}

# At the main menu: menu key 6 leaves the file, "N" ends the program, and it
# ends with exit status 0.
leave_and_end() {
  press 6
  wait_for "CONTINUE (Y/N)"
  press N
  wait_for_end 0
}

menu_rows="SELECT A NUMBER
   1 = ADD DATA, OR CHANGE EXISTING DATA BY OAC
   2 = DELETE AN OAC
   3 = PRINT ALL DATA ON SCREEN
   4 = PRINT ALL DATA ON PRINTER
   5 = SEARCH
   6 = EXIT (DON'T FORGET TO SAVE CHANGES IF YOU WANT TO)
   7 = SAVE CHANGES ON DISC"

# Waits for the main menu, drawn afresh on a clear screen.
wait_for_menu() {
  wait_for_rows 1 25 "$menu_rows"
}

# Waits until the whole screen is the fixture's rows (trailing blanks removed,
# rows past the fixture's last blank).
wait_for_screen() {
  wait_for_rows 1 25 "$(cat "$e2e_fixtures/$1")"
}

# The cursor's place, column and row from 1.
expect_cursor_at() {
  local column=$1 row=$2
  wait_for_format '#{cursor_x},#{cursor_y}' "$((column - 1)),$((row - 1))"
}
