#!/usr/bin/env python3
"""Writes the battle scene "GamePlay", its zombie templates and the clips
they play, under assets/. The JSON is committed; run this again after
changing the layout:  python3 tools/assets/make_battle_scene.py
and bake its navigation mesh again:  build/grimfield_navbake GamePlay
"""
import json
import math
import os

from battle_people import (GUNMEN_FROM_LEVEL, WOUNDED_FROM_LEVEL, cover_cycle, footprints, from_level, gunmen, people,
                           write_people_assets)
from scene_builders import comp, material, mesh_part, obj  # noqa: F401  (the region script takes them from here too)

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# --- small builders ------------------------------------------------------------


def box_mesh(name, size, color, position=(0, 0, 0), rotation=None):
    return mesh_part(name, "cube", color, position=position, scale=size, rotation=rotation)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# --- the village -----------------------------------------------------------------

GRASS = [0.80, 0.86, 0.72, 1]
WALL = [0.95, 0.90, 0.84, 1]
ROOF = [0.90, 0.78, 0.74, 1]
WOOD = [0.42, 0.28, 0.15, 1]
LEAVES = [0.55, 0.72, 0.45, 1]
BARK = [0.85, 0.80, 0.75, 1]
BARRELS = [[0.55, 0.16, 0.12, 1], [0.20, 0.32, 0.50, 1], [0.30, 0.42, 0.22, 1]]
# The horizon's haze: the fog and the sky panorama's horizon share it.
HAZE = [0.62, 0.62, 0.60, 1]


def prop(name, position, size, looks, rotation=None):
    """A static obstacle: a box collider of `size` and what it looks like."""
    members = {"position": list(position)}
    if rotation:
        members["rotation"] = list(rotation)
    return obj(name, [comp("BoxCollider", size=list(size))], looks, **members)


def house(name, x, z, yaw):
    size = (5, 3.5, 5)
    return prop(name, (x, 1.75, z), size, [
        mesh_part("Mesh", "house_walls", WALL, scale=size, texture="textures/plaster.png", tiling=(2, 1.5)),
        mesh_part("Roof", "gable_roof", ROOF, position=(0, 2.65, 0), scale=(5.8, 1.8, 5.8),
                  texture="textures/roof_tiles.png", tiling=(3, 2))], rotation=(0, yaw, 0))


def fence(name, x, z, yaw, length=6):
    return prop(name, (x, 0.5, z), (length, 1, 0.2), [mesh_part("Mesh", "fence", [1, 1, 1, 1], scale=(length / 6, 1, 1))],
                rotation=(0, yaw, 0))


def barrel(name, x, z, tint=0):
    return prop(name, (x, 0.5, z), (0.8, 1, 0.8), [
        mesh_part("Mesh", "barrel", BARRELS[tint % len(BARRELS)], scale=(0.8, 1, 0.8), texture="textures/rusty_metal.png")])


def crate(name, x, z):
    return prop(name, (x, 0.5, z), (1, 1, 1), [
        mesh_part("Mesh", "cube", [0.9, 0.8, 0.7, 1], texture="textures/planks.png", tiling=(1, 0.5))])


def tree_looks(height=3.0, spread=1.0):
    return [mesh_part("Trunk", "tree_trunk", BARK, scale=(0.4, height, 0.4), texture="textures/bark.png"),
            mesh_part("Canopy", "tree_canopy", LEAVES, position=(0, height * 0.85, 0),
                      scale=(3.2 * spread, 4.2 * spread, 3.2 * spread), texture="textures/leaves.png", tiling=(2, 2))]


def tree(name, x, z):
    return prop(name, (x, 1.5, z), (0.4, 3, 0.4), tree_looks())


def treeline():
    """Spruces round the edge of the field, with no colliders: they leave the
    navigation mesh alone and only close the view."""
    trees = []
    for i in range(28):
        a = math.radians(i * 360 / 28 + (i % 3) * 4)
        r = 34 + (i * 7) % 5
        h = 3.0 + (i * 5) % 3 * 0.6
        trees.append(obj(f"Spruce{i + 1}", children=tree_looks(h, 1.1 + (i % 4) * 0.12),
                         position=[round(r * math.cos(a), 2), h / 2, round(r * math.sin(a), 2)]))
    return obj("Treeline", children=trees)


def village():
    ground = obj("Ground", [
        comp("BoxCollider", size=[80, 1, 80]),
        comp("NavMeshSurface", agentRadius=0.3, agentHeight=1.8, agentMaxClimb=0.4, cellSize=0.3, cellHeight=0.2),
        comp("NavmeshController"), comp("NavMeshRenderer"),
    ], [mesh_part("Mesh", "cube", GRASS, scale=(80, 1, 80), texture="textures/grass.png", tiling=(30, 30))],
        position=[0, -0.5, 0])
    outskirts = mesh_part("Outskirts", "plane", [0.55, 0.62, 0.48, 1], position=(0, -0.02, 0), scale=(40, 1, 40),
                          texture="textures/grass.png", tiling=(150, 150))
    parts = [ground, outskirts, treeline(),
             house("House1", 12, 9, 10), house("House2", -11, 13, -20), house("House3", -15, -7, 5),
             house("House4", 5, -16, 30), house("House5", 17, -5, 0), house("House6", -3, 19, 15),
             fence("Fence1", 7, 3, 80), fence("Fence2", -7, -4, 20), fence("Fence3", -2, -9, 95),
             fence("Fence4", 9, -9, 45), barrel("Barrel1", 4, 5, 0), barrel("Barrel2", -5, 3, 1),
             crate("Crate1", 3, -4), crate("Crate2", -3, 6), tree("Tree1", 14, 15), tree("Tree2", -18, 4),
             tree("Tree3", 10, -22), tree("Tree4", -9, -17),
             roof_vent("RoofVent1", (12.6, 5.2, 9.4)), roof_vent("RoofVent2", (-15.4, 5.2, -7.2)),
             windmill("Windmill", 26, 22, -40)]
    return obj("Village", children=parts)


def battle_village():
    village_parts = village()
    with_map_footprints(village_parts["children"])
    return village_parts


def environment():
    """The sun, the ambient light, the fog and the sky."""
    return obj("Environment", [comp("RenderSettings", ambientSkyColor=[0.50, 0.54, 0.60, 1],
                                    ambientGroundColor=[0.28, 0.25, 0.20, 1], fog=True, fogColor=HAZE,
                                    fogStartDistance=18, fogEndDistance=110, skyTexture="textures/sky.png")],
               [obj("Sun", [comp("Light", color=[1.0, 0.90, 0.75, 1], intensity=0.85)], rotation=[40, -60, 0])])


# --- spawn and start points ------------------------------------------------------

SPAWNS = [(20 + 2 * i, 72 * i) for i in range(5)]  # (distance from the player, degrees)
# The village's: three side by side at the east road, whose zombies walk in
# together (a group worth a grenade), and two more from the west.
VILLAGE_SPAWNS = [(22, 0), (24, 12), (25, -12), (21, 150), (23, 215)]


def spawn_points(spawns=SPAWNS):
    points = []
    for i, (r, a) in enumerate(spawns):
        x, z = r * math.cos(math.radians(a)), r * math.sin(math.radians(a))
        facing = math.degrees(math.atan2(-x, -z))  # toward the player
        points.append(obj(f"Spawn{i + 1}", position=[round(x, 3), 0, round(z, 3)], rotation=[0, round(facing, 2), 0]))
    return obj("SpawnPoints", children=points)


LEVELS = 10  # the screen-stack menus' levels per mission


def start_positions():
    # Entry k is the start of level k; entry 0 is never used by the menus.
    points = []
    for k in range(LEVELS + 1):
        a = math.radians(40 * k)
        r = 0 if k <= 1 else 1.5
        points.append(obj(f"Level{k}", position=[round(r * math.cos(a), 3), 0, round(r * math.sin(a), 3)]))
    return obj("StartPositions", children=points)


# --- the player rig ----------------------------------------------------------------

# Where the rig's parts are, as scene paths.
PLAYER = "Player_Controller"
GRENADES = 3  # a battle's grenades
ALL_LAYERS = 0xFFFFFFFF
CAMERA = f"{PLAYER}/Camera"
BODY = f"{CAMERA}/Body"

SKIN = [0.86, 0.68, 0.55, 1]
SLEEVE = [0.25, 0.30, 0.22, 1]
GUN = [0.12, 0.12, 0.13, 1]

# Where the first-person rifle sits under the camera's body: its grip, and
# the handguard that the left hand holds (body space, scene units).
RIFLE_GRIP = (0.21, -0.25, 0.5)
RIFLE_HANDGUARD = (0.185, -0.235, 0.8)
RIFLE_YAW = -5  # toward the middle of the view
RIFLE_PITCH = -3  # muzzle a little up
# The left arm's rest turn, as the grenade clip leaves it.
ARM_L_REST_YAW = -20


