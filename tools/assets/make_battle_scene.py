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


def solid(name, position, size, color, rotation=None, children=()):
    """A static obstacle: a box collider and its box."""
    members = {"position": list(position)}
    if rotation:
        members["rotation"] = list(rotation)
    return obj(
        name,
        [comp("BoxCollider", size=list(size))],
        [box_mesh("Mesh", size, color)] + list(children),
        **members,
    )


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# --- the village -----------------------------------------------------------------

GRASS = [0.33, 0.45, 0.22, 1]
WALL = [0.62, 0.52, 0.40, 1]
ROOF = [0.45, 0.16, 0.12, 1]
WOOD = [0.42, 0.28, 0.15, 1]
LEAVES = [0.16, 0.36, 0.14, 1]
METAL = [0.30, 0.32, 0.34, 1]


def house(name, x, z, yaw):
    return solid(name, (x, 1.75, z), (5, 3.5, 5), WALL, rotation=(0, yaw, 0),
                 children=[box_mesh("Roof", (5.6, 0.8, 5.6), ROOF, position=(0, 2.15, 0))])


def fence(name, x, z, yaw, length=6):
    return solid(name, (x, 0.5, z), (length, 1, 0.2), WOOD, rotation=(0, yaw, 0))


def barrel(name, x, z):
    return solid(name, (x, 0.5, z), (0.8, 1, 0.8), METAL)


def crate(name, x, z):
    return solid(name, (x, 0.5, z), (1, 1, 1), WOOD)


def tree(name, x, z):
    return solid(name, (x, 1.5, z), (0.4, 3, 0.4), WOOD,
                 children=[box_mesh("Canopy", (2.2, 2.2, 2.2), LEAVES, position=(0, 2.2, 0))])


def village():
    ground = obj("Ground", [
        comp("BoxCollider", size=[80, 1, 80]),
        comp("NavMeshSurface", agentRadius=0.3, agentHeight=1.8, agentMaxClimb=0.4, cellSize=0.3, cellHeight=0.2),
    ], [box_mesh("Mesh", (80, 1, 80), GRASS)], position=[0, -0.5, 0])
    parts = [ground,
             house("House1", 12, 9, 10), house("House2", -11, 13, -20), house("House3", -15, -7, 5),
             house("House4", 5, -16, 30), house("House5", 17, -5, 0), house("House6", -3, 19, 15),
             fence("Fence1", 7, 3, 80), fence("Fence2", -7, -4, 20), fence("Fence3", -2, -9, 95),
             fence("Fence4", 9, -9, 45), barrel("Barrel1", 4, 5), barrel("Barrel2", -5, 3),
             crate("Crate1", 3, -4), crate("Crate2", -3, 6), tree("Tree1", 14, 15), tree("Tree2", -18, 4),
             tree("Tree3", 10, -22), tree("Tree4", -9, -17)]
    return obj("Village", children=parts)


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


def player_rig():
    body = obj("Body", [comp("ClipPlayer", clips=["Standing_Aim_Idle", "Standing_Fire_One_Shot1", "Granade_Tos", "Dead_2"],
                             defaultClip="Standing_Aim_Idle")], [
        obj("Rifle", children=[box_mesh("Stock", (0.08, 0.12, 0.35), GUN, position=(0, 0, -0.1)),
                               box_mesh("Barrel", (0.05, 0.05, 0.6), GUN, position=(0, 0.03, 0.35)),
                               box_mesh("Magazine", (0.05, 0.16, 0.08), GUN, position=(0, -0.1, 0.12))],
            position=[0.22, -0.22, 0.45]),
        obj("ArmR", children=[box_mesh("Sleeve", (0.11, 0.11, 0.45), SLEEVE, position=(0, 0, 0.1)),
                              box_mesh("Hand", (0.09, 0.09, 0.1), SKIN, position=(0, 0, 0.36))],
            position=[0.3, -0.3, 0.2]),
        obj("ArmL", children=[box_mesh("Sleeve", (0.11, 0.11, 0.5), SLEEVE, position=(0, 0, 0.15)),
                              box_mesh("Hand", (0.09, 0.09, 0.1), SKIN, position=(0, 0, 0.44))],
            position=[0.08, -0.32, 0.35], rotation=[0, -20, 0]),
        obj("Laser", [comp("LaserScript", laserTexture="textures/laser.png", rayDistance=600, laserCircle="Player_Controller/Camera/Body/Laser/Dot")],
            [box_mesh("Dot", (0.06, 0.01, 0.06), [1, 0, 0, 1])], position=[0.22, -0.19, 0.8]),
    ], position=[0, 0, 0])
    camera = obj("Camera", [
        comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=300),
        comp("Camera_CrossAlerter", ref_crossHair="Canvas/Crosshair"),
        comp("AudioListener"),
    ], [body], tag="MainCamera", position=[0, 0.6, 0])
    return obj("Player_Controller", [
        comp("Player_Controller", MainPlayer_animation="Player_Controller/Camera/Body"),
        comp("CapsuleCollider", radius=0.35, height=1.8, center=[0, -0.1, 0]),
    ], [camera, obj("Zombies_Target", position=[0, -1, 0])], position=[0, 1, 0])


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


