#!/usr/bin/env bash
# scripts/run stops at the step that failed, with its own message naming it,
# instead of going on to fail later on a setting that step should have given.
# The PostgreSQL programs are stand-ins here (PGBIN), and every folder the
# scripts use is a throwaway one, so nothing of `make run` is touched.
#
#   tests/scripts/run_script_test.sh
set -euo pipefail
checkout=$(cd "$(dirname "$0")/../.." && pwd -P)
work=$(mktemp -d /tmp/pos-run-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
# As root scripts/pg runs PostgreSQL's programs as the postgres user.
chmod 755 "$work"
export POS_STAND_INS_ROOT="$work/stand-ins"
unset PGHOST PGPORT PGUSER PGPASSWORD PGDATABASE
failures=0

# PostgreSQL's programs: each succeeds, or each fails.
fake_pgbin() {
  mkdir -p "$work/$1"
  for program in initdb pg_ctl psql; do
    printf '#!/bin/sh\n%s\n' "$2" >"$work/$1/$program"
    chmod +x "$work/$1/$program"
  done
  echo "$work/$1"
}
# A build folder (absolute) with the register's program and nothing else.
mkdir -p "$work/build/pos_app"
printf '#!/bin/sh\nexit 0\n' >"$work/build/pos_app/pos_app"
chmod +x "$work/build/pos_app/pos_app"

# check NAME PGBIN EXPECTED-TEXT
check() {
  local out status=0
  out=$(PGBIN=$2 POS_PG_ROOT="$work/pg-${1// /-}" bash "$checkout/scripts/run" "$work/build" 2>&1) || status=$?
  if [ "$status" -eq 0 ] || ! grep -q -- "$3" <<<"$out" || grep -q "unbound variable" <<<"$out"; then
    echo "FAIL: $1: status $status, \"$3\" expected; output:" >&2
    echo "$out" >&2
    failures=$((failures + 1))
  fi
}

check "PostgreSQL does not start" "$(fake_pgbin failing 'echo "initdb: cannot create" >&2; exit 1')" \
  "scripts/run: the register's PostgreSQL did not start"
check "the stand-ins are not built" "$(fake_pgbin working 'exit 0')" \
  "scripts/run: the stand-ins for the configuration vault and the store server did not start"
rm "$work/build/pos_app/pos_app"
check "no program in the build folder" "$(fake_pgbin unused 'exit 0')" "$work/build/pos_app/pos_app is not built"

[ "$failures" -eq 0 ] || exit 1
echo "PASSED: scripts/run stops at the failing step with its own message"
