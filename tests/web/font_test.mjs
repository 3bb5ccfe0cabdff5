// The site's font holds only the characters the game draws with it (web/make-site.mjs), and
// draws them exactly as the game's full font does: FreeType, called as Allegro's TTF add-on calls
// it (the size set in pixels, each glyph loaded with FT_LOAD_RENDER | FT_LOAD_NO_BITMAP, which
// hints with the font's own instructions), gives every character of the game's texts the same
// bitmap, placement and advance, at every size the game loads the font at, and the same line
// metrics and kerning between them. The texts are what render/SafeDraw.cpp
// formats: numbers ("%d": money, hit points, countdowns, also negative) and the match time
// ("%d:%d"). No browser: Debian's FreeType (the version the browser build compiles) through
// python3-freetype.
import { spawnSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { join } from "node:path";

const SITE_DIR = process.env.FRONTLINE_SITE_DIR;
const GAME_DIR = process.env.FRONTLINE_GAME_DIR;
if (!SITE_DIR || !GAME_DIR) throw new Error("FRONTLINE_SITE_DIR and FRONTLINE_GAME_DIR must be set");

// The sizes of loadFontAsset's callers (app/Stage.cpp, battle/Side.cpp, battle/Troop.cpp).
const SIZES = [10, 13, 30];
const CHARACTERS = "-0123456789:";

const COMPARE = `
import sys, freetype
site_font, full_font, characters = sys.argv[1], sys.argv[2], sys.argv[3]
sizes = [int(s) for s in sys.argv[4:]]
flags = freetype.FT_LOAD_RENDER | freetype.FT_LOAD_NO_BITMAP
def drawing(path, size):
    face = freetype.Face(path)
    face.set_pixel_sizes(0, size)
    m = face.size
    seen = {"line metrics": (m.ascender, m.descender, m.height)}
    for c in characters:
        if face.get_char_index(c) == 0:
            seen[c] = "no glyph"
            continue
        face.load_char(c, flags)
        g = face.glyph
        seen[c] = (g.bitmap_left, g.bitmap_top, g.bitmap.width, g.bitmap.rows, bytes(g.bitmap.buffer), g.advance.x)
    # Allegro asks for kerning only when the font has it: a font without is none.
    for a in characters:
        for b in characters:
            seen[a + b] = face.get_kerning(a, b).x if face.has_kerning else 0
    return seen
differ = []
# Only those characters: the site's font is a few KB where the full font is 709 KB.
extra = "".join(sorted(chr(code) for code, glyph in freetype.Face(site_font).get_chars() if glyph and chr(code) not in characters))
if extra:
    differ.append(f"characters the game never draws with it: {extra[:40]!r}" + (f" and {len(extra) - 40} more" if len(extra) > 40 else ""))
for size in sizes:
    site, full = drawing(site_font, size), drawing(full_font, size)
    for key in full:
        if site.get(key) != full[key]:
            differ.append(f"{key!r} at {size} px" + (" (no glyph in the site's font)" if site.get(key) == "no glyph" else ""))
print("\\n".join(differ))
`;

const font = readdirSync(join(SITE_DIR, "data")).find(name => name.endsWith(".ttf"));
const run = spawnSync("/usr/bin/python3", ["-c", COMPARE, join(SITE_DIR, "data", font), join(GAME_DIR, font), CHARACTERS, ...SIZES.map(String)],
  { encoding: "utf8" });
if (run.status !== 0) {
  console.error(`web font: FAILED: FreeType could not compare the fonts (install python3-freetype): ${run.stderr}`);
  process.exit(1);
}
const differ = run.stdout.split("\n").filter(Boolean);
if (differ.length) {
  console.error(`web font: FAILED: the site's ${font} is not the game's font cut down to ${CHARACTERS}:\n  ${differ.join("\n  ")}`);
  process.exit(1);
}
console.log(`web font: passed (the site's ${font} holds only ${CHARACTERS} and draws them at ${SIZES.join(", ")} px as the game's full font does)`);
