# Helpers of the real-window tests that walk through the game's screens: recognising a screen by
# comparing a screenshot with the picture the game draws, waiting for a screen, and stepping the
# game one flip at a time to catch the first frame after a button. Sourced after lib.sh.

ASSET_DIR="${FRONTLINE_GAME_DIR}"
SHOT="$WORK_DIR/shot.png"
# The picture comparison shared with the browser tests (8% colour tolerance).
DIFFERING_PIXELS="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)/differing_pixels.sh"

# matches_picture FILE ASSET [MAX_PER_MILLE]: the screenshot FILE shows ASSET drawn at (0, 0):
# where ASSET is opaque the pixels agree (8% colour tolerance), in all but MAX_PER_MILLE
# thousandths of the window (default 10). Transparent parts of ASSET may show anything.
matches_picture() {
    bash "$DIFFERING_PIXELS" picture "$1" "$ASSET_DIR/$2" "${3:-10}" >/dev/null
}

# regions_match FILE REF X Y W H [X Y W H ...]: the two screenshots agree (8% tolerance, at
# most 1% of pixels) in every given rectangle.
regions_match() {
    local file="$1" ref="$2" n
    shift 2
    while (($# >= 4)); do
        n=$(bash "$DIFFERING_PIXELS" region "$file" "$ref" "$1" "$2" "$3" "$4") || return 1
        ((n * 100 <= $3 * $4)) || return 1
        shift 4
    done
}

# wait_for_picture WIN ASSET [SECONDS] [MAX_PER_MILLE]: polls screenshots until one shows ASSET.
wait_for_picture() {
    local win="$1" asset="$2" limit="${3:-60}" per="${4:-10}" end=$((SECONDS + ${3:-60}))
    while ((SECONDS < end)); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for $asset"
        if shot "$win" "$SHOT" 2>/dev/null && matches_picture "$SHOT" "$asset" "$per"; then
            return 0
        fi
        sleep 0.05
    done
    shot "$win" "$WORK_DIR/last.png" 2>/dev/null || true
    fail "no screen showing $asset within ${limit}s"
}

# The flip gate (tests/support/flip_gate.c, preloaded into the game): with it a test stops the
# game on an exact frame. start_gated_game starts the game with the gate in place; gate_hold
# makes it wait after its next flip, with that frame on screen; gate_step lets exactly one more
# flip through and waits for it; gate_release lets the game run freely again.
GATE_DIR="$WORK_DIR/gate"
start_gated_game() {
    : "${FRONTLINE_FLIP_GATE_LIB:?FRONTLINE_FLIP_GATE_LIB must name the flip gate library}"
    mkdir -p "$GATE_DIR"
    FRONTLINE_FLIP_GATE="$GATE_DIR" LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD }$FRONTLINE_FLIP_GATE_LIB" \
        start_game "$@"
}
# gate_wait_held NOT: waits until the game is held after a flip other than flip number NOT.
gate_wait_held() {
    local end=$((SECONDS + 60)) n
    while ((SECONDS < end)); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended at the flip gate"
        n=$(cat "$GATE_DIR/held" 2>/dev/null) || n=""
        [[ -n "$n" && "$n" != "$1" ]] && return 0
        sleep 0.01
    done
    fail "the game did not reach its next flip within 60 s"
}
# gate_close: from now on the game waits after each flip (screens that flip only on input, as
# the title menu, reach the gate on the next event).
gate_close() {
    rm -f "$GATE_DIR/held" "$GATE_DIR/go"
    touch "$GATE_DIR/hold"
}
gate_hold() {
    gate_close
    gate_wait_held ""
}
gate_step() {
    local n
    n=$(cat "$GATE_DIR/held")
    touch "$GATE_DIR/go"
    gate_wait_held "$n"
}
gate_release() { rm -f "$GATE_DIR/hold" "$GATE_DIR/go"; }
# start_held_game [DIR]: starts the game with the gate already closed, and waits until it holds
# after its first flip, the intro's first frame on screen.
start_held_game() {
    mkdir -p "$GATE_DIR"
    gate_close
    start_gated_game "$@"
    gate_wait_held ""
}

# step_past_picture WIN ASSET FILE: with the game held at the flip gate, lets it flip once at a
# time, looking at the window after each flip, until the window no longer shows ASSET; that
# first other frame is left in FILE and the game stays held.
step_past_picture() {
    local win="$1" asset="$2" file="$3" i
    for i in $(seq 1 2000); do
        gate_step
        shot "$win" "$file" 2>/dev/null || continue
        matches_picture "$file" "$asset" || return 0
    done
    fail "the game stayed on $asset for 2000 flips"
}

# step_to_picture WIN ASSET TOLERANCE: with the game held at the flip gate, lets it flip once
# at a time until the window shows ASSET; the game stays held there.
step_to_picture() {
    local win="$1" asset="$2" tolerance="$3" i
    for i in $(seq 1 200); do
        shot "$win" "$SHOT" 2>/dev/null && matches_picture "$SHOT" "$asset" "$tolerance" && return 0
        gate_step
    done
    fail "no frame showing $asset within 200 flips"
}

# play_into_held_match WIN: clicks play (title menu or credits page) with the gate closed, and lets the game
# through one flip at a time until the battlefield shows: the game is then held in the match's
# first iteration.
play_into_held_match() {
    gate_close
    click_play "$1"
    gate_wait_held ""
    step_to_picture "$1" img_fundo.jpg "$BATTLEFIELD_TOLERANCE"
}

# Screens of the game, as the pictures they show. The intro's animation shows "ed0000.png" as
# its backdrop with a mostly transparent frame over it; the battlefield is the background with
# the head-up display and troops over it.
INTRO_TOLERANCE=80
BATTLEFIELD_TOLERANCE=100

# wait_for_intro WIN [SECONDS]: the intro shows its animation (the backdrop) or its title.
wait_for_intro() {
    local win="$1" end=$((SECONDS + ${2:-30}))
    while ((SECONDS < end)); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for the intro"
        if shot "$win" "$SHOT" 2>/dev/null; then
            matches_picture "$SHOT" ed0000.png "$INTRO_TOLERANCE" && return 0
            matches_picture "$SHOT" img_inicial.png && return 0
        fi
    done
    fail "no intro picture within ${2:-30}s"
}
wait_for_menu() { wait_for_picture "$1" img_menu.png "${2:-90}"; }

# Buttons, clicked at their middles. Their places come from the game's own headers, through the
# file of the screen places the build makes of them (cmake/ScreenPlaces.cmake): NAME_LEFT,
# NAME_RIGHT, NAME_TOP, NAME_BOTTOM and NAME_X, NAME_Y for MENU_PLAY_BUTTON, MENU_CREDITS_BUTTON,
# MENU_BACK_BUTTON, END_REPLAY_BUTTON, END_QUIT_BUTTON and BUY_CURTO_BUTTON, BUY_LONGO_BUTTON,
# BUY_SUPORTE_BUTTON. The same file gives the battlefield's places under their names in
# render/HudPlaces.h (MONEY_X, MONEY_Y, PLAYER_BASE_X, ENEMY_BASE_X, BASE_Y, TIME_X, TIME_Y,
# RESERVE_HEAD_X, RESERVE_STEP, RESERVE_Y, RESERVE_LABEL_DX, RESERVE_LABEL_Y), around which the
# tests set the regions they look at.
: "${FRONTLINE_SCREEN_PLACES_SH:?must name generated/screen_places.sh in the build tree}"
[[ -f "$FRONTLINE_SCREEN_PLACES_SH" ]] || fail "missing $FRONTLINE_SCREEN_PLACES_SH (build the game)"
# shellcheck source=/dev/null
source "$FRONTLINE_SCREEN_PLACES_SH"
click_play() { click "$1" "$MENU_PLAY_BUTTON_X" "$MENU_PLAY_BUTTON_Y"; }
click_credits() { click "$1" "$MENU_CREDITS_BUTTON_X" "$MENU_CREDITS_BUTTON_Y"; }
click_back() { click "$1" "$MENU_BACK_BUTTON_X" "$MENU_BACK_BUTTON_Y"; }
click_replay() { click "$1" "$END_REPLAY_BUTTON_X" "$END_REPLAY_BUTTON_Y"; }
click_quit() { click "$1" "$END_QUIT_BUTTON_X" "$END_QUIT_BUTTON_Y"; }

# hud_reference FILE: the battlefield at a match start (money 0, bases 10000, time 0:0, no
# troops), drawn by the build's hud_reference helper from the game's own data files.
hud_reference() {
    local helper="${FRONTLINE_BUILD_DIR:?FRONTLINE_BUILD_DIR must name the build tree}/tests/hud_reference"
    [[ -x "$helper" ]] || fail "missing $helper (build the hud_reference target)"
    (cd "$FRONTLINE_GAME_DIR" && ALSOFT_DRIVERS=none "$helper" "$1") 2>>"$WORK_DIR/helper.txt" ||
        fail "hud_reference could not draw the reference"
}

# shows_match_start FILE REF: the screenshot's money, both bases' hit points and time agree
# with the reference. Each region is a box around its number, placed from where the game draws
# it (render/HudPlaces.h: each number centred on its x with its top at its y), from 5 pixels
# above its top. Only the right part of the computer's number is compared, since a troop
# entering at x 800 may stand over its left part.
shows_match_start() {
    regions_match "$1" "$2" \
        $((MONEY_X - 63)) $((MONEY_Y - 5)) 130 45 \
        $((PLAYER_BASE_X - 42)) $((BASE_Y - 5)) 85 22 \
        $((ENEMY_BASE_X + 2)) $((BASE_Y - 5)) 40 22 \
        $((TIME_X - 50)) $((TIME_Y - 5)) 100 42
}

