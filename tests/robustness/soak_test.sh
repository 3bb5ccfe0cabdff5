#!/usr/bin/env bash
# A long soak: continuous play, with purchases going on and every end screen answered with
# replay, for 2 minutes (30 with FRONTLINE_FULL_ROBUSTNESS=1; FRONTLINE_ROBUSTNESS_SOAK_SECONDS
# sets another length). The game's resident memory at the end may exceed its value after the
# first 20 seconds of play by at most 2 MiB: nothing may pile up from match to match. A window
# close then ends the game with status 0.
source "$(dirname "$0")/../desktop/lib.sh"
source "$(dirname "$0")/../desktop/screens_lib.sh"
source "$(dirname "$0")/robustness_lib.sh"

length=120
[[ "$FULL_RUN" == 1 ]] && length=1800
length="${FRONTLINE_ROBUSTNESS_SOAK_SECONDS:-$length}"
settle=20
max_growth_kib=2048
RANDOM=$ROBUSTNESS_SEED
# The middles of the three buy buttons.
buy_x=("$BUY_CURTO_BUTTON_X" "$BUY_LONGO_BUTTON_X" "$BUY_SUPORTE_BUTTON_X")
buy_y=("$BUY_CURTO_BUTTON_Y" "$BUY_LONGO_BUTTON_Y" "$BUY_SUPORTE_BUTTON_Y")

start_game
win=$(game_window)
wait_for_menu "$win" 90
click_play "$win"
wait_for_money "$win" 60
start=$SECONDS
first_rss="" replays=0 buys=0
while ((SECONDS - start < length)); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the soak"
    if [[ -z "$first_rss" ]] && ((SECONDS - start >= settle)); then first_rss=$(rss_kib); fi
    if shot "$win" "$SHOT" 2>/dev/null &&
        { matches_picture "$SHOT" img_perdeu.png || matches_picture "$SHOT" img_ganhou.png; }; then
        click_replay "$win"
        replays=$((replays + 1))
    else
        # Two purchases of random kinds (the reserve refuses what it has no room for).
        a=$((RANDOM % 3)) b=$((RANDOM % 3))
        xdotool mousemove --window "$win" "${buy_x[a]}" "${buy_y[a]}" mousedown 1 mouseup 1 \
            mousemove --window "$win" "${buy_x[b]}" "${buy_y[b]}" mousedown 1 mouseup 1 2>/dev/null || true
        buys=$((buys + 2))
    fi
done
last_rss=$(rss_kib)
close_window "$win"
expect_clean_end "after the soak and a window close" 60
[[ -n "$first_rss" ]] || fail "the soak was shorter than ${settle}s"
((replays > 0)) || fail "no match ended during the soak"
growth=$((last_rss - first_rss))
echo "robustness soak: 1 tried, $((growth <= max_growth_kib ? 1 : 0)) survived ($length s of play, $replays end screens answered with replay, $buys purchase clicks; VmRSS after ${settle} s: $first_rss KiB, at the end: $last_rss KiB, growth $growth KiB, limit $max_growth_kib KiB)"
((growth <= max_growth_kib)) || fail "resident memory grew by $growth KiB"
[[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error"