def aim_euler(direction, yaw_offset=0.0):
    """Euler degrees that turn +Z along `direction`, less a yaw the parent already has."""
    dx, dy, dz = direction
    yaw = math.degrees(math.atan2(dx, dz)) - yaw_offset
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def first_person_arm(name, shoulder, hand, mesh, rest_yaw=0.0):
    """An arm from the shoulder point to the hand point; the mesh is turned
    inside its pivot, so clips that turn the pivot keep their rest pose."""
    direction = tuple(h - s for h, s in zip(hand, shoulder))
    length = math.sqrt(sum(d * d for d in direction))
    arm_mesh = mesh_part("Mesh", mesh, [1, 1, 1, 1], rotation=aim_euler(direction, rest_yaw),
                         scale=(1, 1, length / (0.42 if mesh == "fp_arm_right" else 0.5)))
    members = {"rotation": [0, rest_yaw, 0]} if rest_yaw else {}
    return obj(name, children=[arm_mesh], position=[round(v, 3) for v in shoulder], **members)


def rifle_model():
    """The rifle the player sees, in the rifle kit's object (which is not
    rotated), so the kit's fire and reload clips move what shows."""
    return mesh_part("RifleModel", "fp_rifle", [1, 1, 1, 1], position=rifle_model_rest(),
                     rotation=(RIFLE_PITCH, RIFLE_YAW, 0))


def rifle_model_rest():
    return [round(g - a, 4) for g, a in zip(RIFLE_GRIP, RIFLE_AT)]


def drawn_rifle():
    kit = undrawn(rifle())
    kit["children"].append(rifle_model())
    return kit


def first_person_view():
    return [first_person_arm("ArmR", (0.34, -0.48, 0.16), RIFLE_GRIP, "fp_arm_right"),
            first_person_arm("ArmL", (-0.06, -0.5, 0.42), RIFLE_HANDGUARD, "fp_arm_left", ARM_L_REST_YAW)]


def undrawn(node):
    """`node` with no mesh renderers under it: the rifle kit's boxes stay as
    the objects its clips move, and RifleModel is what shows."""
    node["children"] = [undrawn(child) for child in node.get("children", [])]
    node["components"] = [c for c in node.get("components", []) if c["type"] != "MeshRenderer"]
    if not node["components"]:
        del node["components"]
    return node


def player_rig():
    body = obj("Body", [comp("ClipPlayer", clips=["Standing_Aim_Idle", "Standing_Fire_One_Shot1", "Granade_Tos"],
                             defaultClip="Standing_Aim_Idle")], first_person_view() + [
        drawn_rifle(),
        obj("Laser", [comp("LaserScript", laserTexture="textures/laser.png", rayDistance=600, laserCircle=f"{BODY}/Laser/Dot")],
            [mesh_part("Dot", "sphere", [1, 0.1, 0.1, 1], scale=(0.06, 0.01, 0.06), shader="Unlit")],
            position=[0.17, -0.3, 0.95]),
    ], position=[0, 0, 0])
    camera = obj("Camera", [
        comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=300, backgroundColor=HAZE,
             cullingMask=ALL_LAYERS & ~(1 << MAP_LAYER)),
        comp("CameraShake"),
        # The death falls the view with the body held to it, so no part of
        # the body ever sweeps through the camera.
        comp("ClipPlayer", clips=["Dead_2"], playAutomatically=False),
        comp("Camera_CrossAlerter", ref_crossHair="Canvas/Crosshair", colourBlindSprite="sprites/crosshair_target.png"),
        # The player's aim help; each does nothing until turned on in the controls screen.
        comp("Auto_Fire", fireButton="Canvas/FireButton", fireInterval=0.25),
        comp("Aim_Assist", look=PLAYER, slowdown=0.5, pullAngle=5, pullRate=8),
        comp("EnemyMarkers"),
        comp("AudioListener"),
    ], [body], tag="MainCamera", position=[0, 0.6, 0])
    return obj(PLAYER, [
        comp("Player_Controller", MainPlayer_animation=BODY),
        comp("CapsuleCollider", radius=0.35, height=1.8, center=[0, -0.1, 0]),
        comp("NavMeshModifier", ignoreFromBuild=True),  # the rig moves: no part of the level's mesh
        touch_look(),
        comp("GrenadeThrower", grenade="GrenadeLive", grenades=GRENADES, throwSpeed=14, throwLift=0.3, throwFrom=CAMERA,
             audioSource=RIFLE, throwSound="sounds/weapons/grenade_throw.wav"),
    ], [camera, obj("Zombies_Target", position=[0, -1, 0], rotation=[0, 180, 0]),
        # What the gunmen aim at, and the one collider their shots hurt: a
        # little wider than the rig's own, so a shot meets it first.
        obj("PlayerController"),
        obj("Player", [comp("CapsuleCollider", radius=0.45, height=2.0, center=[0, -0.1, 0])]),
        mini_map(), map_mark([0.3, 1, 0.4, 1], (2.0, 2.0), MAP_HEIGHT), rain(f"{PLAYER}/Rain", RAIN_LEVELS)],
        position=[0, 1, 0])


# The movement and look controls, tuned for a phone held in landscape at 60
# frames per second (moves are per joystick event, not per second):
# - left: a crouching walk of 0.3 to 1.3 units/s between y 0.15 and 0.65,
#   a run of 2.2 to 3.3 units/s above (zombies walk at 1.5); sideways 0.3 to
#   1 unit/s walking, 1.7 to 2.4 running; the bands start above the
#   joystick's own dead zone so a resting thumb stands still;
# - right: 150 degrees/s of turn at full deflection, a third of the way to
#   the target each event (about 100 ms to settle); pitch 60 degrees/s with
#   negative sensitivities, so pushing the stick up looks up; ten turns
#   each way before the turn limit, so the limit is never felt in a battle;
# - zoom: 0.24 to 0.72 degrees/s of drift, so the view takes about 40 s to
#   drift across its 30..50 degrees.
MOVEMENT = dict(min_TreshHold=0.15, max_TreshHold=0.65, min_XThreshHold=0.2, max_XThreshHold=0.7,
                min_Y_Division=30, max_Y_Division=18, min_X_Division=40, max_X_Division=25)
LOOK = dict(smoothValue=0.35, playerRt_sensitivityX=150, playerRt_minimumX=-3600, playerRt_maximumX=3600,
            player_sensitivityY=-60, camera_sensitivityY=-60, ref_Zoomvalues=[0, 0.004, 0.008, 0.012])


def shaded(m, factor):
    out = dict(m)
    out["color"] = [round(c * factor, 3) for c in m["color"][:3]] + list(m["color"][3:])
    return out


def find_child(node, name):
    """The first object of that name in the subtree, depth-first."""
    for child in node.get("children", []):
        if child["name"] == name:
            return child
        found = find_child(child, name)
        if found:
            return found
    return None


def renderer_materials(node):
    """The materials of the mesh renderers on and under `node`, depth-first:
    Shader_change's material slots."""
    own = [c["material"] for c in node.get("components", []) if c["type"] == "MeshRenderer"]
    return own + [m for child in node.get("children", []) for m in renderer_materials(child)]


def with_controls(rig):
    """The player rig with its movement and look controls, the body clips
    they play and the footsteps."""
    body = find_child(rig, "Body")
    for c in body["components"]:
        if c["type"] == "ClipPlayer":
            c["clips"] = c["clips"] + [name for name in movement_clips() if name not in c["clips"]]
    rig["components"] = rig.get("components", []) + movement_components(rig)
    rig["children"] = rig.get("children", []) + [feet()]
    return rig


def shader_change(rig, body_path):
    """Looking down past 14 degrees the right arm and the rifle fall in
    shadow: the "T" materials are the rig's own, darker."""
    body = find_child(rig, "Body")
    arm = renderer_materials(find_child(body, "ArmR"))
    gun = renderer_materials(find_child(body, "RifleModel") or find_child(body, "Rifle"))[0]
    slots = (arm + arm)[:2]  # an arm of one mesh has one slot: the second is never used
    shadow = 0.7
    materials = [shaded(slots[0], shadow), shaded(slots[1], shadow), slots[0], slots[1], gun, shaded(gun, shadow)]
    # Every renderer under the rifle kit's object is the weapon: the drawn rifle is there.
    return comp("Shader_change", rend=f"{body_path}/ArmR", rend_gun=f"{body_path}/Rifle", ref_mat=materials)


