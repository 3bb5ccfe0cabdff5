"""The eighteen troop sprites.

Every soldier is drawn facing right on a 60-unit grid whose ground line is
y = 58 (the game draws sprites with their top at y = 100 and the lane's
ground is at y = 158..160). Computer troops are the same construction
mirrored, in red with a horned full helmet, so both colour and silhouette
tell the sides apart. The kinds differ by weapon: sword and shield (curto),
bow or crossbow (longo), robe and healing staff with a green cross
(suporte).
"""

from mvg import Mvg

OUTLINE = "#1b1524"
OW = 0.75  # outline half-width on the 60-unit grid

SIDES = {
    "player": dict(
        main="#2f6fd6", dark="#1c4391", light="#7fb3ff", trim="#f4c54a",
        metal="#d5dde6", metal_d="#8794a4", skin="#f4c796", skin_d="#d49a68",
        leg="#3a3f5c", boot="#6b4427", robe="#f1f3f8", robe_d="#b9c3d6",
        hood="#2f6fd6", plume="#e8f1ff",
    ),
    "enemy": dict(
        main="#c7343c", dark="#6e161d", light="#ff8a7c", trim="#3a3840",
        metal="#5d5b68", metal_d="#34323b", skin="#5d5b68", skin_d="#34323b",
        leg="#2e2a33", boot="#2a1d1a", robe="#7b1f2a", robe_d="#4a0f17",
        hood="#3a3840", plume="#ffd23f",
    ),
}

HEAL = "#39d353"
HEAL_LIGHT = "#c8ffd0"


def _o(kw=None):
    d = dict(stroke=OUTLINE, sw=2 * OW)
    if kw:
        d.update(kw)
    return d


def legs(m, c, pose, robe):
    hip_b, hip_f = (28, 42), (33, 42)
    if pose == "walk":
        back = [hip_b, (25, 50), (21, 56)]
        front = [hip_f, (38, 49), (41, 55)]
    elif pose == "atk":
        back = [hip_b, (25, 50), (22, 56)]
        front = [hip_f, (38, 49), (40, 56)]
    else:
        back = [hip_b, (27, 50), (26, 56)]
        front = [hip_f, (34, 50), (35, 56)]
    for leg in (back, front):
        if not robe:
            m.limb(leg, c["leg"], 4.2, OUTLINE, OW)
        fx, fy = leg[-1]
        m.rrect(fx - 3, fy - 2.5, fx + 4.5, fy + 2.2, 1.8, fill=c["boot"], **_o())


def torso(m, c, robe, pose):
    if robe:
        hem = 57 if pose == "stand" else 55
        m.poly([(24, 26), (37, 26), (42, hem), (19, hem)], fill=c["robe"], **_o())
        m.poly([(30, 27), (37, 26), (42, hem), (33, hem)], fill=c["robe_d"], opacity=0.55)
        m.line(21, hem - 1.5, 40.5, hem - 1.5, c["main"], 2.2)
        # green cross: the healer's mark on both sides
        m.rect(28.2, 31, 32.2, 42, fill=HEAL, **_o(dict(sw=1.0)))
        m.rect(25, 34.5, 35.4, 38.5, fill=HEAL, **_o(dict(sw=1.0)))
        m.rect(28.7, 34.9, 31.7, 38.1, fill=HEAL)
    else:
        m.poly([(23.5, 26), (37.5, 26), (40, 45), (21, 45)], fill=c["main"], **_o())
        m.poly([(31, 27), (37.5, 26.5), (39.5, 44.5), (33, 44.5)], fill=c["dark"], opacity=0.45)
        m.poly([(24.5, 27), (28, 27), (26, 42), (23, 42)], fill=c["light"], opacity=0.6)
        m.rect(21.5, 39, 39.5, 42, fill=c["trim"], **_o(dict(sw=1.0)))
        m.rect(29, 38.6, 32.5, 42.4, fill="#ffe9a8" if c is SIDES["player"] else "#8a8794",
               **_o(dict(sw=0.8)))


