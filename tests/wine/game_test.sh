#!/usr/bin/env bash
# game_test.sh direct3d|opengl: the Windows game as a player gets it, with each of Allegro's
# Windows display drivers: unpacked from the zip and started under Wine, the title menu shows
# img_menu.png as the Linux game does, a click on PLAY starts a match, the match runs at 28 to 32
# steps a second (its flips paced at 60 a second whatever the display's refresh), and Quit on
# the end screen ends the game with status 0 and nothing on standard error.
source "$(dirname "$0")/lib.sh"
driver="${1:?usage: game_test.sh direct3d|opengl}"
use_driver "$FRONTLINE_GAME_DIR" "$driver"

xdotool mousemove 1010 750
count_flips
start_game
win=$(game_window)
wait_for_menu "$win" 180
# The menu as the Linux game shows it: every pixel within 8% of the picture's.
matches_picture "$SHOT" img_menu.png 0 || fail "the title menu differs from img_menu.png"
click_play "$win"
wait_for_picture "$win" img_fundo.jpg 60 "$BATTLEFIELD_TOLERANCE"

pace=$(steps_per_second 3) || fail "the steps a second could not be measured"
read -r rate stretches span <<<"$pace"
echo "$driver: $rate steps a second (Wine's count of the flips over $stretches stretches, $span s)"
python3 -c "import sys; sys.exit(not 28 <= float(sys.argv[1]) <= 32)" "$rate" ||
    fail "the match ran at $rate steps a second, not 28 to 32"

wait_for_picture "$win" img_perdeu.png 180
click_quit "$win"
expect_exit_status 0 60 "after quit"
[[ -z "$(game_stderr)" ]] || fail "the game wrote to standard error: $(game_stderr)"
echo "$driver: menu as drawn, play, $rate steps a second, defeat, quit: status 0"
