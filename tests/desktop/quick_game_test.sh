#!/usr/bin/env bash
# The real game shows itself, quickly enough for the quick tier: its window is 900x500, the
# intro plays on it, the title menu follows, PLAY leads to the battlefield, and a close ends the
# game with status 0 and nothing on standard error. The pacing's clock stands still but for its
# own sleeps (lib.sh), so the menu and the match draw as fast as the game can; the intro's rests
# keep their real length, a few seconds in all. A game that never flips never reaches the flip
# gate that holds its first frame, and a window of another size is named. That the win and the
# lose pictures come from their own files is checked in the same tier through the stage's handles
# (loading/loaded_files_test.cpp), without playing a match to its end.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_lib.sh"

# The pointer rests outside the window, so no mouse event can make the menu draw itself.
xdotool mousemove 1010 750
# Held at the flip gate after its first flip, the intro's first frame on screen.
start_held_game
win=$(game_window)
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ "${WIDTH}x${HEIGHT}" == 900x500 ]] || fail "the window is ${WIDTH}x${HEIGHT}, expected 900x500"
wait_for_intro "$win" 20
gate_release
wait_for_menu "$win" 30
click_play "$win"
wait_for_picture "$win" img_fundo.jpg 30 "$BATTLEFIELD_TOLERANCE"
close_until_gone "$win"
expect_exit_status 0 20 "after the window's close in a match"
[[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error"
echo "quick game: a 900x500 window, the intro, the title menu, PLAY to the battlefield, closed: status 0"
