#!/usr/bin/env bash
# `cmake --install` with a prefix chosen at install time gives a game that starts through its
# launcher from any folder and any place the installed tree is moved to, with every data file
# found in the installed data folder, and that ends with status 0 on a window close. The install
# is the one the build tree was configured for: the defaults, or a distribution's layout.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_lib.sh"
: "${FRONTLINE_BUILD_DIR:?must name the build tree}"

use_layout configured
for dir in "$LAUNCHER_DIR" "$EXEC_DIR" "$DATA_DIR"; do
    if [[ "$dir" == /* ]]; then
        echo "installed launcher: skipped, the build tree installs into $dir whatever the prefix, not into a test's folder"
        exit 77
    fi
done
cmake --install "$FRONTLINE_BUILD_DIR" --prefix "$WORK_DIR/prefix" >"$WORK_DIR/install.log" 2>&1 ||
    { cat "$WORK_DIR/install.log" >&2; fail "cmake --install failed"; }
check_installed_tree "$WORK_DIR/prefix"

# Nothing in the installed tree may depend on where it was installed.
mkdir -p "$WORK_DIR/moved"
mv "$WORK_DIR/prefix" "$WORK_DIR/moved/prefix"
root="$WORK_DIR/moved/prefix"
play_installed_cleanly "$root"
echo "installed launcher: the moved install started from elsewhere, loaded every data file, closed with status 0"

# The check above sees a broken install: with one data file gone, the game names it.
rm "$root/$DATA_DIR/img_fundo.jpg"
play_installed "$root"
grep -q 'frontline: data file "img_fundo.jpg" is missing' "$GAME_STDERR" ||
    fail "a data file missing from the install was not reported"
echo "installed launcher: a data file missing from the install is named on standard error"
