#!/usr/bin/env python3
"""Writes the seven region scenes of the stage flow under assets/scenes/:
"GamePlayRegion01" ... "GamePlayRegion07new". Each is the battle scene
"GamePlay" (its player rig, zombies, spawn and start points, tutorial and
HUD, from the battle script's builders) on a ground of its own, with its own
props, light, fog and sky colour, and the stage flow's HUD: the pause
dialog restarts through the region loader or goes to the stage menu, and a
battle's end leads to the results scene. The JSON is committed; run this
again after changing a region:
    python3 tools/assets/make_region_scenes.py
and bake each region's navigation mesh again:
    for r in $(python3 tools/assets/make_region_scenes.py --names); do build/grimfield_navbake $r; done
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "art"))
import make_textures  # noqa: E402  (the sky panorama, in each region's colours)

from battle_people import (GUNMEN_FROM_LEVEL, WOUNDED_FROM_LEVEL, clear_spot, cover_cycle, footprints, from_level, gunmen,
                           people)

from make_battle_scene import (CAMERA, HUD_BUTTONS, HUD_KEEP, HUD_LABELS, RIFLE, SPAWNS, barrel, button, battle_controller,
                               bind, canvas, crate, dialog, localize, environment, fence, find_child, hud_click, house,
                               mesh_part, obj, player_rig, prop, rect, roof_vent, text,
                               scene_sounds, services, spawn_points, start_positions, tree, tutorial,
                               windmill, with_controls, with_map_footprints, write)

# --- looks shared by the regions -------------------------------------------------------


def tinted(o, color):
    """The object with every material's colour multiplied by `color`."""
    for c in o.get("components", []):
        m = c.get("material")
        if m:
            m["color"] = [round(a * b, 3) for a, b in zip(m["color"], color)]
    for child in o.get("children", []):
        tinted(child, color)
    return o


def block(name, x, z, size, color, texture=None, tiling=None, yaw=0):
    """A solid box standing on the ground: a wall, a container, a gravestone."""
    w, h, d = size
    return prop(name, (x, h / 2, z), size, [mesh_part("Mesh", "cube", color, scale=size, texture=texture, tiling=tiling)],
                rotation=(0, yaw, 0))


def dead_tree(name, x, z, height=3.2):
    return prop(name, (x, height / 2, z), (0.35, height, 0.35),
                [mesh_part("Trunk", "tree_trunk", [0.45, 0.40, 0.36, 1], scale=(0.35, height, 0.35),
                           texture="textures/bark.png")])


def ring(count, radius, phase=0.0):
    """`count` points round the player at `radius`, as (x, z, degrees)."""
    for i in range(count):
        a = math.radians(phase + i * 360 / count)
        yield round(radius * math.cos(a), 2), round(radius * math.sin(a), 2), round(-math.degrees(a), 1)


def spawn_positions():
    return [(r * math.cos(math.radians(a)), r * math.sin(math.radians(a))) for r, a in SPAWNS]


def clear_of_paths(parts, keep_out=2.5, start_radius=4.5):
    """Drops obstacles on the player's start or a spawn point, so every
    region's zombies can walk in and its player can stand."""
    def free(p):
        x, _, z = p["position"]
        if math.hypot(x, z) < start_radius:
            return False
        return all(math.hypot(x - sx, z - sz) >= keep_out for sx, sz in spawn_positions())
    return [p for p in parts if free(p)]


# --- gunmen and people, placed clear of each region's props ------------------------------

STAGE_LEVELS = 5  # levels of a stage's grid


def region_people(parts):
    taken = footprints(parts)

    def spot(r, degrees):
        return clear_spot(taken, r * math.cos(math.radians(degrees)), r * math.sin(math.radians(degrees)))

    placed = [(f"Gunman{k + 1}", cover_cycle(taken, 45 + 90 * k), from_level(GUNMEN_FROM_LEVEL + k, STAGE_LEVELS))
              for k in range(2)]
    wounded = [("Wounded1", spot(5, 250), spot(24, 230), from_level(WOUNDED_FROM_LEVEL, STAGE_LEVELS))]
    hostages = [("Hostage1", spot(9, 110), spot(26, 100), [4])]
    return gunmen(placed) + people(wounded, hostages)


def ground(color, texture, tiling=30):
    return obj("Ground", [
        {"type": "BoxCollider", "size": [80, 1, 80]},
        {"type": "NavMeshSurface", "agentRadius": 0.3, "agentHeight": 1.8, "agentMaxClimb": 0.4, "cellSize": 0.3,
         "cellHeight": 0.2},
    ], [mesh_part("Mesh", "cube", color, scale=(80, 1, 80), texture=texture, tiling=(tiling, tiling))],
        position=[0, -0.5, 0])


