"""The game's icon: the crest on a rounded blue tile, as PNGs and as an SVG.

The same drawing calls go to two canvases: ImageMagick's MVG (rasterised into
the PNGs, like every other picture) and `Svg` below (the scalable icon), so
the two never drift apart. The desktop takes the PNG at each hicolor size; the
game builds the small ones into its executable for its window icon.

At 16 and 24 pixels the crossed swords turn to mush, so those sizes show the
shield alone, drawn larger, with a heavier outline.
"""

import os

from mvg import Mvg, run

# The hicolor sizes the install provides, in pixels.
SIZES = (16, 24, 32, 48, 64, 128, 256)
SMALL = 24  # up to this size, the simplified drawing

OUTLINE = "#1b1524"


def tile(m, emblem, small):
    """The 256-unit drawing: a rounded tile with a gradient and the crest."""
    m.rrect(6, 6, 250, 250, 48, fill="#1c2a4a", stroke=OUTLINE, sw=6 if not small else 14)
    g = m.linear(0, 10, 0, 246, [(0, "#3a5694"), (1, "#141c33")])
    inset = 12 if not small else 18
    m.rrect(inset, inset, 256 - inset, 256 - inset, 42, fill=f"url(#{g})")
    if small:
        emblem(m, 128, 122, 2.55, sword=False)
    else:
        emblem(m, 128, 124, 2.2)


class Svg:
    """Takes the drawing calls Mvg takes and writes them out as SVG elements."""

    def __init__(self):
        self.defs = []
        self.body = []
        self._grad = 0
        self._open = []  # index in body of each open group, for its transform

    @staticmethod
    def _style(fill=None, stroke=None, sw=1.0, opacity=None):
        s = f'fill="{fill or "none"}"'
        if stroke:
            s += (f' stroke="{stroke}" stroke-width="{sw:.2f}"'
                  ' stroke-linejoin="round" stroke-linecap="round"')
        if opacity is not None:
            s += f' fill-opacity="{opacity:.3f}"'
        return s

    def push(self):
        self._open.append(len(self.body))
        self.body.append(["<g", []])

    def translate(self, x, y):
        self.body[self._open[-1]][1].append(f"translate({x:.2f} {y:.2f})")

    def rotate(self, deg):
        self.body[self._open[-1]][1].append(f"rotate({deg:.2f})")

    def pop(self):
        self._open.pop()
        self.body.append("</g>")

    def linear(self, x1, y1, x2, y2, stops):
        self._grad += 1
        gid = f"g{self._grad}"
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">')
        for offset, colour in stops:
            self.defs.append(f'  <stop offset="{offset}" stop-color="{colour}"/>')
        self.defs.append("</linearGradient>")
        return gid

    def rect(self, x1, y1, x2, y2, **kw):
        self.body.append(f'<rect x="{x1:.2f}" y="{y1:.2f}" width="{x2 - x1:.2f}" '
                         f'height="{y2 - y1:.2f}" {self._style(**kw)}/>')

    def rrect(self, x1, y1, x2, y2, r, **kw):
        self.body.append(f'<rect x="{x1:.2f}" y="{y1:.2f}" width="{x2 - x1:.2f}" '
                         f'height="{y2 - y1:.2f}" rx="{r:.2f}" {self._style(**kw)}/>')

    def circle(self, cx, cy, r, **kw):
        self.body.append(f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}" {self._style(**kw)}/>')

    def poly(self, points, **kw):
        p = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
        self.body.append(f'<polygon points="{p}" {self._style(**kw)}/>')

    def line(self, x1, y1, x2, y2, colour, width, opacity=None):
        o = f' stroke-opacity="{opacity:.3f}"' if opacity is not None else ""
        self.body.append(f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" '
                         f'stroke="{colour}" stroke-width="{width:.2f}" stroke-linecap="round"{o}/>')

    def write(self, path, size):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
               f'viewBox="0 0 {size} {size}">',
               "<title>Frontline</title>"]
        if self.defs:
            out += ["<defs>"] + self.defs + ["</defs>"]
        for item in self.body:
            if isinstance(item, list):
                t = f' transform="{" ".join(item[1])}"' if item[1] else ""
                out.append(f"{item[0]}{t}>")
            else:
                out.append(item)
        out.append("</svg>")
        with open(path, "w") as f:
            f.write("\n".join(out) + "\n")


def write_icons(outdir, emblem, png_args, tmp):
    """Writes frontline-<size>.png for every size and frontline.svg into outdir."""
    os.makedirs(outdir, exist_ok=True)
    for small in (False, True):
        m = Mvg()
        tile(m, emblem, small)
        big = os.path.join(tmp, f"icon-{'small' if small else 'full'}.png")
        m.render(big, 256, 256, ss=2, extra=png_args)
        for size in SIZES:
            if (size <= SMALL) != small:
                continue
            out = os.path.join(outdir, f"frontline-{size}.png")
            if size == 256:
                os.replace(big, out)
            else:
                run([big, "-filter", "Lanczos", "-resize", f"{size}x{size}"] + list(png_args) + [out])
    s = Svg()
    tile(s, emblem, False)
    s.write(os.path.join(outdir, "frontline.svg"), 256)
