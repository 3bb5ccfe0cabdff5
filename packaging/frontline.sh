#!/bin/sh
# Starts Frontline. The game reads its pictures, font and music from its working directory, so
# this changes into the installed data folder first, wherever the player starts it from. The
# folders are found relative to this script (through any symbolic link to it), so the installed
# tree can live under any prefix and be moved as a whole.
set -e
self=$(readlink -f -- "$0" 2>/dev/null) || self=$0
prefix=$(cd -- "$(dirname -- "$self")/.." && pwd -P)
cd -- "$prefix/share/frontline"
exec "$prefix/lib/frontline/frontline" "$@"
