#!/usr/bin/env bash
# A store's day on one register, end to end: the real program on a virtual
# display with a private print server, a listed USB scanner and the local
# store-server and vault stand-ins, driven only by a cashier's taps and a
# scanner's keys. A new register (a device id the database has never seen)
# is set up, the day opened with a float, five sales rung up and paid in
# cash (a plain one, one with a coupon, one for a member at a price
# negotiated at the till, one held while the next customer pays and then
# restored, one with a changed price and a changed quantity), cash withdrawn
# and the day closed with a count that equals the till. Then every stored row
# and every printed receipt is checked against what the day did, with the
# figures worked out here from the demonstration data's prices. Screenshots
# of every step go to BUILD/rendered/store_day.
#
#   tests/end_to_end/store_day.sh BUILD
# POS_DAY_FORM=long (make day) rings the five sales up twice.
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
here=$(dirname "$0")
source "$here/at_the_till.sh"
source "$here/day_steps.sh"
till_begin "${1:-build}" store_day xdotool lpadmin pdftotext pdftoppm zbarimg
till_printer "e2e-store-day-$$"
day_new_register
till_launch "register setup: open"
till_window

# The demonstration data the day relies on: prices before tax (the tax is
# added), each product's rate; a member and its points; a single-use coupon
# of 150 yen off product 20.
code() { query "SELECT code FROM products WHERE id = $1"; }
p1=$(code 1) p3=$(code 3) p6=$(code 6) p9=$(code 9) p10=$(code 10) p12=$(code 12) p14=$(code 14) p20=$(code 20)
expect_rows "1 840 10"$'\n'"3 320 8"$'\n'"6 540 8"$'\n'"9 760 8"$'\n'"10 500 10"$'\n'"12 980 8"$'\n'"14 460 10 true"$'\n'"20 900 10" \
  "SELECT id, price, tax_percentage || CASE WHEN id = 14 THEN ' ' || price_info_is_negotiation ELSE '' END
   FROM products WHERE id IN (1, 3, 6, 9, 10, 12, 14, 20) AND tax_type = 'exclusive' ORDER BY id"
member=20000000000000000002
expect_rows "上田 由美 30" "SELECT name, point FROM customers WHERE code = '$member'"
coupon=30000000000000002
expect_rows "2 150 f 1 t" "SELECT coupon_type, discount_amount, is_multiple_use, status, applicable_products::jsonb ? '$p20'
                           FROM coupons WHERE code = '$coupon'"
expect_rows "0" "SELECT count(*) FROM strategy_products"

# The set-up: the first store, the scanner and the receipt printer.
day_set_up 2
register=$(query "SELECT id FROM pos WHERE device_id = '$device'")
number=$(query "SELECT name FROM pos WHERE id = '$register'")
[ -n "$number" ] || fail "the new register has no number"
expect_rows "t 1" "SELECT is_configured, store_id FROM pos WHERE id = '$register'"
expect_rows "2" "SELECT count(*) FROM pos_peripheral_link WHERE pos_id = '$register'"

float=12500
day_open $float

