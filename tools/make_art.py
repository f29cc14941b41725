#!/usr/bin/env python3
"""Draws padshelf's artwork into assets/images/: the app logo, backgrounds, nine-sliced buttons, panels
and loading bar (with .sprite.json sidecars giving their borders) and the icons. Python standard library
only: shapes are signed distance functions, anti-aliased over one pixel, written as PNG with zlib.

Run from anywhere: `python3 tools/make_art.py` (add `--out DIR` to write elsewhere). It also draws the
logo as the desktop's application icon in the hicolor sizes, into data/icons/ (`--icons DIR`). The output is the
same on every run, so the generated files are kept in the repository.

Palette and type scale (the scene uses the same values):
  navy background  #0B1430 .. #13204A   panel #17223F   raised #22305A   line #2E3F70
  accent (amber)   #FFB23E, pressed shade #D98B1E
  text             #FFFFFF, muted #A9B4D0
  type scale at the 540 x 960 reference: display 44, title 34, heading 28, body 24, small 20, caption 18
"""

import argparse
import json
import math
import os
import struct
import zlib

# ---- palette (0..1 floats, straight alpha) ----


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


NAVY_TOP = hex_color("#0B1430")
NAVY_BOTTOM = hex_color("#13204A")
PANEL = hex_color("#17223F")
RAISED = hex_color("#22305A")
LINE = hex_color("#2E3F70")
TRACK = hex_color("#0A1126")
ACCENT = hex_color("#FFB23E")
ACCENT_SHADE = hex_color("#D98B1E")
ACCENT_LIGHT = hex_color("#FFD27F")
WHITE = (1.0, 1.0, 1.0, 1.0)
GOLD_LIGHT = hex_color("#FFE07A")
GOLD = hex_color("#F5B82E")
GOLD_DARK = hex_color("#C98415")
GLOW = hex_color("#2D4FA8")


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# ---- canvas: premultiplied RGBA floats ----


