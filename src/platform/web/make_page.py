#!/usr/bin/env python3
"""Writes the web page: the HTML template with the font, the page's scripts,
the program's JavaScript glue and its WebAssembly (gzipped) put into it, so
that the one file works opened straight from disk."""
import argparse
import base64
import gzip
import html
import io
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def script_text(text, name):
    # Inside <script> only "</script" ends the element; no script of ours
    # or of the compiler's may hold it.
    if "</script" in text.lower():
        sys.exit(f"make_page.py: {name} holds </script")
    return text


def screen_characters(header):
    """The characters of the 256 CP437 codes, from the console's table."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("kCp437ToUnicode"):]
    table = table[table.index("{") + 1:table.index("};")]
    characters = set()
    for literal in re.findall(r"U'((?:\\.|[^'\\])+)'", table):
        if literal.startswith("\\u"):
            characters.add(chr(int(literal[2:], 16)))
        elif literal.startswith("\\"):
            characters.add(literal[1:])
        else:
            characters.add(literal)
    if len(characters) < 250:
        sys.exit(f"make_page.py: only {len(characters)} characters found in {header}")
    return characters


def screen_font(path, characters):
    """The font with only the glyphs of `characters`, as WOFF2."""
    options = subset.Options()
    options.flavor = "woff2"
    options.name_IDs = ["*"]  # the copyright and licence notices stay
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # a time stamp of the font editor
    font = TTFont(path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    missing = [c for c in characters if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f"make_page.py: the font has no glyph for {' '.join(missing)}")
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return out.getvalue()


def packed_program(wasm):
    """The WebAssembly gzipped, as base64: a third of its base64 alone.
    No time stamp, so that the same program gives the same page."""
    if wasm[:4] != b"\0asm":
        sys.exit("make_page.py: --wasm is not WebAssembly")
    return base64.b64encode(gzip.compress(wasm, compresslevel=9, mtime=0)).decode("ascii")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--font-licence", required=True)
    parser.add_argument("--characters", required=True,
                        help="the console's CP437 table (cp437.h): the glyphs the page keeps")
    parser.add_argument("--program", required=True, help="emscripten's JavaScript glue")
    parser.add_argument("--wasm", required=True, help="the program's WebAssembly")
    parser.add_argument("--output", required=True)
    parser.add_argument("scripts", nargs="+")
    args = parser.parse_args()

    with open(args.template, encoding="utf-8") as f:
        page = f.read()
    # Only the glyphs the screen can show: the page's largest part.
    font = base64.b64encode(screen_font(args.font, screen_characters(args.characters))).decode("ascii")
    with open(args.font_licence, encoding="utf-8") as f:
        licence = html.escape(f.read())
    scripts = []
    for name in args.scripts:
        with open(name, encoding="utf-8") as f:
            scripts.append(script_text(f.read(), name))
    with open(args.program, encoding="utf-8") as f:
        program = script_text(f.read(), args.program)
    with open(args.wasm, "rb") as f:
        wasm = packed_program(f.read())

    for mark, text in (("@FONT_BASE64@", font), ("@FONT_LICENCE@", licence),
                       ("@PAGE_SCRIPTS@", "\n".join(scripts)), ("@PROGRAM_SCRIPT@", program),
                       ("@PROGRAM_WASM@", wasm)):
        if page.count(mark) != 1:
            sys.exit(f"make_page.py: the template must hold {mark} once")
        page = page.replace(mark, text, 1)
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
