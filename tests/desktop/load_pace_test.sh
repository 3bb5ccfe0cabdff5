#!/usr/bin/env bash
# A match on a busy machine, on the game's own clock: with both cores kept busy by compression
# jobs, the match still takes 30 steps a second within 5%, as desktop/pace_test.sh finds with the
# machine to itself. The game needs about a quarter of a core for it, and its flips are due on
# a schedule, so a wake-up that a busy processor makes late is made up by the next flip.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/screens_lib.sh"
source "$here/pace_lib.sh"

xdotool mousemove 1010 750
load_machine
start_counted_game
win=$(game_window)
wait_for_menu "$win" 60
click_play "$win"
wait_for_picture "$win" img_fundo.jpg 60 "$BATTLEFIELD_TOLERANCE"
expect_match_pace "with both cores busy"
unload_machine
close_window "$win"
expect_exit_status 0 30 "after a window close in a match"
echo "pace under load: a match at $MATCH_RATE steps a second with both cores busy, closed: status 0"
