"""The HUD's sprites, written to assets/sprites/. White parts take the
tint the game gives them (the crosshair's green and red, the health bar's
red); the rest carries its own colours."""
import math
import os

from canvas import (Canvas, write_sprites, ValueNoise, circle, clamp, mix, outlined, ring, rounded_rect, segment, subtract, union)

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites")

WHITE = (1, 1, 1, 1)
INK = (0.05, 0.05, 0.06, 0.9)      # outlines: keep icons readable over any scenery
FACE = (0.10, 0.11, 0.12, 0.55)    # the round buttons' glassy face
RIM = (1, 1, 1, 0.85)


def crosshair():
    # Pure white, so the tint shows as it is: green over scenery, red over
    # an enemy. The dark outline keeps it readable, and pure green is over
    # three times as bright as pure red, so the two states also differ in
    # brightness for players who cannot tell the hues apart.
    # The middle stays open, so a distant zombie under it is not hidden.
    c = Canvas(128, 128)
    m = 64
    ticks = [segment(m, m - 32, m, m - 54, 3.5), segment(m, m + 32, m, m + 54, 3.5),
             segment(m - 32, m, m - 54, m, 3.5), segment(m + 32, m, m + 54, m, 3.5)]
    shape = union(ring(m, m, 23, 2.5), *ticks)
    outlined(c, shape, WHITE, INK, 3)
    return c


def crosshair_target():
    # The colour-blind crosshair over an enemy: not only another tint but
    # another shape, a cross turned 45 degrees round a dot, so the change
    # reads without telling any hues apart.
    c = Canvas(128, 128)
    m, d = 64, 0.7071
    ticks = [segment(m + sx * 16 * d, m + sy * 16 * d, m + sx * 52 * d, m + sy * 52 * d, 4.5)
             for sx in (-1, 1) for sy in (-1, 1)]
    shape = union(circle(m, m, 6), *ticks)
    outlined(c, shape, WHITE, INK, 3)
    return c


def round_button(icon, accent):
    c = Canvas(256, 256)
    c.sdf(circle(128, 128, 118), lambda x, y: mix(accent, FACE, clamp((y - 20) / 220)))
    c.sdf(ring(128, 128, 116, 5), RIM)
    icon(c)
    return c


def fire_icon(c):
    # A bullet, point up.
    body = rounded_rect(104, 110, 152, 196, 6)
    tip = lambda x, y: max(math.hypot((x - 128) / 24, (y - 110) / 52) - 1, y - 112) * 24
    case = union(body, tip)
    outlined(c, case, (1, 0.80, 0.35, 1), INK, 4)
    c.sdf(rounded_rect(100, 180, 156, 200, 4), (0.85, 0.55, 0.20, 1))


def grenade_icon(c):
    outlined(c, circle(128, 142, 50), (0.35, 0.45, 0.25, 1), INK, 4)
    for dx in (-25, 0, 25):
        c.sdf(segment(128 + dx, 104, 128 + dx, 180, 2.5), (0.22, 0.30, 0.16, 1))
    outlined(c, rounded_rect(108, 78, 148, 98, 4), (0.55, 0.55, 0.55, 1), INK, 3)
    c.sdf(ring(160, 80, 14, 3.5), (0.8, 0.8, 0.8, 1))


def medkit():
    c = Canvas(256, 256)
    outlined(c, rounded_rect(28, 58, 228, 214, 22), (0.96, 0.96, 0.94, 1), INK, 6)
    c.sdf(rounded_rect(96, 34, 160, 64, 8), (0.45, 0.45, 0.45, 1))
    cross = union(rounded_rect(108, 84, 148, 190, 4), rounded_rect(76, 116, 180, 156, 4))
    c.sdf(cross, (0.86, 0.08, 0.08, 1))
    return c


def pause():
    c = Canvas(128, 128)
    c.sdf(circle(64, 64, 58), (0.08, 0.09, 0.10, 0.6))
    c.sdf(ring(64, 64, 56, 3), RIM)
    for x in (50, 78):
        c.sdf(rounded_rect(x - 8, 38, x + 8, 90, 3), WHITE)
    return c


def button():
    c = Canvas(256, 96)
    c.sdf(rounded_rect(4, 4, 252, 92, 20), lambda x, y: mix((0.42, 0.50, 0.30, 0.95), (0.16, 0.20, 0.12, 0.95), y / 96))
    c.sdf(subtract(rounded_rect(4, 4, 252, 92, 20), rounded_rect(9, 9, 247, 87, 16)), (0.85, 0.80, 0.55, 1))
    return c


def panel():
    c = Canvas(256, 256)
    c.sdf(rounded_rect(2, 2, 254, 254, 24), lambda x, y: mix((0.12, 0.13, 0.12, 0.88), (0.05, 0.05, 0.05, 0.92), y / 256))
    c.sdf(subtract(rounded_rect(2, 2, 254, 254, 24), rounded_rect(7, 7, 249, 249, 20)), (0.75, 0.68, 0.45, 0.9))
    return c


def health_bar():
    # White with a soft top light: the game tints it red.
    c = Canvas(256, 32)
    c.sdf(rounded_rect(1, 1, 255, 31, 8), lambda x, y: mix((1, 1, 1, 1), (0.78, 0.78, 0.78, 1), clamp((y - 4) / 26)))
    c.sdf(rounded_rect(6, 4, 250, 11, 3), (1, 1, 1, 0.35))
    return c


