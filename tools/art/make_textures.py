"""Surface textures and the sky panorama, written to assets/textures/.
Textures tile (they repeat across meshes); the sky wraps around the
horizon: u goes once around, v runs from the zenith (top row) to 20
degrees below the horizon (bottom row)."""
import math
import os
import random

from canvas import Canvas, ValueNoise, circle, clamp, mix, rounded_rect

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "textures")

# The horizon's haze; the scene's fog colour is the same, so far things melt into the sky.
HAZE = (0.62, 0.62, 0.60, 1)
ZENITH = (0.22, 0.27, 0.38, 1)
SKY_BOTTOM_DEGREES = -20


def sky(haze=HAZE, zenith=ZENITH, sun=(1.0, 0.86, 0.62, 1), clouds_light=(0.78, 0.76, 0.74, 1),
        clouds_dark=(0.42, 0.43, 0.47, 1), cloudiness=0.85, seed=11):
    """The panorama; the regions of the stage flow pass their own colours."""
    w, h = 512, 128
    c = Canvas(w, h)
    clouds = ValueNoise(8, seed)
    sun_u, sun_elev = 0.30, 14.0

    def fn(x, y):
        elev = 90 - (y / h) * (90 - SKY_BOTTOM_DEGREES)
        t = clamp(elev / 70)
        base = mix(haze, zenith, t ** 0.7)
        # Clouds thin out toward the zenith's perspective and the horizon.
        n = clouds.fractal(x / w * 8, y / h * 4, 5)
        cover = clamp((n - 0.45) * 3.0) * clamp(elev / 8) * (1 - 0.4 * t)
        cloud = mix(clouds_light, clouds_dark, clamp((n - 0.5) * 2.5))
        col = mix(base, cloud, cover * cloudiness)
        du = min(abs(x / w - sun_u), 1 - abs(x / w - sun_u)) * 360
        glow = math.exp(-((du ** 2) + (elev - sun_elev) ** 2) / 400.0)
        col = mix(col, sun, glow * 0.6)
        if elev < 0:
            col = haze
        return (col, 1)
    c.shade(fn)
    return c


def tiled(size, seed, shade):
    c = Canvas(size, size)
    noise = ValueNoise(8, seed)
    c.shade(lambda x, y: (shade(x, y, noise, size), 1))
    return c


def grass():
    rng = random.Random(3)
    blades = [(rng.random() * 256, rng.random() * 256) for _ in range(900)]

    def shade(x, y, n, s):
        v = n.fractal(x / s * 8, y / s * 8, 5)
        col = mix((0.26, 0.34, 0.16, 1), (0.42, 0.46, 0.22, 1), v)
        dirt = clamp((n.fractal(x / s * 4 + 3, y / s * 4 + 7, 3) - 0.62) * 5)
        return mix(col, (0.40, 0.33, 0.22, 1), dirt)
    c = tiled(256, 7, shade)
    for bx, by in blades:
        for k in range(4):
            c.blend(int(bx) % 256, int(by - k) % 256, (0.55, 0.60, 0.30, 1), 0.35)
    return c


def plaster():
    def shade(x, y, n, s):
        v = n.fractal(x / s * 8, y / s * 8, 5)
        col = mix((0.70, 0.62, 0.50, 1), (0.80, 0.74, 0.62, 1), v)
        stain = clamp((n.fractal(x / s * 2, y / s * 2 + 5, 3) - 0.55) * 3) * (y / s)
        col = mix(col, (0.45, 0.40, 0.32, 1), stain * 0.6)
        # A timber beam along the bottom and top, and one down the middle.
        if y < 10 or y > s - 14 or abs(x - s / 2) < 7:
            col = mix((0.30, 0.20, 0.12, 1), (0.38, 0.26, 0.15, 1), v)
        return col
    return tiled(256, 13, shade)


