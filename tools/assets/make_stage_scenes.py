#!/usr/bin/env python3
"""Writes the stage flow's menu scenes under assets/scenes/: the stage menu
"Menu" (main menu, the strip of seven stages with their level grids, the
quit dialog, settings, the weapons and medical-kit stores), the region
loader "Loading" and the results screen "GameOver". The widgets are the
battle scene's builders. The JSON is committed; run this again after
changing the layout:
    python3 tools/assets/make_stage_scenes.py
"""
from controls_screen import controls_screen
from hud_layout_editor import EDITOR_KEEP
from make_battle_scene import (DIM, HUD_BUTTONS, HUD_LABELS, REFERENCE, bind, button, comp, dialog, environment, image,
                               localize, obj, rect, scene_sounds, stretch, text, write)

STAGES = [  # the stage's region, as the strip names it, and its picture (stage 4 is fought in the graveyard)
    ("Farm", "mission1_dusk"), ("Town Square", "mission2_day"), ("Forest Road", "mission1_fog"),
    ("Graveyard", "mission1_night"), ("Industrial Yard", "mission3"), ("Harbour", "mission4"),
    ("Ruins at Night", "mission2_night"),
]
LEVELS_PER_STAGE = 5
# Where the strip's spring puts stage k in the middle (the arrows expect
# these); stage 5 sits between the two arrows' targets.
STRIP_TARGETS = [-242, -725, -1210, -1670, -2125, -2590, -3050]
WEAPONS = [("2", "Rapture", 2000), ("3", "M16", 1000), ("4", "Shotgun", 1500), ("5", "Grenades", 3500),
           ("6", "A400", 2500), ("7", "MP44", 3000), ("8", "Silencer", 5000)]
MEDIC_PACKS = [("1", "Small", 2500, 1), ("2", "Field", 5000, 3), ("3", "Surgeon", 10000, 4)]
GOLD = (1, 0.85, 0.2, 1)
CANVAS = "Canvas"
CONTROLS = f"{CANVAS}/ControlsScreen"  # over the settings panel, which stays open under it
VIEW = f"{CANVAS}/Panels/Main"  # the stage menu's panels, all at the main menu's place on the rig
MENU = f"{VIEW}/Menu"
MC = "MenuController"   # the object holding MenuController
CAMERA_AT = 2000        # the main menu's place on the UI camera rig; the credits sit at 4000


def sprite(name):
    return f"sprites/menu/{name}.png"


def call(operation, argument=None):
    return [bind(MC, "MenuController", operation, argument)]


def tween(prop, start, end, duration=0.5, delay=0.0, curve="EaseOut"):
    return comp("Tween", property=prop, **{"from": list(start)}, to=list(end), duration=duration, startDelay=delay,
                curve=curve, playOnEnable=False)


def group(name, rt, children=(), components=(), active=True, color=(0, 0, 0, 0)):
    """A panel: a rectangle with an image (clear by default, so tweens have an alpha to drive)."""
    return obj(name, [rt, comp("Image", color=list(color))] + list(components), list(children), active=active)


def at(pos, size, anchor=(0.5, 0.5)):
    return rect(anchor, pos, size)


def with_components(o, *components):
    o["components"] += list(components)
    return o


# --- the main menu ----------------------------------------------------------------------

