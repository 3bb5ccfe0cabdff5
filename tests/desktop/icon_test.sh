#!/usr/bin/env bash
# The running game's window carries our icon: its _NET_WM_ICON property, read with xprop as a
# desktop reads it, holds pictures of 16, 32, 48, 64 and 128 pixels that are, pixel for pixel,
# the icon files tools/art drew (not Allegro's logo), and the window's class is the one the
# desktop entry's file name matches. The window title stays Allegro's default.
source "$(dirname "$0")/lib.sh"
: "${FRONTLINE_SOURCE_DIR:?must name the source tree}"

start_game
win=$(game_window)
# The property holds, per picture, its width, its height and its pixels as ARGB with straight
# alpha. With --sizes the script only lists the pictures' widths; otherwise it checks each
# picture against the icon file of its size.
check=$(cat <<'PY'
import subprocess, sys
text = sys.stdin.read()
values = [int(v) for v in text.split("=", 1)[1].replace("\n", " ").split(",")] if "=" in text else []
if sys.argv[1] == "--sizes":
    widths, i = [], 0
    while i + 1 < len(values):
        widths.append(values[i])
        i += 2 + values[i] * values[i + 1]
    sys.exit(print(*widths))
icon_dir, work = sys.argv[1], sys.argv[2]
sizes, i = [], 0
while i < len(values):
    w, h = values[i], values[i + 1]
    pixels = values[i + 2:i + 2 + w * h]
    i += 2 + w * h
    if w != h or len(pixels) != w * h:
        sys.exit(f"a picture of {w}x{h} with {len(pixels)} pixels")
    sizes.append(w)
    raw = subprocess.run(["/usr/bin/convert", f"{icon_dir}/frontline-{w}.png", "-depth", "8", "rgba:-"],
                         check=True, capture_output=True).stdout
    differ = opaque = 0
    for n, argb in enumerate(pixels):
        r, g, b, a = raw[4 * n:4 * n + 4]
        want = (a << 24) | (r << 16) | (g << 8) | b
        got_a = argb >> 24
        opaque += got_a == 255
        if got_a != a or (a and argb != want):
            differ += 1
    # Kept for a look: the picture as the window manager has it.
    rgba = bytes(v for p in pixels for v in ((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24))
    subprocess.run(["/usr/bin/convert", "-size", f"{w}x{h}", "-depth", "8", "rgba:-", f"{work}/window-icon-{w}.png"],
                   input=rgba, check=True)
    print(f"{w}x{h}: {opaque} opaque pixels, {differ} differ from frontline-{w}.png")
    if differ or opaque < w * h // 2:
        sys.exit(f"the {w}x{h} picture is not our icon")
if sizes != [16, 32, 48, 64, 128]:
    sys.exit(f"the window's icon pictures are {sizes}, expected 16, 32, 48, 64 and 128")
PY
)

# The icon is set right after the display is created, which may be a moment after the window
# is mapped, and Allegro writes the property a picture at a time (the first replaces what was
# there, each next one is appended): wait until it holds all five, the largest last, so that a
# read between two writes is not taken for the game's icon.
end=$((SECONDS + 20))
icon=""
while ((SECONDS < end)); do
    icon=$(xprop -id "$win" -notype 32c _NET_WM_ICON 2>/dev/null) || icon=""
    [[ "$(python3 -c "$check" --sizes <<<"$icon")" == "16 32 48 64 128" ]] && break
    sleep 0.1
done
[[ "$icon" == *=* ]] || fail "the window has no _NET_WM_ICON: $icon"

python3 -c "$check" "$FRONTLINE_SOURCE_DIR/assets/icon" "$WORK_DIR" <<<"$icon" >"$WORK_DIR/icon-check.txt" 2>&1 ||
    { cat "$WORK_DIR/icon-check.txt" >&2; fail "the window icon is not ours"; }
sed 's/^/window icon: /' "$WORK_DIR/icon-check.txt"
if [[ -n "${FRONTLINE_KEEP_ICONS:-}" ]]; then cp "$WORK_DIR"/window-icon-*.png "$FRONTLINE_KEEP_ICONS"/; fi

# Desktops match the window to frontline.desktop by its class; the title is left as Allegro
# sets it.
class=$(xprop -id "$win" WM_CLASS)
[[ "$class" == 'WM_CLASS(STRING) = "frontline", "frontline"' ]] || fail "unexpected window class: $class"
echo "window icon: $class"

close_until_gone "$win"
expect_exit_status 0 60 "after a window close"
if grep -q 'window icon' "$GAME_STDERR"; then fail "the game reported its window icon: $(cat "$GAME_STDERR")"; fi
