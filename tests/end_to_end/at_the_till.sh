# Sourced by the end-to-end scripts, not run: the real register on a virtual
# display (scripts/virtual-register), driven as a cashier and a scanner drive
# it, and what the scripts check it with. Everything started is stopped on exit.
#
#   till_begin BUILD SHOTS [TOOL...]  TOOLs checked; a display (else exit 77) and a
#                                     database; screenshots go to BUILD/rendered/SHOTS
#   till_printer NAME                 a private print server whose queue Receipt keeps
#                                     each job as $jobs/job-N once it has arrived whole
#   till_devices                      the listed USB scanner; it and the Receipt queue
#                                     linked to this register ($device)
#   till_launch PATTERN [PREFIX]      the register started (through PREFIX, a command
#                                     it is handed to), waited for until PATTERN
#   till_window                       the window's X, Y, WIDTH and HEIGHT
#   till_open_day                     the opening with a float of 10,000 and its
#                                     check-in list, back to the main menu; its halves
#                                     till_opening_float and till_opening_check
#   till_press BUTTON                 a button a step presses, by name
#   fail, shot, tap, double_tap, tap_settled, settled_since, lines, has_more,
#   wait_more, eventually, wait_until, wait_rows, query, expect_rows, login

till_checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

# A command that fails outside a test of its own ends the script (set -e): it
# says where and what, once, from the script's own shell.
set -E
till_error() {
  [ "$BASH_SUBSHELL" -eq 0 ] || return 0
  echo "FAIL: $(basename "$3") line $2: \"$4\" ended with status $1" >&2
}
trap 'till_error $? $LINENO "${BASH_SOURCE[0]}" "$BASH_COMMAND"' ERR
source "$till_checkout/scripts/virtual-register"

till_printer_pid=
till_cups_name=

# Clearing up is best effort: a step of it that fails is no failure of the run.
till_stop() {
  trap - ERR
  set +e
  [ -n "$till_printer_pid" ] && kill "$till_printer_pid" 2>/dev/null
  [ -n "$till_cups_name" ] && bash "$till_checkout/scripts/cups" destroy "$till_cups_name" >/dev/null 2>&1
  vr_cleanup
}

