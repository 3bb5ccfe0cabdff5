#!/usr/bin/env bash
# A window close ends the game with status 0 wherever it is made: during the intro (the intro
# still plays to its end, then the title menu takes the close), in the title menu, in a match
# and on the end screen. The match and end-screen runs have no sound device at all, and the
# game still plays silently and quits cleanly.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_lib.sh"

expect_clean_exit() {
    local what="$1"
    expect_exit_status 0 60 "after a window close $what"
    [[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error ($what)"
    echo "window close $what: status 0"
}

xdotool mousemove 1010 750

# During the intro, with its first frame on screen (the game is held there at the flip gate):
# the close waits in the queue, the intro goes on to its next frame, then plays out, and the
# title menu takes the close. (A close sent in the instant the window maps, before the game has
# registered the window's events, is lost, as in any Allegro program; no person can close a
# window that fast.)
start_held_game
win=$(game_window)
wait_for_intro "$win" 60
close_window "$win"
gate_step
wait_for_intro "$win" 60
gate_release
expect_clean_exit "during the intro"

# In the title menu.
start_game
win=$(game_window)
wait_for_menu "$win" 90
close_window "$win"
expect_clean_exit "in the title menu"

# In a match (held at the flip gate in its first iteration, so the close cannot come after the
# match has ended) and on the end screen, with no sound device.
export ALSOFT_DRIVERS=none
start_gated_game
win=$(game_window)
wait_for_menu "$win" 90
play_into_held_match "$win"
close_window "$win"
gate_release
expect_clean_exit "in a match (no sound device)"

start_game
win=$(game_window)
wait_for_menu "$win" 90
click_play "$win"
wait_for_picture "$win" img_perdeu.png 120
close_window "$win"
expect_clean_exit "on the end screen (no sound device)"
