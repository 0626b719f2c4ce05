#!/usr/bin/env python3
"""Writes the game scene's world prefabs (assets/prefabs/{env,tower,fx,weapons,bullets,battle}),
their animations and the template lists of assets/GameResConfig.json.

The output is a pure function of this file: run it again after a change and commit what it wrote.
    python3 tools/worldgen/make_world.py            (from the repository root)
"""
import json
import math
import os
import random
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# ---------------------------------------------------------------- shared geometry
FLOOR_HEIGHT = 1.88
# Object kinds a strike reads (OBTYPE).
BULLET, TOWERFLOOR, GUARD, TOWERFINAL, FLOOR = 0, 1, 2, 3, 4

# The tower places: pos0 straight ahead of the rig's start, the rest along a winding road. Each
# place faces away from the one before, so the rig drives forward into its new heading.
FIRST_PLACE = (0.0, 0.0, 18.0)
PLACE_HEADINGS = [0.0, 14.0, -12.0, 16.0, -10.0]  # degrees about the vertical axis
PLACE_SPACING = 22.0
RIG_DISTANCE = 17.0  # the rig stops this far in front of a tower

# Horizontal half extents (x, z) and height of each model mesh, measured from the mesh assets.
# GameSceneWorldTest checks every collider against the meshes, so a changed mesh shows there.
FLOOR_EXTENTS = {
    "slab_windows": (0.98, 0.98), "slab_band": (0.98, 0.98), "slab_dots": (1.03, 1.03),
    "slab_arches": (0.98, 0.98),
    "oct_windows": (0.98, 0.98), "oct_band": (0.98, 0.98), "oct_dots": (1.05, 1.05),
    "oct_arches": (0.98, 0.98),
    "round_windows": (1.0, 1.0), "round_band": (1.0, 1.0), "round_dots": (1.05, 1.05),
    "round_arches": (1.0, 1.0),
    "hex_windows": (1.08, 0.98), "hex_band": (1.08, 0.96), "hex_dots": (1.08, 1.05),
    "hex_arches": (1.08, 0.98),
    "dodeca_windows": (1.0, 1.0), "dodeca_band": (1.0, 1.0), "dodeca_dots": (1.05, 1.05),
    "dodeca_arches": (1.0, 1.0),
    "barrel_windows": (0.98, 0.98), "barrel_band": (0.98, 0.98), "barrel_dots": (1.05, 1.05),
    "barrel_arches": (0.98, 0.98),
    "diamondbox_windows": (1.16, 1.16), "diamondbox_band": (1.16, 1.16),
    "diamondbox_dots": (1.16, 1.16), "diamondbox_arches": (1.16, 1.16),
    "stepped_windows": (1.0, 1.0), "stepped_band": (1.0, 1.0), "stepped_dots": (1.05, 1.05),
    "stepped_arches": (1.0, 1.0),
    "drum_windows": (0.97, 1.02), "drum_band": (0.97, 1.02), "drum_dots": (1.05, 1.05),
    "drum_arches": (0.97, 1.02),
    "tiered_windows": (0.96, 0.98), "tiered_band": (0.96, 0.96), "tiered_dots": (1.05, 1.05),
    "tiered_arches": (0.96, 0.98),
    "boss_spiked": (1.3, 1.3), "boss_riveted": (1.1, 1.1), "boss_fortress": (1.21, 1.21),
    "boss_horned": (1.12, 1.21),
}
TOP_SHAPES = {  # mesh: (half x, half z, height)
    "top_dome": (0.95, 0.95, 1.25), "top_spire": (0.95, 0.95, 1.89),
    "top_pyramid": (0.95, 0.95, 1.5), "top_onion": (0.8, 0.8, 1.9),
    "top_battlement": (1.0, 1.0, 1.4), "top_pagoda": (1.15, 1.15, 1.3),
    "top_boss_crown": (0.97, 0.97, 1.23), "top_boss_skullspikes": (1.0, 1.05, 1.5),
}

# Guard blocks: a block one unit across the ring (the ring scales it to its position spacing),
# tall enough to stand across the cannon's line of fire on every ring.
BLOCK_SIZE = (1.0, 1.8, 0.45)
BLOCK_LIFT = 0.35  # the block's centre above the ring's block height, before ring scaling
BOSS_BLOCK_SIZE = (0.8, 1.6, 0.4)  # boss blocks keep their size on every ring
# The hazard bands' centres across a guard block and their width, in block widths.
GUARD_BANDS = [-0.36, -0.18, 0.0, 0.18, 0.36]
GUARD_BAND_WIDTH = 0.1

