#!/usr/bin/env python3
"""Draws every picture of Frontline into the assets folder.

Usage: make_art.py OUTDIR

All randomness comes from fixed seeds, so a run reproduces the same files.
The numbers are drawn by the game, the plates and buttons here, around the
game's own places: the buttons' rectangles and where the head-up display and
the reserve row are drawn are read from the game's headers by the build's own
reader, cmake/ScreenPlaces.cmake (so `cmake` must be on the PATH), never typed
here. A place moved in a header moves in the pictures made next.
"""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

import icon
import scenery as sc
import troops
from mvg import Mvg, run, SANS_BOLD, SANS_COND_BOLD, SERIF_BOLD, SANS

W, H = 900, 500
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def screen_places():
    """The game's buttons and places, as cmake/ScreenPlaces.cmake reads them from its headers."""
    with tempfile.TemporaryDirectory(prefix="frontline-places-") as out:
        reader = subprocess.run(["cmake", f"-DSOURCE_DIR={ROOT}", f"-DOUTPUT_DIR={out}", "-P",
                                 os.path.join(ROOT, "cmake", "ScreenPlaces.cmake")])
        if reader.returncode != 0:
            sys.exit("make_art: the game's places could not be read from its headers (above)")
        with open(os.path.join(out, "screen_places.json")) as f:
            return json.load(f)


SCREEN = screen_places()


def place(name):
    """A place of render/HudPlaces.h, by its name there."""
    return SCREEN["places"][name]


def button(name):
    """A button's rectangle as the game tests a release in it, every bound inclusive:
    (left, top, right, bottom), the order the drawing calls take."""
    b = SCREEN["buttons"][name]
    return b["left"], b["top"], b["right"], b["bottom"]


# buy buttons: the kind, its label and its price
BUY = [("curto", "SWORD", 25), ("longo", "ARCHER", 50), ("suporte", "HEALER", 20)]
# the reserve's four places, sprite left edges from the tail to the head (the head, next to
# deploy, is the rightmost); each countdown is centred RESERVE_LABEL_DX right of its edge
RESERVE_X = [place("RESERVE_HEAD_X") - place("RESERVE_STEP") * i for i in (3, 2, 1, 0)]


def composite(base, layers, out, extra=()):
    """Draws PNG layers [(path, x, y)] over base and writes out."""
    args = [base]
    for path, x, y in layers:
        args += [path, "-geometry", f"+{int(x)}+{int(y)}", "-composite"]
    args += list(extra) + [out]
    run(args)


# ---------------------------------------------------------------------------
# battlefield


def battlefield_scene(m, rng):
    """The lane, both bases and the scenery, without any HUD."""
    sc.landscape(m, rng)
    # far field and the dirt lane the troops walk on (feet at y = 158..160)
    g = m.linear(0, 148, 0, 176, [(0, "#c9a46a"), (1, "#9c7443")])
    m.gfill("path 'M 0 150 L 900 150 L 900 174 L 0 174 Z'", g)
    m.line(0, 150, 900, 150, "#e6c992", 2)
    m.line(0, 174, 900, 174, "#6e5230", 2, opacity=0.7)
    for _ in range(70):
        x = rng.uniform(0, 900)
        y = rng.uniform(153, 172)
        m.ellipse(x, y, rng.uniform(1.2, 3), rng.uniform(0.8, 1.6),
                  fill=rng.choice(["#8a6a40", "#b89464", "#7a5a34"]), opacity=0.8)
    for y in (160, 167):
        m.line(0, y, 900, y, "#8a6436", 1.2, opacity=0.35)


def tree(m, x, y, s):
    m.ellipse(x, y + 2, 18 * s, 4 * s, fill="#000000", opacity=0.18)
    m.rect(x - 3 * s, y - 22 * s, x + 3 * s, y, fill="#6b4427", stroke=sc.OUTLINE, sw=1.2)
    for dx, dy, r, c in ((-10, -30, 13, "#3f7a34"), (10, -30, 13, "#3f7a34"), (0, -44, 15, "#4f8f3c"),
                         (0, -30, 14, "#4f8f3c"), (-4, -46, 7, "#79b957")):
        m.circle(x + dx * s, y + dy * s, r * s, fill=c, stroke=sc.OUTLINE if c == "#3f7a34" else None,
                 sw=1.2)


