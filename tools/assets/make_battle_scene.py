#!/usr/bin/env python3
"""Writes the battle scene "GamePlay", its zombie templates and the clips
they play, under assets/. The JSON is committed; run this again after
changing the layout:  python3 tools/assets/make_battle_scene.py
and bake its navigation mesh again:  build/grimfield_navbake GamePlay
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# --- small builders ------------------------------------------------------------


def obj(name, components=(), children=(), **members):
    o = {"name": name}
    o.update(members)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def material(color, shader="Standard", texture=None):
    m = {"shader": shader, "color": color}
    if texture:
        m["mainTexture"] = texture
    return m


def box_mesh(name, size, color, position=(0, 0, 0), rotation=None):
    members = {"position": list(position), "scale": list(size)}
    if rotation:
        members["rotation"] = list(rotation)
    return obj(name, [comp("MeshRenderer", mesh="cube", material=material(color))], **members)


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


def mesh_part(name, mesh, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, texture=None, tiling=None,
              shader="Standard"):
    """An object that only draws: one of the game's meshes (tools/art) or a built-in shape."""
    m = material(color, shader, texture)
    if tiling:
        m["mainTextureScale"] = list(tiling)
    members = {"position": list(position), "scale": list(scale)}
    if rotation:
        members["rotation"] = list(rotation)
    return obj(name, [comp("MeshRenderer", mesh=mesh, material=m)], **members)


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
             tree("Tree3", 10, -22), tree("Tree4", -9, -17)]
    return obj("Village", children=parts)


def environment():
    """The sun, the ambient light, the fog and the sky."""
    return obj("Environment", [comp("RenderSettings", ambientSkyColor=[0.50, 0.54, 0.60, 1],
                                    ambientGroundColor=[0.28, 0.25, 0.20, 1], fog=True, fogColor=HAZE,
                                    fogStartDistance=18, fogEndDistance=110, skyTexture="textures/sky.png")],
               [obj("Sun", [comp("Light", color=[1.0, 0.90, 0.75, 1], intensity=0.85)], rotation=[40, -60, 0])])


# --- spawn and start points ------------------------------------------------------

SPAWNS = [(20 + 2 * i, 72 * i) for i in range(5)]  # (distance from the player, degrees)


def spawn_points():
    points = []
    for i, (r, a) in enumerate(SPAWNS):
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

SKIN = [0.86, 0.68, 0.55, 1]
SLEEVE = [0.25, 0.30, 0.22, 1]
GUN = [0.12, 0.12, 0.13, 1]

# Where the first-person rifle sits under the camera's body: its grip, and
# the handguard that the left hand holds (body space, scene units).
RIFLE_GRIP = (0.2, -0.27, 0.52)
RIFLE_HANDGUARD = (0.18, -0.26, 0.82)
RIFLE_YAW = -4  # toward the middle of the view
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
    """The rifle the player sees; the rifle's logic lives on objects of its own."""
    return mesh_part("RifleModel", "fp_rifle", [1, 1, 1, 1], position=RIFLE_GRIP, rotation=(0, RIFLE_YAW, 0))


def first_person_view():
    return [rifle_model(),
            first_person_arm("ArmR", (0.34, -0.48, 0.16), RIFLE_GRIP, "fp_arm_right"),
            first_person_arm("ArmL", (-0.06, -0.5, 0.42), RIFLE_HANDGUARD, "fp_arm_left", ARM_L_REST_YAW)]


def player_rig():
    body = obj("Body", [comp("ClipPlayer", clips=["Standing_Aim_Idle", "Standing_Fire_One_Shot1", "Granade_Tos", "Dead_2"],
                             defaultClip="Standing_Aim_Idle")], first_person_view() + [
        obj("Laser", [comp("LaserScript", laserTexture="textures/laser.png", rayDistance=600, laserCircle="Player_Controller/Camera/Body/Laser/Dot")],
            [mesh_part("Dot", "sphere", [1, 0.1, 0.1, 1], scale=(0.06, 0.01, 0.06), shader="Unlit")],
            position=[0.17, -0.3, 0.95]),
    ], position=[0, 0, 0])
    camera = obj("Camera", [
        comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=300, backgroundColor=HAZE),
        comp("Camera_CrossAlerter", ref_crossHair="Canvas/Crosshair"),
        comp("AudioListener"),
    ], [body], tag="MainCamera", position=[0, 0.6, 0])
    return obj("Player_Controller", [
        comp("Player_Controller", MainPlayer_animation="Player_Controller/Camera/Body"),
        comp("CapsuleCollider", radius=0.35, height=1.8, center=[0, -0.1, 0]),
    ], [camera, obj("Zombies_Target", position=[0, -1, 0])], position=[0, 1, 0])


# --- the HUD ---------------------------------------------------------------------


def text(name, value="", size=28, color=(1, 1, 1, 1), active=True):
    return obj(name, [comp("Text", text=value, fontSize=size, color=list(color))], active=active)


