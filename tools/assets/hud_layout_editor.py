"""The HUD layout editor, one builder for the Controls screen of both menu
flows: a panel over the screen with stand-ins of the battle HUD's pieces
(their looks, none of their behaviour) and both joystick zones, built from
the battle script's own builders so they match the battle, and a toolbar.
"""
from make_battle_scene import (DIM, HUD_BUTTONS, HUD_KEEP, HUD_LABELS, HUD_PIECES, JOYSTICKS, ammo_counter,
                               battle_buttons, bind, button, comp, health_bar, joystick, localize, obj, rect, stretch,
                               text)
from make_region_scenes import weapon_button

LOOKS = {"RectTransform", "Image", "Text", "Text_Handler", "Buttons_Handler"}
# The region battles' weapon button is laid out with the rest.
PIECES = HUD_PIECES + ["WeaponButton"]
# Words of the stand-ins that stay as they are in every language: the
# weapon button's model name. The screens that hold the editor keep them.
EDITOR_KEEP = {"Rifle"}
# Each button's operation, its caption and its name in the text tables.
TOOLS = [("Mirror", "Mirror", "hudMirror"), ("ResetLayout", "Reset", "hudReset"), ("Smaller", "Smaller", "hudSmaller"),
         ("Bigger", "Bigger", "hudBigger"), ("Fainter", "Fainter", "hudFainter"), ("Bolder", "Bolder", "hudBolder"),
         ("Done", "Done", "hudDone")]
TOOL_SIZE, TOOL_GAP = (120, 60), 8


def looks_only(o):
    """The widget as it shows: only its rectangle, image and text (in the
    player's language), active."""
    kept = dict(o, active=True)
    kept["components"] = [c for c in o.get("components", []) if c["type"] in LOOKS]
    if "children" in o:
        kept["children"] = [looks_only(c) for c in o["children"]]
    return kept


def battle_widgets():
    widgets = battle_buttons() + ammo_counter() + [health_bar(), weapon_button(),
                                                   text("KillText", "0 / 10", size=30, rt=rect((0.5, 0), (0, 20), (240, 50)))]
    return {w["name"]: w for w in widgets}


def stand_ins():
    widgets = battle_widgets()
    # Captioned as in the battle, before the buttons that caption them go.
    localize(obj("HUD", children=list(widgets.values())), HUD_LABELS, HUD_BUTTONS, HUD_KEEP | EDITOR_KEEP)
    return [looks_only(widgets[name]) for name in PIECES]


def zone(name, side):
    """The stick's own fields on a disabled joystick (so it takes no touch),
    a tinted rectangle over its region and its ring where it rests."""
    stick = joystick(name, side)["components"][0]
    stick["enabled"] = False
    ring = obj("Ring", [rect((0.5, 0.5)), comp("Image", color=[1, 1, 1, 0.6], sprite="sprites/joystick_base.png")])
    # Each its own tint, so the two zones show apart where they meet.
    tint = [0.3, 0.7, 1, 0.25] if side == "left" else [1, 0.75, 0.3, 0.25]
    return obj(name, [stretch(), comp("Image", color=tint), stick], [ring])


def toolbar(path):
    width = len(TOOLS) * TOOL_SIZE[0] + (len(TOOLS) - 1) * TOOL_GAP
    tools = [button(op, [bind(path, "HudLayoutEditor", op)], label=caption,
                    rt=rect((0, 0), (i * (TOOL_SIZE[0] + TOOL_GAP), 0), TOOL_SIZE))
             for i, (op, caption, _) in enumerate(TOOLS)]
    for t, (_, _, name) in zip(tools, TOOLS):
        t["children"][-1]["components"][-1]["fontSize"] = 22
        t["components"].append(comp("Buttons_Handler", btn_Name=name))
    return obj("Toolbar", [rect((0.5, 0), (0, 190), (width, TOOL_SIZE[1]), pivot=(0.5, 0))], tools)


def hud_layout_editor(path):
    """The editor at `path`, hidden until the Controls screen shows it."""
    return obj("HudLayoutEditor", [
        stretch(),
        # Takes every touch, so nothing of the screen under the editor reacts.
        comp("Image", color=[0.08, 0.10, 0.12, 1], raycastTarget=True),
        comp("HudLayoutEditor", pieces=[f"{path}/{p}" for p in PIECES], sticks=[f"{path}/{j}" for j in JOYSTICKS],
             ref_toolbar=f"{path}/Toolbar", ref_title=f"{path}/Title/Label"),
    ], [
        zone(JOYSTICKS[0], "left"),
        zone(JOYSTICKS[1], "right"),
        *stand_ins(),
        obj("Title", [rect((0.5, 0), (0, 130), (700, 50), pivot=(0.5, 0)), comp("Image", color=DIM)],
            [text("Label", "", size=28, rt=stretch())]),
        toolbar(path),
    ], active=False)