def head(m, c, side, kind):
    cx, cy, r = 31, 17, 9.5
    if side == "player":
        if kind == "suporte":
            # hood framing the face
            m.path("M 20 24 Q 18 8 31 5.5 Q 44 7 43 21 L 40 27 L 22 27 Z", fill=c["hood"], **_o())
            m.circle(cx + 1.5, cy + 1, 7.6, fill=c["skin"], **_o(dict(sw=1.2)))
            m.path("M 24 14 Q 31 6 40 12 L 40 9 Q 31 3 23 10 Z", fill=c["dark"], opacity=0.6)
        else:
            m.circle(cx, cy, r, fill=c["skin"], **_o())
            m.path(f"M {cx-9:.1f} {cy+3:.1f} Q {cx-5:.1f} {cy+9:.1f} {cx+1:.1f} {cy+9:.1f}",
                   stroke=c["skin_d"], sw=1.2)
            # helmet: dome, brim and plume
            m.path("M 16 6 Q 21 -1 31 5 Q 26 3 22 7 Z", fill=c["plume"], **_o(dict(sw=1.1)))
            m.path("M 21 16 A 10.2 10.2 0 0 1 41.4 16 L 43.5 17.5 L 19.5 17.5 Z",
                   fill=c["metal"], **_o())
            m.path("M 23.5 14 A 8 8 0 0 1 30 8.5", stroke="#ffffff", sw=1.3)
            m.rect(19.5, 15.6, 43.5, 18, fill=c["main"], **_o(dict(sw=1.0)))
        # face: eye, brow, mouth, cheek
        m.ellipse(36.3, 20.6, 1.25, 1.6, fill=OUTLINE)
        m.circle(36.7, 20.0, 0.45, fill="#ffffff")
        m.line(34.6, 18.2, 38.0, 17.9, OUTLINE, 0.9)
        m.line(37.0, 24.6, 39.3, 24.2, "#8a4a32", 0.9)
        m.circle(33.5, 23.4, 1.3, fill="#ff9c8a", opacity=0.6)
    else:
        # horns, top spike, then the closed helm with glowing eyes
        m.path("M 23 11 Q 14 10 14 1 Q 18 6 25 6 Z", fill="#efe4c8", **_o(dict(sw=1.2)))
        m.path("M 39 10 Q 47 8 46 -0.5 Q 43 5 37 5.5 Z", fill="#efe4c8", **_o(dict(sw=1.2)))
        if kind == "suporte":
            m.path("M 20 25 Q 18 7 31 5 Q 44 6 43 20 L 41 27 L 22 27 Z", fill=c["hood"], **_o())
            m.path("M 26 12 Q 33 9 41 13 L 41.5 23 Q 34 26 26 23 Z", fill="#141018", **_o(dict(sw=1.0)))
        else:
            m.poly([(29.5, 8), (31, 0.5), (32.5, 8)], fill=c["metal"], **_o(dict(sw=1.0)))
            m.rrect(20.5, 6.5, 42, 27, 7, fill=c["metal"], **_o())
            m.path("M 22.5 10 Q 24 8 29 7.8", stroke="#8c8a98", sw=1.4)
            m.rect(27, 15.5, 42.4, 20.5, fill="#141018", **_o(dict(sw=0.9)))
            m.line(22, 22.5, 40, 22.5, c["main"], 1.6)
        for ex in (34.2, 39.0):
            m.circle(ex, 18.1, 1.9, fill=c["plume"], opacity=0.35)
            m.circle(ex, 18.1, 1.05, fill="#fff3a0")


def arm(m, c, shoulder, hand, robe):
    colour = c["robe"] if robe else c["main"]
    m.limb([shoulder, hand], colour, 3.6, OUTLINE, OW)
    m.circle(hand[0], hand[1], 1.9, fill=c["skin"] if robe or c is SIDES["player"] else c["metal"],
             **_o(dict(sw=1.0)))


