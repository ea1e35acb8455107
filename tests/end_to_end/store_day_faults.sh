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
# A connection is cut where it waits: a table the step writes is locked from
# another session, the register's backend that waits for it is ended with
# pg_terminate_backend, then the lock is let go.
# POS_DAY_FORM=long (make day) runs every fault; otherwise (ctest) two cheap ones.
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd -P)
build_folder=$(cd "${1:-build}" && pwd -P)
shift || true

all_faults=(payment_db_cut hold_db_cut opening_db_cut withdrawal_db_cut closing_db_cut
  coupon_check_stall coupon_issue_stall printer_stopped network_down)
short_faults=(payment_db_cut network_down)

# ---- one run of the register -------------------------------------------------

# The register started on its display, its window measured. FAKE_NET, when set,
# is a folder that the register reads as the kernel's interface list.
start_register() {
  source "$here/at_the_till.sh"
  till_begin "$build_folder" "store_day_faults-$1" xdotool lpadmin
  # The register's log is kept beside the screenshots.
  trap 'cp "$log" "$shots/register.log" 2>/dev/null; till_stop' EXIT
  till_printer "faults-$1-$$"
  till_devices
  # The coupon issue is called only for a member's sale; short HTTP limits
  # make a stalled store server fail within seconds.
  export POS_HTTP_TIMEOUT_MS=4000
  local program="exec $build/pos_app/pos_app"
  if [ -n "${fake_net:-}" ]; then
    command -v unshare >/dev/null || fail "unshare is missing"
    program="exec unshare -m --propagation private sh -c 'mount --bind \"\$0\" /sys/class/net && exec \"\$1\"' $fake_net $build/pos_app/pos_app"
  fi
  printf '#!/bin/sh\nexport POS_LOG_LEVEL=${E2E_LOG_LEVEL:-info} LD_PRELOAD=%s\n%s\n' "$hid" "$program" >"$vr_work/register"
  chmod +x "$vr_work/register"
  vr_launch "$log" "$vr_work/register"
  vr_wait_for "$log" "main menu: first frame" 40 || fail "the register never got to the main menu"
  till_window
  product=$(query "SELECT code FROM products WHERE id = 20")
  food=$(query "SELECT code FROM products WHERE id = 3")
  member=$POS_TEST_CUSTOMER_CODE
  coupon=30000000000000002
  step=0
}

# A screenshot numbered in the run's order.
snap() {
  step=$((step + 1))
  sleep 0.5
  shot "$(printf '%02d' $step)-$1"
}
scan() { xdotool type --delay 0 "$1"; xdotool key Return; }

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

# ---- the day's steps ----------------------------------------------------------

