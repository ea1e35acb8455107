#!/usr/bin/env bash
# Faults during a register's day, each in a run of its own: the real program on
# a virtual display, its private database, print server and store-server
# stand-in, driven as a cashier and a scanner drive it. A fault strikes in the
# middle of one step; afterwards nothing is half stored, the cashier saw a
# message (screenshots in BUILD/rendered/store_day_faults-NAME), the window
# still works (the step is done again and succeeds) and the day ends in a
# closing whose count equals the till, with no difference asked about.
#
#   tests/end_to_end/store_day_faults.sh BUILD [FAULT...]
#
# The faults:
#   payment_db_cut     the database connection cut while a sale is stored
#   hold_db_cut        ... while a cart is held
#   opening_db_cut     ... while the opening is stored
#   withdrawal_db_cut  ... while a withdrawal is stored
#   closing_db_cut     ... while the closing is stored
#   coupon_check_stall the store server stalls on the coupon check
#   coupon_issue_stall the store server stalls on the coupons a sale earns
#   printer_stopped    the print server stopped while a receipt is printed
#   network_down       the network reported down at the check-out button
#   payment_answer_lost  the answer to a sale's COMMIT lost and the database
#                      away while the register looks the sale up: its outcome
#                      is unknown until the database is back
# A connection is cut where it waits: a table the step writes is locked from
# another session, the register's backend that waits for it is ended with
# pg_terminate_backend, then the lock is let go.
# A COMMIT is cut on its way by a relay between the register and its database
# (the commit_cutting_relay program of the build's tests/).
# POS_DAY_FORM=long (make day) runs every fault; otherwise (ctest) two cheap ones.
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd -P)
build_folder=$(cd "${1:-build}" && pwd -P)
shift || true

all_faults=(payment_db_cut hold_db_cut opening_db_cut withdrawal_db_cut closing_db_cut
  coupon_check_stall coupon_issue_stall printer_stopped network_down payment_answer_lost)
short_faults=(payment_db_cut network_down)

# ---- one run of the register -------------------------------------------------

# The register started on its display, its window measured. FAKE_NET, when set,
# is a folder that the register reads as the kernel's interface list; with
# THROUGH_RELAY set the register reaches its database through the relay.
start_register() {
  source "$here/at_the_till.sh"
  source "$here/day_steps.sh"
  till_begin "$build_folder" "store_day_faults-$1" xdotool lpadmin
  # The register's log is kept beside the screenshots.
  trap 'cp "$log" "$shots/register.log" 2>/dev/null; relay_stop; till_stop' EXIT
  till_printer "faults-$1-$$"
  till_devices
  [ -z "${through_relay:-}" ] || relay_start
  # The coupon issue is called only for a member's sale; short HTTP limits
  # make a stalled store server fail within seconds.
  export POS_HTTP_TIMEOUT_MS=4000
  local through=
  if [ -n "${fake_net:-}" ]; then
    command -v unshare >/dev/null || fail "unshare is missing"
    through="unshare -m --propagation private sh -c 'mount --bind \"\$0\" /sys/class/net && exec \"\$1\"' $fake_net"
  fi
  till_launch "main menu: first frame" "$through"
  till_window
  product=$(query "SELECT code FROM products WHERE id = 20")
  food=$(query "SELECT code FROM products WHERE id = 3")
  member=$POS_TEST_CUSTOMER_CODE
  coupon=30000000000000002
  # The run names its own screenshots, the steps take none.
  day_shots=own
}

# A screenshot numbered in the run's order (it waits for a still screen).
snap() { day_shot "$1"; }

# ---- cutting the database connection -----------------------------------------

