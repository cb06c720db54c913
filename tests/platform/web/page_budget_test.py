#!/usr/bin/env python3
"""The built web page against its budget of 350,000 bytes: fails when it is
over, naming its parts, largest first, so that the one that grew shows.
Usage: page_budget_test.py PAGE [BUDGET]"""
import re
import sys

# Inline scripts, told apart by what each defines.
SCRIPTS = (
    ("const HuePage", "the page's scripts"),
    ("Asyncify", "the program's JavaScript (emscripten's glue)"),
    ("RTCPeerConnection", "the script that takes WebRTC out"),
)


def parts_of(page):
    """(name, bytes) of each part of `page` (bytes): the WebAssembly, the
    font, each script, and the HTML and CSS around them."""
    parts = []
    rest = len(page)

    def take(name, size):
        nonlocal rest
        parts.append((name, size))
        rest -= size

    wasm = re.search(rb'<script id="program-wasm" type="application/octet-stream">([^<]*)</script>', page)
    font = re.search(rb"url\(data:font/woff2;base64,([A-Za-z0-9+/=]*)\)", page)
    # Either may be missing from a page of another make_page.py: its bytes
    # then count where they are.
    if wasm:
        take("the program's WebAssembly (gzipped, base64)", len(wasm.group(1)))
    if font:
        take("the screen font (WOFF2, base64)", len(font.group(1)))
    for script in re.finditer(rb"<script>(.*?)</script>", page, re.S):
        text = script.group(1)
        name = next((n for mark, n in SCRIPTS if mark.encode() in text), "another script")
        take(name, len(text))
    take("the HTML and CSS", rest)
    return sorted(parts, key=lambda part: -part[1])


def main():
    path = sys.argv[1]
    budget = int(sys.argv[2]) if len(sys.argv) > 2 else 350000
    with open(path, "rb") as f:
        page = f.read()
    listing = "\n".join(f"  {size:8,d} B  {name}" for name, size in parts_of(page))
    if len(page) > budget:
        print(f"The web page is {len(page):,d} B, {len(page) - budget:,d} B over its budget of"
              f" {budget:,d} B. Its parts, largest first:\n{listing}")
        return 1
    print(f"The web page is {len(page):,d} B of {budget:,d} B:\n{listing}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
