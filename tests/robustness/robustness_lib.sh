# Helpers of the robustness tests, sourced after tests/desktop/lib.sh and
# tests/desktop/screens_lib.sh: the list of data files the game reads, ways to damage them, a
# game run that records the exit status in this shell, screen states recognised without relying
# on any one picture, and the sanitizer settings and checks for runs of the sanitizer build.
#
# Extra environment: FRONTLINE_FULL_ROBUSTNESS=1 asks for the long runs, and
# FRONTLINE_ROBUSTNESS_SEED replays a run whose seed a failure printed.

: "${FRONTLINE_SOURCE_DIR:?FRONTLINE_SOURCE_DIR must name the source tree}"

# Every data file the game reads from its working directory, by the name it opens.
DATA_FILES=(
    tt0282m_.ttf img_fundo.jpg img_ganhou.png img_perdeu.png
    img_curto1.png img_curto2.png img_curto_atk1.png
    img_longo1.png img_longo2.png img_longo_atk1.png
    img_suporte1.png img_suporte2.png img_suporte_atk1.png
    img_Icurto1.png img_Icurto2.png img_Icurto_atk1.png
    img_Ilongo1.png img_Ilongo2.png img_Ilongo_atk1.png
    img_Isuporte1.png img_Isuporte2.png img_Isuporte_atk1.png
    ed0000.png ed0001.png ed0002.png ed0003.png ed0004.png ed0005.png
    ed0006.png ed0007.png ed0008.png ed0009.png ed0010.png
    img_inicial.png img_menu.png img_creditos.png
    musicaJogo.ogg musicaMenu.ogg
)
# shellcheck disable=SC2034 # used by the scripts that source this file
DAMAGE_MODES=(absent empty half random)

FULL_RUN="${FRONTLINE_FULL_ROBUSTNESS:-0}"
[[ "$FULL_RUN" == 1 ]] || FULL_RUN=0

# The seed of this run: given, or taken from the clock, and always printed by the caller.
ROBUSTNESS_SEED="${FRONTLINE_ROBUSTNESS_SEED:-$(($(date +%s) % 100000))}"

# Sanitizer settings, used when the game is the sanitizer build and ignored otherwise. Leaks
# are looked for at exit; the suppressions leave out memory that the graphics driver, X and
# Allegro's own thread records keep until the process ends (see lsan.supp).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$FRONTLINE_SOURCE_DIR/tests/robustness/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

# sanitizer_report FILE: true if FILE holds a report of AddressSanitizer or
# UndefinedBehaviorSanitizer, or a leak whose allocation stack passes through our own code (the
# game's executable or our sources). Leaks wholly inside system libraries are not ours: the
# suppressions name the known ones, and frames of a driver already unloaded at exit cannot be
# named at all.
sanitizer_report() {
    grep -qE 'ERROR: AddressSanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior)Sanitizer: [^0-9]' "$1" && return 0
    awk -v src="$FRONTLINE_SOURCE_DIR/" '
        /^(Direct|Indirect) leak of/ { inleak = 1; next }
        /^$/ { inleak = 0 }
        inleak && (index($0, src) || /frontline\+0x/) { ours = 1 }
        END { exit ours ? 0 : 1 }' "$1"
}

# copy_data DIR: a fresh game folder holding a copy of every data file.
copy_data() {
    mkdir -p "$1" || fail "cannot make $1"
    local name
    for name in "${DATA_FILES[@]}"; do
        [[ -f "$FRONTLINE_GAME_DIR/$name" ]] || fail "the game folder lacks $name"
        cp "$FRONTLINE_GAME_DIR/$name" "$1/" || fail "cannot copy $name into $1"
    done
}

# damage FILE MODE: absent (deleted), empty (0 bytes), half (the first half of its bytes) or
# random (as many random bytes as it had). The random bytes come from the run's seed. The damage
# is checked once made, against the undamaged file in the game folder: a case whose damage could
# not be made fails, rather than count an undamaged file as survived.
damage() {
    local file="$1" mode="$2" size name
    name=$(basename "$file")
    size=$(stat -c %s "$file") || fail "cannot read the size of $name"
    case "$mode" in
    absent) rm -f "$file" ;;
    empty) : >"$file" ;;
    half) truncate -s $((size / 2)) "$file" ;;
    random)
        python3 -c 'import random, sys
sys.stdout.buffer.write(random.Random(sys.argv[1]).randbytes(int(sys.argv[2])))' \
            "$ROBUSTNESS_SEED-$name" "$size" >"$file"
        ;;
    *) fail "unknown damage mode $mode" ;;
    esac
    damaged "$file" "$mode" "$size" || fail "could not damage $name ($mode)"
}

