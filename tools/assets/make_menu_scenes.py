#!/usr/bin/env python3
"""Writes the scenes of the screen-stack menus under assets/scenes/: the
splash "Splash" and the menu scene "Main_MenuS" (main menu, mission and
level selection, store, coin packs, the top bar and the dialogs). The JSON
is committed; run this again after changing the layout:
    python3 tools/assets/make_menu_scenes.py
The widgets, dialogs, services and village pieces are the battle scene's
own builders, so both flows look alike.
"""
from controls_screen import controls_screen
from hud_layout_editor import EDITOR_KEEP
from make_battle_scene import (DIM, GRASS, HUD_LABELS, REFERENCE, bind, button, comp, dialog, environment, house, image,
                               localize, mesh_part, obj, rect, services, stretch, text, treeline, with_rect, write)

LEVELS = 10
MISSIONS = [  # price in gold (the first three are open on a fresh install) and the pictures cycled on the button
    dict(price=0, pictures=["mission1_dusk", "mission1_night", "mission1_fog"]),
    dict(price=0, pictures=["mission2_day", "mission2_night"]),
    dict(price=0, pictures=["mission3"]),
    dict(price=500, pictures=["mission4"]),
    dict(price=1000, pictures=["mission5"]),
]
SCREENS = ["MainMenu", "MissionSelection", "LevelSelection", "Store", "CoinPacks"]  # by screen index
GOLD_TEXT = (1, 0.85, 0.2, 1)
CANVAS = "Canvas"
CONTROLS = f"{CANVAS}/ControlsScreen"  # over the settings dialog, which stays open under it


def sprite(name):
    return f"sprites/menu/{name}.png"


def screen_path(index):
    return f"{CANVAS}/Screens/{SCREENS[index]}"


def click(target, component, operation, argument=None):
    return [bind(target, component, operation, argument)]


def hide(path):
    """A binding that closes the dialog at `path` (it carries an ActiveSwitch)."""
    return bind(path, "ActiveSwitch", "Hide")


def heading(value, y=96):
    return text("Heading", value, size=48, rt=rect((0.5, 0), (0, y), (900, 64)))


# --- the 3D backdrop: the village under its sky, seen from its edge ----------------

def without_colliders(o):
    """Looks only: colliders in a menu would make the navigation service bake a mesh for it."""
    o["components"] = [c for c in o.get("components", []) if c["type"] != "BoxCollider"]
    for child in o.get("children", []):
        without_colliders(child)
    return o


def backdrop():
    ground = mesh_part("Ground", "cube", GRASS, position=(0, -0.5, 0), scale=(80, 1, 80), texture="textures/grass.png",
                       tiling=(30, 30))
    houses = [without_colliders(h) for h in (house("House1", 6, 10, 10), house("House2", -7, 14, -20),
                                             house("House3", 14, 20, 35), house("House4", -15, 24, 5))]
    camera = obj("Camera", [comp("Camera", fieldOfView=55, nearClipPlane=0.1, farClipPlane=300),
                            comp("AudioListener")], tag="MainCamera", position=[0, 2.2, -6], rotation=[4, 0, 0])
    return [environment(), obj("Village", children=[ground, treeline(), *houses]), camera]


def menu_services():
    # The screen fader belongs to the battle's tutorial.
    return [o for o in services() if o["name"] != "Fader"]


# --- the splash -----------------------------------------------------------------------

def splash_scene():
    logo = image("Logo", [1, 1, 1, 0], sprite=sprite("logo"), rt=rect((0.5, 0.5), (0, -70), (260, 260)), extra=[
        comp("Tween", property="Alpha", **{"from": [0, 0]}, to=[1, 1], duration=0.8, curve="EaseOut"),
        comp("Tween", property="Scale", **{"from": [0.6, 0.6]}, to=[1, 1], duration=1.2, curve="EaseOut")])
    title = text("Title", "GRIMFIELD", size=84, color=(0.95, 0.92, 0.85, 0), rt=rect((0.5, 0.5), (0, 120), (900, 100)))
    title["components"].append(comp("Tween", property="Alpha", **{"from": [0, 0]}, to=[1, 1], duration=0.8,
                                    startDelay=0.6))
    tagline = text("Tagline", "Hold the village.", size=32, color=(0.85, 0.80, 0.70, 0),
                   rt=rect((0.5, 0.5), (0, 190), (900, 50)))
    tagline["components"].append(comp("Tween", property="Alpha", **{"from": [0, 0]}, to=[1, 1], duration=0.8,
                                      startDelay=1.2))
    canvas = obj(CANVAS, [comp("Canvas", referenceResolution=REFERENCE, matchWidthOrHeight=1)],
                 [image("Shade", [0, 0, 0, 0.35], rt=stretch()), logo, title, tagline])
    return {"objects": [obj("Splash", [comp("Splash_settings"), comp("LoopMonitor", interval=1.0)]), *backdrop(),
                        localize(canvas, MENU_LABELS, {}, MENU_KEEP)]}


# --- the main menu ---------------------------------------------------------------------

def wide_button(name, label, bindings, pos, size=(300, 76), anchor=(0.5, 0)):
    return button(name, bindings, label=label, rt=rect(anchor, pos, size, pivot=(0.5, 0)))


GAME_SERVICES = "GameServices"


def game_services_buttons():
    gs = lambda op: click(GAME_SERVICES, "GooglePlayGameServicesController", op)
    return [wide_button("SignIn", "Sign In", gs("signInGooglePlayServices"), (-345, 110), (270, 56)),
            wide_button("Achievements", "Achievements", gs("showAcheivements"), (-345, 180), (270, 56)),
            wide_button("Leaderboard", "Leaderboard", gs("showLeaderboard"), (345, 110), (270, 56)),
            wide_button("PostScore", "Post Score", gs("postScore"), (345, 180), (270, 56))]


