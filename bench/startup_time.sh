#!/usr/bin/env bash
# Time from process start to the first intro frame on screen (the battlefield assets loaded, the
# window open, the intro pictures loaded and the first one shown), under a private virtual X
# server. Starts the game N times (default 10) and prints each time and the median.
#
#   bench/startup_time.sh [BUILD_GAME_DIR] [N]      (default: build/game, 10)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game_dir="$(cd "${1:-$here/../build/game}" && pwd)"
runs="${2:-10}"
work=$(mktemp -d /tmp/frontline-bench.XXXXXX)
xvfb=""
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

cc -O2 -o "$work/startup_probe" "$here/startup_probe.c" -lX11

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

times=()
for i in $(seq 1 "$runs"); do
    # Each run needs a black screen to start from: the previous window is gone once killed.
    sleep 0.3
    t=$("$work/startup_probe" "$game_dir")
    echo "run $i: $t ms"
    times+=("$t")
done
printf '%s\n' "${times[@]}" | sort -n |
    awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2;
         printf "median of %d runs: %.1f ms (goal: at most 150 ms)\n", NR, m}'
