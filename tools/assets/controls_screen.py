"""The controls and accessibility screen, one builder for both menu flows:
a full-screen overlay that the settings of either flow show and hide with
its ActiveSwitch. Each option row names its stored key; every word comes
from the text tables (Text_Handler / Buttons_Handler).
"""
from hud_layout_editor import hud_layout_editor
from make_battle_scene import bind, button, comp, image, obj, rect, stretch, text

GOLD = (1, 0.85, 0.2, 1)
COLUMN_X = (-420, 0, 420)  # column centres from the middle, reference pixels
COLUMN_WIDTH = 360
ROW = 54                    # a toggle row or a section heading
SLIDER_ROW = 70             # a label over its slider
TOGGLE_ON, TOGGLE_OFF = "sprites/menu/switch_on.png", "sprites/menu/switch_off.png"

# Each column top to bottom: ("heading", text), ("toggle", text, key) or
# ("slider", text, key, min, max, applies volumes).
COLUMNS = [
    [("heading", "joysticks"),
     ("toggle", "fixedStick", "JoystickFixed"),
     ("slider", "stickSize", "JoystickSize", 0.6, 1.6, False),
     ("slider", "deadZone", "JoystickDeadZone", 0, 0.5, False),
     ("slider", "touchLook", "TouchLookSensitivity", 0.2, 3, False),
     ("slider", "stickLook", "StickLookSensitivity", 0.2, 3, False),
     ("toggle", "invertLook", "InvertLook")],
    [("heading", "aimHelp"),
     ("toggle", "autoFire", "AutoFire"),
     ("toggle", "aimAssist", "AimAssist"),
     ("heading", "volumes"),
     ("slider", "musicVolume", "MusicVolume", 0, 1, True),
     ("slider", "effectsVolume", "EffectsVolume", 0, 1, True),
     ("slider", "voiceVolume", "VoiceVolume", 0, 1, True),
     ("toggle", "reducedMotion", "ReducedMotion")],
    [("heading", "accessibility"),
     ("toggle", "colourBlind", "CrosshairMode"),
     ("toggle", "damageArcs", "DamageArcs"),
     ("toggle", "hitMarkers", "HitMarkers"),
     ("toggle", "subtitles", "Subtitles"),
     ("toggle", "leftHanded", "LeftHanded")],
]
# What the keyboard and the gamepad do, as their buttons are named on them.
BINDINGS = ["bindMove", "bindLook", "bindFire", "bindGrenade", "bindReload", "bindPause", "bindBack"]


def localized(o, name):
    o["components"].append(comp("Text_Handler", txt_Name=name))
    return o


def localized_button(o, name):
    o["components"].append(comp("Buttons_Handler", btn_Name=name))
    return o


def label(name, key, x, y, size=24, color=(1, 1, 1, 1), align="MiddleLeft"):
    return localized(text(name, key, size=size, color=color, align=align,
                          rt=rect((0.5, 0), (x, y), (COLUMN_WIDTH, 40), pivot=(0.5, 0))), key)


def toggle_row(path, key_text, key, x, y):
    toggle = button(f"{key}Toggle", [bind(f"{path}/{key}Toggle", "Option_Toggle", "Toggle")], sprite=TOGGLE_OFF,
                    rt=rect((0.5, 0), (x + COLUMN_WIDTH / 2 - 28, y - 4), (64, 48), pivot=(0.5, 0)))
    toggle["components"].append(comp("Option_Toggle", key=key, OnSprite=TOGGLE_ON, OffSprite=TOGGLE_OFF))
    return [label(f"{key}Label", key_text, x - 30, y), toggle]


def slider_row(path, key_text, key, low, high, volumes, x, y):
    here = f"{path}/{key}"
    stores = [bind(here, "Option_Slider", "Store")] + ([bind(path, "Controls_Screen", "Apply_Volumes")] if volumes else [])
    slider = obj(key, [rect((0.5, 0), (x, y + 38), (COLUMN_WIDTH - 20, 22), pivot=(0.5, 0)),
                       comp("Image", color=[0.15, 0.15, 0.15, 0.9], sprite="sprites/health_bar_back.png"),
                       comp("Slider", minValue=low, maxValue=high, value=low, fillImage=f"{here}/Fill",
                            handleRect=f"{here}/Handle", onValueChanged=stores),
                       comp("Option_Slider", key=key)], [
        image("Fill", [0.9, 0.75, 0.2, 1], sprite="sprites/health_bar.png", rt=stretch()),
        obj("Handle", [comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[36, 36]),
                       comp("Image", sprite="sprites/joystick_knob.png")])])
    return [label(f"{key}Label", key_text, x, y, size=22), slider]


def column(path, rows, x, y=96):
    out = []
    for row in rows:
        kind = row[0]
        if kind == "heading":
            out.append(label(f"{row[1]}Heading", row[1], x, y, size=28, color=GOLD, align="MiddleCenter"))
            y += ROW
        elif kind == "toggle":
            out += toggle_row(path, row[1], row[2], x, y)
            y += ROW
        else:
            out += slider_row(path, *row[1:], x, y)
            y += SLIDER_ROW
    return out


def bindings(x, y):
    rows = [label("bindingsHeading", "bindings", x, y, size=28, color=GOLD, align="MiddleCenter")]
    rows += [label(name, name, x, y + 44 + 30 * i, size=20) for i, name in enumerate(BINDINGS)]
    return rows


def controls_screen(path):
    """The overlay at `path` (its parent's path plus "ControlsScreen"), hidden
    until a settings button shows it. "HUD layout" shows its HudLayoutEditor
    child over it."""
    rows = []
    for x, entries in zip(COLUMN_X, COLUMNS):
        rows += column(path, entries, x)
    back = localized_button(button("Back", [bind(path, "ActiveSwitch", "Hide")], label="Back",
                                   rt=rect((0, 0), (24, 20), (180, 60), pivot=(0, 0))), "back")
    hud = localized_button(button("HudLayout", [bind(path, "Controls_Screen", "Open_Hud_Layout")], label="HUD layout",
                                  rt=rect((1, 0), (-24, 20), (260, 60), pivot=(1, 0))), "hudLayout")
    title = localized(text("Title", "controls", size=44, rt=rect((0.5, 0), (0, 22), (600, 56), pivot=(0.5, 0))),
                      "controls")
    editor = hud_layout_editor(f"{path}/HudLayoutEditor")
    return obj("ControlsScreen", [stretch(), comp("Image", color=[0.04, 0.04, 0.05, 0.98], raycastTarget=True),
                                  comp("ActiveSwitch"), comp("Controls_Screen", hudLayoutEditor=f"{path}/HudLayoutEditor")],
               [title, back, hud, *rows, *bindings(COLUMN_X[2], 96 + 6 * ROW + 20), editor], active=False)
