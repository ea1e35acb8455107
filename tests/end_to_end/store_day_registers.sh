#!/usr/bin/env bash
# Four registers of one store selling at once: four processes of the real
# program, each with its own device id, preferences and virtual display (so
# each has its own keyboard focus), over one database, one print server and
# the stand-ins. Each register is set up, opens its day and logs a cashier in
# for the checkout; then register 1 sells alone for a while, then all four
# sell at once until a deadline. Their sales take turns: a member's sale (the
# same member at every register), a plain sale, and a cart held while the
# next customer is served, then restored and paid. Afterwards: every order
# code is unique, every order a register logged as stored is there with its
# lines and totals that add up, every sale has the rows that were scanned,
# the member's points equal the sum of their sales' points, and no held cart
# is left or lost. The time from each scan's last key to its painted row
# (p50, p99) is printed per register, alone and four at once, with the time
# from "Process pay" to the receipt job accepted by the print server.
#
#   tests/end_to_end/store_day_registers.sh BUILD
# POS_DAY_FORM=long sells for minutes instead of about a minute and a half.
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
source "$(dirname "$0")/at_the_till.sh"
source "$(dirname "$0")/day_steps.sh"
till_begin "${1:-build}" end_to_end_registers xdotool lpadmin python3
till_printer "e2e-registers-$$"

if [ "${POS_DAY_FORM:-short}" = long ]; then
  alone_s=60 together_s=240
else
  alone_s=25 together_s=60
fi
registers=4
member=20000000000000000007

# Each register's own device id, preferences, display and log; register 1 is
# the one the demonstration data set up, on the first display.
declare -a displays devices logs pids
for n in $(seq 1 $registers); do
  mkdir -p "$vr_work/register-$n/preferences"
  logs[n]="$vr_work/register-$n/register.log"
  if [ "$n" -eq 1 ]; then
    devices[n]=$(cat "$POS_DEVICE_ID_FILE")
    displays[n]=$DISPLAY
  else
    devices[n]="e2e-register-$n-$$"
    vr_display || fail "no display for register $n"
    displays[n]=$vr_display_name
  fi
  echo "${devices[n]}" >"$vr_work/register-$n/device-id"
done
# The others set up as the setup page stores a register of the first store;
# each register's scanner and receipt printer linked to it.
for n in $(seq 2 $registers); do
  vr_psql -v device="${devices[n]}" -v name="レジ$n" <<'SQL'
INSERT INTO pos (name, device_id, product_id, store_id, is_configured)
VALUES (:'name', :'device', 'demonstration', (SELECT min(id) FROM stores), true);
SQL
done
export POS_LISTED_HID_DEVICES="$vr_work/hid-devices"
echo "05e0 1200 S-0001 Demo Scanners|Barcode Scanner" >"$POS_LISTED_HID_DEVICES"
vr_psql -v printer="$model Receipt" <<'SQL'
INSERT INTO peripheral (name, vendor_id, product_id, serial_number, manufacturer, printer_id)
VALUES ('Barcode Scanner', 1504, 4608, 'S-0001', 'Demo Scanners', NULL), ('Receipt', NULL, NULL, NULL, NULL, :'printer');
INSERT INTO pos_peripheral_link (pos_id, peripheral_id, vendor_id, product_id, printer_id)
SELECT p.id, d.id, coalesce(d.vendor_id, -1), coalesce(d.product_id, -1), d.printer_id FROM pos p, peripheral d;
SQL
expect_rows "$registers" "SELECT count(DISTINCT name) FROM pos WHERE is_configured"

# The four started side by side, each on its own display.
first_display=$DISPLAY
for n in $(seq 1 $registers); do
  export DISPLAY=${displays[n]} POS_DEVICE_ID_FILE="$vr_work/register-$n/device-id"
  export POS_PREFERENCES_DIR="$vr_work/register-$n/preferences"
  log=${logs[n]}
  if [ "$n" -eq 1 ]; then
    till_launch "main menu: first frame"
  else
    vr_launch "$log" "$vr_work/register"
  fi
  pids[n]=$vr_app_pid
done
export DISPLAY=$first_display

# A failure names the register and the window that had its display's keys.
till_fail() { fail "$@"; }
fail() {
  local focus
  focus=$(xdotool getwindowfocus getwindowname 2>&1 || true)
  echo "FAIL at register ${n:-?} (keys to: $focus): $*" >&2
  [ -f "$log" ] && { echo "its log:" >&2; cat "$log" >&2; }
  exit 1
}

# In a register's own shell: the helpers of at_the_till.sh act on it.
use_register() {
  n=$1
  export DISPLAY=${displays[n]}
  log=${logs[n]}
  vr_app_pid=${pids[n]}
  shots_prefix="register-$n"
}
# The steps of day_steps.sh take no screenshots: four registers would take
# theirs under one name.
day_shots=own
# STEP N ... run at register N beside the others (`apart`), then waited for
# (`together`), which fails when one of them failed.
declare -a apart_pids apart_registers
apart() { "$@" & apart_pids+=($!); apart_registers+=("$2"); }
together() {
  local i failed=
  for i in "${!apart_pids[@]}"; do wait "${apart_pids[i]}" || failed+=" ${apart_registers[i]}"; done
  apart_pids=() apart_registers=()
  [ -z "$failed" ] || fail "register(s)$failed failed (their messages above)"
}

