#!/usr/bin/env bash
# Private servers started at once, as by two checkouts' `make test` side by
# side: each free port is taken by one of them only, and each server answers
# on the port it names.
#
#   tests/scripts/private_servers_test.sh
set -euo pipefail
checkout=$(cd "$(dirname "$0")/../.." && pwd -P)
work=$(mktemp -d /tmp/pos-private-servers-test.XXXXXX)
chmod 755 "$work"  # the database server runs as its own user
export POS_CUPS_ROOT=$work/cups POS_PG_ROOT=$work/pg
names="one two three"
cleanup() {
  for name in $names; do
    bash "$checkout/scripts/cups" destroy "$name" >/dev/null 2>&1 || true
    bash "$checkout/scripts/pg" destroy "$name" >/dev/null 2>&1 || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

for name in $names; do
  bash "$checkout/scripts/cups" start "$name" >"$work/cups-$name" 2>"$work/cups-$name.err" &
  bash "$checkout/scripts/pg" start "$name" >"$work/pg-$name" 2>"$work/pg-$name.err" &
done
for job in $(jobs -p); do wait "$job" || true; done

ports=
for name in $names; do
  grep -q POS_CUPS_PORT "$work/cups-$name" || fail "print server $name did not start: $(cat "$work/cups-$name.err")"
  grep -q PGPORT "$work/pg-$name" || fail "database $name did not start: $(cat "$work/pg-$name.err")"
  (
    eval "$(cat "$work/cups-$name")"
    # The port's listening socket is this server's own.
    pid=$(cat "$(dirname "$POS_CUPS_SERVER")/pid")
    inode=$(awk -v a="0100007F:$(printf '%04X' "$POS_CUPS_PORT")" '$2 == a && $4 == "0A" { print $10; exit }' /proc/net/tcp)
    [ -n "$inode" ] && ls -l "/proc/$pid/fd" | grep -q "socket:\[$inode\]" ||
      fail "print server $name does not listen on its port $POS_CUPS_PORT"
  )
  (
    eval "$(cat "$work/pg-$name")"
    # Over TCP with its own password, which no other cluster takes.
    PGCONNECT_TIMEOUT=30 psql -tA -c "SELECT 1" >/dev/null || fail "database $name does not answer on its port $PGPORT"
  )
  ports="$ports $(sed -n 's/^export POS_CUPS_PORT=//p' "$work/cups-$name") $(sed -n 's/^export PGPORT=//p' "$work/pg-$name")"
done
[ "$(printf '%s\n' $ports | sort | uniq -d)" = "" ] || fail "a port was named twice:$ports"
echo "PASS: each of $(printf '%s\n' $ports | wc -l) servers answers on a port of its own"