till_begin() {
  build=$(cd "$1" && pwd -P)
  hid=$(find "$build" -name 'liblisted_hid_devices.so' | head -n 1)
  local tool
  for tool in "${@:3}" "$build/tools/screen_grab" "$build/pos_app/pos_app" "$hid"; do
    command -v "$tool" >/dev/null || { echo "FAIL: ${tool:-liblisted_hid_devices.so} is missing (scripts/setup, then a build)" >&2; exit 1; }
  done
  if ! vr_init "$build"; then
    echo "SKIPPED: no display server can be started; the end-to-end test needs Xvfb"
    exit 77
  fi
  trap till_stop EXIT
  vr_database
  shots="$build/rendered/$2"
  mkdir -p "$shots"
  rm -f "$shots"/*.png "$shots"/*.pdf
  log="$vr_work/register.log"
}

till_printer() {
  till_cups_name=$1
  jobs="$vr_work/jobs"
  mkdir -p "$jobs"
  eval "$(bash "$till_checkout/scripts/cups" start "$till_cups_name")"
  # The printer's device: a socket that keeps the bytes of each connection
  # (one job each) as a file of its own, named once the sender has closed it.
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
  till_printer_pid=$!
  wait_until 60 "the printer's port" test -s "$vr_work/printer.port"
  lpadmin -h "$POS_CUPS_SERVER" -p Receipt -E -v "socket://127.0.0.1:$(cat "$vr_work/printer.port")"
  model=$(lpoptions -h "$POS_CUPS_SERVER" -p Receipt | grep -o "printer-make-and-model='[^']*'" | cut -d"'" -f2) \
    || fail "the print server names no make and model for the queue Receipt (lpoptions -p Receipt)"
  export CUPS_SERVER=$POS_CUPS_SERVER
}

till_devices() {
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
}

fail() { echo "FAIL: $*" >&2; [ -f "$log" ] && { echo "the register's log:" >&2; cat "$log" >&2; }; exit 1; }
shot() {
  local status=0
  "$build/tools/screen_grab" "$shots/$1.png" 10 || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || fail "no screenshot $1"
}
# A tap at per-mille coordinates of the window, as at the till. (No --sync:
# a move to where the pointer already is would wait for a motion that never comes.)
# The press follows the move by 50 ms, as a finger lands: the tap's own pace.
# Its time ($EPOCHREALTIME) and place in pixels are kept for tap_settled.
till_tapped_at=0 till_tapped_x=-1000 till_tapped_y=-1000
tap() {
  till_tapped_x=$((X + WIDTH * $1 / 1000)) till_tapped_y=$((Y + HEIGHT * $2 / 1000))
  xdotool mousemove "$till_tapped_x" "$till_tapped_y" sleep 0.05 click 1
  till_tapped_at=$EPOCHREALTIME
}
# Two taps there, 80 ms apart, as a hurried finger taps.
double_tap() {
  till_tapped_x=$((X + WIDTH * $1 / 1000)) till_tapped_y=$((Y + HEIGHT * $2 / 1000))
  xdotool mousemove "$till_tapped_x" "$till_tapped_y" sleep 0.05 click --repeat 2 --delay 80 1
  till_tapped_at=$EPOCHREALTIME
}
# A tap on a screen that came after the last tap: one within 24 pixels of that
# tap waits out the register's settling time first (settled_since), or the
# register would take it for the second tap of a double tap and drop it.
tap_settled() {
  local dx=$((X + WIDTH * $1 / 1000 - till_tapped_x)) dy=$((Y + HEIGHT * $2 / 1000 - till_tapped_y))
  [ $((dx * dx + dy * dy)) -gt $((24 * 24)) ] || settled_since "$till_tapped_at"
  tap "$1" "$2"
}
# The buttons a fault may strike under, named so that a script presses them
# where the steps do.
till_press() {
  case $1 in
    check-peripherals) tap 581 917 ;; # the opening's, and the check-in list's "Continue"
    check-out) tap 900 880 ;;         # the checkout's "Process Check-Out"
    pay) tap 602 751 ;;               # the cash dialog's "Process pay"
    hold) tap 801 172 ;;              # holds the cart, or brings the held one back
    withdraw) tap 583 917 ;;
    close) tap 499 927 ;;             # the closing's "Confirmation"
    *) fail "no button \"$1\"" ;;
  esac
}
lines() { grep -c -- "$1" "$log" 2>/dev/null || true; }
# True when the log has more than N lines matching PATTERN: has_more PATTERN N
has_more() { [ "$(lines "$1")" -gt "$2" ]; }
# Waits until the command succeeds; false once SECONDS have passed without:
# eventually SECONDS COMMAND...
eventually() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}
# The same, failing with what it waited for: wait_until SECONDS WHAT COMMAND...
wait_until() { eventually "$1" "${@:3}" || fail "waited in vain for $2"; }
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
# Waits until the query's answer is the one expected.
wait_rows() {
  local expected=$1 sql=$2 deadline=$((SECONDS + 20))
  until [ "$(query "$sql")" = "$expected" ]; do
    [ $SECONDS -lt $deadline ] || fail "$sql: $(query "$sql"), $expected expected"
    sleep 0.1
  done
}
# The register drops a second tap near the first that comes within its
# settling time (0.3 s) of that tap and of the screen the first one brought:
# a step that taps the same place on the next screen waits until that time has
# passed since the first tap ($EPOCHREALTIME then), if it has not already.
settled_since() {
  local left
  left=$(awk -v first="$1" -v now="$EPOCHREALTIME" 'BEGIN { d = 0.35 - (now - first); printf "%.3f", (d > 0 ? d : 0) }')
  sleep "$left"
}
# The login dialog opened by a tap at per-mille X Y, and the staff card scanned.
login() {
  local seen drawn
  seen=$(lines "login dialog: open")
  drawn=$(lines "dialog LoginDialog: drawn")
  tap "$1" "$2"
  wait_more "login dialog: open" "$seen" 10
  wait_more "dialog LoginDialog: drawn" "$drawn" 10
  xdotool type --delay 0 "$POS_TEST_STAFF_CODE"
  xdotool key Return
}

till_launch() {
  printf '#!/bin/sh\nPOS_LOG_LEVEL=${E2E_LOG_LEVEL:-info} LD_PRELOAD=%s exec %s%s\n' "$hid" "${2:+$2 }" "$build/pos_app/pos_app" \
    >"$vr_work/register"
  chmod +x "$vr_work/register"
  vr_launch "$log" "$vr_work/register"
  vr_wait_for "$log" "$1" 40 || fail "the register never got to \"$1\""
}

till_window() {
  local window
  window=$(xdotool search --onlyvisible --name '^TOVIX$' | head -n 1)
  [ -n "$window" ] || fail "no window titled TOVIX"
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

till_open_day() {
  till_opening_float
  till_opening_check
}

# The opening's login and, once its page is drawn, its float on the keypad: 1, 00, 00.
till_opening_float() {
  local pages
  pages=$(lines "page OpeningProcessStorePage: drawn")
  login 150 420
  wait_more "page OpeningProcessStorePage: drawn" "$pages" 20
  tap 743 513; tap 824 622; tap 824 622
}

# "Check peripherals", then the check-in list's "Continue", where "Check
# peripherals" was, once the check is done: the main menu.
till_opening_check() {
  local pages menus pressed=$EPOCHREALTIME
  pages=$(lines "page CheckInListPage: drawn")
  till_press check-peripherals
  wait_more "page CheckInListPage: drawn" "$pages" 20
  wait_more "check-in list: check 1 done, 2 of 2 connected" 0 30
  menus=$(lines "main menu: first frame")
  settled_since "$pressed"
  till_press check-peripherals
  wait_more "main menu: first frame" "$menus" 20
}
