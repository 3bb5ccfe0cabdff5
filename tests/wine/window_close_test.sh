#!/usr/bin/env bash
# A window close, as by the close button of the window's title bar, ends the Windows game with
# status 0 and nothing on standard error: on the title menu and in a match.
source "$(dirname "$0")/lib.sh"

xdotool mousemove 1010 750
for screen in "the title menu" "a match"; do
    start_game
    win=$(game_window)
    wait_for_menu "$win" 180
    if [[ "$screen" == "a match" ]]; then
        click_play "$win"
        wait_for_picture "$win" img_fundo.jpg 60 "$BATTLEFIELD_TOLERANCE"
    fi
    close_window "$win"
    expect_exit_status 0 60 "after a window close on $screen"
    [[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error on $screen"
    echo "window close on $screen: status 0"
done
