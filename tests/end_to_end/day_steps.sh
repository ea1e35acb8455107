# shellcheck shell=bash
# Sourced after at_the_till.sh, not run: the steps of a register's day as a
# cashier and a scanner drive them. Each step is a shell function that acts
# only by keys and taps, waits until the register has done it (its log line,
# its rows), takes a screenshot of each page it passes (day_shot, numbered in
# the order taken; none when the script sets day_shots=own and takes its own)
# and fails with what it waited for (fail). Taps are at per-mille coordinates
# of the window (tap), on a 1920 x 1080 display. A step's optional SECONDS
# bounds its waits, for registers that are slow under load.
#
#   day_new_register [ID]        a device id (ID, else one of this process) without a
#                                register row, and the listed USB scanner; before
#                                till_launch "register setup: open"
#   day_set_up DEVICES           the setup page: the first store, the first DEVICES
#                                device rows ticked, "Confirmation" tapped twice; the
#                                main menu
#   day_open FLOAT               the opening's login, the float on the keypad, the
#                                devices checked (every one connected); the main menu
#   day_checkout                 the checkout's login; the empty checkout
#   day_scan CODE [DELAY]        a code typed as a scanner types it (DELAY ms a key), Enter;
#                                its Enter's time in $day_scanned_at
#   day_add CODE ROWS [DELAY [SECONDS]]  a scan, waited for until the cart has ROWS rows
#   day_member CODE [SECONDS]    a member card scanned, waited for
#   day_change_price ROW PRICE   the ROWth row from the top, its price before tax changed
#   day_change_quantity ROW N    the ROWth row from the top, its quantity changed
#   day_negotiate ROW PRICE      the ROWth row's price negotiated for the cart's member
#   day_hold / day_restore ROWS  the cart held (the cart empties) / restored (ROWS rows)
#   day_pay_cash KEYS [SECONDS]  "Process Check-Out", cash, KEYS on the keypad (an
#                                amount, or keys such as "2 0 00"), "Process pay";
#                                the order's code in $day_order. Its parts:
#     day_cash_dialog [SECONDS]    "Process Check-Out", cash: the dialog's keypad
#     day_cash_keyed KEYS [SECONDS]  the amount keyed, shown by the dialog
#     day_pay_stored [SECONDS]     "Process pay", the order stored
#   day_leave_checkout           the empty checkout left for the main menu
#   day_withdraw KEYS            a withdrawal, its notice closed; the main menu. Its
#                                parts: day_withdrawal_keyed KEYS, day_withdrawal_stored
#   day_close COUNT              the closing with a cash count of COUNT yen in the
#                                fewest notes and coins, stored at the first press.
#                                Its parts: day_closing_counted COUNT, day_closing_stored COUNT
#   day_receipt ORDER            the receipt of ORDER among the printed jobs: its text
#                                in $shots/receipt-ORDER.txt, its barcode read back
#   day_printed                  true once every job the print server took is at the printer
#   day_in_order FILE TEXT...    fails unless FILE holds the TEXTs in this order

day_step=0
day_shot() {
  day_step=$((day_step + 1))
  shot "$(printf '%02d' "$day_step")-$1"
}
# A step's own screenshot, left to the script when day_shots=own.
day_step_shot() { [ "${day_shots:-all}" = own ] || day_shot "$1"; }

# Runs the command, then waits until the log has one more line matching PATTERN.
day_await() {
  local pattern=$1 seconds=$2 seen
  seen=$(lines "$pattern")
  "${@:3}"
  wait_more "$pattern" "$seen" "$seconds"
}

# Runs the command after "--", then waits until the log has one more line
# matching each PATTERN: day_await_each SECONDS PATTERN... -- COMMAND...
day_await_each() {
  local seconds=$1 patterns=() seen=() i
  shift
  while [ "$1" != -- ]; do
    patterns+=("$1")
    seen+=("$(lines "$1")")
    shift
  done
  shift
  "$@"
  for i in "${!patterns[@]}"; do wait_more "${patterns[i]}" "${seen[i]}" "$seconds"; done
}

# The register logs each dialog's "dialog CLASS: open", its first frame
# ("dialog CLASS: drawn") and its end ("dialog CLASS: closed"), and a page's
# first frame after it is placed or uncovered ("page ROUTE: drawn"). A step
# taps what a dialog or page shows once that frame is drawn, naming it: the
# busy overlays are dialogs too. A screenshot waits for nothing more:
# screen_grab waits until the screen is drawn and still.
day_drawn() { echo "dialog $1: drawn"; }
day_closed() { echo "dialog $1: closed"; }
day_page() { echo "page $1: drawn"; }

