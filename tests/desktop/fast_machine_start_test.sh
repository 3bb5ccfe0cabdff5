#!/usr/bin/env bash
# Starts as on machines faster than this one: with no input at all, the intro's first picture and
# then the title menu show, whatever the machine's speed. Between the intro's last black fade and
# the menu's first picture the game loads the menu's pictures and music, which takes this
# machine 80 to 300 ms, and a faster one less; the pacing judges that time against its own
# schedule (a picture that comes a little late may be drawn and not shown, a longer wait starts
# the schedule afresh), and the menu then waits for a click: a picture it was not shown would
# leave the window black until the player moves the mouse. Each start runs the pacing's clock at
# a rate of real time (the pace clock's FRONTLINE_PACE_CLOCK_RATE), so the game's work takes that
# fraction of its time as the pacing sees it, as on a machine that much faster: four rates, from
# a machine 1.4 times as fast to one 3.3 times as fast, twice over, since this machine's time
# for that load varies from start to start, so that one of them or more sees it as a few flips'
# time.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/screens_lib.sh"
source "$here/pace_lib.sh"
GAME_PACE=scaled # the pace clock preloaded, running at a rate rather than standing

rates=(0.7 0.55 0.4 0.3 0.7 0.55 0.4 0.3)
for rate in "${rates[@]}"; do
    FRONTLINE_PACE_CLOCK_RATE=$rate start_to_menu "the pacing's clock at $rate of real time"
done
echo "faster machines: ${#rates[@]} starts without input, the pacing's clock at ${rates[*]} of real time, each showed the intro and then the title menu"
