#!/usr/bin/env bash
# Without any X display the game says so on standard error and exits with status 1, not with
# a signal.
source "$(dirname "$0")/lib.sh"

err="$WORK_DIR/err.txt"
rc=0
(cd "$FRONTLINE_GAME_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$GAME_BIN") 2>"$err" || rc=$?
[[ "$rc" == 1 ]] || { cat "$err" >&2; fail "exit status $rc without a display, expected 1"; }
grep -q "cannot open the 900x500 game window" "$err" || { cat "$err" >&2; fail "no clear message on standard error"; }
echo "no display: exit status 1 with: $(grep 'game window' "$err")"
