#!/usr/bin/env bash
# The checkout page end to end, as a cashier meets it: the real program on a
# virtual display with a private print server and a listed USB scanner, as on
# a register's day. After the opening the cashier logs in for the checkout and
# scans as a scanner types: a product with no delay between the keys, the
# same product with a delay, an unknown product (its message, closed with a
# tap: Enter stays with the scan area), a member with a negotiated price (its
# notice) and the product again;
# then "Return" asks before the sale is dropped, "Return" in the question
# stays (the next scan lands) and "Continue" leaves. Screenshots go to
# BUILD/rendered/end_to_end_checkout.
#
#   tests/end_to_end/checkout_end_to_end.sh BUILD
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
source "$(dirname "$0")/at_the_till.sh"
source "$(dirname "$0")/day_steps.sh"
till_begin "${1:-build}" end_to_end_checkout xdotool lpadmin
till_printer "e2e-checkout-$$"
till_devices
till_launch "main menu: first frame"
till_window

# The opening, as on a register's day: its login, a float of 10,000, the devices.
till_open_day

# The checkout: its login, then the page ready for the scanner.
login 383 357
wait_more "checkout: ready" 0 20
sleep 0.5
shot 1-checkout-empty
product=49120011
member=20000000000000000001
# Scans: the keys of a code, then Enter, as fast as a scanner sends them or
# with a pause between the keys.
day_add "$product" 1
day_add "$product" 2 20
day_scan 4999999999999
wait_more "handleScannedBarcode: product not found" 0 10
sleep 0.5
shot 2-checkout-unknown-product
# Close; the next code reaches the scan area without a tap on it.
tap 500 590
sleep 0.5
vr_psql -c "INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,
  created_strategy_store_code, customer_code, created_time, count, store_id)
  SELECT gen_random_uuid(), '$POS_TEST_STAFF_CODE', 1, code, 'S001', '$member', now(), 0, 1
  FROM products WHERE code = '$product'" >/dev/null
day_scan "$member"
wait_more "checkout: negotiated-price notice 1 of 1" 0 10
sleep 0.5
shot 3-checkout-member-notice
tap 500 573
sleep 0.5
day_add "$product" 3
# At the member's price, so announced too.
wait_more "checkout: negotiated-price notice 1 of 1" 1 10
sleep 0.5
tap 500 573
sleep 0.5
shot 4-checkout-rows

# "Return" with rows asks first; "Return" in the question keeps the sale.
tap 45 48
sleep 0.7
shot 5-checkout-leave-question
[ "$(lines "checkout: left")" -eq 0 ] || fail "the checkout left without asking"
# Staying: the next scan lands in the scan area.
tap 417 590
sleep 0.5
day_add "$product" 4
wait_more "checkout: negotiated-price notice 1 of 1" 2 10
sleep 0.5
tap 500 573
sleep 0.5
# Leaving: "Continue" drops the sale and the main menu is back.
tap 45 48
sleep 0.7
tap 582 590
wait_more "checkout: left with 4 rows" 0 10
sleep 0.3
shot 6-main-menu-again
echo "PASSED: the checkout page took fast and slow scans, a failure and a member's notices, and asked before leaving; screenshots in $shots"
