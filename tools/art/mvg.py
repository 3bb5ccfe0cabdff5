"""Small helpers that write ImageMagick MVG drawings and render them.

Every picture of the game is drawn as vector primitives (MVG) and rasterised
by /usr/bin/convert, usually at four times the final size and then scaled
down, which gives clean anti-aliased edges on 60-pixel sprites.

ImageMagick 6 has two quirks that shape this module:
  * a gradient fill leaks into later shapes unless it sits inside its own
    graphic context, so `gfill` always wraps the shape in push/pop;
  * radial gradients in MVG render flat, so soft glows are made from
    stacked translucent circles instead.
"""

import os
import subprocess
import tempfile

CONVERT = "/usr/bin/convert"
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SANS_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
SANS_COND_BOLD = os.path.join(FONT_DIR, "DejaVuSansCondensed-Bold.ttf")
SERIF_BOLD = os.path.join(FONT_DIR, "DejaVuSerif-Bold.ttf")
SANS = os.path.join(FONT_DIR, "DejaVuSans.ttf")


def run(args):
    subprocess.run([CONVERT] + [str(a) for a in args], check=True)


def pts(points):
    return " ".join(f"{x:.2f},{y:.2f}" for x, y in points)


def esc(text):
    return text.replace("\\", "\\\\").replace("'", "\\'")


class Mvg:
    """Accumulates MVG drawing commands in user coordinates."""

    def __init__(self):
        self.defs = []
        self.body = []
        self._grad = 0

    def raw(self, line):
        self.body.append(line)

    def push(self, transform=""):
        self.body.append("push graphic-context")
        if transform:
            self.body.append(transform)

    def pop(self):
        self.body.append("pop graphic-context")

    def translate(self, x, y):
        self.body.append(f"translate {x:.2f},{y:.2f}")

    def rotate(self, deg):
        self.body.append(f"rotate {deg:.2f}")

    def mirror(self, width):
        """Flip horizontally about the vertical axis of a canvas `width` wide."""
        self.body.append(f"affine -1 0 0 1 {width:.2f} 0")

    def linear(self, x1, y1, x2, y2, stops):
        """Defines a linear gradient in absolute canvas coordinates; returns its id."""
        self._grad += 1
        gid = f"g{self._grad}"
        self.defs.append(f"push gradient '{gid}' linear {x1:.2f},{y1:.2f} {x2:.2f},{y2:.2f}")
        for offset, colour in stops:
            self.defs.append(f"stop-color '{colour}' {offset}")
        self.defs.append("pop gradient")
        return gid

    @staticmethod
    def _style(fill, stroke, sw, opacity):
        s = f"fill '{fill}' " if fill else "fill none "
        if stroke:
            s += f"stroke '{stroke}' stroke-width {sw:.2f} stroke-linejoin round stroke-linecap round "
        else:
            s += "stroke none "
        if opacity is not None:
            s += f"fill-opacity {opacity:.3f} "
        return s

    def shape(self, prim, fill=None, stroke=None, sw=1.0, opacity=None, sopacity=None):
        self.push()
        style = self._style(fill, stroke, sw, opacity)
        if sopacity is not None:
            style += f"stroke-opacity {sopacity:.3f} "
        self.body.append(style)
        self.body.append(prim)
        self.pop()

    def gfill(self, prim, gid, stroke=None, sw=1.0):
        self.shape(prim, fill=f"url(#{gid})", stroke=stroke, sw=sw)

    # primitives -----------------------------------------------------------
    def rect(self, x1, y1, x2, y2, **kw):
        self.shape(f"rectangle {x1:.2f},{y1:.2f} {x2:.2f},{y2:.2f}", **kw)

    def rrect(self, x1, y1, x2, y2, r, **kw):
        self.shape(f"roundrectangle {x1:.2f},{y1:.2f} {x2:.2f},{y2:.2f} {r:.2f},{r:.2f}", **kw)

    def circle(self, cx, cy, r, **kw):
        self.shape(f"circle {cx:.2f},{cy:.2f} {cx + r:.2f},{cy:.2f}", **kw)

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.shape(f"ellipse {cx:.2f},{cy:.2f} {rx:.2f},{ry:.2f} 0,360", **kw)

    def poly(self, points, **kw):
        self.shape(f"polygon {pts(points)}", **kw)

    def polyline(self, points, **kw):
        self.shape(f"polyline {pts(points)}", **kw)

    def line(self, x1, y1, x2, y2, colour, width, opacity=None):
        self.push()
        s = f"fill none stroke '{colour}' stroke-width {width:.2f} stroke-linecap round "
        if opacity is not None:
            s += f"stroke-opacity {opacity:.3f}"
        self.body.append(s)
        self.body.append(f"line {x1:.2f},{y1:.2f} {x2:.2f},{y2:.2f}")
        self.pop()

    def path(self, d, **kw):
        self.shape(f"path '{d}'", **kw)

    def limb(self, points, colour, width, outline, ow):
        """A rounded limb: an outline stroke under a colour stroke."""
        self.polyline(points, stroke=outline, sw=width + 2 * ow)
        self.polyline(points, stroke=colour, sw=width)

    def text(self, x, y, s, size, fill="#ffffff", font=SANS_BOLD, anchor="middle",
             stroke=None, sw=1.0, gid=None, opacity=None):
        """Text with its baseline at y, anchored start/middle/end at x."""
        self.push()
        self.body.append(f"font '{font}' font-size {size:.2f} text-anchor {anchor}")
        f = f"url(#{gid})" if gid else fill
        style = self._style(f, stroke, sw, opacity)
        self.body.append(style)
        self.body.append(f"text {x:.2f},{y:.2f} '{esc(s)}'")
        self.pop()

    def image(self, x, y, w, h, path):
        self.body.append(f"image over {x:.2f},{y:.2f} {w:.2f},{h:.2f} '{path}'")

    # output -----------------------------------------------------------------
    def source(self, w, h, ss):
        lines = [f"viewbox 0 0 {w * ss} {h * ss}"]
        if self.defs:
            # gradients are in canvas pixels of the final picture: scale them too
            lines.append("push defs")
            for d in self.defs:
                if d.startswith("push gradient"):
                    parts = d.split()
                    a = [float(v) * ss for v in (parts[4] + "," + parts[5]).split(",")]
                    d = f"{' '.join(parts[:4])} {a[0]:.2f},{a[1]:.2f} {a[2]:.2f},{a[3]:.2f}"
                lines.append(d)
            lines.append("pop defs")
        lines.append(f"affine {ss} 0 0 {ss} 0 0")
        lines.extend(self.body)
        return "\n".join(lines) + "\n"

    def render(self, out, w, h, ss=1, background="none", extra=()):
        """Rasterises to `out` (w x h), drawing at ss times the size first."""
        with tempfile.NamedTemporaryFile("w", suffix=".mvg", delete=False) as f:
            f.write(self.source(w, h, ss))
            name = f.name
        try:
            args = ["-background", background, f"mvg:{name}"]
            if ss != 1:
                args += ["-filter", "Triangle", "-resize", f"{w}x{h}!"]
            args += list(extra)
            args.append(out)
            run(args)
        finally:
            os.unlink(name)
