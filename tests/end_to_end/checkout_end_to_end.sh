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

# The script names its own screenshots.
day_shots=own
# The checkout: its login, then the page ready for the scanner.
day_checkout
shot 1-checkout-empty
product=49120011
member=20000000000000000001
# Scans: the keys of a code, then Enter, as fast as a scanner sends them or
# with a pause between the keys.
day_add "$product" 1
day_add "$product" 2 20
day_await_each 10 "handleScannedBarcode: product not found" "$(day_drawn AlertDialogWidget)" -- day_scan 4999999999999
shot 2-checkout-unknown-product
# Close; the next code reaches the scan area without a tap on it.
day_await "$(day_closed AlertDialogWidget)" 10 tap 500 590
vr_psql -c "INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,
  created_strategy_store_code, customer_code, created_time, count, store_id)
  SELECT gen_random_uuid(), '$POS_TEST_STAFF_CODE', 1, code, 'S001', '$member', now(), 0, 1
  FROM products WHERE code = '$product'" >/dev/null
# The member's notice of a negotiated price; its button closes it.
day_await_each 10 "checkout: negotiated-price notice 1 of 1" "$(day_drawn BaseDialog)" -- day_scan "$member"
shot 3-checkout-member-notice
day_await "$(day_closed BaseDialog)" 10 tap_settled 500 573
# At the member's price, so announced too.
day_await_each 10 "checkout: 3 rows" "checkout: negotiated-price notice 1 of 1" "$(day_drawn BaseDialog)" -- \
  day_scan "$product"
day_await "$(day_closed BaseDialog)" 10 tap_settled 500 573
shot 4-checkout-rows

# "Return" with rows asks first; "Return" in the question keeps the sale.
day_await "$(day_drawn ConfirmDialog)" 10 tap 45 48
shot 5-checkout-leave-question
[ "$(lines "checkout: left")" -eq 0 ] || fail "the checkout left without asking"
# Staying: the next scan lands in the scan area.
day_await "$(day_closed ConfirmDialog)" 10 tap 417 590
day_await_each 10 "checkout: 4 rows" "checkout: negotiated-price notice 1 of 1" "$(day_drawn BaseDialog)" -- \
  day_scan "$product"
day_await "$(day_closed BaseDialog)" 10 tap_settled 500 573
# Leaving: "Continue" drops the sale and the main menu is back.
day_await "$(day_drawn ConfirmDialog)" 10 tap 45 48
day_await_each 10 "checkout: left with 4 rows" "$(day_page MainMenuPage)" -- tap 582 590
shot 6-main-menu-again
echo "PASSED: the checkout page took fast and slow scans, a failure and a member's notices, and asked before leaving; screenshots in $shots"
