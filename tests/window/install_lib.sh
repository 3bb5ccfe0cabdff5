# shellcheck shell=bash
# Shared checks of an installed Frontline, for the install and .deb tests; sourced after lib.sh.
# ROOT below is the top of an installed tree: a --prefix folder, or the usr/ folder of a .deb
# that was unpacked or installed.

# The data files the game reads, as the source tree's assets folder holds them.
: "${FRONTLINE_SOURCE_DIR:?must name the source tree}"
ASSET_DIR="$FRONTLINE_SOURCE_DIR/assets"
source_data_files() {
    find "$ASSET_DIR" -maxdepth 1 -type f \( -name '*.png' -o -name '*.jpg' -o -name '*.ttf' -o -name '*.ogg' \) \
        -printf '%f\n' | sort
}

# check_installed_tree ROOT: every file a player and the desktop need is there, the data
# folder holds exactly the game's data files, byte for byte, and the icons have their sizes.
check_installed_tree() {
    local root="$1" f
    [[ -x "$root/bin/frontline" ]] || fail "no executable launcher $root/bin/frontline"
    [[ -x "$root/lib/frontline/frontline" ]] || fail "no executable game $root/lib/frontline/frontline"
    for f in share/applications/frontline.desktop share/man/man6/frontline.6 \
        share/doc/frontline/copyright share/doc/frontline/LICENSE-font.txt; do
        [[ -s "$root/$f" ]] || fail "$f is not installed under $root"
    done
    local size
    for size in 48 256; do
        f="$root/share/icons/hicolor/${size}x${size}/apps/frontline.png"
        [[ -f "$f" ]] || fail "no ${size}x${size} icon under $root"
        [[ "$(identify -format '%wx%h' "$f")" == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$f")"
    done
    local want got
    want=$(source_data_files)
    [[ $(wc -l <<<"$want") -ge 36 ]] || fail "the assets folder holds only $(wc -l <<<"$want") data files"
    got=$(find "$root/share/frontline" -maxdepth 1 -type f -printf '%f\n' | sort)
    [[ "$got" == "$want" ]] || fail "installed data files differ from the assets folder: $(diff <(echo "$want") <(echo "$got") | grep '^[<>]' | tr '\n' ' ')"
    while read -r f; do
        cmp -s "$ASSET_DIR/$f" "$root/share/frontline/$f" || fail "installed $f differs from assets/$f"
    done <<<"$want"
    grep -q '^Files: usr/share/frontline/tt0282m_.ttf$' "$root/share/doc/frontline/copyright" ||
        fail "the copyright file has no stanza for the font"
}

# start_installed ROOT: starts the installed game the way a player does: the command
# `frontline` found through PATH, from a folder that holds no data files.
start_installed() {
    local root="$1" elsewhere="$WORK_DIR/elsewhere"
    mkdir -p "$elsewhere"
    (cd "$elsewhere" && export PATH="$root/bin:$PATH" && exec frontline) 2>"$GAME_STDERR" &
    GAME_PID=$!
}

# play_installed ROOT: starts the installed game from elsewhere and checks the launcher left
# the game itself running in the installed data folder, its window appears, and a window
# close ends it with status 0. Standard error is left in $GAME_STDERR for the caller.
play_installed() {
    local root
    root=$(cd "$1" && pwd -P)
    start_installed "$root"
    local win
    win=$(game_window)
    # The launcher replaces itself with the game, so the process started is the game.
    [[ "$(readlink "/proc/$GAME_PID/exe")" == "$root/lib/frontline/frontline" ]] ||
        fail "the running program is $(readlink "/proc/$GAME_PID/exe"), not the installed game"
    [[ "$(readlink "/proc/$GAME_PID/cwd")" == "$root/share/frontline" ]] ||
        fail "the game runs in $(readlink "/proc/$GAME_PID/cwd"), not in the installed data folder"
    close_until_gone "$win"
    expect_exit_status 0 10 "after a window close"
}

# play_installed_cleanly ROOT: play_installed, and no data file may be reported unusable.
play_installed_cleanly() {
    play_installed "$1"
    if grep -q 'frontline: data file' "$GAME_STDERR"; then
        fail "the installed game reported data files: $(grep 'frontline: data file' "$GAME_STDERR" | head -n 5)"
    fi
}
