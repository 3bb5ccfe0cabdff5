#!/usr/bin/env bash
# The game's own pace, in real time: under Xvfb, whose display shows each flip at once (it has
# no refresh to sync to), a match takes 30 steps a second, the title menu, left alone, leaves
# the processor alone, and a click behind a stream of mouse moves is answered at once. The game
# runs on its own clock here (GAME_PACE=real: no standing pace clock), so its pacing code is
# what is tried; the flip gate only counts its flips.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/screens_lib.sh"
source "$here/pace_lib.sh"

start_counted_game
win=$(game_window)
wait_for_menu "$win"

# The menu, left alone for 5 seconds: the game polls its event queue all the while, resting
# between looks. About 3% of a core here, nearly all of it the music's decoding and mixing; the
# bound leaves room for a busy machine (a poll that never rests takes 85%; bench/pace_cpu.py
# gives the exact figures).
read -r idle _ _ <<<"$(over 5)"
echo "idle title menu: $idle% of a core (music included)"
python3 -c "import sys; sys.exit(not float(sys.argv[1]) < 10)" "$idle" ||
    fail "the idle title menu took $idle% of a core; it should rest while it waits for a click"

# A mouse reports its moves faster than the pace shows pictures (125 to 1000 a second), and the
# menu draws and flips once per event: it must go on to the next event rather than wait to show
# each picture in turn. 600 moves, then a click on CREDITS: taken at 60 a second they would hold
# the click back for 10 s; handled as they come, the credits page shows in a second or two.
moves=()
for ((i = 0; i < 600; i++)); do
    moves+=(mousemove --window "$win" $((100 + i % 200)) $((100 + i * 7 % 200)))
done
xdotool "${moves[@]}"
click_credits "$win"
sent=$SECONDS
wait_for_picture "$win" img_creditos.png 5
echo "credits page shown $((SECONDS - sent)) s after a click behind 600 mouse moves"
click_back "$win"
wait_for_menu "$win"

click_play "$win"
wait_for_picture "$win" img_fundo.jpg 60 "$BATTLEFIELD_TOLERANCE"
expect_match_pace "left alone"

close_window "$win"
expect_exit_status 0 30 "after a window close in a match"
echo "pace: the idle menu at $idle% of a core, a match at $MATCH_RATE steps a second, closed: status 0"
