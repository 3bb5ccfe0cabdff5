#!/usr/bin/env bash
# The player's input delay: the time from a click's sending to its answer on the screen, in the
# real game on its own pace, in a window of a private Xvfb, for three clicks:
#   credits  CREDITS on the title menu: the credits page drawn over the button;
#   buy      the first buy button in a match: the troop on the reserve shelf;
#   replay   Replay on the end screen: the battlefield drawn over the button;
# each in three conditions: idle; behind a stream of 1000 mouse moves a second (begun a second
# before the click and kept up until the answer shows); and with both cores kept busy by two
# compression jobs.
#
#   bench/input_delay.sh [BUILD_DIR] [CLICKS]     (default: build, 10 clicks per case and condition)
#
# Needs the build's tests (input_probe, xclose, the flip gate and the pace clock): a build with
# -DBUILD_TESTING=ON. Prints each click's delay, then the median and the worst of each case and
# condition, in ms. The clicks and the looks are made by the input probe
# (tests/support/input_probe.c), which looks at a rectangle of the window once a millisecond
# (XGetImage) and counts a click answered when a tenth of the rectangle's pixels changed: a
# figure is to the first look that shows the answer, so it is late by less than the time between
# two looks, printed as the resolution (the longest such time over the case's clicks). The
# buttons' and the shelf's places come from the build's file of the screen places.
#
# The end screen is reached fast with the standing pace clock (tests/support/pace_clock.c) and
# its switch: the game runs on its real pace wherever a click is timed, and on the standing clock,
# as fast as it draws, only while a match races to its end between two replay clicks.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
clicks="${2:-10}"
export FRONTLINE_GAME_DIR="$build/game" FRONTLINE_XCLOSE="$build/tests/xclose"
export FRONTLINE_INPUT_PROBE="$build/tests/input_probe" FRONTLINE_BUILD_DIR="$build"
export FRONTLINE_FLIP_GATE_LIB="$build/tests/libflip_gate.so"
export FRONTLINE_PACE_CLOCK_LIB="$build/tests/libpace_clock.so" FRONTLINE_PACE_CLOCK_SWITCH=1
export FRONTLINE_SCREEN_PLACES_SH="$build/generated/screen_places.sh"
source "$here/../tests/desktop/lib.sh"
source "$here/../tests/desktop/screens_lib.sh"
source "$here/../tests/desktop/pace_lib.sh"
GAME_PACE=switched # the pace clock, in real time until switched
samples="$WORK_DIR/samples"

conditions=(idle moves loaded)
rate=()
begin_condition() {
    rate=()
    case "$1" in
    moves) rate=(1000) ;;
    loaded) load_machine ;;
    esac
}
end_condition() { [[ "$1" != loaded ]] || unload_machine; }

# record CASE CONDITION PROBE_OUTPUT
record() {
    local ms looks resolution
    read -r ms looks resolution <<<"$3"
    echo "$1 $2 $ms $resolution" >>"$samples"
    echo "$1, $2: $ms ms (load $(cut -d' ' -f1 /proc/loadavg))"
}

# switch_clock: the pace clock goes from real time to standing, or back.
switch_clock() { kill -USR1 "$GAME_PID"; }

xdotool mousemove 1010 750
start_game
win=$(game_window)
wait_for_menu "$win"

echo "== credits: CREDITS on the title menu"
for condition in "${conditions[@]}"; do
    begin_condition "$condition"
    for ((i = 0; i < clicks; i++)); do
        delay=$(time_button "$win" MENU_CREDITS_BUTTON 60 "${rate[@]}")
        record credits "$condition" "$delay"
        wait_for_picture "$win" img_creditos.png 60
        click_back "$win"
        wait_for_menu "$win"
    done
    end_condition "$condition"
done

echo "== buy: a sword, to the reserve shelf"
click_play "$win"
wait_for_picture "$win" img_fundo.jpg 60 "$BATTLEFIELD_TOLERANCE"
# The shelf's head place, as the browser tests watch it (web/screens.mjs): a troop there changes
# about 14% of its pixels. The match has just begun: the shelf is empty.
shelf=($((RESERVE_HEAD_X - 11)) $((RESERVE_LABEL_Y - 2)) 80 100)
shot "$win" "$WORK_DIR/empty.png"
bought=$EPOCHREALTIME
# Before each buy the last troop has left the shelf, and the money (one a step, 30 a second) has
# grown by the sword's 25 and more since the last buy; a match that ended meanwhile (the computer
# wins one in about 12 s) is replayed.
ready_to_buy() {
    while :; do
        shot "$win" "$SHOT"
        if ! matches_picture "$SHOT" img_fundo.jpg "$BATTLEFIELD_TOLERANCE"; then
            click_replay "$win"
            bought=$EPOCHREALTIME
        elif regions_match "$SHOT" "$WORK_DIR/empty.png" "${shelf[@]}" && (($(since_ms "$bought") > 1500)); then
            return
        fi
        sleep 0.05
    done
}
# buy_once: prints the delay of a buy, or nothing when the match ended under the click.
buy_once() {
    "$FRONTLINE_INPUT_PROBE" click "$win" "$BUY_CURTO_BUTTON_X" "$BUY_CURTO_BUTTON_Y" "${shelf[@]}" 5 \
        "${rate[@]}" 2>/dev/null && return
    shot "$win" "$SHOT"
    ! matches_picture "$SHOT" img_fundo.jpg "$BATTLEFIELD_TOLERANCE" ||
        fail "a buy put no troop on the reserve shelf within 5 s"
}
for condition in "${conditions[@]}"; do
    begin_condition "$condition"
    for ((i = 0; i < clicks; i++)); do
        ready_to_buy
        delay=$(buy_once)
        bought=$EPOCHREALTIME
        if [[ -n "$delay" ]]; then record buy "$condition" "$delay"; else i=$((i - 1)); fi
    done
    end_condition "$condition"
done

echo "== replay: Replay on the end screen"
# wait_for_end: the computer's win or the player's, whichever the race ends with.
wait_for_end() {
    local end=$((SECONDS + 300))
    while ((SECONDS < end)); do
        shot "$win" "$SHOT"
        matches_picture "$SHOT" img_perdeu.png && return
        matches_picture "$SHOT" img_ganhou.png && return
        sleep 0.2
    done
    fail "no end screen within 300 s"
}
for condition in "${conditions[@]}"; do
    begin_condition "$condition"
    for ((i = 0; i < clicks; i++)); do
        switch_clock # standing: the match races to its end
        wait_for_end
        switch_clock # real time: the click is timed on the game's own pace
        delay=$(time_button "$win" END_REPLAY_BUTTON 60 "${rate[@]}")
        record replay "$condition" "$delay"
    done
    end_condition "$condition"
done
close_window "$win"
expect_exit_status 0 30 "after a window close in a match"

echo "== median and worst of $clicks clicks each, in ms (resolution: the longest time between two looks)"
python3 - "$samples" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    case, condition, ms, resolution = line.split()
    rows.setdefault((case, condition), []).append((float(ms), float(resolution)))
for (case, condition), values in rows.items():
    delays = [v[0] for v in values]
    print(f"{case:8} {condition:7} median {statistics.median(delays):8.1f}  worst {max(delays):8.1f}"
          f"  (resolution {max(v[1] for v in values):.1f})")
PY
