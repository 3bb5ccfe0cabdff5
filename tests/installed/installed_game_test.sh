#!/usr/bin/env bash
# The installed game, as a distribution's test of its package runs it (Debian's autopkgtest,
# Fedora's tests), with nothing from a build tree: the installed launcher, started from an
# empty folder under a virtual X server of the test's own, plays its intro and reaches the title
# menu; a click on PLAY shows the battlefield; a window close, as a window manager's close
# button asks, ends the game with status 0, nothing on standard error and nothing left in the
# home it was given.
#   tests/installed/installed_game_test.sh [LAUNCHER]
# LAUNCHER defaults to the frontline command on PATH, or /usr/games/frontline. Needs Xvfb,
# xauth, xdotool, ImageMagick, x11-utils (xdpyinfo), procps, Python 3, and CMake to read the
# buttons' places from the game's headers in this source tree (or FRONTLINE_SCREEN_PLACES_SH
# naming a screen_places.sh that a build made of them). The pictures it looks for are the
# installed game's own, read from the folder the launcher runs the game in.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
launcher=${1:-$(PATH="$PATH:/usr/games" command -v frontline || true)}
if [[ -z "$launcher" || ! -x "$launcher" ]]; then
    echo "FAIL: no installed frontline launcher${1:+ at $1} (give its path)" >&2
    exit 1
fi

# The window helpers of the desktop tests, with the script twin of the build's xclose. The game
# is started through the launcher below, never from a game folder.
export FRONTLINE_XCLOSE="$here/xclose.py"
FRONTLINE_GAME_DIR=$(dirname "$launcher")
export FRONTLINE_GAME_DIR
source "$source_dir/tests/desktop/lib.sh"
if [[ -z "${FRONTLINE_SCREEN_PLACES_SH:-}" ]]; then
    cmake -DSOURCE_DIR="$source_dir" -DOUTPUT_DIR="$WORK_DIR/places" -P "$source_dir/cmake/ScreenPlaces.cmake" \
        >"$WORK_DIR/places.log" 2>&1 || { cat "$WORK_DIR/places.log" >&2; fail "cannot read the buttons' places from the game's headers"; }
    export FRONTLINE_SCREEN_PLACES_SH="$WORK_DIR/places/screen_places.sh"
fi
source "$source_dir/tests/desktop/screens_lib.sh"

mkdir "$WORK_DIR/elsewhere"
(cd "$WORK_DIR/elsewhere" && exec "$launcher") 2>"$GAME_STDERR" &
GAME_PID=$!
win=$(game_window)
# The launcher replaced itself with the game in the installed data folder, whose pictures the
# screens are recognised by.
ASSET_DIR=$(readlink "/proc/$GAME_PID/cwd")
[[ -f "$ASSET_DIR/img_menu.png" ]] || fail "the game runs in $ASSET_DIR, which holds no img_menu.png"
wait_for_intro "$win" 60
wait_for_menu "$win" 90
click_play "$win"
wait_for_picture "$win" img_fundo.jpg 60 "$BATTLEFIELD_TOLERANCE"
close_window "$win"
expect_exit_status 0 30 "after a window close on the battlefield"
[[ ! -s "$GAME_STDERR" ]] || fail "the game wrote to standard error"
echo "installed game: $launcher played its intro, showed the title menu, PLAY showed the battlefield, a window close ended it with status 0"