class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        n = width * height
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def blend(self, i, color, coverage):
        a = color[3] * coverage
        if a <= 0:
            return
        keep = 1.0 - a
        self.r[i] = color[0] * a + self.r[i] * keep
        self.g[i] = color[1] * a + self.g[i] * keep
        self.b[i] = color[2] * a + self.b[i] * keep
        self.a[i] = a + self.a[i] * keep

    def fill(self, sdf, color, box=None, soft=1.0):
        """Paints where sdf < 0; `color` is a tuple or a function of (x, y). `soft` widens the edge."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        constant = not callable(color)
        for y in range(y0, y1):
            py = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                px = x + 0.5
                d = sdf(px, py)
                coverage = 0.5 - d / soft
                if coverage <= 0:
                    continue
                if coverage > 1:
                    coverage = 1.0
                self.blend(row + x, color if constant else color(px, py), coverage)

    def shade(self, color_at):
        """Paints every pixel with an opaque colour function of (x, y) (backgrounds)."""
        for y in range(self.h):
            row = y * self.w
            for x in range(self.w):
                c = color_at(x + 0.5, y + 0.5)
                i = row + x
                self.r[i], self.g[i], self.b[i], self.a[i] = c[0], c[1], c[2], 1.0

    def rows(self, with_alpha):
        for y in range(self.h):
            out = bytearray()
            for i in range(y * self.w, (y + 1) * self.w):
                a = self.a[i]
                if a > 0:
                    r, g, b = self.r[i] / a, self.g[i] / a, self.b[i] / a
                else:
                    r = g = b = 0.0
                out.append(to_byte(r))
                out.append(to_byte(g))
                out.append(to_byte(b))
                if with_alpha:
                    out.append(to_byte(a))
            yield bytes(out)


def to_byte(v):
    return max(0, min(255, int(v * 255 + 0.5)))


# ---- PNG ----


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def filtered(row, prev, bpp):
    """The row under the filter (none, sub or up) with the smallest sum of signed magnitudes."""
    n = len(row)
    sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(n))
    up = bytes((row[i] - prev[i]) & 0xFF for i in range(n))

    def cost(data):
        return sum(v if v < 128 else 256 - v for v in data)

    best = min(((cost(row), 0, row), (cost(sub), 1, sub), (cost(up), 2, up)), key=lambda c: (c[0], c[1]))
    return bytes([best[1]]) + best[2]


def write_png(path, canvas, with_alpha=True):
    bpp = 4 if with_alpha else 3
    raw = bytearray()
    prev = bytes(canvas.w * bpp)
    for row in canvas.rows(with_alpha):
        raw += filtered(row, prev, bpp)
        prev = row
    header = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6 if with_alpha else 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def write_sidecar(path, left, right, top, bottom):
    with open(path, "w") as f:
        json.dump({"border": {"left": left, "right": right, "top": top, "bottom": bottom}}, f)
        f.write("\n")


# ---- signed distance functions (pixel units, y down) ----


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse_ring(cx, cy, rx, ry, t):
    # First-order distance (the implicit value over its gradient): good for a stroke of a few pixels.
    def f(x, y):
        dx, dy = x - cx, y - cy
        k = math.hypot(dx / rx, dy / ry)
        if k == 0:
            return min(rx, ry) - t / 2
        grad = math.hypot(dx / (rx * rx), dy / (ry * ry)) / k
        return abs((k - 1.0) / grad) - t / 2

    return f


def ring(cx, cy, r, t):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - t / 2


def rrect(cx, cy, hw, hh, r):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return f


def capsule(ax, ay, bx, by, r):
    vx, vy = bx - ax, by - ay
    vv = vx * vx + vy * vy or 1.0

    def f(x, y):
        px, py = x - ax, y - ay
        h = max(0.0, min(1.0, (px * vx + py * vy) / vv))
        return math.hypot(px - vx * h, py - vy * h) - r

    return f


def polygon(points):
    """Exact signed distance to a simple polygon (convex or not)."""
    pts = list(points)
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        sign = 1.0
        j = n - 1
        for i in range(n):
            ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
            wx, wy = x - pts[i][0], y - pts[i][1]
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * h, wy - ey * h
            d = min(d, bx * bx + by * by)
            c1 = y >= pts[i][1]
            c2 = y < pts[j][1]
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
            j = i
        return sign * math.sqrt(d)

    return f


def arc(cx, cy, r, t, start_deg, end_deg):
    """A stroked arc with round caps; angles in degrees, counted clockwise from +x (y down)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    span = (a1 - a0) % (2 * math.pi)
    caps = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]

    def f(x, y):
        ang = (math.atan2(y - cy, x - cx) - a0) % (2 * math.pi)
        if ang <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - t / 2
        return min(math.hypot(x - px, y - py) for px, py in caps) - t / 2

    return f


def star(cx, cy, outer, inner, points=5, rotation=-90):
    pts = []
    for k in range(points * 2):
        rad = outer if k % 2 == 0 else inner
        a = math.radians(rotation + k * 180 / points)
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return polygon(pts)


def rounded(sdf, r):
    return lambda x, y: sdf(x, y) - r


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, *bs):
    return lambda x, y: max(a(x, y), *(-b(x, y) for b in bs))


def rotated(sdf, cx, cy, degrees):
    c, s = math.cos(math.radians(-degrees)), math.sin(math.radians(-degrees))

    def f(x, y):
        dx, dy = x - cx, y - cy
        return sdf(cx + dx * c - dy * s, cy + dx * s + dy * c)

    return f


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, smoothstep(y0, y1, y))


# ---- pieces ----

ICON = 128  # icons are drawn at 128 x 128 and shown at 48..72 reference units


