#!/usr/bin/env bash
# A register's day end to end, as a cashier drives it: the real program on a
# virtual display with a private print server (one receipt printer on a
# loopback socket) and a listed USB scanner. The cashier logs in for the
# opening, keys a float of 10,000 on the keypad, checks the devices (a double
# tap on "Check peripherals" leaves the check-in list waiting), reaches
# the main menu, withdraws 3,000 (pressing the confirmation twice), counts
# 7,001 at the closing (asked about the one yen, goes back), corrects the count
# to 7,000 and closes. The rows are checked in the database after each step;
# screenshots of every page go to BUILD/rendered/end_to_end_day.
#
#   tests/end_to_end/register_day_end_to_end.sh BUILD
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
source "$(dirname "$0")/at_the_till.sh"
source "$(dirname "$0")/day_steps.sh"
till_begin "${1:-build}" end_to_end_day xdotool lpadmin
till_printer "e2e-day-$$"
till_devices
till_launch "main menu: first frame"
till_window

# The opening: its login, then the float on the keypad once its page is drawn.
menus=$(lines "main menu: first frame")
day_await_each 20 "opening page: open" "$(day_page OpeningProcessStorePage)" -- login 150 420
day_keypad 743 303 55 106 10000
shot 1-opening-float
# "Check peripherals", tapped twice in a hurry: the second tap lands where the
# check-in list's "Continue" comes, and never presses it.
lists=$(lines "$(day_page CheckInListPage)")
double_tap 581 917
wait_rows "10000 1" "SELECT exchange_money, count(*) FROM pos WHERE device_id = '$device' GROUP BY exchange_money"

# The check-in list: the scanner and the printer are there.
wait_more "$(day_page CheckInListPage)" "$lists" 20
wait_more "check-in list: check 1 done, 2 of 2 connected" 0 30
shot 2-check-in-list
[ "$(lines "main menu: first frame")" -eq "$menus" ] || fail "the second tap on \"Check peripherals\" pressed \"Continue\""
# "Re Do" numbers a second check; its result alone counts.
tap 417 917
wait_more "check-in list: check 2 done, 2 of 2 connected" 0 30
# "Continue": the main menu.
tap 581 917
wait_more "main menu: first frame" "$menus" 20
shot 3-main-menu

# A withdrawal of 3,000: its login, the options dialog, the page.
day_await "$(day_drawn WithdrawalOptions)" 20 login 620 685
shot 4-withdrawal-options
day_await_each 20 "withdrawal: ready" "$(day_page WithdrawalPage)" -- tap 649 497
day_keypad 641 311 69 135 3000
shot 5-withdrawal-page
# The confirmation pressed twice in a hurry (80 ms apart, however busy the
# machine): one withdrawal is stored, and its notice stays for its own button.
day_await_each 20 "withdrawal: stored" "$(day_drawn BaseDialog)" -- double_tap 583 917
shot 6-withdrawal-stored
wait_rows "1 3000" "SELECT count(*), sum(withdraw_money) FROM withdrawal"
[ "$(lines "saveWithdrawal: a withdrawal is being stored")" -le 1 ] || fail "more than one second press"
# The notice's button closes it.
day_await "$(day_closed BaseDialog)" 10 tap 499 579

# The closing: 5,000 + 2,000 + 1 = 7,001 against an expected 10,000 - 3,000.
menus=$(lines "main menu: first frame")
day_await_each 20 "closing: report read" "$(day_page ClosingProcessPage)" -- login 620 357
day_count_till 7001
shot 7-closing-count
day_await "$(day_drawn ConfirmDialog)" 20 tap 499 927
shot 8-closing-difference
# "Return": nothing is stored; then "C" on the 1-yen row and "Confirmation" again.
day_await "$(day_closed ConfirmDialog)" 10 tap 417 633
[ "$(lines "closing: stored")" -eq 0 ] || fail "the closing was stored after \"Return\""
tap 975 480
tap 499 927
wait_more "closing: stored" 0 20
wait_more "main menu: first frame" "$menus" 20
shot 9-closed
wait_rows "1 7000 0" "SELECT count(*), max(ending_cash), count(*) FILTER (WHERE ending_cash IS NULL) FROM activity_logs"
wait_rows "0" "SELECT count(*) FROM activity_log_user_links WHERE end_working_time IS NULL"
echo "PASSED: opening with a float, devices checked, one withdrawal for two presses, closing counted; screenshots in $shots"
