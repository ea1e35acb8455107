#!/usr/bin/env bash
# A keystroke storm on the checkout page: after the day's opening and the
# checkout's login, random key sequences are typed into the page at 0 to 5 ms
# per key: codes of every length (none of them known), garbage (letters,
# signs, Escape, Tab, the keypad's keys, Enter anywhere), and now and then a
# product's code typed whole (an Enter before it, its digits on the main row
# or the keypad, an Enter or the keypad's Enter after it). Afterwards the
# register still runs and answers (a last scan becomes its row), and every
# product code typed whole became its row, unless a dialog (a failed code's
# message) stood over the page then: such a code is refused with a notice and
# never reaches the sale. The randomness is seeded; the seed
# is printed, and POS_STORM_SEED=N replays a run.
#
#   tests/end_to_end/store_day_storm.sh BUILD
# POS_DAY_FORM=long storms for four minutes instead of about thirty seconds.
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
source "$(dirname "$0")/at_the_till.sh"
source "$(dirname "$0")/day_steps.sh"
till_begin "${1:-build}" end_to_end_storm xdotool lpadmin python3
till_printer "e2e-storm-$$"
till_devices
till_launch "main menu: first frame"
till_window

if [ "${POS_DAY_FORM:-short}" = long ]; then storm_s=240; else storm_s=30; fi
seed=${POS_STORM_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
echo "storm seed: $seed (POS_STORM_SEED=$seed replays it)"

till_open_day
# The script names its own screenshots.
day_shots=own
day_checkout
shot 1-checkout-before

# Every code the register knows, so that no random code is one of them.
query "SELECT code FROM products UNION ALL SELECT code FROM customers UNION ALL SELECT user_code FROM up_users UNION ALL SELECT barcode FROM up_users
       UNION ALL SELECT code FROM coupons" >"$vr_work/known-codes"
query "SELECT code FROM products WHERE deleted_at IS NULL ORDER BY id LIMIT 40" >"$vr_work/products"

# The storm's plan: one line per burst, its delay between keys (ms) first,
# then its keys as xdotool names; a burst that types a product whole starts
# with "whole". Written once, so a seed always types the same keys.
python3 - "$seed" "$storm_s" "$vr_work/known-codes" "$vr_work/products" >"$vr_work/storm-plan" <<'PY'
import random, sys
seed, seconds = int(sys.argv[1]), int(sys.argv[2])
known = set(open(sys.argv[3]).read().split())
products = open(sys.argv[4]).read().split()
rng = random.Random(seed)
digits = [str(d) for d in range(10)]
keypad = ["KP_%d" % d for d in range(10)]
signs = ["minus", "period", "comma", "slash", "space", "plus", "asterisk", "equal", "BackSpace"]
letters = [chr(c) for c in range(ord("a"), ord("z") + 1)]
named = ["Return", "KP_Enter", "Escape", "Tab", "KP_Add", "KP_Subtract", "KP_Multiply", "KP_Divide", "KP_Decimal"]

def digit_key(d):
    return "KP_%s" % d if rng.random() < 0.3 else d

def unknown_code():
    while True:
        code = "".join(rng.choice(digits) for _ in range(rng.randint(1, 25)))
        if code not in known:
            return code

# More bursts than the time allows: the storm stops typing when it is up.
budget = seconds * 1000.0
while budget > 0:
    delay = rng.randint(0, 5)
    kind = rng.random()
    if kind < 0.3:
        code = rng.choice(products)
        keys = ["Return"] + [digit_key(d) for d in code] + [rng.choice(["Return", "KP_Enter"])]
        print("whole", delay, " ".join(keys))
    elif kind < 0.6:
        keys = [digit_key(d) for d in unknown_code()] + [rng.choice(["Return", "KP_Enter"])]
        print("burst", delay, " ".join(keys))
    else:
        pool = digits + keypad + signs + letters + named
        keys = [rng.choice(pool) for _ in range(rng.randint(1, 40))]
        print("burst", delay, " ".join(keys))
    budget -= len(keys) * delay + 20
PY
# Kept beside the screenshots, so that a failed run can be read key by key.
cp "$vr_work/storm-plan" "$shots/storm-plan"
# The keypad types digits, as a register's keypad does.
xdotool key Num_Lock
# The plan's bursts in order until the time is up.
started=$SECONDS bursts=0 whole=0
while read -r kind delay keys && [ $((SECONDS - started)) -lt "$storm_s" ]; do
  # shellcheck disable=SC2086
  xdotool key --delay "$delay" $keys
  bursts=$((bursts + 1))
  [ "$kind" != whole ] || whole=$((whole + 1))
  kill -0 "$vr_app_pid" 2>/dev/null || fail "the register ended during the storm (seed $seed)"
done <"$vr_work/storm-plan"
echo "storm: $bursts bursts in $((SECONDS - started)) s, $whole of them a product typed whole"
shot 2-checkout-after-the-storm

# The register answers: a last product scanned at the pace of a scanner,
# after an Enter that ends whatever the storm left unended, becomes its row.
kill -0 "$vr_app_pid" 2>/dev/null || fail "the register ended after the storm (seed $seed)"
# No such line yet means an empty cart: every code typed whole may have met a
# failed code's message.
last_rows() {
  local rows
  rows=$({ grep -o "checkout: [0-9]* rows" "$log" || true; } | tail -n 1 | cut -d' ' -f2)
  echo "${rows:-0}"
}
# Until the register has worked off the storm: a quiet spell, two seconds
# without a new line, is the condition itself.
wait_still() {
  local before after
  after=$(grep -c . "$log")
  while :; do
    sleep 2
    before=$after
    after=$(grep -c . "$log")
    [ "$before" != "$after" ] || break
  done
}
wait_still
cp "$log" "$shots/register.log"
rows=$(last_rows)
refused=$(lines "a code scanned over a dialog is refused")
[ "$rows" -le "$whole" ] && [ $((rows + refused)) -ge "$whole" ] ||
  fail "$rows rows in the cart after $whole products typed whole, $refused codes refused over a dialog (seed $seed)"
# The last scan lands once the dialogs the storm left are closed: a scan over
# one is refused with a notice, and Escape closes the top one.
seen=$(lines "checkout: $((rows + 1)) rows")
landed() { has_more "checkout: $((rows + 1)) rows" "$seen"; }
answered() { landed || has_more "a code scanned over a dialog is refused" "$refused"; }
for _ in 1 2 3 4 5 6; do
  refused=$(lines "a code scanned over a dialog is refused")
  xdotool key Return
  day_scan "$(head -n 1 "$vr_work/products")"
  wait_until 20 "the last scan's row or its refusal" answered
  landed && break
  # The notice, then the dialog it stood over: an Escape each, each a key of
  # its own once the settling time after the key before it has passed.
  keyed=$day_scanned_at
  for _ in 1 2; do
    closed=$(lines "dialog [A-Za-z]*: closed")
    settled_since "$keyed"
    xdotool key Escape
    keyed=$EPOCHREALTIME
    eventually 10 has_more "dialog [A-Za-z]*: closed" "$closed" || break
  done
done
wait_more "checkout: $((rows + 1)) rows" "$seen" 20
shot 3-checkout-answers
echo "PASSED: $bursts bursts of keys (seed $seed), of $whole products typed whole $rows became their rows and the rest were refused over a dialog, the register answers; screenshots in $shots"