SHAPES = ["slab", "oct", "round", "hex", "dodeca", "barrel", "diamondbox", "stepped", "drum",
          "tiered"]
BOSS_FLOORS = ["boss_spiked", "boss_riveted", "boss_fortress", "boss_horned"]


def r3(v):
    return [round(float(x), 4) for x in v]


def node(name, components=None, children=None, position=None, rotation=None, scale=None,
         active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    t = {}
    if position is not None:
        t["position"] = r3(position)
    if rotation is not None:
        t["rotation"] = r3(rotation)
    if scale is not None:
        t["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else r3([scale] * 3)
    if t:
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(path, material):
    return [{"type": "MeshFilter", "mesh": path}, {"type": "MeshRenderer", "material": material}]


def box_trigger(center, size):
    return {"type": "BoxCollider", "isTrigger": True, "center": r3(center), "size": r3(size)}


def kind(mode, type_name="ObjectDataBase", **fields):
    c = {"type": type_name, "objectMode": mode}
    c.update(fields)
    return c


def particles(material, **fields):
    c = {"type": "ParticleSystem", "material": material}
    c.update(fields)
    return c


def burst(count, time=0.0):
    return [{"time": time, "count": count}]


# ---------------------------------------------------------------- output
written = []


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    written.append(rel)


def prefab(rel, root):
    write("prefabs/" + rel + ".json", root)
    return "prefabs/" + rel


# ---------------------------------------------------------------- tower pieces
def floor_meshes():
    names = []
    for s in SHAPES:
        names += [s + "_windows", s + "_band"]
    for s in SHAPES:
        names += [s + "_dots", s + "_arches"]
    return names + BOSS_FLOORS


def make_floors():
    paths = []
    for index, m in enumerate(floor_meshes()):
        ex, ez = FLOOR_EXTENTS[m]
        boss = m.startswith("boss_")
        name = "floor%02d" % index
        root = node(name, [
            kind(TOWERFLOOR, "TowerFloorData", viewId=index),
            box_trigger([0, FLOOR_HEIGHT / 2, 0], [2 * ex, FLOOR_HEIGHT, 2 * ez]),
        ] + mesh("meshes/floor_" + m, "materials/floor_boss" if boss else "materials/floor_cream"))
        paths.append(prefab("tower/" + name, root))
    return paths


def gem_holder(height):
    # The diamond sits on the top; the holder's origin is its base, so a larger diamond stays on it.
    return node("zuanshi", children=[
        node("gem", mesh("meshes/gem", "materials/gem_blue"), position=[0, 0.3, 0], scale=0.6)
    ], position=[0, height, 0])


def make_tops():
    paths = []
    for index, m in enumerate(["top_dome", "top_spire", "top_pyramid", "top_onion",
                               "top_battlement", "top_pagoda", "top_boss_crown",
                               "top_boss_skullspikes"]):
        ex, ez, h = TOP_SHAPES[m]
        material = "materials/floor_boss" if index >= 6 else "materials/floor_cream"
        name = "top%d" % index
        root = node(name, [
            kind(TOWERFINAL, "TowerFloorData", viewId=44 + index),
            box_trigger([0, h / 2, 0], [2 * ex, h, 2 * ez]),
        ], [node("top", mesh("meshes/" + m, material)), gem_holder(h)])
        paths.append(prefab("tower/" + name, root))
    paths.append(prefab("tower/chest", make_chest()))
    return paths


def make_chest():
    glow = node("effect_glow", [particles(
        "materials/fx_sparkle_gold", loop=True, duration=1.0, startLifetime=[0.6, 1.0],
        startSpeed=[1.0, 2.5], startSize=[0.15, 0.35], rateOverTime=30, shape="Cone",
        shapeAngle=30, shapeRadius=0.4, shapeRotation=[-90, 0, 0],
        sizeOverLifetime=[1, 0])], position=[0, 0.8, 0], active=False)
    box = node("box", [{"type": "Animator", "controller": "animations/chest"}]
               + mesh("meshes/chest_base", "materials/chest_wood"), [
        node("lid", mesh("meshes/chest_lid", "materials/chest_wood"), position=[0, 0.7, 0]),
        node("Bone008", children=[node("Dummy001")], position=[0, 0.4, 0]),
    ])
    return node("chest", [
        kind(TOWERFINAL, "TowerFloorData", viewId=52),
        box_trigger([0, 0.6, 0], [1.4, 1.2, 1.0]),
    ], [box, glow])


def make_stage_holder():
    return prefab("battle/stageModel1",
                  node("stageModel1", [kind(TOWERFLOOR, "TowerFloorData")]))


def write_chest_animations():
    write("animations/chest.json", {
        "states": [
            {"name": "idle", "clip": "animations/chest_closed"},
            {"name": "open", "clip": "animations/chest_open"},
        ],
        "defaultState": "idle",
    })
    write("animations/chest_closed.json", {
        "length": 0.1,
        "tracks": [
            {"path": "lid", "property": "localEulerAngles", "keys": [[0, [0, 0, 0]]]},
            {"path": "Bone008", "property": "localPosition", "keys": [[0, [0, 0.4, 0]]]},
        ],
    })
    write("animations/chest_open.json", {
        "length": 1.4,
        "tracks": [
            {"path": "lid", "property": "localEulerAngles", "interpolation": "smooth",
             "keys": [[0, [0, 0, 0]], [0.4, [-105, 0, 0]], [1.4, [-105, 0, 0]]]},
            {"path": "Bone008", "property": "localPosition", "interpolation": "smooth",
             "keys": [[0, [0, 0.4, 0]], [0.3, [0, 0.4, 0]], [1.2, [0, 2.2, 0]],
                      [1.4, [0, 2.2, 0]]]},
            {"path": "Bone008", "property": "localEulerAngles", "interpolation": "linear",
             "keys": [[0, [0, 0, 0]], [1.4, [0, 360, 0]]]},
        ],
    })
    write("animations/drone_hover.json", {
        "loop": True,
        "tracks": [
            {"path": "Line001", "property": "localPosition", "interpolation": "smooth",
             "keys": [[0, [0, 0, 0]], [0.6, [0.25, 0.18, 0.1]], [1.2, [0, 0.3, 0]],
                      [1.8, [-0.25, 0.18, -0.1]], [2.4, [0, 0, 0]]]},
        ],
    })


# ---------------------------------------------------------------- effects
def make_effects():
    fx = {}
    spark = dict(loop=False, duration=0.4, startLifetime=[0.2, 0.35], startSpeed=[3, 6],
                 startSize=[0.08, 0.16], rateOverTime=0, shape="Sphere", shapeRadius=0.1,
                 gravityModifier=0.3, sizeOverLifetime=[1, 0.2])
    fx[0] = prefab("fx/spark", node("spark", [particles("materials/fx_spark", bursts=burst(
        [6, 10]), **spark)]))
    for gun in range(1, 7):
        flash = node("muzzle%d" % gun, [particles(
            "materials/fx_muzzle_gun%d" % gun, loop=False, duration=0.2, startLifetime=0.15,
            startSpeed=0, startSize=[0.5, 0.7], rateOverTime=0, bursts=burst(1),
            shapeEnabled=False, sizeOverLifetime=[0.6, 1.2])], [
            node("sparks", [particles("materials/fx_spark", bursts=burst(3), **dict(
                spark, shape="Cone", shapeAngle=20, shapeRadius=0.05))])])
        fx[gun] = prefab("fx/muzzle%d" % gun, flash)
    fx[7] = prefab("fx/floorCrash", node("floorCrash", [particles(
        "materials/fx_debris", loop=False, duration=1.0, startLifetime=[0.6, 0.9],
        startSpeed=[2, 5], startSize=[0.18, 0.35], startRotation=[0, 360],
        startAngularVelocity=[-180, 180], rateOverTime=0, bursts=burst([10, 14]),
        shape="Hemisphere", shapeRadius=1.0, gravityModifier=1.0)], [
        node("smoke", [particles(
            "materials/fx_smoke", loop=False, duration=1.2, startLifetime=[0.8, 1.1],
            startSpeed=[0.3, 0.8], startSize=[1.0, 1.8], rateOverTime=0, bursts=burst(5),
            shape="Circle", shapeRadius=1.0, shapeRotation=[-90, 0, 0],
            colorOverLifetime=["#FFFFFFC0", "#FFFFFF00"], sizeOverLifetime=[0.6, 1.3])])],
        position=[0, 0.6, 0]))
    fx[8] = prefab("fx/victorySparkle", node("victorySparkle", [particles(
        "materials/fx_sparkle_gold", loop=False, duration=2.0, startLifetime=[1.0, 1.6],
        startSpeed=[4, 8], startSize=[0.2, 0.45], rateOverTime=0, bursts=burst([24, 30]),
        shape="Cone", shapeAngle=35, shapeRadius=0.5, shapeRotation=[-90, 0, 0],
        gravityModifier=0.4, sizeOverLifetime=[1, 0])], [
        node("confetti", [particles(
            "materials/fx_confetti", loop=False, duration=2.0, startLifetime=[1.4, 2.0],
            startSpeed=[5, 9], startSize=[0.15, 0.3], startRotation=[0, 360],
            startAngularVelocity=[-360, 360], startColor=["#FF6F61", "#4FB3FF"],
            rateOverTime=0, bursts=burst([30, 40]), shape="Cone", shapeAngle=40,
            shapeRadius=0.5, shapeRotation=[-90, 0, 0], gravityModifier=0.6)])],
        position=[0, 2.0, 0]))
    fx[10] = prefab("fx/towerClear", node("towerClear", [particles(
        "materials/fx_shockwave", loop=False, duration=0.6, startLifetime=0.5, startSpeed=0,
        startSize=9, rateOverTime=0, bursts=burst(1), shapeEnabled=False,
        sizeOverLifetime=[0.1, 1], colorOverLifetime=["#FFFFFFFF", "#FFFFFF00"])], [
        node("sparks", [particles("materials/fx_spark", bursts=burst([14, 18]), **dict(
            spark, startSpeed=[5, 9], startLifetime=[0.3, 0.6]))])], position=[0, 1.0, 0]))
    for index, name, material in [(11, "pierceAura", "fx_aura_pierce"),
                                  (12, "doubleAura", "fx_aura_double")]:
        fx[index] = prefab("fx/" + name, node(name, [particles(
            "materials/" + material, loop=True, duration=1.0, startLifetime=0.9, startSpeed=0,
            startSize=1.8, rateOverTime=2.5, shapeEnabled=False, sizeOverLifetime=[0.7, 1.3],
            colorOverLifetime=["#FFFFFFFF", "#FFFFFF00"])], position=[0, 0.5, 0]))
    fx[13] = prefab("fx/gunChange", node("gunChange", [particles(
        "materials/fx_gun_change", loop=False, duration=0.5, startLifetime=0.35, startSpeed=0,
        startSize=2.2, rateOverTime=0, bursts=burst(1), shapeEnabled=False,
        sizeOverLifetime=[0.3, 1.2], colorOverLifetime=["#FFFFFFFF", "#FFFFFF00"])], [
        node("sparks", [particles("materials/fx_spark", bursts=burst(10), **spark)])],
        position=[0, 0.6, 0]))
    fx[14] = prefab("fx/guardBlock", make_block("guardBlock", BLOCK_SIZE, "materials/guard_glossy",
                                                  lift=BLOCK_LIFT))
    fx[15] = prefab("fx/guardBlockBoss", make_block("guardBlockBoss", BOSS_BLOCK_SIZE,
                                                      "materials/guard_boss", lift=BLOCK_LIFT,
                                                      spikes=True))
    fx[16] = prefab("fx/ricochet", node("ricochet", [particles(
        "materials/fx_ricochet", loop=False, duration=0.5, startLifetime=[0.2, 0.35],
        startSpeed=[3, 5], startSize=[0.1, 0.18], rateOverTime=0, bursts=burst(4),
        shape="Sphere", shapeRadius=0.1)], [node("dandaofantan")]))
    level_up = prefab("fx/levelUp", node("levelUp", [particles(
        "materials/fx_sparkle_gold", loop=False, duration=1.0, startLifetime=[0.6, 1.0],
        startSpeed=[2, 4], startSize=[0.15, 0.3], rateOverTime=0, bursts=burst([16, 20]),
        shape="Circle", shapeRadius=0.8, shapeRotation=[-90, 0, 0], gravityModifier=-0.2)], [
        # The level-up words over the weapon; the code writes both lines and lifts them.
        node("texts", children=[
            node("text1", [{"type": "TextMesh", "text": "", "fontSize": 64, "fontStyle": 1,
                            "characterSize": 0.06, "anchor": 4, "color": "#FFE066"}],
                 position=[0, 1.6, 0]),
            node("text2", [{"type": "TextMesh", "text": "", "fontSize": 56, "fontStyle": 1,
                            "characterSize": 0.06, "anchor": 4, "color": "#7BE05A"}],
                 position=[0, 1.1, 0])])],
        position=[0, 0.5, 0]))
    return [fx.get(i, "") for i in range(17)], level_up


def make_block(name, size, material, lift, spikes=False):
    w, h, d = size
    children = [node("model", [{"type": "MeshFilter", "mesh": "primitive/box"},
                               {"type": "MeshRenderer", "material": material}],
                     position=[0, lift, 0], scale=[w, h, d])]
    # Hazard bands across both faces, near-black between near-white, so a guard stands out from
    # the floors by its pattern as well as its colour (in grey, the glossy red and the floors'
    # pastels come out alike). They stand a little proud of the faces and top.
    for i, x in enumerate(GUARD_BANDS):
        children.append(node("band%d" % i, mesh("primitive/box", "materials/guard_band_%s"
                                                % ("dark" if i % 2 == 0 else "light")),
                             position=[x * w, lift, 0], scale=[GUARD_BAND_WIDTH * w, h * 1.02,
                                                               d * 1.12]))
    if spikes:
        for i, x in enumerate([-0.22, 0.22]):
            children.append(node("spike%d" % i, [
                {"type": "MeshFilter", "mesh": "primitive/cone8"},
                {"type": "MeshRenderer", "material": "materials/floor_boss_trim"}],
                position=[x * w / 0.8, lift + h / 2 + 0.15, 0], scale=[0.22, 0.3, 0.22]))
    return node(name, [kind(GUARD), box_trigger([0, lift, 0], [w, h, d])], children)


# ---------------------------------------------------------------- guns, drones, bullets
GUNS = ["gun1_pea", "gun2_twin", "gun3_mortar", "gun4_zapper", "gun5_rocket", "gun6_crystal"]


def make_weapons():
    paths = []
    for i, m in enumerate(GUNS):
        root = node("gun%d" % (i + 1), [{"type": "Animator", "controller": "animations/cannon"}]
                    + mesh("meshes/" + m, "materials/cannon_body"))
        paths.append(prefab("weapons/gun%d" % (i + 1), root))
    for kind_name, mesh_name in [("armedDrone", "drone_armed"), ("bomberDrone", "drone_bomber")]:
        for i in range(1, 6):
            root = node("%s%d" % (kind_name, i), mesh("meshes/%s%d" % (mesh_name, i),
                                                      "materials/drone_body"))
            paths.append(prefab("weapons/%s%d" % (kind_name, i), root))
    return paths


def make_bullet_models():
    paths = []
    for i in range(1, 7):
        paths.append(prefab("bullets/shot%d" % i, node("shot%d" % i, mesh(
            "meshes/bullet", "materials/bullet_glow"))))
    for i in range(1, 7):
        paths.append(prefab("bullets/laser%d" % i, node("laser%d" % i, mesh(
            "meshes/laser_ball", "materials/bullet_glow"), scale=1.3)))
    paths.append(prefab("bullets/pierce", node("pierce", mesh(
        "meshes/bullet_pierce", "materials/bullet_pierce"))))
    paths.append(prefab("bullets/double", node("double", mesh(
        "meshes/bullet_gold", "materials/bullet_gold"))))
    paths.append(prefab("bullets/droneShot", node("droneShot", mesh(
        "meshes/bullet", "materials/bullet_glow"), scale=0.7)))
    paths.append(prefab("bullets/bomb", node("bomb", mesh(
        "meshes/bullet", "materials/drone_body"), scale=1.2)))
    return paths


BULLET_RADIUS = 0.15
BALL_RADIUS = 0.3


def make_bullet_bodies():
    for name, radius in [("bullet", BULLET_RADIUS), ("energyBall", BALL_RADIUS)]:
        prefab("battle/" + name, node(name, [
            {"type": "Bullets"},
            {"type": "Rigidbody", "useGravity": False},
            {"type": "SphereCollider", "isTrigger": True, "radius": radius},
        ]))


# ---------------------------------------------------------------- environments
ENVIRONMENTS = [  # template number: (props A, props B)
    ("prop_tree_round", "prop_rock"),
    ("prop_cactus", "prop_rock"),
    ("prop_tree_snow", "prop_crystal"),
    ("prop_lollipop", "prop_mushroom"),
    ("prop_tree_autumn", "prop_tree_pine"),
    ("prop_palm", "prop_rock"),
    ("prop_lava_rock", "prop_lava_rock"),
    ("prop_crystal", "prop_crystal"),
]
# Levels mirror the tower places left to right on even levels; these templates only ever serve
# even levels (2 and 4 are never chosen, and are laid out like their even partners).
MIRRORED_TEMPLATES = {2, 4, 5, 6, 8}
SKY_DISTANCE = 160.0
SKY_HEIGHT = 320.0
SKY_LEAN = 30.0  # degrees


def heading_vector(deg):
    a = math.radians(deg)
    return (math.sin(a), 0.0, math.cos(a))


def tower_places():
    places = [FIRST_PLACE]
    for h in PLACE_HEADINGS[1:]:
        f = heading_vector(h)
        p = places[-1]
        places.append(tuple(p[k] + PLACE_SPACING * f[k] for k in range(3)))
    return places


def mirrored(p):
    return (-p[0], p[1], p[2])


def flat_box(name, start, end, material, width_scale=1.0, y=0.0):
    """A road tile stretched from start to end (x/z)."""
    dx, dz = end[0] - start[0], end[2] - start[2]
    length = math.hypot(dx, dz)
    heading = math.degrees(math.atan2(dx, dz))
    centre = [(start[0] + end[0]) / 2, y, (start[2] + end[2]) / 2]
    return node(name, mesh("meshes/road_tile", material), position=centre,
                rotation=[0, heading, 0], scale=[width_scale, 1, length / 4.0])


def disc(name, centre, radius, material, top):
    return node(name, mesh("primitive/cylinder32", material),
                position=[centre[0], top - 0.02, centre[2]], scale=[2 * radius, 0.04, 2 * radius])


def road_layout(mirror):
    """The tower places, the rig's stop in front of each and the road's turning points."""
    places = [mirrored(p) if mirror else p for p in tower_places()]
    stops = []
    for p, h in zip(places, PLACE_HEADINGS):
        f = heading_vector(h)  # headings stay as they are: only positions mirror
        stops.append(tuple(p[k] - RIG_DISTANCE * f[k] for k in range(3)))
    return places, stops


def make_environment(n):
    i = n - 1
    mat = lambda part: "materials/env%d_%s" % (i, part)
    mirror = n in MIRRORED_TEMPLATES
    places, stops = road_layout(mirror)
    pieces = []
    for k, (p, s) in enumerate(zip(places, stops)):
        f = heading_vector(PLACE_HEADINGS[k])
        lane_start = tuple(s[j] - (4.0 if k == 0 else 0.0) * f[j] for j in range(3))
        lane_end = tuple(p[j] + 3.0 * f[j] for j in range(3))
        children = [flat_box("lane", lane_start, lane_end, mat("road"))]
        if k > 0:
            children.append(flat_box("link", places[k - 1], s, mat("road")))
            children.append(disc("turn", s, 1.5, mat("road"), 0.01))
        children.append(disc("pad", p, 4.6, mat("road"), 0.02))
        pieces.append(node("piece%d" % k, children=children))
    props = make_props(n, places, stops, mat)
    centre_z = 55.0
    sky = []
    # Four walls around the play area, leaning back so they face the light like an open sky.
    lean = math.radians(SKY_LEAN)
    rise = SKY_HEIGHT / 2 * math.cos(lean) - 10
    back = SKY_DISTANCE + SKY_HEIGHT / 2 * math.sin(lean)
    for name, yaw in [("north", 0), ("east", 90), ("south", 180), ("west", 270)]:
        f = heading_vector(yaw)
        pos = [back * f[0], rise, centre_z + back * f[2]]
        sky.append(node(name, [{"type": "MeshFilter", "mesh": "primitive/quad"},
                               {"type": "MeshRenderer", "material": mat("sky")}],
                        position=pos, rotation=[SKY_LEAN, yaw, 0],
                        scale=[2 * SKY_DISTANCE + 10, SKY_HEIGHT, 1]))
    return node("scene%d" % n, children=[
        node("ground", mesh("meshes/ground_tile", mat("ground")), position=[0, -0.02, centre_z],
             scale=[8, 1, 8]),
        node("sky", children=sky),
        node("road", children=pieces),
        node("props", children=props),
    ])


def distance_to_segment(p, a, b):
    ax, az, bx, bz = a[0], a[2], b[0], b[2]
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(p[0] - ax - t * dx, p[1] - az - t * dz)


def make_props(n, places, stops, mat):
    rng = random.Random(1000 + n)
    a, b = ENVIRONMENTS[n - 1]
    segments = [((0, 0, -6), stops[0])]
    for k in range(len(places)):
        segments.append((stops[k], places[k]))
        if k > 0:
            segments.append((places[k - 1], stops[k]))
    props = []
    tries = 0
    while len(props) < 28 and tries < 5000:
        tries += 1
        x, z = rng.uniform(-38, 44), rng.uniform(-8, 122)
        near = min(distance_to_segment((x, z), s, e) for s, e in segments)
        if near < 7.0 or near > 26.0:
            continue
        if any(math.hypot(x - q["transform"]["position"][0], z - q["transform"]["position"][2])
               < 4.0 for q in props):
            continue
        use_a = len(props) % 2 == 0
        m = a if use_a else b
        props.append(node("prop%02d" % len(props), mesh("meshes/" + m, mat(
            "propA" if use_a else "propB")), position=[x, 0, z], rotation=[
            0, rng.uniform(0, 360), 0], scale=rng.uniform(1.8, 3.2)))
    return props


# ---------------------------------------------------------------- the game scene
RIG_START = (0.0, 0.0, 1.0)
# The muzzle of every gun model: its barrel runs along +Z at this height above the model, and the
# model stands 0.1 above the rig.
CANNON_LOCAL = (0.0, 0.8, 1.0)
BULLET_SPEED = 30.0
RING_RADII = {"outBlock": 3.6, "midBlock": 2.9, "innerBlock": 2.2}
HOME_CAMERA = (0.0, 3.17, -7.23)
CANVAS_PREFAB = "prefabs/ui/GameCanvas"
UNLOCK_TEXTURE = "rendertextures/unlock"
SHOP_CAMERA = (0.0, 1.0, -8.0)
SHOP_FOV = 35
SHOP_TEXTURE = "rendertextures/shop"


def canvas_is_committed():
    # The interface is its own prefab; the scene takes it in once it is part of the tree.
    rel = os.path.join("assets", CANVAS_PREFAB + ".json")
    return subprocess.run(["git", "-C", ROOT, "ls-files", "--error-unmatch", rel],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def make_slot(k, place, heading):
    path = "world/slots/slot%d" % k
    rings = [node(name, [{"type": "BlockObject", "objectMode": GUARD, "radius": radius}])
             for name, radius in RING_RADII.items()]
    label = node("hpLable", [{"type": "TextMesh", "text": "", "fontSize": 48,
                              "characterSize": 0.1, "anchor": 4, "color": "#FFFFFF"}],
                 position=[0, 2.6, -1.8])
    return node("slot%d" % k, [
        {"type": "TowerBuilder", "objectMode": FLOOR, "stageModel1": "prefabs/battle/stageModel1",
         "outBlock": path + "/outBlock", "midBlock": path + "/midBlock",
         "innerBlock": path + "/innerBlock", "hpLable": path + "/hpLable"},
        {"type": "AudioSource", "playOnAwake": False},
        # The slot's base, below the bottom floor and clear of the line of fire.
        box_trigger([0, -0.25, 0], [2.6, 0.7, 2.6]),
    ], rings + [label], position=place, rotation=[0, heading, 0])


def drone_path(name, position, pitch):
    return node(name, [
        {"type": "AudioSource", "clip": "sounds/travel_loop", "loop": True, "volume": 0.25,
         "pitch": pitch, "playOnAwake": False},
        {"type": "Animator", "clips": ["animations/drone_hover"]},
    ], [node("Line001", scale=0.7)], position=position, active=False)


def make_scene():
    places = tower_places()
    world = node("world", children=[
        node("posDefine", children=[
            node("pos%d" % k, position=p, rotation=[0, h, 0])
            for k, (p, h) in enumerate(zip(places, PLACE_HEADINGS))]),
        node("slots", children=[make_slot(k, p, h)
                                for k, (p, h) in enumerate(zip(places, PLACE_HEADINGS))]),
        node("rig", children=[
            node("cannon", [
                {"type": "BulletsGun", "bulletSample": "prefabs/battle/bullet",
                 "EnegyBall": "prefabs/battle/energyBall", "bulletSpeed": BULLET_SPEED,
                 "fireDelta": 0.5, "waitTime": 2},
                {"type": "AudioSource", "playOnAwake": False},
            ], position=CANNON_LOCAL),
            drone_path("lujing1", [-1.7, 1.5, 0.4], 1.6),
            drone_path("lujing2", [1.7, 1.8, 0.2], 1.3),
            dict(node("Main Camera", [
                {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                 "farClipPlane": 600, "clearFlags": "SolidColor",
                 "backgroundColor": "#8FD8FF"}], position=HOME_CAMERA), tag="MainCamera"),
        ], position=RIG_START),
    ])
    manager = {"type": "GameAllManager", "bullet": "world/rig/cannon",
               "builders": ["world/slots/slot%d" % k for k in range(len(places))],
               "res": "GameResConfig"}
    canvas = canvas_is_committed()
    if canvas:
        manager["uiManager"] = "Canvas"
    roots = [
        node("GameAllManager", [manager], [node("canoonCtrl", children=[
            {"prefab": "prefabs/fx/levelUp", "name": "level_up", "active": False}])]),
        node("env"),
        world,
        node("Directional Light", [{"type": "Light", "intensity": 1.0, "color": "#FFF6E8"}],
             rotation=[40, -20, 0]),
        node("UnlockRender", [{"type": "UnlockRenderModel"}], [
            node("camera", [{"type": "Camera", "fieldOfView": 35, "nearClipPlane": 0.1,
                             "farClipPlane": 30, "clearFlags": "SolidColor",
                             "backgroundColor": "#00000000", "targetTexture": UNLOCK_TEXTURE}],
                 position=[0, 0.9, -3.6], rotation=[8, 0, 0], active=False),
            node("model"),
        ], position=[0, -300, 0]),
        # The shop's carousel: its camera draws the row into the shop panel's preview picture,
        # the middle model whole and its neighbours cut by the edges.
        node("ShopRender", [{"type": "ShopRenderModels"}], [
            node("camera", [{"type": "Camera", "fieldOfView": SHOP_FOV, "nearClipPlane": 0.1,
                             "farClipPlane": 40, "clearFlags": "SolidColor",
                             "backgroundColor": "#8FD8FF", "targetTexture": SHOP_TEXTURE}],
                 position=SHOP_CAMERA, rotation=[5, 0, 0], active=False),
            node("model"),
        ], position=[0, -600, 0]),
    ]
    if canvas:
        roots.append({"prefab": CANVAS_PREFAB})
        # The game list sits on a canvas of its own above the game's interface.
        roots.append({"prefab": "prefabs/ui/GameCenter"})
    write("scenes/1.json", {"roots": roots})
    write(UNLOCK_TEXTURE + ".json", {"width": 512, "height": 512})
    write(SHOP_TEXTURE + ".json", {"width": 1080, "height": 750})


# ---------------------------------------------------------------- the resource lists
def write_res_config(lists):
    path = os.path.join(ASSETS, "GameResConfig.json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    data["_about"] = ("The resource lists the battle indexes by number. Template lists name "
                      "prefabs (tools/worldgen/make_world.py writes them); \"\" marks an index "
                      "the game never reads.")
    data.update(lists)
    ordered = {k: data[k] for k in ["_about", "scences", "towerSamples", "towerTops",
                                    "towerMats", "towerStateMesh", "HitEffect", "sounds",
                                    "cannoons", "bulletSamples", "itemIcons", "itemIconShadows",
                                    "sheildModels", "skyboxMats"]}
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(ordered, indent=2, ensure_ascii=False) + "\n")
    written.append("GameResConfig.json")


def main():
    write_chest_animations()
    floors = make_floors()
    tops = make_tops()
    make_stage_holder()
    effects, _ = make_effects()
    weapons = make_weapons()
    bullets = make_bullet_models()
    make_bullet_bodies()
    scenes = [prefab("env/scene%d" % n, make_environment(n)) for n in range(1, 9)]
    write_res_config({
        "scences": scenes,
        "towerSamples": floors,
        "towerTops": tops,
        "HitEffect": effects,
        "cannoons": weapons,
        "bulletSamples": bullets,
        "sheildModels": [effects[14], effects[15]],
    })
    make_scene()
    if "-v" in sys.argv:
        print("\n".join(written))
    # The scene's tower places, for assets/scenes/1.json.
    if "--places" in sys.argv:
        for p, h in zip(tower_places(), PLACE_HEADINGS):
            print(r3(p), h)


if __name__ == "__main__":
    main()
