# Shared helpers of the real-window tests. Each test script sources this file, which starts a
# private virtual X server (so tests can run side by side) and offers small functions to start
# the built game, find its window, click, ask it to close, take screenshots, and wait for
# states without sleeping fixed times.
#
# Environment (set by CTest): FRONTLINE_GAME_DIR (the build tree's game/ folder with the
# executable and its data files), FRONTLINE_XCLOSE (the xclose helper).
set -euo pipefail

: "${FRONTLINE_GAME_DIR:?must name the game folder of the build tree}"
: "${FRONTLINE_XCLOSE:?FRONTLINE_XCLOSE must name the xclose helper}"
GAME_BIN="$FRONTLINE_GAME_DIR/frontline"
WORK_DIR=$(mktemp -d -t frontline-test.XXXXXX)
GAME_PID=""
XVFB_PID=""
GAME_STDERR="$WORK_DIR/stderr.txt"
# Processes a test starts beside the game (a load on the machine, a stream of mouse moves): the
# test adds their ids here, and they end with it, however it ends.
HELPER_PIDS=()
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

# The game's own home and sound setup, inside the test's folder, so that a test touches no real
# home, user config or sound server, and runs as a build machine runs it (a user whose HOME does
# not exist) without a word on standard error:
# - HOME: an empty folder, which the game must leave empty (checked at the end of every test);
# - PULSE_SERVER: a socket in the test's folder that nothing serves. Without it, PulseAudio's
#   client library, which Allegro tries first, looks for a server through a folder it makes in
#   the home (~/.config/pulse, "Failed to create secure directory" where the home does not
#   exist) and reaches the user's own server; told its server, it does neither, fails, and
#   Allegro falls through to OpenAL Soft and the device ALSOFT_DRIVERS names;
# - XDG_CACHE_HOME: Mesa's shader cache, which otherwise goes under the home the password file
#   names, whatever HOME says.
GAME_HOME="$WORK_DIR/home"
mkdir "$GAME_HOME"
export HOME="$GAME_HOME" PULSE_SERVER="unix:$WORK_DIR/no-sound-server" XDG_CACHE_HOME="$WORK_DIR/cache"

fail() {
    echo "FAIL: $*" >&2
    if [[ -s "$GAME_STDERR" ]]; then
        echo "--- game stderr:" >&2
        tail -n 20 "$GAME_STDERR" >&2
    fi
    exit 1
}

cleanup() {
    local rc=$? left
    ((${#HELPER_PIDS[@]} == 0)) || kill "${HELPER_PIDS[@]}" 2>/dev/null || true
    [[ -n "$GAME_PID" ]] && kill -9 "$GAME_PID" 2>/dev/null || true
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
    left=$(cd "$GAME_HOME" 2>/dev/null && find . -mindepth 1 | head -n 5 | tr '\n' ' ')
    if [[ -n "$left" ]]; then
        echo "FAIL: the game left files in the home it was given: $left" >&2
        rc=1
    fi
    rm -rf "$WORK_DIR"
    exit "$rc"
}
trap cleanup EXIT

# Starts a private Xvfb on a free display number and exports DISPLAY. The server picks the
# number itself (-displayfd), so tests started side by side never share a server.
start_x() {
    local fifo="$WORK_DIR/displayfd" n=""
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >"$WORK_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    read -r -t 30 n <"$fifo" || true
    [[ "$n" =~ ^[0-9]+$ ]] || fail "cannot start Xvfb"
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "Xvfb did not answer on $DISPLAY"
}

# The libraries preloaded into the game: any the caller has in LD_PRELOAD, and the pacing's
# standing clock (FRONTLINE_PACE_CLOCK_LIB, support/pace_clock.c), with which the game runs as
# fast as it draws and a match is decided in seconds. A test of the game's real pace sets
# GAME_PACE=real to leave it out.
GAME_PACE="${GAME_PACE:-fast}"
game_preloads() {
    local preloads="${LD_PRELOAD:-}"
    if [[ "$GAME_PACE" != real && -n "${FRONTLINE_PACE_CLOCK_LIB:-}" ]]; then
        preloads="${preloads:+$preloads }$FRONTLINE_PACE_CLOCK_LIB"
    fi
    echo "$preloads"
}

# start_game [DIR]: starts the game with DIR (default: the game folder) as working directory,
# through GAME_LAUNCHER if a test sets one (the Windows tests start the game under Wine).
GAME_LAUNCHER=()
start_game() {
    local dir="${1:-$FRONTLINE_GAME_DIR}" preloads
    preloads=$(game_preloads)
    (cd "$dir" && LD_PRELOAD="$preloads" exec "${GAME_LAUNCHER[@]}" "$GAME_BIN") 2>"$GAME_STDERR" &
    GAME_PID=$!
}

# Prints the game window's id once it is mapped (fails after GAME_WINDOW_SECONDS, 30).
# xdotool's search can fail at once with an X error when a window vanishes while it walks the
# tree (another client starting up), so it is asked again until the deadline. The window is the
# one of the game's process, or the one that GAME_WINDOW_SEARCH finds (xdotool search options).
game_window() {
    local w="" end=$((SECONDS + ${GAME_WINDOW_SECONDS:-30})) found
    while [[ -z "$w" ]] && ((SECONDS < end)); do
        # (Split into xdotool's words on purpose.)
        # shellcheck disable=SC2086
        found=$(timeout 5 xdotool search --sync --onlyvisible ${GAME_WINDOW_SEARCH:---pid $GAME_PID} 2>/dev/null) || true
        w=${found%%$'\n'*}
        [[ -n "$w" ]] || sleep 0.1
    done
    [[ -n "$w" ]] || fail "the game window did not appear"
    echo "$w"
}

# click WIN X Y: a left click (press and release) at window pixel (X, Y).
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# close_window WIN: asks the window to close, as a window manager's close button does.
close_window() { "$FRONTLINE_XCLOSE" "$1"; }

# expect_exit_status STATUS [SECONDS] WHAT: waits for the game to end and checks its exit
# status. Call it in the test's own shell, never inside $(...): a command substitution is a
# subshell, which cannot wait for the game and so cannot learn its status.
expect_exit_status() {
    local want="$1" limit="${2:-20}" what="$3" end rc=0
    end=$((SECONDS + limit))
    while kill -0 "$GAME_PID" 2>/dev/null && ((SECONDS < end)); do sleep 0.05; done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end within ${limit}s $what"
    wait "$GAME_PID" || rc=$?
    GAME_PID=""
    [[ "$rc" == "$want" ]] || fail "exit status $rc $what, expected $want"
}

# close_until_gone WIN: asks the window to close until the game ends (a close made during the
# intro is only taken once the title menu drains its queue).
close_until_gone() {
    local _
    for _ in $(seq 1 60); do
        close_window "$1" 2>/dev/null || true
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.5
    done
}

# shot WIN FILE: a screenshot of the window.
shot() { /usr/bin/import -silent -window "$1" "$2"; }

# pixel FILE X Y: prints the pixel's colour as "R,G,B" (0..255).
pixel() {
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

start_x
