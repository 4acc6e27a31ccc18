"""The game's low-poly meshes, written to assets/meshes/<name>.json.

Vertex colours multiply the material's colour: parts drawn white take the
colour the scene gives them (a zombie's skin, a shirt), darker ones keep
their shading (mouths, soles, stains). Zombie and village parts are built
in the unit box (-0.5..0.5) and sized by their object's scale, so they
replace the scene's boxes one for one; the rifle, arms, fence, tree and
people are built to size."""
import os

from mesh import Mesh, WHITE

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "meshes")

DARK = (0.25, 0.22, 0.2)
BLOOD = (0.45, 0.05, 0.04)
WOOD = (0.46, 0.30, 0.16)
METAL = (0.17, 0.17, 0.18)
BLACK = (0.07, 0.07, 0.08)
SKIN = (0.86, 0.66, 0.52)
GLOVE = (0.20, 0.18, 0.16)
SLEEVE = (0.30, 0.34, 0.24)


# --- the player's view ---------------------------------------------------------

def fp_rifle():
    """A rifle along +Z, its grip at the origin."""
    m = Mesh()
    m.box((0, -0.025, -0.24), (0.055, 0.12, 0.24), WOOD, euler=(-6, 0, 0))          # stock
    m.box((0, -0.035, -0.37), (0.06, 0.14, 0.03), BLACK)                              # butt plate
    m.box((0, 0.02, 0.04), (0.052, 0.07, 0.30), METAL)                                # receiver
    m.box((0, 0.012, 0.31), (0.06, 0.06, 0.24), WOOD)                                 # handguard
    m.cylinder((0, 0.03, 0.58), 0.013, 0.36, BLACK, segments=8, euler=(90, 0, 0))     # barrel
    m.cylinder((0, 0.03, 0.77), 0.02, 0.05, BLACK, segments=8, euler=(90, 0, 0))      # muzzle
    m.box((0, 0.075, 0.70), (0.012, 0.05, 0.015), BLACK)                              # front sight
    m.box((0, 0.065, -0.03), (0.026, 0.014, 0.03), BLACK)                             # rear sight
    m.box((0, -0.10, 0.14), (0.042, 0.17, 0.07), BLACK, euler=(-18, 0, 0))            # magazine
    m.box((0, -0.07, -0.07), (0.04, 0.11, 0.05), WOOD, euler=(18, 0, 0))              # grip
    m.box((0, -0.035, 0.02), (0.012, 0.05, 0.06), BLACK)                              # trigger guard
    return m


def fp_arm(length):
    """A sleeved forearm along +Z ending in a gloved hand at z = length."""
    m = Mesh()
    m.cylinder((0, 0, length * 0.42), 0.055, length * 0.84, SLEEVE, segments=8, euler=(90, 0, 0), top_radius=0.045)
    m.cylinder((0, 0, length * 0.86), 0.043, 0.05, (0.22, 0.25, 0.18), segments=8, euler=(90, 0, 0))  # cuff
    m.box((0, 0, length * 0.95), (0.085, 0.05, 0.11), GLOVE)
    m.box((0.045, 0.01, length * 0.93), (0.03, 0.03, 0.07), GLOVE, euler=(0, 30, 0))  # thumb
    return m


# --- zombies: unit-box parts, tinted by their material ---------------------------------

def zombie_torso():
    m = Mesh()
    m.box((0, -0.05, 0), (0.92, 0.9, 0.9), WHITE, taper=1.08)             # chest, wider at the shoulders
    m.box((0.18, 0.08, 0.46), (0.3, 0.35, 0.04), BLOOD)                    # blood on the shirt
    m.box((-0.2, -0.3, 0.46), (0.22, 0.2, 0.04), (0.6, 0.55, 0.5))         # torn, skin showing
    m.box((0, 0.47, 0), (0.4, 0.06, 0.5), (0.8, 0.8, 0.8))                 # collar
    return m


def zombie_head():
    m = Mesh()
    m.box((0, 0.05, -0.02), (0.95, 0.9, 0.9), WHITE, taper=0.9)            # skull
    m.box((0, -0.38, 0.05), (0.75, 0.22, 0.8), (0.85, 0.85, 0.85))         # jaw, hanging
    m.box((0, -0.26, 0.46), (0.5, 0.12, 0.04), (0.15, 0.03, 0.03))         # open mouth
    m.box((0, 0.2, 0.44), (0.85, 0.12, 0.06), (0.7, 0.7, 0.7))             # brow
    m.box((0.32, 0.35, 0.2), (0.2, 0.2, 0.4), BLOOD)                        # wound
    return m


def zombie_arm():
    """Hangs from the shoulder (y = 0.5) to clawed fingers (y = -0.5)."""
    m = Mesh()
    m.box((0, 0.1, 0), (1, 0.8, 1), WHITE, taper=1.15)
    m.box((0, -0.42, 0.05), (1.1, 0.16, 1.2), (0.8, 0.8, 0.8))            # hand
    for x in (-0.3, 0, 0.3):
        m.box((x, -0.5, 0.35), (0.2, 0.1, 0.5), (0.55, 0.5, 0.45))        # claws
    return m


