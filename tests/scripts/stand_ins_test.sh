#!/usr/bin/env bash
# scripts/stand-ins start against stand-ins programs that behave as on a busy
# or a broken machine: it waits for the servers to listen, within its bound,
# and tells a program that ended from one that never listened.
#
#   tests/scripts/stand_ins_test.sh BUILD
set -euo pipefail
build=$(cd "${1:-build}" && pwd -P)
checkout=$(cd "$(dirname "$0")/../.." && pwd -P)
real="$build/tools/stand_ins"
[ -x "$real" ] || { echo "FAIL: $real is not built" >&2; exit 1; }

work=$(mktemp -d /tmp/pos-stand-ins-test.XXXXXX)
trap 'POS_STAND_INS_ROOT="$work/root" bash "$checkout/scripts/stand-ins" stop t >/dev/null 2>&1 || true
      rm -rf "$work"' EXIT
export PGHOST=127.0.0.1 PGPORT=5432 PGUSER=pos PGPASSWORD=pw PGDATABASE=pos
export POS_STAND_INS_ROOT="$work/root"
failures=0

# The stand-ins program of a case as BUILD/tools/stand_ins of a build of its
# own; it notes its process id beside itself first.
fake_build() {
  mkdir -p "$work/$1/tools"
  printf '#!/usr/bin/env bash\necho $$ >"$(dirname "$0")/pid"\n%s\n' "$2" >"$work/$1/tools/stand_ins"
  chmod +x "$work/$1/tools/stand_ins"
  realpath --relative-to="$checkout" "$work/$1"
}

# check NAME PROGRAM WAIT-SECONDS EXPECTED-STATUS TEXTS MAX-SECONDS [absolute]
# TEXTS: lines each of which the output holds. MAX-SECONDS ("-": none) only
# tells a start that gave up from one that never would: it is far above any
# bound it checks, since a busy machine stretches every step.
# The build folder is given relative to the checkout, or with "absolute" as an absolute path.
check() {
  local name=$1 program=$2 wait=$3 expected=$4 texts=$5 limit=$6 status=0 out started=$SECONDS text missing=
  local dir=${name// /-} folder
  folder=$(fake_build "$dir" "$program")
  [ "${7:-}" = absolute ] && folder="$work/$dir"
  out=$(POS_STAND_INS_WAIT_S=$wait bash "$checkout/scripts/stand-ins" start t "$folder" 2>&1) \
    || status=$?
  local took=$((SECONDS - started))
  while IFS= read -r text; do grep -qF -- "$text" <<<"$out" || missing="$missing \"$text\""; done <<<"$texts"
  if [ "$status" -ne "$expected" ] || [ -n "$missing" ] || { [ "$limit" != - ] && [ "$took" -gt "$limit" ]; }; then
    echo "FAIL: $name: status $status (expected $expected) after $took s (at most $limit), missing:$missing; output:" >&2
    echo "$out" >&2
    failures=$((failures + 1))
  fi
  if [ "$expected" -eq 0 ]; then
    local port
    port=$(sed -n 's|^export POS_VAULT_URL=https://127.0.0.1:\([0-9]*\)/.*|\1|p' <<<"$out")
    if [ -z "$port" ] || ! timeout 60 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1"' _ "$port" 2>/dev/null; then
      echo "FAIL: $name: the vault in the settings does not listen" >&2
      failures=$((failures + 1))
    fi
  fi
  bash "$checkout/scripts/stand-ins" stop t >/dev/null 2>&1 || true
  # Neither a failed start nor the stop leaves the program running: it ends,
  # however long a busy machine takes to end it.
  local pid deadline=$((SECONDS + 60))
  pid=$(cat "$work/$dir/tools/pid" 2>/dev/null || true)
  while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $name: the started program is still running" >&2
    kill -KILL "$pid" 2>/dev/null || true
    failures=$((failures + 1))
  fi
}

# For a while not yet the stand-ins program, as a shell that has not yet
# replaced itself on a busy machine: its command line names something else.
# (Its pause is the case itself.)
check "slow to become the stand-ins" \
  "cd \"\$(dirname \"\$0\")\" && exec bash -c 'sleep 1; exec \"$real\" \"\$@\"' not-yet \"\$@\"" \
  60 0 "export POS_VAULT_URL=https://127.0.0.1:" -
check "a build folder given as an absolute path" "exec \"$real\" \"\$@\"" \
  60 0 "export POS_VAULT_URL=https://127.0.0.1:" - absolute
# Its end is noticed, not waited out: the message says it ended, not that the bound passed.
check "ends at once" "echo 'stand_ins: cannot make the certificates' >&2; exit 1" \
  60 1 "cannot make the certificates
the stand-ins did not start" -
# Its addresses written, but nothing listens there: the start gives up at its bound.
check "never listens" \
  "mkdir -p \"\$1\"; printf 'POS_VAULT_URL=https://127.0.0.1:1/v1/\nPOS_STORE_SERVER_URL=https://127.0.0.1:1/api/\n' >\"\$1/stand_ins.env\"; exec sleep 600" \
  2 1 "did not listen within 2 s" 60

[ "$failures" -eq 0 ] || exit 1
echo "PASSED: stand-ins start waits for their servers"
