#!/usr/bin/env bash
# A cash sale end to end, from the first scan to the printed receipt: the real
# program on a virtual display with a private print server whose printer keeps
# every job, a listed USB scanner, and the stand-in store server answering the
# coupon check. After the opening the cashier logs in for the checkout and
# scans as a scanner types: a product with no delay between the keys, a second
# product with a delay, a member card and a coupon on the first product. Then
# "Process Check-Out", cash in the payment-method selection, the amount on the
# cash dialog's keypad and "Process pay". The stored order (its totals, the
# cashier, the member), its lines, its coupon link, the member's points and the
# coupon's use are checked in the database, and the receipt that reached the
# printer is read back: its text and its barcode. Screenshots go to
# BUILD/rendered/end_to_end_sale.
#
#   tests/end_to_end/sale_end_to_end.sh BUILD
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
source "$(dirname "$0")/at_the_till.sh"
source "$(dirname "$0")/day_steps.sh"
till_begin "${1:-build}" end_to_end_sale xdotool lpadmin pdftotext pdftoppm zbarimg
till_printer "e2e-sale-$$"
till_devices
till_launch "main menu: first frame"
till_window

# The opening, as on a register's day: its login, a float of 10,000, the devices.
till_open_day

# The sale's fixture, from the demonstration data: a product at 10 % and a food
# at 8 % (both priced before tax), member 1 with the points it has, and a
# single-use coupon of 150 yen off the first product.
product=$(query "SELECT code FROM products WHERE id = 20")
food=$(query "SELECT code FROM products WHERE id = 3")
member=$POS_TEST_CUSTOMER_CODE
coupon=30000000000000002
expect_rows "900 10 exclusive" "SELECT price, tax_percentage, tax_type FROM products WHERE code = '$product'"
expect_rows "320 8 exclusive" "SELECT price, tax_percentage, tax_type FROM products WHERE code = '$food'"
expect_rows "15" "SELECT point FROM customers WHERE code = '$member'"
expect_rows "2 150 f 1" "SELECT coupon_type, discount_amount, is_multiple_use, status FROM coupons WHERE code = '$coupon'"
expect_rows "t" "SELECT applicable_products::jsonb ? '$product' FROM coupons WHERE code = '$coupon'"

# The script names its own screenshots.
day_shots=own
# The checkout: its login, then the page ready for the scanner.
day_checkout
# Scans: the keys of a code, then Enter, as fast as a scanner sends them or
# with a pause between the keys.
day_add "$product" 1
day_add "$food" 2 20
day_member "$member"
day_add "$coupon" 3 20
shot 1-checkout-rows

# "Process Check-Out": the stand-in store server finds the coupon unused, and
# the payment-method selection opens.
checks=$(lines "payment: pressed; the coupons are checked")
day_await_each 10 "payment method selection: open" "$(day_drawn SelectPaymentMethodDialog)" -- tap 900 880
[ "$(lines "payment: pressed; the coupons are checked")" -gt "$checks" ] || fail "the coupon was not checked"
shot 2-payment-method-selection
# Cash; its dialog is ready once it is drawn and has read the cash method.
day_await_each 10 "cashMethod: " "$(day_drawn CashMethodDialog)" -- tap 300 400
shot 3-cash-dialog-empty
# 2,000 on the keypad.
day_await "message 2000" 10 day_keypad 570 347 40 79 2000
shot 4-cash-dialog-amount
# A scan while the cash dialog waits: its Enter presses nothing there, and
# the product is refused with a notice; it never reaches this sale or the next.
day_await_each 10 "a code scanned over a dialog is refused" "$(day_drawn BaseDialog)" -- day_scan "$food"
shot 4-cash-dialog-scan-refused
[ "$(lines "order [0-9]* stored")" -eq 0 ] || fail "the scanner's Enter paid"
[ "$(lines "checkout: 3 rows")" -eq 1 ] || fail "a scan reached the cart while it was being paid"
# The notice closed with Escape (a key of its own, past the settling time
# after the scan's Enter), then "Process pay": the sale is stored, its receipt
# printed, the dialog closes and the cart empties.
settled_since "$day_scanned_at"
day_await "$(day_closed BaseDialog)" 10 xdotool key Escape
emptied=$(lines "checkout: 0 rows")
closed=$(lines "$(day_closed CashMethodDialog)")
day_pay_stored
wait_more "checkout: 0 rows" "$emptied" 20
wait_more "$(day_closed CashMethodDialog)" "$closed" 20
[ "$(lines "checkout: 1 rows")" -eq 1 ] || fail "the refused scan landed in the next sale"
shot 5-checkout-after-the-sale
# The next customer's next scan lands in the scan area without a tap on it,
# and is the next sale's only row.
day_add "$food" 1
[ "$(lines "checkout: 2 rows")" -eq 1 ] || fail "the refused scan landed in the next sale"

