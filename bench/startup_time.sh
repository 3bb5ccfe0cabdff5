#!/usr/bin/env bash
# Time from process start to the first intro frame on screen, against the floor: a bare Allegro
# program that starts the system and the image add-on, opens a 900 x 500 window, draws one PNG
# and flips once (bench/startup_floor.c). Both run under one private virtual X server, in
# interleaved pairs (game, floor, game, floor, ...) so that both see the same load; the script
# prints each pair, both medians and the median of the pairs' ratios. Then it runs each program
# a few more times with bench/startup_trace.c preloaded and prints where the time goes.
#
#   bench/startup_time.sh [BUILD_GAME_DIR] [PAIRS] [TRACED_RUNS]   (default: build/game, 15, 5)
#
# Absolute times vary a lot with the machine and its load; the ratio is the figure to compare.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game_dir="$(cd "${1:-$here/../build/game}" && pwd)"
pairs="${2:-15}"
traced="${3:-5}"
work=$(mktemp -d /tmp/frontline-bench.XXXXXX)
xvfb=""
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

allegro_flags=$(pkg-config --cflags --libs allegro-5 allegro_image-5)
cc -O2 -o "$work/startup_probe" "$here/startup_probe.c" -lX11
# shellcheck disable=SC2086 # the flags are words
cc -O2 -o "$work/startup_floor" "$here/startup_floor.c" $allegro_flags
cc -O2 -shared -fPIC -o "$work/startup_trace.so" "$here/startup_trace.c" \
    $(pkg-config --cflags allegro-5) -ldl -lpthread

for n in $(seq 90 190); do
    [[ -e /tmp/.X${n}-lock || -e /tmp/.X11-unix/X${n} ]] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -br -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 100); do
        xdpyinfo -display ":$n" >/dev/null 2>&1 && break
        sleep 0.1
    done
    export DISPLAY=":$n"
    break
done
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

# One start of GAME or FLOOR, in ms to its first frame. Each start needs a black screen: the
# previous window is gone once killed.
start() {
    sleep 0.3
    if [[ "$1" == game ]]; then
        "$work/startup_probe" "$game_dir"
    else
        "$work/startup_probe" "$game_dir" "$work/startup_floor"
    fi
}

# Once each, unmeasured, so that every measured start finds the files in the page cache.
start game >/dev/null
start floor >/dev/null

echo "== $pairs interleaved pairs (load average at the start of each pair)"
: >"$work/pairs"
for i in $(seq 1 "$pairs"); do
    load=$(cut -d' ' -f1 /proc/loadavg)
    g=$(start game)
    f=$(start floor)
    echo "$g $f" >>"$work/pairs"
    awk -v i="$i" -v g="$g" -v f="$f" -v l="$load" \
        'BEGIN {printf "pair %2d: game %7.1f ms, floor %7.1f ms, ratio %.2f (load %s)\n", i, g, f, g / f, l}'
done
awk 'function median(a, n,   i, j, t) {
         for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
             t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
         return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
     {g[NR] = $1; f[NR] = $2; r[NR] = $1 / $2}
     END {
         mg = median(g, NR); mf = median(f, NR); mr = median(r, NR)
         printf "median of %d pairs: game %.1f ms, floor %.1f ms\n", NR, mg, mf
         printf "ratio game / floor: %.2f (median of the pairs'"'"' ratios; goal: at most 1.5)\n", mr
     }' "$work/pairs"

echo "== where the time goes: $traced traced starts of each, interleaved"
export LD_PRELOAD="$work/startup_trace.so"
game_traces=""
floor_traces=""
for i in $(seq 1 "$traced"); do
    STARTUP_TRACE_FILE="$work/game-$i.trace" start game >/dev/null
    STARTUP_TRACE_FILE="$work/floor-$i.trace" start floor >/dev/null
    game_traces+="$work/game-$i.trace,"
    floor_traces+="$work/floor-$i.trace,"
done
unset LD_PRELOAD
python3 "$here/startup_breakdown.py" "game=$game_traces" "floor=$floor_traces"