def movement_components(rig):
    """LeftMovement, RightMovement, Player_Rotation and Shader_change on the
    rig, and the footsteps beside LeftMovement. The body hangs under the
    camera, so the camera takes the body's pitch too: pitching the body as
    well would tilt the rifle twice and fight the body clips."""
    root, cam, body = PLAYER, CAMERA, BODY
    return [
        comp("LeftMovement", ref_playerController=root, MainPlayer=root, MainPlayer_animation=body, **MOVEMENT),
        comp("RightMovement", ref_cam=cam, ref_shader=root, ref_PlayerCam=cam, ref_Player=cam, ref_playerRoot=root, **LOOK),
        comp("Player_Rotation", MainPlayer=root, MainPlayer_animation=body),
        shader_change(rig, body),
        comp("Foot_Manager", ref_audio_Clips=[f"sounds/footsteps/dirt_{i}.wav" for i in range(1, 5)],
             ref_AudioSource=f"{PLAYER}/Feet"),
    ]


def feet():
    return obj("Feet", [comp("AudioSource", volume=0.6)], position=[0, -0.9, 0])


def joystick(name, side):
    """Each joystick owns its half of the lower screen. Its rest place (where
    it is drawn until a thumb goes down) is set in screen heights from its
    lower corner, so it holds at any aspect: the left one a quarter in, the
    right one above the fire and grenade buttons, which take the lower right."""
    left = side == "left"
    return obj(name, [comp("Joystick", regionMin=[0 if left else 0.5, 0.3], regionMax=[0.5 if left else 1, 1],
                           restAnchor=[0 if left else 1, 1], restOffset=[0.24, 0.26] if left else [-0.18, 0.47],
                           radius=0.13, deadZone=0.12, floating=True,
                           keys="wasd" if left else "arrows", stick=side),
                      comp("Stick_Options")])


JOYSTICKS = ["Move_Turn_Joystick_Left", "Move_Turn_Joystick_Right"]


def joysticks():
    return [joystick(JOYSTICKS[0], "left"), joystick(JOYSTICKS[1], "right")]


def scene_sounds():
    """The stage sound controller (it stores "enableSound", which the bullet
    kit reads), and the opening voice 2 s in at full volume."""
    # Its two sources are the object's first (music) and second (buttons):
    # a scene path names an object, not its second source.
    return [obj("SoundController", [
                comp("AudioSource", loop=True), comp("AudioSource"),
                comp("SoundController", menuBGClip="sounds/music/menu_loop.wav", buttonClip="sounds/ui/button_click.wav",
                     enemyFireClip="sounds/weapons/enemy_fire.wav")]),
            obj("StartingVoice", [comp("AudioSource", clip="sounds/voice/zombies_incoming.wav", channel="Voice"),
                                  comp("Starting_Voices"), comp("SoundHandler")])]


# --- the HUD ---------------------------------------------------------------------
# Laid out in canvas units at a 1280 x 720 reference that follows the screen
# height; anchors from the top-left corner (y grows down).

REFERENCE = [1280, 720]
BUTTON_TINT = [1, 1, 1, 0.85]
DIM = [0, 0, 0, 0.55]


def rect(anchor, pos=(0, 0), size=(100, 100), pivot=None):
    """A rectangle of `size` whose pivot sits `pos` from the anchor point."""
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot or anchor),
                anchoredPosition=list(pos), sizeDelta=list(size))


def stretch(margin=0):
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[margin, margin],
                offsetMax=[-margin, -margin])


def with_rect(o, rt):
    if rt:
        o["components"] = [rt] + o.get("components", [])
    return o


def text(name, value="", size=28, color=(1, 1, 1, 1), active=True, rt=None, align="MiddleCenter"):
    return with_rect(obj(name, [comp("Text", text=value, fontSize=size, color=list(color), alignment=align)],
                         active=active), rt)


def image(name, color, fill=1.0, sprite=None, active=True, extra=(), rt=None, **fields):
    c = comp("Image", color=list(color), fillAmount=fill, **fields)
    if sprite:
        c["sprite"] = sprite
    return with_rect(obj(name, [c] + list(extra), active=active), rt)


def button(name, bindings, active=True, sprite=None, rt=None, label=None, children=(), captionKey=None, **fields):
    """`captionKey`: the button's own text member, where the caption's
    English words would name another's."""
    kids = list(children)
    if label:
        kids.append(text("Label", label, size=30, rt=stretch()))
    own = [comp("Buttons_Handler", btn_Name=captionKey)] if captionKey else []
    return with_rect(obj(name, [comp("Image", color=BUTTON_TINT, sprite=sprite or "sprites/button.png"),
                                comp("Button", onClick=bindings, **fields), *own], kids, active=active), rt)


def bind(target, component, operation, argument=None):
    b = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def hud_click(name):
    """A dialog button: time runs again, then the HUD's click routine acts on the name."""
    return [bind("Canvas", "GamePlayCanvasPanel", "ResetTime"), bind("Canvas", "GamePlayCanvasPanel", "ButtonClicked", name)]


def dialog(name, title, buttons, components=(), extra=()):
    """A full-screen dialog: a dimmed backdrop that takes every touch, a panel
    with its title, `extra` widgets and a column of buttons."""
    column = [button(b_name, bindings, label=b_name, rt=rect((0.5, 1), (0, -40 - 90 * (len(buttons) - 1 - i)), (340, 72)))
              for i, (b_name, bindings) in enumerate(buttons)]
    panel = image("Panel", [1, 1, 1, 1], sprite="sprites/panel.png", rt=rect((0.5, 0.5), (0, 0), (560, 460)),
                  raycastTarget=True)
    panel["children"] = [text("Title", title, size=44, rt=rect((0.5, 0), (0, 30), (520, 60)))] + list(extra) + column
    return with_rect(obj(name, list(components), [image("Backdrop", DIM, rt=stretch(), raycastTarget=True), panel],
                         active=False), stretch())


def has_letters(words):
    return any(ch.isalpha() for ch in words)


def localize(root, labels, buttons, keep=()):
    """Gives each button whose caption (its first child) reads one of
    `buttons` a Buttons_Handler, and each other label that reads one of
    `labels` a Text_Handler: English words -> member names. Any other text
    with letters must be in `keep` (names, or texts the code writes), so no
    word a player sees stays in one language by oversight."""
    def kinds(o):
        return [c["type"] for c in o.get("components", [])]

    def caption(o):
        kids = o.get("children", [])
        first = kids[0] if kids else {}
        return next((c.get("text") for c in first.get("components", []) if c["type"] == "Text"), None), first

    def walk(o, path, handled):
        here = f"{path}/{o['name']}"
        words, first = caption(o)
        if "Button" in kinds(o) and words in buttons and "Buttons_Handler" not in kinds(o):
            o["components"].append(comp("Buttons_Handler", btn_Name=buttons[words]))
        if "Buttons_Handler" in kinds(o):
            handled = handled | {id(first)}
        for c in o.get("components", []):
            if c["type"] != "Text" or id(o) in handled or "Text_Handler" in kinds(o):
                continue
            if c.get("text", "") in labels:
                o["components"].append(comp("Text_Handler", txt_Name=labels[c["text"]]))
            elif has_letters(c["text"]) and c["text"] not in keep:
                raise SystemExit(f"{here}: no text key for {c['text']!r}")
        for child in o.get("children", []):
            walk(child, here, handled)

    walk(root, "", frozenset())
    return root


def pause_dialog():
    return dialog("PauseDialog", "Paused", [("Resume", hud_click("Resume")), ("Restart", hud_click("Restart")),
                                            ("Home", hud_click("Home"))], [comp("PausePanel")])


def win_dialog():
    reward = [text("RewardLabel", "Reward", size=30, rt=rect((0.5, 0), (-70, 105), (200, 44))),
              text("Reward", "0", size=36, color=(1, 0.85, 0.2, 1), rt=rect((0.5, 0), (90, 105), (160, 44)))]
    next_bindings = hud_click("Next") + [bind("Canvas", "Next_Level", "PlayNextLevel")]
    return dialog("WinDialog", "Mission Complete",
                  [("Next", next_bindings), ("Restart", hud_click("Restart")), ("Home", hud_click("Home"))],
                  [comp("GameCompletePanel", ref_reward="Canvas/WinDialog/Panel/Reward")], reward)


def loss_dialog():
    return dialog("LossDialog", "Mission Failed", [("Restart", hud_click("Restart")), ("Home", hud_click("Home"))],
                  [comp("LevelFailedPanel"), comp("GameOverPanel")])


def loading_screen():
    bar = obj("Bar", [rect((0.5, 1), (0, -120), (640, 24))], [
        image("Back", [0.2, 0.2, 0.2, 1], sprite="sprites/health_bar_back.png", rt=stretch()),
        image("Fill", [0.9, 0.75, 0.2, 1], fill=0.0, sprite="sprites/health_bar.png", rt=stretch())])
    screen = image("LoadingScreen", [0.05, 0.05, 0.06, 1], active=False, rt=stretch(), raycastTarget=True, extra=[
        comp("loadingScene", isGamePlay=False, ref_sceneList=["GamePlay", "Main_MenuS"],
             ref_Loadig_Bar="Canvas/LoadingScreen/Bar/Fill")])
    screen["children"] = [text("Title", "Loading...", size=40, rt=rect((0.5, 0.5), (0, 0), (600, 80))), bar]
    return screen


