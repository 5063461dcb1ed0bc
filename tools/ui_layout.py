#!/usr/bin/env python3
"""Helpers for laying out UI objects in scene files (docs/ui.md): RectTransform components by
object path, on the 1280 x 720 reference canvas, y down.

    ui(anchor, offset, size)         a fixed-size element at one anchor point; its pivot is
                                     the same point of itself unless given
    stretch(anchor_min, anchor_max)  an element spanning part of its parent
    lay_out(objects, table)          appends each table entry's RectTransform to the object at
                                     that path ("*" in a path stands for any one name)
"""

import fnmatch


def rect_transform(anchor_min, anchor_max, pivot, offset, size):
    """The component, with only the fields that differ from their defaults."""
    t = {"class": "RectTransform"}
    for key, value, default in [("anchorMin", anchor_min, [0, 0]), ("anchorMax", anchor_max, [1, 1]),
                                ("pivot", pivot, [0.5, 0.5]), ("offset", offset, [0, 0]),
                                ("size", size, [0, 0])]:
        if list(value) != default:
            t[key] = list(value)
    return t


def ui(anchor, offset=(0, 0), size=(0, 0), pivot=None):
    return rect_transform(anchor, anchor, anchor if pivot is None else pivot, offset, size)


def stretch(anchor_min=(0, 0), anchor_max=(1, 1), size=(0, 0), offset=(0, 0)):
    return rect_transform(anchor_min, anchor_max, (0.5, 0.5), offset, size)


# Anchor points.
TOP_LEFT, TOP, TOP_RIGHT = (0, 0), (0.5, 0), (1, 0)
LEFT, CENTRE, RIGHT = (0, 0.5), (0.5, 0.5), (1, 0.5)
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = (0, 1), (0.5, 1), (1, 1)


def lay_out(objects, table):
    """Every path of the table must name at least one object: a typo is an error, not a gap."""
    used = set()

    def walk(os, parent):
        for o in os:
            path = parent + "/" + o["name"]
            for pattern, rect in table.items():
                if fnmatch.fnmatchcase(path, pattern) and path.count("/") == pattern.count("/"):
                    comps = o.setdefault("components", [])
                    if any(c["class"] == "RectTransform" for c in comps):
                        raise ValueError(f"{path} is laid out twice")
                    comps.append(dict(rect))
                    used.add(pattern)
            walk(o.get("children", []), path)

    walk(objects, "")
    missing = set(table) - used
    if missing:
        raise ValueError("no object at " + ", ".join(sorted(missing)))
    return objects
