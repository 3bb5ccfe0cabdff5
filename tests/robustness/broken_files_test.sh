#!/usr/bin/env bash
# Broken data files: each of the game's data files in turn absent, empty, cut to half its
# size or replaced by random bytes. The game must play the intro, reach the title menu, start
# a match, run it and end with status 0 on a window close, and standard error must name the
# file. A regular run tries every file in one mode, the modes rotated by the run's seed;
# FRONTLINE_FULL_ROBUSTNESS=1 tries every mode on every file. Workers on separate X servers
# run the cases side by side.
set -euo pipefail
here=$(dirname "$0")
: "${FRONTLINE_SOURCE_DIR:?FRONTLINE_SOURCE_DIR must name the source tree}"
# Only the file list, modes and seed are used here; the workers start the X servers.
source "$here/robustness_lib.sh"
seed="$ROBUSTNESS_SEED"
workers="${FRONTLINE_ROBUSTNESS_WORKERS:-2}"

cases=()
for i in "${!DATA_FILES[@]}"; do
    if [[ "$FULL_RUN" == 1 ]]; then
        for mode in "${DAMAGE_MODES[@]}"; do cases+=("${DATA_FILES[$i]}:$mode"); done
    else
        cases+=("${DATA_FILES[$i]}:${DAMAGE_MODES[$(((i + seed) % ${#DAMAGE_MODES[@]}))]}")
    fi
done
echo "robustness broken-files: seed $seed (FRONTLINE_ROBUSTNESS_SEED=$seed replays it), ${#cases[@]} cases, $workers workers"

out=$(mktemp -d -t frontline-broken.XXXXXX)
trap 'rm -rf "$out"' EXIT
pids=()
for ((w = 0; w < workers; w++)); do
    mine=()
    for ((i = w; i < ${#cases[@]}; i += workers)); do mine+=("${cases[$i]}"); done
    ((${#mine[@]})) || continue
    FRONTLINE_ROBUSTNESS_SEED="$seed" bash "$here/broken_files_worker.sh" "${mine[@]}" \
        >"$out/worker-$w.txt" 2>"$out/worker-$w.err" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

tried=${#cases[@]}
survived=$(cat "$out"/worker-*.txt | grep -c '^survived ' || true)
grep -h '^FAILED ' "$out"/worker-*.txt || true
if ((survived != tried)); then
    echo "--- worker messages:"
    cat "$out"/worker-*.err
fi
echo "robustness broken-files: $tried tried, $survived survived (seed $seed)"
((survived == tried))
