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
source "$(dirname "$0")/at_the_till.sh"
till_begin "${1:-build}" end_to_end_setup xdotool

# A machine the database has never seen.
device="e2e-new-register-$$"
echo "$device" >"$vr_work/new-device-id"
export POS_DEVICE_ID_FILE="$vr_work/new-device-id"
# No print server on the machine: the devices are the USB ones alone.
export CUPS_SERVER="$vr_work/no-print-server.sock"
export POS_LISTED_HID_DEVICES="$vr_work/hid-devices"
echo "05e0 1200 S-0001 Demo Scanners|Barcode Scanner" >"$POS_LISTED_HID_DEVICES"

till_launch "register setup: open"
wait_more "devices: 1 listed" 0 30
till_window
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