def helping_hand():
    loader = obj("Loader", [rect((0.5, 0.5), (0, 0), (240, 290))], [
        image("Ring", [0.3, 0.9, 0.4, 0.9], fill=0.0, sprite="sprites/panel.png", fillMethod="Radial360",
              rt=rect((0.5, 0), (0, 0), (220, 220))),
        text("Healing", "Healing 0 %", size=28, rt=rect((0.5, 1), (0, 0), (240, 50)))], active=False)
    hand = button("HandButton", [bind("Canvas/HelpingHand", "UI_helpingHand", "show_helpingLoader")],
                  sprite="sprites/hand.png", active=False, rt=rect((0.5, 0.5), (0, 170), (110, 110)))
    return obj("HelpingHand", [stretch(), comp("UI_helpingHand", loading_value=0.01,
                                               helpingHand="Canvas/HelpingHand/HandButton",
                                               helping_Loader="Canvas/HelpingHand/Loader/Ring",
                                               ref_healing="Canvas/HelpingHand/Loader/Healing")], [hand, loader])


def health_bar():
    return obj("HealthBar", [rect((0, 0), (180, 36), (170, 28))], [  # right of the mini-map
        image("Back", [0.15, 0.02, 0.02, 0.8], sprite="sprites/health_bar_back.png", rt=stretch()),
        image("Fill", [0.85, 0.1, 0.1, 1], sprite="sprites/health_bar.png", rt=stretch())])


def battle_buttons():
    return [
        button("PauseButton", [bind("Canvas", "GamePlayCanvasPanel", "ButtonClicked", "Pause")], sprite="sprites/pause.png",
               # Under the mini-map, above where the F3 figures go.
               rt=rect((0, 0), (40, 186), (52, 52)), gamepadButton="Start"),
        # The count hangs under its button, so a player who moves one moves both.
        button("MedkitButton", [bind("Canvas", "GamePlayCanvasPanel", "consume_Health")], sprite="sprites/medkit.png",
               rt=rect((1, 0), (-20, 20), (90, 90)),
               children=[text("MedkitCount", "1", size=24, rt=rect((0.5, 1), (0, 2), (90, 30), pivot=(0.5, 0)))]),
        # The grenades left sit over their button, for the same reason.
        button("GrenadeButton", [bind(PLAYER, "Player_Controller", "Btn_FireGernade"),
                                 bind(PLAYER, "GrenadeThrower", "Throw")], children=[grenade_count()],
               sprite="sprites/grenade.png", rt=rect((1, 1), (-230, -50), (110, 110)), shortcut="G", gamepadButton="North"),
        button("FireButton", [bind(PLAYER, "Player_Controller", "fakeFire"),
                              bind(PLAYER, "Player_Controller", "Btn_Fire_Anim"),
                              bind(RIFLE, "BasicInputExample", "Gun_Fire")], sprite="sprites/fire.png",
               rt=rect((1, 1), (-50, -50), (160, 160)), shortcut="Space", gamepadButton="RightTrigger"),
    ]


def grenade_count():
    count = text("GrenadeCount", str(GRENADES), size=26, rt=rect((0.5, 0), (0, -2), (110, 34), pivot=(0.5, 1)))
    count["components"].append(comp("GrenadeCounter", thrower=PLAYER, ref_countText="Canvas/GrenadeButton/GrenadeCount"))
    return count


# What the player's HUD layout moves, resizes and fades (and the mirror
# swaps), by object name under the canvas; the sticks' zones go with them.
HUD_PIECES = ["HealthBar", "KillText", "PauseButton", "MedkitButton", "GrenadeButton", "FireButton", "Rounds",
              "ReloadButton"]


def subtitle():
    """The voices' lines, low in the middle, clear of the fire and grenade
    buttons at 4:3; shown by the canvas's Subtitles while a line lasts."""
    panel = image("Subtitle", DIM, active=False, rt=rect((0.5, 1), (0, -8), (560, 40)))
    panel["children"] = [text("Line", "", size=26, rt=stretch())]
    return panel


def ammo_counter():
    """The rifle's rounds beside the medical kit; an empty magazine shows the
    reload cue over the crosshair, where the player is looking."""
    rounds = text("Rounds", "20 / 20", size=28, rt=rect((1, 0), (-130, 36), (160, 44)))
    rounds["components"].append(comp("AmmoCounter", launcher=RIFLE, ref_roundsText="Canvas/Rounds",
                                      ref_reloadCue="Canvas/ReloadButton"))
    reload = button("ReloadButton", [bind(RIFLE, "RifleLauncher", "Reload")], label="Reload", active=False,
                    rt=rect((0.5, 0.5), (0, -80), (200, 60)))
    return [rounds, reload]


TUTORIAL_PANEL_SECONDS = 4
STICK_HINT_SECONDS = 5


def stick_hint():
    """Shown by the battle controller as the fight starts (its ref_objs), for a few seconds."""
    hint = text("StickHint", "Drag the left stick to move, the right one to aim.", size=24,
                rt=rect((0.5, 0), (0, 90), (700, 50)), active=False)
    hint["components"] += [comp("ActiveSwitch"), comp("AfterDelay", delay=STICK_HINT_SECONDS,
                                                      onElapsed=[bind("Canvas/StickHint", "ActiveSwitch", "Hide")])]
    return hint


def tutorial_widgets():
    # Each hint says what works while it shows: before the fight only the
    # buttons do (the sticks are hidden and drags ignored), so the sticks'
    # hint comes up with the sticks.
    return [
        # The first panel moves on by itself after a while, or at once on
        # "Next": it goes and the second one shows in the same tap.
        obj("Tutorial1", [rect((0.5, 0), (0, 90), (700, 130)), comp("ActiveSwitch"),
                          comp("AfterDelay", delay=TUTORIAL_PANEL_SECONDS,
                               onElapsed=[bind("Tutorial", "Tutorial_Game", "show_tutorial2"),
                                          bind("Canvas/Tutorial1", "ActiveSwitch", "Hide"),
                                          bind("Canvas/Tutorial2", "ActiveSwitch", "Show")])], [
            text("Hint", "Zombies are coming. Tap Next to get ready.", size=24, rt=rect((0.5, 0), (0, 0), (700, 50))),
            # Its own caption: the dialogs' "Next" is the next level in some languages.
            button("Next", [bind("Canvas/Tutorial1", "AfterDelay", "Fire")], label="Next",
                   rt=rect((0.5, 1), (0, 0), (200, 64)), captionKey="nextStep")]),
        obj("Tutorial2", [rect((0.5, 0), (0, 90), (700, 130)), comp("ActiveSwitch")],
            [text("Hint", "Tap FIRE when the crosshair turns red.", size=24, rt=rect((0.5, 0), (0, 0), (700, 50)))],
            active=False),
        stick_hint(),
        # Under the crosshair, above the fire button, inside a 4:3 screen.
        text("StoryText", size=34, rt=rect((0.5, 0.5), (0, 90), (900, 70))),
        # Skipping also puts the tutorial's panels away, which the tutorial itself leaves up.
        button("SkipButton", [bind("Tutorial", "Tutorial_Game", "skipTutorials"),
                              bind("Canvas/Tutorial1", "ActiveSwitch", "Hide"),
                              bind("Canvas/Tutorial2", "ActiveSwitch", "Hide")], active=False, label="Skip",
               rt=rect((1, 0), (-20, 160), (180, 64))),
    ]


# The HUD's words, as the scene has them in English -> their text members.
HUD_LABELS = {
    "Paused": "gpaused", "Mission Complete": "gcompleted", "Mission Failed": "gfailed", "Reward": "reward",
    "Loading...": "loading", "Zombies are coming. Tap Next to get ready.": "tutorialNext",
    "Tap FIRE when the crosshair turns red.": "tutorialFire",
    "Drag the left stick to move, the right one to aim.": "stickHint",
}
HUD_BUTTONS = {"Resume": "resume", "Restart": "restart", "Home": "home", "Next": "next", "Reload": "reload",
               "Skip": "skip", "Main Menu": "mainMenu"}
# The healing progress is written by the HUD as it fills.
HUD_KEEP = {"Healing 0 %"}


def canvas():
    return localize(hud_canvas(), HUD_LABELS, HUD_BUTTONS, HUD_KEEP)


