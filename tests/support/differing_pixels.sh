#!/usr/bin/env bash
# The one picture comparison of the window, robustness, Windows and browser tests: how many
# pixels of a screenshot of the game's 900 x 500 window disagree with what it should show, with
# 8% colour tolerance (ImageMagick's compare, metric AE). The shell tests call it from
# tests/desktop/screens_lib.sh and tests/robustness/robustness_lib.sh, the browser tests from
# tests/web/pictures.mjs, so a screen is recognised by the same rule in a window and in a page.
#
#   differing_pixels.sh picture SHOT PICTURE [PER_MILLE]
#       PICTURE (a game's data file) drawn over SHOT at (0, 0): where PICTURE is opaque the
#       pixels must agree, its transparent parts may show anything. Prints how many differ. With
#       PER_MILLE, exits 1 when they are more than PER_MILLE thousandths of the window.
#   differing_pixels.sh region SHOT OTHER X Y W H
#       the two screenshots in the rectangle W x H at (X, Y): prints how many pixels differ.
#
# Exits 2, saying why on standard error, when a picture cannot be read or compare gives no
# figure.
set -euo pipefail

FUZZ=8%
WINDOW_PIXELS=$((900 * 500))

die() {
    echo "differing_pixels.sh: $*" >&2
    exit 2
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/differing-pixels.XXXXXX") || die "cannot make a scratch folder"
trap 'rm -rf "$scratch"' EXIT

# count A B: how many pixels of the two pictures differ. compare prints its figure on standard
# error, and exits 1 when the pictures differ, 2 when it cannot compare them.
count() {
    local figure status=0
    figure=$(/usr/bin/compare -metric AE -fuzz "$FUZZ" "$1" "$2" null: 2>&1 >/dev/null) || status=$?
    ((status <= 1)) || die "compare failed ($status): $figure"
    figure=${figure%% *}
    [[ "$figure" =~ ^[0-9.e+]+$ ]] || die "compare gave no figure: $figure"
    printf '%.0f\n' "$figure"
}

case "${1:-}" in
picture)
    (($# == 3 || $# == 4)) || die "usage: differing_pixels.sh picture SHOT PICTURE [PER_MILLE]"
    shot="$2" picture="$3" per_mille="${4:-}"
    [[ "$per_mille" =~ ^[0-9]*$ ]] || die "PER_MILLE must be a whole number, not $per_mille"
    /usr/bin/convert "$shot" "$picture" -geometry +0+0 -composite -alpha off "$scratch/expected.png" ||
        die "cannot draw $picture over $shot"
    n=$(count "$shot" "$scratch/expected.png")
    echo "$n"
    [[ -z "$per_mille" ]] || ((n * 1000 <= WINDOW_PIXELS * per_mille))
    ;;
region)
    (($# == 7)) || die "usage: differing_pixels.sh region SHOT OTHER X Y W H"
    geometry="${6}x${7}+${4}+${5}"
    /usr/bin/convert "$2" -crop "$geometry" +repage "$scratch/a.png" || die "cannot crop $2"
    /usr/bin/convert "$3" -crop "$geometry" +repage "$scratch/b.png" || die "cannot crop $3"
    count "$scratch/a.png" "$scratch/b.png"
    ;;
*)
    die "usage: differing_pixels.sh picture SHOT PICTURE [PER_MILLE] | region SHOT OTHER X Y W H"
    ;;
esac
