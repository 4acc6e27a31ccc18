"""The gunmen, the wounded and the hostages of a battle, with their clips
and animator graphs: builders that the battle scene and the region scenes
share (tools/assets/make_battle_scene.py, make_region_scenes.py)."""
import math

from scene_builders import comp, mesh_part, obj

# --- who shows in which level ---------------------------------------------------------

GUNMEN_FROM_LEVEL = 3
WOUNDED_FROM_LEVEL = 2


def from_level(first, last):
    return list(range(first, last + 1))


# --- where they stand: clear of the props, in sight of the player's start ---------------------

GROUND_SIZE = 20  # a box this wide or wider is ground, not a prop


def footprints(parts):
    """(x, z, radius) of every prop, a part with a box collider: a circle round its box."""
    out = []
    for p in parts:
        box = next((c for c in p.get("components", []) if c["type"] == "BoxCollider"), None)
        if box and max(box["size"][0], box["size"][2]) < GROUND_SIZE:
            x, _, z = p["position"]
            out.append((x, z, math.hypot(box["size"][0], box["size"][2]) / 2))
    return out


def clear_of(taken, x, z, margin=1.2):
    return all(math.hypot(x - fx, z - fz) >= fr + margin for fx, fz, fr in taken)


def in_sight(taken, x, z):
    """Nothing stands on the line from (x, z) to the player's start: a
    gunman's shot leaves from its feet, so any prop between would take it."""
    length = math.hypot(x, z)
    for fx, fz, fr in taken:
        along = (fx * x + fz * z) / length
        if 0 < along < length and abs(fx * z - fz * x) / length < fr:
            return False
    return True


def near_cover(taken, x, z, reach=2.5):
    return any(math.hypot(x - fx, z - fz) < fr + reach for fx, fz, fr in taken)


def cover_cycle(taken, degrees, count=3):
    """`count` points round `degrees` at 9 to 20 from the start, clear of the
    props and in sight of the start, those beside a prop first."""
    found = []
    for r in (10, 12, 14, 9, 11, 13, 15, 16, 18, 20):
        for offset in (0, 12, -12, 24, -24, 36, -36, 48, -48):
            a = math.radians(degrees + offset)
            x, z = round(r * math.cos(a), 2), round(r * math.sin(a), 2)
            spaced = all(math.hypot(x - px, z - pz) >= 3 for px, pz in found)
            if spaced and clear_of(taken, x, z) and in_sight(taken, x, z):
                found.append((x, z))
    found.sort(key=lambda p: not near_cover(taken, *p))
    return found[:count]


def clear_spot(taken, x, z):
    """(x, z), or the first point further out along its ray clear of the props."""
    r, a = math.hypot(x, z), math.atan2(z, x)
    for step in range(8):
        px, pz = (r + 1.5 * step) * math.cos(a), (r + 1.5 * step) * math.sin(a)
        if clear_of(taken, px, pz):
            return round(px, 2), round(pz, 2)
    return round(x, 2), round(z, 2)


# --- gunmen ---------------------------------------------------------------------------------

UNIFORMS = [f"textures/uniform_{n}.png" for n in ("woodland", "desert", "urban")]
FACES = [f"textures/face_{n}.png" for n in ("pale", "tan", "dark")]
HELMET = [0.32, 0.34, 0.28, 1]


def gunman_model():
    """Materials in order: 0 the body (uniform), 1 the helmet, 2 the face."""
    return obj("Model", [comp("ChangeTerroristmaterial", ref_textureCombination=[
        {"ref_face": f, "ref_uniform": u} for u, f in zip(UNIFORMS, FACES)])], [
        mesh_part("Body", "gunman", [1, 1, 1, 1], texture=UNIFORMS[0]),
        mesh_part("Helmet", "cube", HELMET, position=(0, 1.93, 0), scale=(0.36, 0.1, 0.36)),
        mesh_part("Face", "cube", [1, 1, 1, 1], position=(0, 1.73, 0.142), scale=(0.26, 0.28, 0.01), texture=FACES[0]),
        obj("Rifle", children=[mesh_part("Flash", "sphere", [1, 0.85, 0.4, 1], position=(0.15, 1.15, 0.85),
                                         scale=(0.08, 0.08, 0.08), shader="Unlit")])])