lock_pid=
# Locks TABLE from a session of its own until cut_waiting or release_lock.
lock_table() {
  PGAPPNAME=fault-lock vr_psql -c "BEGIN; LOCK TABLE $1 IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(90); COMMIT" \
    >/dev/null 2>&1 &
  lock_pid=$!
  local deadline=$((SECONDS + 10))
  until [ "$(query "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a USING (pid)
                    WHERE a.application_name = 'fault-lock' AND l.mode = 'AccessExclusiveLock' AND l.granted")" -gt 0 ]; do
    [ $SECONDS -lt $deadline ] || fail "the lock on $1 was not taken"
    sleep 0.05
  done
}
release_lock() {
  query "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'fault-lock'" >/dev/null
  [ -n "$lock_pid" ] && wait "$lock_pid" 2>/dev/null || true
  lock_pid=
}
# Waits until a backend of the register waits for the lock, ends it and lets the lock go.
cut_waiting() {
  local victim= deadline=$((SECONDS + 20))
  until [ -n "$victim" ]; do
    victim=$(query "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'
                    AND application_name <> 'fault-lock' AND pid <> pg_backend_pid() LIMIT 1")
    [ -n "$victim" ] || [ $SECONDS -lt $deadline ] || { release_lock; fail "the register never waited for the lock ($1)"; }
    [ -n "$victim" ] || sleep 0.05
  done
  query "SELECT pg_terminate_backend($victim)" >/dev/null
  release_lock
  echo "cut the register's connection (backend $victim) while $1"
}

# ---- a relay between the register and its database ---------------------------

relay_pid=
relay_dir=
# The relay in front of the run's database, and the register's .env pointed at it.
relay_start() {
  local program="$build_folder/tests/commit_cutting_relay" _
  [ -x "$program" ] || fail "$program is not built"
  relay_dir="$vr_work/relay"
  mkdir -p "$relay_dir"
  "$program" "$PGPORT" "$relay_dir" 2>"$relay_dir/relay.log" &
  relay_pid=$!
  wait_until 60 "the relay to listen" test -s "$relay_dir/port"
  sed -i -e "s/^DATABASE_HOST=.*/DATABASE_HOST=127.0.0.1/" \
    -e "s/^DATABASE_PORT=.*/DATABASE_PORT=$(cat "$relay_dir/port")/" "$POS_ENV_FILE"
}
relay_stop() {
  [ -n "$relay_pid" ] || return 0
  kill "$relay_pid" 2>/dev/null && wait "$relay_pid" 2>/dev/null
  [ -z "${shots:-}" ] || cp "$relay_dir/relay.log" "$shots/relay.log" 2>/dev/null
  relay_pid=
  return 0
}
relay_lines() { grep -c -- "$1" "$relay_dir/relay.log" 2>/dev/null || true; }
# Runs the command, then waits until the relay's log has one more line matching PATTERN.
relay_await() {
  local pattern=$1 seen deadline=$((SECONDS + 10))
  seen=$(relay_lines "$pattern")
  "${@:2}"
  until [ "$(relay_lines "$pattern")" -gt "$seen" ]; do
    [ $SECONDS -lt $deadline ] || fail "the relay never logged \"$pattern\""
    sleep 0.05
  done
}
# FILE of the relay's folder holding TEXT, whole when the relay first sees it.
relay_file() { echo "$2" >"$relay_dir/$1.part" && mv "$relay_dir/$1.part" "$relay_dir/$1"; }
relay_cut_next() { relay_await "the next COMMIT is cut" relay_file cut "$1"; }
relay_refuse() { relay_await "refusing connections" touch "$relay_dir/refuse"; }
relay_take() { relay_await "taking connections" rm -f "$relay_dir/refuse"; }
# Fails unless the relay has cut N COMMITs (it counts a cut once its connection is closed).
relay_cut() {
  local deadline=$((SECONDS + 10))
  until [ "$(cat "$relay_dir/cuts")" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "the relay cut $(cat "$relay_dir/cuts") COMMITs, $1 expected"
    sleep 0.05
  done
}

# ---- the day's steps (day_steps.sh), as this script takes them ----------------

# Every sale here is paid with 2,000, keyed as 2, 0, 00.
cash="2 0 00"
# "Process Check-Out", cash, 2,000 keyed: ready to pay.
cash_keyed() {
  day_cash_dialog
  day_cash_keyed "$cash"
}
# The till's count: the float and the sales, less the withdrawals.
till_count() {
  closing_cash=$(query "SELECT 10000 + (SELECT coalesce(sum(final_bill), 0) FROM orders)
                               - (SELECT coalesce(sum(withdraw_money), 0) FROM withdrawal)")
}
# The closing confirmed without a difference to ask about, and stored.
closing_balanced() {
  day_closing_stored "$closing_cash"
  snap closed
  wait_rows "1 $closing_cash 0" "SELECT count(*), max(ending_cash), count(*) FILTER (WHERE ending_cash IS NULL) FROM activity_logs"
  wait_rows "0" "SELECT count(*) FROM activity_log_user_links WHERE end_working_time IS NULL"
}
# From the main menu: the closing, balanced.
close_the_day() {
  till_count
  day_closing_counted "$closing_cash"
  snap closing-count
  closing_balanced
}
# The day opened, the checkout's cashier logged in, the product scanned.
day_to_the_product() {
  till_open_day
  day_checkout
  day_add "$product" 1
}
# The sale stored whole, the checkout left, the day closed.
day_end() {
  nothing_half_stored
  day_leave_checkout
  close_the_day
}

# ---- the checks after a fault ---------------------------------------------------

# No order without its lines or its activity-log link, no line without its order.
nothing_half_stored() {
  expect_rows "0" "SELECT count(*) FROM orders o WHERE NOT EXISTS (SELECT 1 FROM order_product_links l WHERE l.order_id = o.id)"
  expect_rows "0" "SELECT count(*) FROM order_product_links l WHERE NOT EXISTS (SELECT 1 FROM orders o WHERE o.id = l.order_id)"
  expect_rows "0" "SELECT count(*) FROM orders o WHERE NOT EXISTS
                     (SELECT 1 FROM activity_log_order_links l WHERE l.order_id::text = o.id::text)"
  expect_rows "0" "SELECT count(*) FROM reserved r WHERE NOT EXISTS (SELECT 1 FROM reserved_product_link l WHERE l.reserved_id = r.id)"
  expect_rows "0" "SELECT count(*) FROM withdrawal WHERE activity_log_id IS NULL OR activity_log_id::text NOT IN
                     (SELECT id::text FROM activity_logs)"
}
# The register's log has no failure that escaped to the event loop, and the
# program still runs.
window_alive() {
  kill -0 "$vr_app_pid" 2>/dev/null || fail "the register ended"
  [ "$(lines "escaped the event loop\|terminate called\|Segmentation")" -eq 0 ] || fail "a failure escaped"
  xdotool search --onlyvisible --name '^TOVIX$' >/dev/null || fail "the window is gone"
}
# True when dialog CLASS is on screen: its latest line says it is drawn.
dialog_up() { [ "$(grep -o "dialog $1: [a-z]*" "$log" | tail -n 1)" = "dialog $1: drawn" ]; }
# A message was shown in dialog CLASS: its screenshot NAME once it is drawn,
# then a tap at its button (X Y) closes it: message_seen NAME CLASS [X Y]
message_seen() {
  wait_until 30 "the message's $2" dialog_up "$2"
  snap "$1"
  window_alive
  day_await "$(day_closed "$2")" 10 tap "${3:-500}" "${4:-590}"
}
# A cart of the product and its coupon; "Process Check-Out" fails at the
# coupon check (within SECONDS) with message NAME, and nothing is sold.
coupon_check_fails() {
  local failed
  failed=$(lines "validateCoupons: ")
  till_press check-out
  wait_more "validateCoupons: " "$failed" "$2"
  message_seen "$1" ProcessCheckOutAlertDialog 607 580
  expect_rows "0" "SELECT count(*) FROM orders"
}

# ---- the faults -------------------------------------------------------------------

payment_db_cut() {
  start_register payment_db_cut
  day_to_the_product
  cash_keyed
  snap cash-dialog
  lock_table order_product_links
  local failed
  failed=$(lines "processPayment")
  till_press pay
  cut_waiting "the sale was stored"
  wait_more "processPayment" "$failed" 30
  # The notice's "Retry" closes it; the cash dialog pays again and stores the
  # sale once, the cart empties and the dialog closes.
  message_seen payment-failed PaymentErrorDialog 602 580
  snap cash-dialog-again
  local emptied closed
  emptied=$(lines "checkout: 0 rows")
  closed=$(lines "$(day_closed CashMethodDialog)")
  day_pay_stored
  wait_more "checkout: 0 rows" "$emptied" 20
  wait_more "$(day_closed CashMethodDialog)" "$closed" 20
  expect_rows "1 1" "SELECT count(*), sum(total_quantity) FROM orders"
  day_end
}

hold_db_cut() {
  start_register hold_db_cut
  day_to_the_product
  day_add "$food" 2
  lock_table reserved_product_link
  till_press hold
  cut_waiting "the cart was held"
  wait_more "saveReservedData: the cart was not held" 0 30
  message_seen hold-failed AlertDialogWidget
  nothing_half_stored
  expect_rows "0" "SELECT count(*) FROM reserved"
  # Held again, then restored and paid.
  day_hold
  expect_rows "1 2" "SELECT count(DISTINCT r.id), count(*) FROM reserved r JOIN reserved_product_link l ON l.reserved_id = r.id"
  snap held
  day_restore 2
  snap restored
  day_pay_cash "$cash"
  day_end
}

opening_db_cut() {
  start_register opening_db_cut
  local before
  before=$(query "SELECT coalesce(exchange_money::text, '-') FROM pos WHERE device_id = '$device'")
  till_opening_float
  lock_table pos
  local failed
  failed=$(lines "editUserInfo: ")
  till_press check-peripherals
  cut_waiting "the opening was stored"
  # The page says so under its fields (no dialog), once the failure is back.
  wait_more "editUserInfo: " "$failed" 30
  snap opening-failed
  window_alive
  expect_rows "$before" "SELECT coalesce(exchange_money::text, '-') FROM pos WHERE device_id = '$device'"
  # The opening again: the float is still keyed (or keyed anew).
  till_opening_check
  expect_rows "10000" "SELECT exchange_money FROM pos WHERE device_id = '$device'"
  close_the_day
}

withdrawal_db_cut() {
  start_register withdrawal_db_cut
  till_open_day
  day_withdrawal_keyed "3 0 00"
  snap withdrawal-keyed
  lock_table withdrawal
  local errors
  errors=$(lines "Error saving withdrawal")
  till_press withdraw
  cut_waiting "the withdrawal was stored"
  wait_more "Error saving withdrawal" "$errors" 30
  message_seen withdrawal-failed BaseDialog
  expect_rows "0" "SELECT count(*) FROM withdrawal"
  [ "$(lines "withdrawal: stored")" -eq 0 ] || fail "a withdrawal reported stored"
  day_withdrawal_stored
  expect_rows "1 3000" "SELECT count(*), sum(withdraw_money) FROM withdrawal"
  nothing_half_stored
  close_the_day
}

closing_db_cut() {
  start_register closing_db_cut
  till_open_day
  till_count
  day_closing_counted "$closing_cash"
  lock_table activity_log_user_links
  till_press close
  cut_waiting "the closing was stored"
  wait_more "closing: not stored\|closing: .*fail\|Error" 0 30
  message_seen closing-failed BaseDialog
  expect_rows "0" "SELECT count(*) FROM activity_logs WHERE ending_cash IS NOT NULL OR closing_time IS NOT NULL"
  closing_balanced
}

coupon_check_stall() {
  start_register coupon_check_stall
  day_to_the_product
  day_add "$coupon" 2
  echo 60 >"$(dirname "$(find "$POS_STAND_INS_ROOT" -name stand_ins.env | head -n 1)")/stall-check-used"
  coupon_check_fails coupon-check-failed 30
  rm -f "$(find "$POS_STAND_INS_ROOT" -name stall-check-used)"
  expect_rows "1" "SELECT status FROM coupons WHERE code = '$coupon'"
  day_pay_cash "$cash"
  expect_rows "2" "SELECT status FROM coupons WHERE code = '$coupon'"
  day_end
}

coupon_issue_stall() {
  start_register coupon_issue_stall
  till_open_day
  day_checkout
  day_member "$member"
  day_add "$product" 1
  echo 60 >"$(dirname "$(find "$POS_STAND_INS_ROOT" -name stand_ins.env | head -n 1)")/stall-make-coupon"
  cash_keyed
  local lost closed
  lost=$(lines "coupon issue's answer was lost")
  closed=$(lines "payment dialog closed: PaymentMethodAction.useCashOk")
  day_pay_stored
  wait_more "coupon issue's answer was lost" "$lost" 30
  # The sale is stored, linked and final: its receipt prints without waiting
  # for a retry and says the coupons are missing; the dialog closes as paid.
  wait_more "payment dialog closed: PaymentMethodAction.useCashOk" "$closed" 30
  message_seen coupons-missing BaseDialog 500 625
  rm -f "$(find "$POS_STAND_INS_ROOT" -name stall-make-coupon)"
  expect_rows "1" "SELECT count(*) FROM orders"
  expect_rows "1" "SELECT count(*) FROM activity_log_order_links"
  day_end
}

printer_stopped() {
  start_register printer_stopped
  day_to_the_product
  cash_keyed
  bash "$till_checkout/scripts/cups" stop "$till_cups_name" >/dev/null
  day_pay_stored
  wait_more "the receipt was not printed" 0 30
  message_seen receipt-not-printed BaseDialog 500 602
  expect_rows "1" "SELECT count(*) FROM orders"
  day_end
}

network_down() {
  fake_net=$(mktemp -d /tmp/pos-fake-net.XXXXXX)
  mkdir -p "$fake_net/eth0"
  printf '1\n' >"$fake_net/eth0/type"
  printf 'up\n' >"$fake_net/eth0/operstate"
  printf '1\n' >"$fake_net/eth0/carrier"
  start_register network_down
  day_to_the_product
  day_add "$coupon" 2
  # The link goes down, and comes back: "Process Check-Out" reads the
  # interface list itself at each press (the notice of the change, read every
  # two seconds, is the window's alone).
  printf '0\n' >"$fake_net/eth0/carrier"
  printf 'down\n' >"$fake_net/eth0/operstate"
  coupon_check_fails network-down 20
  printf '1\n' >"$fake_net/eth0/carrier"
  printf 'up\n' >"$fake_net/eth0/operstate"
  day_pay_cash "$cash"
  day_end
  rm -rf "$fake_net"
}

payment_answer_lost() {
  through_relay=1
  start_register payment_answer_lost
  day_to_the_product
  cash_keyed
  snap cash-dialog
  # The sale's COMMIT reaches the database, its answer never comes back, and
  # the look-up that follows finds the database away.
  relay_cut_next answer-lost
  relay_refuse
  local unknown
  unknown=$(lines "error processPayByCash: ")
  till_press pay
  wait_more "could not be looked up" 0 30
  wait_more "error processPayByCash: " "$unknown" 10
  relay_cut 1
  local order
  order=$(grep -o "order [0-9]* could not be looked up" "$log" | tail -n 1 | cut -d " " -f 2)
  expect_rows "1" "SELECT count(*) FROM orders WHERE code = '$order'"
  [ -z "$(day_documents)" ] || fail "a receipt was printed before the sale was known to be stored"
  message_seen outcome-unknown PaymentErrorDialog 602 686
  # "Change payment method": back at the cart, which stays.
  local closed
  closed=$(lines "payment dialog closed: ")
  tap 425 751
  wait_more "payment dialog closed: " "$closed" 10
  snap cart-kept
  # The keys a cashier tries next, each refused with the catalog's message
  # while the cart stays: "Back", "Hold" and "Process Check-Out" again. (The
  # logout is on the main menu, which the checkout cannot be left for.)
  local refused
  refused=$(lines "refuseLeaving: ")
  tap 45 48
  wait_more "refuseLeaving: " "$refused" 10
  message_seen back-refused AlertDialogWidget 500 635
  refused=$(lines "saveReserved: ")
  till_press hold
  wait_more "saveReserved: " "$refused" 10
  message_seen hold-refused AlertDialogWidget 500 635
  refused=$(lines "error payment: ")
  till_press check-out
  wait_more "error payment: " "$refused" 30
  message_seen pay-again-refused AlertDialogWidget 500 635
  [ "$(lines "checkout: left with")" -eq 0 ] || fail "the checkout was left"
  [ "$(lines "checkout: 0 rows")" -eq 0 ] || fail "the cart was emptied"
  expect_rows "1 0" "SELECT count(*), (SELECT count(*) FROM reserved) FROM orders"

  # The database is back: "Process Check-Out" looks the sale up, finds it
  # stored and finishes it; its receipt is printed, the cart emptied.
  relay_take
  local emptied
  emptied=$(lines "checkout: 0 rows")
  till_press check-out
  wait_more "settlePayment: order $order was stored" 0 30
  wait_more "checkout: 0 rows" "$emptied" 30
  snap settled
  # One receipt, of the stored sale as it was stored: its time, product 20 at
  # 900 yen before tax, the 2,000 received then.
  day_receipt "$order"
  wait_until 30 "every job at the printer" day_printed
  [ "$(day_documents | wc -l)" -eq 1 ] || fail "$(day_documents | wc -l) receipts printed, one expected"
  local sold_at
  sold_at=$(query "SELECT to_char(order_time, 'YYYY\"年\"FMMM\"月\"FMDD\"日\" FMHH24:MI') FROM orders WHERE code = '$order'")
  day_in_order "$shots/receipt-$order.txt" "${sold_at% *}" "${sold_at#* }" "領収証" "★かぜ薬20" "￥900" \
    "合計" "1点" "￥990" "お預り" "￥2,000" "お釣り" "￥1,010" "$order" || fail "the receipt of order $order"
  expect_rows "1 1" "SELECT count(*), sum(total_quantity) FROM orders"
  relay_cut 1
  day_end
}

# ---- the runs ---------------------------------------------------------------------

if [ $# -gt 0 ]; then
  faults=("$@")
elif [ "${POS_DAY_FORM:-short}" = long ]; then
  faults=("${all_faults[@]}")
else
  faults=("${short_faults[@]}")
fi
# One database server for every run (each run makes a database of its own in it).
if [ -z "${PGHOST:-}" ]; then
  cluster=$(bash "$here/../../scripts/pg" start day-faults) || exit 1
  eval "$cluster"
  trap 'bash "$here/../../scripts/pg" destroy day-faults >/dev/null 2>&1' EXIT
fi
failed=()
for fault in "${faults[@]}"; do
  declare -F "$fault" >/dev/null || { echo "no such fault: $fault" >&2; exit 2; }
  echo "== $fault"
  status=0
  ("$fault") || status=$?
  [ $status -ne 77 ] || exit 77
  if [ $status -eq 0 ]; then echo "== passed: $fault"; else failed+=("$fault"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "PASSED: ${faults[*]}; screenshots in $build_folder/rendered/store_day_faults-*"
