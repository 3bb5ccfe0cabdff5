#!/usr/bin/env bash
# The whole run with real clicks: the intro plays, the title menu appears without any mouse
# movement, credits and back, play, a match the computer wins while the player buys nothing,
# the lose picture, replay into a new match that starts with money 0, both bases at 10000 and
# the time at 0:0, and quit from the next end screen with exit status 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_lib.sh"

reference="$WORK_DIR/reference.png"
hud_reference "$reference"

# The pointer rests outside the window, so no mouse event can make the menu draw itself.
xdotool mousemove 1010 750
start_held_game
win=$(game_window)
wait_for_intro "$win" # held on its first frame
gate_release
wait_for_menu "$win" 90
click_credits "$win"
wait_for_picture "$win" img_creditos.png 60
click_back "$win"
wait_for_menu "$win" 90
play_into_held_match "$win"
gate_release

# The first frame after replay is caught at the flip gate: the game is held on the lose
# picture, the click waits in its queue, and the game is let through one flip at a time until
# the picture changes. Both frames of the first iteration show the match start.
wait_for_picture "$win" img_perdeu.png 120
gate_hold
click_replay "$win"
step_past_picture "$win" img_perdeu.png "$WORK_DIR/after-replay.png"
gate_release
matches_picture "$WORK_DIR/after-replay.png" img_fundo.jpg "$BATTLEFIELD_TOLERANCE" ||
    fail "replay did not lead to the battlefield"
shows_match_start "$WORK_DIR/after-replay.png" "$reference" ||
    fail "the first frame after replay is not a new match with money 0, bases 10000 and time 0:0"

wait_for_picture "$win" img_perdeu.png 120
click_quit "$win"
expect_exit_status 0 60 "after quit"
[[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error"
echo "screens flow: intro, menu, credits, back, play, defeat, replay to a fresh match, quit: status 0"