# The day opened and the checkout's cashier logged in, at each register.
open_register() {
  use_register "$1"
  vr_wait_for "$log" "main menu: first frame" 60 || fail "register $n never reached its menu"
  till_window
  till_open_day
  day_checkout
  shot "$shots_prefix-1-checkout"
}
for n in $(seq 1 $registers); do apart open_register "$n"; done
together
wait_rows "$registers" "SELECT count(*) FROM pos WHERE exchange_money = 10000"

# Products at the tax the totals below add up with, none at a member's price.
mapfile -t products < <(query "SELECT code FROM products WHERE tax_type = 'exclusive' AND price BETWEEN 100 AND 1200
  AND deleted_at IS NULL AND code NOT IN (SELECT product_code FROM strategy_products) ORDER BY id LIMIT 60")
[ "${#products[@]}" -ge 20 ] || fail "only ${#products[@]} products to sell"
expect_rows "0" "SELECT count(*) FROM strategy_products WHERE customer_code = '$member'"
points_before=$(query "SELECT point FROM customers WHERE code = '$member'")

# Scans products until the cart has ROWS rows; each row its own product.
ring_up() {
  local rows=$1 k
  for k in $(seq 1 "$rows"); do
    day_add "${products[$(((n * 13 + sold * 3 + k) % ${#products[@]}))]}" "$k" 0 20
  done
}
# Paid in cash with 20,000 keyed as 2, 00, 00; done once the receipt has
# reached the print server and the cart is empty.
pay() {
  local rows=$1 receipts
  receipts=$(lines "receipt of order")
  day_pay_cash "2 00 00" 30
  wait_more "receipt of order" "$receipts" 30
  echo "$rows" >>"$vr_work/register-$n/sales"
  sold=$((sold + 1))
}

# Sales at register N until the deadline (seconds since the script began):
# a member's sale, a plain sale, a held cart.
sell() {
  use_register "$1"
  till_window
  local deadline=$2 turn=0
  sold=0
  [ ! -f "$vr_work/register-$n/sales" ] || sold=$(wc -l <"$vr_work/register-$n/sales")
  while [ $SECONDS -lt "$deadline" ]; do
    case $((turn % 3)) in
      0)
        day_member "$member" 20
        ring_up 2
        pay 2
        ;;
      1)
        ring_up 3
        pay 3
        ;;
      2)
        ring_up 2
        # Held (day_hold would count the held carts of all four registers).
        day_await "checkout: 0 rows" 20 till_press hold
        echo held >>"$vr_work/register-$n/holds"
        [ "$turn" -ne 2 ] || shot "$shots_prefix-2-held"
        # The next customer, served while the cart waits.
        ring_up 1
        pay 1
        day_await "checkout: 2 rows" 20 till_press hold
        echo restored >>"$vr_work/register-$n/holds"
        pay 2
        ;;
    esac
    turn=$((turn + 1))
  done
  shot "$shots_prefix-3-after-sales"
}

# Register 1 alone, then the four at once.
sell 1 $((SECONDS + alone_s)) || fail "register 1 failed while selling alone"
together_from=$(date '+%Y-%m-%d %H:%M:%S.%3N')
deadline=$((SECONDS + together_s))
for n in $(seq 1 $registers); do apart sell "$n" "$deadline"; done
together

# Every register still answers, and every sale it logged as stored is there.
for n in $(seq 1 $registers); do
  kill -0 "${pids[n]}" 2>/dev/null || { log=${logs[n]}; fail "register $n has ended"; }
