# Helpers of the end-to-end scripts; they run inside scripts/wine-session.
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
set -u
gelmo_choose_wine

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi
}
finish() { [ "$failures" = 0 ] && echo "all checks passed" || echo "$failures check(s) failed"; exit $((failures > 0)); }

# Seconds since the epoch, with fractions.
now() { date +%s.%N; }
elapsed_below() { awk -v a="$1" -v b="$2" -v limit="$3" 'BEGIN { exit !(b - a < limit) }'; }

# Waits for a top-level window with exactly this caption; prints its X id.
wait_window() { gelmo_wait_window "^$1\$" "${2:-30}"; }

# A script stopped at its time limit cannot end the programs it started, and
# their windows would stand in front of the next script's: each script starts
# with none running.
gelmo_end_programs

# The Unix path of a folder that Windows names by a variable (TEMP, LOCALAPPDATA).
windows_folder() {
  "$GELMO_WINE_LOADER" winepath -u "$("$GELMO_WINE_LOADER" cmd /c "echo %$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null |
    sed 's#/$##'
}

# A folder made unwritable, as the root of drive C is for a standard user on
# Windows: chattr +i stops even root from making files in it.  The folders
# locked are unlocked when the script ends, and when the next one starts
# (a script stopped at its time limit cannot).
locked_list=$GELMO_BUILD/e2e-locked-folders
lock_folder() { echo "$1" >>"$locked_list"; chattr +i "$1" 2>/dev/null; }
unlock_folders() {
  [ -f "$locked_list" ] || return 0
  while IFS= read -r folder; do chattr -i "$folder" 2>/dev/null; done <"$locked_list"
  rm -f "$locked_list"
}
unlock_folders

# Where a window is and how big: "x y width height".
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# Waits up to $2 seconds for process $1 to end; true if it did.
wait_gone() {
  local i
  for ((i = 0; i < $2 * 20; i++)); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  return 1
}

# Escape held down in a window, then let go.  The key-up also goes through the
# X server's own keyboard, so that Wine does not keep Escape down for the next
# window to see.
escape_down() { xdotool keydown --window "$1" Escape; }
escape_up() { xdotool keyup --window "$1" Escape 2>/dev/null; xdotool keyup Escape 2>/dev/null; true; }
