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
GAME_PACE=real

# over SECONDS: over that many seconds, read in one process so that starting it costs the
# measure nothing: the processor time the game took (all its threads, the music's included, as
# the scheduler counts it in /proc/PID/task/*/schedstat) in per cent of a core; from the gate's
# count file, the frames it drew a second (in a match, its backgrounds) and the flips that
# reached the display a second.
over() {
    python3 - "$1" "/proc/$GAME_PID/task" "$count" <<'PY'
import os, struct, sys, time
seconds, tasks, count = float(sys.argv[1]), sys.argv[2], sys.argv[3]
def ran():
    total = 0
    for task in os.listdir(tasks):
        try:
            total += int(open(f"{tasks}/{task}/schedstat").read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended meanwhile
    return total / 1e9
def look():
    shown, drawn = struct.unpack("=QQ", open(count, "rb").read(16))
    return time.monotonic(), ran(), drawn, shown
t0, cpu0, drawn0, shown0 = look()
time.sleep(seconds)
t1, cpu1, drawn1, shown1 = look()
span = t1 - t0
print(f"{100 * (cpu1 - cpu0) / span:.1f} {(drawn1 - drawn0) / span:.2f} {(shown1 - shown0) / span:.1f}")
PY
}

count="$WORK_DIR/flips"
FRONTLINE_FLIP_COUNT="$count" start_gated_game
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
# Six seconds of the match, with no screenshot meanwhile so as not to take the game's time.
read -r _ frames shown <<<"$(over 6)"
rate=$(python3 -c "import sys; print(f'{float(sys.argv[1]) / 2:.2f}')" "$frames")
echo "match: $rate steps a second (frames drawn over 6 s, halved; $shown flips a second shown)"
python3 -c "import sys; sys.exit(not 28.5 <= float(sys.argv[1]) <= 31.5)" "$rate" ||
    fail "the match ran at $rate steps a second, not 30 (28.5 to 31.5)"

close_window "$win"
expect_exit_status 0 30 "after a window close in a match"
echo "pace: the idle menu at $idle% of a core, a match at $rate steps a second, closed: status 0"
