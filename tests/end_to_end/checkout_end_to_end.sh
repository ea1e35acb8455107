#!/usr/bin/env bash
# The checkout page end to end, as a cashier meets it: the real program on a
# virtual display with a private print server and a listed USB scanner, as on
# a register's day. After the opening the cashier logs in for the checkout and
# scans as a scanner types: a product with no delay between the keys, the
# same product with a delay, an unknown product (its message, closed with
# Enter), a member with a negotiated price (its notice) and the product again;
# then "Return" asks before the sale is dropped, "Return" in the question
# stays (the next scan lands) and "Continue" leaves. Screenshots go to
# BUILD/rendered/end_to_end_checkout.
#
#   tests/end_to_end/checkout_end_to_end.sh BUILD
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
build=$(cd "${1:-build}" && pwd -P)
checkout=$(cd "$(dirname "$0")/../.." && pwd -P)
source "$checkout/scripts/virtual-register"

hid=$(find "$build" -name 'liblisted_hid_devices.so' | head -n 1)
for tool in xdotool lpadmin "$build/tools/screen_grab" "$build/pos_app/pos_app" "$hid"; do
  command -v "$tool" >/dev/null || { echo "FAIL: ${tool:-liblisted_hid_devices.so} is missing (scripts/setup, then a build)" >&2; exit 1; }
done
if ! vr_init "$build"; then
  echo "SKIPPED: no display server can be started; the end-to-end test needs Xvfb"
  exit 77
fi
vr_database

shots="$build/rendered/end_to_end_checkout"
mkdir -p "$shots"
rm -f "$shots"/*.png
log="$vr_work/register.log"

# The printer: a queue of a private print server whose device is a socket
# that takes every job; the queue is removed with the server on exit.
printer_sink_pid=
cups_name="e2e-checkout-$$"
stop_devices() {
  [ -n "$printer_sink_pid" ] && kill "$printer_sink_pid" 2>/dev/null
  bash "$checkout/scripts/cups" destroy "$cups_name" >/dev/null 2>&1
  vr_cleanup
}
trap stop_devices EXIT
eval "$(bash "$checkout/scripts/cups" start "$cups_name")"
python3 -u - >"$vr_work/sink.port" 2>"$vr_work/sink.log" <<'PY' &
import socket
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen()
print(listener.getsockname()[1])
while True:
    connection, _ = listener.accept()
    while connection.recv(65536):
        pass
    connection.close()
PY
printer_sink_pid=$!
for _ in $(seq 1 100); do [ -s "$vr_work/sink.port" ] && break; sleep 0.05; done
lpadmin -h "$POS_CUPS_SERVER" -p Receipt -E -v "socket://127.0.0.1:$(cat "$vr_work/sink.port")"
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
# Waits until the query's answer is the one expected.
wait_rows() {
  local expected=$1 query=$2 deadline=$((SECONDS + 20))
  until [ "$(vr_psql -tA -F " " -c "$query")" = "$expected" ]; do
    [ $SECONDS -lt $deadline ] || fail "$query: $(vr_psql -tA -F " " -c "$query"), $expected expected"
    sleep 0.1
  done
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

# The checkout: its login, then the page ready for the scanner.
login 383 357
wait_more "checkout: ready" 0 20
sleep 0.5
shot 1-checkout-empty
product=49120011
member=20000000000000000001
# Scans: the keys of a code, then Enter, as fast as a scanner sends them.
scan() { xdotool type --delay "$1" "$2"; xdotool key Return; }
scan 0 "$product"
wait_more "checkout: 1 rows" 0 10
scan 20 "$product"
wait_more "checkout: 2 rows" 0 10
scan 0 4999999999999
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
scan 0 "$member"
wait_more "checkout: negotiated-price notice 1 of 1" 0 10
sleep 0.5
shot 3-checkout-member-notice
tap 500 573
sleep 0.5
scan 0 "$product"
wait_more "checkout: 3 rows" 0 10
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
scan 0 "$product"
wait_more "checkout: 4 rows" 0 10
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
