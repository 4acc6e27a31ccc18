"""The menus' sprites, written to assets/sprites/menu/: the title logo,
the counters' coin and gem, locks, the level buttons, the sound toggles,
the options' switches,
the missions' pictures and the other games' icons."""
import math
import os

from canvas import Canvas, write_sprites, circle, clamp, mix, outlined, ring, rounded_rect, segment, subtract, union

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "menu")

INK = (0.05, 0.05, 0.06, 0.9)
GOLD = (1.0, 0.80, 0.25, 1)


def polygon(points):
    """Signed distance to a convex polygon given clockwise on screen."""
    def d(x, y):
        worst = -1e9
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            nx, ny = by - ay, ax - bx
            length = math.hypot(nx, ny)
            worst = max(worst, ((x - ax) * nx + (y - ay) * ny) / length)
        return worst
    return d


def coin():
    c = Canvas(64, 64)
    outlined(c, circle(32, 32, 27), GOLD, INK, 3)
    c.sdf(ring(32, 32, 19, 2), (0.80, 0.55, 0.10, 1))
    c.sdf(rounded_rect(28, 20, 36, 44, 2), (0.85, 0.60, 0.12, 1))
    return c


def gem():
    c = Canvas(64, 64)
    shape = polygon([(32, 6), (56, 26), (32, 58), (8, 26)])
    outlined(c, shape, (0.35, 0.85, 0.95, 1), INK, 3)
    c.sdf(polygon([(32, 10), (48, 26), (32, 26)]), (0.85, 1, 1, 0.8))
    return c


def lock():
    c = Canvas(96, 96)
    c.sdf(subtract(circle(48, 38, 22), circle(48, 38, 13)), (0.80, 0.80, 0.82, 1))
    outlined(c, rounded_rect(20, 40, 76, 86, 8), (0.95, 0.75, 0.25, 1), INK, 4)
    c.sdf(circle(48, 58, 7), INK)
    c.sdf(rounded_rect(45, 60, 51, 74, 2), INK)
    return c


def armour():
    c = Canvas(128, 128)
    shield = lambda x, y: max(rounded_rect(24, 14, 104, 70, 10)(x, y), 0) if y < 70 else \
        math.hypot((x - 64) / 40, (y - 70) / 50) * 40 - 40
    outlined(c, shield, (0.45, 0.50, 0.55, 1), INK, 5)
    c.sdf(union(rounded_rect(58, 26, 70, 100, 3), rounded_rect(36, 48, 92, 60, 3)), (0.85, 0.85, 0.80, 1))
    return c


def level_button(face, rim):
    c = Canvas(128, 112)
    c.sdf(rounded_rect(4, 4, 124, 108, 18), lambda x, y: mix(face, tuple(v * 0.55 for v in face[:3]) + (face[3],), y / 112))
    c.sdf(subtract(rounded_rect(4, 4, 124, 108, 18), rounded_rect(10, 10, 118, 102, 13)), rim)
    return c


def day_claimed():
    c = level_button((0.18, 0.20, 0.16, 0.95), (0.55, 0.52, 0.40, 1))
    c.sdf(union(segment(40, 60, 58, 78, 7), segment(58, 78, 92, 36, 7)), (0.45, 0.95, 0.45, 1))
    return c


def toggle(on):
    c = Canvas(128, 128)
    c.sdf(circle(64, 64, 58), (0.10, 0.12, 0.10, 0.85))
    c.sdf(ring(64, 64, 56, 4), (0.40, 0.85, 0.35, 1) if on else (0.85, 0.25, 0.20, 1))
    # A speaker, with waves when on and a cross when off.
    c.sdf(union(rounded_rect(30, 50, 48, 78, 3), polygon([(44, 50), (66, 32), (66, 96), (44, 78)])), (0.95, 0.95, 0.95, 1))
    if on:
        for r in (14, 26):
            c.sdf(lambda x, y, r=r: max(abs(math.hypot(x - 66, y - 64) - r) - 3, 72 - x), (0.95, 0.95, 0.95, 1))
    else:
        c.sdf(union(segment(78, 48, 102, 80, 4), segment(102, 48, 78, 80, 4)), (0.95, 0.30, 0.25, 1))
    return c


def switch(on):
    """An option's on/off switch: the knob right on green, left on grey."""
    c = Canvas(128, 96)
    track = rounded_rect(8, 24, 120, 72, 24)
    outlined(c, track, (0.30, 0.75, 0.30, 1) if on else (0.32, 0.32, 0.34, 1), INK, 3)
    c.sdf(circle(96 if on else 32, 48, 20), (0.95, 0.95, 0.95, 1))
    return c


def logo():
    # A blood-red moon behind a broken gravestone; the title is text.
    c = Canvas(256, 256)
    c.sdf(circle(128, 116, 100), lambda x, y: mix((0.85, 0.18, 0.10, 1), (0.45, 0.05, 0.05, 1), clamp((y - 20) / 200)))
    c.sdf(ring(128, 116, 100, 4), (1, 0.6, 0.4, 0.9))
    stone = union(rounded_rect(88, 96, 168, 236, 36), rounded_rect(88, 150, 168, 236, 4))
    outlined(c, stone, (0.30, 0.30, 0.32, 1), INK, 5)
    c.sdf(union(rounded_rect(122, 118, 134, 196, 2), rounded_rect(104, 136, 152, 148, 2)), (0.12, 0.12, 0.13, 1))
    c.sdf(rounded_rect(20, 226, 236, 250, 10), (0.16, 0.22, 0.12, 1))
    return c


