#!/usr/bin/env bash
# The zip that players download: one folder holding the game, every data file it reads and the
# licences, nothing else (no DLL). The game's file in it as Windows sees it: a GUI program (no
# console window opens beside it) that needs only Windows' own DLLs; the game's version in its
# file properties; and its icon, every picture of which Windows' icon loader decodes to the
# pixels of the icon file tools/art drew at that size (the desktop's icons).
source "$(dirname "$0")/lib.sh"
: "${FRONTLINE_OBJDUMP:?must name the objdump of mingw-w64}"
: "${FRONTLINE_VERSION:?must give the version of the game}"
: "${FRONTLINE_SOURCE_DIR:?must name the source tree}"
exe="$FRONTLINE_GAME_DIR/frontline.exe"

listed=$(cmake -E tar tf "$FRONTLINE_WIN_ZIP" | sed 's|/$||' | LC_ALL=C sort)
entries=("$FRONTLINE_WIN_PACKAGE")
for file in frontline.exe LICENSE.txt LICENSE-font.txt LICENSES.md; do
    entries+=("$FRONTLINE_WIN_PACKAGE/$file")
done
for asset in "$FRONTLINE_SOURCE_DIR"/assets/*.{png,jpg,ttf,ogg}; do
    entries+=("$FRONTLINE_WIN_PACKAGE/${asset##*/}")
    cmp -s "$asset" "$FRONTLINE_GAME_DIR/${asset##*/}" || fail "${asset##*/} differs in the zip"
done
expected=$(printf '%s\n' "${entries[@]}" | LC_ALL=C sort)
[[ "$listed" == "$expected" ]] || fail "the zip holds other files than expected:
$(diff <(echo "$expected") <(echo "$listed"))"

headers=$("$FRONTLINE_OBJDUMP" -p "$exe") || fail "objdump cannot read $exe"
[[ "$headers" =~ Subsystem[[:space:]]+00000002 ]] || fail "frontline.exe is not a GUI program"
# The DLLs that every 64-bit Windows has; a C++ runtime, winpthreads or Allegro as a DLL is not
# among them.
system_dlls=" advapi32.dll comdlg32.dll d3d9.dll dinput8.dll dsound.dll gdi32.dll glu32.dll
  kernel32.dll msvcrt.dll ole32.dll opengl32.dll psapi.dll shell32.dll shlwapi.dll user32.dll
  winmm.dll "
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
[[ -n "$imports" ]] || fail "frontline.exe imports no DLL at all"
for dll in $imports; do
    [[ "$system_dlls" == *" $dll"[[:space:]]* ]] || fail "frontline.exe needs $dll, which Windows does not have"
done

icons="$WORK_DIR/icons"
mkdir -p "$icons"
resources=$(helper exe_resources "$exe" "$icons") || fail "Windows cannot read the resources of frontline.exe"
for line in "fixed=$FRONTLINE_VERSION.0" "FileVersion=$FRONTLINE_VERSION" \
    "ProductVersion=$FRONTLINE_VERSION" ProductName=Frontline OriginalFilename=frontline.exe; do
    grep -qx "$line" <<<"${resources//$'\r'/}" || fail "no $line in the file properties: $resources"
done

# Each size that tools/art draws, decoded by Windows, against the PNG: the colour of every
# visible pixel within 2 of the file's, the opacity of every pixel within 2.
checked=""
for png in "$FRONTLINE_SOURCE_DIR"/assets/icon/frontline-*.png; do
    size=${png##*-}
    size=${size%.png}
    [[ -f "$icons/icon-$size.rgba" ]] || fail "the icon has no picture of $size pixels"
    /usr/bin/convert "$png" -depth 8 "rgba:$WORK_DIR/expected.rgba"
    python3 - "$icons/icon-$size.rgba" "$WORK_DIR/expected.rgba" "$size" <<'PY' ||
import sys
got, want = (open(path, "rb").read() for path in sys.argv[1:3])
if len(got) != len(want):
    sys.exit(f"{len(got)} bytes decoded, {len(want)} in the file")
for i in range(0, len(want), 4):
    if abs(got[i + 3] - want[i + 3]) > 2 or (
            want[i + 3] > 0 and any(abs(got[i + c] - want[i + c]) > 2 for c in range(3))):
        sys.exit(f"pixel {i // 4} is {tuple(got[i:i + 4])}, the file's {tuple(want[i:i + 4])}")
PY
        fail "the icon's picture of $size pixels is not frontline-$size.png"
    checked+=" $size"
done
echo "zip: $(wc -l <<<"$listed") entries as expected; frontline.exe: GUI program, imports only Windows' DLLs ($(echo $imports)), version $FRONTLINE_VERSION, icon of$checked pixels as drawn"