# The stored sale. Before tax 900 + 320 = 1,220, less the coupon's 150 on the
# product: 1,070. Tax: 10 % of 750 = 75 and 8 % of 320 = 25.6, so 26; to pay
# 1,171, change 829; one point per full 100 yen of 1,070: 10, on the member's 15.
expect_rows "1" "SELECT count(*) FROM orders"
order=$(query "SELECT code FROM orders")
expect_rows "$POS_TEST_STAFF_CODE $member 石井 誠 1 現金 complete" \
  "SELECT user_code, customer_code, customer_name, payment_method_id, payment_method_name, status FROM orders"
expect_rows "1220 150 75 26 1171 2000 2 10 25" \
  "SELECT total_bill, total_coupon_discount, tax_10_value, tax_8_value, final_bill, received_money, total_quantity,
          return_point, current_point FROM orders"
# The lines and the coupon link, by their places in the cart (the newest first).
expect_rows "0 $food 1 320 0 8"$'\n'"2 $product 1 900 150 10" \
  "SELECT cart_index, product_code, quantity, sell_price, coupon_value, tax_percentage
   FROM order_product_links l JOIN orders o ON o.id = l.order_id ORDER BY cart_index"
expect_rows "$coupon $product 1 150" \
  "SELECT coupon_code, product_code, cart_index, coupon_value FROM order_coupon_links l JOIN orders o ON o.id = l.order_id"
expect_rows "25" "SELECT point FROM customers WHERE code = '$member'"
expect_rows "2" "SELECT status FROM coupons WHERE code = '$coupon'"
expect_rows "1" "SELECT count(*) FROM activity_log_order_links l JOIN orders o ON o.id::text = l.order_id::text"

# The receipt that reached the printer: its text in the order printed and its
# barcode; one document among the jobs (the device check sends one of its own).
day_receipt "$order"
[ "$(lines "receipt of order")" -eq 1 ] || fail "the register sent $(lines "receipt of order") receipts for one sale"
wait_until 30 "every job at the printer" day_printed
documents=$(day_documents | wc -l)
[ "$documents" -eq 1 ] || fail "$documents receipts printed for one sale"
receipt_text="$shots/receipt-$order.txt"
# The day and time the register stored for the sale, as the receipt shows them.
sold_at=$(query "SELECT to_char(order_time, 'YYYY\"年\"FMMM\"月\"FMDD\"日\" FMHH24:MI') FROM orders")
day_in_order "$receipt_text" ${sold_at% *} ${sold_at#* } || fail "the receipt's time is not the sale's ($sold_at)"
day_in_order "$receipt_text" "レジ1" "担当者" "サトウ ハナコ" "領収証" \
  "かぜ薬20" "￥900" "(150円引きクーポン" "-150)" "洗剤3" "￥320" "軽" \
  "合計" "2点" "￥1,171" "8%対象" "￥346" "(内消費税" "￥26)" "10%対象" "￥825" "(内消費税" "￥75)" \
  "現金" "￥2,000" "お預り" "￥2,000" "お釣り" "￥829" "今回お買上ポイント" "10P" "ご利用可能ポイント" "25P" \
  "$order" || fail "the receipt's text (in $receipt_text)"
echo "PASSED: a cash sale of two products, a member and a coupon stored as order $order and its receipt printed; screenshots in $shots"
