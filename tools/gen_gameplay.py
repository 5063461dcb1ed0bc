#!/usr/bin/env python3
"""Writes data/scenes/Gameplay.json: the five story levels, the police vehicles, the on-foot
rigs, the HUD, the panels and the level controller that ties them together.

The JSON it writes is the scene file the game loads and a designer may edit by hand; this
script only saves typing the long by-vehicle arrays and keeps the five levels laid out the
same way. Run it from the repository root:  python3 tools/gen_gameplay.py

Ground plane: x east, z north, y up; a yaw of 0 faces north, 90 faces east. Each level has
a district of its own, 1000 m apart along x, so that no level's roads run through another's.
"""

import json
import math
import os
import sys

from scene_local import to_local
from ui_layout import (BOTTOM, BOTTOM_LEFT, BOTTOM_RIGHT, CENTRE, RIGHT, TOP, TOP_LEFT,
                       TOP_RIGHT, lay_out, stretch, ui)

CONTROLLER = "/LevelController"
VEHICLES = 5
CAR_SIZE = [2.0, 1.5, 4.6]
WALKER_SIZE = [0.6, 1.8, 0.6]
ROAD_WIDTH = 12.0
ASPHALT = [0.25, 0.26, 0.28]


# ---- building blocks -------------------------------------------------------------------------

