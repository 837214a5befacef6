"""Tiny SVG writer for the game's sprites.

Only what SDL2_image's SVG rasteriser draws reliably: path, rect, circle,
ellipse, polygon, line, linear and radial gradients (always with % coordinates),
plain attributes (no CSS classes, no filters, masks, clip paths or text).
"""

OUT = "#1a1426"      # the one outline colour
OUT_W = 3.0          # outline width at 64 px per tile


def _fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("", "-0") else "0"
    return str(v)


def shade(hex_colour, k):
    """Lighten (k > 0) towards white or darken (k < 0) towards the outline colour."""
    h = hex_colour.lstrip("#")
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if k >= 0:
        tr, tg, tb = 255, 255, 255
    else:
        tr, tg, tb = 26, 20, 38
        k = -k
    r = round(r + (tr - r) * k)
    g = round(g + (tg - g) * k)
    b = round(b + (tb - b) * k)
    return f"#{r:02x}{g:02x}{b:02x}"


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.stack = []

    # -- paint servers ------------------------------------------------------
    def lin(self, c1, c2, vertical=True, c_mid=None, x1=None, y1=None, x2=None, y2=None, o1=1.0, o2=1.0):
        self.n += 1
        gid = f"g{self.n}"
        if x1 is None:
            x1, y1, x2, y2 = ("0%", "0%", "0%", "100%") if vertical else ("0%", "0%", "100%", "0%")
        stops = [f'<stop offset="0%" stop-color="{c1}" stop-opacity="{_fmt(o1)}"/>']
        if c_mid:
            stops.append(f'<stop offset="50%" stop-color="{c_mid}"/>')
        stops.append(f'<stop offset="100%" stop-color="{c2}" stop-opacity="{_fmt(o2)}"/>')
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{"".join(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, c1, c2, o1=1.0, o2=1.0, cx="50%", cy="50%", r="50%", fx=None, fy=None, c_mid=None, mid_at="60%"):
        self.n += 1
        gid = f"g{self.n}"
        fx = fx or cx
        fy = fy or cy
        stops = [f'<stop offset="0%" stop-color="{c1}" stop-opacity="{_fmt(o1)}"/>']
        if c_mid:
            stops.append(f'<stop offset="{mid_at}" stop-color="{c_mid}" stop-opacity="{_fmt((o1 + o2) / 2)}"/>')
        stops.append(f'<stop offset="100%" stop-color="{c2}" stop-opacity="{_fmt(o2)}"/>')
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}">{"".join(stops)}</radialGradient>')
        return f"url(#{gid})"

    # -- shapes -------------------------------------------------------------
    @staticmethod
    def _style(fill, stroke, sw, opacity, extra):
        a = [f'fill="{fill}"']
        if stroke:
            a.append(f'stroke="{stroke}" stroke-width="{_fmt(float(sw))}" stroke-linejoin="round" stroke-linecap="round"')
        if opacity is not None and opacity < 1:
            a.append(f'opacity="{_fmt(float(opacity))}"')
        if extra:
            a.append(extra)
        return " ".join(a)

    def rect(self, x, y, w, h, rx=0, fill="none", stroke=OUT, sw=OUT_W, opacity=None, extra=""):
        r = f' rx="{_fmt(float(rx))}" ry="{_fmt(float(rx))}"' if rx else ""
        self.body.append(f'<rect x="{_fmt(float(x))}" y="{_fmt(float(y))}" width="{_fmt(float(w))}" height="{_fmt(float(h))}"{r} {self._style(fill, stroke, sw, opacity, extra)}/>')

    def circle(self, cx, cy, r, fill="none", stroke=OUT, sw=OUT_W, opacity=None, extra=""):
        self.body.append(f'<circle cx="{_fmt(float(cx))}" cy="{_fmt(float(cy))}" r="{_fmt(float(r))}" {self._style(fill, stroke, sw, opacity, extra)}/>')

    def ellipse(self, cx, cy, rx, ry, fill="none", stroke=OUT, sw=OUT_W, opacity=None, extra=""):
        self.body.append(f'<ellipse cx="{_fmt(float(cx))}" cy="{_fmt(float(cy))}" rx="{_fmt(float(rx))}" ry="{_fmt(float(ry))}" {self._style(fill, stroke, sw, opacity, extra)}/>')

    def path(self, d, fill="none", stroke=OUT, sw=OUT_W, opacity=None, extra=""):
        self.body.append(f'<path d="{d}" {self._style(fill, stroke, sw, opacity, extra)}/>')

    def poly(self, pts, fill="none", stroke=OUT, sw=OUT_W, opacity=None, extra=""):
        p = " ".join(f"{_fmt(float(x))},{_fmt(float(y))}" for x, y in pts)
        self.body.append(f'<polygon points="{p}" {self._style(fill, stroke, sw, opacity, extra)}/>')

    def line(self, x1, y1, x2, y2, stroke=OUT, sw=OUT_W, opacity=None):
        o = f' opacity="{_fmt(float(opacity))}"' if opacity is not None and opacity < 1 else ""
        self.body.append(f'<line x1="{_fmt(float(x1))}" y1="{_fmt(float(y1))}" x2="{_fmt(float(x2))}" y2="{_fmt(float(y2))}" stroke="{stroke}" stroke-width="{_fmt(float(sw))}" stroke-linecap="round"{o}/>')

    # -- groups -------------------------------------------------------------
    def push(self, transform):
        self.body.append(f'<g transform="{transform}">')
        self.stack.append(transform)

    def pop(self):
        self.stack.pop()
        self.body.append("</g>")

    # -- common touches -----------------------------------------------------
    def shadow(self, cx, cy, rx, ry, opacity=0.28):
        self.ellipse(cx, cy, rx, ry, fill="#000000", stroke=None, opacity=opacity)

    def gloss(self, cx, cy, rx, ry, opacity=0.45):
        """The soft top-left highlight every rounded object gets."""
        self.ellipse(cx, cy, rx, ry, fill="#ffffff", stroke=None, opacity=opacity)

    def star(self, cx, cy, r, fill, stroke=OUT, sw=2.0, points=5, inner=0.45, rot=-90.0, opacity=None):
        import math
        pts = []
        for i in range(points * 2):
            rr = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180.0 / points)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.poly(pts, fill=fill, stroke=stroke, sw=sw, opacity=opacity)

    def text(self):
        assert not self.stack, "unbalanced group"
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "".join(self.body) + "</svg>\n"
