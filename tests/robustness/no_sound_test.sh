#!/usr/bin/env bash
# No sound device: the game plays silent and quits cleanly. The sound library is given no
# driver (ALSOFT_DRIVERS=none, and no PulseAudio server), so the audio start-up fails; the game
# then never opens its music, which a run with a working (null) device shows it does. The silent
# run goes through the title menu, the credits, a match, the end screen, a replay and a second
# match, and a window close ends it with status 0 and nothing on standard error.
# (Without any X display the game exits with status 1 and a clear message: no_display_test.sh
# in tests/desktop checks that.)
source "$(dirname "$0")/../desktop/lib.sh"
source "$(dirname "$0")/../desktop/screens_lib.sh"
source "$(dirname "$0")/robustness_lib.sh"

# With a device: both pieces are open for streaming once the title menu is up.
ALSOFT_DRIVERS=null start_game
win=$(game_window)
wait_for_menu "$win" 90
music=$(open_music_files)
[[ "$music" == *musicaJogo.ogg* && "$music" == *musicaMenu.ogg* ]] ||
    fail "with a sound device the music files should be open, found: ${music:-none}"
close_window "$win"
expect_clean_end "after a window close with a sound device" 60

# Without one.
ALSOFT_DRIVERS=none PULSE_SERVER=unix:/nonexistent start_game
win=$(game_window)
wait_for_menu "$win" 90
music=$(open_music_files)
[[ -z "$music" ]] || fail "without a sound device the game opened its music: $music"
click_credits "$win"
wait_for_picture "$win" img_creditos.png 30
click_back "$win"
wait_for_menu "$win" 30
click_play "$win"
wait_for_money "$win" 60
wait_for_picture "$win" img_perdeu.png 120
click_replay "$win"
wait_for_running_match "$win" 60
close_window "$win"
expect_clean_end "after a window close without a sound device" 60
[[ ! -s "$GAME_STDERR" ]] || fail "the silent game wrote to standard error"
echo "robustness no-sound-device: 1 tried, 1 survived (audio start-up failed, no music opened; menu, credits, match, end screen, replay, match, close: status 0)"
