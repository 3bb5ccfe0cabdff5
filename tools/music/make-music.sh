#!/bin/sh
# Rebuilds the game's two music files in assets/ from the scores in themes.cpp.
# Needs g++ and oggenc (Debian package vorbis-tools). The output is reproducible: the
# synthesiser uses fixed seeds and oggenc is given a fixed stream serial number. Quality 2 keeps
# the 20-minute battle piece near 5.4 MB, under the 8 MB that every piece must stay below.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
assets="$here/../../assets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O2 -Wall -Wextra -o "$work/themes" "$here/themes.cpp"

render() { # piece file title
    "$work/themes" "$1" "$work/$1.wav"
    oggenc --quiet -q 2 --serial 1 -t "$3" -a "Frontline team" -c "LICENSE=CC0-1.0" \
        -o "$assets/$2" "$work/$1.wav"
}
render menu musicaMenu.ogg "Frontline - Title"
render battle musicaJogo.ogg "Frontline - Battle"
