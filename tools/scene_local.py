#!/usr/bin/env python3
"""Turns a scene file's object placements from world to parent-relative, so that nothing moves.

Scene files once stored every object's `position` and `euler` in the world; they now store them
relative to the parent. `to_local(objects)` rewrites a tree of objects (as read from the JSON)
in place; run as a script it converts the files it is given:

    python3 tools/scene_local.py data/scenes/Some.json ...

Run it once per file: a file already in parent-relative form would be converted twice.
An object placed with a `position` or an `euler` keeps its place and heading in the world. One
with neither keeps none: it now sits at its parent's origin and turns with it, as a part of its
parent (a car's body, its siren lights) should.
"""

import json
import math
import sys


def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def quat_conj(q):
    return (q[0], -q[1], -q[2], -q[3])


def axis_angle(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def quat_from_euler(e):
    """The game's order: roll about z first, then pitch about x, then yaw about y."""
    yaw = axis_angle((0, 1, 0), e[1])
    pitch = axis_angle((1, 0, 0), e[0])
    roll = axis_angle((0, 0, 1), e[2])
    return quat_mul(quat_mul(yaw, pitch), roll)


def rotate(q, v):
    w, x, y, z = quat_mul(quat_mul(q, (0.0, v[0], v[1], v[2])), quat_conj(q))
    return (x, y, z)


def euler_from_quat(q):
    """Degrees in [0, 360), as the game reads them back (engine/Math.cpp)."""
    w, x, y, z = q
    m = [[1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)],
         [2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)],
         [2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)]]
    sin_pitch = max(-1.0, min(1.0, -m[1][2]))
    pitch = math.asin(sin_pitch)
    if abs(sin_pitch) < 0.99999:
        yaw = math.atan2(m[0][2], m[2][2])
        roll = math.atan2(m[1][0], m[1][1])
    else:
        yaw = math.atan2(-m[2][0], m[0][0])
        roll = 0.0
    return [math.degrees(a) % 360.0 for a in (pitch, yaw, roll)]


def tidy(v):
    """Six decimals at most: a converted file stays readable and reads back the same in float."""
    out = []
    for c in v:
        c = round(c, 6) + 0.0  # no -0.0
        out.append(int(c) if c.is_integer() else c)
    return out


IDENTITY = ((0.0, 0.0, 0.0), (1.0, 0.0, 0.0, 0.0))


def to_local(objects, parent=IDENTITY):
    ppos, prot = parent
    inverse = quat_conj(prot)
    for o in objects:
        if "position" in o or "euler" in o:
            # Placed in the world: it keeps that place and heading under its parent.
            world_pos = tuple(float(c) for c in o.get("position", (0, 0, 0)))
            world_rot = quat_from_euler(o["euler"]) if "euler" in o else (1.0, 0.0, 0.0, 0.0)
            local_pos = tidy(rotate(inverse, [a - b for a, b in zip(world_pos, ppos)]))
            local_euler = tidy(euler_from_quat(quat_mul(inverse, world_rot)))
            if "position" in o or any(local_pos):
                o["position"] = local_pos
            if "euler" in o or any(local_euler):
                o["euler"] = local_euler
        else:  # a part of its parent: it now follows it
            world_pos, world_rot = ppos, prot
        to_local(o.get("children", []), (world_pos, world_rot))
    return objects


def main(paths):
    for path in paths:
        with open(path) as f:
            scene = json.load(f)
        to_local(scene["objects"])
        with open(path, "w") as f:
            json.dump(scene, f, indent=2)
            f.write("\n")
        print(f"converted {path}", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1:])