def main_menu():
    menu = f"{screen_path(0)}"
    mm = lambda name: click(menu, "MainMenuUI", "ButtonClicked", name)
    name_field = obj("PlayerName", [rect((0.5, 0), (0, 330), (320, 56), pivot=(0.5, 0)),
                                    comp("Image", color=[0, 0, 0, 0.55], sprite="sprites/panel.png"),
                                    comp("InputField", textComponent=f"{menu}/PlayerName/Text", text="Player",
                                         onEndEdit=[bind(CANVAS, "UI_Input_Field", "Change_Player_Name")])],
                     [text("Text", "Player", size=28, rt=stretch(8))])
    return obj(SCREENS[0], [stretch(), comp("MainMenuUI", SettingDialouge=f"{CANVAS}/SettingDialog",
                                            ExitDialouge=f"{CANVAS}/ExitDialog",
                                            removeAdsButton=f"{menu}/RemoveAds", Daily_Panel=DAILY_PANEL,
                                            Video_Dialouge=f"{CANVAS}/FreeCoinsDialog")], [
        image("Logo", [1, 1, 1, 1], sprite=sprite("logo"), rt=rect((0.5, 0), (0, 96), (150, 150), pivot=(0.5, 0))),
        text("Title", "GRIMFIELD", size=64, color=(0.95, 0.92, 0.85, 1), rt=rect((0.5, 0), (0, 250), (900, 74), pivot=(0.5, 0))),
        name_field,
        *game_services_buttons(),
        promotion_banner(),
        wide_button("Play", "Play", mm("Play"), (-300, 408), (270, 76)),
        wide_button("Missions", "Missions", click(CANVAS, "UIScreens", "setScreen", 1), (0, 408), (270, 76)),
        wide_button("Setting", "Settings", mm("Setting"), (-300, 508), (270, 70)),
        wide_button("Daily_Reward", "Daily Reward", mm("Daily_Reward"), (0, 508), (270, 70)),
        wide_button("FreeCoins", "Free Coins", mm("FreeCoins"), (300, 508), (270, 70)),
        wide_button("MoreApps", "More Games", mm("MoreApps"), (-300, 608), (250, 60)),
        wide_button("RateUs", "Rate Us", mm("RateUs"), (0, 608), (250, 60)),
        # Ads are removed through a purchase; this build's coin packs screen says none is available.
        wide_button("RemoveAds", "Remove Ads", click(CANVAS, "UIScreens", "setScreen", 4), (300, 608), (250, 60)),
        stages_button(menu),
    ])


def stages_button(menu):
    """Over to the stage menus ("Menu"), beside Play and Missions."""
    b = wide_button("Stages", "Stages", [bind(f"{menu}/Stages", "StageMenuLink", "Open")], (300, 408), (270, 76))
    b["components"].append(comp("StageMenuLink"))
    return b


# --- mission and level selection -------------------------------------------------------

def mission_card(m, meta):
    path = f"{screen_path(1)}/Mission{m}"
    lock = obj("Lock", [stretch()], [
        image("Shade", [0, 0, 0, 0.6], rt=stretch()),
        image("Icon", [1, 1, 1, 1], sprite=sprite("lock"), rt=rect((0.5, 0.5), (0, -20), (64, 64))),
        image("Coin", [1, 1, 1, 1], sprite=sprite("coin"), rt=rect((0.5, 1), (-36, -12), (30, 30), pivot=(0.5, 1))),
        text("Price", str(meta["price"]), size=24, color=GOLD_TEXT, rt=rect((0.5, 1), (24, -12), (100, 32), pivot=(0.5, 1)))])
    card = button(f"Mission{m}", click(screen_path(1), "Mission_SelectionUI", "ButtonClicked", m),
                  sprite=sprite(meta["pictures"][0]), rt=rect((0.5, 0.5), (-380 + 190 * (m - 1), -20), (176, 150)),
                  children=[lock])
    label = text(f"Mission{m}Label", f"Mission {m}", size=28, rt=rect((0.5, 0.5), (-380 + 190 * (m - 1), 80), (176, 40)))
    record = {"ref_mission": path, "ref_lockImg": f"{path}/Lock", "price": meta["price"],
              "ref_missionImgs": [sprite(p) for p in meta["pictures"]] if m <= 2 else []}
    return [card, label], record


def popup(name, close_bindings):
    return dialog(name, "", [("Close", close_bindings)],
                  extra=[text("Heading", "", size=40, rt=rect((0.5, 0), (0, 40), (520, 56))),
                         text("Message", "", size=28, rt=rect((0.5, 0), (0, 130), (500, 120)))])


def mission_selection():
    screen = screen_path(1)
    widgets, records = [], []
    for m, meta in enumerate(MISSIONS, start=1):
        w, r = mission_card(m, meta)
        widgets += w
        records.append(r)
    pop = popup("Popup", click(screen, "Mission_SelectionUI", "Disable_POPUP"))
    return obj(SCREENS[1], [stretch(), comp("Mission_SelectionUI", ref_popUP=f"{screen}/Popup",
                                            ref_heading=f"{screen}/Popup/Panel/Heading",
                                            ref_msg=f"{screen}/Popup/Panel/Message", ref_total_missions=records)],
               [heading("Choose a Mission"), *widgets, pop], active=False)


