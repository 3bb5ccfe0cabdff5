# Helpers of the window tests that run the game on its own clock (GAME_PACE=real: no standing
# pace clock, so the pacing code is what is tried), and of the input-delay benchmark: the game's
# pace and processor use measured from outside, a load on the machine, a stream of mouse moves
# and a click timed to its answer on the screen. Sourced after lib.sh and screens_lib.sh.
GAME_PACE=real

# start_counted_game: starts the game with the flip gate counting, holding nothing: the flips
# that reached the display and the frames drawn (in a match, its backgrounds) go to FLIP_COUNT.
FLIP_COUNT="$WORK_DIR/flips"
start_counted_game() { FRONTLINE_FLIP_COUNT="$FLIP_COUNT" start_gated_game "$@"; }

# over SECONDS: over that many seconds, read in one process so that starting it costs the
# measure nothing: the processor time the game took (all its threads, the music's included, as
# the scheduler counts it in /proc/PID/task/*/schedstat) in per cent of a core; from the gate's
# count file, the frames it drew a second (in a match, its backgrounds) and the flips that
# reached the display a second.
over() {
    python3 - "$1" "/proc/$GAME_PID/task" "$FLIP_COUNT" <<'PY'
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

# expect_match_pace WHAT: in a match of a counted game, six seconds with no screenshot meanwhile
# (so as not to take the game's time) must hold 30 steps a second within 5% (28.5 to 31.5),
# counted from the frames drawn, two a step, shown or not. Sets MATCH_RATE.
MATCH_RATE=""
expect_match_pace() {
    local frames shown
    read -r _ frames shown <<<"$(over 6)"
    MATCH_RATE=$(python3 -c "import sys; print(f'{float(sys.argv[1]) / 2:.2f}')" "$frames")
    echo "match $1: $MATCH_RATE steps a second (frames drawn over 6 s, halved; $shown flips a second shown)"
    python3 -c "import sys; sys.exit(not 28.5 <= float(sys.argv[1]) <= 31.5)" "$MATCH_RATE" ||
        fail "the match $1 ran at $MATCH_RATE steps a second, not 30 (28.5 to 31.5)"
}

# start_to_menu WHAT: a start with no input (the pointer rests outside the window): the intro's
# first picture shows, held at the flip gate until seen (on a busy machine a look, a screenshot
# and its comparisons, can take longer than the intro's backdrop stays), then, the game let go,
# the title menu; prints the times to both and closes the window. The intro lasts about 6 s and
# longer on a busy machine: the menu's limit is its five times over.
start_to_menu() {
    local started intro released menu win
    xdotool mousemove 1010 750
    started=$EPOCHREALTIME
    start_held_game
    intro=$(since_ms "$started")
    win=$(game_window)
    wait_for_intro "$win" 30
    released=$EPOCHREALTIME
    gate_release
    wait_for_menu "$win" 30
    menu=$(since_ms "$released")
    echo "$1: the intro's first picture after $intro ms, the title menu $menu ms after it was let go (load $(cut -d' ' -f1 /proc/loadavg))"
    close_window "$win"
    expect_exit_status 0 30 "after a window close on the title menu ($1)"
}

# beside_test COMMAND...: starts COMMAND in the background as one of the test's helper processes,
# ended with the test; it also dies with the test's shell if that is killed outright (a time
# limit's SIGKILL leaves no trap to run). Its standard input is the caller's (a command put in
# the background is otherwise given /dev/null).
beside_test() {
    setpriv --pdeathsig KILL "$@" <&0 &
    HELPER_PIDS+=($!)
}

# load_machine [JOBS]: keeps JOBS cores (2, the whole of a CI machine) busy with compression
# jobs until the test ends, or until unload_machine, which fails if a job ended before it: the
# machine was then not as busy as the test says.
LOAD_PIDS=()
load_machine() {
    local i
    for ((i = 0; i < ${1:-2}; i++)); do
        beside_test gzip -9 </dev/urandom >/dev/null
        LOAD_PIDS+=($!)
    done
}
unload_machine() {
    kill "${LOAD_PIDS[@]}" 2>/dev/null || fail "a load job ended early: the machine was not kept busy"
    wait "${LOAD_PIDS[@]}" 2>/dev/null || true
    LOAD_PIDS=()
}

# The input probe (support/input_probe.c): a mouse through the X server's own input, and a
# watch on the window's pixels.
: "${FRONTLINE_INPUT_PROBE:?FRONTLINE_INPUT_PROBE must name the input probe}"

# start_moves WIN RATE: the pointer moves over the window RATE times a second until stop_moves.
MOVES_PID=""
start_moves() {
    beside_test "$FRONTLINE_INPUT_PROBE" moves "$1" "$2"
    MOVES_PID=$!
}
stop_moves() {
    kill "$MOVES_PID"
    wait "$MOVES_PID" 2>/dev/null || true
}

# time_click WIN X Y LEFT TOP WIDTH HEIGHT SECONDS [RATE]: clicks at (X, Y), behind a stream of
# moves at RATE a second if given, and prints the milliseconds until a tenth of the rectangle's
# pixels changed, the looks taken and the longest time between two (the measure's resolution,
# in ms); fails when nothing changed within SECONDS.
time_click() {
    "$FRONTLINE_INPUT_PROBE" click "$@" || fail "no answer on the screen within $8 s of a click at ($2, $3)"
}

# time_button WIN BUTTON SECONDS [RATE]: time_click on a button of the screen places file
# (MENU_CREDITS_BUTTON, END_REPLAY_BUTTON, ...), watching the button's own rectangle, which the
# next screen draws over.
time_button() {
    local x="${2}_X" y="${2}_Y" left="${2}_LEFT" top="${2}_TOP" right="${2}_RIGHT" bottom="${2}_BOTTOM"
    time_click "$1" "${!x}" "${!y}" "${!left}" "${!top}" $((${!right} - ${!left} + 1)) \
        $((${!bottom} - ${!top} + 1)) "${@:3}"
}

# since_ms START: the milliseconds since START, a value of EPOCHREALTIME.
since_ms() {
    python3 -c "import sys; print(round(1e3 * (float(sys.argv[2]) - float(sys.argv[1]))))" "$1" "$EPOCHREALTIME"
}
