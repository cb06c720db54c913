#!/usr/bin/env python3
"""Writes the web page: the HTML template with the font, the page's scripts
and the program (JavaScript with its WebAssembly inside) put into it, so
that the one file works opened straight from disk."""
import argparse
import base64
import html
import sys


def script_text(text, name):
    # Inside <script> only "</script" ends the element; no script of ours
    # or of the compiler's may hold it.
    if "</script" in text.lower():
        sys.exit(f"make_page.py: {name} holds </script")
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--font-licence", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("scripts", nargs="+")
    args = parser.parse_args()

    with open(args.template, encoding="utf-8") as f:
        page = f.read()
    with open(args.font, "rb") as f:
        font = base64.b64encode(f.read()).decode("ascii")
    with open(args.font_licence, encoding="utf-8") as f:
        licence = html.escape(f.read())
    scripts = []
    for name in args.scripts:
        with open(name, encoding="utf-8") as f:
            scripts.append(script_text(f.read(), name))
    with open(args.program, encoding="utf-8") as f:
        program = script_text(f.read(), args.program)

    for mark, text in (("@FONT_BASE64@", font), ("@FONT_LICENCE@", licence),
                       ("@PAGE_SCRIPTS@", "\n".join(scripts)), ("@PROGRAM_SCRIPT@", program)):
        if page.count(mark) != 1:
            sys.exit(f"make_page.py: the template must hold {mark} once")
        page = page.replace(mark, text, 1)
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