def gamepad_shape(cx, cy, s):
    """A gamepad silhouette with its d-pad and buttons cut out; `s` is the half-width."""
    body = union(
        rrect(cx, cy - 0.02 * s, s * 0.92, s * 0.46, s * 0.40),
        circle(cx - s * 0.56, cy + s * 0.30, s * 0.40),
        circle(cx + s * 0.56, cy + s * 0.30, s * 0.40),
    )
    dx, dy = cx - s * 0.50, cy - s * 0.02
    dpad = union(rrect(dx, dy, s * 0.24, s * 0.08, s * 0.04), rrect(dx, dy, s * 0.08, s * 0.24, s * 0.04))
    bx, by = cx + s * 0.50, cy - s * 0.02
    buttons = union(
        circle(bx, by - s * 0.15, s * 0.09),
        circle(bx, by + s * 0.15, s * 0.09),
        circle(bx - s * 0.15, by, s * 0.09),
        circle(bx + s * 0.15, by, s * 0.09),
    )
    return subtract(body, dpad, buttons)


def speaker():
    body = polygon([(22, 50), (42, 50), (68, 26), (68, 102), (42, 78), (22, 78)])
    return rounded(body, 3)


def music_note():
    return union(
        circle(40, 92, 14),
        circle(88, 84, 14),
        capsule(52, 92, 52, 34, 5),
        capsule(100, 84, 100, 26, 5),
        polygon([(47, 28), (105, 18), (105, 36), (47, 46)]),
    )


def wifi():
    return union(
        arc(64, 98, 20, 10, 225, 315),
        arc(64, 98, 42, 10, 225, 315),
        arc(64, 98, 64, 10, 225, 315),
        circle(64, 98, 8),
    )


def icon_shapes():
    """Name -> (sdf, colour) for the white (tintable) line icons."""
    slash = capsule(26, 26, 102, 102, 6)
    slash_gap = capsule(26, 26, 102, 102, 14)
    return {
        "icon_close": union(capsule(36, 36, 92, 92, 8), capsule(92, 36, 36, 92, 8)),
        "icon_back": union(capsule(32, 64, 96, 64, 8), capsule(32, 64, 62, 34, 8), capsule(32, 64, 62, 94, 8)),
        "icon_check": union(capsule(28, 66, 52, 90, 9), capsule(52, 90, 100, 40, 9)),
        "icon_settings": subtract(
            union(circle(64, 64, 38), *[rotated(rrect(64, 20, 11, 14, 4), 64, 64, k * 45) for k in range(8)]),
            circle(64, 64, 16),
        ),
        "icon_shop": union(
            subtract(rrect(64, 78, 42, 32, 10), capsule(46, 66, 82, 66, 4)),
            arc(64, 46, 20, 9, 180, 360),
        ),
        "icon_music_on": music_note(),
        "icon_music_off": union(subtract(music_note(), slash_gap), slash),
        "icon_sound_on": union(speaker(), arc(70, 64, 22, 9, -50, 50), arc(70, 64, 40, 9, -50, 50)),
        "icon_sound_off": union(speaker(), capsule(84, 50, 108, 78, 6), capsule(108, 50, 84, 78, 6)),
        "icon_catalogue": gamepad_shape(64, 60, 56),
        "icon_videos": subtract(rrect(64, 64, 54, 40, 14), polygon([(52, 42), (52, 86), (88, 64)])),
        "icon_more_games": union(
            rrect(42, 42, 20, 20, 7), rrect(86, 42, 20, 20, 7), rrect(42, 86, 20, 20, 7),
            capsule(86, 68, 86, 104, 7), capsule(68, 86, 104, 86, 7),
        ),
        "icon_language": union(
            ring(64, 64, 50, 8),
            ellipse_ring(64, 64, 22, 50, 7),
            capsule(16, 64, 112, 64, 3.5),
            capsule(26, 40, 102, 40, 3.5),
            capsule(26, 88, 102, 88, 3.5),
        ),
        "icon_share": union(
            circle(94, 30, 15), circle(34, 64, 15), circle(94, 98, 15),
            capsule(34, 64, 94, 30, 5.5), capsule(34, 64, 94, 98, 5.5),
        ),
        "icon_privacy": subtract(
            rounded(polygon([(64, 16), (104, 30), (100, 72), (64, 110), (28, 72), (24, 30)]), 4),
            capsule(46, 64, 58, 78, 7), capsule(58, 78, 84, 48, 7),
        ),
        "icon_reset": union(
            arc(64, 66, 38, 12, 300, 250),
            polygon([(70, 10), (70, 46), (100, 28)]),
        ),
        "icon_video_reward": subtract(circle(64, 64, 56), polygon([(52, 40), (52, 88), (92, 64)])),
        "icon_no_connection": union(subtract(wifi(), slash_gap), slash),
        "icon_update": subtract(
            circle(64, 64, 56),
            capsule(64, 34, 64, 78, 8),
            polygon([(42, 68), (86, 68), (64, 94)]),
        ),
        "icon_star": star(64, 68, 56, 24),
        "icon_exit": union(
            capsule(50, 22, 26, 22, 7), capsule(26, 22, 26, 106, 7), capsule(26, 106, 50, 106, 7),
            capsule(52, 64, 104, 64, 8), capsule(104, 64, 82, 42, 8), capsule(104, 64, 82, 86, 8),
        ),
        "icon_info": union(circle(64, 34, 10), capsule(64, 58, 64, 100, 9)),
    }


