"""Shared scenery pieces: sky, hills, castles, buttons, panels."""

import math
import random

from mvg import Mvg, SANS_BOLD, SANS_COND_BOLD, SERIF_BOLD

OUTLINE = "#1b1524"
GOLD = "#f4c54a"
GOLD_D = "#a8741c"
CREAM = "#f6eed8"


def sky(m, w, top, bottom, y0=0, y1=150):
    g = m.linear(0, y0, 0, y1, [(0, top), (1, bottom)])
    m.gfill(f"rectangle 0,{y0} {w},{y1}", g)


def clouds(m, rng, n, w, ymin, ymax, colour="#ffffff", opacity=0.85, scale=1.0):
    for _ in range(n):
        cx = rng.uniform(0, w)
        cy = rng.uniform(ymin, ymax)
        s = rng.uniform(0.7, 1.3) * scale
        puffs = [(-22, 4, 12), (-8, -4, 15), (10, -2, 14), (24, 5, 10), (0, 6, 12)]
        for dx, dy, r in puffs:
            m.circle(cx + dx * s, cy + dy * s + 2 * s, r * s, fill="#b8d4ea", opacity=opacity * 0.5)
        for dx, dy, r in puffs:
            m.circle(cx + dx * s, cy + dy * s, r * s, fill=colour, opacity=opacity)


def ridge(m, rng, w, base, amp, step, colour, top_colour=None, opacity=None):
    """A random hill or mountain silhouette from x = -20 to w + 20."""
    pts_ = [(-20, base + 200)]
    y = base
    x = -20
    while x <= w + 20:
        y = base - amp * (0.5 + 0.5 * math.sin(x / (step * 2.3) + rng.uniform(-0.3, 0.3))) \
            - rng.uniform(0, amp * 0.35)
        pts_.append((x, y))
        x += step
    pts_.append((w + 20, base + 200))
    m.poly(pts_, fill=colour, opacity=opacity)
    if top_colour:
        m.polyline(pts_[1:-1], stroke=top_colour, sw=2, sopacity=0.6)
    return pts_


def crenels(m, x1, x2, y, tooth, gap, height, fill, stroke=OUTLINE):
    x = x1
    while x + tooth <= x2 + 0.1:
        m.rect(x, y - height, x + tooth, y + 1, fill=fill, stroke=stroke, sw=1.6)
        x += tooth + gap


def bricks(m, x1, y1, x2, y2, colour, rng, bw=14, bh=8, opacity=0.35):
    y = y1 + bh
    row = 0
    while y < y2:
        m.line(x1 + 1, y, x2 - 1, y, colour, 1, opacity=opacity)
        off = (bw / 2) if row % 2 else 0
        x = x1 + off + bw
        while x < x2 - 2:
            m.line(x, y - bh, x, y, colour, 1, opacity=opacity)
            x += bw
        y += bh
        row += 1


def flag(m, x, ytop, colour, dark, emblem, left=False):
    m.line(x, ytop, x, ytop + 40, "#3a2a1a", 2.4)
    m.circle(x, ytop - 1, 2.2, fill=GOLD, stroke=OUTLINE, sw=1)
    d = -1 if left else 1
    p = [(x, ytop + 2), (x + d * 30, ytop + 5), (x + d * 24, ytop + 12), (x + d * 32, ytop + 20),
         (x, ytop + 20)]
    m.poly(p, fill=colour, stroke=OUTLINE, sw=1.4)
    m.poly([(x, ytop + 12), (x + d * 26, ytop + 14), (x + d * 32, ytop + 20), (x, ytop + 20)],
           fill=dark, opacity=0.5)
    if emblem == "star":
        cx, cy = x + d * 11, ytop + 11
        m.poly(star(cx, cy, 5, 2.2), fill=GOLD)
    else:
        cx, cy = x + d * 11, ytop + 11
        m.poly([(cx - 4, cy - 4), (cx + 4, cy - 4), (cx, cy + 5)], fill="#1b1524")