def roof_tiles():
    def shade(x, y, n, s):
        row = int(y // 32)
        offset = 16 if row % 2 else 0
        u, v = ((x + offset) % 32) / 32, (y % 32) / 32
        base = mix((0.42, 0.13, 0.10, 1), (0.56, 0.20, 0.14, 1), n.fractal(x / s * 8, y / s * 8, 4))
        edge = clamp(1 - min(u, 1 - u) * 10) * 0.5 + clamp((v - 0.8) * 5) * 0.6
        return mix(base, (0.16, 0.05, 0.04, 1), clamp(edge))
    return tiled(256, 17, shade)


def planks():
    def shade(x, y, n, s):
        plank = int(y // 32)
        grain = n.fractal(x / s * 2 + plank * 1.7, y / s * 24, 4)
        col = mix((0.32, 0.21, 0.12, 1), (0.50, 0.35, 0.20, 1), grain)
        if y % 32 < 2:
            col = (0.14, 0.09, 0.05, 1)
        return col
    return tiled(256, 19, shade)


def rusty_metal():
    def shade(x, y, n, s):
        v = n.fractal(x / s * 8, y / s * 8, 5)
        rust = clamp((n.fractal(x / s * 4 + 9, y / s * 4, 4) - 0.45) * 3)
        col = mix((0.30, 0.36, 0.38, 1), (0.40, 0.46, 0.48, 1), v)
        col = mix(col, (0.45, 0.24, 0.12, 1), rust)
        if abs(y - s * 0.25) < 5 or abs(y - s * 0.75) < 5:
            col = mix(col, (0.18, 0.20, 0.21, 1), 0.7)
        return col
    return tiled(128, 23, shade)


def bark():
    def shade(x, y, n, s):
        v = n.fractal(x / s * 16, y / s * 2, 4)
        return mix((0.20, 0.14, 0.09, 1), (0.36, 0.27, 0.18, 1), v)
    return tiled(128, 29, shade)


def leaves():
    def shade(x, y, n, s):
        v = n.fractal(x / s * 8, y / s * 8, 5)
        spots = clamp((n.fractal(x / s * 8 + 4, y / s * 8 + 2, 2) - 0.6) * 4)
        return mix(mix((0.12, 0.26, 0.10, 1), (0.24, 0.40, 0.16, 1), v), (0.36, 0.46, 0.18, 1), spots * 0.5)
    return tiled(128, 31, shade)


def laser():
    # Bright along the middle, fading to the sides (v across the beam).
    c = Canvas(16, 64)
    for y in range(64):
        d = abs((y + 0.5) / 64 - 0.5) * 2
        a = clamp(1 - d) ** 2
        for x in range(16):
            c.blend(x, y, (1, 0.9, 0.9, 1), a)
    return c


# Gunmen's uniforms: blotches of camouflage, bright enough that the mesh's
# own cloth colours still show through as a tint.
UNIFORMS = {
    "woodland": [(0.55, 0.62, 0.42, 1), (0.40, 0.34, 0.24, 1), (0.78, 0.80, 0.62, 1)],
    "desert": [(0.95, 0.86, 0.66, 1), (0.74, 0.60, 0.42, 1), (1.0, 0.95, 0.82, 1)],
    "urban": [(0.70, 0.72, 0.74, 1), (0.42, 0.44, 0.47, 1), (0.92, 0.92, 0.92, 1)],
}


def uniform(colours, seed):
    def make():
        def shade(x, y, n, s):
            v = n.fractal(x / s * 4, y / s * 4, 3)
            return colours[0] if v < 0.42 else colours[1] if v < 0.58 else colours[2]
        return tiled(128, seed, shade)
    return make


# Faces: skin, eyes, and a mask of the uniform's dark colour below them.
FACES = {"pale": (0.92, 0.76, 0.64, 1), "tan": (0.76, 0.56, 0.40, 1), "dark": (0.45, 0.31, 0.22, 1)}


def face(skin):
    def make():
        c = Canvas(64, 64, skin)
        for ex in (20, 44):
            c.sdf(circle(ex, 26, 4.5), (0.97, 0.97, 0.95, 1))
            c.sdf(circle(ex, 26, 2.2), (0.10, 0.08, 0.06, 1))
        c.sdf(rounded_rect(8, 36, 56, 60, 6), (0.12, 0.13, 0.12, 1))
        return c
    return make


TEXTURES = {"sky": sky, "grass": grass, "plaster": plaster, "roof_tiles": roof_tiles, "planks": planks,
            "rusty_metal": rusty_metal, "bark": bark, "leaves": leaves, "laser": laser}


TEXTURES.update({f"uniform_{name}": uniform(colours, 20 + i) for i, (name, colours) in enumerate(UNIFORMS.items())})
TEXTURES.update({f"face_{name}": face(skin) for name, skin in FACES.items()})


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in TEXTURES.items():
        make().write_png(os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
