#!/usr/bin/env bash
# Makes the Wine prefix that every Windows test copies (wine.sh), once per build tree, Wine
# version and version of this script and of wine.sh (whose settings wineboot sees): Wine takes half a minute to set a prefix up. Nothing runs
# in this one after that.
set -euo pipefail
source "$(dirname "$0")/wine.sh"
stamp="$FRONTLINE_WINE_DIR/template.version"
version="$(wine --version) $(cat "$0" "$(dirname "$0")/wine.sh" | sha256sum | cut -c1-16)"
if [[ -f "$WINE_TEMPLATE/system.reg" && "$(cat "$stamp" 2>/dev/null)" == "$version" ]]; then
    echo "Wine prefix of $version already in $WINE_TEMPLATE"
    exit 0
fi
rm -rf "$WINE_TEMPLATE" "$stamp"
mkdir -p "$FRONTLINE_WINE_DIR"
export WINEPREFIX="$WINE_TEMPLATE"
# No X server: setting a prefix up opens no window.
unset DISPLAY
wineboot --init
# Wine draws Direct3D through OpenGL, here Mesa's software renderer; its command-stream thread
# (on by default) then costs more than it gains: on two busy cores Direct3D flips twice as often
# without it.
wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null
# A program that crashes ends with Wine's backtrace on its standard error, rather than waiting
# for a click on Wine's crash dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
wineserver -w
[[ -f "$WINE_TEMPLATE/system.reg" ]] || { echo "wineboot made no prefix in $WINE_TEMPLATE" >&2; exit 1; }
echo "$version" >"$stamp"
echo "Wine prefix of $version made in $WINE_TEMPLATE"
