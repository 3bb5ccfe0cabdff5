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

# use_layout debian|configured: the game's three folders under ROOT, and which of the files
# that only some installs carry this one has:
#   debian      scripts/package's .deb: the Debian games layout, the font a link to the system's,
#               our Debian copyright and changelog, and our lintian overrides;
#   configured  what the build tree was configured to install (generated/install_layout.sh,
#               written by cmake/Packaging.cmake): with the defaults, GNUInstallDirs' folders and
#               our copyright and changelog; with a distribution's FRONTLINE_DEBIAN_PACKAGE, the
#               games layout and the linked font, and neither (its own packaging brings them).
use_layout() {
    LAYOUT=$1
    case $LAYOUT in
    debian)
        LAUNCHER_DIR=games EXEC_DIR=libexec/games/frontline DATA_DIR=share/games/frontline
        FONT_LINKED=1 OWN_DOCS=1 LINTIAN_OVERRIDES=1
        ;;
    configured)
        : "${FRONTLINE_BUILD_DIR:?must name the build tree}"
        # shellcheck source=/dev/null
        source "$FRONTLINE_BUILD_DIR/generated/install_layout.sh" || fail "the build tree has no generated/install_layout.sh"
        ;;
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
        share/man/man6/frontline.6.gz share/doc/frontline/LICENSE-font.txt share/icons/hicolor/scalable/apps/frontline.svg; do
        [[ -s "$root/$f" ]] || fail "$f is not installed under $root"
    done
    # Our copyright file and changelog, and our lintian overrides, where this install has them,
    # and nowhere else: a distribution's package brings its own.
    local want_file
    for f in share/doc/frontline/copyright:$OWN_DOCS share/doc/frontline/changelog.gz:$OWN_DOCS \
        share/lintian/overrides/frontline:$LINTIAN_OVERRIDES; do
        want_file=${f##*:} f=${f%:*}
        if ((want_file)); then
            [[ -s "$root/$f" ]] || fail "$f is not installed under $root"
        elif [[ -e "$root/$f" ]]; then
            fail "$f is installed under $root, which only the project's own .deb carries"
        fi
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
        if ((FONT_LINKED)) && [[ $f == tt0282m_.ttf ]]; then
            local link
            link=$(readlink "$root/$DATA_DIR/$f") || fail "the Debian layout's $f is not a link"
            # In the package, relative, as Debian asks; installed under another top folder
            # than the font's, it names the font outright.
            if [[ $LAYOUT == debian ]]; then
                [[ "$link" == ../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf ]] ||
                    fail "$f links to $link, not relatively to $SYSTEM_FONT"
            else
                [[ "$(readlink -f "$root/$DATA_DIR/$f")" == "$(readlink -f "$SYSTEM_FONT")" ]] ||
                    fail "$f links to $link, not to $SYSTEM_FONT"
            fi
            continue
        fi
        [[ -f "$root/$DATA_DIR/$f" && ! -L "$root/$DATA_DIR/$f" ]] || fail "installed $f is not a plain file"
        cmp -s "$ASSET_DIR/$f" "$root/$DATA_DIR/$f" || fail "installed $f differs from assets/$f"
    done <<<"$want"
    # Named by its place in the source tree, as DEP-5 asks.
    if ((OWN_DOCS)); then
        grep -q '^Files: assets/tt0282m_.ttf$' "$root/share/doc/frontline/copyright" ||
            fail "the copyright file has no stanza for assets/tt0282m_.ttf"
    fi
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