def hud_canvas():
    return obj("Canvas", [
        comp("Canvas", referenceResolution=REFERENCE, matchWidthOrHeight=1),
        comp("GamePlayCanvasPanel", ref_gameStatusPanel=["Canvas/PauseDialog", "Canvas/WinDialog", "Canvas/LossDialog"],
             ref_healthText="Canvas/MedkitButton/MedkitCount", ref_LoadingScreen="Canvas/LoadingScreen"),
        comp("Game_Play_UI", GamePauseDialouge="Canvas/PauseDialog", GameFailedDialouge="Canvas/LossDialog",
             GameCompleteDialouge="Canvas/WinDialog", LoadingScreen="Canvas/LoadingScreen"),
        comp("UI_Controller"),
        comp("Next_Level"),
        comp("AutoPause", ref_pauseButton="Canvas/PauseButton", ref_resumeButton="Canvas/PauseDialog/Panel/Resume",
             ref_canvasPanel="Canvas"),
        comp("BattleHudLayout", pieces=[f"Canvas/{p}" for p in HUD_PIECES],
             sticks=[f"Canvas/Joysticks/{j}" for j in JOYSTICKS]),
        comp("DamageArcs"),
        comp("HitMarkers", ref_crossHair="Canvas/Crosshair"),
        comp("Subtitles", ref_panel="Canvas/Subtitle", ref_line="Canvas/Subtitle/Line"),
    ], [
        obj("DamageSplash", [stretch(), comp("Image", color=[0.8, 0, 0, 0.6], sprite="sprites/damage_splash.png"),
                             comp("DamageSplash", rf_imgs=["Canvas/DamageSplash"])], active=False),
        text("KillText", size=30, rt=rect((0.5, 0), (0, 20), (240, 50))),
        health_bar(),
        image("Crosshair", [0, 1, 0, 1], sprite="sprites/crosshair.png", rt=rect((0.5, 0.5), (0, 0), (64, 64))),
        *battle_buttons(),
        *ammo_counter(),
        obj("Joysticks", [stretch()], joysticks(), active=False),
        helping_hand(),
        *tutorial_widgets(),
        subtitle(),
        pause_dialog(),
        win_dialog(),
        loss_dialog(),
        loading_screen(),
        # Clear: the screen fader does the fades; the tutorial only clears this on a skip.
        image("FadeImage", [0, 0, 0, 0], rt=stretch()),
    ])


# --- the battle controller ---------------------------------------------------------

ZOMBIES = ["MaleZombie", "Zombie_3", "zdog_fbx", "Zombie_4"]


def battle_controller():
    return obj("GameController", [comp(
        "GameController",
        ref_gameText="Canvas/KillText",
        ref_HealthSlider="Canvas/HealthBar/Fill",
        ref_damgeEffects="Canvas/DamageSplash",
        ref_Joystic="Canvas/Joysticks",
        ref_objs=["Canvas/StickHint"],
        ref_playerController=PLAYER,
        player=PLAYER,
        ref_PlayerAnim=CAMERA,
        playerPosition=[f"StartPositions/Level{k}" for k in range(LEVELS + 1)],
        enemiesList=ZOMBIES,
        ref_totalEnemiesMetas=[{"ref_startingPOS": f"SpawnPoints/Spawn{i + 1}"} for i in range(len(SPAWNS))],
        h1="Bonuses/Health1", h2="Bonuses/Health2", h3="Bonuses/Health3",
    )])


def bonuses():
    return obj("Bonuses", children=[obj(f"Health{i}", active=False) for i in (1, 2, 3)])


def tutorial():
    return obj("Tutorial", [comp("Tutorial_Game", ref_screen="Fader", rf_skip_btn="Canvas/SkipButton",
                                 ref_tutorials=["Canvas/Tutorial1", "Canvas/Tutorial2"], fadeImg="Canvas/FadeImage",
                                 txt="Canvas/StoryText")])


def services():
    return [obj("Constants", [comp("Constants")]),
            obj("AdsManager", [comp("AdsManager", isTesting=False), comp("Ad")]),
            obj("ActionHandler", [comp("ActionHandler")]),
            obj("SoundManager", [comp("AudioSource", loop=True, clip="sounds/music/menu_loop.wav"), comp(
                "Sound_Controller",
                ButtonSound="sounds/ui/button_click.wav",
                civilianIntraction_Sound="sounds/ui/heal.wav",
                VoiceOvers=[f"sounds/voice/{v}.wav" for v in ("stay_sharp", "zombies_incoming", "hold_the_line", "watch_your_six")],
                DeathVoiceOvers=[f"sounds/zombies/death_{i}.wav" for i in (1, 2, 3, 4)],
                gameComplete="sounds/jingles/win.wav",
                gameFailed="sounds/jingles/loss.wav",
                ref_Dog_Voice="sounds/zombies/dog_voice.wav",
                ref_Voice_audio="Voice")]),
            obj("Voice", [comp("AudioSource")]),
            obj("Fader", [comp("ScreenFader")])]


# --- gunmen and people -------------------------------------------------------------

# One more gunman every second level from GUNMEN_FROM_LEVEL on, each
# cycling through cover points round the village.
VILLAGE_GUNMEN = 4


def village_people():
    taken = footprints(village()["children"])
    placed = [(f"Gunman{k + 1}", cover_cycle(taken, 30 + 90 * k), from_level(GUNMEN_FROM_LEVEL + 2 * k, LEVELS))
              for k in range(VILLAGE_GUNMEN)]
    wounded = [("Wounded1", (-4.0, -2.0), (-25.0, -20.0), from_level(WOUNDED_FROM_LEVEL, LEVELS)),
               ("Wounded2", (6.0, -2.0), (24.0, -18.0), from_level(6, LEVELS))]
    hostages = [("Hostage1", (3.0, 12.0), (20.0, 28.0), [4, 7, 10]), ("Hostage2", (-10.0, -12.0), (-26.0, -24.0), [6, 9])]
    return gunmen(placed) + people(wounded, hostages)


def gameplay_scene():
    return {"objects": services() + scene_sounds() + [environment(), battle_village(), spawn_points(VILLAGE_SPAWNS), start_positions(), with_controls(player_rig()), canvas(),
                                     battle_controller(), bonuses(), tutorial()] + village_people()}


# --- zombies -----------------------------------------------------------------------

# Each kind its own skin, shirt and trousers, so they tell apart at a glance.
ZOMBIE_LOOKS = {
    "MaleZombie": dict(skin=[0.52, 0.64, 0.44, 1], cloth=[0.36, 0.28, 0.55, 1], trousers=[0.24, 0.26, 0.32, 1], dog=False),
    "Zombie_3": dict(skin=[0.68, 0.66, 0.48, 1], cloth=[0.66, 0.22, 0.18, 1], trousers=[0.30, 0.25, 0.20, 1], dog=False),
    "zdog_fbx": dict(skin=[0.45, 0.36, 0.28, 1], cloth=[0.36, 0.28, 0.22, 1], dog=True),
    "Zombie_4": dict(skin=[0.50, 0.48, 0.46, 1], cloth=[0.38, 0.36, 0.36, 1], dog=True),
}
EYES = [1, 0.15, 0.05, 1]


def limb(name, position, length, thickness, color, mesh):
    return obj(name, children=[mesh_part("Mesh", mesh, color, position=(0, -length / 2, 0), scale=(thickness, length, thickness))],
               position=list(position))


def glowing_eyes(spacing, height, depth, size):
    return obj("Eyes", children=[mesh_part(side, "cube", EYES, position=(x, height, depth), scale=size, shader="Unlit")
                                 for side, x in (("L", -spacing), ("R", spacing))])


def humanoid_body(look):
    # Hunched: the chest leans forward and the head hangs ahead of it.
    return [mesh_part("Torso", "zombie_torso", look["cloth"], position=(0, 1.2, 0), scale=(0.5, 0.65, 0.28),
                      rotation=(12, 0, 0)),
            obj("Head", children=[mesh_part("Mesh", "zombie_head", look["skin"], scale=(0.3, 0.32, 0.3)),
                                  glowing_eyes(0.07, 0.03, 0.15, (0.05, 0.035, 0.02))],
                position=[0, 1.64, 0.1]),
            limb("ArmL", (-0.33, 1.5, 0), 0.65, 0.14, look["skin"], "zombie_arm"),
            limb("ArmR", (0.33, 1.5, 0), 0.65, 0.14, look["skin"], "zombie_arm"),
            limb("LegL", (-0.13, 0.87, 0), 0.87, 0.18, look["trousers"], "zombie_leg"),
            limb("LegR", (0.13, 0.87, 0), 0.87, 0.18, look["trousers"], "zombie_leg")]


def dog_body(look):
    # The front legs take the arms' names, so every clip serves both kinds.
    return [mesh_part("Torso", "dog_torso", look["skin"], position=(0, 0.58, 0), scale=(0.36, 0.36, 0.95)),
            obj("Head", children=[mesh_part("Mesh", "dog_head", look["skin"], scale=(0.26, 0.24, 0.36)),
                                  glowing_eyes(0.07, 0.05, 0.12, (0.05, 0.03, 0.02))],
                position=[0, 0.72, 0.55]),
            limb("ArmL", (-0.13, 0.45, 0.35), 0.45, 0.1, look["cloth"], "dog_leg"),
            limb("ArmR", (0.13, 0.45, 0.35), 0.45, 0.1, look["cloth"], "dog_leg"),
            limb("LegL", (-0.13, 0.45, -0.35), 0.45, 0.1, look["cloth"], "dog_leg"),
            limb("LegR", (0.13, 0.45, -0.35), 0.45, 0.1, look["cloth"], "dog_leg")]