def button(name, bindings, active=True, sprite=None, rt=None, label=None, children=(), **fields):
    kids = list(children)
    if label:
        kids.append(text("Label", label, size=30, rt=stretch()))
    return with_rect(obj(name, [comp("Image", color=BUTTON_TINT, sprite=sprite or "sprites/button.png"),
                                comp("Button", onClick=bindings, **fields)], kids, active=active), rt)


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
    return obj("HealthBar", [rect((0, 0), (120, 36), (320, 28))], [
        image("Back", [0.15, 0.02, 0.02, 0.8], sprite="sprites/health_bar_back.png", rt=stretch()),
        image("Fill", [0.85, 0.1, 0.1, 1], sprite="sprites/health_bar.png", rt=stretch())])


def battle_buttons():
    return [
        button("PauseButton", [bind("Canvas", "GamePlayCanvasPanel", "ButtonClicked", "Pause")], sprite="sprites/pause.png",
               rt=rect((0, 0), (20, 20), (80, 80)), gamepadButton="Start"),
        button("MedkitButton", [bind("Canvas", "GamePlayCanvasPanel", "consume_Health")], sprite="sprites/medkit.png",
               rt=rect((1, 0), (-20, 20), (90, 90))),
        text("MedkitCount", "1", size=24, rt=rect((1, 0), (-20, 112), (90, 30))),
        button("GrenadeButton", [bind("Player_Controller", "Player_Controller", "Btn_FireGernade")],
               sprite="sprites/grenade.png", rt=rect((1, 1), (-230, -50), (110, 110)), shortcut="G", gamepadButton="North"),
        button("FireButton", [bind("Player_Controller", "Player_Controller", "fakeFire"),
                              bind("Player_Controller", "Player_Controller", "Btn_Fire_Anim")], sprite="sprites/fire.png",
               rt=rect((1, 1), (-50, -50), (160, 160)), shortcut="Space", gamepadButton="RightShoulder"),
    ]


def tutorial_widgets():
    return [
        obj("Tutorial1", [rect((0.5, 1), (0, -40), (900, 130))], [
            text("Hint", "Drag the left stick to move, the right one to aim.", size=24, rt=rect((0.5, 0), (0, 0), (900, 50))),
            button("Next", [bind("Tutorial", "Tutorial_Game", "show_tutorial2")], label="Next",
                   rt=rect((0.5, 1), (0, 0), (200, 64)))]),
        obj("Tutorial2", [rect((0.5, 1), (0, -40), (900, 130))],
            [text("Hint", "Tap FIRE when the crosshair turns red.", size=24, rt=rect((0.5, 0), (0, 0), (900, 50)))],
            active=False),
        text("StoryText", size=34, rt=rect((0.5, 0.5), (0, -160), (1000, 120))),
        button("SkipButton", [bind("Tutorial", "Tutorial_Game", "skipTutorials")], active=False, label="Skip",
               rt=rect((1, 1), (-40, -230), (180, 64))),
    ]