rounds=1
[ "${POS_DAY_FORM:-short}" = long ] && rounds=2
orders=()
member_points=30
for round in $(seq 1 $rounds); do
  day_checkout

  # 1. Plain: 840 (10 %) + 540 (8 %) = 1,380; tax 84 and 43.2, so 43; 1,507.
  day_add "$p1" 1
  day_add "$p6" 2 20
  day_shot plain-sale
  day_pay_cash 2000
  plain=$day_order

  # 2. A coupon of 150 off product 20 (checked by the stand-in store server):
  #    900 - 150 = 750, tax 75; 825. Only the first round has it to use.
  if [ "$round" = 1 ]; then
    day_add "$p20" 1
    day_add "$coupon" 2
    day_shot coupon-sale
    day_pay_cash 1000
    couponed=$day_order
  fi

  # 3. The member, product 14 negotiated down from 460 to 400 at the till, and
  #    product 9 at its price: 400 + 760 = 1,160; tax 40 and 60.8, so 61;
  #    1,261; one point for each full 100 yen of 1,160: 11. The second round
  #    finds the price the first one negotiated.
  day_member "$member"
  notices=$(lines "checkout: negotiated-price notice")
  drawn=$(lines "$(day_drawn BaseDialog)")
  day_add "$p14" 1
  if [ "$round" = 1 ]; then
    day_negotiate 1 400
  else
    # Announced at its price; the notice's button.
    wait_more "checkout: negotiated-price notice" "$notices" 10
    wait_more "$(day_drawn BaseDialog)" "$drawn" 10
    day_shot negotiated-price-notice
    day_await "$(day_closed BaseDialog)" 10 tap 500 573
  fi
  day_add "$p9" 2
  day_shot member-sale
  day_pay_cash 1300
  negotiated=$day_order
  member_points=$((member_points + 11))

  # 4. Held: 500 (10 %) + 980 (8 %) = 1,480; tax 50 and 78.4, so 78; 1,608.
  day_add "$p10" 1
  day_add "$p12" 2
  day_hold

  # 5. The next customer meanwhile: product 20 changed from 900 to 800, and
  #    three of product 3 at 320: 800 + 960 = 1,760; tax 80 and 76.8, so 77;
  #    1,917.
  day_add "$p20" 1
  day_add "$p3" 2
  day_change_price 2 800
  day_change_quantity 1 3
  day_shot changed-sale
  day_pay_cash 2000
  changed=$day_order

  # 4 again: restored whole and paid.
  day_restore 2
  day_pay_cash 2000
  held=$day_order
  day_leave_checkout

  # The stored sales, each as the day rang it up: one point for each full
  # 100 yen before tax and after coupons, added to the member's (a sale
  # without a member counts its own points alone).
  sale() {
    expect_rows "$2" "SELECT coalesce(customer_code, '-'), total_bill, total_coupon_discount, tax_10_value, tax_8_value,
                             final_bill, received_money, total_quantity, payment_method_name, status,
                             return_point, current_point
                      FROM orders WHERE code = '$1'"
    expect_rows "$3" "SELECT product_code, quantity, product_price, sell_price, coupon_value, tax_percentage,
                             strategy_product_id IS NOT NULL
                      FROM order_product_links l JOIN orders o ON o.id = l.order_id WHERE o.code = '$1'
                      ORDER BY cart_index"
  }
  sale "$plain" "- 1380 0 84 43 1507 2000 2 現金 complete 13 13" \
    "$p6 1 540 540 0 8 f"$'\n'"$p1 1 840 840 0 10 f"
  if [ "$round" = 1 ]; then
    sale "$couponed" "- 900 150 75 0 825 1000 1 現金 complete 7 7" "$p20 1 900 900 150 10 f"
    expect_rows "$coupon $p20 150" \
      "SELECT coupon_code, product_code, coupon_value FROM order_coupon_links l JOIN orders o ON o.id = l.order_id
       WHERE o.code = '$couponed'"
    expect_rows "2" "SELECT status FROM coupons WHERE code = '$coupon'"
  fi
  sale "$negotiated" "$member 1160 0 40 61 1261 1300 2 現金 complete 11 $member_points" \
    "$p9 1 760 760 0 8 f"$'\n'"$p14 1 460 400 0 10 t"
  expect_rows "$member_points" "SELECT point FROM customers WHERE code = '$member'"
  expect_rows "$p14 400 $round" "SELECT product_code, new_price, count FROM strategy_products WHERE customer_code = '$member'"
  sale "$changed" "- 1760 0 80 77 1917 2000 4 現金 complete 17 17" \
    "$p3 3 320 320 0 8 f"$'\n'"$p20 1 900 800 0 10 f"
  sale "$held" "- 1480 0 50 78 1608 2000 2 現金 complete 14 14" \
    "$p12 1 980 980 0 8 f"$'\n'"$p10 1 500 500 0 10 f"

  # Each receipt that reached the printer: the sale's time, the register and
  # the cashier, its lines in the order scanned (a self-medication product
  # marked, a reduced rate marked, a quantity with its unit price, a coupon
  # under its product), count, total, cash and change, the member's points,
  # and its barcode (the order's code).
  receipt() {
    local sold_at
    sold_at=$(query "SELECT to_char(order_time, 'YYYY\"年\"FMMM\"月\"FMDD\"日\" FMHH24:MI') FROM orders WHERE code = '$1'")
    day_receipt "$1"
    day_in_order "$shots/receipt-$1.txt" "${sold_at% *}" "${sold_at#* }" "レジNo" "$number" "担当者" "サトウ ハナコ" \
      "領収証" "${@:2}" "$1" || fail "the receipt of order $1 (in $shots/receipt-$1.txt)"
  }
  receipt "$plain" "緑茶1" "￥840" "こしひかり6" "￥540" "軽" \
    "合計" "2点" "￥1,507" "現金" "￥2,000" "お預り" "￥2,000" "お釣り" "￥493"
  if [ "$round" = 1 ]; then
    receipt "$couponed" "★かぜ薬20" "￥900" "(150円引きクーポン" "-150)" \
      "合計" "1点" "￥825" "現金" "￥1,000" "お釣り" "￥175"
  fi
  receipt "$negotiated" "★かぜ薬14" "￥400" "洗剤9" "￥760" "軽" \
    "合計" "2点" "￥1,261" "現金" "￥1,300" "お釣り" "￥39" \
    "今回お買上ポイント" "11P" "ご利用可能ポイント" "${member_points}P"
  receipt "$changed" "★かぜ薬20" "￥800" "洗剤3" "￥960" "軽" "(3個" "単320)" \
    "合計" "4点" "￥1,917" "現金" "￥2,000" "お釣り" "￥83"
  receipt "$held" "チョコ10" "￥500" "こしひかり12" "￥980" "軽" \
    "合計" "2点" "￥1,608" "現金" "￥2,000" "お釣り" "￥392"

  orders+=("$plain" ${couponed:+"$couponed"} "$negotiated" "$changed" "$held")
  couponed=