def shield(m, c, side):
    if side == "player":
        m.circle(22, 35, 8.2, fill=c["trim"], **_o())
        m.circle(22, 35, 6.3, fill=c["main"], **_o(dict(sw=0.8)))
        m.poly([(22, 30.5), (23.2, 33.8), (26.5, 34), (23.9, 36.1), (24.8, 39.4), (22, 37.5),
                (19.2, 39.4), (20.1, 36.1), (17.5, 34), (20.8, 33.8)], fill="#ffffff")
    else:
        m.poly([(14.5, 26.5), (29, 26.5), (29, 38), (21.7, 47), (14.5, 38)], fill=c["metal"], **_o())
        m.poly([(17, 29), (26.5, 29), (26.5, 37), (21.7, 43), (17, 37)], fill=c["main"])
        for x, y in ((14.5, 26.5), (29, 26.5), (14.5, 38), (29, 38)):
            m.circle(x, y, 1.1, fill="#c9c6d2", **_o(dict(sw=0.6)))


def sword(m, hand, angle_deg, length=17):
    m.push()
    m.translate(*hand)
    m.rotate(angle_deg)
    m.poly([(2, -1.6), (length, -1.2), (length + 3, 0), (length, 1.2), (2, 1.6)],
           fill="#e9eef5", **_o(dict(sw=1.0)))
    m.line(3, -0.2, length, -0.2, "#ffffff", 0.8)
    m.rect(0.4, -4.2, 2.6, 4.2, fill="#f4c54a", **_o(dict(sw=0.8)))
    m.rect(-4, -1.1, 0.4, 1.1, fill="#6b4427", **_o(dict(sw=0.8)))
    m.pop()


def ground_shadow(m, cx=31):
    m.ellipse(cx, 57.6, 12, 2.1, fill="#000000", opacity=0.28)


def draw_curto(m, c, side, pose):
    ground_shadow(m)
    legs(m, c, pose, False)
    if pose == "atk":
        arm(m, c, (27, 30), (22, 36), False)
        shield(m, c, side)
        torso(m, c, False, pose)
        head(m, c, side, "curto")
        # slash arc in front of the blade
        m.path("M 44 8 Q 62 18 55 44 Q 56 22 44 8 Z", fill="#ffffff", opacity=0.85,
               stroke="#bfe1ff" if side == "player" else "#ffc1b8", sw=1.0)
        m.path("M 41 12 Q 55 20 51 38", stroke="#ffffff", sw=1.0, sopacity=0.6)
        arm(m, c, (35, 30), (44, 31), False)
        sword(m, (44, 31), -12, 14)
    else:
        arm(m, c, (27, 30), (22, 36), False)
        shield(m, c, side)
        torso(m, c, False, pose)
        head(m, c, side, "curto")
        hand = (40, 38) if pose == "stand" else (41, 37)
        arm(m, c, (35, 30), hand, False)
        sword(m, hand, -62 if pose == "stand" else -50, 16)


def bow(m, side, hand, drawn):
    x, y = hand
    if side == "player":
        wood = "#8a5a2b"
        m.path(f"M {x-3:.1f} {y-15:.1f} Q {x+8:.1f} {y:.1f} {x-3:.1f} {y+15:.1f}",
               stroke=OUTLINE, sw=3.4)
        m.path(f"M {x-3:.1f} {y-15:.1f} Q {x+8:.1f} {y:.1f} {x-3:.1f} {y+15:.1f}",
               stroke=wood, sw=2.0)
        back = x - 9 if drawn else x - 2.5
        m.polyline([(x - 3, y - 15), (back, y), (x - 3, y + 15)], stroke="#f3efe2", sw=0.7)
    else:
        # crossbow: stock along the aim with a short bow at its front
        m.rect(x - 10, y - 1.5, x + 8, y + 1.5, fill="#4a3526", **_o(dict(sw=1.0)))
        m.path(f"M {x+4:.1f} {y-10:.1f} Q {x+10:.1f} {y:.1f} {x+4:.1f} {y+10:.1f}",
               stroke=OUTLINE, sw=3.2)
        m.path(f"M {x+4:.1f} {y-10:.1f} Q {x+10:.1f} {y:.1f} {x+4:.1f} {y+10:.1f}",
               stroke="#5d5b68", sw=1.8)
        back = x - 3 if drawn else x + 5
        m.polyline([(x + 4, y - 10), (back, y), (x + 4, y + 10)], stroke="#d8d2c4", sw=0.7)


