#!/usr/bin/env bash
# A register's day end to end, as a cashier drives it: the real program on a
# virtual display with a private print server (one receipt printer on a
# loopback socket) and a listed USB scanner. The cashier logs in for the
# opening, keys a float of 10,000 on the keypad, checks the devices, reaches
# the main menu, withdraws 3,000 (pressing the confirmation twice), counts
# 7,001 at the closing (asked about the one yen, goes back), corrects the count
# to 7,000 and closes. The rows are checked in the database after each step;
# screenshots of every page go to BUILD/rendered/end_to_end_day.
#
#   tests/end_to_end/register_day_end_to_end.sh BUILD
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

shots="$build/rendered/end_to_end_day"
mkdir -p "$shots"
rm -f "$shots"/*.png
log="$vr_work/register.log"

# The printer: a queue of a private print server whose device is a socket
# that takes every job; the queue is removed with the server on exit.
printer_sink_pid=
cups_name="e2e-day-$$"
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

# The opening: its login, then the float on the keypad: 1, 00, 00.
menus=$(lines "main menu: first frame")
login 150 420
wait_more "opening page: open" 0 20
sleep 0.5
tap 743 513; tap 824 622; tap 824 622
sleep 0.3
shot 1-opening-float
# "Check peripherals". (A second tap would land on the check-in list's "Continue".)
tap 581 917
wait_rows "10000 1" "SELECT exchange_money, count(*) FROM pos WHERE device_id = '$device' GROUP BY exchange_money"

# The check-in list: the scanner and the printer are there.
wait_more "check-in list: check 1 done, 2 of 2 connected" 0 30
sleep 0.3
shot 2-check-in-list
# "Re Do" numbers a second check; its result alone counts.
tap 417 917
wait_more "check-in list: check 2 done, 2 of 2 connected" 0 30
# "Continue": the main menu.
tap 581 917
wait_more "main menu: first frame" "$menus" 20
sleep 0.3
shot 3-main-menu

# A withdrawal of 3,000: its login, the options dialog, the page.
login 620 685
sleep 1
shot 4-withdrawal-options
tap 649 497
wait_more "withdrawal: ready" 0 20
tap 778 580; tap 641 714; tap 744 714
sleep 0.3
shot 5-withdrawal-page
tap 583 917; tap 583 917
wait_more "withdrawal: stored" 0 20
sleep 0.5
shot 6-withdrawal-stored
wait_rows "1 3000" "SELECT count(*), sum(withdraw_money) FROM withdrawal"
[ "$(lines "saveWithdrawal: a withdrawal is being stored")" -le 1 ] || fail "more than one second press"
# The notice's button closes it.
tap 499 579
sleep 0.5

# The closing: 5,000 + 2 x 1,000 + 1 = 7,001 against an expected 10,000 - 3,000.
menus=$(lines "main menu: first frame")
login 620 357
wait_more "closing: report read" 0 20
sleep 0.5
tap 845 214; tap 845 321; tap 845 321; tap 845 642
sleep 0.3
shot 7-closing-count
tap 499 927
sleep 1
shot 8-closing-difference
# "Return": nothing is stored; then "C" on the 1-yen row and "Confirmation" again.
tap 417 633
sleep 0.5
[ "$(lines "closing: stored")" -eq 0 ] || fail "the closing was stored after \"Return\""
tap 970 642
sleep 0.3
tap 499 927
wait_more "closing: stored" 0 20
wait_more "main menu: first frame" "$menus" 20
sleep 0.5
shot 9-closed
wait_rows "1 7000 0" "SELECT count(*), max(ending_cash), count(*) FILTER (WHERE ending_cash IS NULL) FROM activity_logs"
wait_rows "0" "SELECT count(*) FROM activity_log_user_links WHERE end_working_time IS NULL"
echo "PASSED: opening with a float, devices checked, one withdrawal for two presses, closing counted; screenshots in $shots"
