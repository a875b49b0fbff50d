#!/usr/bin/env bash
# The real binary in a real terminal: tmux at 80x25. Answers the start-up
# dialogue (the file name typed with editing keys), checks the main menu row for
# row, sends keys the menu does not know and sees it drawn again, stops and
# continues it from outside and ends an entry with the keypad's Enter, then stops
# the program with SIGTERM and checks that it is gone and the terminal given back
# with the last screen on it. Then: a terminal of 24 rows, whose last row holds
# text at the end, and a terminal that cannot move its cursor.
#
#   bash tests/e2e/menu_test.sh build/oac
set -euo pipefail

binary=$(realpath "${1:?usage: menu_test.sh path/to/oac}")
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }

work=$(mktemp -d)
socket="oac-e2e-$$"
tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  tmux_ capture-pane -p >&2 || true
  exit 1
}

# Polls until the screen holds the text (a fixed string) or ten seconds pass.
wait_for_text() {
  local text=$1
  for _ in $(seq 200); do
    tmux_ capture-pane -p | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "the screen never showed \"$text\""
}

# Polls until a tmux format gives the value.
wait_for_format() {
  local format=$1 value=$2
  for _ in $(seq 200); do
    [ "$(tmux_ display -p "$format")" = "$value" ] && return 0
    sleep 0.05
  done
  fail "$format is \"$(tmux_ display -p "$format")\", not \"$value\""
}

# The screen's first rows, trailing blanks removed.
rows() { tmux_ capture-pane -p | head -n "$1" | sed 's/ *$//'; }

cat >"$work/tmux.conf" <<'EOF'
set -g status off
EOF
mkdir "$work/data"
printf '"OAC-1","COUNTY A","ST","BASIN A"\r\n"PROSPECT A","OWNER A",12.5,10\r\n"2D","1981","W-1","T-1"\r\n\032' \
  >"$work/data/WELLS.OAC"

# The shell stays after the program, doing nothing, so that the pane keeps the
# terminal exactly as the program gave it back. The program starts once the
# bytes it writes are being recorded. The terminal type is the first argument.
cat >"$work/run.sh" <<EOF
while [ ! -e "$work/go" ]; do sleep 0.05; done
sh -c 'echo \$\$ >"$work/pid"; exec env LANG=C.UTF-8 TERM="\$0" "$binary" --printer none' "\$1"
echo \$? >"$work/status"
exec sleep 600
EOF
tmux_ new-session -d -x 80 -y 25 -c "$work/data" "sh '$work/run.sh' screen"
tmux_ pipe-pane -O "cat >'$work/bytes'"
touch "$work/go"
for _ in $(seq 200); do
  [ -s "$work/pid" ] && break
  sleep 0.05
done
[ -s "$work/pid" ] || fail "the program did not start"
pid=$(cat "$work/pid")
[ "$(tmux_ display -p '#{pane_width}x#{pane_height}')" = 80x25 ] || fail "the pane is not 80x25"

# The start-up dialogue.
wait_for_text "DEFAULT DRIVE"
tmux_ send-keys A
wait_for_text "CONTINUE (Y/N)"
tmux_ send-keys Y
wait_for_text "LIST DIRECTORY OF *.OAC FILES (Y/N)"
tmux_ send-keys N
wait_for_text "data FILESPEC name (no ext)?"
# The name is typed with editing keys as the terminal sends them: a Backspace,
# four Left, Ins and a W put in front.
tmux_ send-keys -l ELLSX
tmux_ send-keys BSpace Left Left Left Left IC
tmux_ send-keys -l W
wait_for_text "data FILESPEC name (no ext)? WELLS"
wait_for_format '#{cursor_x},#{cursor_y}' 30,2
[ "$(tmux_ display -p '#{cursor_flag}')" = 1 ] || fail "the cursor does not show while a line is typed"
tmux_ send-keys Enter

