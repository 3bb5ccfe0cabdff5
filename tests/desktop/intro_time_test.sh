#!/usr/bin/env bash
# The intro's length on the game's own clock: from the first step of its first fade to the title
# menu (two fades out, one fade in and the title's hold between them), it takes the title's rest
# and one flip a fade step, the figure its own constants give (screens/IntroSequence.h and the
# pace's flips a second, through the screen places file), within 5%. Each fade step is a flip
# and a 5 ms rest, which the pace folds into the flip's time; a step that took a flip and a
# rest, or two flips, would make the intro a fifth to a third longer.
#
# The strip left of the animation frames shows the backdrop until the first fade step turns it
# black, and the title menu is the last picture it shows; the input probe looks at it once a
# millisecond from the intro's first picture, held at the flip gate until the probe has it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/screens_lib.sh"
source "$here/pace_lib.sh"

figure=$(python3 -c "import sys; print(round(1e3 * (float(sys.argv[1]) + int(sys.argv[2]) / int(sys.argv[3]))))" \
    "$INTRO_TITLE_REST" "$INTRO_FADE_STEPS" "$FLIPS_PER_SECOND")
# The strip stays still through the title's hold: the probe waits twice that before it takes its
# last change for the menu.
quiet=$(python3 -c "import sys; print(2 * float(sys.argv[1]))" "$INTRO_TITLE_REST")

xdotool mousemove 1010 750
start_held_game
win=$(game_window)
"$FRONTLINE_INPUT_PROBE" changes "$win" 0 0 "$INTRO_FRAME_X" 500 "$quiet" 60 >"$WORK_DIR/changes" &
probe=$!
HELPER_PIDS+=("$probe")
# The probe's first look is its reference: the intro's first picture, still held.
end=$((SECONDS + 30))
until [[ -s "$WORK_DIR/changes" ]]; do
    ((SECONDS < end)) && kill -0 "$probe" 2>/dev/null || fail "the input probe did not take its first look"
    sleep 0.01
done
gate_release
wait "$probe" || fail "the strip left of the intro's animation did not settle within 60 s"
read -r took changes longest < <(tail -n 1 "$WORK_DIR/changes")
wait_for_menu "$win" 5
echo "the intro from its first fade to the title menu: $took ms ($changes changes seen, looks at most $longest ms apart); its rests and one flip a fade step: $figure ms"
python3 -c "import sys; t, f = float(sys.argv[1]), float(sys.argv[2]); sys.exit(not abs(t - f) <= 0.05 * f)" "$took" "$figure" ||
    fail "the intro took $took ms from its first fade to the title menu, not $figure ms (within 5%)"
close_window "$win"
expect_exit_status 0 30 "after a window close on the title menu"