def tent(m, x, y, colour, dark):
    m.ellipse(x, y + 2, 46, 6, fill="#000000", opacity=0.2)
    m.poly([(x - 42, y), (x, y - 50), (x + 42, y)], fill=colour, stroke=sc.OUTLINE, sw=1.8)
    m.poly([(x, y - 50), (x + 42, y), (x + 10, y)], fill=dark, opacity=0.5)
    m.poly([(x - 10, y), (x, y - 30), (x + 10, y)], fill="#1b1524")
    m.line(x, y - 50, x, y - 62, "#3a2a1a", 1.6)
    m.poly([(x, y - 62), (x + 12, y - 59), (x, y - 56)], fill=colour, stroke=sc.OUTLINE, sw=1)


def field_props(m, rng):
    """Camp tents by each base, a fence along the lane and trees in the field."""
    # fence posts and rails just below the lane
    for x in range(130, 780, 26):
        m.rect(x, 178, x + 4, 194, fill="#8a5a2b", stroke=sc.OUTLINE, sw=1)
    for y in (182, 189):
        m.line(128, y, 782, y, "#a06a35", 2.4)
        m.line(128, y - 1, 782, y - 1, "#c98f5e", 0.8, opacity=0.7)
    tent(m, 70, 320, "#2f6fd6", "#1c4391")
    tent(m, 150, 352, "#e9eef5", "#9aa6b8")
    tent(m, 830, 320, "#c7343c", "#6e161d")
    tent(m, 750, 352, "#5d5b68", "#34323b")
    for x, y, s in ((300, 262, 1.0), (375, 300, 0.8), (560, 275, 0.9), (615, 330, 1.1), (470, 350, 0.7)):
        tree(m, x, y, s)


