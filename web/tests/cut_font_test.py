#!/usr/bin/python3
"""The page's cut font keeps every character of the game's texts, drawn by the whole font's own
glyphs: outlines, hinting, advances and kerning.

    cut_font_test.py CUT_FONT_SCRIPT WHOLE_FONT
"""
import pathlib
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

script, whole_path = sys.argv[1], sys.argv[2]
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


with tempfile.TemporaryDirectory() as folder:
    texts = pathlib.Path(folder) / "texts"
    (texts / "scenes").mkdir(parents=True)
    # A scene's text with a character written as an escape and one as itself, a note in a
    # text file, a character the font has no glyph for, and a picture's text (not the font's).
    (texts / "scenes" / "level.json").write_text(
        '{"objects": [{"text": "Next \\u03b2 \u2713"}], "\u03a9": 1}', encoding="utf-8")
    (texts / "note.txt").write_text("Ж and \u4E2D", encoding="utf-8")
    (texts / "badge.svg").write_text("<svg><text>\u0434</text></svg>", encoding="utf-8")
    cut_path = pathlib.Path(folder) / "cut" / "font.ttf"
    run = subprocess.run([sys.executable, script, whole_path, str(cut_path), str(texts)],
                         capture_output=True, text=True)
    check(run.returncode == 0, "cut_font failed:\n" + run.stdout + run.stderr)
    check("note.txt has U+4E2D" in run.stdout,
          "no line names the character the font lacks:\n" + run.stdout)

    whole, cut = TTFont(whole_path), TTFont(str(cut_path))
    whole_map, cut_map = whole.getBestCmap(), cut.getBestCmap()
    wanted = ([*range(0x20, 0x7F), *range(0xA0, 0x100)] +
              [ord(c) for c in "…–—‘’‚“”„•€™−\ufffd"] + [0x3B2, 0x2713, 0x3A9, 0x416])
    for code in wanted:
        check(code in cut_map, f"U+{code:04X} is not in the cut font")
    check(0x434 not in cut_map, "a picture's text reached the font")

    # The same glyph for every character kept: its outline points, its hinting program and its
    # advance.
    whole_glyf, cut_glyf = whole["glyf"], cut["glyf"]
    # A character the font lacks draws as its empty box, as from the whole font.
    pairs = [(".notdef", whole.getGlyphOrder()[0], cut.getGlyphOrder()[0])]
    pairs += [(f"U+{code:04X}", whole_map[code], name) for code, name in cut_map.items()]
    for shown, whole_name, name in pairs:
        a, b = whole_glyf[whole_name], cut_glyf[name]
        same = (a.getCoordinates(whole_glyf)[0] == b.getCoordinates(cut_glyf)[0] and
                list(a.getCoordinates(whole_glyf)[2]) == list(b.getCoordinates(cut_glyf)[2]) and
                whole["hmtx"][whole_name] == cut["hmtx"][name])
        program = [g.program.getBytecode() if hasattr(g, "program") else None for g in (a, b)]
        same = same and program[0] == program[1]
        check(same, f"{shown} is drawn by another glyph than the whole font's")
    for table in ("fpgm", "prep", "cvt ", "gasp"):
        check(table in cut and whole[table].compile(whole) == cut[table].compile(cut),
              f"the {table} table changed")

    # The old kerning table, which the page's FreeType kerns by: each pair of kept characters
    # as in the whole font.
    whole_kern = whole["kern"].kernTables[0].kernTable
    cut_kern = cut["kern"].kernTables[0].kernTable if "kern" in cut else {}
    by_name = {whole_map[c]: cut_map[c] for c in cut_map}
    kept_pairs = 0
    for (left, right), value in whole_kern.items():
        if left in by_name and right in by_name:
            kept_pairs += 1
            check(cut_kern.get((by_name[left], by_name[right])) == value,
                  f"the kerning of {left} {right} changed")
    check(kept_pairs > 0 and kept_pairs == len(cut_kern), "the cut font's kerning is not the whole's")

for failure in failures[:20]:
    print("cut font: " + failure)
print(f"cut font: {len(failures)} problems")
sys.exit(1 if failures else 0)