done
declare -a codes
for n in $(seq 1 $registers); do
  log=${logs[n]}
  pos_id=$(query "SELECT id FROM pos WHERE device_id = '${devices[n]}'")
  logged=$(grep -o "order [0-9]* stored" "$log" | cut -d' ' -f2 | sort) \
    || fail "register $n logged no \"order N stored\" line: it stored no sale"
  stored=$(query "SELECT code FROM orders WHERE pos_id::text = '$pos_id' ORDER BY code")
  [ "$logged" = "$stored" ] || fail "register $n logged the orders $(echo $logged), the database holds $(echo $stored)"
  # Each sale has the rows that were scanned for it, in the order paid.
  rows=$(query "SELECT count(l.id) FROM orders o LEFT JOIN order_product_links l ON l.order_id = o.id
                WHERE o.pos_id::text = '$pos_id' GROUP BY o.id ORDER BY o.order_time, o.code")
  [ "$rows" = "$(cat "$vr_work/register-$n/sales")" ] \
    || fail "register $n: rows per sale $(echo $rows), $(echo $(cat "$vr_work/register-$n/sales")) rung up"
  holds=$(grep -c held "$vr_work/register-$n/holds" || true)
  restored=$(grep -c restored "$vr_work/register-$n/holds" || true)
  [ "$holds" -gt 0 ] && [ "$holds" -eq "$restored" ] || fail "register $n: $holds carts held, $restored restored"
  codes+=($stored)
done
expect_rows "${#codes[@]}" "SELECT count(*) FROM orders"
expect_rows "" "SELECT code FROM orders GROUP BY code HAVING count(*) > 1"
# No held cart is left behind, nor a row of one.
expect_rows "0 0" "SELECT (SELECT count(*) FROM reserved), (SELECT count(*) FROM reserved_product_link)"
# No partial sale: lines, quantities, bills and taxes add up (every product
# here is priced before tax, no coupon, no flyer).
expect_rows "" "SELECT o.code, count(l.id), o.total_quantity, o.total_bill, o.final_bill
  FROM orders o LEFT JOIN order_product_links l ON l.order_id = o.id
  GROUP BY o.id
  HAVING count(l.id) = 0 OR sum(l.quantity) <> o.total_quantity OR sum(l.sell_price * l.quantity) <> o.total_bill
      OR o.final_bill <> o.total_bill - o.total_coupon_discount + o.tax_8_value + o.tax_10_value
      OR o.received_money <> 20000 OR o.status <> 'complete'"
# The member bought at every register; the points equal the sum of their sales'.
expect_rows "$registers" "SELECT count(DISTINCT pos_id) FROM orders WHERE customer_code = '$member'"
expect_rows "$(query "SELECT $points_before + sum(return_point) - sum(coalesce(used_point, 0)) FROM orders
                      WHERE customer_code = '$member'")" \
  "SELECT point FROM customers WHERE code = '$member'"
# Every receipt reached the print server (the device checks send one each too).
receipts=0
for n in $(seq 1 $registers); do receipts=$((receipts + $(grep -c "receipt of order" "${logs[n]}" || true))); done
[ "$receipts" -eq "${#codes[@]}" ] || fail "$receipts receipts for ${#codes[@]} sales"

# The figures: from each scan's last key to its painted row, and from
# "Process pay" to the receipt job accepted by the print server.
uptime
python3 - "$together_from" "${logs[@]:1}" <<'PY'
import re, statistics, sys
together_from, logs = sys.argv[1], sys.argv[2:]
stamp = re.compile(r"^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) ")

def seconds(text):
    h, m, s = text[11:].split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)

def pct(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100 * len(values)))]

def figures(path):
    alone, together, pays = [], [], []
    keyed = paid = None
    shown = 0
    for line in open(path, encoding="utf-8", errors="replace"):
        m = stamp.match(line)
        if not m:
            continue
        at = m.group(1)
        if "scan area: a code of" in line:
            keyed = at
        elif (rows := re.search(r"cart table: (\d+) rows painted", line)):
            rows = int(rows.group(1))
            # A row added by a scan; a restored cart or a cleared one is no scan.
            if keyed is not None and rows == shown + 1:
                (together if keyed >= together_from else alone).append(1000 * (seconds(at) - seconds(keyed)))
            keyed = None
            shown = rows
        elif "cash payment: the press pays the sale" in line:
            paid = at
        elif "receipt of order" in line and paid is not None:
            pays.append((paid >= together_from, 1000 * (seconds(at) - seconds(paid))))
            paid = None
    return alone, together, pays

every_together, pays_alone, pays_together = [], [], []
for number, path in enumerate(logs, 1):
    alone, together, pays = figures(path)
    every_together += together
    pays_alone += [ms for at_once, ms in pays if not at_once]
    pays_together += [ms for at_once, ms in pays if at_once]
    if alone:
        print("register %d alone: %d scans, p50 %.1f ms, p99 %.1f ms" % (number, len(alone), pct(alone, 50), pct(alone, 99)))
        base = alone
    if together:
        line = "register %d of %d at once: %d scans, p50 %.1f ms, p99 %.1f ms" % (
            number, len(logs), len(together), pct(together, 50), pct(together, 99))
        if number == 1 and alone:
            line += " (ratio to alone: p50 %.2f, p99 %.2f)" % (pct(together, 50) / pct(alone, 50), pct(together, 99) / pct(alone, 99))
        print(line)
if every_together:
    print("all %d registers at once: %d scans, p50 %.1f ms, p99 %.1f ms (ratio to register 1 alone: p50 %.2f, p99 %.2f)" % (
        len(logs), len(every_together), pct(every_together, 50), pct(every_together, 99),
        pct(every_together, 50) / pct(base, 50), pct(every_together, 99) / pct(base, 99)))
for name, pays in (("register 1 alone", pays_alone), ("%d registers at once" % len(logs), pays_together)):
    if pays:
        print("Process pay to the receipt job accepted, %s: %d sales, p50 %.0f ms, p99 %.0f ms" % (
            name, len(pays), pct(pays, 50), pct(pays, 99)))
PY
echo "PASSED: $registers registers sold ${#codes[@]} sales at once with unique codes, whole sales, the member's points and every held cart; screenshots in $shots"
