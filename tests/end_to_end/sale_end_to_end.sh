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
build=$(cd "${1:-build}" && pwd -P)
checkout=$(cd "$(dirname "$0")/../.." && pwd -P)
source "$checkout/scripts/virtual-register"

hid=$(find "$build" -name 'liblisted_hid_devices.so' | head -n 1)
for tool in xdotool lpadmin pdftotext pdftoppm zbarimg "$build/tools/screen_grab" "$build/pos_app/pos_app" "$hid"; do
  command -v "$tool" >/dev/null || { echo "FAIL: ${tool:-liblisted_hid_devices.so} is missing (scripts/setup, then a build)" >&2; exit 1; }
done
if ! vr_init "$build"; then
  echo "SKIPPED: no display server can be started; the end-to-end test needs Xvfb"
  exit 77
fi
vr_database

shots="$build/rendered/end_to_end_sale"
mkdir -p "$shots"
rm -f "$shots"/*.png "$shots"/*.pdf
log="$vr_work/register.log"

# The printer: a queue of a private print server whose device is a socket
# that keeps the bytes of each connection (one job each) as a file of its own,
# named only once the sender has closed it.
printer_pid=
cups_name="e2e-sale-$$"
jobs="$vr_work/jobs"
mkdir -p "$jobs"
stop_devices() {
  [ -n "$printer_pid" ] && kill "$printer_pid" 2>/dev/null
  bash "$checkout/scripts/cups" destroy "$cups_name" >/dev/null 2>&1
  vr_cleanup
}
trap stop_devices EXIT
eval "$(bash "$checkout/scripts/cups" start "$cups_name")"
python3 -u - "$jobs" >"$vr_work/printer.port" 2>"$vr_work/printer.log" <<'PY' &
import os, socket, sys
folder = sys.argv[1]
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen()
print(listener.getsockname()[1])
number = 0
while True:
    connection, _ = listener.accept()
    number += 1
    part = os.path.join(folder, "job-%d.part" % number)
    with open(part, "wb") as job:
        while True:
            data = connection.recv(65536)
            if not data:
                break
            job.write(data)
    connection.close()
    os.rename(part, os.path.join(folder, "job-%d" % number))
PY
printer_pid=$!
for _ in $(seq 1 100); do [ -s "$vr_work/printer.port" ] && break; sleep 0.05; done
lpadmin -h "$POS_CUPS_SERVER" -p Receipt -E -v "socket://127.0.0.1:$(cat "$vr_work/printer.port")"
model=$(lpoptions -h "$POS_CUPS_SERVER" -p Receipt | grep -o "printer-make-and-model='[^']*'" | cut -d"'" -f2)
export CUPS_SERVER=$POS_CUPS_SERVER

# The scanner: the USB HID list the register reads is this file.
export POS_LISTED_HID_DEVICES="$vr_work/hid-devices"
echo "05e0 1200 S-0001 Demo Scanners|Barcode Scanner" >"$POS_LISTED_HID_DEVICES"

device=$(cat "$POS_DEVICE_ID_FILE")
vr_psql -v device="$device" -v printer="$model Receipt" <<'SQL'
INSERT INTO peripheral (name, vendor_id, product_id, serial_number, manufacturer, printer_id)
VALUES ('Barcode Scanner', 1504, 4608, 'S-0001', 'Demo Scanners', NULL),
       ('Receipt', NULL, NULL, NULL, NULL, :'printer');
INSERT INTO pos_peripheral_link (pos_id, peripheral_id, vendor_id, product_id, printer_id)
SELECT p.id, d.id, coalesce(d.vendor_id, -1), coalesce(d.product_id, -1), d.printer_id FROM pos p, peripheral d WHERE p.device_id = :'device';
SQL

fail() { echo "FAIL: $*" >&2; [ -f "$log" ] && { echo "the register's log:" >&2; cat "$log" >&2; }; exit 1; }
shot() {
  local status=0
  "$build/tools/screen_grab" "$shots/$1.png" 10 || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || fail "no screenshot $1"
}
# A tap at per-mille coordinates of the window, as at the till. (No --sync:
# a move to where the pointer already is would wait for a motion that never comes.)
tap() { xdotool mousemove $((X + WIDTH * $1 / 1000)) $((Y + HEIGHT * $2 / 1000)) sleep 0.05 click 1; }
lines() { grep -c -- "$1" "$log" 2>/dev/null || true; }
# Waits until LOG has more than N lines matching PATTERN.
wait_more() {
  local pattern=$1 seen=$2 deadline=$((SECONDS + $3))
  until [ "$(lines "$pattern")" -gt "$seen" ]; do
    if [ $SECONDS -ge "$deadline" ] || ! kill -0 "$vr_app_pid" 2>/dev/null; then fail "waited in vain for \"$pattern\""; fi
    sleep 0.05
  done
}
# The query's answer, fields separated by blanks.
query() { vr_psql -tA -F " " -c "$1"; }
# Fails unless the query answers what is expected.
expect_rows() {
  local expected=$1 answer
  answer=$(query "$2")
  [ "$answer" = "$expected" ] || fail "$2: \"$answer\", \"$expected\" expected"
}
login() {
  local seen
  seen=$(lines "login dialog: open")
  tap "$1" "$2"
  wait_more "login dialog: open" "$seen" 10
  sleep 0.3
  xdotool type --delay 0 "$POS_TEST_STAFF_CODE"
  xdotool key Return
}

printf '#!/bin/sh\nPOS_LOG_LEVEL=${E2E_LOG_LEVEL:-info} LD_PRELOAD=%s exec %s\n' "$hid" "$build/pos_app/pos_app" >"$vr_work/register"
chmod +x "$vr_work/register"
vr_launch "$log" "$vr_work/register"
vr_wait_for "$log" "main menu: first frame" 40 || fail "the register never reached its main menu"
window=$(xdotool search --onlyvisible --name '^TOVIX$' | head -n 1)
[ -n "$window" ] || fail "no window titled TOVIX"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The opening, as on a register's day: its login, a float of 10,000, the devices.
login 150 420
wait_more "opening page: open" 0 20
sleep 0.5
tap 743 513; tap 824 622; tap 824 622
sleep 0.3
tap 581 917
wait_more "check-in list: check 1 done, 2 of 2 connected" 0 30
menus=$(lines "main menu: first frame")
tap 581 917
wait_more "main menu: first frame" "$menus" 20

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

# The checkout: its login, then the page ready for the scanner.
login 383 357
wait_more "checkout: ready" 0 20
sleep 0.5
# Scans: the keys of a code, then Enter, as fast as a scanner sends them or
# with a pause between the keys.
scan() { xdotool type --delay "$1" "$2"; xdotool key Return; }
scan 0 "$product"
wait_more "checkout: 1 rows" 0 10
scan 20 "$food"
wait_more "checkout: 2 rows" 0 10
scans=$(lines "handleScannedBarcode")
scan 0 "$member"
wait_more "handleScannedBarcode" "$scans" 10
scan 20 "$coupon"
wait_more "checkout: 3 rows" 0 10
sleep 0.5
shot 1-checkout-rows

# "Process Check-Out": the stand-in store server finds the coupon unused, and
# the payment-method selection opens.
checks=$(lines "validateCoupons")
tap 900 880
wait_more "payment method selection: open" 0 10
[ "$(lines "validateCoupons")" -gt "$checks" ] || fail "the coupon was not checked"
sleep 0.5
shot 2-payment-method-selection
# Cash; its dialog is ready once it has read the cash method.
tap 300 400
wait_more "cashMethod: " 0 10
sleep 0.5
shot 3-cash-dialog-empty
# 2,000 on the keypad: 2, 0, 00.
tap 638 533; tap 569 669; tap 671 669
wait_more "message 2000" 0 10
sleep 0.5
shot 4-cash-dialog-amount
# "Process pay": the sale is stored, its receipt printed, the dialog closes
# and the cart empties.
tap 602 886
wait_more "order [0-9]* stored" 0 20
wait_more "checkout: 0 rows" 0 20
sleep 0.5
shot 5-checkout-after-the-sale
# The next customer's first scan lands in the scan area without a tap on it.
scan 0 "$food"
wait_more "checkout: 1 rows" 1 10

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

# The receipt that reached the printer: one document among the jobs (the device
# check sends one of its own), its text in the order printed and its barcode.
receipt=
deadline=$((SECONDS + 20))
until [ -n "$receipt" ]; do
  for job in "$jobs"/job-*; do
    [ -f "$job" ] && [ "$(head -c 5 "$job")" = "%PDF-" ] && receipt=$job
  done
  [ -n "$receipt" ] || [ $SECONDS -lt $deadline ] || fail "no receipt reached the printer"
  [ -n "$receipt" ] || sleep 0.1
done
sleep 1
documents=$(for job in "$jobs"/job-*; do head -c 5 "$job"; echo; done | grep -c "^%PDF-" || true)
[ "$documents" -eq 1 ] || fail "$documents receipts printed for one sale"
cp "$receipt" "$shots/receipt.pdf"
pdftotext -layout "$receipt" "$shots/receipt.txt"
# Fails unless the text holds the fragments in this order; white space is
# ignored and compatibility forms are folded (the PDF's text has radicals).
in_order() {
  python3 - "$@" <<'PY'
import sys, unicodedata
def fold(text):
    return "".join(unicodedata.normalize("NFKC", text).split())
text = fold(open(sys.argv[1], encoding="utf-8").read())
at = 0
for fragment in sys.argv[2:]:
    found = text.find(fold(fragment), at)
    if found < 0:
        sys.exit('"%s" is missing after position %d of the receipt' % (fragment, at))
    at = found + len(fold(fragment))
PY
}
# The day and time the register stored for the sale, as the receipt shows them.
sold_at=$(query "SELECT to_char(order_time, 'YYYY\"年\"FMMM\"月\"FMDD\"日\" FMHH24:MI') FROM orders")
in_order "$shots/receipt.txt" ${sold_at% *} ${sold_at#* } || fail "the receipt's time is not the sale's ($sold_at)"
in_order "$shots/receipt.txt" "レジ1" "担当者" "サトウ ハナコ" "領収証" \
  "かぜ薬20" "￥900" "(150円引きクーポン" "-150)" "洗剤3" "￥320" "軽" \
  "合計" "2点" "￥1,171" "8%対象" "￥346" "(内消費税" "￥26)" "10%対象" "￥825" "(内消費税" "￥75)" \
  "現金" "￥2,000" "お預り" "￥2,000" "お釣り" "￥829" "今回お買上ポイント" "10P" "ご利用可能ポイント" "25P" \
  "$order" || fail "the receipt's text (in $shots/receipt.txt)"
# A receipt printer prints at 203 dpi; the order code reads at 300.
rm -f "$shots"/receipt-*.png
pdftoppm -png -r 300 "$receipt" "$shots/receipt"
codes=$(zbarimg --quiet --raw "$shots"/receipt-*.png 2>/dev/null || true)
[ "$codes" = "$order" ] || fail "the receipt's barcode reads \"$codes\", the order code $order expected"
echo "PASSED: a cash sale of two products, a member and a coupon stored as order $order and its receipt printed; screenshots in $shots"
