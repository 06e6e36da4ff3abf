#!/usr/bin/python3
"""Keeps only the glyphs the interface bakes from a TrueType font: printable ASCII, the
"extraCharacters" of settings/UiAssets.json and '?', which stands in for anything missing.
The web page ships the result (a fraction of the full font's bytes); layout and kerning tables
are kept for the glyphs that stay. Usage: subset_font.py UI_ASSETS_JSON FONT_IN FONT_OUT"""
import json
import sys

from fontTools import subset


def main():
    settings, source, target = sys.argv[1:4]
    with open(settings, encoding="utf-8") as f:
        extra = json.load(f).get("font", {}).get("extraCharacters", "")
    text = "".join(chr(c) for c in range(0x20, 0x7F)) + extra + "?"
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    subset.save_font(font, target, options)
    return 0


if __name__ == "__main__":
    sys.exit(main())