def menu_buttons():
    """The play button with the rest of the main menu's buttons: they leave
    together, sliding down (position) and fading their plate (alpha)."""
    plate = image("Plate", [0, 0, 0, 0.35], rt=at((0, 170), (900, 220)))
    row = [button("Play", call("playMethod"), label="Play", rt=at((0, 110), (340, 86))),
           button("Store", call("storeButtonMethod"), label="Weapons", rt=at((-300, 210), (260, 70))),
           button("Medkits", call("healthButtonMethod"), label="Medkits", rt=at((0, 210), (260, 70))),
           button("Settings", call("settingMethod"), label="Settings", rt=at((300, 210), (260, 70)))]
    corner = [
        with_components(button("ScreenMenus", [bind(f"{MENU}/PlayButton/ScreenMenus", "ScreenMenusLink", "Open")],
                               label="Missions", rt=rect((0, 0), (24, 24), (250, 60))), comp("ScreenMenusLink")),
        button("RemoveAds", [], label="Remove Ads", rt=rect((0, 1), (24, -24), (250, 60))),
        button("Credits", [bind(f"{CANVAS}/CameraUI", "Tween", "PlayForward")], label="Credits",
               rt=rect((1, 1), (-24, -24), (250, 60))),
        group("Tip", rect((0.5, 1), (0, -24), (620, 56)), [
            text("Text", "Win a level to open the next one of its stage.", size=22, rt=stretch(8)),
            button("Close", call("close"), label="x", rt=rect((1, 0.5), (-6, 0), (44, 44)))], color=DIM),
    ]
    return group("PlayButton", at((0, 0), REFERENCE), [plate, *row, *corner],
                 [tween("Position", (0, 0), (0, 720)), tween("Alpha", (0, 0), (0, 0))])


def main_menu():
    logo = group("Logo", at((0, -170), (520, 230)), [
        image("Picture", [1, 1, 1, 1], sprite=sprite("logo"), rt=at((0, -30), (150, 150))),
        text("Title", "GRIMFIELD", size=60, color=(0.95, 0.92, 0.85, 1), rt=at((0, 80), (520, 70))),
        text("Subtitle", "Stages", size=28, color=GOLD, rt=at((0, 120), (520, 36)))],
        [tween("Scale", (1, 1), (0.6, 0.6)), tween("Position", (0, -170), (0, -520))])
    return obj("Menu", [at((0, 0), REFERENCE)], [logo, menu_buttons()])


def points_balance():
    """Over every panel, the stores' dimmed backdrop included."""
    return [text("PointsCaption", "Points", size=24, rt=rect((1, 0), (-30, 8), (200, 30)), align="MiddleRight"),
            text("Points", "0", size=32, color=GOLD, rt=rect((1, 0), (-30, 36), (260, 44)), align="MiddleRight")]


def credits_panel():
    return obj("Credits", [at((2 * CAMERA_AT, 0), REFERENCE)], [
        text("Heading", "Credits", size=48, rt=at((0, -200), (800, 70))),
        text("Body", "Made with Grimfield's own engine and tools.", size=28, rt=at((0, -60), (900, 50))),
        button("Back", call("backToRegionMethod"), label="Back", rt=at((0, 160), (260, 70)))])


# --- the stage strip and the level grids ----------------------------------------------------

def stage_button(k, name, picture):
    return button(str(k), call("levelmethod"), sprite=sprite(picture), rt=at((-STRIP_TARGETS[k - 1], 0), (380, 200)),
                  children=[text("Caption", f"Stage {k}: {name}", size=26, rt=rect((0.5, 1), (0, 0), (380, 40),
                                                                                       pivot=(0.5, 0)))])


def strip():
    content = obj("Strip", [at((STRIP_TARGETS[0], 0), (3600, 220)), comp("ScrollSpring", target=[STRIP_TARGETS[0], 0],
                                                                           strength=6)],
                  [stage_button(k, name, pic) for k, (name, pic) in enumerate(STAGES, start=1)])
    return obj("LevelsScrollView", [at((0, -120), (1280, 260)), comp("Image", color=[0, 0, 0, 0]),
                                    comp("ScrollView", content=f"{VIEW}/LevelsPanel/LevelsScrollView/Strip")], [content])