def star(cx, cy, r1, r2, n=5):
    out = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = -math.pi / 2 + i * math.pi / n
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def player_castle(m, rng, x0=0, ground=162, scale=1.0):
    """Blue-bannered stone keep; the gatehouse face ends at x0 + 112."""
    s = scale

    def X(v):
        return x0 + v * s

    def Y(v):
        return ground - (162 - v) * s

    g = m.linear(0, Y(20), 0, Y(162), [(0, "#cdd5df"), (1, "#8e99a8")])
    # keep
    m.gfill(f"rectangle {X(-2):.1f},{Y(30):.1f} {X(66):.1f},{Y(163):.1f}", g, stroke=OUTLINE, sw=2)
    crenels(m, X(-2), X(66), Y(30), 10 * s, 4.5 * s, 9 * s, "#c3ccd8")
    bricks(m, X(-2), Y(30), X(66), Y(162), "#5d6777", rng)
    m.rrect(X(22), Y(48), X(38), Y(70), 7 * s, fill="#2a2f45", stroke=OUTLINE, sw=1.5)
    m.line(X(30), Y(49), X(30), Y(69), "#f4c54a", 1.2, opacity=0.5)
    # gatehouse
    g2 = m.linear(0, Y(70), 0, Y(162), [(0, "#c7cfda"), (1, "#8793a3")])
    m.gfill(f"rectangle {X(56):.1f},{Y(78):.1f} {X(112):.1f},{Y(163):.1f}", g2, stroke=OUTLINE, sw=2)
    crenels(m, X(56), X(112), Y(78), 9 * s, 4.4 * s, 8 * s, "#c3ccd8")
    bricks(m, X(56), Y(78), X(112), Y(162), "#5d6777", rng)
    # gate
    m.path(f"M {X(68):.1f} {Y(163):.1f} L {X(68):.1f} {Y(132):.1f} "
           f"A {14 * s:.1f} {14 * s:.1f} 0 0 1 {X(96):.1f} {Y(132):.1f} L {X(96):.1f} {Y(163):.1f} Z",
           fill="#3b2a1e", stroke=OUTLINE, sw=2)
    for gx in range(72, 95, 6):
        m.line(X(gx), Y(122), X(gx), Y(162), "#1b1524", 1.4, opacity=0.8)
    m.line(X(68), Y(140), X(96), Y(140), "#1b1524", 1.4, opacity=0.8)
    flag(m, X(32), Y(-2), "#2f6fd6", "#1c4391", "star")
    # blue banner hanging on the keep
    m.poly([(X(6), Y(80)), (X(20), Y(80)), (X(20), Y(118)), (X(13), Y(112)), (X(6), Y(118))],
           fill="#2f6fd6", stroke=OUTLINE, sw=1.4)
    m.poly(star(X(13), Y(94), 4.5 * s, 2 * s), fill=GOLD)


def enemy_fortress(m, rng, x0=790, ground=162, scale=1.0):
    """Dark spiked fortress with red banners; its gate faces left at x0 + 8."""
    s = scale

    def X(v):
        return x0 + (v - 790) * s

    def Y(v):
        return ground - (162 - v) * s

    g = m.linear(0, Y(10), 0, Y(162), [(0, "#6c6673"), (1, "#3d3843")])
    m.gfill(f"rectangle {X(838):.1f},{Y(22):.1f} {X(905):.1f},{Y(163):.1f}", g, stroke=OUTLINE, sw=2)
    x = X(838)
    while x < X(905):
        m.poly([(x, Y(23)), (x + 5 * s, Y(10)), (x + 10 * s, Y(23))], fill="#6c6673", stroke=OUTLINE, sw=1.5)
        x += 13 * s
    bricks(m, X(838), Y(22), X(905), Y(162), "#221e27", rng, opacity=0.45)
    m.poly([(X(862), Y(70)), (X(868), Y(50)), (X(874), Y(70))], fill="#ffb347", stroke=OUTLINE, sw=1.2)
    g2 = m.linear(0, Y(70), 0, Y(162), [(0, "#66606d"), (1, "#3a3540")])
    m.gfill(f"rectangle {X(792):.1f},{Y(76):.1f} {X(850):.1f},{Y(163):.1f}", g2, stroke=OUTLINE, sw=2)
    x = X(792)
    while x < X(850):
        m.poly([(x, Y(77)), (x + 5 * s, Y(64)), (x + 10 * s, Y(77))], fill="#66606d", stroke=OUTLINE, sw=1.5)
        x += 12 * s
    bricks(m, X(792), Y(76), X(850), Y(162), "#221e27", rng, opacity=0.45)
    m.path(f"M {X(804):.1f} {Y(163):.1f} L {X(804):.1f} {Y(128):.1f} L {X(821):.1f} {Y(117):.1f} "
           f"L {X(838):.1f} {Y(128):.1f} L {X(838):.1f} {Y(163):.1f} Z",
           fill="#1f1418", stroke=OUTLINE, sw=2)
    for gx in range(808, 837, 6):
        m.line(X(gx), Y(124), X(gx), Y(162), "#7a1f2a", 1.3, opacity=0.9)
    flag(m, X(872), Y(-4), "#c7343c", "#6e161d", "skull", left=True)
    m.poly([(X(884), Y(82)), (X(898), Y(82)), (X(898), Y(122)), (X(891), Y(114)), (X(884), Y(122))],
           fill="#c7343c", stroke=OUTLINE, sw=1.4)
    m.poly([(X(887), Y(92)), (X(895), Y(92)), (X(891), Y(101))], fill="#1b1524")


