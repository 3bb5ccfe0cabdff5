#!/usr/bin/env bash
# A click storm: thousands of random mouse moves, presses, releases and clicks of all three
# buttons over the whole window, spread over the intro, the title menu, the credits page,
# matches, end screens and replays, then a window close: the game must end with status 0 and
# write nothing on standard error. Releases are never made over the end screen's quit button,
# and over the play button only once the credits page has been seen, so that the storm reaches
# every screen; after each batch a look at the window steers it on (credits, back, replay)
# where the random events did not. The seed is printed; FRONTLINE_ROBUSTNESS_SEED replays it.
source "$(dirname "$0")/../desktop/lib.sh"
source "$(dirname "$0")/../desktop/screens_lib.sh"
source "$(dirname "$0")/robustness_lib.sh"

target=3000
[[ "$FULL_RUN" == 1 ]] && target=30000
batch=250
RANDOM=$ROBUSTNESS_SEED
echo "robustness click-storm: seed $ROBUSTNESS_SEED (FRONTLINE_ROBUSTNESS_SEED=$ROBUSTNESS_SEED replays it), at least $target events"

# in_button X Y NAME: (X, Y) is on the button NAME (inclusive bounds, as the game tests them).
in_button() {
    local left="${3}_LEFT" right="${3}_RIGHT" top="${3}_TOP" bottom="${3}_BOTTOM"
    (($1 >= ${!left} && $1 <= ${!right} && $2 >= ${!top} && $2 <= ${!bottom}))
}

# storm_batch WIN PLAY_ALLOWED: one xdotool run of $batch random events.
storm_batch() {
    local win="$1" play_ok="$2" cmds=() i kind x y b
    for ((i = 0; i < batch; i++)); do
        kind=$((RANDOM % 10)) x=$((RANDOM % 900)) y=$((RANDOM % 500)) b=$((RANDOM % 3 + 1))
        # A release lands where the pointer is, and a press or a move may be followed by one
        # (the batch ends with releases wherever the pointer stands): keep every position off
        # quit (and off play, early on).
        while in_button "$x" "$y" END_QUIT_BUTTON ||
            { [[ "$play_ok" != yes ]] && in_button "$x" "$y" MENU_PLAY_BUTTON; }; do
            x=$((RANDOM % 900)) y=$((RANDOM % 500))
        done
        cmds+=(mousemove --window "$win" "$x" "$y")
        case $kind in
        4 | 5) cmds+=(mousedown "$b") ;;
        6 | 7) cmds+=(mouseup "$b") ;;
        8 | 9) cmds+=(mousedown "$b" mouseup "$b") ;; # xdotool's click waits 0.1 s
        esac
    done
    # Leave no button held, so a later click is a plain press and release.
    cmds+=(mouseup 1 mouseup 2 mouseup 3)
    xdotool "${cmds[@]}" 2>/dev/null || kill -0 "$GAME_PID" 2>/dev/null ||
        fail "the game ended during the storm"
}

# screen_now WIN: intro, menu, credits, end, match or other.
screen_now() {
    shot "$1" "$SHOT" 2>/dev/null || { echo other; return; }
    if matches_picture "$SHOT" img_menu.png; then echo menu
    elif matches_picture "$SHOT" img_creditos.png; then echo credits
    elif matches_picture "$SHOT" img_perdeu.png || matches_picture "$SHOT" img_ganhou.png; then echo end
    elif shows_money "$SHOT"; then echo match
    else echo other; fi
}

declare -A seen=([intro]=0 [menu]=0 [credits]=0 [match]=0 [end]=0 [replay]=0)
events=0
start_game
win=$(game_window)
[[ "$(screen_now "$win")" == other ]] && seen[intro]=1
end_at=$((SECONDS + (FULL_RUN == 1 ? 1800 : 300)))
while ((events < target)) || ((seen[intro] == 0 || seen[menu] == 0 || seen[credits] == 0 ||
    seen[match] == 0 || seen[end] == 0 || seen[replay] == 0)); do
    ((SECONDS < end_at)) || fail "the storm did not get through every screen in time: $(declare -p seen)"
    play_ok=no
    ((seen[credits] > 0)) && play_ok=yes
    storm_batch "$win" "$play_ok"
    events=$((events + batch))
    screen=$(screen_now "$win")
    case $screen in
    other) ((seen[menu] > 0)) || seen[intro]=$((seen[intro] + 1)) ;;
    match) ((seen[end] > 0)) && seen[replay]=$((seen[replay] + 1)) ;&
    *) seen[$screen]=$((seen[$screen] + 1)) ;;
    esac
    case $screen in
    menu) if ((seen[credits] == 0)); then click_credits "$win"; else click_play "$win"; fi ;;
    credits)
        # Once play is allowed, the next batch almost always presses it on the title menu, and
        # replays never lead back there: the look after a batch would rarely catch the menu.
        # So the way back from the credits page is watched until the menu shows.
        click_back "$win"
        if ((seen[menu] == 0)); then
            wait_for_menu "$win" 60
            seen[menu]=1
        fi
        ;;
    end) click_replay "$win" ;;
    esac
done
close_window "$win"
expect_clean_end "after the click storm and a window close" 60
[[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error"
echo "robustness click-storm: 1 tried, 1 survived (seed $ROBUSTNESS_SEED, $events events; looks at the window: intro ${seen[intro]}, menu ${seen[menu]}, credits ${seen[credits]}, match ${seen[match]}, end screen ${seen[end]}, match after replay ${seen[replay]})"