def zombie_template(name):
    look = ZOMBIE_LOOKS[name]
    dog = look["dog"]
    # The box stops short of the head, which has a hit receiver of its own.
    size, centre = ([0.5, 0.85, 0.9], [0, 0.43, 0]) if dog else ([0.6, 1.5, 0.6], [0, 0.75, 0])
    body = obj("Body", [comp("ClipPlayer", clips=["fallBack"], playAutomatically=False)],
               dog_body(look) if dog else humanoid_body(look))
    add_head_receiver(body, name, 0.15 if dog else 0.2)
    return obj(name, [
        comp("BoxCollider", size=size, center=centre),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("NavMeshAgent", speed=1.5, acceleration=8, angularSpeed=360, stoppingDistance=1.0, radius=0.3, height=1.8),
        comp("ClipPlayer", clips=["walk", "run", "attack1", "attack2", "idle", "crouch", "eat1"], defaultClip="idle"),
        comp("EnemyController", enemyMesh=f"{name}/Body", gunAI=f"{name}/Body/Head/Eyes", ref_test=f"{name}/Body/Head"),
    ] + body_hit_receivers(), [body, round_health(name), map_mark([1, 0.2, 0.1, 1], (1.4, 1.4), MAP_HEIGHT + 0.1)],
        tag="Enemy")


ZOMBIE_HEALTH = 100  # the rifle's rounds take 100 a hit unless a region's weapon says otherwise


def round_health(name):
    """The health the rifle's rounds and a grenade's blast wear down. On a
    child of its own, so that the handler's death leaves the zombie to fall
    as it does."""
    return obj("Health", [comp("EnemyDamageHandler", health=ZOMBIE_HEALTH, destroyOnDeath=False, EnemySoldier=name)])


# --- weapons: the player's rifle, its rounds, hit effects, hit receivers -------------

RIFLE = f"{BODY}/Rifle"
RIFLE_AT = (0.22, -0.22, 0.45)  # the rifle kit's object in body space
FLESH_HITS = [f"sounds/hits/flesh_{i}.wav" for i in (1, 2, 3)]
GROUND_HITS = [f"sounds/hits/ground_{i}.wav" for i in (1, 2, 3)]


def rifle():
    """The rifle kit on the player's rifle: launcher, input, animator, sounds."""
    return obj("Rifle", [
        comp("Animator", graph="rifle"),
        comp("AudioSource"),
        comp("RifleLauncher", round="RifleRound", muzzleFlash="MuzzleFlash", muzzle=f"{RIFLE}/Muzzle", animator=RIFLE, audioSource=RIFLE,
             shotSound="sounds/weapons/rifle_shot_1.wav", misfireSound="sounds/weapons/misfire.wav",
             reloadSound="sounds/weapons/reload.wav"),
        comp("BasicInputExample"),
    ], [box_mesh("Stock", (0.08, 0.12, 0.35), GUN, position=(0, 0, -0.1)),
        box_mesh("Barrel", (0.05, 0.05, 0.6), GUN, position=(0, 0.03, 0.35)),
        box_mesh("Magazine", (0.05, 0.16, 0.08), GUN, position=(0, -0.1, 0.12)),
        muzzle()],
        position=list(RIFLE_AT))


MODEL_MUZZLE = (0, 0.03, 0.795)  # the tip of the fp_rifle mesh (tools/art/make_meshes.py), model space


def turned(v, pitch, yaw):
    """`v` turned by Euler degrees as the engine applies them (pitch about x, then yaw about y)."""
    x, y, z = v
    p, w = math.radians(pitch), math.radians(yaw)
    y, z = y * math.cos(p) - z * math.sin(p), y * math.sin(p) + z * math.cos(p)
    return (x * math.cos(w) + z * math.sin(w), y, -x * math.sin(w) + z * math.cos(w))


def muzzle(zero=15.0):
    """At the visible rifle's tip, and zeroed: its rounds cross the camera's
    centre line `zero` units ahead (the body sits at the camera's origin)."""
    tip = [g + t for g, t in zip(RIFLE_GRIP, turned(MODEL_MUZZLE, RIFLE_PITCH, RIFLE_YAW))]
    yaw = math.degrees(math.atan2(-tip[0], zero - tip[2]))
    pitch = -math.degrees(math.atan2(-tip[1], zero - tip[2]))
    return obj("Muzzle", position=[round(t - r, 4) for t, r in zip(tip, RIFLE_AT)], rotation=[round(pitch, 3), round(yaw, 3), 0])


def touch_look():
    # Sensitivity 1 turns 0.25 degrees per pixel dragged; the stored setting
    # (0.5 when absent) replaces RotationSensitivity when the battle starts.
    return comp("TouchLook", degreesPerPixel=0.25, minPitch=-60, maxPitch=60,
                yawTarget=PLAYER, pitchTarget=CAMERA)


def body_hit_receivers():
    return [comp("DeadBodyHealth", health=100, deadBodies=[f"DeadBody{v}" for v in range(3)]),
            comp("Hit_Body", hitSound="FleshHit")]


def add_head_receiver(body, name, radius):
    head = find_child(body, "Head")
    head["components"] = [comp("SphereCollider", radius=radius), comp("Hit_Head", RootObject=name, hitSound="FleshHit")]


def rifle_round():
    # 120 units/s: 2.4 units per physics step, swept, so thin parts are not skipped.
    return obj("RifleRound", [comp("ZombieRound", speed=120, lifetime=2, hitEffect="BulletHit", bloodEffect="BloodHit",
                                    impactMark="BulletMark")],
               [box_mesh("Tracer", (0.02, 0.02, 0.3), [1, 0.85, 0.4, 1])])


def hit_sound(name, clips, lifetime, children=()):
    """A bullet-kit hit sound, which removes its object after `lifetime` and
    follows the stage sound setting like the kit's others."""
    return obj(name, [comp("AudioSource"), comp("BulletHitSound", clips=clips, lifetime=lifetime)], children)


def dead_body(variant):
    """Variant 0 lies on its back, 1 on its side, 2 (a head shot) face down."""
    rotation = [(-88, 0, 0), (0, 0, 85), (88, 0, 0)][variant]
    return obj(f"DeadBody{variant}", [comp("BoxCollider", size=[0.6, 0.3, 1.5], center=[0, 0.15, 0]),
                                      comp("Rigidbody", mass=60)], [
        obj("Pose", children=[box_mesh("Torso", (0.5, 0.65, 0.28), [0.35, 0.3, 0.3, 1], position=(0, 0.4, 0)),
                              box_mesh("Legs", (0.4, 0.8, 0.2), [0.3, 0.25, 0.3, 1], position=(0, -0.3, 0))],
            rotation=list(rotation), position=[0, 0.15, 0])])


def rifle_graph():
    return {"parameters": [{"name": "Fire", "type": "trigger"}, {"name": "Reload", "type": "trigger"}],
            "defaultState": "Idle",
            "states": [{"name": "Idle"}, {"name": "Fire", "clip": "rifle_fire", "loop": False},
                       {"name": "Reload", "clip": "rifle_reload", "loop": False}],
            "transitions": [{"from": "any", "to": "Reload", "conditions": [{"trigger": "Reload"}]},
                            {"from": "Idle", "to": "Fire", "conditions": [{"trigger": "Fire"}]},
                            {"from": "Fire", "to": "Fire", "conditions": [{"trigger": "Fire"}]},
                            {"from": "Fire", "to": "Idle", "exitTime": 1},
                            {"from": "Reload", "to": "Idle", "exitTime": 1}]}


def model_keys(*timed_offsets):
    """Position keys of the drawn rifle: (time, offset from its rest place)."""
    rest = rifle_model_rest()
    return {"path": "RifleModel",
            "position": [[t] + [round(r + o, 4) for r, o in zip(rest, off)] for t, off in timed_offsets]}


def rifle_clips():
    still = (0, 0, 0)
    return {
        "rifle_fire": {"length": 0.1, "wrap": "once", "curves": [
            {"path": "Barrel", "position": [[0, 0, 0.03, 0.35], [0.03, 0, 0.03, 0.31], [0.1, 0, 0.03, 0.35]]},
            {"path": "Stock", "position": [[0, 0, 0, -0.1], [0.03, 0, 0, -0.14], [0.1, 0, 0, -0.1]]},
            model_keys((0, still), (0.03, (0, 0.012, -0.045)), (0.1, still))]},
        "rifle_reload": {"length": 1.0, "wrap": "once", "curves": [
            {"path": "Magazine", "position": [[0, 0, -0.1, 0.12], [0.3, 0, -0.45, 0.12], [0.7, 0, -0.45, 0.12], [1.0, 0, -0.1, 0.12]]},
            model_keys((0, still), (0.3, (0.02, -0.2, -0.06)), (0.7, (0.02, -0.2, -0.06)), (1.0, still))]},
    }