def level_grid(stage):
    path = f"{VIEW}/Grid{stage}"
    cells = []
    for n in range(1, LEVELS_PER_STAGE + 1):
        # In the cell's lower corner, clear of the number, which showed through the shackle.
        lock = [image("Lock", [1, 1, 1, 1], sprite=sprite("lock"), rt=at((36, 24), (50, 50)))] if n > 1 else []
        cells.append(button(str(n), call(f"levelMissionsMethod0{stage}"), sprite=sprite("level_normal"),
                            rt=at((-280 + 140 * (n - 1), 0), (116, 100)),
                            children=[text("Number", str(n), size=40), *lock]))
    close = button("Close", call("backToLevels"), label="x", rt=rect((1, 0), (0, -10), (44, 44)))
    # Every grid is up but below the screen until its tween slides it in.
    return group(f"Grid{stage}", at((0, 620), (760, 130)), cells + [close],
                 [tween("Position", (0, 620), (0, 210), duration=0.6)], color=DIM), \
        [f"{path}/{n}/Lock" for n in range(2, LEVELS_PER_STAGE + 1)]


def levels_panel():
    arrows = [button("Previous", call("previousMethod"), label="<", rt=at((-590, -120), (80, 120))),
              button("Next", call("nextMethod"), label=">", rt=at((590, -120), (80, 120)))]
    return group("LevelsPanel", at((0, 0), REFERENCE), [
        text("MissionLabel", "Choose a stage, then a level", size=36, rt=at((0, -310), (900, 56))),
        strip(), *arrows,
        button("Back", call("backToMenuMethod"), label="Back", rt=rect((0, 1), (24, -24), (200, 64)))],
        [tween("Position", (0, 720), (0, 0), duration=0.5)], active=False)


# --- dialogs, settings and the stores ----------------------------------------------------------

def quit_dialog():
    return dialog("QuitPanel", "Quit the game?", [("Yes", call("yesMethod")), ("No", call("noMethon"))])


def map_button(name, on_name, off_name, label, x):
    return button(name, call("mapSettingMethod"), rt=at((x, 60), (200, 70)), children=[
        image(on_name, [0.3, 0.8, 0.4, 1], sprite="sprites/button.png", rt=stretch()),
        image(off_name, [0.35, 0.35, 0.35, 1], sprite="sprites/button.png", rt=stretch()),
        text("Label", label, size=28, rt=stretch())])


def settings_panel():
    path = f"{VIEW}/SettingsPanel/Sensitivity"
    slider = obj("Sensitivity", [at((0, -60), (420, 28)),
                                 comp("Image", color=[0.15, 0.15, 0.15, 0.9], sprite="sprites/health_bar_back.png"),
                                 comp("Slider", minValue=0, maxValue=1, value=0.2, fillImage=f"{path}/Fill",
                                      handleRect=f"{path}/Handle", onValueChanged=call("rotationSenstivitySliderMethod"))], [
        image("Fill", [0.9, 0.75, 0.2, 1], sprite="sprites/health_bar.png", rt=stretch()),
        obj("Handle", [comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[44, 44]),
                       comp("Image", sprite="sprites/joystick_knob.png")])])
    links = [("More Games", "moreGamesMethod"), ("Developer", "moreGameMethod"), ("Rate Us", "rateUsMethod"),
             ("Dead Harbour", "otherGame1Method"), ("Night Convoy", "otherGame2Method")]
    link_row = [button(op, call(op), rt=at((-400 + 200 * i, 170), (190, 56)), children=[text("Label", label, size=22, rt=stretch())])
                for i, (label, op) in enumerate(links)]
    return group("SettingsPanel", at((0, 30), (1040, 500)), [
        text("Heading", "Settings", size=44, rt=at((0, -200), (600, 60))),
        text("SensitivityLabel", "Aim sensitivity", size=26, rt=at((0, -105), (500, 40))),
        slider,
        text("MapLabel", "Mini-map", size=26, rt=at((0, 10), (500, 40))),
        map_button("MapOnButton", "Map01On", "Map01Off", "On", -110),
        map_button("MapOffButton", "Map02On", "Map02Off", "Off", 110),
        *link_row,
        with_components(button("Controls", [bind(CONTROLS, "ActiveSwitch", "Show")], label="Controls",
                               rt=at((-400, -200), (200, 56))), comp("Buttons_Handler", btn_Name="controls")),
        button("Close", call("settingMethod"), label="x", rt=rect((1, 0), (-10, 10), (56, 56)))],
        [tween("Scale", (0.2, 0.2), (1, 1), duration=0.4), tween("Alpha", (0, 0), (0.85, 0.85), duration=0.4)],
        active=False, color=(0.05, 0.05, 0.06, 0))