def level_goal(level):
    """The key of what winning the level opens, shown in the player's language."""
    return "key_opensMission" if level == LEVELS else "key_opensLevel"


def level_button(n):
    screen = screen_path(2)
    row, col = divmod(n - 1, 5)
    # Covers the number: a closed level shows only its lock.
    lock = image("Lock", [0.22, 0.22, 0.22, 1], sprite=sprite("level_normal"), rt=stretch())
    lock["children"] = [image("Icon", [1, 1, 1, 1], sprite=sprite("lock"), rt=rect((0.5, 0.5), (0, 0), (56, 56)))]
    return button(f"Level{n}", click(screen, "Level_SelectionUI", "ButtonClicked", n), sprite=sprite("level_normal"),
                  rt=rect((0.5, 0), (-300 + 150 * col, 190 + 124 * row), (124, 108), pivot=(0.5, 0)),
                  children=[text("Number", str(n), size=44), lock])


def level_selection():
    screen = screen_path(2)
    rewards = obj("Rewards", [rect((0.5, 0), (0, 450), (620, 110), pivot=(0.5, 0)),
                              comp("Image", color=[0, 0, 0, 0.5], sprite="sprites/panel.png")], [
        text("Label", "Reward", size=28, rt=rect((0, 0.5), (100, -22), (180, 40))),
        image("Coin", [1, 1, 1, 1], sprite=sprite("coin"), rt=rect((0.5, 0.5), (-40, -22), (40, 40))),
        text("Gold", "45", size=34, color=GOLD_TEXT, rt=rect((0.5, 0.5), (40, -22), (120, 44))),
        text("Cash", "", size=26, rt=rect((0.5, 0.5), (0, 26), (600, 40)))])
    return obj(SCREENS[2], [stretch(), comp(
        "Level_SelectionUI", NormalSprite=sprite("level_normal"), ClickedSprite=sprite("level_clicked"),
        LoadingScreen=f"{CANVAS}/LoadingScreen",
        ref_total_levels=[{"ref_level": f"{screen}/Level{n}", "ref_lockImg": f"{screen}/Level{n}/Lock"}
                          for n in range(1, LEVELS + 1)],
        Rewarded_Texts=[{"Name": f"Level {n}", "L_Gold_Reward": str(6 * n + 39), "L_Cash_Reward": level_goal(n),
                         "L_Reward_Description": ""} for n in range(1, LEVELS + 1)],
        Level_Gold_Reward=f"{screen}/Rewards/Gold", Level_Cash_Reward=f"{screen}/Rewards/Cash")], [
        heading("Choose a Level"), *[level_button(n) for n in range(1, LEVELS + 1)], rewards,
        wide_button("Missions", "Missions", click(CANVAS, "UIScreens", "setScreen", 1), (-170, 590), (280, 70)),
        wide_button("Next", "Fight", click(screen, "Level_SelectionUI", "BasicButtonClick", "Next"), (170, 590), (280, 70)),
    ], active=False)


# --- the store --------------------------------------------------------------------------

MEDKIT_PACKS = [(1, 60), (3, 150), (5, 230)]   # (kits, gold)
ARMOUR_PACKS = [(1, 80), (3, 210), (5, 320)]   # (armour, gold)
STORE_WEAPONS = [("M4 Carbine", "ownedM4Carbine", 300), ("Pump Shotgun", "ownedPumpShotgun", 450),
                 ("Sniper Rifle", "ownedSniperRifle", 600), ("Machine Pistol", "ownedMachinePistol", 800)]
STORE_TABS = [("Medical Kits", 0), ("Weapons", 1), ("Open Level", 2), ("Armour", 3)]  # tab 2 opens the next level


def item_card(panel_path, index, count, title, price, icon, owned_marker=False):
    path = f"{panel_path}/Item{index}"
    width = 200
    x = (index - (count - 1) / 2) * (width + 24)
    kids = [image("Icon", [1, 1, 1, 1], sprite=icon, rt=rect((0.5, 0), (0, 16), (96, 96), pivot=(0.5, 0))),
            text("Name", title, size=24, rt=rect((0.5, 0), (0, 118), (190, 34), pivot=(0.5, 0))),
            image("Coin", [1, 1, 1, 1], sprite=sprite("coin"), rt=rect((0.5, 0), (-46, 160), (32, 32), pivot=(0.5, 0))),
            text("Price", str(price), size=26, color=GOLD_TEXT, rt=rect((0.5, 0), (20, 158), (100, 36), pivot=(0.5, 0)))]
    if owned_marker:
        kids.append(text("Owned", "Owned", size=26, color=(0.5, 1, 0.5, 1), active=False,
                         rt=rect((0.5, 0), (0, 196), (190, 30), pivot=(0.5, 0))))
    card = button(f"Item{index}", click(screen_path(3), "Store_ScreenUI", "SubItemClicked", index),
                  rt=rect((0.5, 0), (x, 0), (width, 236), pivot=(0.5, 0)), children=kids)
    return card, path


def consumable_panel(name, packs, icon, unit):
    panel_path = f"{screen_path(3)}/{name}"
    cards, items = [], []
    for i, (amount, price) in enumerate(packs):
        # The tab and the counter below name the kind, so a card shows only how many.
        card, path = item_card(panel_path, i, len(packs), f"\u00d7 {amount}", price, icon)
        cards.append(card)
        items.append({"inventory_Sub_name": "", "ref_obj": path, "ref_quantityText": f"{path}/Name",
                      "ref_priceText": f"{path}/Price", "price": price, "quantity": amount})
    return obj(name, [rect((0.5, 0), (0, 250), (960, 240), pivot=(0.5, 0))], cards, active=False), items