def plate(m, x1, y1, x2, y2, fill, border, r=6):
    m.rrect(x1 + 1.5, y1 + 2, x2 + 1.5, y2 + 2, r, fill="#000000", opacity=0.35)
    m.rrect(x1, y1, x2, y2, r, fill=fill, stroke=border, sw=2)
    m.rrect(x1 + 2.5, y1 + 2.5, x2 - 2.5, y1 + (y2 - y1) * 0.45, r - 2, fill="#ffffff", opacity=0.25)


def button(m, x1, y1, x2, y2, label=None, size=22, top="#6fa2f0", bottom="#1f4aa0",
           text="#ffffff", r=9, font=SANS_BOLD, border=OUTLINE, rim=GOLD):
    """A bevelled, bordered button that fills the rectangle exactly."""
    h = y2 - y1
    m.rrect(x1, y1, x2, y2, r, fill=border)
    m.rrect(x1 + 2, y1 + 2, x2 - 2, y2 - 2, r - 1.5, fill=rim)
    g = m.linear(0, y1 + 4, 0, y2 - 4, [(0, top), (1, bottom)])
    m.gfill(f"roundrectangle {x1 + 4:.1f},{y1 + 4:.1f} {x2 - 4:.1f},{y2 - 4:.1f} {r - 3:.1f},{r - 3:.1f}", g)
    # bevel: light upper lip, dark lower lip
    m.rrect(x1 + 6, y1 + 5, x2 - 6, y1 + h * 0.42, r - 4, fill="#ffffff", opacity=0.22)
    m.line(x1 + 8, y2 - 6, x2 - 8, y2 - 6, "#000000", 2, opacity=0.25)
    if label:
        base = y1 + h / 2 + size * 0.36
        m.text((x1 + x2) / 2 + 1.5, base + 2, label, size, fill="#000000", font=font, opacity=0.45)
        m.text((x1 + x2) / 2, base, label, size, fill=text, font=font, stroke=OUTLINE, sw=1.2)


def coin(m, cx, cy, r):
    m.circle(cx, cy, r, fill=GOLD_D, stroke=OUTLINE, sw=1.2)
    m.circle(cx - r * 0.1, cy - r * 0.1, r * 0.78, fill=GOLD)
    m.circle(cx - r * 0.1, cy - r * 0.1, r * 0.5, fill="#ffe28a", opacity=0.8)
    m.poly(star(cx - r * 0.1, cy - r * 0.1, r * 0.42, r * 0.18), fill=GOLD_D)


def landscape(m, rng, w=900, horizon=130, ground_colour=("#79b957", "#3f7a34"), dusk=False,
              sun=None):
    """Sky, clouds, mountains, hills and grass down to y = 500."""
    if dusk:
        sky(m, w, "#2b3a6b", "#f3a86b", 0, horizon + 10)
    else:
        sky(m, w, "#6fb3ea", "#e3f2fb", 0, horizon + 10)
    clouds(m, rng, 7, w, 18, 70, opacity=0.8 if not dusk else 0.35,
           colour="#ffffff" if not dusk else "#ffd9c0")
    if sun:
        x, y, r = sun
        for k, o in ((2.2, 0.12), (1.6, 0.2), (1.25, 0.3)):
            m.circle(x, y, r * k, fill="#ffd58a", opacity=o)
        m.circle(x, y, r, fill="#fff0c8")
    ridge(m, rng, w, horizon - 8, 55, 38, "#a9bfd3" if not dusk else "#6a5a80")
    ridge(m, rng, w, horizon + 2, 30, 30, "#8fb4c9" if not dusk else "#4e4468", opacity=0.9)
    ridge(m, rng, w, horizon + 12, 16, 24, "#6ea35a" if not dusk else "#3a4a3a")
    g = m.linear(0, horizon + 8, 0, 500, [(0, ground_colour[0]), (1, ground_colour[1])])
    m.gfill(f"rectangle 0,{horizon + 8} {w},500", g)


def grass_tufts(m, rng, n, x1, x2, y1, y2, avoid=()):
    for _ in range(n):
        x = rng.uniform(x1, x2)
        y = rng.uniform(y1, y2)
        if any(ax1 <= x <= ax2 and ay1 <= y <= ay2 for ax1, ay1, ax2, ay2 in avoid):
            continue
        c = rng.choice(["#4f8f3c", "#5fa048", "#3f7a34", "#8cc763"])
        for dx, h in ((-3, 7), (0, 10), (3, 7)):
            m.line(x, y, x + dx * 1.3, y - h, c, 1.6)
        if rng.random() < 0.12:
            m.circle(x + 2, y - 9, 2.2, fill=rng.choice(["#ffe066", "#ffffff", "#ff8fab"]))