def arrow(m, x1, x2, y, side):
    m.line(x1, y, x2 - 3, y, "#6b4427" if side == "player" else "#3a3840", 1.3)
    m.poly([(x2 - 4, y - 2.2), (x2 + 0.5, y), (x2 - 4, y + 2.2)], fill="#d5dde6", **_o(dict(sw=0.6)))
    fl = "#ffffff" if side == "player" else "#c7343c"
    m.poly([(x1, y), (x1 - 3, y - 2.5), (x1 + 2, y - 0.3)], fill=fl)
    m.poly([(x1, y), (x1 - 3, y + 2.5), (x1 + 2, y + 0.3)], fill=fl)


def draw_longo(m, c, side, pose):
    ground_shadow(m)
    # quiver on the back
    m.push()
    m.translate(21, 32)
    m.rotate(-20)
    m.rrect(-2.8, -9, 2.8, 8, 1.5, fill="#7a4e2a", **_o(dict(sw=1.0)))
    for dx in (-1.5, 0.5, 2.0):
        m.poly([(dx - 1, -9), (dx, -13), (dx + 1, -9)], fill="#ffffff" if side == "player" else "#c7343c")
    m.pop()
    legs(m, c, pose, False)
    torso(m, c, False, pose)
    head(m, c, side, "longo")
    y = 31
    if pose == "atk":
        arm(m, c, (27, 30), (33, y + 1), False)
        bow(m, side, (44, y), False)
        arm(m, c, (35, 30), (44, y), False)
        # the shot in flight with speed lines
        for yy, x0, x1 in ((y - 4, 47, 53), (y + 4, 46, 54)):
            m.line(x0, yy, x1, yy, "#ffffff", 1.0, opacity=0.9)
        arrow(m, 48, 60, y, side)
    else:
        bob = 0 if pose == "stand" else 1
        arm(m, c, (27, 30), (35, y + 1 + bob), False)
        bow(m, side, (44, y + bob), True)
        arrow(m, 35, 50, y + bob, side)
        arm(m, c, (35, 30), (44, y + bob), False)


def staff(m, side, bottom, top):
    wood = "#8a5a2b" if side == "player" else "#3a2a22"
    m.line(bottom[0], bottom[1], top[0], top[1], OUTLINE, 3.2)
    m.line(bottom[0], bottom[1], top[0], top[1], wood, 1.8)
    x, y = top
    if side == "player":
        m.circle(x, y - 3, 4.3, fill="#f4c54a", **_o(dict(sw=1.0)))
        m.circle(x, y - 3, 2.6, fill="#ffffff")
    else:
        m.poly([(x - 4, y - 1), (x - 2, y - 8), (x, y - 3), (x + 2, y - 8), (x + 4, y - 1)],
               fill="#5d5b68", **_o(dict(sw=0.9)))
        m.circle(x, y - 3.2, 2.4, fill=HEAL, **_o(dict(sw=0.7)))
    m.rect(x - 0.7, y - 5.6, x + 0.7, y - 0.4, fill=HEAL if side == "player" else "#ffffff")
    m.rect(x - 2.6, y - 3.7, x + 2.6, y - 2.3, fill=HEAL if side == "player" else "#ffffff")