# KEYS tapped on a numeric keypad whose "7" is centred at X7 Y7 and whose
# keys are DX and DY apart (7 8 9 / 4 5 6 / 1 2 3 / 0 00, the "00" key as wide
# as two). KEYS: digits, a key each, or keys with blanks between ("2 0 00").
day_keypad() {
  local x7=$1 y7=$2 dx=$3 dy=$4 keys=$5 key row halves
  [[ $keys == *" "* ]] || keys=$(grep -o . <<<"$keys")
  for key in $keys; do
    case $key in
      0) row=3 halves=0 ;;
      00) row=3 halves=3 ;;
      [1-9]) row=$((2 - (key - 1) / 3)) halves=$(((key - 1) % 3 * 2)) ;;
      *) fail "\"$key\" is not on the keypad" ;;
    esac
    tap $((x7 + halves * dx / 2)) $((y7 + row * dy))
  done
}

day_new_register() {
  device=${1:-e2e-new-register-$$}
  echo "$device" >"$vr_work/device-id-$device"
  export POS_DEVICE_ID_FILE="$vr_work/device-id-$device"
  export POS_LISTED_HID_DEVICES="$vr_work/hid-devices"
  echo "05e0 1200 S-0001 Demo Scanners|Barcode Scanner" >"$POS_LISTED_HID_DEVICES"
}

day_set_up() {
  local devices=$1 row
  wait_more "devices: $devices listed" 0 30
  day_step_shot setup
  wait_rows "f" "SELECT is_configured FROM pos WHERE device_id = '$device'"
  # The store picker over the store field; its first page drawn, then the
  # first store, whose pick closes the picker and reads the register's number.
  day_await "paged list: [1-9][0-9]* rows drawn" 20 tap 599 288
  day_step_shot setup-store-picker
  day_await "getNextPosNo: " 20 tap 450 371
  for row in $(seq 0 $((devices - 1))); do tap 396 $((501 + row * 68)); done
  day_step_shot setup-filled
  # "Confirmation", tapped twice in a hurry: the register is set up once, and
  # the main menu shows the notice that the store is logged in.
  local menus notices
  menus=$(lines "main menu: first frame")
  notices=$(lines "$(day_drawn ConfirmDialog)")
  double_tap 581 859
  wait_more "register set up as" 0 20
  wait_more "main menu: first frame" "$menus" 20
  wait_more "$(day_drawn ConfirmDialog)" "$notices" 20
  day_step_shot setup-done
  [ "$(lines "register set up as")" -eq 1 ] || fail "a double tap on \"Confirmation\" set the register up twice"
  wait_rows "t" "SELECT is_configured FROM pos WHERE device_id = '$device'"
  # The notice's "Return".
  day_await "$(day_closed ConfirmDialog)" 10 tap 417 590
}

day_open() {
  local float=$1 menus checks checked pressed
  menus=$(lines "main menu: first frame")
  day_await_each 20 "opening page: open" "$(day_page OpeningProcessStorePage)" -- login 150 420
  day_keypad 743 303 55 106 "$float"
  day_step_shot opening-float
  # "Check peripherals": the float is stored, the check-in list checks.
  checks=$(lines "check-in list: check [0-9]* done")
  pressed=$EPOCHREALTIME
  day_await "$(day_page CheckInListPage)" 20 till_press check-peripherals
  wait_rows "$float" "SELECT exchange_money FROM pos WHERE device_id = '$device'"
  wait_more "check-in list: check [0-9]* done" "$checks" 30
  checked=$(grep -o "check-in list: check [0-9]* done, [0-9]* of [0-9]* connected" "$log" | tail -n 1) \
    || fail "the log has no \"check-in list: check N done, N of N connected\" line"
  [[ $checked =~ ([0-9]+)\ of\ ([0-9]+)\ connected ]] && [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] \
    || fail "a device is not connected: \"$checked\""
  day_step_shot opening-check-in-list
  # "Continue", where "Check peripherals" was.
  settled_since "$pressed"
  till_press check-peripherals
  wait_more "main menu: first frame" "$menus" 20
  day_step_shot main-menu-opened
}