def weapons_panel():
    panel_path = f"{screen_path(3)}/Weapons"
    cards, items = [], []
    for i, (title, key, price) in enumerate(STORE_WEAPONS):
        card, path = item_card(panel_path, i, len(STORE_WEAPONS), title, price, "sprites/fire.png", owned_marker=True)
        cards.append(card)
        items.append({"inventory_Sub_name": key, "ref_obj": path, "equipped_text": f"{path}/Owned",
                      "ref_priceText": f"{path}/Price", "price": price, "quantity": 1})
    return obj("Weapons", [rect((0.5, 0), (0, 250), (960, 240), pivot=(0.5, 0))], cards, active=False), items


def store_result_dialog():
    store = screen_path(3)
    path = f"{store}/ResultDialog"
    ok = [bind(store, "Store_ScreenUI", "BasicButtonClicked", "Cancel")]
    success = obj("Congrats", [stretch()], [button("OK", ok, label="OK", rt=rect((0.5, 1), (0, -40), (340, 72)))])
    failure = obj("NotEnough", [stretch()], [
        button("Video", click(store, "Store_ScreenUI", "BasicButtonClicked", "Video"), label="Watch Video",
               rt=rect((0.5, 1), (0, -220), (340, 72))),
        button("Store", click(store, "Store_ScreenUI", "BasicButtonClicked", "Store"), label="Buy Coins",
               rt=rect((0.5, 1), (0, -130), (340, 72))),
        button("Cancel", ok, label="Cancel", rt=rect((0.5, 1), (0, -40), (340, 72)))])
    d = dialog("ResultDialog", "", [], extra=[text("Heading", "", size=40, rt=rect((0.5, 0), (0, 30), (520, 56))),
                                              text("Description", "", size=26, rt=rect((0.5, 0), (0, 96), (500, 90))),
                                              success, failure])
    return d, path


def free_coins_dialog(name, path):
    return dialog(name, "Free Coins", [("Watch", click(path, "FreeCoinsOffer", "WatchVideo")), ("Close", [hide(path)])],
                  [comp("ActiveSwitch"), comp("FreeCoinsOffer", coins=50, ref_status=f"{path}/Panel/Status")],
                  [text("Status", "", size=28, rt=rect((0.5, 0), (0, 120), (500, 90)))])


def store_screen():
    store = screen_path(3)
    medkits, medkit_items = consumable_panel("MedicalKits", MEDKIT_PACKS, "sprites/medkit.png", "kits")
    armour, armour_items = consumable_panel("Armour", ARMOUR_PACKS, sprite("armour"), "armour")
    weapons, weapon_items = weapons_panel()
    # Tab 2 opens a level and shows no panel; its slot keeps the panels' indices those of the categories.
    no_panel = obj("NoPanel", active=False)
    tabs = [button(f"Tab{index}", click(store, "Store_ScreenUI", "ButtonClicked", index), label=label,
                   rt=rect((0.5, 0), (-330 + 220 * i, 170), (210, 60), pivot=(0.5, 0)))
            for i, (label, index) in enumerate(STORE_TABS)]
    counters = [text("KitCount", "1", size=28, rt=rect((0.5, 0), (-150, 520), (260, 40), pivot=(0.5, 0))),
                text("ArmourCount", "0", size=28, rt=rect((0.5, 0), (150, 520), (260, 40), pivot=(0.5, 0))),
                text("KitLabel", "Medical kits", size=22, rt=rect((0.5, 0), (-150, 556), (260, 30), pivot=(0.5, 0))),
                text("ArmourLabel", "Armour", size=22, rt=rect((0.5, 0), (150, 556), (260, 30), pivot=(0.5, 0)))]
    result, result_path = store_result_dialog()
    video_path = f"{store}/VideoDialog"
    inventory = obj("StoreInventory", [comp(
        "Store_Inventroy", ref_Armor_Text=f"{store}/ArmourCount", ref_Madikit_Text=f"{store}/KitCount",
        ref_Inventory_Types=[
            {"inventory_name": "Medical Kits", "_PlayerPrefesKey": "Madikit", "ref_Inventory_Sub_Types": medkit_items},
            {"inventory_name": "Weapons", "_PlayerPrefesKey": "", "ref_Inventory_Sub_Types": weapon_items},
            {"inventory_name": "Next Level", "_PlayerPrefesKey": "", "ref_Inventory_Sub_Types": []},
            {"inventory_name": "Armour", "_PlayerPrefesKey": "Armor", "ref_Inventory_Sub_Types": armour_items}],
        ref_IAP_Data=[{"Product_Name": n, "Product_Price": p, "Product_Quantity": q} for n, p, q in COIN_PACKS])])
    return obj(SCREENS[3], [stretch(), comp(
        "Store_ScreenUI", ref_Btns=[f"{store}/Tab{i}" for i in range(len(STORE_TABS))],
        ref_Pannles=[f"{store}/MedicalKits", f"{store}/Weapons", f"{store}/NoPanel", f"{store}/Armour"],
        Video_Dialouge=video_path, congrats_Dialouge_Btns=f"{result_path}/Panel/Congrats",
        not_Enough_Cash_Dialouge_Btns=f"{result_path}/Panel/NotEnough", IsPurchaseSuccessDialouge=result_path,
        PurchaseDialougeHeading=f"{result_path}/Panel/Heading",
        PurchaseDialougeDescription=f"{result_path}/Panel/Description")],
        [heading("Store"), *tabs, medkits, weapons, no_panel, armour, *counters, result,
         free_coins_dialog("VideoDialog", video_path)], active=False), inventory