def lit(sky, ground_light, fog, fog_start, fog_end, sun, sun_intensity, sun_angle):
    """The battle's environment with this region's light, fog and sky colour.
    Its sky panorama (written by main) fades from the fog at the horizon to
    the ambient sky colour overhead, lit by the sun's colour, with clouds in
    the fog's own shades."""
    env = environment()
    settings = env["components"][0]
    settings.update(ambientSkyColor=sky, ambientGroundColor=ground_light, fogColor=fog, fogStartDistance=fog_start,
                    fogEndDistance=fog_end)
    shade = lambda factor: tuple(min(1.0, round(c * factor, 3)) for c in fog[:3]) + (1,)
    env["sky"] = dict(haze=tuple(fog), zenith=tuple(sky), sun=tuple(sun), clouds_light=shade(1.2), clouds_dark=shade(0.7))
    sun_light = env["children"][0]
    sun_light["components"][0].update(color=sun, intensity=sun_intensity)
    sun_light["rotation"] = list(sun_angle)
    return env


# --- the seven regions -------------------------------------------------------------------

def farm():
    red_barn = [1.0, 0.55, 0.45, 1]
    hay = [1.2, 1.1, 0.55, 1]
    parts = [tinted(house("Barn1", 13, 8, 10), red_barn), tinted(house("Barn2", -12, -10, -25), red_barn),
             house("Farmhouse", -14, 12, 30)]
    parts += [fence(f"Fence{i}", x, z, yaw) for i, (x, z, yaw) in
              enumerate([(6, 12, 0), (0, 12, 0), (-6, 12, 0), (9, -6, 90), (9, 0, 90), (-8, 4, 90)], start=1)]
    parts += [tinted(crate(f"Hay{i}", x, z), hay) for i, (x, z) in enumerate([(5, -6), (6, -7), (-5, -6), (4, 7)], 1)]
    parts += [tree(f"Orchard{i}", x, z) for i, (x, z, _) in enumerate(ring(6, 16, 15), 1)]
    return dict(ground=ground([0.95, 0.92, 0.62, 1], "textures/grass.png"),
                env=lit([0.62, 0.60, 0.52, 1], [0.35, 0.30, 0.18, 1], [0.85, 0.80, 0.62, 1], 25, 120,
                        [1.0, 0.92, 0.70, 1], 0.95, (45, -40, 0)), parts=parts,
                extra=[windmill("Windmill", -24, 24, 35)])


def town_square():
    parts = [house(f"House{i}", x, z, yaw + 90) for i, (x, z, yaw) in enumerate(ring(8, 14, 22.5), 1)]
    parts += [block("Fountain", 0, 9, (3, 0.8, 3), [0.75, 0.75, 0.78, 1], "textures/plaster.png"),
              block("Statue", 0, 9, (0.8, 2.6, 0.8), [0.55, 0.58, 0.60, 1])]
    parts += [barrel(f"Barrel{i}", x, z, i) for i, (x, z) in enumerate([(6, -5), (-6, -6), (7, 4)], 1)]
    parts += [block(f"Stall{i}", x, z, (2.2, 1.2, 1.2), [0.65, 0.45, 0.30, 1], "textures/planks.png", yaw=yaw)
              for i, (x, z, yaw) in enumerate([(-7, 5, 20), (5, -9, -30), (-4, -10, 10)], 1)]
    return dict(ground=ground([0.78, 0.76, 0.74, 1], "textures/plaster.png", tiling=40),
                env=lit([0.58, 0.60, 0.64, 1], [0.30, 0.30, 0.30, 1], [0.70, 0.70, 0.72, 1], 20, 100,
                        [1.0, 1.0, 0.95, 1], 0.9, (60, 20, 0)), parts=parts)