def draw_icons(out):
    for name, sdf in icon_shapes().items():
        c = Canvas(ICON, ICON)
        c.fill(sdf, WHITE)
        write_png(os.path.join(out, name + ".png"), c)


def draw_coin(out):
    c = Canvas(ICON, ICON)
    c.fill(circle(64, 66, 58), GOLD_DARK)
    c.fill(circle(64, 62, 58), vertical(GOLD_LIGHT, GOLD, 8, 120))
    c.fill(ring(64, 62, 44, 5), GOLD_DARK)
    c.fill(star(64, 64, 28, 12), GOLD_DARK)
    c.fill(star(64, 62, 26, 11), GOLD_LIGHT)
    write_png(os.path.join(out, "icon_coin.png"), c)


def draw_joker(out):
    c = Canvas(ICON, ICON)
    card = rotated(rrect(64, 64, 36, 50, 10), 64, 64, 12)
    c.fill(rotated(rrect(66, 68, 36, 50, 10), 64, 64, 12), (0, 0, 0, 0.35), soft=3)
    c.fill(card, WHITE)
    c.fill(rotated(rrect(64, 64, 28, 42, 6), 64, 64, 12), ACCENT)
    c.fill(rotated(star(64, 64, 22, 9), 64, 64, 12), WHITE)
    write_png(os.path.join(out, "icon_joker.png"), c)


def paint_logo(c, cx, cy, s):
    """The amber tile with the navy gamepad on a shelf, 384 * s pixels wide, centred on (cx, cy)."""
    # Soft drop shadow, the amber tile, a top highlight, then the navy gamepad on a shelf.
    c.fill(rrect(cx, cy + 10 * s, 160 * s, 160 * s, 84 * s), (0, 0, 0, 0.45), soft=14 * s)
    tile = rrect(cx, cy, 160 * s, 160 * s, 84 * s)
    x0, y0 = cx - 192 * s, cy - 192 * s
    c.fill(tile, lambda x, y: mix(ACCENT_LIGHT, ACCENT_SHADE, smoothstep(0, 384 * s * 1.6, x - x0 + y - y0)))
    c.fill(subtract(tile, rrect(cx, cy + 36 * s, 170 * s, 170 * s, 84 * s)), (1, 1, 1, 0.18))
    navy = hex_color("#10193A")
    c.fill(gamepad_shape(cx, cy - 18 * s, 118 * s), navy)
    c.fill(rrect(cx, cy + 96 * s, 112 * s, 11 * s, 11 * s), navy)
    c.fill(rrect(cx - 76 * s, cy + 120 * s, 9 * s, 20 * s, 4 * s), navy)
    c.fill(rrect(cx + 76 * s, cy + 120 * s, 9 * s, 20 * s, 4 * s), navy)


