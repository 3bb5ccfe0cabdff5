#!/usr/bin/env bash
# The play button answers on the credits page too, and the credits page draws it: from the
# credits page, a click on the PLAY button it shows starts a match.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_lib.sh"

xdotool mousemove 1010 750
start_gated_game
win=$(game_window)
wait_for_menu "$win" 90
click_credits "$win"
wait_for_picture "$win" img_creditos.png 60
# The click lands where the credits page itself shows PLAY, drawn as on the title menu: the
# play button's rectangle, less a 10-pixel margin, looks the same on both pages.
/usr/bin/convert "$ASSET_DIR/img_menu.png" "$WORK_DIR/menu.png"
regions_match "$SHOT" "$WORK_DIR/menu.png" $((MENU_PLAY_BUTTON_LEFT + 10)) $((MENU_PLAY_BUTTON_TOP + 10)) \
    $((MENU_PLAY_BUTTON_RIGHT - MENU_PLAY_BUTTON_LEFT + 1 - 20)) $((MENU_PLAY_BUTTON_BOTTOM - MENU_PLAY_BUTTON_TOP + 1 - 20)) ||
    fail "the credits page shows no PLAY button like the title menu's"
play_into_held_match "$win" # held in the match's first iteration, before it can end
close_window "$win"
gate_release
expect_exit_status 0 60 "after a window close in the match"
[[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error"
echo "credits play: credits page, its PLAY button, a match, window close: status 0"