def offer(name, operation, title, price, y, width=440):
    return button(name, call(operation), rt=at((0, y), (width, 58)), children=[
        text("Title", title, size=26, rt=rect((0, 0.5), (16, 0), (300, 40)), align="MiddleLeft"),
        text("Owned", "Owned", size=24, color=(0.5, 1, 0.5, 1), active=False, rt=rect((1, 0.5), (-16, 0), (160, 40)),
             align="MiddleRight"),
        text("Price", str(price), size=24, color=GOLD, rt=rect((1, 0.5), (-16, 0), (160, 40)), align="MiddleRight")])


def weapons_list():
    offers = [offer(name, "weaponsStoreMethod", title, price, -210 + 66 * i) for i, (name, title, price) in enumerate(WEAPONS)]
    # Dimmed further while the coin panel is up.
    return group("StoreWeaponsPanel", at((-1400, 30), (480, 500)), offers,
                 [tween("Position", (-1400, 30), (-300, 30)), tween("Alpha", (0.55, 0.55), (0.15, 0.15))], color=DIM)


def medic_list():
    offers = []
    for i, (name, title, price, kits) in enumerate(MEDIC_PACKS):
        o = offer(name, "medicKitMethod", f"{title} ({kits} kit{'s' if kits > 1 else ''})", price, -120 + 90 * i)
        o["children"].append(text("Bought", "Bought", size=22, color=(0.5, 1, 0.5, 1), active=False,
                                  rt=rect((0.5, 1), (0, 0), (200, 28), pivot=(0.5, 0))))
        offers.append(o)
    # It waits below the screen, not to its right, where the credits slide
    # would show it.
    return group("StoreMedicPanel", at((300, 800), (480, 500)), offers,
                 [tween("Position", (300, 800), (300, 30), delay=0.15), tween("Alpha", (0.55, 0.55), (0.15, 0.15))],
                 color=DIM)


def popup(name, message, close_op, more=()):
    return dialog(name, "Not enough points", [("Close", call(close_op)), *more],
                  extra=[text("Message", message, size=26, rt=rect((0.5, 0), (0, 110), (500, 80)))])


def stores():
    store_panel = group("StorePanel", at((0, 0), REFERENCE), [
        text("Heading", "Weapons and medical packs", size=40, rt=at((0, -310), (900, 56))),
        weapons_list(),
        button("Back", call("backToMenuFromStore"), label="Back", rt=rect((0, 1), (24, -24), (200, 64))),
        with_components(button("GetCoins", call("getCoinsMethod"), label="Get Points",
                               rt=rect((1, 1), (-24, -24), (240, 64))), tween("Alpha", (0.85, 0.85), (0, 0)))],
        active=False)
    health_panel = group("HealthPanel", at((0, 0), REFERENCE), [
        text("Heading", "Medical packs", size=40, rt=at((0, -310), (900, 56))),
        text("PointsCaption", "Points to spend", size=28, rt=at((-300, -60), (400, 40))),
        text("Points", "0", size=64, color=GOLD, rt=at((-300, 10), (400, 80))),
        button("Back", call("backToMenuFromHealth"), label="Back", rt=rect((0, 1), (24, -24), (200, 64)))], active=False)
    coins = group("PurchaseCoinsPanel", at((0, 0), (640, 360)), [
        text("Heading", "Points", size=40, rt=at((0, -120), (600, 56))),
        text("Body", "Points are won in battle: every battle's score is added.", size=24, rt=at((0, -20), (600, 80))),
        button("Back", call("backToStoreFromPurchase"), label="Back", rt=at((0, 110), (220, 64)))],
        [tween("Alpha", (0, 0), (0.95, 0.95), duration=0.4), tween("Scale", (0.3, 0.3), (1, 1), duration=0.4)],
        active=False, color=(0.08, 0.08, 0.1, 0))
    return [image("StoreBG", [0, 0, 0, 0], rt=stretch(), extra=[tween("Alpha", (0, 0), (0.7, 0.7))]),
            store_panel, health_panel, medic_list(), coins,
            popup("PopUp", "Win more battles for this weapon.", "closePopUp", [("Get Points", call("getCoinsMethod"))]),
            popup("Popup_m", "Win more battles for this pack.", "closePopUpm")]