def canvas():
    return obj("Canvas", [
        comp("Canvas", referenceResolution=REFERENCE, matchWidthOrHeight=1),
        comp("GamePlayCanvasPanel", ref_gameStatusPanel=["Canvas/PauseDialog", "Canvas/WinDialog", "Canvas/LossDialog"],
             ref_healthText="Canvas/MedkitCount", ref_LoadingScreen="Canvas/LoadingScreen"),
        comp("Game_Play_UI", GamePauseDialouge="Canvas/PauseDialog", GameFailedDialouge="Canvas/LossDialog",
             GameCompleteDialouge="Canvas/WinDialog", LoadingScreen="Canvas/LoadingScreen"),
        comp("UI_Controller"),
        comp("Next_Level"),
    ], [
        obj("DamageSplash", [stretch(), comp("Image", color=[0.8, 0, 0, 0.6], sprite="sprites/damage_splash.png"),
                             comp("DamageSplash", rf_imgs=["Canvas/DamageSplash"])], active=False),
        text("KillText", size=30, rt=rect((0.5, 0), (0, 20), (420, 50))),
        health_bar(),
        image("Crosshair", [0, 1, 0, 1], sprite="sprites/crosshair.png", rt=rect((0.5, 0.5), (0, 0), (64, 64))),
        *battle_buttons(),
        obj("Joysticks", [stretch()], active=False),
        helping_hand(),
        *tutorial_widgets(),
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


def gameplay_scene():
    return {"objects": services() + [village(), spawn_points(), start_positions(), player_rig(), canvas(),
                                     battle_controller(), bonuses(), tutorial()]}


# --- zombies -----------------------------------------------------------------------

ZOMBIE_LOOKS = {
    "MaleZombie": dict(skin=[0.45, 0.58, 0.40, 1], cloth=[0.30, 0.25, 0.45, 1], dog=False),
    "Zombie_3": dict(skin=[0.55, 0.55, 0.42, 1], cloth=[0.55, 0.20, 0.18, 1], dog=False),
    "zdog_fbx": dict(skin=[0.35, 0.30, 0.25, 1], cloth=[0.25, 0.20, 0.17, 1], dog=True),
    "Zombie_4": dict(skin=[0.42, 0.38, 0.36, 1], cloth=[0.30, 0.28, 0.30, 1], dog=True),
}
EYES = [1, 0.1, 0.05, 1]


def limb(name, position, length, thickness, color):
    return obj(name, children=[box_mesh("Mesh", (thickness, length, thickness), color, position=(0, -length / 2, 0))],
               position=list(position))


def humanoid_body(look):
    return [box_mesh("Torso", (0.5, 0.65, 0.28), look["cloth"], position=(0, 1.2, 0)),
            obj("Head", children=[box_mesh("Mesh", (0.3, 0.32, 0.3), look["skin"]),
                                  obj("Eyes", children=[box_mesh("L", (0.06, 0.04, 0.02), EYES, position=(-0.07, 0.03, 0.15)),
                                                        box_mesh("R", (0.06, 0.04, 0.02), EYES, position=(0.07, 0.03, 0.15))])],
                position=[0, 1.7, 0]),
            limb("ArmL", (-0.33, 1.5, 0), 0.65, 0.14, look["skin"]), limb("ArmR", (0.33, 1.5, 0), 0.65, 0.14, look["skin"]),
            limb("LegL", (-0.13, 0.87, 0), 0.87, 0.18, look["cloth"]), limb("LegR", (0.13, 0.87, 0), 0.87, 0.18, look["cloth"])]


def dog_body(look):
    # The front legs take the arms' names, so every clip serves both kinds.
    return [box_mesh("Torso", (0.36, 0.36, 0.95), look["skin"], position=(0, 0.58, 0)),
            obj("Head", children=[box_mesh("Mesh", (0.26, 0.24, 0.36), look["skin"]),
                                  obj("Eyes", children=[box_mesh("L", (0.05, 0.03, 0.02), EYES, position=(-0.07, 0.05, 0.18)),
                                                        box_mesh("R", (0.05, 0.03, 0.02), EYES, position=(0.07, 0.05, 0.18))])],
                position=[0, 0.72, 0.55]),
            limb("ArmL", (-0.13, 0.45, 0.35), 0.45, 0.1, look["cloth"]), limb("ArmR", (0.13, 0.45, 0.35), 0.45, 0.1, look["cloth"]),
            limb("LegL", (-0.13, 0.45, -0.35), 0.45, 0.1, look["cloth"]), limb("LegR", (0.13, 0.45, -0.35), 0.45, 0.1, look["cloth"])]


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