def background(outdir, sprites, tmp):
    rng = random.Random(6001)
    m = Mvg()
    battlefield_scene(m, rng)
    money_x, money_y = place("MONEY_X"), place("MONEY_Y")
    sc.grass_tufts(m, rng, 160, 0, 900, 200, 372,
                   avoid=[(money_x - 73, money_y - 35, money_x + 73, money_y + 47)])
    # a few rocks in the field
    for _ in range(9):
        x = rng.uniform(170, 860)
        y = rng.uniform(200, 360)
        r = rng.uniform(5, 11)
        m.ellipse(x, y + r * 0.5, r * 1.2, r * 0.35, fill="#000000", opacity=0.2)
        m.ellipse(x, y, r * 1.1, r * 0.75, fill="#9aa0a8", stroke=sc.OUTLINE, sw=1.2)
        m.ellipse(x - r * 0.3, y - r * 0.25, r * 0.45, r * 0.25, fill="#d4d8de")
    field_props(m, rng)
    sc.player_castle(m, rng)
    sc.enemy_fortress(m, rng)
    # base hit-point plates (black 13-point numbers centred on PLAYER_BASE_X and ENEMY_BASE_X,
    # their top at BASE_Y)
    base_y = place("BASE_Y")
    for x, fill, border in ((place("PLAYER_BASE_X"), "#eef4ff", "#1c4391"),
                            (place("ENEMY_BASE_X"), "#fff0ee", "#6e161d")):
        sc.plate(m, x - 37, base_y - 5, x + 37, base_y + 19, fill, border)
    # shields hanging beside the plates say whose base it is
    # match time strip (black 30-point "m:s" centred on TIME_X, its top at TIME_Y)
    time_x, time_y = place("TIME_X"), place("TIME_Y")
    m.rrect(time_x - 69, time_y - 17, time_x + 69, time_y + 42, 12, fill="#000000", opacity=0.3)
    m.rrect(time_x - 71, time_y - 19, time_x + 71, time_y + 40, 12, fill=sc.CREAM,
            stroke="#7a5a2a", sw=2.5)
    m.rrect(time_x - 66, time_y - 15, time_x + 66, time_y + 15, 8, fill="#ffffff", opacity=0.4)
    for x in (time_x - 62, time_x + 62):
        m.circle(x, time_y + 31, 2.6, fill=sc.GOLD, stroke=sc.OUTLINE, sw=1)
    # money plate (yellow 30-point number centred on MONEY_X, its top at MONEY_Y), under a
    # GOLD tab
    m.rrect(money_x - 45, money_y - 27, money_x + 45, money_y - 5, 6, fill="#3a2a1e",
            stroke=sc.GOLD_D, sw=2)
    sc.coin(m, money_x - 31, money_y - 16, 7)
    m.text(money_x + 7, money_y - 10.5, "GOLD", 12, fill=sc.GOLD, font=SANS_BOLD)
    m.rrect(money_x - 62, money_y - 6, money_x + 66, money_y + 45, 10, fill="#000000", opacity=0.35)
    m.rrect(money_x - 65, money_y - 9, money_x + 63, money_y + 42, 10, fill="#2a2230",
            stroke=sc.GOLD, sw=2.5)
    g = m.linear(0, money_y - 7, 0, money_y + 41, [(0, "#463a55"), (1, "#1d1724")])
    m.gfill(f"roundrectangle {money_x - 62},{money_y - 6} {money_x + 60},{money_y + 39} 8,8", g)

    # bottom command panel
    g = m.linear(0, 376, 0, 500, [(0, "#7a5634"), (1, "#3b2716")])
    m.gfill("rectangle 0,376 900,500", g)
    m.line(0, 377, 900, 377, "#2a1a0e", 3)
    m.line(0, 380, 900, 380, "#b98b58", 1.5, opacity=0.8)
    for y in (412, 446, 480):
        m.line(0, y, 900, y, "#2a1a0e", 1, opacity=0.35)
    for x in (60, 300, 520, 860):
        m.circle(x, 389, 2, fill="#d4a867", stroke=sc.OUTLINE, sw=0.8)
    buy = [(kind, name, price, button(f"BUY_{kind.upper()}_BUTTON")) for kind, name, price in BUY]
    m.text((buy[0][3][0] + buy[-1][3][2]) / 2, 395, "RECRUIT", 12, fill=sc.CREAM, font=SANS_BOLD)
    m.text(610, 395, "RESERVE", 12, fill=sc.CREAM, font=SANS_BOLD)
    # hint on the left: gold buys troops
    m.rrect(8, 402, 106, 494, 8, fill="#000000", opacity=0.3, stroke="#2a1a0e", sw=1.5)
    sc.coin(m, 57, 428, 14)
    for i, line in enumerate(("Spend gold", "on troops")):
        m.text(57, 460 + 14 * i, line, 11, fill=sc.CREAM, font=SANS_COND_BOLD)
    m.poly([(92, 478), (104, 484), (92, 490)], fill=sc.GOLD)
    # buy buttons: each fills its rectangle, drawn 6 pixels past its bottom (the window's edge)
    # so that its lower corners, rounded, fall off the picture
    for kind, name, price, (x1, y1, x2, y2) in buy:
        sc.button(m, x1, y1, x2, y2 + 6, None, r=8)
        cx = (x1 + x2) / 2
        m.text(cx + 1, y1 + 15, name, 11, fill="#000000", font=SANS_BOLD, opacity=0.6)
        m.text(cx, y1 + 14, name, 11, fill="#ffffff", font=SANS_BOLD)
        m.rrect(cx - 30, y2 - 20, cx + 30, y2 - 2, 8, fill="#1b1524", stroke=sc.GOLD, sw=1.5)
        sc.coin(m, cx - 17, y2 - 11, 6.5)
        m.text(cx + 7, y2 - 4.5, str(price), 15, fill="#ffe14d", font=SANS_BOLD)
    # reserve shelf: four places, head on the right; a cream plate under each countdown (black
    # 10-point, its top at RESERVE_LABEL_Y), the troop's sprite below it from RESERVE_Y
    label_y, label_dx, troop_y = place("RESERVE_LABEL_Y"), place("RESERVE_LABEL_DX"), place("RESERVE_Y")
    for i, sx in enumerate(RESERVE_X):
        m.rrect(sx - 10, label_y - 2, sx + 64, 496, 8, fill="#24170d", stroke="#1a0f08", sw=1.5)
        m.rrect(sx - 8, troop_y - 11, sx + 62, 494, 6, fill="#3a2a1e")
        m.rect(sx - 8, 484, sx + 62, 494, fill="#6b4a2e")
        m.line(sx - 8, 484, sx + 62, 484, "#a07a50", 1.2)
        m.rrect(sx + label_dx - 20, label_y - 2, sx + label_dx + 20, label_y + 15, 7, fill=sc.CREAM,
                stroke="#7a5a2a", sw=1.5)
    m.text(848, 432, "NEXT", 12, fill=sc.GOLD, font=SANS_BOLD)
    m.poly([(808, 448), (826, 438), (826, 458)], fill=sc.GOLD, stroke=sc.OUTLINE, sw=1)
    m.rect(826, 444, 880, 452, fill=sc.GOLD, stroke=sc.OUTLINE, sw=1)
    m.text(848, 476, "to deploy", 10, fill=sc.CREAM, font=SANS_COND_BOLD)

    raw = os.path.join(tmp, "fundo.png")
    m.render(raw, W, H, ss=2)
    layers = []
    for kind, name, price, (x1, y1, x2, y2) in buy:
        layers.append((os.path.join(sprites, f"img_{kind}1.png"), (x1 + x2) / 2 - 30, y1 + 18))
    composite(raw, layers, os.path.join(outdir, "img_fundo.jpg"), ["-quality", "88"])



