#!/usr/bin/python3
"""Cuts the game's font down to the characters the game can show, for the page's packed data:
the whole font is most of a first visit's download. The glyphs kept are the font's own, with
their hinting, kerning and layout tables, so the browser's text is drawn pixel for pixel as
the desktop's.

    cut_font.py FONT_IN FONT_OUT TEXT_DIR...

Kept: printable ASCII, Latin-1, the typographic punctuation a text may use, and every
character of the game's texts (the data folder's files and the program's sources, given as
TEXT_DIRs), so a new text never shows an empty box on the page alone.
"""
import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Printable ASCII and Latin-1, the letters and signs Windows-1252 adds to Latin-1, the
# General Punctuation block (dashes, quotes, bullet, ellipsis, per mille, guillemets), the
# euro, trade mark, minus and arrow signs, and the replacement character a bad UTF-8 text
# draws as.
KEPT_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x152, 0x153), (0x160, 0x161), (0x178, 0x178),
               (0x17D, 0x17E), (0x192, 0x192), (0x2C6, 0x2C6), (0x2DC, 0x2DC),
               (0x2010, 0x205E), (0x20AC, 0x20AC), (0x2122, 0x2122), (0x2190, 0x2195),
               (0x2212, 0x2212), (0xFFFD, 0xFFFD)]
# Drawn as pictures, never through the font.
PICTURES = {".svg", ".png", ".wav", ".ogg"}


def json_texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_texts(item)
    elif isinstance(value, list):
        for item in value:
            yield from json_texts(item)


def text_characters(folder):
    """Every character of the folder's texts, each with the first file that has it."""
    found = {}
    for path in sorted(pathlib.Path(folder).rglob("*")):
        if not path.is_file() or path.suffix.lower() in PICTURES:
            continue
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError:
            continue  # not a text
        texts = [text]
        if path.suffix == ".json":
            try:
                texts += list(json_texts(json.loads(text)))  # escapes such as \u2026 too
            except ValueError:
                pass  # the data check reports a broken scene file
        for part in texts:
            for ch in part:
                if ord(ch) >= 0x20:
                    found.setdefault(ord(ch), path)
    return found


def main():
    source, target, folders = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
    font = TTFont(source)
    has = font.getBestCmap()
    wanted = {code for low, high in KEPT_RANGES for code in range(low, high + 1)}
    for folder in folders:
        for code, path in text_characters(folder).items():
            if code in wanted:
                continue
            wanted.add(code)
            if code not in has:
                # The desktop draws it as the same empty box; the build goes on.
                print(f"cut_font: {path} has U+{code:04X}, which {source} has no glyph for")

    options = subset.Options()
    options.layout_features = ["*"]  # kerning, ligatures, marks: as the whole font
    options.legacy_kern = True  # the 'kern' table FreeType's kerning reads
    options.hinting = True
    options.notdef_outline = True  # a character it lacks draws as the whole font's box
    options.glyph_names = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    # Every table the font has stays, cut to the glyphs kept, but the font editor's timestamps.
    options.drop_tables = ["FFTM"]
    options.prune_unicode_ranges = False
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=sorted(wanted))
    cutter.subset(font)

    # Every wanted character the whole font draws is drawn by the cut one.
    kept = font.getBestCmap()
    lost = sorted(code for code in wanted if code in has and code not in kept)
    if lost:
        sys.exit("cut_font: the cut font lost " + " ".join(f"U+{c:04X}" for c in lost))
    target.parent.mkdir(parents=True, exist_ok=True)
    font.save(str(target))
    print(f"cut_font: {target}: {len(kept)} characters, {target.stat().st_size} bytes")


if __name__ == "__main__":
    main()