def draw_logo(out, size=384):
    c = Canvas(size, size)
    paint_logo(c, size / 2, size / 2, size / 384)
    write_png(os.path.join(out, "app_logo.png"), c)


APP_ID = "io.github.padshelf.Padshelf"
HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def draw_app_icons(out):
    """The logo as the installed application icon, hicolor/NxN/apps/<app id>.png."""
    for size in HICOLOR_SIZES:
        folder = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        c = Canvas(size, size)
        paint_logo(c, size / 2, size / 2, size / 384)
        write_png(os.path.join(folder, APP_ID + ".png"), c)


def draw_share_card(out, size=512):
    """The picture a plain share sends: the logo on the app's night-blue glow, between two coins."""
    c = Canvas(size, size)
    c.shade(lambda x, y: mix(mix(NAVY_TOP, NAVY_BOTTOM, y / size), GLOW,
                             (1.0 - smoothstep(0, size * 0.6, math.hypot(x - size / 2, y - size / 2))) * 0.5))
    paint_logo(c, size / 2, size / 2 - 20, 0.8)
    for cx in (size * 0.16, size * 0.84):
        c.fill(circle(cx, size * 0.80 + 3, 34), GOLD_DARK)
        c.fill(circle(cx, size * 0.80, 34), vertical(GOLD_LIGHT, GOLD, size * 0.80 - 34, size * 0.80 + 34))
        c.fill(star(cx, size * 0.80, 17, 7), GOLD_DARK)
    write_png(os.path.join(out, "share_card.png"), c, with_alpha=False)


def draw_background(out, name, glow_y, glow_radius, glow_alpha, dots):
    w, h = 540, 960

    def color_at(x, y):
        base = mix(NAVY_TOP, NAVY_BOTTOM, y / h)
        d = math.hypot(x - w / 2, (y - glow_y) * 0.85)
        g = (1.0 - smoothstep(0, glow_radius, d)) * glow_alpha
        col = mix(base, GLOW, g)
        if dots:
            # A faint dot grid, brighter under the glow.
            gx, gy = (x % 30) - 15, (y % 30) - 15
            dd = math.hypot(gx, gy) - 1.6
            if dd < 0.5:
                col = mix(col, WHITE, (0.5 - dd) * (0.035 + 0.05 * g))
        return col

    c = Canvas(w, h)
    c.shade(color_at)
    write_png(os.path.join(out, name + ".png"), c, with_alpha=False)


def draw_nine_slice(out, name, size, border, paint):
    w, h = size
    c = Canvas(w, h)
    paint(c, w, h)
    write_png(os.path.join(out, name + ".png"), c)
    write_sidecar(os.path.join(out, name + ".sprite.json"), *border)


def button(fill, shade, outline=None):
    def paint(c, w, h):
        r = 26
        c.fill(rrect(w / 2, h / 2 + 2, w / 2 - 1, h / 2 - 3, r), shade)
        c.fill(rrect(w / 2, h / 2 - 1, w / 2 - 1, h / 2 - 4, r), fill)
        if outline:
            c.fill(subtract(rrect(w / 2, h / 2 - 1, w / 2 - 1, h / 2 - 4, r),
                            rrect(w / 2, h / 2 - 1, w / 2 - 3.5, h / 2 - 6.5, r - 2.5)), outline)
        c.fill(subtract(rrect(w / 2, h / 2 - 1, w / 2 - 1, h / 2 - 4, r),
                        rrect(w / 2, h / 2 + 2, w / 2 - 1, h / 2 - 4, r)), (1, 1, 1, 0.16))

    return paint


def panel(fill, line, radius):
    def paint(c, w, h):
        outer = rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius)
        c.fill(outer, line)
        c.fill(rrect(w / 2, h / 2, w / 2 - 3, h / 2 - 3, radius - 2), fill)

    return paint