# ---------------------------------------------------------------------------
# shared pieces of the full-screen pages


def emblem(m, cx, cy, s, sword=True):
    """The game's crest: a split blue and red shield behind a crossed sword and staff."""
    def P(x, y):
        return (cx + x * s, cy + y * s)

    outline = [P(-40, -44), P(40, -44), P(40, 0), P(0, 46), P(-40, 0)]
    m.poly([(x + 3 * s, y + 4 * s) for x, y in outline], fill="#000000", opacity=0.35)
    m.poly(outline, fill=sc.GOLD, stroke=sc.OUTLINE, sw=3 * s)
    m.poly([P(-34, -38), P(0, -38), P(0, 37), P(-34, -2)], fill="#2f6fd6")
    m.poly([P(0, -38), P(34, -38), P(34, -2), P(0, 37)], fill="#c7343c")
    m.poly([P(-34, -38), P(34, -38), P(34, -24), P(-34, -24)], fill="#ffffff", opacity=0.18)
    m.line(*P(0, -38), *P(0, 37), sc.OUTLINE, 2 * s)
    if sword:
        for sign in (-1, 1):
            m.push()
            m.translate(*P(0, 2))
            m.rotate(sign * 35)
            m.poly([(-3 * s, -46 * s), (0, -54 * s), (3 * s, -46 * s), (3 * s, 22 * s), (-3 * s, 22 * s)],
                   fill="#e9eef5", stroke=sc.OUTLINE, sw=2 * s)
            m.rect(-11 * s, 22 * s, 11 * s, 27 * s, fill=sc.GOLD, stroke=sc.OUTLINE, sw=1.6 * s)
            m.rect(-2.5 * s, 27 * s, 2.5 * s, 40 * s, fill="#6b4427", stroke=sc.OUTLINE, sw=1.6 * s)
            m.circle(0, 42 * s, 3.5 * s, fill=sc.GOLD, stroke=sc.OUTLINE, sw=1.4 * s)
            m.pop()


def title_text(m, x, y, text, size, top="#fff6c0", mid="#f4c54a", bottom="#a8741c", font=SERIF_BOLD):
    g = m.linear(0, y - size * 0.75, 0, y, [(0, top), (0.5, mid), (1, bottom)])
    m.text(x + size * 0.05, y + size * 0.07, text, size, fill="#000000", font=font, opacity=0.5)
    m.text(x, y, text, size, font=font, gid=g, stroke="#2a1a05", sw=max(2, size / 22))


def page_backdrop(m, rng, dim=0.0):
    """The battlefield seen from afar, used by the menu and credits pages."""
    battlefield_scene(m, rng)
    sc.grass_tufts(m, rng, 150, 0, 900, 184, 500)
    sc.player_castle(m, rng)
    sc.enemy_fortress(m, rng)
    if dim:
        m.rect(0, 0, 900, 500, fill="#0b0b18", opacity=dim)


