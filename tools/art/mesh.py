"""Low-poly meshes with flat faces and vertex colours, written in the
engine's mesh file format (see src/platform/render/mesh_data.h): flat
arrays of positions, normals, colours and UVs, and triangle indices wound
so that cross(b - a, c - a) points out of the surface.

Coordinates are the engine's: +X right, +Y up, +Z forward, scene units.
Rotations are Euler degrees applied Z, then X, then Y, as in scene files."""
import json
import math

WHITE = (1, 1, 1)


def rotation(euler):
    x, y, z = (math.radians(a) for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    return matmul(ry, matmul(rx, rz))


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def normalize(v):
    n = math.sqrt(dot(v, v)) or 1.0
    return tuple(x / n for x in v)


class Mesh:
    def __init__(self):
        self.positions, self.normals, self.colors, self.uvs, self.indices = [], [], [], [], []

    def triangle(self, a, b, c, color, inside_point, uvs=((0, 0), (1, 0), (1, 1))):
        """A flat triangle, turned to face away from `inside_point`."""
        n = cross(sub(b, a), sub(c, a))
        centre = tuple((a[i] + b[i] + c[i]) / 3 for i in range(3))
        if dot(n, sub(centre, inside_point)) < 0:
            b, c = c, b
            uvs = (uvs[0], uvs[2], uvs[1])
            n = tuple(-x for x in n)
        n = normalize(n)
        base = len(self.positions)
        for p, uv in zip((a, b, c), uvs):
            self.positions.append(p)
            self.normals.append(n)
            self.colors.append(color)
            self.uvs.append(uv)
        self.indices += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, color, inside_point):
        self.triangle(a, b, c, color, inside_point, ((0, 0), (1, 0), (1, 1)))
        self.triangle(a, c, d, color, inside_point, ((0, 0), (1, 1), (0, 1)))

    def hull(self, rings, color, euler=(0, 0, 0), offset=(0, 0, 0)):
        """A closed solid from rings of points (each ring a list of (x, y, z)
        of the same length), capped at both ends; rings go along the body."""
        m = rotation(euler)
        rings = [[add(apply(m, p), offset) for p in ring] for ring in rings]
        count = len(rings[0])
        inside = tuple(sum(p[i] for ring in rings for p in ring) / (len(rings) * count) for i in range(3))
        for r0, r1 in zip(rings, rings[1:]):
            mid = tuple(sum(p[i] for p in r0 + r1) / (2 * count) for i in range(3))
            for k in range(count):
                a, b, c, d = r0[k], r0[(k + 1) % count], r1[(k + 1) % count], r1[k]
                self.quad(a, b, c, d, color, mid)
        for ring in (rings[0], rings[-1]):
            centre = tuple(sum(p[i] for p in ring) / count for i in range(3))
            for k in range(count):
                self.triangle(centre, ring[k], ring[(k + 1) % count], color, inside)

    def box(self, centre, size, color=WHITE, euler=(0, 0, 0), taper=1.0):
        """A box; `taper` scales its top face (y+) for limbs and roofs."""
        hx, hy, hz = (s / 2 for s in size)
        bottom = [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz)]
        top = [(x * taper, hy, z * taper) for x, _, z in bottom]
        self.hull([bottom, top], color, euler, centre)

    def cylinder(self, centre, radius, height, color=WHITE, segments=10, euler=(0, 0, 0), top_radius=None):
        """Along Y, centred; `top_radius` makes a cone or a frustum."""
        top_radius = radius if top_radius is None else top_radius
        ring = lambda r, y: [(r * math.cos(2 * math.pi * k / segments), y, r * math.sin(2 * math.pi * k / segments))
                             for k in range(segments)]
        if top_radius <= 0:
            self.cone(centre, radius, height, color, segments, euler)
            return
        self.hull([ring(radius, -height / 2), ring(top_radius, height / 2)], color, euler, centre)

    def cone(self, centre, radius, height, color=WHITE, segments=10, euler=(0, 0, 0)):
        m = rotation(euler)
        tip = add(apply(m, (0, height / 2, 0)), centre)
        base = [add(apply(m, (radius * math.cos(2 * math.pi * k / segments), -height / 2,
                              radius * math.sin(2 * math.pi * k / segments))), centre) for k in range(segments)]
        bc = add(apply(m, (0, -height / 2, 0)), centre)
        inside = add(apply(m, (0, -height / 4, 0)), centre)
        for k in range(segments):
            self.triangle(base[k], base[(k + 1) % segments], tip, color, inside)
            self.triangle(bc, base[k], base[(k + 1) % segments], color, inside)

    def prism(self, centre, size, color=WHITE, euler=(0, 0, 0)):
        """A gable roof: a triangle across X (peak at the top) run along Z."""
        hx, hy, hz = (s / 2 for s in size)
        front = [(-hx, -hy, -hz), (hx, -hy, -hz), (0, hy, -hz)]
        back = [(x, y, hz) for x, y, _ in front]
        self.hull([front, back], color, euler, centre)

    def write(self, path):
        flat = lambda rows, digits=4: [round(v, digits) for row in rows for v in row]
        data = {"positions": flat(self.positions), "normals": flat(self.normals), "colors": flat(self.colors, 3),
                "uvs": flat(self.uvs, 3), "indices": self.indices}
        with open(path, "w") as f:
            json.dump(data, f, separators=(",", ":"))
            f.write("\n")