def obj(name, *, tag=None, active=True, pos=None, euler=None, comps=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [float(c) for c in pos]
    if euler is not None:
        o["euler"] = [float(c) for c in euler]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(cls, **fields):
    c = {"class": cls}
    c.update(fields)
    return c


def yaw_towards(a, b):
    """The yaw (degrees, 0..360) of a vehicle at a heading for b."""
    dx, dz = b[0] - a[0], b[2] - a[2]
    return round(math.degrees(math.atan2(dx, dz)) % 360.0, 1)


def button(op, sprite, name, *, active=True, pos=None, key=None):
    bound = comp("Button", target=CONTROLLER, targetClass="GAMEPLAYPOLICE", operation=op)
    if key:
        bound["key"] = key  # the keyboard's way to press it
    return obj(name, active=active, pos=pos, comps=[comp("Image", sprite=sprite), bound])


def label(name, text, *, active=True, pos=None):
    return obj(name, active=active, pos=pos, comps=[comp("Text", text=text)])


def lamps():
    """Two lamps that the controller blinks in turn; both start dark."""
    return [obj("LampLeft", active=False, comps=[comp("Image", sprite="lamp_red")]),
            obj("LampRight", active=False, comps=[comp("Image", sprite="lamp_blue")])]


def model(name):
    return comp("MeshRenderer", model=name)


def roads(points, names):
    """One road object per leg of a route, at the leg's middle, facing along it; each road
    runs a half width past both ends so that legs meet without a gap at a bend."""
    out = []
    for (a, b), name in zip(zip(points, points[1:]), names):
        mid = [(a[i] + b[i]) / 2 for i in range(3)]
        length = round(math.hypot(b[0] - a[0], b[2] - a[2]) + ROAD_WIDTH, 1)
        out.append(obj(name, pos=mid, euler=[0, yaw_towards(a, b), 0], comps=[
            comp("MeshRenderer", shape="Plane", size=[ROAD_WIDTH, 0.0, length], colour=ASPHALT,
                 surface="Road")]))
    return obj("Roads", children=out)


def district(seed, corner, far_corner, lot=22.0, storeys=(2, 9), name="District"):
    """The buildings of a level: a city block over the district's rectangle. The block keeps
    its lots clear of the roads, the routes and everything with a collider by itself."""
    centre = [(corner[0] + far_corner[0]) / 2, 0, (corner[2] + far_corner[2]) / 2]
    size = [abs(far_corner[0] - corner[0]), 0.0, abs(far_corner[2] - corner[2])]
    return obj(name, pos=centre, comps=[
        comp("CityBlock", size=size, lot=lot, minStoreys=storeys[0], maxStoreys=storeys[1],
             seed=seed)])


def arrows(points, first_yaw_target=None):
    """Route arrows, each pointing at the next one."""
    out = []
    for i, p in enumerate(points):
        ahead = points[i + 1] if i + 1 < len(points) else first_yaw_target
        yaw = yaw_towards(p, ahead) if ahead else 0.0
        out.append(obj(f"Arrow{i + 1}", pos=p, euler=[0, yaw, 0],
                       comps=[comp("Image", sprite="route_arrow")]))
    return out


def coins(level_path, points):
    """Coin checkpoints with their two pick-up effects beside them: the effects must outlive
    the checkpoint, which removes itself when it pays."""
    out = []
    for i, p in enumerate(points, start=1):
        name = f"Coin{i}"
        base = f"{level_path}/Coins/{name}"
        out.append(obj(name, pos=p, comps=[
            comp("Collider", isTrigger=True, size=[4.0, 3.0, 4.0]),
            comp("NextTrigger", Particle=base + "Sparkle", Coins=base + "Burst",
                 Collect="/Audio/CoinPickup"),
        ]))
        out.append(obj(name + "Sparkle", active=False, pos=p))
        out.append(obj(name + "Burst", active=False, pos=p))
    return obj("Coins", children=out)


def story_trigger(name, tag, pos, size):
    return obj(name, tag=tag, pos=pos, comps=[comp("Collider", isTrigger=True, size=size)])


def waypoints(points):
    return obj("SuspectRoute", children=[obj(f"Waypoint{i}", pos=p)
                                         for i, p in enumerate(points, start=1)])


def suspect_car(level_path, start, points, speed, loop):
    yaw = yaw_towards(start, points[0])
    return obj("SuspectCar", tag="Ai_Car", active=False, pos=start, euler=[0, yaw, 0], comps=[
        comp("AIDriver", waypoints=[f"{level_path}/SuspectRoute/Waypoint{i}"
                                    for i in range(1, len(points) + 1)],
             speed=speed, loop=loop),
        comp("RigidBody", isKinematic=False, drag=0.05, freezeRotation=False, mass=1400.0),
        comp("Collider", isTrigger=False, size=CAR_SIZE),
        model("suspect_car"),
    ], children=[obj("Driver")])


def gang(name, spot, yaw, fighters):
    """An enemy group laid out around its spot; the group object faces the way the fighters
    watch. Each fighter is tagged "Enemy": the fight is won when none is left standing."""
    out = []
    for fname, offset, health in fighters:
        p = [spot[0] + offset[0], 0.0, spot[2] + offset[1]]
        out.append(obj(fname, tag="Enemy", pos=p, euler=[0, yaw, 0], comps=[
            comp("ShooterEnemy", health=health),
            comp("Collider", isTrigger=False, size=WALKER_SIZE),
            model("enemy"),
        ]))
    return obj(name, active=False, pos=spot, children=out)


def walker(name, pos, yaw):
    """The officer on foot in a walking phase; the contact handler hands the level back to
    the patrol car when they reach its door."""
    return obj(name, pos=pos, euler=[0, yaw, 0], comps=[
        comp("RigidBody", isKinematic=False, drag=0.0, freezeRotation=True, mass=80.0),
        comp("Collider", isTrigger=False, size=WALKER_SIZE),
        comp("PLAYERPOLICE", Game=CONTROLLER),
        model("person"),
    ])


def cutscene(name, camera_pos, camera_target, extra=None):
    # A cutscene's camera draws over the driving camera while its cutscene is on.
    kids = [obj("CutsceneCamera", pos=camera_pos,
                euler=[0, yaw_towards(camera_pos, camera_target), 0],
                comps=[comp("Camera", fieldOfView=50.0, depth=2.0)])]
    if extra:
        kids += extra
    return obj(name, active=False, children=kids)


def start_point(pos, yaw):
    return obj("StartPoint", pos=pos, euler=[0, yaw, 0])


# ---- the five levels -------------------------------------------------------------------------

def level0():
    """Harbour. Ride in the partner's jeep from the station to the harbour gate (second
    cutscene), walk to the parked patrol car, chase the getaway car round the quay, then
    fight the gang at the warehouse."""
    p = "/Level0"
    station = [0, 0, 0]
    route = [[0, 0, 0], [0, 0, 300], [250, 0, 300], [250, 0, 410]]
    car = [270, 0, 440]
    chase = [[300, 0, 440], [500, 0, 440], [500, 0, 600], [300, 0, 600]]
    warehouse = [420, 0, 520]
    return obj("Level0", active=False, children=[
        start_point(car, 90),
        # The harbour square between the station and the gate stays open ground (the jeep
        # may be driven straight across it), and so does the warehouse yard inside the quay
        # loop, where the fight on foot takes place.
        district(10, [-70, 0, 0], [0, 0, 670]),
        district(15, [0, 0, 410], [250, 0, 670], name="DistrictNorth"),
        district(16, [250, 0, -70], [570, 0, 420], name="DistrictEast"),
        district(17, [250, 0, 630], [570, 0, 670], name="DistrictQuay"),
        roads(route + [[270, 0, 440], [500, 0, 440], [500, 0, 600], [300, 0, 600]],
              ["StationRoad", "HarbourAvenue", "GateRoad", "QuayApproach", "EastQuay",
               "NorthQuay", "WarehouseRow"]),
        obj("JeepStart", pos=station, euler=[0, 0, 0]),
        obj("Jeep", tag="Player", active=False, pos=[-10, 0, -10], comps=[
            comp("VehicleController", engineRunning=False),
            comp("RigidBody", isKinematic=True, drag=0.05, freezeRotation=False, mass=1800.0),
            comp("Collider", isTrigger=False, size=[2.2, 1.9, 4.4]),
            comp("PLAYERPOLICE", Game=CONTROLLER),
            model("jeep"),
        ], children=[obj("Body")]),
        obj("Partner", active=False, pos=[4, 0, 6], euler=[0, 180, 0], comps=[model("person")]),
        obj("Witness", pos=[460, 0, 446], euler=[0, 270, 0], comps=[model("person")]),
        story_trigger("HarbourGateTrigger", "cutscenejeep", [250, 0, 405], [12.0, 4.0, 12.0]),
        # The walk to the patrol car, shown when the second cutscene ends: the officer by the
        # jeep, a beacon over the car, and the trigger by the car's driver's door (clear of
        # the car's own collider).
        obj("WalkToCar", active=False, pos=car, children=[
            obj("Beacon", pos=[270, 6, 440]),
            walker("Walker", [255, 0, 425], 90),
            story_trigger("CarDoorTrigger", "thirdperson", [270, 0, 443.5], [2.0, 2.0, 2.0]),
        ]),
        obj("Arrows", active=False, children=arrows(
            [[0, 0, 50], [0, 0, 150], [0, 0, 250], [50, 0, 300], [150, 0, 300], [250, 0, 330],
             [250, 0, 390]], [250, 0, 410])),
        coins(p, [[0, 0, 80], [0, 0, 160], [0, 0, 240], [120, 0, 300], [250, 0, 360]]),
        waypoints(chase),
        suspect_car(p, [290, 0, 440], chase, 20.0, True),
        obj("EnemySpawn", pos=warehouse, euler=[0, 180, 0]),
        gang("WarehouseGang", warehouse, 180,
             [("Gunman1", (-10, -5), 100), ("Gunman2", (5, -8), 100), ("Gunman3", (12, 4), 100),
              ("Boss", (-5, 10), 150)]),
        cutscene("OpeningCutscene", [-20, 8, -30], station),
        cutscene("ArrivalCutscene", [235, 6, 395], [250, 0, 410]),
        cutscene("BriefingCutscene", [262, 3, 430], [255, 0, 425]),
        cutscene("FinishCutscene", [400, 10, 490], warehouse),
    ])


def level1():
    """Old town. The officer meets an informant at the café (opening), walks to the patrol
    car in Mill Lane, then drives to the market square, where a gang holds the stalls."""
    p = "/Level1"
    car = [1000, 0, 0]
    route = [[1000, 0, 0], [1000, 0, 250], [1200, 0, 250], [1260, 0, 300]]
    market = [1270, 0, 310]
    return obj("Level1", active=False, children=[
        start_point(car, 0),
        district(11, [950, 0, -90], [1330, 0, 350]),
        roads(route, ["MillLane", "MarketStreet", "MarketSquare"]),
        obj("Cafe", pos=[1030, 0, -45]),
        walker("Walker", [1030, 0, -40], 315),
        obj("Informant", pos=[1032, 0, -38], euler=[0, 240, 0], comps=[model("person")]),
        obj("Shopkeeper", pos=[1027, 0, -45], euler=[0, 60, 0], comps=[model("person")]),
        # Driver's door of the car parked facing north: its left, to the west.
        story_trigger("CarDoorTrigger", "thirdperson", [997.5, 0, 0], [2.0, 2.0, 2.0]),
        obj("Arrows", active=False, children=arrows(
            [[1000, 0, 60], [1000, 0, 140], [1000, 0, 220], [1100, 0, 250], [1200, 0, 250]],
            [1260, 0, 300])),
        coins(p, [[1000, 0, 90], [1000, 0, 180], [1060, 0, 250], [1160, 0, 250]]),
        story_trigger("MarketSquareTrigger", "shootingperson", [1245, 0, 280], [14.0, 4.0, 14.0]),
        gang("MarketGang", market, 225,
             [("Gunman1", (-8, 4), 100), ("Gunman2", (6, 8), 100), ("Gunman3", (10, -6), 100)]),
        cutscene("OpeningCutscene", [1040, 3, -30], [1030, 0, -40], extra=[
            label("SkipHint", "Tap SKIP to jump to the walk."),
        ]),
    ])


def level2():
    """Highway. Chase the getaway car round the ring road and ram it until it stops; the
    gang gets out at the rest area."""
    p = "/Level2"
    ring = [[2000, 0, 400], [2150, 0, 700], [2400, 0, 800], [2650, 0, 700], [2800, 0, 400],
            [2650, 0, 100], [2400, 0, 0], [2150, 0, 100]]
    rest_area = [2420, 0, 825]
    return obj("Level2", active=False, children=[
        start_point([2000, 0, 0], 0),
        district(12, [1930, 0, -20], [2870, 0, 890], lot=28.0, storeys=(1, 5)),
        roads([[2000, 0, 0]] + ring + [[2000, 0, 400]],
              ["OnRamp", "RingNorthWest", "RingNorth", "RingNorthEast", "RingEast",
               "RingSouthEast", "RingSouth", "RingSouthWest", "RingWest"]),
        obj("RestArea", pos=rest_area),
        obj("Bystander", pos=[2432, 0, 836], euler=[0, 200, 0], comps=[model("person")]),
        coins(p, [[2000, 0, 200], [2000, 0, 350], [2100, 0, 600], [2300, 0, 760]]),
        waypoints(ring),
        suspect_car(p, [2000, 0, 60], ring, 24.0, True),
        obj("EnemySpawn", pos=rest_area, euler=[0, 90, 0]),
        gang("RestAreaGang", rest_area, 180,
             [("Gunman1", (-6, 3), 100), ("Gunman2", (4, 7), 100), ("Gunman3", (9, -2), 100),
              ("Gunman4", (-2, -8), 100)]),
        cutscene("OpeningCutscene", [1985, 12, -40], [2000, 0, 60], extra=[
            label("SkipHint", "Tap SKIP to start the chase."),
        ]),
        cutscene("FinishCutscene", [2400, 12, 790], rest_area),
    ])


def level3():
    """Industrial estate. Follow the arrows from the depot to the factory gate and clear the
    factory yard on foot."""
    p = "/Level3"
    route = [[3000, 0, 0], [3300, 0, 0], [3300, 0, 300]]
    yard = [3300, 0, 345]
    return obj("Level3", active=False, children=[
        start_point([3000, 0, 0], 90),
        district(13, [2940, 0, -90], [3380, 0, 420], lot=30.0, storeys=(2, 4)),
        roads(route, ["DepotRoad", "FactoryRoad"]),
        obj("Arrows", active=False, children=arrows(
            [[3100, 0, 0], [3200, 0, 0], [3300, 0, 50], [3300, 0, 150], [3300, 0, 250]],
            [3300, 0, 300])),
        coins(p, [[3150, 0, 0], [3300, 0, 100], [3300, 0, 200]]),
        story_trigger("FactoryGateTrigger", "shootingperson", [3300, 0, 300], [16.0, 4.0, 10.0]),
        gang("FactoryGang", yard, 180,
             [("Gunman1", (-10, 0), 100), ("Gunman2", (0, 6), 100), ("Gunman3", (10, 0), 100),
              ("Sniper", (0, 25), 80)]),
        cutscene("OpeningCutscene", [3320, 15, 290], yard, extra=[
            label("SkipHint", "Tap SKIP to get going."),
        ]),
    ])


def level4():
    """Hills. The gang's leader flees up the hill road; follow him to his hideout and end
    it there."""
    p = "/Level4"
    climb = [[4000, 0, 300], [4150, 0, 500], [4350, 0, 600], [4500, 0, 800]]
    hideout = [4515, 0, 825]
    return obj("Level4", active=False, children=[
        start_point([4000, 0, 0], 0),
        district(14, [3940, 0, -90], [4600, 0, 900], lot=34.0, storeys=(1, 3)),
        roads([[4000, 0, 0]] + climb, ["ValleyRoad", "FirstBend", "Ridge", "HideoutTrack"]),
        obj("Hideout", pos=hideout),
        obj("Arrows", active=False, children=arrows(
            [[4000, 0, 100], [4000, 0, 250], [4100, 0, 430], [4250, 0, 550], [4420, 0, 690]],
            [4500, 0, 800])),
        coins(p, [[4000, 0, 150], [4075, 0, 400], [4210, 0, 530]]),
        waypoints(climb),
        suspect_car(p, [4000, 0, 50], climb, 18.0, False),
        story_trigger("HideoutTrigger", "shootingperson", [4490, 0, 790], [20.0, 4.0, 20.0]),
        gang("HideoutGang", hideout, 200,
             [("Guard1", (-8, -6), 100), ("Guard2", (8, -6), 100), ("Guard3", (-12, 8), 100),
              ("Guard4", (12, 8), 100), ("Leader", (0, 12), 200)]),
        cutscene("OpeningCutscene", [3980, 20, -60], [4000, 0, 50], extra=[
            label("SkipHint", "Tap SKIP to start the pursuit."),
        ]),
        cutscene("FinishCutscene", [4490, 10, 800], hideout),
    ])


# ---- shared objects --------------------------------------------------------------------------

# The garage's five police vehicles, in the garage's order.
POLICE_CARS = [
    # name, max speed m/s, acceleration m/s², turn rate °/s, mass kg
    ("PoliceCar0", 30.0, 8.0, 60.0, 1400.0),
    ("PoliceCar1", 34.0, 9.0, 62.0, 1450.0),
    ("PoliceCar2", 38.0, 10.0, 64.0, 1550.0),
    ("PoliceCar3", 42.0, 11.0, 66.0, 1650.0),
    ("PoliceCar4", 46.0, 12.0, 68.0, 1900.0),
]

HUD_PIECES = ["TouchControls", "DragArea", "Radar", "HealthBar", "AmmoCount", "Crosshair",
              "HeadshotNotice", "HitMarker"]
ON_FOOT_FIELDS = ["mobileinput", "draginput", "rader", "hp", "bulletsCount", "crosshair",
                  "enemyHeadshot", "hitmaker"]

INSTRUCTIONS = [
    "Drive your partner to the harbour gate. Follow the arrows.",
    "Walk back to your patrol car in Mill Lane.",
    "Start the engine and ram the getaway car until it stops.",
    "Start the engine and follow the arrows to the factory.",
    "Start the engine and follow the suspect to his hideout.",
    "Walk to your patrol car and start the engine.",
    "Cutscene skipped.",
]


def police_vehicles():
    cars = []
    for i, (name, vmax, acc, turn, mass) in enumerate(POLICE_CARS):
        # Parked in the pool until the level puts the chosen one on its start point; the
        # controller stays off until the level hands the car to the player.
        cars.append(obj(name, tag="Player", active=False, pos=[-100 - 10 * i, 0, -100], comps=[
            comp("VehicleController", enabled=False, engineRunning=False, maxSpeed=vmax,
                 acceleration=acc, turnRate=turn),
            comp("RigidBody", isKinematic=False, drag=0.05, freezeRotation=False, mass=mass),
            comp("Collider", isTrigger=False, size=CAR_SIZE),
            comp("PLAYERPOLICE", Game=CONTROLLER),
            model("police_car"),
        ], children=[obj("SirenLights")]))
    return obj("PoliceVehicles", children=cars)


def on_foot():
    officers = [obj(f"Officer{i}", active=False, comps=[
        comp("ShooterPlayer", health=100, FAIL="/FailPanel"),
        comp("Collider", isTrigger=False, size=WALKER_SIZE),
        model("person"),
    ]) for i in range(VEHICLES)]
    sets = [obj(f"Set{i}", children=[obj(piece, active=False, comps=[comp("Image", sprite=f"shooter_{piece.lower()}")])
                                     for piece in HUD_PIECES]) for i in range(VEHICLES)]
    return obj("OnFoot", children=officers), obj("ShooterHud", children=sets)


def hud():
    return obj("HUD", children=[
        button("pause", "btn_pause", "PauseButton", key="Escape"),
        # The siren sounds from the start: its "on" face shows, pressing it silences it.
        button("sirenon", "btn_siren_on", "SirenOn", key="Q"),
        button("sirenoff", "btn_siren_off", "SirenOff", active=False, key="Q"),
        # The editor's pictures match the vehicle package's own default, touch screen.
        obj("SteeringButton", comps=[
            comp("Image", sprite="steering_off"),
            comp("Button", target=CONTROLLER, targetClass="GAMEPLAYPOLICE",
                 operation="SteeringControls_Funct")]),
        obj("TouchButton", comps=[
            comp("Image", sprite="touchscreen_on"),
            comp("Button", target=CONTROLLER, targetClass="GAMEPLAYPOLICE",
                 operation="Arrowcontrols_Funct")]),
        obj("ChaseBar", active=False, children=[
            obj("Frame", comps=[comp("Image", sprite="chasebar_frame")]),
            obj("Fill", comps=[comp("Image", sprite="chasebar_fill", fillAmount=1.0)]),
            label("Caption", "GETAWAY CAR"),
        ]),
    ])


def backdrop():
    """A panel dims the game behind it, and takes the taps that miss its buttons."""
    return comp("Image", colour=[0, 0, 0, 0.6])


def panel(name, title, buttons, extra=None):
    # Escape resumes from the pause panel as it paused the game.
    kids = [label("Title", title)] + lamps() + [
        button(op, sprite, bname, key="Escape" if op == "resume" else None)
        for bname, op, sprite in buttons]
    return obj(name, active=False, comps=[backdrop()], children=kids + (extra or []))


def controller():
    by_vehicle = lambda fmt: [fmt.format(i=i) for i in range(VEHICLES)]
    fields = dict(
        LEVEL=[f"/Level{n}" for n in range(5)],
        POS=[f"/Level{n}/StartPoint" for n in range(5)],
        PLAYER=by_vehicle("/PoliceVehicles/PoliceCar{i}"),
        DUMMYPLAYER=["/Level0/Jeep"],
        Dummypos=["/Level0/JeepStart"],
        dummybody=["/Level0/Jeep/Body"],
        policesirens=by_vehicle("/PoliceVehicles/PoliceCar{i}/SirenLights"),
        CUTSCENE=[f"/Level{n}/OpeningCutscene" for n in range(5)],
        CUSCENE2ND=["/Level0/ArrivalCutscene", "/Level0/BriefingCutscene"],
        FINISHCUTSCNE=["/Level0/FinishCutscene", "/Level2/FinishCutscene",
                       "/Level4/FinishCutscene"],
        CAM="/DrivingCamera",
        skipbutton="/SkipButton",
        instruction=[f"/Messages/Instruction{i}" for i in range(7)] +
                    [f"/Level{n}/OpeningCutscene/SkipHint" for n in range(1, 5)],
        arrows=["/Level0/Arrows", "/Level1/Arrows", "/Level3/Arrows", "/Level4/Arrows"],
        checkpoint=["/Level0/WalkToCar"],
        person=["/Level2/Bystander", "/Level0/Witness", "/Level0/Partner", "/Level1/Informant",
                "/Level1/Shopkeeper"],
        thirdperson=["/Level0/WalkToCar/Walker", "/Level1/Walker"],
        AI_CARS=["/Level0/SuspectCar", "/Level2/SuspectCar", "/Level4/SuspectCar"],
        Enimey=["/Level1/MarketGang", "/Level2/RestAreaGang", "/Level3/FactoryGang",
                "/Level4/HideoutGang", "/Level0/WarehouseGang"],
        ENEMYPOSITIN1="/Level0/EnemySpawn",
        ENEMYPOSITIN3="/Level2/EnemySpawn",
        thirdpersonshooting=by_vehicle("/OnFoot/Officer{i}"),
    )
    for field, piece in zip(ON_FOOT_FIELDS, HUD_PIECES):
        fields[field] = by_vehicle("/ShooterHud/Set{i}/" + piece)
    fields.update(
        CANVAS="/HUD",
        hudnavigation="/HudNavigation",
        ENGINEBUTTON="/EngineButton",
        panel=["/CompletePanel", "/FailPanel", "/PausePanel"],
        loading="/LoadingScreen",
        IMAGESLIDER="/HUD/ChaseBar",
        slider="/HUD/ChaseBar/Fill",
        sTEERING_button="/HUD/SteeringButton",
        Touchscreen_Button="/HUD/TouchButton",
        Steeringon="steering_on",
        steeringoff="steering_off",
        Tuchscreenon="touchscreen_on",
        touchscreenoff="touchscreen_off",
        comppletelight=["/CompletePanel/LampLeft", "/CompletePanel/LampRight"],
        faillight=["/FailPanel/LampLeft", "/FailPanel/LampRight"],
        pauselight=["/PausePanel/LampLeft", "/PausePanel/LampRight"],
        loadinglight=["/LoadingScreen/LampLeft", "/LoadingScreen/LampRight"],
        gameplaysoun="/Audio/LevelMusic",
        sirensound="/Audio/Siren",
        sirenbuttonon="/HUD/SirenOn",
        sirenbuttonoff="/HUD/SirenOff",
        comletesound="/Audio/CompleteJingle",
        failsound="/Audio/FailJingle",
        # Four rams of the getaway car end a chase.
        decreaseAmount=0.25,
        levelCompleted=False,
    )
    return obj("LevelController", comps=[comp("GAMEPLAYPOLICE", **fields)])


def scene():
    officers, shooter_hud = on_foot()
    return {"objects": [
        controller(),
        obj("Ads", comps=[comp("CallAds")]),
        level0(), level1(), level2(), level3(), level4(),
        police_vehicles(),
        officers,
        obj("DrivingCamera", pos=[0, 4, -8], comps=[comp("DrivingCamera"), comp("Camera", fieldOfView=60.0)]),
        obj("Look", comps=[comp("SceneLook")]),
        hud(),
        obj("HudNavigation", active=False, comps=[comp("HudNavigation", range=300.0)]),
        button("ENGINE", "btn_engine_start", "EngineButton", key="E"),
        button("skip", "btn_skip", "SkipButton", active=False),
        obj("Messages", children=[label(f"Instruction{i}", t, active=False)
                                  for i, t in enumerate(INSTRUCTIONS)]),
        shooter_hud,
        panel("CompletePanel", "MISSION COMPLETE",
              [("NextButton", "next", "btn_next"), ("RestartButton", "restart", "btn_restart"),
               ("HomeButton", "home", "btn_home")],
              extra=[label("Reward", "+500")]),
        panel("FailPanel", "MISSION FAILED",
              [("RestartButton", "restart", "btn_restart"), ("HomeButton", "home", "btn_home")],
              extra=[label("Penalty", "-100")]),
        panel("PausePanel", "PAUSED",
              [("ResumeButton", "resume", "btn_resume"), ("RestartButton", "restart", "btn_restart"),
               ("HomeButton", "home", "btn_home")]),
        obj("LoadingScreen", active=False, comps=[backdrop()], children=[label("Title", "LOADING...")] + lamps()),
        obj("Audio", children=[
            obj("LevelMusic", comps=[comp("AudioSource", clip="music/gameplay_theme", volume=0.5,
                                          playOnAwake=True, loop=True)]),
            obj("Siren", comps=[comp("AudioSource", clip="sfx/police_siren", volume=1.0,
                                     playOnAwake=True, loop=True)]),
            obj("CompleteJingle", active=False, comps=[comp("AudioSource", clip="sfx/mission_complete",
                                                            volume=1.0)]),
            obj("FailJingle", active=False, comps=[comp("AudioSource", clip="sfx/mission_failed",
                                                        volume=1.0)]),
            obj("CoinPickup", comps=[comp("AudioSource", clip="sfx/coin_pickup", volume=1.0)]),
        ]),
    ]}


# ---- the UI's first layout (docs/ui.md) --------------------------------------------------------

CORNER = 104  # a corner button: big enough for a thumb
PANEL_BUTTON = (260, 110)


def panel_layout(name, buttons, text):
    row = {f"/{name}": stretch(), f"/{name}/Title": ui(TOP, (0, 120), (800, 100)),
           f"/{name}/LampLeft": ui(TOP, (-480, 130), (80, 80), pivot=(0.5, 0)),
           f"/{name}/LampRight": ui(TOP, (480, 130), (80, 80), pivot=(0.5, 0))}
    for i, b in enumerate(buttons):
        x = (i - (len(buttons) - 1) / 2) * 300
        row[f"/{name}/{b}"] = ui(CENTRE, (x, 130), PANEL_BUTTON)
    if text:
        row[f"/{name}/{text}"] = ui(CENTRE, (0, -20), (600, 70))
    return row


UI = {
    "/HUD": stretch(),
    "/HUD/PauseButton": ui(TOP_LEFT, (24, 24), (CORNER, CORNER)),
    "/HUD/SirenOn": ui(TOP_RIGHT, (-24, 24), (CORNER, CORNER)),
    "/HUD/SirenOff": ui(TOP_RIGHT, (-24, 24), (CORNER, CORNER)),
    "/HUD/SteeringButton": ui(TOP_RIGHT, (-148, 24), (CORNER, CORNER)),
    "/HUD/TouchButton": ui(TOP_RIGHT, (-272, 24), (CORNER, CORNER)),
    "/HUD/ChaseBar": ui(TOP, (0, 24), (480, 56)),
    "/HUD/ChaseBar/Frame": stretch(),
    "/HUD/ChaseBar/Fill": stretch(size=(-8, -8)),
    "/HUD/ChaseBar/Caption": stretch(),
    "/EngineButton": ui(BOTTOM, (0, -24), (140, 140)),
    "/SkipButton": ui(BOTTOM_RIGHT, (-24, -24), (220, CORNER)),
    "/Messages": stretch(),
    "/Messages/Instruction*": ui(TOP, (0, 100), (900, 80)),
    "/Level*/*Cutscene/SkipHint": ui(BOTTOM, (0, -150), (600, 60)),
    "/ShooterHud": stretch(),
    "/ShooterHud/Set*": stretch(),
    "/ShooterHud/Set*/TouchControls": ui(BOTTOM_LEFT, (24, -24), (320, 320)),
    "/ShooterHud/Set*/DragArea": ui(RIGHT, (-24, 40), (420, 300)),
    "/ShooterHud/Set*/Radar": ui(TOP_LEFT, (24, 140), (200, 200)),
    "/ShooterHud/Set*/HealthBar": ui(TOP, (0, 24), (400, 40)),
    "/ShooterHud/Set*/AmmoCount": ui(BOTTOM_RIGHT, (-24, -24), (200, 80)),
    "/ShooterHud/Set*/Crosshair": ui(CENTRE, size=(64, 64)),
    "/ShooterHud/Set*/HeadshotNotice": ui(CENTRE, (0, -120), (400, 80)),
    "/ShooterHud/Set*/HitMarker": ui(CENTRE, size=(48, 48)),
    **panel_layout("CompletePanel", ["NextButton", "RestartButton", "HomeButton"], "Reward"),
    **panel_layout("FailPanel", ["RestartButton", "HomeButton"], "Penalty"),
    **panel_layout("PausePanel", ["ResumeButton", "RestartButton", "HomeButton"], None),
    "/LoadingScreen": stretch(),
    "/LoadingScreen/Title": ui(CENTRE, size=(800, 100)),
    "/LoadingScreen/LampLeft": ui(CENTRE, (-480, 0), (80, 80)),
    "/LoadingScreen/LampRight": ui(CENTRE, (480, 0), (80, 80)),
}


# ---- output: JSON a designer can read ---------------------------------------------------------

def plain(value):
    """Whole numbers without a trailing .0: the loader reads them as floats where a field is one."""
    if isinstance(value, float) and value.is_integer():
        return int(value)
    if isinstance(value, list):
        return [plain(v) for v in value]
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    return value


def dump(value, indent=0):
    pad = "  " * indent
    inline = json.dumps(value)
    if len(inline) + len(pad) <= 110 and not (isinstance(value, dict) and "children" in value):
        return inline
    if isinstance(value, list):
        items = [dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join("  " * (indent + 1) + i for i in items) + "\n" + pad + "]"
    if isinstance(value, dict):
        items = [json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join("  " * (indent + 1) + i for i in items) + "\n" + pad + "}"
    return inline


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "data", "scenes", "Gameplay.json")
    # Laid out here in world coordinates; the file stores them relative to each parent.
    layout = scene()
    to_local(layout["objects"])
    lay_out(layout["objects"], UI)
    text = dump(plain(layout)) + "\n"
    with open(out, "w") as f:
        f.write(text)
    print(f"wrote {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
