"""A small RGBA canvas with anti-aliased shapes and a PNG writer, standard
library only. Colours are (r, g, b, a) tuples in 0..1; coordinates are
pixels from the top-left, pixel centres at +0.5."""
import math
import random
import struct
import zlib


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [list(fill) for _ in range(width * height)]

    def blend(self, x, y, color, coverage=1.0):
        """Source-over blend of `color` at pixel (x, y) by `coverage` 0..1."""
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.px[y * self.width + x]
        a = color[3] * min(coverage, 1.0)
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shade(self, fn, box=None):
        """Calls fn(x, y) -> (color, coverage) or None for every pixel centre in box."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)))):
                r = fn(x + 0.5, y + 0.5)
                if r:
                    self.blend(x, y, r[0], r[1])

    def sdf(self, distance, color, box=None, softness=1.0):
        """Fills where the signed distance (negative inside) is below 0, with a soft edge."""
        def fn(x, y):
            d = distance(x, y)
            cov = clamp(0.5 - d / softness)
            return (color(x, y) if callable(color) else color, cov) if cov > 0 else None
        self.shade(fn, box)

    def write_png(self, path):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                p = self.px[y * self.width + x]
                raw.extend(int(round(clamp(c) * 255)) for c in p)
        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# --- signed distances ---------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def d(x, y):
        qx, qy = abs(x - cx) - hx + radius, abs(y - cy) - hy + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, half_width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = clamp((px * vx + py * vy) / (vx * vx + vy * vy))
        return math.hypot(px - vx * t, py - vy * t) - half_width
    return d


def union(*ds):
    return lambda x, y: min(d(x, y) for d in ds)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def outlined(canvas, distance, fill, outline, width, softness=1.0):
    """An outline band `width` pixels wide around the shape, then the shape."""
    canvas.sdf(lambda x, y: distance(x, y) - width, outline, softness=softness)
    canvas.sdf(distance, fill, softness=softness)


# --- noise ---------------------------------------------------------------------------------

class ValueNoise:
    """Tileable value noise over a `period` x `period` lattice."""

    def __init__(self, period, seed):
        rng = random.Random(seed)
        self.period = period
        self.values = [rng.random() for _ in range(period * period)]

    def at(self, x, y):
        p = self.period
        xi, yi = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - xi, y - yi
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = lambda i, j: self.values[(j % p) * p + (i % p)]
        top = v(xi, yi) + (v(xi + 1, yi) - v(xi, yi)) * fx
        bottom = v(xi, yi + 1) + (v(xi + 1, yi + 1) - v(xi, yi + 1)) * fx
        return top + (bottom - top) * fy

    def fractal(self, x, y, octaves=4):
        total, amp, norm, scale = 0.0, 1.0, 0.0, 1.0
        for _ in range(octaves):
            total += self.at(x * scale, y * scale) * amp
            norm += amp
            amp *= 0.5
            scale *= 2
        return total / norm


def write_sprites(out_dir, makers):
    """Writes each sprite of {name: maker} as out_dir/name.png."""
    import os
    os.makedirs(out_dir, exist_ok=True)
    for name, make in makers.items():
        make().write_png(os.path.join(out_dir, name + ".png"))