# --- the words of the stage flow ---------------------------------------------------------------

# English as the scenes have it -> text members (labels) and button members.
STAGE_LABELS = {
    **HUD_LABELS, "Stages": "stages", "Win a level to open the next one of its stage.": "stageTip",
    "Choose a stage, then a level": "chooseStage",
    **{f"Stage {k}: {name}": f"stage{k}" for k, (name, _) in enumerate(STAGES, start=1)},
    "Settings": "setting", "Aim sensitivity": "sensitivity", "Mini-map": "miniMap", "On": "on", "Off": "off",
    "Weapons and medical packs": "stageStore", "Owned": "owned", "Bought": "bought", "Medical packs": "medicalPacks",
    "Points to spend": "pointsToSpend", "Points": "points",
    "Points are won in battle: every battle's score is added.": "pointsHow", "Not enough points": "notEnoughPoints",
    "Win more battles for this weapon.": "moreBattlesWeapon", "Win more battles for this pack.": "moreBattlesPack",
    "Credits": "credits", "Made with Grimfield's own engine and tools.": "creditsBody", "Quit the game?": "quitGame",
    **{f"{title} ({kits} kit{'s' if kits > 1 else ''})": f"pack{title}" for _, title, _, kits in MEDIC_PACKS},
    "Score": "score", "New high score!": "newHighScore", "Score milestone": "scoreMilestone",
    "Level milestone": "levelMilestone",
}
STAGE_BUTTONS = {
    **HUD_BUTTONS, "Play": "play", "Weapons": "weapons", "Medkits": "medikit", "Settings": "setting",
    "Missions": "missions", "Remove Ads": "removeAds", "Credits": "credits", "Back": "back", "Get Points": "getPoints",
    "Close": "close", "Yes": "yes", "No": "no", "More Games": "more", "Developer": "developer", "Rate Us": "rate",
}
# The game's name, the guns' model names, the other games' names and the close cross.
STAGE_KEEP = {"GRIMFIELD", "x", "Dead Harbour", "Night Convoy", *(title for _, title, _ in WEAPONS)} | EDITOR_KEEP


def localized(scene):
    for o in scene["objects"]:
        localize(o, STAGE_LABELS, STAGE_BUTTONS, STAGE_KEEP)
    return scene


# --- the whole scene ----------------------------------------------------------------------------