day_checkout() {
  day_await_each 20 "checkout: ready" "$(day_page CheckoutPage)" -- login 383 357
  day_step_shot checkout
}

day_scan() {
  xdotool type --delay "${2:-0}" "$1"
  xdotool key Return
  day_scanned_at=$EPOCHREALTIME
}

day_add() { day_await "checkout: $2 rows" "${4:-10}" day_scan "$1" "${3:-0}"; }

day_member() { day_await "checkout: member [0-9]* is the cart's" "${2:-10}" day_scan "$1"; }

# Opens the product actions of the ROWth cart row from the top and picks
# the option at per-mille X (price 174, quantity 391, negotiation 825), whose
# dialog is DIALOG: each tap waits for the dialog it opens.
day_row_action() {
  day_await "$(day_drawn ProductActionOptions)" 10 tap 200 $((256 + ($1 - 1) * 36))
  day_await "$(day_drawn "$3")" 10 tap "$2" 549
}

day_change_price() {
  day_row_action "$1" 174 ChangePriceDialog
  day_keypad 664 334 54 106 "$2"
  day_step_shot change-price
  # "Next".
  day_await_each 10 "checkout: a changed row is applied" "$(day_closed ChangePriceDialog)" -- tap 581 807
}

day_change_quantity() {
  day_row_action "$1" 391 ChangeQuantityDialog
  day_keypad 705 365 40 79 "$2"
  day_step_shot change-quantity
  # "Confirmation".
  day_await_each 10 "quantity dialog: closed with " "$(day_closed ChangeQuantityDialog)" -- tap 596 758
}

day_negotiate() {
  local forms
  forms=$(lines "showDialog: ")
  day_row_action "$1" 825 NegotiatingInfoForm
  wait_more "showDialog: " "$forms" 10
  day_step_shot negotiation-form
  # "Contract price" shows the keypad; "Next" stores the price and a notice says so.
  day_await "negotiation: the price keypad is shown" 10 tap 583 821
  day_keypad 586 325 54 106 "$2"
  day_step_shot negotiation-price
  day_await_each 20 "checkout: the negotiated price of " "$(day_drawn BaseDialog)" -- tap 583 821
  day_step_shot negotiation-stored
  # The notice's button.
  day_await "$(day_closed BaseDialog)" 10 tap 499 581
}

day_hold() {
  day_await "checkout: 0 rows" 20 till_press hold
  wait_rows "1" "SELECT count(*) FROM reserved"
  day_step_shot held
}

day_restore() {
  day_await "checkout: $1 rows" 20 till_press hold
  wait_rows "0" "SELECT count(*) FROM reserved"
  day_step_shot restored
}

day_pay_cash() {
  local emptied closed
  day_cash_dialog "${2:-}"
  day_cash_keyed "$1" "${2:-}"
  # "Process pay": stored, printed, the cart empty again and the cash dialog gone.
  emptied=$(lines "checkout: 0 rows")
  closed=$(lines "$(day_closed CashMethodDialog)")
  day_pay_stored "${2:-}"
  wait_more "checkout: 0 rows" "$emptied" "${2:-20}"
  wait_more "$(day_closed CashMethodDialog)" "$closed" "${2:-20}"
  day_step_shot paid
}

day_cash_dialog() {
  day_await_each "${1:-20}" "payment method selection: open" "$(day_drawn SelectPaymentMethodDialog)" -- \
    till_press check-out
  day_step_shot payment-method-selection
  # Cash; its dialog is ready once it is drawn and has read the cash method.
  day_await_each "${1:-10}" "cashMethod: " "$(day_drawn CashMethodDialog)" -- tap 300 400
}

day_cash_keyed() {
  day_await "message ${1// /}\$" "${2:-10}" day_keypad 570 347 40 79 "$1"
  day_step_shot cash-received
}

day_pay_stored() {
  local stored
  stored=$(lines "order [0-9]* stored")
  till_press pay
  wait_more "order [0-9]* stored" "$stored" "${1:-20}"
  day_order=$(grep -o "order [0-9]* stored" "$log" | tail -n 1 | cut -d " " -f 2) \
    || fail "the log has no \"order N stored\" line"
}

day_leave_checkout() {
  day_await_each 10 "checkout: left with 0 rows" "$(day_page MainMenuPage)" -- tap 45 48
  day_step_shot main-menu
}