done

# Cash out, then the closing: the float and the cash sales, less the
# withdrawal, are in the till.
day_withdraw 3000
sales=$(((1507 + 1261 + 1917 + 1608) * rounds + 825))
till=$((float + sales - 3000))
day_close $till

# The day's rows: one activity log for this register, closed with the count,
# every sale linked to it once, every working period ended; the withdrawal;
# the register row still set up; no held cart left; one receipt per sale and no more.
in_list=$(printf "'%s'," "${orders[@]}")
in_list=${in_list%,}
expect_rows "${#orders[@]} ${#orders[@]}" \
  "SELECT count(*), count(DISTINCT code) FROM orders WHERE code IN ($in_list)"
expect_rows "${#orders[@]}" "SELECT count(*) FROM orders"
expect_rows "1 $till" "SELECT count(*), max(ending_cash) FROM activity_logs WHERE pos_id = '$register'"
log_id=$(query "SELECT id FROM activity_logs WHERE pos_id = '$register'")
expect_rows "${#orders[@]} ${#orders[@]}" \
  "SELECT count(*), count(DISTINCT l.order_id) FROM activity_log_order_links l JOIN orders o ON o.id::text = l.order_id::text
   WHERE l.activity_log_id::text = '$log_id' AND o.code IN ($in_list)"
# A working period for each login (the opening, the checkout in each round,
# the withdrawal, the closing), each in the day's log and ended.
expect_rows "$((3 + rounds)) $((3 + rounds)) 0" \
  "SELECT count(*), count(*) FILTER (WHERE activity_log_id::text = '$log_id'),
          count(*) FILTER (WHERE end_working_time IS NULL) FROM activity_log_user_links"
expect_rows "1 3000 $POS_TEST_STAFF_CODE" "SELECT count(*), sum(withdraw_money), max(user_code) FROM withdrawal"
expect_rows "t 1" "SELECT is_configured, store_id FROM pos WHERE id = '$register'"
expect_rows "0 0" "SELECT (SELECT count(*) FROM reserved), (SELECT count(*) FROM reserved_product_link)"
wait_until 30 "every job at the printer" day_printed
documents=$(day_documents | wc -l)
[ "$documents" -eq "${#orders[@]}" ] || fail "$documents receipts printed for ${#orders[@]} sales"
echo "PASSED: a new register set up, opened with $float, ${#orders[@]} sales stored and printed, 3,000 withdrawn," \
  "closed with a count of $till; screenshots in $shots"
