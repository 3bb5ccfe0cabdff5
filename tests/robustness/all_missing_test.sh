#!/usr/bin/env bash
# Every data file absent at once: the game started from an empty folder plays the intro (as
# black frames), gets through the title menu to a match whose numbers are drawn in the built-in
# font, runs it and ends with status 0 on a window close. Standard error names each missing
# file once and says that the game reads its files from the working directory, naming it.
source "$(dirname "$0")/../desktop/lib.sh"
source "$(dirname "$0")/../desktop/screens_lib.sh"
source "$(dirname "$0")/robustness_lib.sh"

empty="$WORK_DIR/empty folder"
mkdir "$empty"
play_through "$empty" no
expect_clean_end "after a window close with no data files" 60

missing=0
for name in "${DATA_FILES[@]}"; do
    n=$(grep -cF "frontline: data file \"$name\" is missing; the game reads its data files from the working directory ($empty) and goes on without it" "$GAME_STDERR" || true)
    [[ "$n" == 1 ]] || fail "standard error names \"$name\" as missing $n times, expected once"
    missing=$((missing + 1))
done
lines=$(data_file_lines | wc -l)
[[ "$lines" == "${#DATA_FILES[@]}" ]] || fail "$lines data file reports, expected ${#DATA_FILES[@]}"
# The files of the start-up are named in the order the game asks for them (the Stage's font and
# pictures, then the intro's twelve), though its pictures are read ahead on a second thread.
startup_order=(tt0282m_.ttf img_fundo.jpg img_ganhou.png img_perdeu.png
    ed0000.png ed0001.png ed0002.png ed0003.png ed0004.png ed0005.png
    ed0006.png ed0007.png ed0008.png ed0009.png ed0010.png img_inicial.png)
mapfile -t named < <(data_file_lines | sed -E 's/^frontline: data file "([^"]*)".*/\1/')
named=("${named[@]:0:${#startup_order[@]}}")
[[ "${named[*]}" == "${startup_order[*]}" ]] ||
    fail "the start-up's files are named in the order: ${named[*]}, expected: ${startup_order[*]}"
echo "robustness all-files-missing: 1 tried, 1 survived ($missing missing files named on standard error)"