# Main menu -> the opening's login, its float of 10,000 on the keypad.
opening_float() {
  login 150 420
  wait_more "opening page: open" 0 20
  sleep 0.5
  tap 743 513; tap 824 622; tap 824 622
  sleep 0.3
}
# "Check peripherals", then the check-in list's "Continue": the main menu.
opening_check_and_continue() {
  tap 581 917
  wait_more "check-in list: check 1 done, 2 of 2 connected" 0 30
  local menus
  menus=$(lines "main menu: first frame")
  tap 581 917
  wait_more "main menu: first frame" "$menus" 20
}
# Main menu -> the checkout, ready for the scanner.
to_checkout() {
  local ready
  ready=$(lines "checkout: ready")
  login 383 357
  wait_more "checkout: ready" "$ready" 20
  sleep 0.5
}
# "Process Check-Out", cash, 2,000 on the cash dialog's keypad: ready to pay.
to_cash_dialog() {
  local opened cash
  opened=$(lines "payment method selection: open")
  cash=$(lines "cashMethod: ")
  tap 900 880
  wait_more "payment method selection: open" "$opened" 10
  sleep 0.3
  tap 300 400
  wait_more "cashMethod: " "$cash" 10
  sleep 0.3
  tap 638 533; tap 569 669; tap 671 669
  sleep 0.3
}
press_pay() { tap 602 886; }
# The checkout's hold button: holds the cart, or restores the held one into an empty cart.
press_hold() { tap 802 173; }
# The payment pressed and its order stored.
pay_and_store() {
  local stored
  stored=$(lines "order [0-9]* stored")
  press_pay
  wait_more "order [0-9]* stored" "$stored" 20
  sleep 0.5
}
# Checkout -> main menu ("Return"; no question with an empty cart).
checkout_to_menu() {
  local left
  left=$(lines "checkout: left")
  tap 45 48
  wait_more "checkout: left" "$left" 20
  sleep 0.5
}
# Main menu -> the withdrawal page with 3,000 keyed.
withdrawal_keyed() {
  local ready
  ready=$(lines "withdrawal: ready")
  login 620 685
  sleep 1
  tap 649 497
  wait_more "withdrawal: ready" "$ready" 20
  tap 778 580; tap 641 714; tap 744 714
  sleep 0.3
}
press_withdraw() { tap 583 917; }
# The notice after a stored withdrawal closed: the main menu.
withdrawal_done() {
  wait_more "withdrawal: stored" "$1" 20
  sleep 0.5
  tap 499 579
  sleep 0.5
}
# Main menu -> the closing, the till counted in notes and coins.
closing_counted() {
  local read expected
  read=$(lines "closing: report read")
  login 620 357
  wait_more "closing: report read" "$read" 20
  sleep 0.5
  expected=$(query "SELECT 10000 + (SELECT coalesce(sum(final_bill), 0) FROM orders)
                            - (SELECT coalesce(sum(withdraw_money), 0) FROM withdrawal)")
  local left=$expected denomination row=0
  # The count's rows, top down, with their "+" keys at X 845.
  for denomination in 10000 5000 2000 1000 500 100 50 10 5 1; do
    while [ "$left" -ge "$denomination" ]; do
      tap 845 $((161 + row * 535 / 10))
      left=$((left - denomination))
    done
    row=$((row + 1))
  done
  closing_cash=$expected
  sleep 0.3
}
press_close() { tap 499 927; }
# The closing confirmed without a difference to ask about, and stored.
closing_balanced() {
  local stored menus
  stored=$(lines "closing: stored")
  menus=$(lines "main menu: first frame")
  press_close
  wait_more "closing: stored" "$stored" 20
  wait_more "main menu: first frame" "$menus" 20
  snap closed
  wait_rows "1 $closing_cash 0" "SELECT count(*), max(ending_cash), count(*) FILTER (WHERE ending_cash IS NULL) FROM activity_logs"
  wait_rows "0" "SELECT count(*) FROM activity_log_user_links WHERE end_working_time IS NULL"
}
# From the main menu: the closing, balanced.
close_the_day() {
  closing_counted
  snap closing-count
  closing_balanced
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
# A message was shown; `tap` closes it at its button.
message_seen() {
  snap "$1"
  window_alive
  tap "${2:-500}" "${3:-590}"
  sleep 0.5
}

# ---- the faults -------------------------------------------------------------------

payment_db_cut() {
  start_register payment_db_cut
  till_open_day
  to_checkout
  scan "$product"
  wait_more "checkout: 1 rows" 0 10
  to_cash_dialog
  snap cash-dialog
  lock_table order_product_links
  local failed
  failed=$(lines "processPayment")
  press_pay
  cut_waiting "the sale was stored"
  wait_more "processPayment" "$failed" 30
  # The notice's "Retry" closes it; the cash dialog pays again and stores the sale once.
  message_seen payment-failed 602 580
  snap cash-dialog-again
  pay_and_store
  expect_rows "1 1" "SELECT count(*), sum(total_quantity) FROM orders"
  nothing_half_stored
  checkout_to_menu
  close_the_day
}

hold_db_cut() {
  start_register hold_db_cut
  till_open_day
  to_checkout
  scan "$product"
  wait_more "checkout: 1 rows" 0 10
  scan "$food"
  wait_more "checkout: 2 rows" 0 10
  lock_table reserved_product_link
  press_hold
  cut_waiting "the cart was held"
  wait_more "saveReservedData: the cart was not held" 0 30
  message_seen hold-failed
  nothing_half_stored
  expect_rows "0" "SELECT count(*) FROM reserved"
  # Held again, then restored and paid.
  local held
  held=$(lines "reserved button: held")
  press_hold
  wait_more "checkout: 0 rows" 0 20
  expect_rows "1 2" "SELECT count(DISTINCT r.id), count(*) FROM reserved r JOIN reserved_product_link l ON l.reserved_id = r.id"
  snap held
  press_hold
  wait_more "checkout: 2 rows" 1 20
  snap restored
  to_cash_dialog
  pay_and_store
  nothing_half_stored
  checkout_to_menu
  close_the_day
}

opening_db_cut() {
  start_register opening_db_cut
  local before
  before=$(query "SELECT coalesce(exchange_money::text, '-') FROM pos WHERE device_id = '$device'")
  opening_float
  lock_table pos
  tap 581 917
  cut_waiting "the opening was stored"
  sleep 3
  message_seen opening-failed
  expect_rows "$before" "SELECT coalesce(exchange_money::text, '-') FROM pos WHERE device_id = '$device'"
  # The opening again: the float is still keyed (or keyed anew).
  opening_check_and_continue
  expect_rows "10000" "SELECT exchange_money FROM pos WHERE device_id = '$device'"
  close_the_day
}

withdrawal_db_cut() {
  start_register withdrawal_db_cut
  till_open_day
  withdrawal_keyed
  snap withdrawal-keyed
  lock_table withdrawal
  local errors
  errors=$(lines "Error saving withdrawal")
  press_withdraw
  cut_waiting "the withdrawal was stored"
  wait_more "Error saving withdrawal" "$errors" 30
  message_seen withdrawal-failed
  expect_rows "0" "SELECT count(*) FROM withdrawal"
  [ "$(lines "withdrawal: stored")" -eq 0 ] || fail "a withdrawal reported stored"
  local stored
  stored=$(lines "withdrawal: stored")
  press_withdraw
  withdrawal_done "$stored"
  expect_rows "1 3000" "SELECT count(*), sum(withdraw_money) FROM withdrawal"
  nothing_half_stored
  close_the_day
}

closing_db_cut() {
  start_register closing_db_cut
  till_open_day
  closing_counted
  lock_table activity_log_user_links
  press_close
  cut_waiting "the closing was stored"
  wait_more "closing: not stored\|closing: .*fail\|Error" 0 30
  message_seen closing-failed
  expect_rows "0" "SELECT count(*) FROM activity_logs WHERE ending_cash IS NOT NULL OR closing_time IS NOT NULL"
  closing_balanced
}

coupon_check_stall() {
  start_register coupon_check_stall
  till_open_day
  to_checkout
  scan "$product"
  wait_more "checkout: 1 rows" 0 10
  scan "$coupon"
  wait_more "checkout: 2 rows" 0 10
  echo 60 >"$(dirname "$(find "$POS_STAND_INS_ROOT" -name stand_ins.env | head -n 1)")/stall-check-used"
  local failed
  failed=$(lines "validateCoupons: ")
  tap 900 880
  wait_more "validateCoupons: " "$failed" 30
  message_seen coupon-check-failed 607 580
  rm -f "$(find "$POS_STAND_INS_ROOT" -name stall-check-used)"
  expect_rows "0" "SELECT count(*) FROM orders"
  expect_rows "1" "SELECT status FROM coupons WHERE code = '$coupon'"
  to_cash_dialog
  pay_and_store
  expect_rows "2" "SELECT status FROM coupons WHERE code = '$coupon'"
  nothing_half_stored
  checkout_to_menu
  close_the_day
}

coupon_issue_stall() {
  start_register coupon_issue_stall
  till_open_day
  to_checkout
  scan "$member"
  sleep 1
  scan "$product"
  wait_more "checkout: 1 rows" 0 10
  echo 60 >"$(dirname "$(find "$POS_STAND_INS_ROOT" -name stand_ins.env | head -n 1)")/stall-make-coupon"
  to_cash_dialog
  local lost
  lost=$(lines "coupon issue's answer was lost")
  pay_and_store
  wait_more "coupon issue's answer was lost" "$lost" 30
  # The sale is stored and final; the notice's "Retry" closes it and the
  # payment's button repeats only what failed after the sale.
  message_seen coupon-issue-failed 602 601
  rm -f "$(find "$POS_STAND_INS_ROOT" -name stall-make-coupon)"
  expect_rows "1" "SELECT count(*) FROM orders"
  local closed
  closed=$(lines "payment dialog closed: PaymentMethodAction.useCashOk")
  press_pay
  wait_more "payment dialog closed: PaymentMethodAction.useCashOk" "$closed" 30
  expect_rows "1" "SELECT count(*) FROM orders"
  nothing_half_stored
  checkout_to_menu
  close_the_day
}

printer_stopped() {
  start_register printer_stopped
  till_open_day
  to_checkout
  scan "$product"
  wait_more "checkout: 1 rows" 0 10
  to_cash_dialog
  bash "$till_checkout/scripts/cups" stop "$till_cups_name" >/dev/null
  pay_and_store
  wait_more "the receipt was not printed" 0 30
  # The print server's notice is a window of its own over the register's.
  message_seen receipt-not-printed 528 474
  expect_rows "1" "SELECT count(*) FROM orders"
  nothing_half_stored
  checkout_to_menu
  close_the_day
}

network_down() {
  fake_net=$(mktemp -d /tmp/pos-fake-net.XXXXXX)
  mkdir -p "$fake_net/eth0"
  printf '1\n' >"$fake_net/eth0/type"
  printf 'up\n' >"$fake_net/eth0/operstate"
  printf '1\n' >"$fake_net/eth0/carrier"
  start_register network_down
  till_open_day
  to_checkout
  scan "$product"
  wait_more "checkout: 1 rows" 0 10
  scan "$coupon"
  wait_more "checkout: 2 rows" 0 10
  # The link goes down; the register reads the list every two seconds.
  printf '0\n' >"$fake_net/eth0/carrier"
  printf 'down\n' >"$fake_net/eth0/operstate"
  sleep 3
  local failed
  failed=$(lines "validateCoupons: ")
  tap 900 880
  wait_more "validateCoupons: " "$failed" 20
  message_seen network-down 607 580
  expect_rows "0" "SELECT count(*) FROM orders"
  printf '1\n' >"$fake_net/eth0/carrier"
  printf 'up\n' >"$fake_net/eth0/operstate"
  sleep 3
  to_cash_dialog
  pay_and_store
  nothing_half_stored
  checkout_to_menu
  close_the_day
  rm -rf "$fake_net"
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