# damaged FILE MODE SIZE: FILE, SIZE bytes long and the game folder's copy before, is now as
# MODE makes it (and no longer the game folder's copy, unless MODE leaves nothing to differ).
damaged() {
    local file="$1" mode="$2" size="$3" now original="$FRONTLINE_GAME_DIR/$(basename "$1")"
    [[ "$mode" == absent ]] && { [[ ! -e "$file" ]]; return; }
    now=$(stat -c %s "$file" 2>/dev/null) || return 1
    case "$mode" in
    empty) ((now == 0)) ;;
    half) ((now == size / 2)) && ! cmp -s "$file" "$original" ;;
    random) ((now == size)) && ! cmp -s "$file" "$original" ;;
    esac
}

# The reason the game gives for a file damaged in MODE.
reason_for_mode() {
    case "$1" in
    absent) echo "missing" ;;
    empty) echo "empty" ;;
    *) echo "damaged or unreadable" ;;
    esac
}

# expect_clean_end WHAT [SECONDS]: the game ends within SECONDS with status 0 and without a
# sanitizer report. Call it in the test's own shell (see expect_exit_status).
expect_clean_end() {
    expect_exit_status 0 "${2:-60}" "$1"
    if sanitizer_report "$GAME_STDERR"; then
        grep -A 12 -E 'ERROR|runtime error|leak of' "$GAME_STDERR" | head -n 60 >&2 || true
        fail "sanitizer report $1"
    fi
}

# money_region: the money's place (left of the lane) as X Y W H: a box around the money, placed
# from where the game draws it (centred on MONEY_X with its top at MONEY_Y, render/HudPlaces.h,
# from the screen places file that screens_lib.sh sources), from 10 pixels above its top;
# money_crop: the same box as an ImageMagick crop. (Functions, not variables: the broken-files
# coordinator sources this file without screens_lib.sh.)
money_region() { echo "$((MONEY_X - 63)) $((MONEY_Y - 10)) 130 50"; }
money_crop() {
    local x y w h
    read -r x y w h <<<"$(money_region)"
    echo "${w}x${h}+${x}+${y}"
}

# yellow_pixels FILE: how many pixels of the money's place are the money's yellow. No intro,
# menu or credits picture has that yellow there; the battlefield draws the money in it with the
# game's font or the built-in one, over the background or over nothing.
yellow_pixels() {
    /usr/bin/convert "$1" -alpha off -crop "$(money_crop)" +repage -fuzz 12% \
        -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
MONEY_MIN_PIXELS=20

# shows_money FILE: the screenshot shows the money of a match (the battlefield, or an end
# screen drawn over its last frame).
shows_money() {
    local n
    n=$(yellow_pixels "$1" 2>/dev/null) || return 1
    ((n >= MONEY_MIN_PIXELS))
}

# wait_for_money WIN SECONDS [X Y]: waits until the window shows a match's money; if X Y are
# given, clicks there every few seconds meanwhile (a click that came too early is simply
# repeated; one made during the intro waits in the queue for the title menu).
wait_for_money() {
    local win="$1" limit="$2" x="${3:-}" y="${4:-}" end next=0
    end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while a match was awaited"
        if [[ -n "$x" ]] && ((SECONDS >= next)); then
            click "$win" "$x" "$y" 2>/dev/null || true
            next=$((SECONDS + 5))
        fi
        if shot "$win" "$SHOT" 2>/dev/null && shows_money "$SHOT"; then return 0; fi
        sleep 0.1
    done
    fail "no match within ${limit}s"
}

# money_look WIN FILE: a screenshot in FILE, when the window shows a match's money.
money_look() {
    shot "$1" "$2" 2>/dev/null || return 1
    shows_money "$2"
}

# money_differing A B: sets MONEY_DIFFERING to how many pixels of the money's place differ
# between two looks, by the tests' one picture comparison (support/differing_pixels.sh, through
# screens_lib.sh); fails the test when they cannot be compared.
money_differing() {
    local n
    # shellcheck disable=SC2046 # the region's four numbers are four words
    n=$(bash "$DIFFERING_PIXELS" region "$1" "$2" $(money_region)) ||
        fail "cannot compare the money's place in $1 and $2"
    MONEY_DIFFERING=$n
}

# wait_for_running_match WIN SECONDS [CHANGES]: waits until the money shown has changed CHANGES
# times (default 1), each look against the one before, so that many later iterations have run
# (on an end screen the money stands still); fails after SECONDS.
wait_for_running_match() {
    local win="$1" limit="$2" want="${3:-1}" end changes=0
    local last="$WORK_DIR/money-last.png" next="$WORK_DIR/money-next.png"
    end=$((SECONDS + limit))
    until money_look "$win" "$last"; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while a match was awaited"
        ((SECONDS < end)) || fail "no match money on screen within ${limit}s"
        sleep 0.05
    done
    while ((changes < want)); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the match"
        ((SECONDS < end)) || fail "the money changed $changes times in ${limit}s, expected $want"
        money_look "$win" "$next" || continue
        money_differing "$last" "$next"
        if ((MONEY_DIFFERING > 0)); then
            changes=$((changes + 1))
            mv "$next" "$last"
        fi
    done
}

# data_file_lines: the game's one-line reports of unusable data files.
data_file_lines() { grep -E '^frontline: data file "' "$GAME_STDERR" || true; }

# open_music_files: the music files the game holds open (it opens them only when a sound
# device started, to stream them to it).
open_music_files() {
    local fd target
    for fd in "/proc/$GAME_PID/fd"/*; do
        target=$(readlink "$fd" 2>/dev/null) || continue
        if [[ "$target" == *.ogg ]]; then echo "${target##*/}"; fi
    done | sort | tr '\n' ' '
}

