#!/usr/bin/env bash
# One worker of the broken-data-file scenario, with its own virtual X server: for each case
# FILE:MODE given, the game is started in a copy of the game folder where FILE is damaged in
# MODE, and must play the intro, reach the title menu, start a match, run it and end with
# status 0 on a window close, naming FILE on standard error. Prints one line per case,
# "survived FILE MODE" or "FAILED FILE MODE", and the reason of a failure on standard error.
source "$(dirname "$0")/../desktop/lib.sh"
source "$(dirname "$0")/../desktop/screens_lib.sh"
source "$(dirname "$0")/robustness_lib.sh"

# Each case runs in a subshell of its own, with errexit in force there: a subshell run as the
# condition of an `if` (or in a && list) would run with errexit off, and a step that failed
# (a copy, a truncation) would go unseen.
n=0
for case in "$@"; do
    name=${case%%:*}
    mode=${case##*:}
    n=$((n + 1))
    set +e
    (
        set -e
        trap '[[ -n "$GAME_PID" ]] && kill -9 "$GAME_PID" 2>/dev/null' EXIT
        dir="$WORK_DIR/case-$n"
        copy_data "$dir"
        damage "$dir/$name" "$mode"
        wait_menu=yes
        [[ "$name" == img_menu.png ]] && wait_menu=no
        play_through "$dir" "$wait_menu"
        expect_clean_end "after a window close with $name $mode" 60
        expect_one_report "$name" "$mode"
        rm -rf "$dir"
    )
    survived=$?
    set -e
    if ((survived == 0)); then
        echo "survived $name $mode"
    else
        echo "FAILED $name $mode"
    fi
done