def image(name, color, fill=1.0, sprite=None, active=True, extra=()):
    c = comp("Image", color=list(color), fillAmount=fill)
    if sprite:
        c["sprite"] = sprite
    return obj(name, [c] + list(extra), active=active)


def button(name, bindings, active=True, sprite=None):
    return obj(name, [comp("Image", color=[1, 1, 1, 0.85], sprite=sprite or "sprites/button.png"),
                      comp("Button", onClick=bindings)], active=active)


def bind(target, component, operation, argument=None):
    b = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def canvas():
    return obj("Canvas", [comp("GamePlayCanvasPanel", ref_gameStatusPanel=["Canvas/PauseDialog", "Canvas/WinDialog", "Canvas/LossDialog"],
                               ref_healthText="Canvas/MedkitCount")], [
        text("KillText", size=30),
        obj("HealthBar", children=[image("Back", [0.15, 0.02, 0.02, 0.8]),
                                   image("Fill", [0.85, 0.1, 0.1, 1], sprite="sprites/health_bar.png")]),
        image("Crosshair", [0, 1, 0, 1], sprite="sprites/crosshair.png"),
        obj("DamageSplash", [comp("Image", color=[0.8, 0, 0, 0.6], sprite="sprites/damage_splash.png"),
                             comp("DamageSplash", rf_imgs=["Canvas/DamageSplash"])], active=False),
        button("FireButton", [bind("Player_Controller", "Player_Controller", "fakeFire"),
                              bind("Player_Controller", "Player_Controller", "Btn_Fire_Anim")], sprite="sprites/fire.png"),
        button("GrenadeButton", [bind("Player_Controller", "Player_Controller", "Btn_FireGernade")], sprite="sprites/grenade.png"),
        button("MedkitButton", [bind("Canvas", "GamePlayCanvasPanel", "consume_Health")], sprite="sprites/medkit.png"),
        text("MedkitCount", "1", size=24),
        obj("Joysticks", active=False),
        obj("PauseDialog", active=False),
        obj("WinDialog", active=False),
        obj("LossDialog", active=False),
        obj("Tutorial1", children=[text("Hint", "Drag the left stick to move, the right one to aim.", size=24),
                                   button("Next", [bind("Tutorial", "Tutorial_Game", "show_tutorial2")])]),
        obj("Tutorial2", children=[text("Hint", "Tap FIRE when the crosshair turns red.", size=24)], active=False),
        text("StoryText", size=34),
        button("SkipButton", [bind("Tutorial", "Tutorial_Game", "skipTutorials")], active=False),
        image("FadeImage", [0, 0, 0, 1]),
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
        ref_playerController="Player_Controller",
        player="Player_Controller",
        ref_PlayerAnim="Player_Controller/Camera/Body",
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


def gameplay_scene():
    return {"objects": services() + [environment(), village(), spawn_points(), start_positions(), player_rig(), canvas(),
                                     battle_controller(), bonuses(), tutorial()]}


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
    return [mesh_part("Torso", "zombie_torso", look["cloth"], position=(0, 1.2, 0), scale=(0.5, 0.65, 0.28)),
            obj("Head", children=[mesh_part("Mesh", "zombie_head", look["skin"], scale=(0.3, 0.32, 0.3)),
                                  glowing_eyes(0.07, 0.03, 0.15, (0.06, 0.04, 0.02))],
                position=[0, 1.7, 0]),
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
    size, centre = ([0.5, 0.85, 1.2], [0, 0.43, 0]) if dog else ([0.6, 1.85, 0.6], [0, 0.93, 0])
    body = obj("Body", [comp("ClipPlayer", clips=["fallBack"], playAutomatically=False)],
               dog_body(look) if dog else humanoid_body(look))
    return obj(name, [
        comp("BoxCollider", size=size, center=centre),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("NavMeshAgent", speed=1.5, acceleration=8, angularSpeed=360, stoppingDistance=1.0, radius=0.3, height=1.8),
        comp("ClipPlayer", clips=["walk", "run", "attack1", "attack2", "idle", "crouch", "eat1"], defaultClip="idle"),
        comp("EnemyController", enemyMesh=f"{name}/Body", gunAI=f"{name}/Body/Head/Eyes", ref_test=f"{name}/Body/Head"),
    ], [body], tag="Enemy")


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
        "Dead_2": {"length": 1.2, "wrap": "clamp", "curves": [
            {"path": "", "position": [rest, [1.2, 0, -1.0, 0]], "rotation": [rest, [1.2, 30, 0, 70]]}]},
    }


def main():
    write("scenes/GamePlay.json", gameplay_scene())
    for name in ZOMBIES:
        write(f"templates/{name}.json", zombie_template(name))
    for name, clip in {**zombie_clips(), **player_clips()}.items():
        write(f"clips/{name}.json", clip)


if __name__ == "__main__":
    main()