COIN_PACKS = [("Handful", 1, 100), ("Pouch", 2, 250), ("Bag", 5, 700), ("Chest", 10, 1500), ("Crate", 20, 3500),
              ("Vault", 50, 10000)]  # (name, dollars, gold)


def coin_packs_screen():
    screen = screen_path(4)
    cards, records = [], []
    for i, (name, _, _) in enumerate(COIN_PACKS):
        row, col = divmod(i, 3)
        path = f"{screen}/Pack{i}"
        cards.append(button(f"Pack{i}", click(screen, "InApp_Purchases", "ItemClicked", i),
                            rt=rect((0.5, 0), (-290 + 290 * col, 180 + 170 * row), (270, 150), pivot=(0.5, 0)), children=[
            text("Name", name, size=28, rt=rect((0.5, 0), (0, 10), (260, 36), pivot=(0.5, 0))),
            image("Coin", [1, 1, 1, 1], sprite=sprite("coin"), rt=rect((0.5, 0), (-60, 54), (40, 40), pivot=(0.5, 0))),
            text("Quantity", "", size=32, color=GOLD_TEXT, rt=rect((0.5, 0), (20, 52), (150, 44), pivot=(0.5, 0))),
            text("Price", "", size=28, rt=rect((0.5, 0), (0, 102), (260, 36), pivot=(0.5, 0)))]))
        records.append({"Product_Name": name, "Product_Price": f"{path}/Price", "Product_Quantity": f"{path}/Quantity"})
    notice = text("NotAvailable", "Purchases are not available in this build.", size=28, color=(1, 0.75, 0.6, 1),
                  rt=rect((0.5, 0), (0, 540), (900, 44), pivot=(0.5, 0)))
    return obj(SCREENS[4], [stretch(), comp("InApp_Purchases", ref_IAP_Data=records,
                                            notAvailableNotice=f"{screen}/NotAvailable")],
               [heading("Buy Coins"), *cards, notice], active=False)


# --- the top bar and the dialogs --------------------------------------------------------

def top_bar():
    bar = f"{CANVAS}/TopBar"
    tb = lambda name: click(bar, "TopBarUI", "ButtonClicked", name)
    return obj("TopBar", [rect((0.5, 0), (0, 0), (REFERENCE[1] * 4 / 3, 76), pivot=(0.5, 0)),
                          comp("TopBarUI", BackButton=f"{bar}/Back", ExitButton=f"{bar}/Exit",
                               Gold_text=f"{bar}/Gold", Gems_Text=f"{bar}/Gems")], [
        image("Strip", [0, 0, 0, 0.45], rt=stretch()),
        button("Exit", tb("Exit"), label="Exit", rt=rect((0, 0.5), (12, 0), (130, 60), pivot=(0, 0.5))),
        button("Back", tb("Back"), label="Back", active=False, rt=rect((0, 0.5), (12, 0), (130, 60), pivot=(0, 0.5))),
        text("PlayerName", "Player", size=26, rt=rect((0, 0.5), (150, 0), (170, 40), pivot=(0, 0.5)), align="MiddleLeft"),
        image("CoinIcon", [1, 1, 1, 1], sprite=sprite("coin"), rt=rect((0.5, 0.5), (-120, 0), (44, 44))),
        text("Gold", "0", size=30, color=GOLD_TEXT, rt=rect((0.5, 0.5), (-38, 0), (110, 44)), align="MiddleLeft"),
        image("GemIcon", [1, 1, 1, 1], sprite=sprite("gem"), rt=rect((0.5, 0.5), (80, 0), (44, 44))),
        text("Gems", "0", size=30, color=(0.6, 0.95, 1, 1), rt=rect((0.5, 0.5), (160, 0), (110, 44)), align="MiddleLeft"),
        button("Store", tb("Store"), label="Store", rt=rect((1, 0.5), (-96, 0), (140, 60), pivot=(1, 0.5))),
        button("IAP", tb("IAP"), label="+", rt=rect((1, 0.5), (-12, 0), (72, 60), pivot=(1, 0.5))),
    ])


def toggle_row(name, label, x, y, operation_name):
    dialog_path = f"{CANVAS}/SettingDialog"
    return [text(f"{name}Label", label, size=30, rt=rect((0.5, 0), (x - 50, y), (160, 60)), align="MiddleRight"),
            button(f"{name}Button", click(dialog_path, "Setting_Screen", "ButtonClicked", operation_name),
                   sprite=sprite("toggle_on"), rt=rect((0.5, 0), (x + 75, y), (70, 70)))]


def sensitivity_slider(y):
    path = f"{CANVAS}/SettingDialog/Panel/Sensitivity"
    return [text("SensitivityLabel", "Aim sensitivity", size=26, rt=rect((0.5, 0), (0, y - 44), (420, 40))),
            obj("Sensitivity", [rect((0.5, 0), (0, y), (380, 28)),
                                comp("Image", color=[0.15, 0.15, 0.15, 0.9], sprite="sprites/health_bar_back.png"),
                                comp("Slider", minValue=0.1, maxValue=1.0, value=0.5, fillImage=f"{path}/Fill",
                                     handleRect=f"{path}/Handle",
                                     onValueChanged=[bind(f"{CANVAS}/SettingDialog", "Setting_Screen", "Set_Sensitivity")])], [
                image("Fill", [0.9, 0.75, 0.2, 1], sprite="sprites/health_bar.png", rt=stretch()),
                obj("Handle", [comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[44, 44]),
                               comp("Image", sprite="sprites/joystick_knob.png")])])]