def zombie_leg():
    m = Mesh()
    m.box((0, 0.08, 0), (1, 0.84, 1), WHITE, taper=1.1)
    m.box((0, -0.2, 0.52), (0.6, 0.25, 0.04), (0.55, 0.5, 0.45))           # torn trousers
    m.box((0, -0.45, 0.2), (1.05, 0.1, 1.5), (0.12, 0.10, 0.09))           # shoe
    return m


def dog_torso():
    m = Mesh()
    m.box((0, 0, 0), (0.9, 0.85, 1.0), WHITE, taper=0.85)
    m.box((0, 0.42, -0.1), (0.3, 0.1, 0.8), (0.6, 0.55, 0.5))              # spine showing
    m.box((0.46, 0, 0.1), (0.04, 0.5, 0.35), BLOOD)                        # ribs showing
    m.cylinder((0, 0.25, -0.58), 0.05, 0.35, WHITE, segments=6, euler=(-60, 0, 0), top_radius=0.02)  # tail
    return m


def dog_head():
    m = Mesh()
    m.box((0, 0.1, -0.15), (0.95, 0.8, 0.7), WHITE)                        # skull
    m.box((0, -0.08, 0.35), (0.6, 0.45, 0.6), (0.9, 0.9, 0.9), taper=0.85)  # snout
    m.box((0, -0.28, 0.4), (0.5, 0.12, 0.5), (0.15, 0.03, 0.03))           # open mouth
    for x in (-0.1, 0.1):
        m.box((x, -0.22, 0.62), (0.06, 0.14, 0.04), (0.95, 0.92, 0.8))     # fangs
    for x in (-0.32, 0.32):
        m.cone((x, 0.6, -0.3), 0.15, 0.45, WHITE, segments=4)              # ears
    return m


def dog_leg():
    m = Mesh()
    m.box((0, 0.1, 0), (1, 0.8, 1), WHITE, taper=1.3)
    m.box((0, -0.45, 0.15), (1.2, 0.1, 1.5), (0.6, 0.55, 0.5))             # paw
    return m


# --- the village ------------------------------------------------------------------

def house_walls():
    """Walls in the unit box; the door faces +Z."""
    m = Mesh()
    m.box((0, 0, 0), (1, 1, 1), WHITE)
    m.box((0, -0.22, 0.505), (0.2, 0.56, 0.01), (0.35, 0.22, 0.12))        # door
    for x in (-0.3, 0.3):
        m.box((x, 0.12, 0.505), (0.16, 0.2, 0.01), (0.12, 0.14, 0.16))     # front windows
    for z in (-0.25, 0.25):
        for side in (-1, 1):
            m.box((0.505 * side, 0.12, z), (0.01, 0.2, 0.16), (0.12, 0.14, 0.16))
            m.box((0.505 * side, 0.12, z - 0.1), (0.012, 0.24, 0.03), (0.3, 0.2, 0.12))  # shutters
    m.box((0, -0.47, 0), (1.04, 0.06, 1.04), (0.5, 0.47, 0.42))             # stone footing
    return m


def gable_roof():
    """A pitched roof over the unit box: ridge along Z, eaves at y = -0.5."""
    m = Mesh()
    m.prism((0, 0, 0), (1, 1, 1), WHITE)
    m.box((0, 0.48, 0), (0.08, 0.06, 1.02), (0.5, 0.4, 0.35))               # ridge
    m.box((0.25, 0.6, 0.2), (0.1, 0.5, 0.1), (0.55, 0.5, 0.45))             # chimney
    return m


def fence(length=6.0):
    """Posts and two rails along X, `length` long, 1 high, standing on y = -0.5."""
    m = Mesh()
    posts = int(length / 1.5) + 1
    for i in range(posts):
        x = -length / 2 + i * length / (posts - 1)
        m.box((x, 0.02, 0), (0.12, 1.04, 0.12), WOOD, euler=(0, 0, (i % 3 - 1) * 3))
    for y in (-0.15, 0.25):
        m.box((0, y, 0.07), (length, 0.12, 0.04), (0.52, 0.36, 0.2), euler=(0, 0, 1.5))
    return m


def barrel():
    """A steel drum in the unit box."""
    m = Mesh()
    m.cylinder((0, 0, 0), 0.5, 1, WHITE, segments=12)
    for y in (-0.25, 0.25):
        m.cylinder((0, y, 0), 0.515, 0.05, (0.7, 0.7, 0.7), segments=12)
    m.cylinder((0, 0.5, 0), 0.42, 0.02, (0.5, 0.5, 0.5), segments=12)
    return m