def write_weapon_assets():
    write("animators/rifle.json", rifle_graph())
    write("templates/RifleRound.json", rifle_round())
    write_effect_assets()
    write("templates/FleshHit.json", hit_sound("FleshHit", FLESH_HITS, 1.0))
    for v in range(3):
        write(f"templates/DeadBody{v}.json", dead_body(v))


# --- scene effects: flashes, marks, blood, grenades, rain, the mini-map ----------------

MAP_LAYER = 8  # drawn only by the mini-map's camera
MAP_HEIGHT = 6  # of the map's marks above the ground
OBSTACLE_ON_MAP = [0.62, 0.52, 0.36, 1]
MINI_MAP = "MiniMap"  # the render texture the map's camera draws into
RAIN_LEVELS = [2, 4, 6, 8, 10]  # the levels of "GamePlay" that are fought in the rain
SPECK = "sprites/particle.png"


def particles(color, additive=True, texture=SPECK, **fields):
    """A particle emitter: additive specks (fire, sparks) or see-through ones (smoke, blood, rain)."""
    shader = "Particles/Additive" if additive else "Unlit"
    return comp("ParticleSystem", material=material(list(color), shader, texture), **fields)


def burst(name, color, count, lifetime, speed, size, additive=True, position=(0, 0, 0), **fields):
    """An emitter that gives all its specks at once and no more."""
    return obj(name, [particles(color, additive, burstCount=count, emissionRate=0, looping=False, duration=0.01,
                                startLifetime=lifetime, lifetimeSpread=0.4, startSpeed=speed, speedSpread=0.6,
                                startSize=[size, size], maxParticles=count, **fields)], position=list(position))


def muzzle_flash():
    """Two crossed quads of the star, on for one frame or two."""
    star = material([1, 0.9, 0.7, 1], "Particles/Additive", "sprites/muzzle_flash.png")
    quads = [obj(f"Star{i}", [comp("MeshRenderer", mesh="quad", material=star)], position=[0, 0, 0.12],
                 scale=[0.35, 0.35, 0.35], rotation=[0, 0, 45 * i]) for i in range(2)]
    side = obj("Side", [comp("MeshRenderer", mesh="quad", material=star)], position=[0, 0, 0.2], scale=[0.18, 0.45, 1],
               rotation=[0, 90, 0])
    return obj("MuzzleFlash", [comp("MuzzleDestroyerScript")], quads + [side])


def bullet_hit():
    """Sparks, a puff of dust and a hit sound where a round strikes. The hit
    sound removes its object after 0.5 s; the dust leaves it first, to
    settle in its own time."""
    sparks = burst("Sparks", [1, 0.75, 0.35, 1], 10, 0.3, 4, 0.05, direction=[0, 0, 1], spreadAngle=55,
                   gravityModifier=1, endSizeScale=0.3, endColor=[1, 0.3, 0, 0])
    dust = burst("Dust", [0.55, 0.5, 0.42, 0.6], 5, 1.2, 0.8, 0.18, additive=False, direction=[0, 0, 1], spreadAngle=40,
                 endSizeScale=3)
    dust["components"] += [comp("Unparent_ME"), comp("DestoryThisGO", destroyAfter=1.5)]
    return hit_sound("BulletHit", GROUND_HITS, 0.5, [sparks, dust])


def bullet_mark():
    """The hole a round leaves in scenery, for 30 s; just off the surface, facing out of it."""
    return obj("BulletMark", [comp("ImpactDestroyer")], [
        obj("Quad", [comp("MeshRenderer", mesh="quad",
                          material=material([1, 1, 1, 0.95], "Unlit", "sprites/impact_mark.png"))],
            position=[0, 0, 0.01], scale=[0.12, 0.12, 1])])


def blood_hit():
    """Where a round strikes an enemy: a spray of blood and a flesh hit."""
    spray = burst("Blood", [0.55, 0.02, 0.02, 0.9], 16, 0.45, 2.5, 0.08, additive=False, direction=[0, 0, 1],
                  spreadAngle=50, gravityModifier=1, endSizeScale=1.8, endColor=[0.3, 0, 0, 0])
    return hit_sound("BloodHit", FLESH_HITS, 1.0, [spray])


def grenade_live():
    """The thrown grenade: its flight and fuse, and the damage handler whose
    death leaves the explosion (the grenade's name keeps it from counting
    as a kill)."""
    return obj("GrenadeLive", [
        comp("Grenade", fuseTime=2.5, blastRadius=6, damage=ZOMBIE_HEALTH, bounciness=0.35, radius=0.08, shakeSeconds=0.5, shakeStrength=0.12),
        comp("EnemyDamageHandler", deathObjects=["GrenadeExplosion"]),
    ], [mesh_part("Mesh", "sphere", [0.22, 0.27, 0.16, 1], scale=(0.14, 0.16, 0.14)),
        mesh_part("Lever", "cube", GUN, position=(0.03, 0.07, 0), scale=(0.03, 0.05, 0.1))])


def grenade_explosion():
    """Fire, sparks and smoke with the blast's sound; gone when the smoke is."""
    fire = burst("Fire", [1, 0.6, 0.2, 1], 80, 0.6, 7, 1.2, spreadAngle=180, endSizeScale=2.5, endColor=[0.6, 0.1, 0, 0])
    sparks = burst("Sparks", [1, 0.85, 0.4, 1], 40, 0.9, 14, 0.09, spreadAngle=180, gravityModifier=1,
                   stretchWithVelocity=True, endColor=[1, 0.3, 0, 0])
    smoke = burst("Smoke", [0.25, 0.23, 0.21, 0.7], 30, 2.2, 2.2, 1.4, additive=False, direction=[0, 1, 0],
                  spreadAngle=70, endSizeScale=3, endColor=[0.4, 0.38, 0.36, 0], position=(0, 0.4, 0))
    return obj("GrenadeExplosion", [
        comp("AudioSource", clip="sounds/weapons/grenade_explode.wav", playOnAwake=True, volume=1.0),
        comp("DestoryThisGO", destroyAfter=3),
    ], [fire, sparks, smoke])


def rain(path, levels=None):
    """Streaks falling over the player, wherever it goes; their strength
    changes every few seconds. With `levels`, only those levels have it."""
    emitter = particles([0.8, 0.85, 0.95, 0.6], additive=False, emissionRate=500, maxParticles=1800,
                        startLifetime=0.85, startSpeed=14, speedSpread=0.15, direction=[0.05, -1, 0.02],
                        boxSize=[30, 0, 30], startSize=[0.035, 0.6], stretchWithVelocity=True,
                        endColor=[0.8, 0.85, 0.95, 0.4])
    components = [emitter, comp("RainHandler", ref_Rain_Particles=path)]
    if levels:
        components.insert(0, comp("ShownInLevels", levels=list(levels)))
    return obj("Rain", components, position=[0, 12, 3])


def with_map_footprints(parts):
    """The obstacles among `parts` (those with a box collider that is not
    the walkable ground), each with its footprint on the mini-map."""
    for part in parts:
        kinds = [c["type"] for c in part.get("components", [])]
        box = next((c for c in part.get("components", []) if c["type"] == "BoxCollider"), None)
        if box and "NavMeshSurface" not in kinds:
            height = MAP_HEIGHT - part.get("position", [0, 0, 0])[1]
            part.setdefault("children", []).append(map_mark(OBSTACLE_ON_MAP, (box["size"][0], box["size"][2]), height))
    return parts


def map_mark(color, size, height):
    """A flat mark `height` over its object that only the mini-map's camera
    sees; the map draws nothing else, so it costs a few instances a frame."""
    return obj("MapMarker", [comp("MeshRenderer", mesh="cube", material=material(list(color), "Unlit"))],
               position=[0, round(height, 3), 0], scale=[size[0], 0.05, size[1]], layer=MAP_LAYER)


def mini_map():
    """Under the player rig: a camera high over the player, looking straight
    down with the player's heading at the top, into the render texture, and
    the drawer that puts it in the HUD's top-left corner; both off while the
    stored setting is off."""
    camera = obj("MapCamera", [comp("Camera", fieldOfView=50, nearClipPlane=1, farClipPlane=120, depth=-1,
                                    targetTexture=MINI_MAP, targetTextureSize=128, cullingMask=1 << MAP_LAYER,
                                    drawsSky=False, backgroundColor=[0.22, 0.3, 0.2, 1])],
                 position=[0, 60, 0], rotation=[90, 0, 0])
    return obj("MiniMap", [comp("MiniMapSwitch"),
                           comp("DrawMiniMap", miniMapTexture=MINI_MAP, miniMapMaterial=material([1, 1, 1, 0.9], "Unlit"))],
               [camera])


