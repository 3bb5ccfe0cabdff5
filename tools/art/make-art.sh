#!/bin/sh
# Regenerates every picture of the game into assets/ and copies the font.
# Needs python3, ImageMagick (/usr/bin/convert), fonts-dejavu-core and cmake (the pictures are
# drawn around the game's buttons and places, read from its headers by cmake/ScreenPlaces.cmake).
# The drawings use fixed seeds, so the output is the same on every run.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="${1:-$root/assets}"

for need in /usr/bin/convert /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf; do
    if [ ! -e "$need" ]; then
        echo "make-art: missing $need (apt-get install imagemagick fonts-dejavu-core)" >&2
        exit 1
    fi
done
command -v cmake >/dev/null || { echo "make-art: missing cmake (apt-get install cmake)" >&2; exit 1; }

mkdir -p "$out"
python3 "$here/make_art.py" "$out"

# The game's only font: DejaVu Sans Bold, shipped under its own licence.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$out/tt0282m_.ttf"
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/LICENSE-font.txt"
echo "make-art: pictures and font written to $out"