def heal_cross(m, x, y, s, opacity=1.0):
    m.rect(x - s * 0.35, y - s, x + s * 0.35, y + s, fill=HEAL, opacity=opacity,
           stroke="#ffffff", sw=0.7, sopacity=opacity)
    m.rect(x - s, y - s * 0.35, x + s, y + s * 0.35, fill=HEAL, opacity=opacity,
           stroke="#ffffff", sw=0.7, sopacity=opacity)
    m.rect(x - s * 0.35 + 0.3, y - s * 0.35 + 0.3, x + s * 0.35 - 0.3, y + s * 0.35 - 0.3,
           fill=HEAL, opacity=opacity)


def heal_beam(m, x0, y0, x1):
    """A green healing stream from the staff head at (x0, y0) right to x1."""
    for r, o in ((7, 0.18), (5, 0.3), (3.2, 0.6)):
        m.circle(x0, y0, r, fill=HEAL_LIGHT, opacity=o)
    m.path(f"M {x0:.1f} {y0 - 2:.1f} Q {(x0 + x1) / 2:.1f} {y0 - 9:.1f} {x1:.1f} {y0 + 4:.1f} "
           f"L {x1:.1f} {y0 + 16:.1f} Q {(x0 + x1) / 2:.1f} {y0 + 6:.1f} {x0:.1f} {y0 + 2:.1f} Z",
           fill=HEAL, opacity=0.35)
    m.path(f"M {x0:.1f} {y0:.1f} Q {(x0 + x1) / 2:.1f} {y0 - 4:.1f} {x1:.1f} {y0 + 9:.1f}",
           stroke=HEAL_LIGHT, sw=1.6, sopacity=0.9)
    span = x1 - x0
    heal_cross(m, x0 + span * 0.42, y0 - 4, 2.6)
    heal_cross(m, x0 + span * 0.72, y0 + 12, 2.2, 0.85)
    heal_cross(m, x0 + span * 0.93, y0 + 1, 3.2)
    for fx, fy in ((0.25, 8), (0.58, 3), (0.85, 15)):
        m.circle(x0 + span * fx, y0 + fy, 0.9, fill="#ffffff")


def draw_suporte(m, c, side, pose):
    ground_shadow(m)
    legs(m, c, pose, True)
    arm(m, c, (27, 30), (25, 39), True)
    torso(m, c, True, pose)
    head(m, c, side, "suporte")
    if pose == "atk":
        arm(m, c, (35, 30), (45, 29), True)
        staff(m, side, (41, 50), (50, 12))
        heal_beam(m, 50, 9, 78)
    else:
        hand = (42, 36) if pose == "stand" else (43, 35)
        arm(m, c, (35, 30), hand, True)
        top = (43, 9) if pose == "stand" else (46, 9)
        staff(m, side, (hand[0] - 0.8, 56), top)
        arm(m, c, (35, 30), hand, True)


DRAW = {"curto": draw_curto, "longo": draw_longo, "suporte": draw_suporte}
POSES = {"1": "stand", "2": "walk", "_atk1": "atk"}


def sprite_size(kind, pose, side):
    if kind == "suporte" and pose == "atk":
        return (80, 60) if side == "player" else (120, 60)
    return (60, 60)


def render_troop(out, side, kind, pose):
    w, h = sprite_size(kind, pose, side)
    m = Mvg()
    if side == "enemy":
        if kind == "suporte" and pose == "atk":
            # the healer's body stands on the right 60 pixels, the heal reaches left
            m.push()
            m.mirror(120)
            DRAW[kind](m, SIDES[side], side, pose)
            m.pop()
        else:
            m.push()
            m.mirror(w)
            DRAW[kind](m, SIDES[side], side, pose)
            m.pop()
    else:
        DRAW[kind](m, SIDES[side], side, pose)
    m.render(out, w, h, ss=4, extra=["-depth", "8", "-define", "png:compression-level=9", "-strip"])


def all_troops(outdir):
    names = []
    for side, prefix in (("player", "img_"), ("enemy", "img_I")):
        for kind in ("curto", "longo", "suporte"):
            for suffix, pose in POSES.items():
                name = f"{prefix}{kind}{suffix}.png"
                render_troop(f"{outdir}/{name}", side, kind, pose)
                names.append(name)
    return names