def health_bar_back():
    c = Canvas(256, 32)
    c.sdf(rounded_rect(1, 1, 255, 31, 8), (0.06, 0.05, 0.05, 0.85))
    c.sdf(subtract(rounded_rect(1, 1, 255, 31, 8), rounded_rect(4, 4, 252, 28, 6)), (0.9, 0.9, 0.9, 0.9))
    return c


def damage_splash():
    # Dark red at the edges of the screen, clear in the middle; white-ish
    # so the Image's own colour decides the hue.
    w, h = 256, 144
    c = Canvas(w, h)
    noise = ValueNoise(16, 5)

    def fn(x, y):
        dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        r = math.hypot(dx, dy)
        splat = noise.fractal(x / w * 16, y / h * 16, 3)
        a = clamp((r - 0.55) * 2.2 + (splat - 0.5) * 0.9)
        return ((1, 0.85, 0.85, 1), a)
    c.shade(fn)
    return c


def particle():
    """A soft white dot: every speck of the particle emitters, tinted by them."""
    c = Canvas(64, 64)

    def fn(x, y):
        r = math.hypot(x - 32, y - 32) / 31
        return (WHITE, clamp(1 - r) ** 1.6) if r < 1 else None
    c.shade(fn)
    return c


def impact_mark():
    """A bullet's hole: dark in the middle, a torn rim, clear outside."""
    c = Canvas(64, 64)
    noise = ValueNoise(8, 11)

    def fn(x, y):
        r = math.hypot(x - 32, y - 32) / 30
        rim = 0.55 + (noise.fractal(x / 8, y / 8, 2) - 0.5) * 0.5
        if r > 1:
            return None
        return ((0.05, 0.04, 0.03, 1), 0.95 if r < 0.35 else clamp((rim - r) * 3) * 0.8)
    c.shade(fn)
    return c


def muzzle_flash():
    """A four-pointed star with a hot core, drawn additively over the muzzle."""
    c = Canvas(128, 128)

    def fn(x, y):
        dx, dy = (x - 64) / 62, (y - 64) / 62
        r = math.hypot(dx, dy)
        if r >= 1:
            return None
        points = abs(math.cos(2 * math.atan2(dy, dx))) ** 6
        a = clamp(1 - r / (0.25 + 0.75 * points)) + clamp(1 - r * 3)
        return (mix((1, 0.75, 0.3, 1), (1, 1, 0.85, 1), clamp(1 - r * 2)), clamp(a))
    c.shade(fn)
    return c


def joystick_base():
    c = Canvas(256, 256)
    c.sdf(circle(128, 128, 122), (0.05, 0.05, 0.06, 0.35))
    c.sdf(ring(128, 128, 118, 4), (1, 1, 1, 0.7))
    c.sdf(ring(128, 128, 70, 2), (1, 1, 1, 0.25))
    for angle in range(0, 360, 90):
        a = math.radians(angle)
        tip = (128 + 100 * math.cos(a), 128 + 100 * math.sin(a))
        c.sdf(circle(tip[0], tip[1], 7), (1, 1, 1, 0.55))
    return c


def joystick_knob():
    c = Canvas(128, 128)
    c.sdf(circle(64, 66, 58), (0, 0, 0, 0.35))
    c.sdf(circle(64, 62, 56), lambda x, y: mix((0.95, 0.95, 0.95, 0.92), (0.62, 0.64, 0.66, 0.92), clamp((y - 10) / 110)))
    c.sdf(ring(64, 62, 54, 2.5), (1, 1, 1, 0.9))
    return c


def hand():
    # A hand pointing with its index finger (the finger on the thumb's
    # side of the fist), for the tutorial's hints.
    c = Canvas(128, 128)
    skin, ink = (1, 0.86, 0.70, 1), (0.1, 0.08, 0.06, 1)
    fist = rounded_rect(30, 60, 100, 118, 18)
    finger = rounded_rect(30, 6, 50, 72, 10)
    curled = union(*(rounded_rect(x, 54, x + 18, 84, 9) for x in (48, 64, 80)))
    thumb = rounded_rect(20, 80, 70, 100, 10)
    outlined(c, union(fist, finger, curled), skin, ink, 4)
    for x in (64, 80):
        c.sdf(segment(x, 62, x, 78, 1.2), ink)
    outlined(c, thumb, skin, ink, 3)
    return c


SPRITES = {
    "crosshair": crosshair,
    "crosshair_target": crosshair_target,
    "fire": lambda: round_button(fire_icon, (0.85, 0.20, 0.10, 0.85)),
    "grenade": lambda: round_button(grenade_icon, (0.30, 0.45, 0.20, 0.85)),
    "medkit": medkit,
    "pause": pause,
    "button": button,
    "panel": panel,
    "health_bar": health_bar,
    "health_bar_back": health_bar_back,
    "damage_splash": damage_splash,
    "joystick_base": joystick_base,
    "joystick_knob": joystick_knob,
    "hand": hand,
    "particle": particle,
    "impact_mark": impact_mark,
    "muzzle_flash": muzzle_flash,
}


def main():
    write_sprites(OUT, SPRITES)


if __name__ == "__main__":
    main()