def forest_road():
    road = mesh_part("Road", "plane", [0.50, 0.38, 0.25, 1], position=(0, 0.01, 0), scale=(0.6, 1, 8),
                     texture="textures/planks.png", tiling=(1, 20))
    parts = []
    for i in range(40):
        a = i * 137.5
        r = 6 + (i * 7.3) % 26
        x, z = r * math.cos(math.radians(a)), r * math.sin(math.radians(a))
        if abs(x) < 3.5:  # the road stays open
            continue
        parts.append(tree(f"Pine{i + 1}", round(x, 2), round(z, 2)))
    parts += [block("Log1", 4.5, 6, (3, 0.5, 0.5), [0.5, 0.35, 0.22, 1], "textures/bark.png", yaw=30),
              block("Log2", -5, -7, (3, 0.5, 0.5), [0.5, 0.35, 0.22, 1], "textures/bark.png", yaw=-60)]
    return dict(ground=ground([0.45, 0.60, 0.38, 1], "textures/grass.png", tiling=45),
                env=lit([0.36, 0.45, 0.38, 1], [0.18, 0.22, 0.15, 1], [0.42, 0.52, 0.44, 1], 10, 60,
                        [0.85, 0.95, 0.80, 1], 0.6, (35, 70, 0)), parts=parts, extra=[road], rain=True)


def industrial_yard():
    rust, blue, green = [0.75, 0.40, 0.25, 1], [0.35, 0.45, 0.70, 1], [0.35, 0.55, 0.40, 1]
    containers = [(12, 6, 0, rust), (12, 9, 0, blue), (-11, 8, 90, green), (-10, -9, 20, rust), (8, -12, 70, blue),
                  (-16, 0, 90, blue), (3, 15, 0, green)]
    parts = [block(f"Container{i}", x, z, (6, 2.6, 2.4), c, "textures/rusty_metal.png", (2, 1), yaw)
             for i, (x, z, yaw, c) in enumerate(containers, 1)]
    parts += [barrel(f"Drum{i}", x, z, i) for i, (x, z) in enumerate([(5, 5), (5.8, 5.4), (-6, 4), (-5, -5), (6, -5)], 1)]
    parts += [block("Silo", -14, 14, (4, 7, 4), [0.7, 0.7, 0.72, 1], "textures/rusty_metal.png")]
    return dict(ground=ground([0.55, 0.55, 0.55, 1], "textures/plaster.png", tiling=25),
                env=lit([0.60, 0.48, 0.40, 1], [0.28, 0.22, 0.18, 1], [0.72, 0.55, 0.42, 1], 18, 95,
                        [1.0, 0.65, 0.40, 1], 0.9, (15, -80, 0)), parts=parts,
                extra=[roof_vent("SiloVent", (-14, 7.3, 14)), roof_vent("SiloVent2", (-13, 7.3, 15))])


def graveyard():
    stone = [0.55, 0.56, 0.60, 1]
    parts = []
    for row in range(-3, 4):
        for col in (-3, -2, 2, 3):
            parts.append(block(f"Grave{row + 4}_{col + 4}", col * 2.6, row * 3.2, (0.9, 1.1, 0.25), stone,
                               "textures/plaster.png", yaw=(row * 7) % 12 - 6))
    parts += [dead_tree(f"DeadTree{i}", x, z) for i, (x, z, _) in enumerate(ring(7, 17, 10), 1)]
    parts += [tinted(fence(f"Railing{i}", x, z, yaw + 90), [0.3, 0.3, 0.35, 1]) for i, (x, z, yaw) in
              enumerate(ring(10, 12, 18), 1)]
    parts += [block("Chapel", 0, 16, (6, 5, 5), [0.5, 0.5, 0.55, 1], "textures/plaster.png")]
    return dict(ground=ground([0.35, 0.38, 0.32, 1], "textures/grass.png"),
                env=lit([0.30, 0.34, 0.45, 1], [0.12, 0.12, 0.16, 1], [0.30, 0.34, 0.42, 1], 8, 55,
                        [0.65, 0.72, 0.95, 1], 0.45, (25, 120, 0)), parts=parts, rain=True)


def harbour():
    water = mesh_part("Water", "plane", [0.20, 0.35, 0.50, 1], position=(0, 0.02, 31), scale=(8, 1, 2.2))
    parts = [block(f"Pier{i}", x, 20, (3, 0.3, 10), [0.6, 0.45, 0.3, 1], "textures/planks.png", (1, 3))
             for i, x in enumerate((-12, 0, 12), 1)]
    parts += [block(f"Container{i}", x, z, (6, 2.6, 2.4), c, "textures/rusty_metal.png", (2, 1), yaw) for i, (x, z, yaw, c) in
              enumerate([(-14, -6, 90, [0.7, 0.3, 0.25, 1]), (14, -8, 80, [0.3, 0.5, 0.7, 1]),
                         (-6, -15, 0, [0.8, 0.7, 0.3, 1])], 1)]
    parts += [crate(f"Cargo{i}", x, z) for i, (x, z) in enumerate([(5, 8), (6, 9), (-5, 9), (-6, 7), (8, -3)], 1)]
    parts += [block("Warehouse", 0, -18, (10, 4.5, 5), [0.75, 0.72, 0.65, 1], "textures/plaster.png")]
    return dict(ground=ground([0.62, 0.60, 0.56, 1], "textures/planks.png", tiling=35),
                env=lit([0.50, 0.58, 0.66, 1], [0.22, 0.25, 0.28, 1], [0.60, 0.68, 0.75, 1], 15, 90,
                        [0.90, 0.95, 1.0, 1], 0.8, (50, 160, 0)), parts=parts, extra=[water], rain=True)


