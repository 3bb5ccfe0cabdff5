#!/usr/bin/env bash
# The game opens its window under a real X server and ends with status 0 when the window is
# asked to close.
source "$(dirname "$0")/lib.sh"

start_game
win=$(game_window)
# Keep asking: a close made before the game drains its queue is taken later, never lost.
rc=""
for i in $(seq 1 60); do
    close_window "$win" 2>/dev/null || true
    if ! kill -0 "$GAME_PID" 2>/dev/null; then break; fi
    sleep 0.5
done
rc=$(wait_exit 10)
[[ "$rc" == 0 ]] || fail "exit status $rc after a window close, expected 0"
echo "smoke: window opened and closed with status 0"
