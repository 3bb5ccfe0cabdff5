#!/usr/bin/env bash
# A data file missing from the game's folder is named on standard error and the game goes on:
# its title menu shows and PLAY starts a match. Started from a console, the way cmd.exe starts a
# GUI program (with no standard error of its own), the game writes that line into the console;
# started with its standard error redirected to a file, into the file.
source "$(dirname "$0")/lib.sh"
missing=img_creditos.png
line="frontline: data file \"$missing\" is missing"
rm "$FRONTLINE_GAME_DIR/$missing"

xdotool mousemove 1010 750
for start in console redirected; do
    if [[ "$start" == console ]]; then
        GAME_LAUNCHER=(wine "$FRONTLINE_WIN_HELPERS/console_start.exe" "$WORK_DIR/console.txt")
    else
        GAME_LAUNCHER=(wine)
    fi
    start_game
    win=$(game_window)
    wait_for_menu "$win" 180
    click_play "$win"
    wait_for_picture "$win" img_fundo.jpg 60 "$BATTLEFIELD_TOLERANCE"
    close_window "$win"
    expect_exit_status 0 60 "after a window close (started $start)"
    if [[ "$start" == console ]]; then
        written=$(cat "$WORK_DIR/console.txt")
    else
        written=$(cat "$GAME_STDERR")
    fi
    [[ "$written" == *"$line"* ]] || fail "started $start, the game did not name $missing: $written"
    echo "started $start: $missing named (${written%%$'\n'*}), menu, match, close: status 0"
done
