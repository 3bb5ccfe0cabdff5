# Sourced by the Windows tests: Wine, set up for one test. FRONTLINE_WINE_DIR (set by CTest)
# holds the template prefix that make_prefix.sh makes; a test runs in a copy of its own
# (use_private_prefix), so tests never share a wineserver and may run side by side, each with
# its own X server.
: "${FRONTLINE_WINE_DIR:?must name the folder of the Wine prefix of the Windows tests}"
WINE_TEMPLATE="$FRONTLINE_WINE_DIR/template"
# A prefix of the caller's own (a developer's WINEPREFIX) is never used, ended or removed here.
unset WINEPREFIX
PRIVATE_PREFIX=""
export WINEDEBUG=-all
# No offer to install Wine's .NET and HTML engines (nothing here needs them), and no menu entries
# or file types written into the Linux desktop for what an installer puts in the Start menu.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
ALSA_CONFIG_PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/alsa-null.conf"
export ALSA_CONFIG_PATH

# use_private_prefix: makes a copy of the template the prefix of what follows. Wine's own DLLs
# are some 600 MB of the template that nothing writes to: those are linked, not copied; every
# other file (the registry, the users' folders) is a copy of the test's own. The copy lives
# beside the template, on its filesystem, since hard links cannot reach another one (a /tmp in
# memory); end_wine removes it.
use_private_prefix() {
    [[ -f "$WINE_TEMPLATE/system.reg" ]] ||
        { echo "no Wine prefix in $WINE_TEMPLATE (the wine_prefix test makes it)" >&2; return 1; }
    PRIVATE_PREFIX=$(mktemp -d "$FRONTLINE_WINE_DIR/prefix.XXXXXX")
    cp -al "$WINE_TEMPLATE/." "$PRIVATE_PREFIX/"
    find "$PRIVATE_PREFIX" -type f ! -path '*/windows/system32/*' ! -path '*/windows/syswow64/*' \
        ! -path '*/windows/winsxs/*' -print0 |
        while IFS= read -r -d '' file; do
            cp -p "$file" "$file.copy" && mv -f "$file.copy" "$file"
        done
    export WINEPREFIX="$PRIVATE_PREFIX"
}

# end_wine: ends every Windows program of the private prefix and its wineserver, waits for that,
# and removes the prefix.
end_wine() {
    [[ -n "$PRIVATE_PREFIX" ]] || return 0
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$PRIVATE_PREFIX"
    PRIVATE_PREFIX=""
    unset WINEPREFIX
}
