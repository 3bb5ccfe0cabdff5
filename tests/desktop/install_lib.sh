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

# The font the Debian package links tt0282m_.ttf to (from fonts-dejavu-core).
SYSTEM_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
# Every hicolor size the install provides, besides the scalable drawing.
ICON_SIZES=(16 24 32 48 64 128 256)

# use_layout prefix|debian: the three folders of the game under ROOT. An install with the
# defaults follows GNUInstallDirs; the Debian package uses the games layout and links the font.
use_layout() {
    LAYOUT=$1
    case $LAYOUT in
    prefix) LAUNCHER_DIR=bin EXEC_DIR=libexec/frontline DATA_DIR=share/frontline ;;
    debian) LAUNCHER_DIR=games EXEC_DIR=libexec/games/frontline DATA_DIR=share/games/frontline ;;
    *) fail "unknown layout $LAYOUT" ;;
    esac
}

# check_installed_tree ROOT: every file a player and the desktop need is there, the data
# folder holds exactly the game's data files, byte for byte (in the Debian layout the font is a
# relative link to the system's DejaVu Sans Bold), and the icons have their sizes.
check_installed_tree() {
    local root="$1" f
    [[ -x "$root/$LAUNCHER_DIR/frontline" ]] || fail "no executable launcher $root/$LAUNCHER_DIR/frontline"
    [[ -x "$root/$EXEC_DIR/frontline" ]] || fail "no executable game $root/$EXEC_DIR/frontline"
    for f in share/applications/frontline.desktop share/metainfo/example.c_seed_145fdff8.frontline.metainfo.xml \
        share/man/man6/frontline.6.gz share/doc/frontline/copyright share/doc/frontline/changelog.gz \
        share/doc/frontline/LICENSE-font.txt share/icons/hicolor/scalable/apps/frontline.svg; do
        [[ -s "$root/$f" ]] || fail "$f is not installed under $root"
    done
    local size
    for size in "${ICON_SIZES[@]}"; do
        f="$root/share/icons/hicolor/${size}x${size}/apps/frontline.png"
        [[ -f "$f" ]] || fail "no ${size}x${size} icon under $root"
        [[ "$(identify -format '%wx%h' "$f")" == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$f")"
    done
    local want got
    want=$(source_data_files)
    [[ $(wc -l <<<"$want") -ge 36 ]] || fail "the assets folder holds only $(wc -l <<<"$want") data files"
    got=$(find "$root/$DATA_DIR" -maxdepth 1 \( -type f -o -type l \) -printf '%f\n' | sort)
    [[ "$got" == "$want" ]] || fail "installed data files differ from the assets folder: $(diff <(echo "$want") <(echo "$got") | grep '^[<>]' | tr '\n' ' ')"
    while read -r f; do
        if [[ $LAYOUT == debian && $f == tt0282m_.ttf ]]; then
            local link
            link=$(readlink "$root/$DATA_DIR/$f") || fail "the Debian layout's $f is not a link"
            [[ "$link" == ../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf ]] ||
                fail "$f links to $link, not relatively to $SYSTEM_FONT"
            continue
        fi
        [[ -f "$root/$DATA_DIR/$f" && ! -L "$root/$DATA_DIR/$f" ]] || fail "installed $f is not a plain file"
        cmp -s "$ASSET_DIR/$f" "$root/$DATA_DIR/$f" || fail "installed $f differs from assets/$f"
    done <<<"$want"
    # Named by its place in the source tree, as DEP-5 asks.
    grep -q '^Files: assets/tt0282m_.ttf$' "$root/share/doc/frontline/copyright" ||
        fail "the copyright file has no stanza for assets/tt0282m_.ttf"
}

# start_installed ROOT: starts the installed game the way a player does: the command
# `frontline` found through PATH, from a folder that holds no data files.
start_installed() {
    local root="$1" elsewhere="$WORK_DIR/elsewhere"
    mkdir -p "$elsewhere"
    (cd "$elsewhere" && export PATH="$root/$LAUNCHER_DIR:$PATH" && exec frontline) 2>"$GAME_STDERR" &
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
    [[ "$(readlink "/proc/$GAME_PID/exe")" == "$root/$EXEC_DIR/frontline" ]] ||
        fail "the running program is $(readlink "/proc/$GAME_PID/exe"), not the installed game"
    [[ "$(readlink "/proc/$GAME_PID/cwd")" == "$root/$DATA_DIR" ]] ||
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