day_withdraw() {
  day_withdrawal_keyed "$1"
  day_withdrawal_stored
}

day_withdrawal_keyed() {
  day_await "$(day_drawn WithdrawalOptions)" 20 login 620 685
  day_step_shot withdrawal-options
  day_await_each 20 "withdrawal: ready" "$(day_page WithdrawalPage)" -- tap 649 497
  day_keypad 641 311 69 135 "$1"
  day_step_shot withdrawal
}

day_withdrawal_stored() {
  day_await_each 20 "withdrawal: stored" "$(day_drawn BaseDialog)" -- till_press withdraw
  day_step_shot withdrawal-stored
  # The notice's button.
  day_await "$(day_closed BaseDialog)" 10 tap 499 579
}

# COUNT in the fewest notes and coins, each one a tap on its row's "+".
day_count_till() {
  local amount=$1 row=0 value _
  for value in 10000 5000 2000 1000 500 100 50 10 5 1; do
    for _ in $(seq 1 $((amount / value))); do tap 849 $((152 + row * 364 / 10)); done
    amount=$((amount % value))
    row=$((row + 1))
  done
}

day_close() {
  day_closing_counted "$1"
  day_closing_stored "$1"
}

day_closing_counted() {
  day_await_each 20 "closing: report read" "$(day_page ClosingProcessPage)" -- login 620 357
  day_step_shot closing
  day_count_till "$1"
  day_step_shot closing-count
}

day_closing_stored() {
  local menus stored
  menus=$(lines "main menu: first frame")
  # "Confirmation" once: a count that equals the till is stored without a question.
  stored=$(lines "closing: stored")
  till_press close
  local deadline=$((SECONDS + 20))
  until [ "$(lines "closing: stored")" -gt "$stored" ]; do
    if [ $SECONDS -ge $deadline ]; then
      day_shot closing-not-stored
      fail "the closing of a count of $1 was not stored at its first press (a question about a difference?)"
    fi
    sleep 0.1
  done
  wait_more "main menu: first frame" "$menus" 20
  day_step_shot closed
}

# Fails unless the text holds the fragments in this order; white space is
# ignored and compatibility forms are folded (the PDF's text has radicals).
day_in_order() {
  python3 - "$@" <<'PY'
import sys, unicodedata
def fold(text):
    return "".join(unicodedata.normalize("NFKC", text).split())
text = fold(open(sys.argv[1], encoding="utf-8").read())
at = 0
for fragment in sys.argv[2:]:
    found = text.find(fold(fragment), at)
    if found < 0:
        sys.exit('"%s" is missing after position %d of %s' % (fragment, at, sys.argv[1]))
    at = found + len(fold(fragment))
PY
}

# The printed documents among the jobs (the device check sends bytes of its own).
day_documents() {
  local job
  for job in "$jobs"/job-*; do
    [ -f "$job" ] && [ "$(head -c 5 "$job")" = "%PDF-" ] && echo "$job"
  done
  return 0
}

# True once the print server holds no job it has not passed on to the printer
# and the printer has kept each job it took whole.
day_printed() {
  local queued
  queued=$(lpstat -h "$POS_CUPS_SERVER" -o Receipt) || return 1
  [ -z "$queued" ] && ! compgen -G "$jobs/*.part" >/dev/null
}

day_receipt() {
  local order=$1 job found='' deadline=$((SECONDS + 20))
  until [ -n "$found" ]; do
    for job in $(day_documents); do
      pdftotext -layout "$job" "$vr_work/receipt.txt" 2>/dev/null || continue
      grep -q "$order" "$vr_work/receipt.txt" && found=$job
    done
    [ -n "$found" ] && break
    [ $SECONDS -lt $deadline ] || fail "no receipt of order $order reached the printer"
    sleep 0.2
  done
  cp "$found" "$shots/receipt-$order.pdf"
  pdftotext -layout "$found" "$shots/receipt-$order.txt"
  # A receipt printer prints at 203 dpi; the order code reads at 300.
  rm -f "$shots/receipt-$order"-*.png
  pdftoppm -png -r 300 "$found" "$shots/receipt-$order"
  local codes
  codes=$(zbarimg --quiet --raw "$shots/receipt-$order"-*.png 2>/dev/null || true)
  [ "$codes" = "$order" ] || fail "the receipt's barcode reads \"$codes\", the order code $order expected"
}