def settings_dialog():
    path = f"{CANVAS}/SettingDialog"
    return dialog("SettingDialog", "Settings", [("OK", click(path, "Setting_Screen", "ButtonClicked", "OK"))],
                  [comp("Setting_Screen", Sound_btn=f"{path}/Panel/SoundButton", Music_btn=f"{path}/Panel/MusicButton",
                        OnSprite=sprite("toggle_on"), OffSprite=sprite("toggle_off"),
                        sensitivity_Slider=f"{path}/Panel/Sensitivity")],
                  [*toggle_row("Sound", "Sound", -130, 96, "Sound"), *toggle_row("Music", "Music", 130, 96, "Music"),
                   *sensitivity_slider(212), *language_row(250),
                   button("Controls", [bind(CONTROLS, "ActiveSwitch", "Show")], label="Controls",
                          rt=rect((0.5, 0), (0, 304), (240, 42), pivot=(0.5, 0)))])


LANGUAGES = ["English", "简体中文", "Nederlands", "日本語"]  # by the stored language index


def language_row(y):
    path = f"{CANVAS}/SettingDialog/Panel/Language"
    return [text("LanguageLabel", "Language", size=26, rt=rect((0.5, 0), (-140, y), (200, 48), pivot=(0.5, 0)),
                 align="MiddleRight"),
            obj("Language", [rect((0.5, 0), (90, y), (240, 48), pivot=(0.5, 0)),
                             comp("Image", color=[0.15, 0.15, 0.15, 0.95], sprite="sprites/button.png"),
                             comp("Dropdown", options=LANGUAGES, captionText=f"{path}/Caption", itemFontSize=24,
                                  onValueChanged=[bind("LanguageHandler", "Language_Handler", "onValueChanged")])],
                [text("Caption", "English", size=24, rt=stretch(6))])]


HOT_GAMES = [("Dead Harbour", "hotGame1"), ("Night Convoy", "hotGame2"), ("Last Outpost", "hotGame3")]


def exit_dialog():
    path = f"{CANVAS}/ExitDialog"
    icons, records = [], []
    for i, (name, link) in enumerate(HOT_GAMES):
        icon_path = f"{path}/Panel/Game{i}"
        icons.append(button(f"Game{i}", click(path, "Exit_Screen", "ButtonClicked", i),
                            rt=rect((0.5, 0), (-150 + 150 * i, 112), (96, 96), pivot=(0.5, 0)),
                            children=[text("Name", name, size=18, rt=rect((0.5, 1), (0, 18), (150, 26)))]))
        records.append({"item_Name": name, "iD": i, "game_Sprite": sprite(f"hot_game{i + 1}"), "game_Image": icon_path,
                        "game_Link": link})
    return dialog("ExitDialog", "Quit Grimfield?",
                  [("YES", click(path, "Exit_Screen", "BaiscButton", "YES")),
                   ("NO", click(path, "Exit_Screen", "BaiscButton", "NO"))],
                  [comp("Exit_Screen", ref_Hot_Games=records)],
                  [text("More", "More games", size=24, rt=rect((0.5, 0), (0, 92), (400, 34))), *icons])


DAILY_DAYS = [("Coins", 50), ("Coins", 75), ("Coins", 100), ("Coins", 125), ("Coins", 150), ("Coins", 200),
              ("Coins", 300)]  # (kind, amount) for days 1 to 7
DAILY_HOURS = 24  # from one claim to the next


DAILY = f"{CANVAS}/DailyReward"          # always active: the popup request of the banner reaches it
DAILY_PANEL = f"{DAILY}/DailyRewardPanel"


def daily_day(k, kind, amount):
    panel = f"{DAILY_PANEL}/Panel"
    dr = lambda op, arg=None: bind(DAILY, "Daily_Reward", op, arg)
    day = button(f"Day{k}", [dr("ButtonId", k), dr("StartCounter", DAILY_HOURS)], sprite=sprite("level_normal"),
                 rt=rect((0.5, 0), (-366 + 122 * k, 120), (110, 150), pivot=(0.5, 0)), children=[
        text("Label", "", size=22, rt=rect((0.5, 0), (0, 8), (110, 30), pivot=(0.5, 0))),
        image("Icon", [1, 1, 1, 1], sprite=sprite("coin"), rt=rect((0.5, 0), (0, 44), (52, 52), pivot=(0.5, 0))),
        text("Amount", str(amount), size=26, color=GOLD_TEXT, rt=rect((0.5, 0), (0, 104), (110, 34), pivot=(0.5, 0)))])
    record = {"selected_Item": kind, "bonus_Quantity": amount, "bonus_Button": f"{panel}/Day{k}",
              "bonus_day_Text": f"{panel}/Day{k}/Label", "noraml_Sprite": sprite("level_normal"),
              "claim_Sprite": sprite("day_claimed"), "reward_Sprite": sprite("coin")}
    return day, record


def other_games_popup():
    path = f"{DAILY}/OtherGames"
    dr = lambda name: click(DAILY, "Daily_Reward", "ButtonClicked", name)
    icons = [button(f"Game{i}", dr(f"QuillGame{i + 1}"), sprite=sprite(f"hot_game{i + 1}"),
                    rt=rect((0.5, 0), (-90 + 180 * i, 110), (120, 120), pivot=(0.5, 0)),
                    children=[text("Name", name, size=20, rt=rect((0.5, 1), (0, 20), (170, 28)))])
             for i, (name, _) in enumerate(HOT_GAMES[:2])]
    return dialog("OtherGames", "More Games", [("Close", [hide(path)])], [comp("ActiveSwitch")], icons)