def tree_trunk():
    """A trunk in the unit box, narrowing upward."""
    m = Mesh()
    m.cylinder((0, 0, 0), 0.5, 1, WHITE, segments=7, top_radius=0.32)
    m.cylinder((0.3, 0.2, 0), 0.15, 0.35, WHITE, segments=5, euler=(0, 0, -50), top_radius=0.05)  # a branch
    return m


def tree_canopy():
    """Stacked cones of a spruce in the unit box."""
    m = Mesh()
    for i, (y, r, h) in enumerate(((-0.2, 0.7, 0.55), (0.08, 0.55, 0.5), (0.32, 0.38, 0.45))):
        shade = 0.85 + 0.08 * i
        m.cone((0, y, 0), r, h, (shade, shade, shade), segments=8)
    return m


# --- people for later: one mesh each, standing on y = 0, facing +Z -------------------------

def person(shirt, trousers, skin=SKIN, pose="stand", extra=None):
    m = Mesh()
    if pose == "lie":
        m.box((0, 0.12, 0.1), (0.5, 0.25, 0.7), shirt)
        m.box((0, 0.14, 0.6), (0.28, 0.26, 0.28), skin)
        m.box((-0.12, 0.1, -0.55), (0.17, 0.18, 0.8), trousers)
        m.box((0.12, 0.1, -0.55), (0.17, 0.18, 0.8), trousers)
        m.box((-0.34, 0.1, 0.25), (0.12, 0.12, 0.6), shirt, euler=(0, 20, 0))
        m.box((0.34, 0.1, 0.1), (0.12, 0.12, 0.6), shirt, euler=(0, -30, 0))
        m.box((0.05, 0.26, 0.05), (0.3, 0.02, 0.25), (0.9, 0.9, 0.88))        # bandage
        m.box((0.05, 0.27, 0.05), (0.12, 0.02, 0.12), BLOOD)
        return m
    m.box((-0.12, 0.45, 0), (0.17, 0.9, 0.2), trousers)
    m.box((0.12, 0.45, 0), (0.17, 0.9, 0.2), trousers)
    m.box((0, 0.03, 0.04), (0.45, 0.06, 0.3), BLACK)                            # shoes
    m.box((0, 1.22, 0), (0.5, 0.65, 0.28), shirt, taper=1.06)
    m.box((0, 1.57, 0), (0.12, 0.06, 0.12), skin)                               # neck
    m.box((0, 1.73, 0), (0.28, 0.3, 0.28), skin)
    m.box((0, 1.86, -0.02), (0.3, 0.08, 0.3), (0.2, 0.14, 0.09))                # hair
    if pose == "hands_up":
        for side in (-1, 1):
            m.box((0.32 * side, 1.75, 0), (0.12, 0.6, 0.12), shirt, euler=(0, 0, -15 * side))
            m.box((0.38 * side, 2.08, 0), (0.1, 0.1, 0.1), skin)
    else:
        for side in (-1, 1):
            m.box((0.32 * side, 1.2, 0), (0.12, 0.6, 0.12), shirt)
            m.box((0.32 * side, 0.86, 0), (0.1, 0.1, 0.1), skin)
    if extra:
        extra(m)
    return m


def gunman():
    def kit(m):
        m.box((0, 1.9, 0), (0.34, 0.12, 0.34), (0.25, 0.28, 0.2))                # helmet
        m.box((0, 1.25, 0.16), (0.44, 0.4, 0.06), (0.22, 0.24, 0.18))            # vest
        m.box((0.15, 1.15, 0.45), (0.07, 0.1, 0.7), METAL)                       # rifle held low
        m.box((0.15, 1.05, 0.3), (0.04, 0.14, 0.06), BLACK)
        m.box((0, 1.7, 0.145), (0.22, 0.06, 0.02), BLACK)                        # mask band
    return person((0.26, 0.30, 0.22), (0.22, 0.24, 0.18), extra=kit)


def hostage():
    return person((0.75, 0.70, 0.55), (0.25, 0.30, 0.45), pose="hands_up")


def wounded():
    return person((0.55, 0.20, 0.18), (0.30, 0.28, 0.25), pose="lie")


MESHES = {
    "fp_rifle": fp_rifle, "fp_arm_right": lambda: fp_arm(0.42), "fp_arm_left": lambda: fp_arm(0.5),
    "zombie_torso": zombie_torso, "zombie_head": zombie_head, "zombie_arm": zombie_arm, "zombie_leg": zombie_leg,
    "dog_torso": dog_torso, "dog_head": dog_head, "dog_leg": dog_leg,
    "house_walls": house_walls, "gable_roof": gable_roof, "fence": fence, "barrel": barrel,
    "tree_trunk": tree_trunk, "tree_canopy": tree_canopy,
    "gunman": gunman, "hostage": hostage, "wounded": wounded,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in MESHES.items():
        make().write(os.path.join(OUT, name + ".json"))


if __name__ == "__main__":
    main()
