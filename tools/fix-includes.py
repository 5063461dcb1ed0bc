#!/usr/bin/env python3
"""Rewrites include lines written against the old flat layout to the folders files live in now.

    tools/fix-includes.py FILE...

An include of a package's old umbrella header becomes the headers of the classes the file
names. Files already in the new layout are left as they are."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_map import MOVES, SPLITS  # noqa: E402

INCLUDE = re.compile(r'^#include "([a-z]+/[A-Za-z]+)\.(h|cpp)"\s*$')


def new_headers(old_stem, text):
    stem = MOVES.get(old_stem, old_stem)
    header = stem + ".h"
    if header not in SPLITS:
        return [header]
    wanted = [h for h, names in SPLITS[header].items()
              if any(re.search(r"\b" + re.escape(n) + (r"\b" if n[-1].isalnum() else ""), text)
                     for n in names)]
    return wanted or [header]


def regroup_splits(text):
    # A file that includes any header of a split umbrella gets exactly the ones it names.
    for umbrella, parts in SPLITS.items():
        present = [h for h in parts if f'#include "{h}"' in text]
        if not present:
            continue
        wanted = new_headers(umbrella[:-2], text)
        lines, placed = [], False
        for line in text.split("\n"):
            m = re.match(r'^#include "(.+)"$', line)
            if m and m.group(1) in parts:
                if not placed:
                    lines.extend(f'#include "{h}"' for h in wanted)
                    placed = True
                continue
            lines.append(line)
        text = "\n".join(lines)
    return text


def rewrite(text, own_header=None):
    out = []
    for line in text.split("\n"):
        m = INCLUDE.match(line)
        if m and (m.group(1) in MOVES or m.group(1).startswith("platform/")):
            for h in new_headers(m.group(1), text):
                if h != own_header:
                    out.append(f'#include "{h}"')
        else:
            out.append(line)
    return "\n".join(out)


def sort_include_blocks(text):
    # Keeps each run of quoted includes in order and without repeats, as clang-format would.
    lines = text.split("\n")
    out, block = [], []
    for line in lines + [None]:
        if line is not None and line.startswith('#include "'):
            block.append(line)
            continue
        if block:
            out.extend(sorted(set(block)))
            block = []
        if line is not None:
            out.append(line)
    return "\n".join(out)


def main(paths):
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        new = sort_include_blocks(regroup_splits(rewrite(text)))
        if new != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(new)


if __name__ == "__main__":
    main(sys.argv[1:])