def ruins_at_night():
    plaster = [0.60, 0.55, 0.50, 1]
    parts = [block(f"Wall{i}", x, z, (4 + (i % 3), 1 + (i * 1.3) % 3, 0.5), plaster, "textures/plaster.png", yaw=yaw)
             for i, (x, z, yaw) in enumerate(ring(12, 11, 8), 1)]
    parts += [block(f"Pillar{i}", x, z, (0.8, 2 + i % 3, 0.8), plaster, "textures/plaster.png")
              for i, (x, z, _) in enumerate(ring(6, 17, 30), 1)]
    parts += [crate(f"Rubble{i}", x, z) for i, (x, z) in enumerate([(5, 6), (-6, 5), (6, -6), (-5, -7)], 1)]
    return dict(ground=ground([0.40, 0.36, 0.33, 1], "textures/plaster.png", tiling=30),
                env=lit([0.22, 0.16, 0.20, 1], [0.10, 0.06, 0.05, 1], [0.14, 0.10, 0.12, 1], 6, 45,
                        [1.0, 0.55, 0.35, 1], 0.5, (12, -120, 0)), parts=parts)


REGIONS = {
    "GamePlayRegion01": farm,
    "GamePlayRegion02": town_square,
    "GamePlayRegion03": forest_road,
    "GamePlayRegion04new": industrial_yard,
    "GamePlayRegion05new": graveyard,
    "GamePlayRegion06new": harbour,
    "GamePlayRegion07new": ruins_at_night,
}


# --- what every region shares ------------------------------------------------------------

def stage_canvas():
    """The battle HUD for the stage flow: pause with resume, restart (through
    the region loader) and main menu (the stage menu); a battle's end shows
    the results scene instead of the screen-stack dialogs."""
    hud = canvas()
    dropped = {"WinDialog", "LossDialog", "LoadingScreen"}
    hud["children"] = [c for c in hud["children"] if c["name"] not in dropped and c["name"] != "PauseDialog"]
    hud["components"] = [c for c in hud["components"] if c["type"] not in ("Game_Play_UI", "Next_Level")]
    panel = next(c for c in hud["components"] if c["type"] == "GamePlayCanvasPanel")
    panel["ref_gameStatusPanel"] = ["Canvas/PauseDialog", "Canvas/StageWon", "Canvas/StageLost"]
    panel.pop("ref_LoadingScreen", None)
    pause = dialog("PauseDialog", "Paused", [
        ("Resume", hud_click("Resume")),
        ("Restart", [bind("GameController", "GameController", "restartMethod")]),
        ("Main Menu", [bind("GameController", "GameController", "mainMenuMethod")])], [{"type": "PausePanel"}])
    ends = [obj(name, [{"type": "RegionBattleEnd", "won": won}], active=False)
            for name, won in (("StageWon", True), ("StageLost", False))]
    fade = hud["children"].pop()  # the fader's image stays on top
    hud["children"] += [weapon_button(), pause, *ends, fade]
    arm_grenade_button(find_child(hud, "GrenadeButton"))
    layout = next(c for c in hud["components"] if c["type"] == "BattleHudLayout")
    layout["pieces"].append("Canvas/WeaponButton")
    # The weapon button shows the carried gun's model name, the same in every language.
    return localize(hud, HUD_LABELS, HUD_BUTTONS, HUD_KEEP | {"Rifle"})


# The rifle and the guns of the stage store (by ownership key), as the HUD's
# weapon button steps through the ones bought: seconds between shots,
# rounds, reload seconds, damage per round (a zombie has 100 health).
STAGE_WEAPONS = [("Rifle", "", 0.1, 20, 1.0, 50), ("Rapture", "unlockedRapture", 0.07, 30, 1.2, 50),
                 ("M16", "unlockedM16", 0.09, 30, 1.1, 50), ("Shotgun", "unlockedShotGun", 0.6, 8, 2.0, 100),
                 ("A400", "unlockA400", 0.12, 25, 1.0, 60), ("MP44", "unlockMP44", 0.11, 30, 1.4, 60),
                 ("Silencer", "unlockSilencer", 0.25, 15, 0.9, 100)]


