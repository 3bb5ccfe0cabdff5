#!/usr/bin/python3
"""Cuts the game's font down to the characters the game draws with it, for the browser build's
site (web/make-site.mjs runs it; Debian's python3-fonttools does the work):

    subset-font.py SOURCE.ttf TARGET.ttf CHARACTERS

The glyphs of CHARACTERS (and .notdef) keep their outlines, hinting and metrics, so FreeType draws
them with the same pixels at the game's sizes (tests/web/font_test.mjs compares the two fonts'
drawings), and every name record stays (the copyright and the licence among them). The font's
time stamp is kept, so that the same font gives the same bytes and the site's build id stays put.
Exits with a word when the font has no glyph for one of CHARACTERS."""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

if len(sys.argv) != 4:
    sys.exit("usage: subset-font.py SOURCE.ttf TARGET.ttf CHARACTERS")
source, target, text = sys.argv[1:]
options = subset.Options()
options.name_IDs = ["*"]
options.name_languages = ["*"]
options.name_legacy = True
options.legacy_kern = True
options.notdef_outline = True
options.layout_features = ["*"]
options.drop_tables += ["FFTM"]
font = TTFont(source, recalcTimestamp=False)
subsetter = subset.Subsetter(options)
subsetter.populate(text=text)
subsetter.subset(font)
missing = [c for c in text if ord(c) not in font.getBestCmap()]
if missing:
    sys.exit("the font has no glyph for " + " ".join(missing))
font.save(target)
