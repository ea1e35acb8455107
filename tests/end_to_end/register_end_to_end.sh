#!/usr/bin/env bash
# The register end to end, as a cashier meets it: the real program on a
# virtual display, against a database of its own with the demonstration data
# and the local stand-ins for the vault and the store server. It shows the
# splash page while start-up waits for the vault, reaches the main menu,
# opens the store opening's login and takes a staff code as a scanner types
# it; the login's activity-log rows are then in the database. Its second start
# is of a copy installed by `cmake --install` (as `make install` does), which
# needs nothing of the build folder. Screenshots go to BUILD/rendered/end_to_end.
#
#   tests/end_to_end/register_end_to_end.sh BUILD
# Exit status 77 (skipped) only when no display server can be started.
set -euo pipefail
source "$(dirname "$0")/at_the_till.sh"
till_begin "${1:-build}" end_to_end xdotool

# Seconds until a visible window titled TOVIX exists; its id on stdout.
wait_for_window() {
  local deadline=$((SECONDS + $1)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name '^TOVIX$' 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$vr_app_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# The vault does not answer yet: the register stays on its splash page. The
# vault takes the connection and holds its answer (its stand-in's stall file)
# until the splash is seen, under a request limit that outlasts any wait here.
stall="$(dirname "$(find "$POS_STAND_INS_ROOT" -name stand_ins.env | head -n 1)")/stall-login"
echo 120 >"$stall"
export POS_HTTP_TIMEOUT_MS=300000
vr_launch "$log"
unset POS_HTTP_TIMEOUT_MS
window=$(wait_for_window 30) || { rm -f "$stall"; fail "no window titled TOVIX appeared"; }
shot 1-splash
grep -q "main menu: first frame" "$log" && { rm -f "$stall"; fail "the menu came before the vault answered"; }
rm -f "$stall"

vr_wait_for "$log" "main menu: first frame" 30 || fail "the register never reached its main menu"
shot 2-main-menu

# The store opening's tile, top left of the menu's grid (a tap, as at the till).
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + WIDTH * 15 / 100)) $((Y + HEIGHT * 42 / 100)) click 1
vr_wait_for "$log" "login dialog: open" 10 || fail "the store opening did not ask for a login"
shot 3-login-dialog

# A scanner types the code at under a millisecond a key (X marks the staff
# code's runs of equal digits as automatic repeats, and each still counts),
# then Enter. (A typed newline would be Linefeed, not the Enter key.)
xdotool type --delay 0 "$POS_TEST_STAFF_CODE"
xdotool key Return

rows() {
  vr_psql -tA -v code="$POS_TEST_STAFF_CODE" <<'SQL'
SELECT (SELECT count(*) FROM activity_logs) || ' ' ||
       (SELECT count(*) FROM activity_log_user_links l JOIN up_users u ON u.id = l.user_id
        WHERE u.barcode = :'code' AND l.end_working_time IS NULL);
SQL
}
deadline=$((SECONDS + 20))
until [ "$(rows)" = "1 1" ]; do
  [ $SECONDS -lt $deadline ] || fail "the scanned staff code did not log in: activity-log rows $(rows), one log and one open working period expected"
  sleep 0.1
done
shot 4-after-login
echo "PASSED: splash, main menu, scanned login, activity log; screenshots in $shots"

# Step: the settings role at "Reset". The register starts again; its start-up
# logs out the store opening's login, which has no session yet, and keeps the
# cached configuration. "Reset" asks for a login with the settings role: the
# demonstration's settings code (scripts/sql/demo_data.sql) passes it, and
# the reset then lets go of the cached configuration as well.
settings_code=100000000000013
prefs="$POS_PREFERENCES_DIR/preferences.json"
kill "$vr_app_pid"
wait "$vr_app_pid" 2>/dev/null || true

# This start is the installed copy's: its program finds the plug-in and the
# charts' module beside itself, and maps no file of the build folder.
prefix="$vr_work/installed"
cmake --install "$build" --prefix "$prefix" >"$vr_work/install.log" 2>&1 || { cat "$vr_work/install.log" >&2; fail "cmake --install failed"; }
installed="$prefix/lib/pos_register"
for file in pos_app ime_mode_switch_plugin.so libpos_revenue_charts.so; do
  [ -f "$installed/$file" ] || fail "$file is not installed in $installed"
done
[ -f "$prefix/share/pos_register/env.example" ] || fail "the .env example is not installed"
runpath=$(readelf -d "$installed/pos_app" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN' ] || fail "the installed program's run path is \"$runpath\", not \$ORIGIN"
log="$vr_work/register-again.log"
vr_launch "$log" "$prefix/bin/pos_app"
vr_wait_for "$log" "main menu: first frame" 30 || fail "the installed register did not start"
window=$(wait_for_window 20) || fail "no window titled TOVIX at the second start"
grep -q "input-method plug-in loaded from $installed/ime_mode_switch_plugin.so" "$log" \
  || fail "the installed register did not load the plug-in beside it"
if grep -F "$build/" "/proc/$vr_app_pid/maps"; then fail "the installed register maps files of the build folder"; fi
grep -q '"env_key"' "$prefs" || fail "the start-up's logout threw the cached configuration away"
if grep -q '"key_auth"' "$prefs"; then fail "the start-up kept the login of a register without a session"; fi
shot 5-main-menu-again

# "Reset", left of "Logout" at the menu's bottom right.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + WIDTH * 80 / 100)) $((Y + HEIGHT * 92 / 100)) click 1
vr_wait_for "$log" "login dialog: open for the settings" 10 || fail "\"Reset\" did not ask for a login with the settings role"
xdotool type --delay 5 "$settings_code"
xdotool key Return

reset_done() {
  vr_psql -tA -v code="$settings_code" -v device="$(cat "$POS_DEVICE_ID_FILE")" <<'SQL'
SELECT (SELECT count(*) FROM activity_log_user_links l JOIN up_users u ON u.id = l.user_id
        WHERE u.barcode = :'code') || ' ' ||
       (SELECT count(*) FROM pos WHERE device_id = :'device' AND user_id IS NULL);
SQL
}
deadline=$((SECONDS + 20))
until [ "$(reset_done)" = "1 1" ] && ! grep -q '"env_key"' "$prefs"; do
  [ $SECONDS -lt $deadline ] \
    || fail "the settings code did not reset the register: $(reset_done) (its login, the session ended);" \
      "the preferences hold $(grep -o '"[a-z_]*":' "$prefs" | tr -d '\n')"
  sleep 0.1
done
shot 6-after-reset
echo "PASSED: a second start, of the installed copy, kept the cached configuration; \"Reset\" took the settings role's code"
