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
WORK_DIR=$(mktemp -d /tmp/frontline-test.XXXXXX)
GAME_PID=""
XVFB_PID=""
GAME_STDERR="$WORK_DIR/stderr.txt"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

fail() {
    echo "FAIL: $*" >&2
    if [[ -s "$GAME_STDERR" ]]; then
        echo "--- game stderr:" >&2
        tail -n 20 "$GAME_STDERR" >&2
    fi
    exit 1
}

cleanup() {
    [[ -n "$GAME_PID" ]] && kill -9 "$GAME_PID" 2>/dev/null || true
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK_DIR"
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

# start_game [DIR]: starts the game with DIR (default: the game folder) as working directory.
start_game() {
    local dir="${1:-$FRONTLINE_GAME_DIR}"
    (cd "$dir" && exec "$GAME_BIN") 2>"$GAME_STDERR" &
    GAME_PID=$!
}

# Prints the game window's id once it is mapped (fails after 30 s).
game_window() {
    local w
    w=$(timeout 30 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1) || true
    [[ -n "$w" ]] || fail "the game window did not appear"
    echo "$w"
}

# click WIN X Y: a left click (press and release) at window pixel (X, Y).
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# close_window WIN: asks the window to close, as a window manager's close button does.
close_window() { "$FRONTLINE_XCLOSE" "$1"; }

# wait_exit [SECONDS]: waits for the game to end and prints its exit status.
wait_exit() {
    local limit="${1:-30}" i
    for i in $(seq 1 $((limit * 10))); do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            local rc=0
            wait "$GAME_PID" || rc=$?
            GAME_PID=""
            echo "$rc"
            return 0
        fi
        sleep 0.1
    done
    fail "the game did not end within ${limit}s"
}

# shot WIN FILE: a screenshot of the window.
shot() { /usr/bin/import -silent -window "$1" "$2"; }

# pixel FILE X Y: prints the pixel's colour as "R,G,B" (0..255).
pixel() {
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

start_x