def menu_controller(locks):
    weapons = {f"weapon0{i}Labels": [f"{VIEW}/StorePanel/StoreWeaponsPanel/{name}/Owned",
                                     f"{VIEW}/StorePanel/StoreWeaponsPanel/{name}/Price"]
               for i, (name, _, _) in enumerate(WEAPONS, start=1)}
    lock_lists = {f"lockSpritesLevels0{s}": locks[s - 1] for s in range(1, len(STAGES) + 1)}
    settings = f"{VIEW}/SettingsPanel"
    return obj(MC, [comp(
        "MenuController", cameraUI=f"{CANVAS}/CameraUI", settingsPanel=settings, levelsPanel=f"{VIEW}/LevelsPanel",
        quitPanel=f"{CANVAS}/QuitPanel", controlsScreen=CONTROLS, menuPanel=MENU, HealthPanel=f"{VIEW}/HealthPanel",
        storePanel=f"{VIEW}/StorePanel", logo=f"{MENU}/Logo", playButton=f"{MENU}/PlayButton",
        missionLabel=f"{VIEW}/LevelsPanel/MissionLabel", levelsBG=f"{VIEW}/LevelsBG", storeBG=f"{VIEW}/StoreBG",
        storeWeaponsPanel=f"{VIEW}/StorePanel/StoreWeaponsPanel", storeMedicPanel=f"{VIEW}/StoreMedicPanel",
        purchaseCoinsPanel=f"{VIEW}/PurchaseCoinsPanel", getCoinsButton=f"{VIEW}/StorePanel/GetCoins",
        popUp=f"{VIEW}/PopUp", popup_m=f"{VIEW}/Popup_m", removeAdsButton=f"{MENU}/PlayButton/RemoveAds",
        levelsScrollView=f"{VIEW}/LevelsPanel/LevelsScrollView",
        MissionsPanels=[f"{VIEW}/Grid{s}" for s in range(1, len(STAGES) + 1)], levelToLoad="Loading",
        rotationSenstivitySlider=f"{settings}/Sensitivity", map01On=f"{settings}/MapOnButton/Map01On",
        map01Off=f"{settings}/MapOnButton/Map01Off", map02On=f"{settings}/MapOffButton/Map02On",
        map02Off=f"{settings}/MapOffButton/Map02Off", pointsLabel=f"{VIEW}/Points",
        healthLabel=f"{VIEW}/HealthPanel/Points", test=f"{MENU}/PlayButton/Tip",
        h1=f"{VIEW}/StoreMedicPanel/1/Bought", h2=f"{VIEW}/StoreMedicPanel/2/Bought",
        h3=f"{VIEW}/StoreMedicPanel/3/Bought", **lock_lists, **weapons)])


def backdrop():
    camera = obj("Camera", [comp("Camera", fieldOfView=55, nearClipPlane=0.1, farClipPlane=300,
                                 backgroundColor=[0.10, 0.09, 0.11, 1])], tag="MainCamera", position=[0, 2, -6])
    return [environment(), camera]


def menu_scene():
    grids, locks = zip(*(level_grid(s) for s in range(1, len(STAGES) + 1)))
    main = obj("Main", [at((CAMERA_AT, 0), REFERENCE)], [
        image("LevelsBG", [0, 0, 0, 0], rt=at((0, 0), (1600, 900)), extra=[tween("Alpha", (0, 0), (0.6, 0.6))]),
        main_menu(), levels_panel(), *grids, settings_panel(), *stores(), *points_balance()])
    panels = obj("Panels", [at((-CAMERA_AT, 0), REFERENCE)], [main, credits_panel()])
    rig = obj("CameraUI", [at((CAMERA_AT, 0), (0, 0)), comp("UICameraRig", view=f"{CANVAS}/Panels"),
                           tween("Position", (CAMERA_AT, 0), (2 * CAMERA_AT, 0), duration=1)])
    canvas = obj(CANVAS, [comp("Canvas", referenceResolution=REFERENCE, matchWidthOrHeight=1)],
                 [image("Shade", [0.06, 0.05, 0.07, 0.6], rt=stretch()), panels, rig, quit_dialog(),
                  controls_screen(CONTROLS)])
    sound = scene_sounds()[0]  # the stage menus' sound controller, "SoundController"
    return {"objects": [sound, *backdrop(), canvas, menu_controller(list(locks))]}


