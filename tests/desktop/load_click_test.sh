#!/usr/bin/env bash
# A click after a mouse that never rested, on a busy machine, on the game's own clock: both
# cores kept busy by compression jobs, the pointer moved over the window 1000 times a second
# (as a gaming mouse reports) from the window's first appearance through the whole intro, then,
# as soon as the title menu shows, a click on CREDITS: the credits page shows within a second.
# The intro takes no input, so its moves wait in the game's queue, some 6000 of them, ahead of
# the click; the menu must not make the player wait for each to be drawn.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/screens_lib.sh"
source "$here/pace_lib.sh"

load_machine
start_game
win=$(game_window)
# The moves begin before the intro's first picture, and the menu comes only after the intro.
start_moves "$win" 1000
wait_for_menu "$win" 60
stop_moves
# The probe watches the button's rectangle, which the credits page draws over; the limit lets a
# late answer be measured rather than only found late.
answer=$(time_button "$win" MENU_CREDITS_BUTTON 30)
read -r ms looks resolution <<<"$answer"
wait_for_picture "$win" img_creditos.png 10
echo "credits page shown $ms ms after the click (to the first of $looks looks that showed it; looks at most $resolution ms apart)"
python3 -c "import sys; sys.exit(not float(sys.argv[1]) <= 1000)" "$ms" ||
    fail "the credits page showed $ms ms after a click behind the intro's mouse moves, not within a second"
unload_machine
close_window "$win"
expect_exit_status 0 30 "after a window close on the credits page"
echo "click under load: the credits page $ms ms after a click behind 1000 moves a second through the intro, closed: status 0"