# rss_kib: the game's resident memory in KiB.
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status"; }

# expect_one_report NAME MODE: standard error names NAME, with the reason MODE gives, and no
# other data file. Half an OGG file is still a well-formed, shorter piece of music that the
# sound library opens and plays up to the cut, so for it no report at all is also right.
expect_one_report() {
    local name="$1" mode="$2" lines expected
    lines=$(data_file_lines)
    if [[ "$mode" == half && "$name" == *.ogg && -z "$lines" ]]; then return 0; fi
    expected="frontline: data file \"$name\" is $(reason_for_mode "$mode"); the game reads its data files from the working directory"
    [[ "$(printf '%s\n' "$lines" | grep -c .)" == 1 && "$lines" == "$expected"* ]] ||
        fail "standard error should name only \"$name\" as $(reason_for_mode "$mode"), it has: ${lines:-nothing}"
}

# same_look A B: the two money looks show the same money.
same_look() {
    money_differing "$1" "$2"
    ((MONEY_DIFFERING == 0))
}

# wait_for_match_end WIN SECONDS: waits until the match has ended and the end screen is up,
# whether or not its picture can be drawn. The game runs freely while two looks in a row show
# different money; when two show the same, the end is confirmed at the flip gate: held, the
# money shown stays the same over four more flips, where two frame-loop iterations would have
# raised it by two. (Holding only to confirm keeps the match running at full speed meanwhile.)
wait_for_match_end() {
    local win="$1" end=$((SECONDS + $2)) a="$WORK_DIR/end-a.png" b="$WORK_DIR/end-b.png"
    while ((SECONDS < end)); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the match"
        if ! money_look "$win" "$a" || ! money_look "$win" "$b"; then continue; fi
        # Still running: the next pair of looks a moment later, leaving the game the cores.
        same_look "$a" "$b" || { sleep 0.2; continue; }
        gate_hold
        if money_look "$win" "$a"; then
            gate_step && gate_step && gate_step && gate_step
            if money_look "$win" "$b" && same_look "$a" "$b"; then
                gate_release
                return 0
            fi
        fi
        gate_release
    done
    fail "the match did not end within ${2}s"
}

# play_through DIR WAIT_MENU: starts the game in DIR (with the flip gate), lets the intro play,
# waits for the title menu (when WAIT_MENU is yes; without its picture there is nothing to
# see), clicks play, waits for the match, lets it run to its end (the match is decided in
# seconds; the end screen is then drawn with whatever end picture there is) and closes the
# window.
play_through() {
    local dir="$1" wait_menu="$2" win
    start_gated_game "$dir"
    win=$(game_window)
    [[ "$wait_menu" == yes ]] && wait_for_menu "$win" 90
    wait_for_money "$win" 90 "$MENU_PLAY_BUTTON_X" "$MENU_PLAY_BUTTON_Y"
    wait_for_match_end "$win" 300
    close_window "$win" || fail "cannot send the window close"
}

# With the sanitizer build, the game is started with Mesa's software driver and its LLVM
# preloaded. Otherwise they are unloaded when the window closes, before the leak check at exit,
# and their leftovers show as leaks of an unknown module that no suppression can name.
# shellcheck disable=SC2153 # GAME_BIN comes from tests/desktop/lib.sh
# (ldd's output is read whole: with pipefail, `grep -q` closing the pipe early would make the
# pipeline fail at random. GAME_BIN is unset in the coordinator scripts, which start no game.)
if [[ -n "${GAME_BIN:-}" && "$(ldd "$GAME_BIN" 2>/dev/null)" == *libasan* ]]; then
    mesa_driver="/usr/lib/$(gcc -dumpmachine)/dri/swrast_dri.so"
    SANITIZER_PRELOAD=""
    if [[ -f "$mesa_driver" ]]; then
        SANITIZER_PRELOAD="$(ldd "$mesa_driver" | awk '/libLLVM/ {print $3}') $mesa_driver"
    fi
    start_game() {
        local dir="${1:-$FRONTLINE_GAME_DIR}" preloads
        preloads=$(game_preloads)
        # Leaks are reported without changing the exit status; sanitizer_report judges them.
        (cd "$dir" && ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0" \
            LSAN_OPTIONS="$LSAN_OPTIONS:exitcode=0" LD_PRELOAD="${preloads:+$preloads }$SANITIZER_PRELOAD" \
            exec "$GAME_BIN") 2>"$GAME_STDERR" &
        GAME_PID=$!
    }
fi
