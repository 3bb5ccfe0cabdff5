#!/usr/bin/env bash
# A start-up on a system that cannot start one more thread: the picture read-ahead's thread is
# refused (tests/support/refuse_thread.c, preloaded), and the game reads its pictures on its one
# thread instead. It shows the intro, the title menu and a match, says nothing on standard
# error (nothing is wrong with its files) and quits with status 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_lib.sh"
: "${FRONTLINE_REFUSE_THREAD_LIB:?FRONTLINE_REFUSE_THREAD_LIB must name the thread-refusing library}"

refused="$WORK_DIR/refused"
# The intro's first picture held at the flip gate until seen: on a busy machine a look at the
# window can take longer than the intro's backdrop stays.
FRONTLINE_REFUSED_THREADS="$refused" LD_PRELOAD="$FRONTLINE_REFUSE_THREAD_LIB" start_held_game
win=$(game_window)
wait_for_intro "$win"
gate_release
[[ "$(cat "$refused" 2>/dev/null)" == 1 ]] || fail "no thread start was refused"
wait_for_menu "$win" 90
click_play "$win"
wait_for_picture "$win" img_fundo.jpg 60 "$BATTLEFIELD_TOLERANCE"
close_window "$win"
expect_exit_status 0 60 "after a window close in the match"
[[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error"
echo "no second thread: intro, menu and match shown from pictures read on one thread; status 0"
