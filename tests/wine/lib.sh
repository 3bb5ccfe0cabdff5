# Shared helpers of the Windows tests of the real game. A test sources this file, which gives it
# what the Linux window tests have (tests/desktop/lib.sh and screens_lib.sh: a private Xvfb,
# clicks, screenshots, pictures awaited on screen, the buttons) with the game being the Windows
# one: unpacked from the zip that players download into the test's own folder, run under Wine in
# a prefix of the test's own (wine.sh). The helpers of tests/wine/support/ are Windows
# programs run beside the game.
#
# Environment (set by CTest, tests/wine/CMakeLists.txt): FRONTLINE_WINE_DIR, the helpers'
# folder FRONTLINE_WIN_HELPERS, the zip FRONTLINE_WIN_ZIP and the name of its folder
# FRONTLINE_WIN_PACKAGE.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${FRONTLINE_WIN_HELPERS:?must name the folder of the Windows test helpers}"
: "${FRONTLINE_WIN_ZIP:?must name the zip of the Windows build}"
: "${FRONTLINE_WIN_PACKAGE:?must name the folder inside the zip}"
source "$here/wine.sh"
# Placeholders until the zip is unpacked below: lib.sh wants them set as it starts.
export FRONTLINE_GAME_DIR=/nonexistent FRONTLINE_XCLOSE="$FRONTLINE_WIN_HELPERS/close_window.exe"
source "$here/../desktop/lib.sh"
trap 'end_wine; cleanup' EXIT
use_private_prefix
(cd "$WORK_DIR" && cmake -E tar xf "$FRONTLINE_WIN_ZIP") || fail "cannot unpack $FRONTLINE_WIN_ZIP"
FRONTLINE_GAME_DIR="$WORK_DIR/$FRONTLINE_WIN_PACKAGE"
GAME_BIN="$FRONTLINE_GAME_DIR/frontline.exe"
source "$here/../desktop/screens_lib.sh"

# start_game [DIR] starts the game under Wine with DIR (default: the unpacked folder) as its
# working directory, as a double click in Explorer does; its standard error is GAME_STDERR.
GAME_LAUNCHER=(wine)

# use_driver DIR direct3d|opengl: the game in DIR draws with that Allegro display driver
# (allegro5.cfg beside the executable, which Allegro reads at its start); Direct3D is Allegro's
# default on Windows.
use_driver() {
    printf '[graphics]\ndriver = %s\n' "$2" >"$1/allegro5.cfg"
}

# Runs one of the Windows helpers under Wine beside the game.
helper() {
    local name="$1"
    shift
    wine "$FRONTLINE_WIN_HELPERS/$name.exe" "$@"
}

# game_window finds the game's window by its title (Wine's window takes the program's title):
# the game is not always the process that GAME_PID names (console_start starts it as a child of
# its own). The game under Wine takes longer than the Linux game to show it.
GAME_WINDOW_SEARCH='--name ^frontline\.exe$'
GAME_WINDOW_SECONDS=60

# close_window WIN: the game's window is asked to close, as by its close button.
close_window() { helper close_window; }

# count_flips: from now on, games started count their flips: Wine's fps debug channel writes a
# line to standard error (with Wine's time stamp) at the first flip 1.5 seconds or more after its
# last line, with the flips a second in between. game_stderr leaves those lines out.
count_flips() { export WINEDEBUG=-all,+timestamp,+fps; }
game_stderr() { grep -v ':trace:fps:' "$GAME_STDERR" || true; }

# steps_per_second STRETCHES: with a match on screen in a game started after count_flips, waits
# until Wine has counted the flips over STRETCHES more stretches (of 1.5 seconds or more each,
# a line ending each) and prints the steps the game took a second over them: its flips a
# second, halved (a match takes one step per two flips). Then the number of stretches and the
# seconds they cover. The test takes no screenshot meanwhile, so as not to take the game's time.
steps_per_second() {
    local stretches="$1" first last end=$((SECONDS + 120))
    first=$(grep -c ':trace:fps:wglSwapBuffers' "$GAME_STDERR" || true)
    last=$first
    while ((last < first + stretches + 1)); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the count of its flips"
        ((SECONDS < end)) || fail "Wine counted no more than $((last - first)) stretches in 120 s"
        sleep 0.2
        last=$(grep -c ':trace:fps:wglSwapBuffers' "$GAME_STDERR" || true)
    done
    python3 - "$GAME_STDERR" "$first" "$last" <<'PY'
import re
import sys
# "1234.567:0024:trace:fps:wglSwapBuffers @ approx 59.87fps, total 41.20fps": Wine's time in
# seconds, and the flips a second since the line before.
lines = [(float(m.group(1)), float(m.group(2))) for m in
         (re.match(r"(\d+\.\d+):\w+:trace:fps:wglSwapBuffers @ approx ([\d.]+)fps", l)
          for l in open(sys.argv[1], errors="replace")) if m]
watched = lines[int(sys.argv[2]):int(sys.argv[3])]
# The first line written while waiting counts from before: only the stretches after it.
stretches = [(t - before, fps * (t - before)) for (before, _), (t, fps) in zip(watched, watched[1:])]
seconds = sum(s for s, _ in stretches)
print(f"{sum(f for _, f in stretches) / seconds / 2:.1f} {len(stretches)} {seconds:.1f}")
PY
}
