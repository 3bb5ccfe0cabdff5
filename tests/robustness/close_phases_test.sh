#!/usr/bin/env bash
# A window close on the credits page ends the game with status 0. (Closes during the intro, in
# the title menu, in a match and on the end screen are made by tests/desktop/window_close_test.sh;
# the sanitizer build runs that test too.)
source "$(dirname "$0")/../desktop/lib.sh"
source "$(dirname "$0")/../desktop/screens_lib.sh"
source "$(dirname "$0")/robustness_lib.sh"

start_game
win=$(game_window)
wait_for_menu "$win" 90
click_credits "$win"
wait_for_picture "$win" img_creditos.png 30
close_window "$win"
expect_clean_end "after a window close on the credits page" 60
[[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error"
echo "robustness close-on-credits: 1 tried, 1 survived"
