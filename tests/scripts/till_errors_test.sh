#!/usr/bin/env bash
# The end-to-end scripts' library: a command that fails outside a test of its
# own ends the script with the file, the line and the command that failed,
# said once; one whose failure the script handles says nothing.
#
#   tests/scripts/till_errors_test.sh
set -uo pipefail
checkout=$(cd "$(dirname "$0")/../.." && pwd -P)
work=$(mktemp -d /tmp/pos-till-errors-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME BODY STATUS EXPECTED-OUTPUT (empty: no output at all)
check() {
  printf 'set -euo pipefail\nsource %q\n%s\n' "$checkout/tests/end_to_end/at_the_till.sh" "$2" >"$work/script.sh"
  local out status=0
  out=$(cd "$work" && bash script.sh 2>&1) || status=$?
  if [ "$status" -ne "$3" ] || [ "$out" != "$4" ]; then
    printf 'FAIL: %s: status %s (%s expected), output:\n%s\nexpected:\n%s\n' "$1" "$status" "$3" "$out" "$4" >&2
    failures=$((failures + 1))
  fi
}

check "an assignment from grep that finds nothing" \
  'found=$(grep -o "order [0-9]* stored" /dev/null | tail -n 1)
echo "not reached"' \
  1 'FAIL: script.sh line 3: "found=$(grep -o "order [0-9]* stored" /dev/null | tail -n 1)" ended with status 1'
check "a failing command inside a function" \
  'step() { local x=1; false; }
step' \
  1 'FAIL: script.sh line 3: "false" ended with status 1'
check "a failure the script handles" \
  'found=$(grep -o "x" /dev/null) || found=none
echo "$found"' \
  0 'none'

[ "$failures" -eq 0 ] || exit 1
