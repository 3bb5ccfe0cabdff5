#!/usr/bin/env bash
# A start on a busy machine, on the game's own clock: with both cores kept busy by compression
# jobs and no input at all (the pointer rests outside the window), the intro's first picture and
# then the title menu show, every time over five starts. The title menu's first picture comes
# right after the intro's last black fade, and then the menu waits for a click: a picture that
# the pacing drew but did not show there would leave the window black until the player moves
# the mouse. Prints how long each start took to its intro and to its menu.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/screens_lib.sh"
source "$here/pace_lib.sh"

STARTS=5
load_machine
for ((run = 1; run <= STARTS; run++)); do
    start_to_menu "start $run"
done
unload_machine
echo "start under load: $STARTS starts without input, each showed the intro and then the title menu"
