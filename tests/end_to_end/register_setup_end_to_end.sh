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
source "$(dirname "$0")/day_steps.sh"
till_begin "${1:-build}" end_to_end_setup xdotool

# A machine the database has never seen, with the listed USB scanner and no
# print server: the devices are the USB ones alone.
day_new_register
export CUPS_SERVER="$vr_work/no-print-server.sock"

till_launch "register setup: open"
till_window
# The first store from the picker, the scanner's row, "Confirmation".
day_set_up 1

first_store=$(vr_psql -tA -c "SELECT min(id) FROM stores")
number=$(vr_psql -tA -c "SELECT name FROM pos WHERE device_id = '$device'")
wait_rows "t $first_store" "SELECT is_configured, store_id FROM pos WHERE device_id = '$device'"
[ -n "$number" ] || fail "the register has no number"
wait_rows "1" "SELECT count(*) FROM pos WHERE store_id = $first_store AND name = '$number'"
wait_rows "1 4608 1504" "SELECT count(*), max(l.product_id), max(l.vendor_id) FROM pos_peripheral_link l JOIN pos p ON p.id = l.pos_id WHERE p.device_id = '$device'"
echo "PASSED: a new register set up as $number of store $first_store with its scanner; screenshots in $shots"