def loading_scene():
    bar = obj("Bar", [rect((0.5, 1), (0, -110), (640, 24))], [
        image("Back", [0.2, 0.2, 0.2, 1], sprite="sprites/health_bar_back.png", rt=stretch()),
        image("Fill", [0.9, 0.75, 0.2, 1], fill=0.0, sprite="sprites/health_bar.png", rt=stretch())])
    canvas = obj(CANVAS, [comp("Canvas", referenceResolution=REFERENCE, matchWidthOrHeight=1)], [
        image("Picture", [0.55, 0.55, 0.6, 1], sprite=sprite("mission1_night"), rt=stretch()),
        image("Shade", [0, 0, 0, 0.45], rt=stretch()),
        text("Title", "Loading...", size=44, rt=at((0, 0), (600, 80))), bar])
    return {"objects": [obj("Loader", [comp("Loading", levelToLoad="GamePlayRegion01",
                                            progressBar=f"{CANVAS}/Bar/Fill")]), *backdrop(), canvas]}


def results_scene():
    c = f"{CANVAS}/Results"
    go = lambda op: [bind(CANVAS, "GameOverController", op)]
    banner = lambda name, caption: group(name, at((0, 0), (420, 64)), [
        text("Caption", caption, size=24, rt=rect((0, 0.5), (16, 0), (260, 40)), align="MiddleLeft"),
        text("Value", "", size=30, color=GOLD, rt=rect((1, 0.5), (-16, 0), (120, 40)), align="MiddleRight")],
        active=False, color=DIM)
    score_banner, level_banner = banner("ScoreMilestone", "Score milestone"), banner("LevelMilestone", "Level milestone")
    score_banner["components"][0]["anchoredPosition"] = [-230, 120]
    level_banner["components"][0]["anchoredPosition"] = [230, 120]
    results = obj("Results", [stretch()], [
        text("MissionComplete", "Mission Complete", size=64, color=(0.5, 1, 0.5, 1), active=False, rt=at((0, -220), (900, 80))),
        text("MissionFailed", "Mission Failed", size=64, color=(1, 0.4, 0.35, 1), active=False, rt=at((0, -220), (900, 80))),
        text("ScoreLabel", "Score", size=32, rt=at((0, -120), (300, 44))),
        text("ScoreValue", "0", size=56, color=GOLD, rt=at((0, -60), (300, 70))),
        text("HighScore", "New high score!", size=30, color=(1, 0.9, 0.4, 1), active=False, rt=at((0, 10), (500, 44))),
        score_banner, level_banner,
        button("Restart", go("restartMethod"), label="Restart", rt=at((-320, 250), (260, 76))),
        button("Next", go("nexttMethod"), label="Next", active=False, rt=at((0, 250), (260, 76))),
        button("MainMenu", go("mainMenuMethod"), label="Main Menu", rt=at((320, 250), (260, 76)))])
    canvas = obj(CANVAS, [comp("Canvas", referenceResolution=REFERENCE, matchWidthOrHeight=1), comp(
        "GameOverController", missionCompleteLabel=f"{c}/MissionComplete", missionFailedLabel=f"{c}/MissionFailed",
        nextButton=f"{c}/Next", highScoreLabe=f"{c}/HighScore", acheivmentScore=f"{c}/ScoreMilestone",
        acheivmentLevel=f"{c}/LevelMilestone", scoreValue=f"{c}/ScoreValue",
        acheivmentScoreLabel=f"{c}/ScoreMilestone/Value", acheivmentLevelLabel=f"{c}/LevelMilestone/Value")],
        [image("Picture", [0.35, 0.35, 0.4, 1], sprite=sprite("mission2_night"), rt=stretch()),
         image("Shade", [0, 0, 0, 0.55], rt=stretch()), results])
    return {"objects": [*backdrop(), canvas]}


def main():
    write("scenes/Menu.json", localized(menu_scene()))
    write("scenes/Loading.json", localized(loading_scene()))
    write("scenes/GameOver.json", localized(results_scene()))


if __name__ == "__main__":
    main()
