"""The desktop icon, written to assets/icon/grimfield.png: a zombie hand
rising against a blood moon, under the crosshair's ring. Installed as the
application icon; the game itself never loads it."""
import os

from canvas import Canvas, ValueNoise, circle, clamp, mix, outlined, ring, rounded_rect, segment, union

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "icon")
SIZE = 256
INK = (0.04, 0.04, 0.05, 1)


def backdrop(c, noise):
    # A dusk sky, darker at the top, so the icon holds on light and dark desktops.
    c.sdf(rounded_rect(8, 8, SIZE - 8, SIZE - 8, 44),
          lambda x, y: mix((0.10, 0.07, 0.12, 1), (0.28, 0.10, 0.08, 1), y / SIZE))
    c.sdf(circle(128, 112, 70),
          lambda x, y: mix((0.78, 0.16, 0.10, 1), (0.55, 0.08, 0.06, 1), clamp(noise.fractal(x / 16, y / 16) * 1.4 - 0.2)))


def hand(c):
    # Palm and forearm from the ground up, four bent fingers and a thumb.
    palm = rounded_rect(98, 128, 158, 180, 14)
    arm = rounded_rect(108, 170, 148, 232, 8)
    fingers = [segment(106 + 14 * i, 132, 100 + 16 * i, 86 - (6 if i in (1, 2) else 0), 7) for i in range(4)]
    thumb = segment(98, 158, 74, 132, 7)
    outlined(c, union(palm, arm, thumb, *fingers), (0.45, 0.56, 0.36, 1), INK, 5)


def ground(c):
    c.sdf(rounded_rect(8, 214, SIZE - 8, SIZE - 8, 30), (0.09, 0.07, 0.06, 1))


def sight(c):
    c.sdf(ring(128, 128, 104, 3), (1, 1, 1, 0.8))
    for a, b in (((128, 14), (128, 40)), ((128, 216), (128, 242)), ((14, 128), (40, 128)), ((216, 128), (242, 128))):
        c.sdf(segment(a[0], a[1], b[0], b[1], 3), (1, 1, 1, 0.8))


def icon():
    c = Canvas(SIZE, SIZE)
    backdrop(c, ValueNoise(32, 7))
    hand(c)
    ground(c)
    sight(c)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    icon().write_png(os.path.join(OUT, "grimfield.png"))


if __name__ == "__main__":
    main()
