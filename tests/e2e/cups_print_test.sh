#!/usr/bin/env bash
# Printing through a real print spooler: a cupsd of the test's own (its own
# configuration, socket, spool and output folders, in a mount namespace where
# its /etc/cups is the test's folder), a queue whose device is a file and a
# PDF queue. Choice 4 with --print-command "lp -h SOCKET -d QUEUE": the file
# queue receives exactly the listing's bytes, raw or as UTF-8 text; the PDF
# queue makes a PDF that pdfinfo reads.
#
# Needs root (cupsd, the mount namespace); without it the test is skipped
# (exit 77). As root, a spooler that cannot start is a failure with its log.
#
#   bash tests/e2e/cups_print_test.sh build/oac
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: $(basename "$0"): needs root to run a cupsd of its own"
  exit 77
fi
source "$(dirname "$0")/lib.sh"
for tool in cupsd lpadmin lp lpstat pdfinfo unshare iconv; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $(basename "$0"): $tool is missing (tools/ensure-deps --with-print-spooler installs it)" >&2; exit 1; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] ||
  { echo "FAIL: $(basename "$0"): the cups-pdf backend is missing (printer-driver-cups-pdf)" >&2; exit 1; }
start_e2e "$1"
e2e_timeout=30  # a PDF takes a few seconds through the filters

spooler=$work/cups
socket_path=$spooler/cups.sock
mkdir -p "$spooler"/{etc/ppd,spool,tmp,cache,state,log,out,pdf,pdf-spool}
chmod 0755 "$work" "$spooler" "$spooler/etc"
chmod 1777 "$spooler"/{tmp,out,pdf,pdf-spool}
cat >"$spooler/etc/cups-files.conf" <<CONF
ServerRoot /etc/cups
RequestRoot $spooler/spool
TempDir $spooler/tmp
CacheDir $spooler/cache
StateDir $spooler/state
ErrorLog $spooler/log/error_log
AccessLog $spooler/log/access_log
PageLog $spooler/log/page_log
FileDevice Yes
SystemGroup root
CONF
cat >"$spooler/etc/cupsd.conf" <<CONF
Listen $socket_path
LogLevel warn
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
# The PDF backend reads /etc/cups/cups-pdf.conf: in the namespace, that is ours.
cat >"$spooler/etc/cups-pdf.conf" <<CONF
Out $spooler/pdf
AnonDirName $spooler/pdf
Spool $spooler/pdf-spool
Log $spooler/log
UserUMask 0000
CONF

cupsd_pid=
stop_cupsd() {
  [ -n "$cupsd_pid" ] || return 0
  kill "$cupsd_pid" 2>/dev/null || true
  local i
  for i in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$cupsd_pid" 2>/dev/null || true
}
trap 'stop_cupsd; e2e_cleanup' EXIT
spooler_log() { tail -n 20 "$spooler/log/error_log" "$spooler/log/stdout" 2>/dev/null || true; }

# unshare and sh both end in exec: the PID is cupsd's.
unshare --mount --propagation private sh -c \
  "mount --bind '$spooler/etc' /etc/cups && exec cupsd -f -c /etc/cups/cupsd.conf -s /etc/cups/cups-files.conf" \
  >"$spooler/log/stdout" 2>&1 &
cupsd_pid=$!
holds_within 10 '[ "$(CUPS_SERVER=$socket_path lpstat -r 2>/dev/null)" = "scheduler is running" ]' ||
  { echo "FAIL: $(basename "$0"): cupsd did not start:" >&2; spooler_log >&2; exit 1; }

admin() {
  CUPS_SERVER=$socket_path lpadmin "$@" 2>"$spooler/log/lpadmin" ||
    { echo "FAIL: $(basename "$0"): lpadmin $*: $(cat "$spooler/log/lpadmin")" >&2; spooler_log >&2; exit 1; }
}
# A true raw queue (-m raw) sends nothing at all to a file device in this
# CUPS; a queue whose only filter copies the job unchanged is the same thing.
admin -p paper -E -v "file://$spooler/out/paper" -P "$e2e_fixtures/pass_through.ppd"
admin -p pdf -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd

put_fixture dona_ana.oac WELLS.OAC

# Prints the listing once (choice 4) and ends the program.
print_listing() {
  program_options=$1 start_at_menu
  press 4
  wait_for_menu
  leave_and_end
}

# The paper as the printer file has it, to compare with.
print_listing "--printer $printer"

# The printer's own bytes to the file queue: the same bytes arrive.
print_listing "--print-command \"lp -h $socket_path -d paper\" --print-encoding cp437"
wait_until '[ -s "$spooler/out/paper" ]' "the file queue received nothing"
wait_until 'cmp -s "$spooler/out/paper" "$printer"' "the file queue did not receive exactly the listing's bytes"

# UTF-8 text, the default: the listing with LF line ends, Ñ as UTF-8.
print_listing "--print-command \"lp -h $socket_path -d paper\""
tr -d '\r' <"$printer" | iconv -f CP437 -t UTF-8 >"$work/expected.utf8"
grep -qF "DOÑA ANA" "$work/expected.utf8" || fail "the listing's county is not in the expected text"
wait_until 'cmp -s "$spooler/out/paper" "$work/expected.utf8"' "the file queue did not receive the listing as UTF-8 text"

# The PDF queue: a PDF that pdfinfo reads, one page for the short listing.
print_listing "--print-command \"lp -h $socket_path -d pdf\""
wait_until 'ls "$spooler"/pdf/*.pdf >/dev/null 2>&1 && pdfinfo "$(ls "$spooler"/pdf/*.pdf | head -1)" >/dev/null 2>&1' \
  "the PDF queue made no PDF that pdfinfo reads"
pdfinfo "$(ls "$spooler"/pdf/*.pdf | head -1)" | grep -qE '^Pages: +1$' || fail "the PDF is not one page"
pass