def mission(sky_top, sky_low, ground, accent, moon=True, seed=0):
    """A small landscape: sky, a moon or sun, a row of roofs and the ground."""
    w, h = 256, 160
    c = Canvas(w, h)
    c.shade(lambda x, y: (mix(sky_top, sky_low, y / h), 1))
    c.sdf(circle(196 - seed * 30, 42, 18), (0.95, 0.92, 0.80, 1) if moon else (1, 0.85, 0.4, 1))
    for i in range(5):
        x0 = 10 + i * 50 + (seed * 13 + i * 7) % 20
        top = 90 - ((seed + i) * 17) % 25
        c.sdf(polygon([(x0, top + 18), (x0 + 20, top), (x0 + 40, top + 18)]), tuple(v * 0.5 for v in accent[:3]) + (1,))
        c.sdf(rounded_rect(x0 + 4, top + 17, x0 + 36, 126, 1), accent)
    c.shade(lambda x, y: (ground, 1) if y > 124 + 3 * math.sin(x / 20 + seed) else None)
    return c


def hot_game(face, emblem):
    c = Canvas(128, 128)
    c.sdf(rounded_rect(4, 4, 124, 124, 24), lambda x, y: mix(face, tuple(v * 0.5 for v in face[:3]) + (1,), y / 128))
    emblem(c)
    c.sdf(subtract(rounded_rect(4, 4, 124, 124, 24), rounded_rect(9, 9, 119, 119, 20)), (1, 1, 1, 0.8))
    return c


def anchor_emblem(c):
    c.sdf(union(rounded_rect(60, 30, 68, 96, 3), rounded_rect(42, 40, 86, 48, 3), ring(64, 26, 8, 3),
                lambda x, y: max(abs(math.hypot(x - 64, y - 70) - 28) - 4, 74 - y)), (0.95, 0.95, 0.95, 1))


def truck_emblem(c):
    c.sdf(union(rounded_rect(22, 50, 82, 84, 4), rounded_rect(82, 60, 106, 84, 4)), (0.95, 0.95, 0.95, 1))
    for x in (40, 92):
        c.sdf(circle(x, 88, 10), INK)


def tower_emblem(c):
    c.sdf(union(polygon([(44, 100), (56, 36), (72, 36), (84, 100)]), rounded_rect(40, 26, 88, 40, 3)), (0.95, 0.95, 0.95, 1))


SPRITES = {
    "coin": coin,
    "gem": gem,
    "lock": lock,
    "armour": armour,
    "level_normal": lambda: level_button((0.30, 0.36, 0.24, 0.95), (0.85, 0.80, 0.55, 1)),
    "level_clicked": lambda: level_button((0.80, 0.55, 0.15, 0.95), (1, 0.95, 0.7, 1)),
    "day_claimed": day_claimed,
    "toggle_on": lambda: toggle(True),
    "toggle_off": lambda: toggle(False),
    "switch_on": lambda: switch(True),
    "switch_off": lambda: switch(False),
    "logo": logo,
    "mission1_dusk": lambda: mission((0.35, 0.25, 0.45, 1), (0.95, 0.55, 0.35, 1), (0.25, 0.30, 0.18, 1), (0.55, 0.45, 0.40, 1), False, 0),
    "mission1_night": lambda: mission((0.05, 0.06, 0.15, 1), (0.20, 0.22, 0.35, 1), (0.10, 0.14, 0.08, 1), (0.30, 0.28, 0.30, 1), True, 0),
    "mission1_fog": lambda: mission((0.55, 0.58, 0.60, 1), (0.75, 0.76, 0.74, 1), (0.35, 0.38, 0.30, 1), (0.50, 0.50, 0.50, 1), False, 0),
    "mission2_day": lambda: mission((0.35, 0.55, 0.85, 1), (0.75, 0.85, 0.95, 1), (0.40, 0.50, 0.25, 1), (0.70, 0.55, 0.45, 1), False, 1),
    "mission2_night": lambda: mission((0.04, 0.04, 0.10, 1), (0.15, 0.10, 0.25, 1), (0.12, 0.12, 0.10, 1), (0.35, 0.25, 0.25, 1), True, 1),
    "mission3": lambda: mission((0.30, 0.10, 0.10, 1), (0.80, 0.35, 0.15, 1), (0.20, 0.12, 0.08, 1), (0.35, 0.30, 0.28, 1), True, 2),
    "mission4": lambda: mission((0.10, 0.25, 0.30, 1), (0.45, 0.65, 0.65, 1), (0.15, 0.25, 0.30, 1), (0.45, 0.50, 0.55, 1), False, 3),
    "mission5": lambda: mission((0.02, 0.02, 0.02, 1), (0.25, 0.05, 0.05, 1), (0.08, 0.06, 0.06, 1), (0.25, 0.20, 0.20, 1), True, 4),
    "hot_game1": lambda: hot_game((0.15, 0.35, 0.60, 1), anchor_emblem),
    "hot_game2": lambda: hot_game((0.55, 0.40, 0.15, 1), truck_emblem),
    "hot_game3": lambda: hot_game((0.45, 0.15, 0.20, 1), tower_emblem),
}


def main():
    write_sprites(OUT, SPRITES)


if __name__ == "__main__":
    main()