def army_layers(sprites, y, player_x, enemy_x):
    layers = []
    for i, kind in enumerate(("suporte", "longo", "curto")):
        layers.append((os.path.join(sprites, f"img_{kind}1.png"), player_x + 46 * i, y))
    for i, kind in enumerate(("Icurto", "Ilongo", "Isuporte")):
        layers.append((os.path.join(sprites, f"img_{kind}1.png"), enemy_x + 46 * i, y))
    return layers


def scaled_army(sprites, tmp, scale, y, player_x, enemy_x, spacing):
    """Bigger copies of the troops for the title pages."""
    layers = []
    for i, kind in enumerate(("suporte", "longo", "curto")):
        out = os.path.join(tmp, f"big_{kind}.png")
        run([os.path.join(sprites, f"img_{kind}1.png"), "-filter", "Lanczos", "-resize",
             f"{int(scale * 100)}%", out])
        layers.append((out, player_x + spacing * i, y))
    for i, kind in enumerate(("Icurto", "Ilongo", "Isuporte")):
        out = os.path.join(tmp, f"big_{kind}.png")
        run([os.path.join(sprites, f"img_{kind}1.png"), "-filter", "Lanczos", "-resize",
             f"{int(scale * 100)}%", out])
        layers.append((out, enemy_x + spacing * i, y))
    return layers


def png_out(path, opaque):
    """Writes PNGs as 8-bit RGB(A) with maximum zlib compression."""
    return (["-alpha", "off"] if opaque else []) + [
        "-depth", "8", "-define", "png:compression-level=9", "-strip"]


def menu_page(outdir, sprites, tmp):
    rng = random.Random(6002)
    m = Mvg()
    page_backdrop(m, rng, dim=0.25)
    m.rrect(150, 22, 750, 160, 18, fill="#0b0b18", opacity=0.45)
    title_text(m, 450, 112, "FRONTLINE", 82)
    m.text(450, 146, "Hold the lane. Break their fortress.", 17, fill=sc.CREAM, font=SANS_BOLD)
    sc.button(m, *button("MENU_PLAY_BUTTON"), "PLAY", 26, top="#7bd36a", bottom="#2c7a2a", r=10)
    sc.button(m, *button("MENU_CREDITS_BUTTON"), "CREDITS", 19, top="#c9a675", bottom="#6b4a2e",
              r=10)
    m.rrect(160, 254, 740, 366, 14, fill="#0b0b18", opacity=0.62, stroke=sc.GOLD, sw=1.5)
    m.text(450, 278, "HOW TO PLAY", 15, fill=sc.GOLD, font=SANS_BOLD)
    lines = ["Gold comes in by itself. Click SWORD, ARCHER or HEALER",
             "at the bottom to recruit. Recruits wait in the reserve,",
             "then march right. Destroy the red fortress to win!"]
    for i, line in enumerate(lines):
        m.text(450, 303 + 21 * i, line, 15, fill=sc.CREAM, font=SANS_BOLD)
    raw = os.path.join(tmp, "menu.png")
    m.render(raw, W, H, ss=2)
    layers = scaled_army(sprites, tmp, 1.5, 388, 40, 588, 92)
    composite(raw, layers, os.path.join(outdir, "img_menu.png"), png_out(None, True))


