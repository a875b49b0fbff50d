#!/usr/bin/env bash
# Random bytes and escape sequences at the main menu, and random control
# characters typed into a line: the program neither crashes nor hangs, draws
# the menu again, and still answers its keys.
# The digits 1 to 7, "O" and the 8-bit SS3 (either of which could begin a
# keypad sequence that stands for a digit) are left out, so that no command can
# start by chance.
#
#   bash tests/e2e/garbage_keys_test.sh build/oac
source "$(dirname "$0")/lib.sh"
start_e2e "$1"
start_at_menu three_counties.oac

# Sequences a terminal may send that mean no key here, cut short, overlong or
# malformed: mouse reports, focus, a bracketed paste, a CSI with a thousand
# parameters, stray UTF-8 bytes and characters outside code page 437.
hex() { printf '%s' "$1" | od -An -tx1 -v | tr -s ' \n' ' '; }
sequences=(
  $'\e[A' $'\e[1;5D' $'\e[15~' $'\e[24;2~' $'\e[' $'\e[[' $'\e]0;title\a'
  $'\e[<0;10;10M' $'\e[M !!' $'\e[I' $'\e[O' $'\e[200~abc\e[201~'
  "$(printf '\e[%.0s9;' $(seq 1000))m" $'\xff\xfe\xc3\x28\xe2\x82' $'\xe4\xb8\xad\xf0\x9f\x98\x80'
)
for s in "${sequences[@]}"; do
  # shellcheck disable=SC2046
  tmux_ send-keys -H $(hex "$s")
done

# Random bytes, in chunks; on a failure they are shown for a replay.
od -An -tx1 -v -N 4000 /dev/urandom | tr -s ' \n' '\n' | grep -v -e '^$' -e '^3[1-7]$' -e '^4f$' -e '^8f$' \
  >"$work/random.hex"
xargs -n 200 <"$work/random.hex" | while read -r chunk; do
  # shellcheck disable=SC2086
  tmux_ send-keys -H $chunk
done
e2e_note="the random bytes sent: $(tr '\n' ' ' <"$work/random.hex")"

kill -0 "$pid" 2>/dev/null || fail "the program ended"
wait_for_menu
# The last bytes may have begun a sequence that a key pressed within the escape
# delay would finish, so "3" is pressed until the listing shows.
listing_shown() { shows "TOTAL =  3  OAC'S - SPACE TO CONTINUE"; }
for _ in $(seq 10); do
  press 3
  ! holds_within 1 listing_shown || break
done
wait_until listing_shown "the menu does not answer"
press Space
wait_for_menu

# Random ASCII and control bytes typed into a line: echoed, edited, refused.
# Left out: Ctrl-C and Enter, which would end the line, and Esc.
press 1
wait_for_rows 3 3 "OAC (ZZZ TO END) ?"
od -An -tx1 -v -N 4000 /dev/urandom | tr -s ' \n' '\n' | grep -E '^[0-7]' | grep -v -e '^03$' -e '^0d$' -e '^1b$' \
  >"$work/random.hex"
e2e_note="the random bytes typed: $(tr '\n' ' ' <"$work/random.hex")"
xargs -n 200 <"$work/random.hex" | while read -r chunk; do
  # shellcheck disable=SC2086
  tmux_ send-keys -H $chunk
done
press Escape
wait_for_rows 3 25 "OAC (ZZZ TO END) ?"
type_line ZZZ
wait_for_menu
pass
