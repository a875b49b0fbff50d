#!/usr/bin/env bash
# The real binary in a real terminal: tmux at 80x25. Answers the start-up
# dialogue (the file name typed with editing keys), checks the main menu row for
# row, sends keys the menu does not know and sees it drawn again, then stops the
# program with SIGTERM and checks that it is gone and the terminal given back
# with the last screen on it.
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
# terminal exactly as the program gave it back.
cat >"$work/run.sh" <<EOF
sh -c 'echo \$\$ >"$work/pid"; exec env LANG=C.UTF-8 TERM=screen "$binary" --printer none'
echo \$? >"$work/status"
exec sleep 600
EOF
tmux_ new-session -d -x 80 -y 25 -c "$work/data" "sh '$work/run.sh'"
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

echo "PASS"
