#!/usr/bin/env bash
# The installer, silently, into a fresh Wine prefix, once for the current user and once for all
# users: every file of the zip lands in the mode's folder, the Start-menu entry starts the game
# in that folder (its title menu shows; a window close ends it), and the game is
# listed in the installed apps with its version and a silent uninstaller. That uninstaller,
# started the way Windows' app list starts it, and the restart that Windows needs to delete the
# copy of itself that an uninstaller runs from, leave the prefix with no file or folder that the
# install added and no entry in the app list. A file of the player's own in the install folder
# is kept, and so that folder with it.
source "$(dirname "$0")/lib.sh"
: "${FRONTLINE_WIN_SETUP:?must name the installer}"
: "${FRONTLINE_VERSION:?must give the version of the game}"
user=$(id -un)
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Frontline'

# Every file, folder and link of the prefix's drive C. The registry lives beside it, not in it.
snapshot() { (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort); }

# value NAME: a value of the uninstall entry, as `reg query` prints it.
value() {
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entry" | tr -d '\r'
}

xdotool mousemove 1010 750
#      mode         root  folder (in drive C)                           Start menu (in drive C)                                                      a file of the player's
cases=("CurrentUser HKCU  users/$user/AppData/Local/Programs/Frontline  users/$user/AppData/Roaming/Microsoft/Windows/Start?Menu/Programs/Frontline.lnk -"
       "AllUsers    HKLM  Program?Files/Frontline                       ProgramData/Microsoft/Windows/Start?Menu/Programs/Frontline.lnk                notes.txt")
fresh=""
for row in "${cases[@]}"; do
    read -r mode root folder shortcut own <<<"$row"
    if [[ -n "$fresh" ]]; then
        end_wine
        use_private_prefix "$WORK_DIR/$mode"
    fi
    fresh=yes
    folder="$WINEPREFIX/drive_c/${folder//\?/ }"
    shortcut="$WINEPREFIX/drive_c/${shortcut//\?/ }"
    before=$(snapshot)

    wine "$FRONTLINE_WIN_SETUP" /S "/$mode" || fail "the installer ($mode) ended with status $?"
    wineserver -w
    for file in "$FRONTLINE_GAME_DIR"/*; do
        cmp -s "$file" "$folder/${file##*/}" || fail "$mode: ${file##*/} is not installed in $folder"
    done
    [[ -f "$folder/uninstall.exe" ]] || fail "$mode: no uninstaller in $folder"
    [[ -f "$shortcut" ]] || fail "$mode: no Start-menu entry at $shortcut"
    windows_folder=$(winepath -w "$folder")
    link=$(helper shortcut_info "$shortcut" | tr -d '\r') || fail "$mode: Windows cannot read $shortcut"
    [[ "$link" == *"target=$windows_folder\\frontline.exe"* && "$link" == *"folder=$windows_folder"$'\n'* ]] ||
        fail "$mode: the Start-menu entry does not start the game in its folder: $link"
    entry=$(wine reg query "$root\\$key") || fail "$mode: the game is not in the installed apps"
    [[ "$(value DisplayName)" == Frontline && "$(value DisplayVersion)" == "$FRONTLINE_VERSION" &&
       "$(value InstallLocation)" == "$windows_folder" ]] || fail "$mode: the app list's entry is wrong: $entry"

    # The game from its Start-menu entry, as a player starts it (through Windows' shell, which
    # hands back no process to wait for: the game is followed by its window's process, whose exit
    # status no one here can learn). Nor does the game get start's standard error: what it
    # writes there is checked with the zip's game (game_test.sh, missing_file_test.sh).
    wine start /unix "$shortcut" 2>"$GAME_STDERR" || fail "$mode: the Start-menu entry starts nothing"
    win=$(game_window)
    GAME_PID=$(xdotool getwindowpid "$win")
    wait_for_menu "$win" 180
    close_window "$win"
    end=$((SECONDS + 60))
    while kill -0 "$GAME_PID" 2>/dev/null && ((SECONDS < end)); do sleep 0.1; done
    kill -0 "$GAME_PID" 2>/dev/null && fail "$mode: the game did not end after a window close"
    GAME_PID=""

    [[ "$own" == - ]] || echo "the player's" >"$folder/$own"
    quiet=$(value QuietUninstallString)
    [[ "$quiet" =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "$mode: no silent uninstaller in the app list: $entry"
    read -ra arguments <<<"${BASH_REMATCH[2]}"
    wine "${BASH_REMATCH[1]}" "${arguments[@]}" || fail "$mode: the uninstaller ended with status $?"
    wineserver -w
    wine wineboot --restart
    wineserver -w
    if wine reg query "$root\\$key" >/dev/null 2>&1; then fail "$mode: the app list still has the game"; fi
    after=$(snapshot)
    left=$(LC_ALL=C comm -13 <(echo "$before") <(echo "$after"))
    if [[ "$own" == - ]]; then
        [[ -z "$left" ]] || fail "$mode: the uninstall left behind: $left"
    else
        relative="./${folder#"$WINEPREFIX/drive_c/"}"
        [[ "$left" == "$relative"$'\n'"$relative/$own" ]] ||
            fail "$mode: the uninstall should have left only the player's $own in its folder, left: $left"
    fi
    gone=$(LC_ALL=C comm -23 <(echo "$before") <(echo "$after"))
    [[ -z "$gone" ]] || fail "$mode: the install or uninstall removed what was there before: $gone"
    echo "$mode: installed in $windows_folder, started from the Start menu, uninstalled:" \
        "$( [[ "$own" == - ]] && echo "nothing left" || echo "only the player's $own left")"
done