def credits_page(outdir, sprites, tmp):
    """The credits page. The game tests all three menu buttons on either page, so the play
    rectangle carries the same PLAY button as the title menu, the credits rectangle stays bare
    panel, and the credits text keeps to the rows and the column where no button lies."""
    rng = random.Random(6003)
    m = Mvg()
    page_backdrop(m, rng, dim=0.35)
    m.rrect(120, 26, 780, 474, 18, fill="#0b0b18", opacity=0.72, stroke=sc.GOLD, sw=2)
    title_text(m, 450, 84, "CREDITS", 46)
    m.text(450, 128, "Frontline was made by the Frontline team.", 17, fill=sc.GOLD,
           font=SANS_BOLD)
    m.text(450, 156, "Code: C++20 on the Allegro 5 game library.", 16, fill=sc.CREAM, font=SANS)
    sc.button(m, *button("MENU_PLAY_BUTTON"), "PLAY", 26, top="#7bd36a", bottom="#2c7a2a", r=10)
    # Below the button row, right of the back button.
    lines = [
        "Pictures: drawn by our own scripts in tools/art",
        "with ImageMagick and Python.",
        "Music: composed and played by our own",
        "synthesiser in tools/music.",
        "Font: DejaVu Sans Bold, under the DejaVu Fonts",
        "licence (free Bitstream Vera terms).",
    ]
    y = 268
    for i, line in enumerate(lines):
        m.text(310, y, line, 16, fill=sc.CREAM, font=SANS, anchor="start")
        y += 20 if i % 2 == 0 else 28
    m.text(450, 450, "Thanks for playing!", 18, fill=sc.GOLD, font=SANS_BOLD)
    sc.button(m, *button("MENU_BACK_BUTTON"), "BACK", 22, top="#c9a675", bottom="#6b4a2e", r=10)
    emblem(m, 218, 404, 0.6)
    raw = os.path.join(tmp, "credits.png")
    m.render(raw, W, H, ss=2)
    composite(raw, [], os.path.join(outdir, "img_creditos.png"), png_out(None, True))


def end_panel(outdir, sprites, tmp, win):
    """Win or lose picture: an opaque panel on a fully transparent surround.

    The end screen redraws the picture over itself without clearing, so any
    half-transparent pixel would darken a little more on every frame; the
    panel and its shadow are therefore solid and everything else is clear.
    """
    m = Mvg()
    # below the lane, so the fallen base and its 0 stay in view
    x1, y1, x2, y2 = 150, 170, 790, 370
    m.rrect(x1 + 8, y1 + 10, x2 + 8, y2 + 10, 22, fill="#0b0b18")
    m.rrect(x1, y1, x2, y2, 22, fill=sc.GOLD if win else "#8d8a96", stroke=sc.OUTLINE, sw=3)
    top, bottom = ("#2a3f78", "#141a33") if win else ("#4a1820", "#1c0a0e")
    g = m.linear(0, y1 + 6, 0, y2 - 6, [(0, top), (1, bottom)])
    m.gfill(f"roundrectangle {x1 + 7},{y1 + 7} {x2 - 7},{y2 - 7} 17,17", g)
    if win:
        title_text(m, 470, 226, "VICTORY!", 54)
        m.text(470, 256, "The enemy fortress has fallen. You win!", 18, fill=sc.CREAM, font=SANS_BOLD)
    else:
        title_text(m, 470, 226, "DEFEAT", 54, top="#ffd0c8", mid="#e04848", bottom="#7a1420")
        m.text(470, 256, "Your castle has fallen. You lose.", 18, fill=sc.CREAM, font=SANS_BOLD)
    # ground strip for the troops on the panel
    m.rrect(172, 326, 532, 346, 8, fill="#3f7a34" if win else "#3a2f2a")
    m.line(176, 327, 528, 327, "#79b957" if win else "#5a4a40", 2)
    m.text(658, 280, "Play again?", 13, fill=sc.CREAM, font=SANS_BOLD)
    sc.button(m, *button("END_REPLAY_BUTTON"), "REPLAY", 17, top="#7bd36a", bottom="#2c7a2a", r=9)
    sc.button(m, *button("END_QUIT_BUTTON"), "QUIT", 16, top="#f08a7a", bottom="#8a1f24", r=9)
    raw = os.path.join(tmp, "end.png")
    m.render(raw, W, H, ss=2)
    if win:
        kinds = [("img_curto_atk1.png", 185), ("img_longo1.png", 270), ("img_suporte1.png", 355),
                 ("img_curto2.png", 440)]
    else:
        kinds = [("img_Icurto_atk1.png", 440), ("img_Ilongo1.png", 355), ("img_Isuporte1.png", 270),
                 ("img_Icurto2.png", 185)]
    layers = [(os.path.join(sprites, k), x, 272) for k, x in kinds]
    name = "img_ganhou.png" if win else "img_perdeu.png"
    # alpha snapped to 0 or 255 so that repeated drawing never accumulates
    composite(raw, layers, os.path.join(outdir, name),
              ["-channel", "A", "-threshold", "50%", "+channel"] + png_out(None, False))