def daily_result_dialog():
    return dialog("Result", "", [("OK", click(DAILY, "Daily_Reward", "ButtonClicked", "OK"))],
                  extra=[text("Heading", "", size=40, rt=rect((0.5, 0), (0, 30), (520, 56))),
                         image("Reward", [1, 1, 1, 1], sprite=sprite("coin"), rt=rect((0.5, 0), (0, 96), (80, 80), pivot=(0.5, 0))),
                         text("Description", "", size=24, rt=rect((0.5, 0), (0, 186), (500, 90), pivot=(0.5, 0)))])


def daily_reward_panel():
    path = DAILY_PANEL
    days, records = [], []
    for k, (kind, amount) in enumerate(DAILY_DAYS):
        day, record = daily_day(k, kind, amount)
        days.append(day)
        records.append(record)
    dr = lambda name: click(DAILY, "Daily_Reward", "ButtonClicked", name)
    panel = image("Panel", [1, 1, 1, 1], sprite="sprites/panel.png", rt=rect((0.5, 0.5), (0, 20), (920, 520)),
                  raycastTarget=True)
    panel["children"] = [
        text("Title", "Daily Reward", size=44, rt=rect((0.5, 0), (0, 30), (800, 60), pivot=(0.5, 0))),
        *days,
        text("Remaining", "", size=30, rt=rect((0.5, 0), (0, 300), (800, 44), pivot=(0.5, 0))),
        button("MoreGames", [bind(DAILY, "Daily_Reward", "ref_OpenPoPUP")], label="More Games",
               rt=rect((0.5, 1), (-180, -40), (300, 72))),
        button("Back", dr("Back"), label="Back", rt=rect((0.5, 1), (180, -40), (300, 72)))]
    shown = with_rect(obj("DailyRewardPanel", [], [image("Backdrop", DIM, rt=stretch(), raycastTarget=True), panel,
                                                   daily_result_dialog()], active=False), stretch())
    return with_rect(obj("DailyReward", [comp(
        "Daily_Reward", Daily_Bonus_Dialouge=path, Quill_Game_Dialouge=f"{DAILY}/OtherGames",
        Reward_Dialouge=f"{path}/Result", Reward_Text_Heading=f"{path}/Result/Panel/Heading",
        Reward_Text_Description=f"{path}/Result/Panel/Description", Reward_Image=f"{path}/Result/Panel/Reward",
        remaining_Time=f"{path}/Panel/Remaining", ref_Get_Daily_Bonus=records)], [shown, other_games_popup()]),
        stretch())


def promotion_banner():
    """Another of our games, shown 4 to 6 s in; its picture may come from the promotion server."""
    path = f"{screen_path(0)}/Banner"
    banner = button("Banner", click(path, "WebTextFileChecker", "OpenRealLink"), sprite=sprite("hot_game1"),
                    interactable=False, rt=rect((0.5, 0), (345, 250), (120, 120), pivot=(0.5, 0)))
    for c in banner["components"]:
        if c["type"] == "Image":
            c["enabled"] = False
    banner["components"].append(comp("WebTextFileChecker", img=path, target=DAILY))
    return banner


def loading_screen():
    bar = obj("Bar", [rect((0.5, 1), (0, -120), (640, 24))], [
        image("Back", [0.2, 0.2, 0.2, 1], sprite="sprites/health_bar_back.png", rt=stretch()),
        image("Fill", [0.9, 0.75, 0.2, 1], fill=0.0, sprite="sprites/health_bar.png", rt=stretch())])
    screen = image("LoadingScreen", [0.05, 0.05, 0.06, 1], active=False, rt=stretch(), raycastTarget=True, extra=[
        comp("loadingScene", isGamePlay=True, next_Scene="GamePlay", ref_sceneList=["Main_MenuS", "GamePlay"],
             ref_Loadig_Bar=f"{CANVAS}/LoadingScreen/Bar/Fill")])
    screen["children"] = [image("Logo", [1, 1, 1, 1], sprite=sprite("logo"), rt=rect((0.5, 0.5), (0, -90), (180, 180))),
                          text("Title", "Loading...", size=40, rt=rect((0.5, 0.5), (0, 50), (600, 80))), bar]
    return screen


