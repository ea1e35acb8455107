#!/usr/bin/env bash
# A new register set up end to end, as an installer does it: the real program
# on a virtual display, started with a device id that has no register row, a
# listed USB scanner and no print server at all. It shows the setup page; the
# installer picks the first store from the picker, ticks the scanner and
# confirms, and the login menu follows. The register row and its device link
# are checked in the database; screenshots of each page go to
# BUILD/rendered/end_to_end_setup.
#
#   tests/end_to_end/register_setup_end_to_end.sh BUILD
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
build=$(cd "${1:-build}" && pwd -P)
checkout=$(cd "$(dirname "$0")/../.." && pwd -P)
source "$checkout/scripts/virtual-register"

hid=$(find "$build" -name 'liblisted_hid_devices.so' | head -n 1)
for tool in xdotool "$build/tools/screen_grab" "$build/pos_app/pos_app" "$hid"; do
  command -v "$tool" >/dev/null || { echo "FAIL: ${tool:-liblisted_hid_devices.so} is missing (scripts/setup, then a build)" >&2; exit 1; }
done
if ! vr_init "$build"; then
  echo "SKIPPED: no display server can be started; the end-to-end test needs Xvfb"
  exit 77
fi
vr_database

shots="$build/rendered/end_to_end_setup"
mkdir -p "$shots"
rm -f "$shots"/*.png
log="$vr_work/register.log"

# A machine the database has never seen.
device="e2e-new-register-$$"
echo "$device" >"$vr_work/new-device-id"
export POS_DEVICE_ID_FILE="$vr_work/new-device-id"
# No print server on the machine: the devices are the USB ones alone.
export CUPS_SERVER="$vr_work/no-print-server.sock"
export POS_LISTED_HID_DEVICES="$vr_work/hid-devices"
echo "05e0 1200 S-0001 Demo Scanners|Barcode Scanner" >"$POS_LISTED_HID_DEVICES"

fail() { echo "FAIL: $*" >&2; [ -f "$log" ] && { echo "the register's log:" >&2; cat "$log" >&2; }; exit 1; }
shot() {
  local status=0
  "$build/tools/screen_grab" "$shots/$1.png" 10 || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || fail "no screenshot $1"
}
# A tap at per-mille coordinates of the window.
tap() { xdotool mousemove $((X + WIDTH * $1 / 1000)) $((Y + HEIGHT * $2 / 1000)) sleep 0.05 click 1; }
lines() { grep -c -- "$1" "$log" 2>/dev/null || true; }
wait_more() {
  local pattern=$1 seen=$2 deadline=$((SECONDS + $3))
  until [ "$(lines "$pattern")" -gt "$seen" ]; do
    if [ $SECONDS -ge "$deadline" ] || ! kill -0 "$vr_app_pid" 2>/dev/null; then fail "waited in vain for \"$pattern\""; fi
    sleep 0.05
  done
}
wait_rows() {
  local expected=$1 query=$2 deadline=$((SECONDS + 20))
  until [ "$(vr_psql -tA -F " " -c "$query")" = "$expected" ]; do
    [ $SECONDS -lt $deadline ] || fail "$query: $(vr_psql -tA -F " " -c "$query"), $expected expected"
    sleep 0.1
  done
}

printf '#!/bin/sh\nPOS_LOG_LEVEL=${E2E_LOG_LEVEL:-info} LD_PRELOAD=%s exec %s\n' "$hid" "$build/pos_app/pos_app" >"$vr_work/register"
chmod +x "$vr_work/register"
vr_launch "$log" "$vr_work/register"
vr_wait_for "$log" "register setup: open" 40 || fail "the register never showed its setup page"
wait_more "devices: 1 listed" 0 30
window=$(xdotool search --onlyvisible --name '^TOVIX$' | head -n 1)
[ -n "$window" ] || fail "no window titled TOVIX"
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 0.5
shot 1-setup
wait_rows "f" "SELECT is_configured FROM pos WHERE device_id = '$device'"

# The store picker over the store field; its first page, then the first store.
tap "${E2E_STORE_FIELD_X:-599}" "${E2E_STORE_FIELD_Y:-288}"
wait_more "paged list: [1-9]" 0 20
sleep 0.5
shot 2-store-picker
tap "${E2E_FIRST_STORE_X:-450}" "${E2E_FIRST_STORE_Y:-371}"
wait_more "getNextPosNo: " 0 20
sleep 0.3
# The scanner's row, then "Confirmation".
tap "${E2E_DEVICE_X:-396}" "${E2E_DEVICE_Y:-501}"
sleep 0.3
shot 3-setup-filled
menus=$(lines "main menu: first frame")
tap "${E2E_CONFIRM_X:-581}" "${E2E_CONFIRM_Y:-859}"
wait_more "register set up as" 0 20
wait_more "main menu: first frame" "$menus" 20
sleep 0.5
shot 4-login-menu

first_store=$(vr_psql -tA -c "SELECT min(id) FROM stores")
number=$(vr_psql -tA -c "SELECT name FROM pos WHERE device_id = '$device'")
wait_rows "t $first_store" "SELECT is_configured, store_id FROM pos WHERE device_id = '$device'"
[ -n "$number" ] || fail "the register has no number"
wait_rows "1" "SELECT count(*) FROM pos WHERE store_id = $first_store AND name = '$number'"
wait_rows "1 4608 1504" "SELECT count(*), max(l.product_id), max(l.vendor_id) FROM pos_peripheral_link l JOIN pos p ON p.id = l.pos_id WHERE p.device_id = '$device'"
echo "PASSED: a new register set up as $number of store $first_store with its scanner; screenshots in $shots"
