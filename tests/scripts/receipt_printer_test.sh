#!/usr/bin/env bash
# The receipt printer of `make run` keeps each receipt under its kind's name
# and keeps no file for the register's printer check, a job of blank lines.
#
#   tests/scripts/receipt_printer_test.sh
set -euo pipefail
checkout=$(cd "$(dirname "$0")/../.." && pwd -P)
work=$(mktemp -d /tmp/pos-receipt-printer-test.XXXXXX)
printer=
trap '[ -n "$printer" ] && kill "$printer" 2>/dev/null; rm -rf "$work"' EXIT

# Waits until the command succeeds, however long a busy machine takes; false
# only after a minute.
eventually() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

python3 "$checkout/scripts/receipt-printer" "$work/receipts" >"$work/port" &
printer=$!
eventually test -s "$work/port" || { echo "FAIL: the printer never said its port"; exit 1; }
port=$(cat "$work/port")
# A job, one connection each. Bash's own socket: a Python start for each job
# took most of a second here, and under a loaded test run more than the limit.
send() {
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf '%s' "$1" >&3
  exec 3>&-
}

# The printer serves one job after the other, so a job is kept or dropped once
# the next one's file is there.
marker_kept() { marker=$(grep -l -- "%PDF- marker" "$work/receipts"/receipt-* 2>/dev/null); }
settle() {
  send "%PDF- marker"
  eventually marker_kept || { echo "FAIL: the printer kept nothing of a PDF"; exit 1; }
  rm -f "$marker"
}

failures=0
# job sent | the kind of file it leaves (none for no file)
while IFS='|' read -r job kept; do
  settle
  send "$(printf '%b' "$job")"
  settle
  left=$(ls "$work/receipts")
  if [ "$kept" = none ]; then
    if [ -n "$left" ]; then
      echo "FAIL: the job '$job' left $left"; failures=$((failures + 1))
    fi
  elif [[ "$left" != receipt-*"$kept" ]] || ! cmp -s <(printf '%b' "$job") "$work/receipts/$left"; then
    echo "FAIL: the job '$job' left '$left', not one receipt-*$kept with its bytes"; failures=$((failures + 1))
  fi
  rm -f "$work/receipts"/receipt-*
done <<'CASES'
\n|none
\n\r\n  |none
%PDF-1.4 a receipt|.pdf
plain text|.prn
CASES
[ "$failures" -eq 0 ] && echo "PASSED: receipts kept by kind, the printer check left nothing"
exit "$failures"