def roof_vent(name, position):
    """A turbine vent on a roof: its head spins a fixed step every frame."""
    blades = [mesh_part(f"Blade{i}", "cube", [0.7, 0.72, 0.74, 1], position=(0, 0, 0), scale=(0.7, 0.25, 0.06),
                        rotation=(0, 45 * i, 0), texture="textures/rusty_metal.png") for i in range(4)]
    return obj(name, children=[mesh_part("Pipe", "cube", [0.5, 0.5, 0.52, 1], scale=(0.25, 0.6, 0.25)),
                               obj("Head", [comp("RotateThisGO")], blades, position=[0, 0.45, 0])],
               position=list(position))


def windmill(name, x, z, yaw=0):
    """A windmill on a post; its wheel coasts to a stop when something pushes it."""
    # The wheel's own vertical axis is the axle: it stands on its edge.
    arms = [obj(f"Arm{i}", children=[mesh_part("Sail", "cube", [0.85, 0.82, 0.75, 1], position=(0.9, 0, 0),
                                               scale=(1.8, 0.04, 0.3), texture="textures/planks.png")],
                rotation=[0, 60 * i, 0]) for i in range(6)]
    wheel = obj("Wheel", [comp("RotateNali", speed=0)], arms, position=[0, 2.6, 0.3], rotation=[90, 0, 0])
    # No collider: it stands among the trees at the field's edge and leaves the navigation mesh alone.
    return obj(name, children=[mesh_part("Post", "cube", WOOD, scale=(0.3, 5.2, 0.3), texture="textures/planks.png"), wheel],
               position=[x, 2.6, z], rotation=[0, yaw, 0])


def write_effect_assets():
    write("templates/MuzzleFlash.json", muzzle_flash())
    write("templates/BulletHit.json", bullet_hit())
    write("templates/BulletMark.json", bullet_mark())
    write("templates/BloodHit.json", blood_hit())
    write("templates/GrenadeLive.json", grenade_live())
    write("templates/GrenadeExplosion.json", grenade_explosion())


# --- clips ----------------------------------------------------------------------------


def swing(path, amplitude, length, phase=0.0, steps=8, axis=0, base=0.0):
    keys = []
    for s in range(steps + 1):
        t = length * s / steps
        angle = base + amplitude * math.sin(2 * math.pi * (s / steps) + phase)
        rot = [0.0, 0.0, 0.0]
        rot[axis] = round(angle, 2)
        keys.append([round(t, 4)] + rot)
    return {"path": path, "rotation": keys}


def gait(length, amplitude, arms_forward=0.0, bob=0.0):
    curves = [swing("Body/ArmL", amplitude, length, 0, base=-arms_forward),
              swing("Body/ArmR", amplitude, length, math.pi, base=-arms_forward),
              swing("Body/LegL", amplitude, length, math.pi),
              swing("Body/LegR", amplitude, length, 0)]
    if bob:
        curves.append({"path": "Body/Torso", "position": [[0, 0, 1.2, 0], [length / 2, 0, 1.2 + bob, 0], [length, 0, 1.2, 0]]})
    return curves


def zombie_clips():
    return {
        "walk": {"length": 1.2, "wrap": "loop", "curves": gait(1.2, 25, arms_forward=70)},
        "run": {"length": 0.6, "wrap": "loop", "curves": gait(0.6, 45, arms_forward=80)},
        "attack1": {"length": 0.8, "wrap": "once", "curves": [
            {"path": "Body/ArmL", "rotation": [[0, -80, 0, 0], [0.3, -150, 0, 0], [0.5, -40, 0, 0], [0.8, -80, 0, 0]]},
            {"path": "Body/ArmR", "rotation": [[0, -80, 0, 0], [0.35, -150, 0, 0], [0.55, -40, 0, 0], [0.8, -80, 0, 0]]}]},
        "attack2": {"length": 1.0, "wrap": "once", "curves": [
            {"path": "Body/ArmR", "rotation": [[0, -70, 0, 0], [0.4, -160, 0, 20], [0.6, -30, 0, -10], [1.0, -70, 0, 0]]},
            {"path": "Body/Head", "rotation": [[0, 0, 0, 0], [0.5, 20, 0, 0], [1.0, 0, 0, 0]]}]},
        "idle": {"length": 2.0, "wrap": "loop", "curves": [swing("Body/Head", 8, 2.0, axis=2), swing("Body/ArmL", 6, 2.0, base=-20),
                                                          swing("Body/ArmR", 6, 2.0, math.pi, base=-20)]},
        "crouch": {"length": 1.5, "wrap": "loop", "curves": [
            {"path": "Body/LegL", "rotation": [[0, -40, 0, 0]]}, {"path": "Body/LegR", "rotation": [[0, -40, 0, 0]]},
            swing("Body/Head", 10, 1.5, axis=1)]},
        "eat1": {"length": 1.0, "wrap": "loop", "curves": [
            {"path": "Body/Head", "rotation": [[0, 30, 0, 0], [0.5, 45, 0, 0], [1.0, 30, 0, 0]]},
            swing("Body/ArmL", 20, 1.0, base=-60), swing("Body/ArmR", 20, 1.0, math.pi, base=-60)]},
        "fallBack": {"length": 0.9, "wrap": "clamp", "curves": [
            {"path": "", "rotation": [[0, 0, 0, 0], [0.5, -60, 0, 0], [0.9, -88, 0, 0]],
             "position": [[0, 0, 0, 0], [0.9, 0, 0.15, -0.3]]}]},
    }


def player_clips():
    rest = [0, 0, 0, 0]
    return {
        "Standing_Aim_Idle": {"length": 3.0, "wrap": "loop", "curves": [
            {"path": "", "position": [[0, 0, 0, 0], [1.5, 0, -0.006, 0], [3.0, 0, 0, 0]]}]},
        "Standing_Fire_One_Shot1": {"length": 0.3, "wrap": "once", "curves": [
            {"path": "", "position": [rest, [0.05, 0, 0.01, -0.05], [0.3, 0, 0, 0]],
             "rotation": [rest, [0.05, -4, 0, 0], [0.3, 0, 0, 0]]}]},
        "Granade_Tos": {"length": 1.4, "wrap": "once", "curves": [
            {"path": "ArmL", "rotation": [[0, 0, -20, 0], [0.5, -120, -20, 0], [0.8, -20, -20, 0], [1.4, 0, -20, 0]]}]},
        # On the camera (at 0.6 above the rig): down to the knees, slumping
        # forward and over; the eye stays well above the ground.
        "Dead_2": {"length": 1.2, "wrap": "clamp", "curves": [
            {"path": "", "position": [[0, 0, 0.6, 0], [1.2, 0, -0.4, 0]], "rotation": [rest, [1.2, 15, 0, 60]]}]},
    }


def body_step(length, drop, bob, sway=0.0, roll=0.0):
    """One stride of the first-person body: lowered by `drop`, bobbing by
    `bob`, swaying sideways by `sway` and rolling by `roll` degrees."""
    return {"length": length, "wrap": "loop", "curves": [
        {"path": "", "position": [[0, 0, -drop, 0], [length / 2, sway, -drop - bob, 0], [length, 0, -drop, 0]],
         "rotation": [[0, 0, 0, roll], [length / 2, 0, 0, -roll], [length, 0, 0, roll]]}]}


def movement_clips():
    """The body clips of LeftMovement: crouching walks and runs each way.
    Positive x plays the "Left" clips, as the movement code names them."""
    return {
        "Crouch_Forward_Aim": body_step(0.9, 0.06, 0.012),
        "Run_Forward_Aim": body_step(0.5, 0.0, 0.03, roll=1.5),
        "Crouch_Backwad_Aim": body_step(1.0, 0.06, 0.01),
        "Run_Backward_Weapon": body_step(0.6, 0.0, 0.025, roll=1.0),
        "Run_Left_Aim0": body_step(0.8, 0.02, 0.012, sway=0.015, roll=2.0),
        "Run_Left_Aim": body_step(0.55, 0.0, 0.025, sway=0.03, roll=3.0),
        "Run_Right_Aim0": body_step(0.8, 0.02, 0.012, sway=-0.015, roll=-2.0),
        "Run_Right_Aim": body_step(0.55, 0.0, 0.025, sway=-0.03, roll=-3.0),
    }


def main():
    write("scenes/GamePlay.json", gameplay_scene())
    for name in ZOMBIES:
        write(f"templates/{name}.json", zombie_template(name))
    for name, clip in {**zombie_clips(), **player_clips(), **movement_clips(), **rifle_clips()}.items():
        write(f"clips/{name}.json", clip)
    write_weapon_assets()
    write_people_assets(write)


if __name__ == "__main__":
    main()