menu="SELECT A NUMBER
   1 = ADD DATA, OR CHANGE EXISTING DATA BY OAC
   2 = DELETE AN OAC
   3 = PRINT ALL DATA ON SCREEN
   4 = PRINT ALL DATA ON PRINTER
   5 = SEARCH
   6 = EXIT (DON'T FORGET TO SAVE CHANGES IF YOU WANT TO)
   7 = SAVE CHANGES ON DISC"
check_menu() {
  wait_for_text "7 = SAVE CHANGES ON DISC"
  [ "$(rows 8)" = "$menu" ] || fail "the menu rows differ"
  [ -z "$(tmux_ capture-pane -p | tail -n +9 | tr -d ' \n')" ] || fail "rows 9 to 25 are not blank"
  wait_for_format '#{cursor_x},#{cursor_y}' 0,8
  [ "$(tmux_ display -p '#{cursor_flag}')" = 0 ] || fail "the cursor shows at the menu"
}
check_menu

# Keys the menu does not know: it is drawn again and the next key still counts.
tmux_ send-keys 8
tmux_ send-keys F1
check_menu
tmux_ send-keys 3
wait_for_text "TOTAL =  1  OAC'S - SPACE TO CONTINUE"
tmux_ send-keys Space
check_menu

# A stop from outside gives the terminal back (here, with no job control around,
# the stop itself does not happen) and the program takes it again, keypad mode
# included: only then does the keypad's Enter send its own sequence, not a LF.
wait_for_format '#{keypad_flag}' 1
given_back() { grep -ao $'\e\\[?1l' "$work/bytes" | wc -l || true; }
before=$(given_back)
kill -TSTP "$pid"
for _ in $(seq 200); do
  [ "$(given_back)" -gt "$before" ] && break
  sleep 0.05
done
[ "$(given_back)" -gt "$before" ] || fail "the stop from outside did not give the terminal back"
wait_for_format '#{keypad_flag}' 1
check_menu
tmux_ send-keys 1
wait_for_text "OAC (ZZZ TO END) ?"
tmux_ send-keys -l ZZZ
tmux_ send-keys KPEnter
check_menu

# SIGTERM: the program ends, the terminal is given back, the menu stays.
kill -TERM "$pid"
for _ in $(seq 200); do
  [ -s "$work/status" ] && break
  sleep 0.05
done
[ -s "$work/status" ] || fail "the program did not end"
[ "$(cat "$work/status")" = 143 ] || fail "exit status $(cat "$work/status"), not 128 + SIGTERM"
! kill -0 "$pid" 2>/dev/null || fail "the process is still there"
[ "$(tmux_ display -p '#{alternate_on}')" = 0 ] || fail "the alternate screen is left on"
[ "$(tmux_ display -p '#{cursor_flag}')" = 1 ] || fail "the cursor is left hidden"
[ "$(tmux_ display -p '#{cursor_x},#{cursor_y}')" = 0,8 ] || fail "the cursor is not below the menu"
[ "$(rows 8)" = "$menu" ] || fail "the last screen is gone"
[ "$(tmux_ display -p '#{keypad_flag}')" = 0 ] || fail "the keypad is left in transmit mode"
# The last cursor shape sent is the terminal's own.
[ "$(grep -ao $'\e\\[[0-9] q' "$work/bytes" | tail -n 1)" = $'\e[0 q' ] ||
  fail "the cursor shape is not given back"

# An xterm of 24 rows: the prompt stands on its last row when SIGTERM comes.
# The terminal scrolls, so that the shell goes on below the prompt, not over it.
tmux_ kill-session
rm -f "$work/go" "$work/pid" "$work/status"
tmux_ new-session -d -x 80 -y 24 -c "$work/data" "sh '$work/run.sh' xterm-256color"
tmux_ pipe-pane -O "cat >'$work/bytes'"
touch "$work/go"
wait_for_text "DEFAULT DRIVE"
tmux_ send-keys A
wait_for_text "CONTINUE (Y/N)"
tmux_ send-keys Y
wait_for_text "LIST DIRECTORY OF *.OAC FILES (Y/N)"
tmux_ send-keys N
for _ in $(seq 14); do
  tmux_ send-keys -l 'A,B'
  tmux_ send-keys Enter
done
tmux_ send-keys -l XY
wait_for_text "? XY"
[ "$(tmux_ capture-pane -p | sed -n 24p)" = "data FILESPEC name (no ext)? XY" ] || fail "the prompt is not on row 24"
pid=$(cat "$work/pid")
kill -TERM "$pid"
for _ in $(seq 200); do
  [ -s "$work/status" ] && break
  sleep 0.05
done
[ "$(cat "$work/status" 2>/dev/null)" = 143 ] || fail "the program did not end with 128 + SIGTERM"
[ "$(tmux_ capture-pane -p | sed -n 23p)" = "data FILESPEC name (no ext)? XY" ] ||
  fail "the terminal did not scroll the prompt up"
[ "$(tmux_ display -p '#{cursor_x},#{cursor_y}')" = 0,23 ] || fail "the cursor is not below the prompt"
[ -z "$(tmux_ capture-pane -p | sed -n 24p | tr -d ' ')" ] || fail "the last row is not left to the shell"
# The Alt key is left as it was: no "meta on", which would make it set the eighth bit.
! grep -qa $'\e\\[?1034h' "$work/bytes" || fail "the Alt key is switched to setting the eighth bit"

# A terminal that cannot move its cursor is refused at once.
tmux_ new-window -c "$work/data" "TERM=dumb '$binary' 2>'$work/dumb.err'; echo \$? >'$work/dumb.status'; exec sleep 600"
for _ in $(seq 200); do
  [ -s "$work/dumb.status" ] && break
  sleep 0.05
done
[ "$(cat "$work/dumb.status" 2>/dev/null)" = 2 ] || fail "TERM=dumb does not end with status 2"
grep -q 'cannot move the cursor' "$work/dumb.err" || fail "TERM=dumb is not told why"

echo "PASS"