def gunman(name, points, levels):
    """A gunman at the first of its cover points, cycling through them."""
    x, z = points[0]
    return obj(name, [
        # Clear of the feet, where its own shots leave from.
        comp("BoxCollider", size=[0.6, 1.9, 0.6], center=[0, 1.0, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("NavMeshAgent", speed=3.5, acceleration=8, angularSpeed=360, radius=0.3, height=1.8),
        comp("NavMeshModifier", ignoreFromBuild=True),
        comp("Animator", graph="gunman"),
        comp("Newwwww", enemyMesh=name, gunAI=f"{name}/Model/Rifle", ref_test=name,
             agentDesitnationTarget=[f"{name}Cover/Point{i + 1}" for i in range(len(points))],
             muzzleFlash="MuzzleFlash", hitEffect="BulletHit"),
        comp("ShownInLevels", levels=levels),
    ], [gunman_model()], tag="Enemy", position=[x, 0, z])


def cover_points(name, points):
    return obj(f"{name}Cover", children=[obj(f"Point{i + 1}", position=[x, 0, z]) for i, (x, z) in enumerate(points)])


def gunmen(placed):
    """[(name, cover points, levels)] -> the scene's objects."""
    out = []
    for name, points, levels in placed:
        out += [gunman(name, points, levels), cover_points(name, points)]
    return out


# --- the wounded and the hostages -------------------------------------------------------------

MARKER = [0.25, 0.95, 0.35, 1]


def wounded(name, at, levels, destroy_time=6):
    """Lying at `at`; healed, it gets up and runs to its safety point. The
    trigger round it carries the marker that floats above it."""
    x, z = at
    return obj(name, [
        comp("Rigidbody", isKinematic=True, useGravity=False),  # so its trigger hears the player
        comp("NavMeshAgent", speed=3, acceleration=8, angularSpeed=360, radius=0.3, height=1.8),
        comp("NavMeshModifier", ignoreFromBuild=True),
        comp("Animator", graph="wounded"),
        comp("ShownInLevels", levels=levels),
    ], [
        obj("Model", children=[mesh_part("Body", "wounded", [1, 1, 1, 1])]),
        # Scaled for the marker: the trigger reaches 2.4 round it.
        obj("Help", [comp("SphereCollider", isTrigger=True, radius=9.6),
                     comp("MeshRenderer", mesh="sphere", material={"shader": "Unlit", "color": MARKER}),
                     comp("LookAtPlayer", ref_anim=name, ref_agent=name, ref_fakeDest=f"{name}Safety",
                          destroyTime=destroy_time)],
            position=[0, 1.3, 0], scale=[0.25, 0.25, 0.25]),
    ], position=[x, 0, z])


def safety(name, at):
    return obj(f"{name}Safety", position=[at[0], 0, at[1]])


def hostage(name, at, levels, destroy_time=12):
    x, z = at
    return obj(name, [
        comp("NavMeshAgent", speed=3.2, acceleration=8, angularSpeed=360, radius=0.3, height=1.8),
        comp("NavMeshModifier", ignoreFromBuild=True),
        comp("Animator", graph="hostage"),
        comp("HostageAI", destroyTime=destroy_time, ref_dest=f"{name}Safety"),
        comp("ShownInLevels", levels=levels),
    ], [obj("Model", children=[mesh_part("Body", "hostage", [1, 1, 1, 1])])], position=[x, 0, z])


def people(wounded_placed, hostages_placed):
    """[(name, at, run_to, levels)] each -> the scene's objects."""
    out = []
    for name, at, run_to, levels in wounded_placed:
        out += [wounded(name, at, levels), safety(name, run_to)]
    for name, at, run_to, levels in hostages_placed:
        out += [hostage(name, at, levels), safety(name, run_to)]
    return out


# --- clips and graphs ---------------------------------------------------------------------------

def bob(path, length, height, base=(0, 0, 0), lean=0.0):
    x, y, z = base
    return {"path": path, "position": [[0, x, y, z], [length / 2, x, y + height, z], [length, x, y, z]],
            "rotation": [[0, lean, 0, 0], [length, lean, 0, 0]]}


def people_clips():
    crouch = (0, -0.45, 0)
    return {
        # One shot a loop, at the recoil's peak.
        "Crouch_Auto_Fire": {"length": 1.0, "wrap": "loop", "curves": [
            {"path": "Model", "position": [[0, 0, -0.45, 0], [0.1, 0, -0.45, -0.06], [0.3, 0, -0.45, 0], [1.0, 0, -0.45, 0]],
             "scale": [[0, 1, 0.78, 1]]},
            {"path": "Model/Rifle/Flash", "scale": [[0, 1, 1, 1], [0.12, 1, 1, 1], [0.13, 0, 0, 0], [1.0, 0, 0, 0]]}],
            "events": [{"time": 0.05, "function": "fireAtPlayer"}]},
        "Run_Carbine_Aimed": {"length": 0.5, "wrap": "loop", "curves": [
            bob("Model", 0.5, 0.08, lean=8),
            {"path": "Model/Rifle/Flash", "scale": [[0, 0, 0, 0]]}],
            "events": [{"time": 0.25, "function": "fireAtPlayer"}]},
        "Gunman_Idle": {"length": 2.0, "wrap": "loop", "curves": [
            {"path": "Model", "position": [[0, 0, 0, 0]], "rotation": [[0, 0, -6, 0], [1.0, 0, 6, 0], [2.0, 0, -6, 0]]},
            {"path": "Model/Rifle/Flash", "scale": [[0, 0, 0, 0]]}]},
        "Gunman_Death": {"length": 0.9, "wrap": "clamp", "curves": [
            {"path": "Model", "position": [[0, 0, 0, 0], [0.9, 0, 0.1, -0.5]],
             "rotation": [[0, 0, 0, 0], [0.5, -55, 0, 0], [0.9, -88, 0, 0]], "scale": [[0, 1, 1, 1]]}]},
        # The wounded lie along z: getting up turns them upright about their feet.
        "Wounded_Lie": {"length": 2.0, "wrap": "loop", "curves": [
            {"path": "Model", "rotation": [[0, 0, 0, 0], [1.0, 0, 0, 4], [2.0, 0, 0, 0]]}]},
        "Get_Up": {"length": 1.0, "wrap": "clamp", "curves": [
            {"path": "Model", "rotation": [[0, 0, 0, 0], [1.0, -90, 0, 0]], "position": [[0, 0, 0, 0], [1.0, 0, 0, -0.9]]}]},
        "Run_Upright": {"length": 0.5, "wrap": "loop", "curves": [
            {"path": "Model", "rotation": [[0, -80, 0, 0]], "position": [[0, 0, 0, -0.9], [0.25, 0, 0.07, -0.9], [0.5, 0, 0, -0.9]]}]},
        "Hands_Up": {"length": 1.2, "wrap": "loop", "curves": [bob("Model", 1.2, 0.03)]},
        "Run_Scared": {"length": 0.45, "wrap": "loop", "curves": [bob("Model", 0.45, 0.1, lean=12)]},
        # The shooting targets' figures fall flat about their feet.
        "DummyDown": {"length": 0.6, "wrap": "clamp", "curves": [
            {"path": "", "rotation": [[0, 0, 0, 0], [0.6, -90, 0, 0]]}]},
    }


def trigger(name):
    return {"trigger": name}


def gunman_graph():
    """Triggers are consumed only by the transitions that name them, and the
    gunman sets its state's own trigger every frame: each change of state
    also consumes the trigger of the state it leaves, so none is left over
    to pull the gunman back."""
    crouch, run, idle = "Crouch with auto fire", "Run with carbine aimed", "Idle"
    moves = [(idle, crouch, "canCrouchFire", "canIdle"), (crouch, run, "canFire", "canCrouchFire"),
             (crouch, idle, "canIdle", "canCrouchFire"), (run, crouch, "canCrouchFire", "canFire"),
             (run, idle, "canIdle", "canFire")]
    transitions = [{"from": "any", "to": "Dead", "conditions": [{"bool": "canDie", "value": True}], "fade": 0.1}]
    for source, target, order, leftover in moves:
        transitions.append({"from": source, "to": target, "conditions": [trigger(order), trigger(leftover)], "fade": 0.15})
        if source != crouch or target != run:  # the move order always comes with the crouch order
            transitions.append({"from": source, "to": target, "conditions": [trigger(order)], "fade": 0.15})
    return {"parameters": [{"name": n, "type": "trigger"} for n in ("canCrouchFire", "canFire", "canIdle")] +
                          [{"name": "canDie", "type": "bool", "default": False}],
            "defaultState": idle,
            "states": [{"name": idle, "clip": "Gunman_Idle"},
                       {"name": crouch, "clip": "Crouch_Auto_Fire", "behaviours": ["RootMotionOff"]},
                       {"name": run, "clip": "Run_Carbine_Aimed"},
                       {"name": "Dead", "clip": "Gunman_Death", "behaviours": ["RootMotionOff"]}],
            "transitions": transitions}


def wounded_graph():
    return {"parameters": [{"name": "canRun", "type": "trigger"}],
            "defaultState": "Lying",
            "states": [{"name": "Lying", "clip": "Wounded_Lie"}, {"name": "Get up", "clip": "Get_Up"},
                       {"name": "Run", "clip": "Run_Upright"}],
            "transitions": [{"from": "Lying", "to": "Get up", "conditions": [trigger("canRun")]},
                            {"from": "Get up", "to": "Run", "exitTime": 1}]}


def hostage_graph():
    return {"parameters": [{"name": "canRun", "type": "trigger"}],
            "defaultState": "Hands up",
            "states": [{"name": "Hands up", "clip": "Hands_Up"}, {"name": "Run", "clip": "Run_Scared"}],
            "transitions": [{"from": "Hands up", "to": "Run", "conditions": [trigger("canRun")], "fade": 0.2}]}


def write_people_assets(write):
    for name, clip in people_clips().items():
        write(f"clips/{name}.json", clip)
    write("animators/gunman.json", gunman_graph())
    write("animators/wounded.json", wounded_graph())
    write("animators/hostage.json", hostage_graph())