# ---------------------------------------------------------------------------
# intro


INTRO_TOP, INTRO_BOTTOM = "#141c33", "#05070d"


def intro_frames(outdir, tmp):
    """ed0000 is the backdrop (drawn at (0,0) and again at (105,0), so it is
    the same in every column); ed0001..ed0010 are transparent layers drawn
    at (105,0): the crest grows, the blades cross, the name is written out.
    The layers stop just past their drawing (560 x 400 rather than the 795 x
    500 that would fit): the game decodes all twelve pictures before the first
    frame shows, and the empty margins only cost start-up time."""
    m = Mvg()
    g = m.linear(0, 0, 0, 500, [(0, INTRO_TOP), (0.6, "#0b1020"), (1, INTRO_BOTTOM)])
    m.gfill("rectangle 0,0 900,500", g)
    m.render(os.path.join(outdir, "ed0000.png"), W, H, ss=1, extra=png_out(None, True))
    fw, fh = 560, 400
    cx = 450 - 105
    name = "FRONTLINE TEAM"
    for i in range(1, 11):
        m = Mvg()
        t = i / 10.0
        s = min(1.0, 0.25 + 0.22 * i) if i < 5 else 1.0
        if i == 3:
            s = 0.9
        if i == 4:
            s = 1.08
        emblem(m, cx, 190, 2.0 * s, sword=i >= 5)
        if i >= 5:
            k = min(1.0, (i - 4) / 4.0)
            m.text(cx, 350 + 16 * (1 - k), name, 44, fill="#f6eed8", font=SANS_BOLD, opacity=k)
        if i >= 9:
            m.text(cx, 392, "presents", 22, fill="#f4c54a", font=SANS_BOLD, opacity=0.6 if i == 9 else 1.0)
        if i == 10:
            for x, y in ((cx - 120, 120), (cx + 130, 150), (cx + 100, 90), (cx - 140, 240)):
                m.poly(sc.star(x, y, 7, 2, 4), fill="#ffffff")
        m.render(os.path.join(outdir, f"ed{i:04d}.png"), fw, fh, ss=2, extra=png_out(None, False))


def title_picture(outdir, sprites, tmp):
    rng = random.Random(6004)
    m = Mvg()
    sc.landscape(m, rng, horizon=300, dusk=True, ground_colour=("#3b5a34", "#15220f"),
                 sun=(450, 282, 34))
    sc.player_castle(m, rng, x0=0, ground=380, scale=1.35)
    sc.enemy_fortress(m, rng, x0=745, ground=380, scale=1.35)
    g = m.linear(0, 370, 0, 500, [(0, "#2a3a24"), (1, "#0c140a")])
    m.gfill("rectangle 0,378 900,500", g)
    m.rect(0, 0, 900, 500, fill="#1a0f2a", opacity=0.15)
    title_text(m, 450, 200, "FRONTLINE", 104)
    m.text(450, 245, "A LANE BATTLE", 22, fill=sc.CREAM, font=SANS_BOLD)
    raw = os.path.join(tmp, "title.png")
    m.render(raw, W, H, ss=2)
    layers = scaled_army(sprites, tmp, 1.6, 380, 150, 490, 74)
    composite(raw, layers, os.path.join(outdir, "img_inicial.png"), png_out(None, True))


def icons(outdir, tmp):
    icon.write_icons(os.path.join(outdir, "icon"), emblem, png_out(None, False), tmp)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "assets"
    os.makedirs(outdir, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="frontline-art-")
    try:
        troops.all_troops(outdir)
        background(outdir, outdir, tmp)
        menu_page(outdir, outdir, tmp)
        credits_page(outdir, outdir, tmp)
        end_panel(outdir, outdir, tmp, True)
        end_panel(outdir, outdir, tmp, False)
        intro_frames(outdir, tmp)
        title_picture(outdir, outdir, tmp)
        icons(outdir, tmp)
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