# Every label and button that shows words reads them in the player's language.
LOCALIZED = {
    "TopBar/Exit": ("button", "exit"), "TopBar/Back": ("button", "back"), "TopBar/Store": ("button", "store"),
    "Screens/MainMenu/Play": ("button", "play"), "Screens/MainMenu/Missions": ("button", "missions"),
    "Screens/MainMenu/Stages": ("button", "stages"),
    "Screens/MainMenu/Setting": ("button", "setting"), "Screens/MainMenu/Daily_Reward": ("button", "daily"),
    "Screens/MainMenu/FreeCoins": ("button", "free"), "Screens/MainMenu/MoreApps": ("button", "more"),
    "Screens/MainMenu/RateUs": ("button", "rate"), "Screens/MainMenu/RemoveAds": ("button", "removeAds"),
    "Screens/MainMenu/SignIn": ("button", "signIn"), "Screens/MainMenu/Achievements": ("button", "achievements"),
    "Screens/MainMenu/Leaderboard": ("button", "leaderboard"), "Screens/MainMenu/PostScore": ("button", "postScore"),
    "Screens/MissionSelection/Heading": ("text", "chooseMission"),
    "Screens/MissionSelection/Popup/Panel/Close": ("button", "close"),
    "Screens/LevelSelection/Heading": ("text", "chooseLevel"),
    "Screens/LevelSelection/Rewards/Label": ("text", "reward"),
    "Screens/LevelSelection/Missions": ("button", "missions"), "Screens/LevelSelection/Next": ("button", "fight"),
    "Screens/Store/Heading": ("text", "store"),
    "Screens/Store/Tab0": ("button", "medikit"), "Screens/Store/Tab1": ("button", "weapons"),
    "Screens/Store/Tab2": ("button", "openLevel"), "Screens/Store/Tab3": ("button", "armour"),
    "Screens/Store/KitLabel": ("text", "medkits"), "Screens/Store/ArmourLabel": ("text", "armour"),
    "Screens/Store/ResultDialog/Panel/Congrats/OK": ("button", "ok"),
    "Screens/Store/ResultDialog/Panel/NotEnough/Video": ("button", "video"),
    "Screens/Store/ResultDialog/Panel/NotEnough/Store": ("button", "buyCoins"),
    "Screens/Store/ResultDialog/Panel/NotEnough/Cancel": ("button", "cancel"),
    "Screens/Store/VideoDialog/Panel/Watch": ("button", "watch"),
    "Screens/Store/VideoDialog/Panel/Close": ("button", "close"),
    "Screens/CoinPacks/Heading": ("text", "inapp"), "Screens/CoinPacks/NotAvailable": ("text", "noPurchases"),
    "SettingDialog/Panel/Title": ("text", "setting"), "SettingDialog/Panel/SoundLabel": ("text", "sound"),
    "SettingDialog/Panel/MusicLabel": ("text", "music"),
    "SettingDialog/Panel/SensitivityLabel": ("text", "sensitivity"),
    "SettingDialog/Panel/LanguageLabel": ("text", "language"), "SettingDialog/Panel/OK": ("button", "ok"),
    "SettingDialog/Panel/Controls": ("button", "controls"),
    "ExitDialog/Panel/Title": ("text", "exith"), "ExitDialog/Panel/More": ("text", "moreGames"),
    "ExitDialog/Panel/YES": ("button", "yes"), "ExitDialog/Panel/NO": ("button", "no"),
    "FreeCoinsDialog/Panel/Watch": ("button", "watch"), "FreeCoinsDialog/Panel/Close": ("button", "close"),
    "DailyReward/DailyRewardPanel/Panel/Title": ("text", "daily"),
    "DailyReward/DailyRewardPanel/Panel/MoreGames": ("button", "more"),
    "DailyReward/DailyRewardPanel/Panel/Back": ("button", "back"),
    "DailyReward/DailyRewardPanel/Result/Panel/OK": ("button", "ok"),
    "DailyReward/OtherGames/Panel/Close": ("button", "close"),
}


# The words the path table above leaves, English -> text members; the
# buttons all have their members there.
MENU_LABELS = {
    "Loading...": HUD_LABELS["Loading..."], "Free Coins": "freeCoins", "More Games": "moreGames", "Owned": "owned",
    "Hold the village.": "tagline",
    **{f"Mission {m}": f"mission{m}" for m in range(1, len(MISSIONS) + 1)},
    "M4 Carbine": "weaponM4", "Pump Shotgun": "weaponShotgun", "Sniper Rifle": "weaponSniper",
    "Machine Pistol": "weaponPistol", **{name: f"pack{name}" for name, _, _ in COIN_PACKS},
}
# The game's name, the player's own name, the languages' own names and the other games' names.
MENU_KEEP = {"GRIMFIELD", "Player", *(name for name, _ in HOT_GAMES)} | set(LANGUAGES) | EDITOR_KEEP


def child_at(node, path):
    for name in path.split("/"):
        node = next(c for c in node.get("children", []) if c["name"] == name)
    return node


def localize_paths(canvas):
    for path, (kind, name) in LOCALIZED.items():
        o = child_at(canvas, path)
        o["components"].append(comp("Text_Handler", txt_Name=name) if kind == "text" else comp("Buttons_Handler", btn_Name=name))
    return canvas


def menu_canvas(store):
    screens = obj("Screens", [stretch()], [main_menu(), mission_selection(), level_selection(), store,
                                          coin_packs_screen()])
    canvas = obj(CANVAS, [comp("Canvas", referenceResolution=REFERENCE, matchWidthOrHeight=1),
                          comp("UIScreens", ref_screens=[screen_path(i) for i in range(len(SCREENS))]),
                        comp("UI_Input_Field", Player_Name=f"{CANVAS}/TopBar/PlayerName")], [
        image("Shade", DIM[:3] + [0.35], rt=stretch()), screens, top_bar(), settings_dialog(), exit_dialog(),
        free_coins_dialog("FreeCoinsDialog", f"{CANVAS}/FreeCoinsDialog"), daily_reward_panel(), controls_screen(CONTROLS),
        loading_screen()])
    return localize(localize_paths(canvas), MENU_LABELS, {}, MENU_KEEP)


def menu_scene():
    # The inventory lives outside the screens: the hub must find it whichever screen shows.
    store, inventory = store_screen()
    game_services = obj(GAME_SERVICES, [comp("GooglePlayGameServicesController")])
    language = obj("LanguageHandler", [comp("Language_Handler", dropdown=f"{CANVAS}/SettingDialog/Panel/Language")])
    theme = obj("UITheme", [comp("UI_Theme")])
    return {"objects": menu_services() + [theme, inventory, game_services, language] + backdrop() + [menu_canvas(store)]}


def main():
    write("scenes/Splash.json", splash_scene())
    write("scenes/Main_MenuS.json", menu_scene())


if __name__ == "__main__":
    main()