def pill(fill, line=None, highlight=False):
    def paint(c, w, h):
        r = h / 2 - 1
        if line:
            c.fill(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), line)
            c.fill(rrect(w / 2, h / 2, w / 2 - 3, h / 2 - 3, r - 2), fill)
        else:
            c.fill(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), fill)
        if highlight:
            c.fill(rrect(w / 2, h / 2 - r * 0.45, w / 2 - r * 0.6, r * 0.22, r * 0.22), (1, 1, 1, 0.35))

    return paint


def draw_shapes(out):
    draw_nine_slice(out, "button_primary", (96, 96), (32, 32, 32, 36), button(ACCENT, ACCENT_SHADE))
    draw_nine_slice(out, "button_secondary", (96, 96), (32, 32, 32, 36),
                    button(RAISED, hex_color("#141D38"), outline=LINE))
    draw_nine_slice(out, "panel", (128, 128), (40, 40, 40, 40), panel(PANEL, LINE, 32))
    draw_nine_slice(out, "card", (64, 64), (20, 20, 20, 20), panel(RAISED, LINE, 16))
    draw_nine_slice(out, "bar_frame", (64, 32), (16, 16, 16, 16), pill(TRACK, line=LINE))
    draw_nine_slice(out, "bar_fill", (64, 32), (16, 16, 16, 16), pill(ACCENT, highlight=True))
    draw_nine_slice(out, "badge", (64, 48), (24, 24, 24, 24), pill(hex_color("#0E1733", 0.85), line=LINE))
    # A round button for icons (not sliced) and a white square for solid fills.
    c = Canvas(96, 96)
    c.fill(circle(48, 50, 46), hex_color("#141D38"))
    c.fill(circle(48, 47, 45), RAISED)
    c.fill(ring(48, 47, 44, 2.5), LINE)
    write_png(os.path.join(out, "button_round.png"), c)
    c = Canvas(8, 8)
    c.fill(lambda x, y: -1.0, WHITE)
    write_png(os.path.join(out, "solid.png"), c)


def draw_glyphs(out, size=64):
    """The help bar's button glyphs, white to be tinted: a disc for lettered buttons, a key cap
    (sliced) for keys and shoulders, and the four PlayStation shapes."""
    m = size / 2
    c = Canvas(size, size)
    c.fill(circle(m, m, m - 1), WHITE)
    write_png(os.path.join(out, "glyph_disc.png"), c)
    draw_nine_slice(out, "glyph_key", (48, 48), (14, 14, 14, 14),
                    lambda c, w, h: c.fill(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 12), WHITE))
    shapes = {
        "glyph_cross": union(capsule(18, 18, 46, 46, 5), capsule(46, 18, 18, 46, 5)),
        "glyph_ring": ring(m, m, 18, 7),
        "glyph_square": subtract(rrect(m, m, 18, 18, 2), rrect(m, m, 11, 11, 1)),
        "glyph_triangle": subtract(polygon([(m, 11), (54, 50), (10, 50)]), polygon([(m, 25), (42, 43), (22, 43)])),
    }
    for name, sdf in shapes.items():
        c = Canvas(size, size)
        c.fill(sdf, WHITE)
        write_png(os.path.join(out, name + ".png"), c)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Draws padshelf's artwork.")
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "images"))
    parser.add_argument("--icons", default=os.path.join(here, "..", "data", "icons"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    draw_shapes(args.out)
    draw_icons(args.out)
    draw_coin(args.out)
    draw_joker(args.out)
    draw_logo(args.out)
    draw_glyphs(args.out)
    draw_share_card(args.out)
    draw_background(args.out, "bg_app", glow_y=180, glow_radius=520, glow_alpha=0.35, dots=True)
    draw_background(args.out, "bg_splash", glow_y=420, glow_radius=460, glow_alpha=0.55, dots=False)
    draw_app_icons(args.icons)
    total = sum(os.path.getsize(os.path.join(args.out, f)) for f in os.listdir(args.out))
    print("make_art: wrote %d files, %.0f KB, to %s" % (len(os.listdir(args.out)), total / 1024, args.out))


if __name__ == "__main__":
    main()