def weapon_button():
    path = "Canvas/WeaponButton"
    b = button("WeaponButton", [{"target": path, "component": "StageWeapons", "operation": "nextWeapon"}],
               rt=rect((1, 0), (-20, 150), (160, 56)), children=[text("Label", "Rifle", size=24)])
    b["components"].append({"type": "StageWeapons", "launcher": RIFLE, "label": f"{path}/Label", "weapons": [
        {"name": n, "ownedKey": k, "shotInterval": i, "magazineSize": m, "reloadTime": r, "damage": d}
        for n, k, i, m, r, d in STAGE_WEAPONS]})
    return b


def arm_grenade_button(b):
    """The HUD's grenade button throws the stage store's grenades, once
    bought, as many as the player likes (no count, unlike "GamePlay")."""
    b["components"].append({"type": "StageGrenades", "grenade": "GrenadeLive", "thrower": CAMERA, "throwInterval": 2})
    click = next(c for c in b["components"] if c["type"] == "Button")
    click["onClick"] = [c for c in click["onClick"] if c["component"] != "GrenadeThrower"]
    b["children"] = [c for c in b.get("children", []) if c["name"] != "GrenadeCount"]  # the stage's are not counted
    click["onClick"].append({"target": "Canvas/GrenadeButton", "component": "StageGrenades", "operation": "throwGrenade"})


def health_bonuses():
    """The stage's health bonus objects (the battle controller's h1 to h3):
    the medical pack bought last shows its own, by the start."""
    looks = [(0.6, [0.3, 0.9, 0.4, 1]), (0.8, [0.3, 0.8, 0.9, 1]), (1.0, [1.0, 0.85, 0.3, 1])]
    kits = [obj(f"Health{i}", children=[
        mesh_part("Box", "cube", color, scale=(size, size * 0.6, size)),
        mesh_part("Cross", "cube", [1, 1, 1, 1], position=(0, size * 0.31, 0), scale=(size * 0.7, 0.02, size * 0.2)),
        mesh_part("Cross2", "cube", [1, 1, 1, 1], position=(0, size * 0.31, 0), scale=(size * 0.2, 0.02, size * 0.7))],
        position=[1.6, size * 0.3, 2.2], active=False) for i, (size, color) in enumerate(looks, 1)]
    return obj("Bonuses", children=kits)


def region_battle_controller():
    controller = battle_controller()
    controller["components"].insert(0, {"type": "RegionBattleLevel"})
    return controller


def region_player(fog, rainy):
    """The battle's rig, whose grenades are the stage store's (thrown by the
    HUD's button); a rainy region has rain in every level, the others none."""
    rig = with_controls(player_rig())
    rig["components"] = [c for c in rig["components"] if c["type"] != "GrenadeThrower"]
    find_child(rig, "Camera")["components"][0]["backgroundColor"] = fog
    rain = find_child(rig, "Rain")
    if rainy:
        rain["components"] = [c for c in rain["components"] if c["type"] != "ShownInLevels"]
    else:
        rig["children"].remove(rain)
    return rig


def sky_texture(name):
    return f"textures/sky_{name}.png"


def region_scene(name, build):
    region = build()
    region["env"].pop("sky")
    settings = region["env"]["components"][0]
    settings["skyTexture"] = sky_texture(name)
    parts = with_map_footprints(clear_of_paths(region["parts"]))
    layout = obj("Region", children=[region["ground"], *region.get("extra", []), *parts])
    # First in the scene, so the sound object's listener goes before the camera's wakes.
    listener = obj("StageListener", [{"type": "RegionBattleListener"}])
    return {"objects": [listener] + services() + scene_sounds() + [
        region["env"], layout, spawn_points(), start_positions(), region_player(settings["fogColor"], region.get("rain", False)),
        stage_canvas(), region_battle_controller(), health_bonuses(), tutorial()] + region_people(parts)}


def main():
    if sys.argv[1:] == ["--names"]:
        print(" ".join(REGIONS))
        return
    for name, build in REGIONS.items():
        write(f"scenes/{name}.json", region_scene(name, build))
        colours = build()["env"]["sky"]
        make_textures.sky(**colours).write_png(os.path.join(make_textures.OUT, os.path.basename(sky_texture(name))))


if __name__ == "__main__":
    main()
