#!/usr/bin/env bash
# A start on a busy machine, on the game's own clock: with both cores kept busy by compression
# jobs and no input at all (the pointer rests outside the window), the intro's first picture and
# then the title menu show, every time over five starts. The title menu's first picture comes
# right after the intro's last black fade, and then the menu waits for a click: a picture that
# the pacing drew but did not show there would leave the window black until the player moves
# the mouse. Prints how long each start took to its intro and to its menu.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/screens_lib.sh"
source "$here/pace_lib.sh"

STARTS=5
xdotool mousemove 1010 750
load_machine
for ((run = 1; run <= STARTS; run++)); do
    # The intro's first picture is held on screen at the flip gate until it has been seen: on a
    # busy machine a look (a screenshot and its comparisons) can take longer than the intro's
    # backdrop stays. The gate then lets the game run free.
    started=$EPOCHREALTIME
    start_held_game
    intro=$(since_ms "$started")
    win=$(game_window)
    wait_for_intro "$win" 30
    released=$EPOCHREALTIME
    gate_release
    # The intro lasts about 6 s, and longer on a busy machine: the limit is its five times over.
    wait_for_menu "$win" 30
    menu=$(since_ms "$released")
    echo "start $run: the intro's first picture after $intro ms, the title menu $menu ms after it was let go (load $(cut -d' ' -f1 /proc/loadavg))"
    close_window "$win"
    expect_exit_status 0 30 "after a window close on the title menu (start $run)"
done
unload_machine
echo "start under load: $STARTS starts without input, each showed the intro and then the title menu"
