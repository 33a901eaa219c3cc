#!/usr/bin/env python3
"""Writes the programs' pages: one self-contained HTML file per program (its
WebAssembly module base64-inlined, the page's script and styles, the programs'
font with its licence, the help page with its pictures) and an index page
linking the three. Nothing in them asks the network for anything."""

import os
import argparse
import base64
import gzip
import json
import pathlib
import re

PROGRAMS = [
    ("vantrel", "Vantrel", "the slotted measuring-line simulator"),
    ("orbisk", "Orbisk", "a Smith-chart calculator for lossless transmission lines"),
    ("travel", "Travel", "the traveling-wave animator"),
]
FONT_DIR = pathlib.Path("/usr/share/fonts/truetype/liberation2")
FONT_LICENCE = pathlib.Path("/usr/share/doc/fonts-liberation2/copyright")

# The page's script: the shell over the program's WebAssembly module. It places
# the HTML controls the module describes, forwards what the user does and the
# animation frames, copies the changed pixels of the module's drawings to the
# canvases and draws the text the drawings print; every rule of the program is
# in the module. Its parts (web/page/script/), joined in this order into the
# body of one function: one scope, as if one file. A new part is one more line
# here, before start.js, which starts the program and so comes last.
SCRIPT_PARTS = [
    "bridge.js",    # the module's bridge: state, calls, system calls, unpacking
    "ink.js",       # text and ink: the font, its metrics, the drawings' texts
    "view.js",      # the view: controls built and placed, pixels, frames, changes
    "input.js",     # input and focus: clicks, keys, Tab, input held during a run
    "pictures.js",  # pictures and printing
    "scorm.js",     # a learning platform's run-time: the exercise's grades and state
    "menu.js",      # the menu and dialogs, the program's requests
    "storage.js",   # storage: the kept zoom step
    "menu_button.js",  # the Menu buttons, the long press, the menu's keys
    "lab_tabs.js",  # another program's page beside this one; the window's mode
    "engine_faults.js",  # what some browsers and frames do not do: print, sandbox
    "touch.js",     # touch: the fit to the screen, taps, swipes, the end in place
    "start.js",     # start: fonts, the module, the window; last
]



def write_whole(path, text):
    """Writes a page beside its place, then renames it there: a reader (a test,
    the package) sees the old page or the new one, never half of one."""
    part = path.with_name("." + path.name + ".part")
    part.write_text(text, encoding="utf-8")
    os.replace(part, path)

def b64(data: bytes) -> str:
    return base64.b64encode(data).decode("ascii")


def packed(data: bytes) -> str:
    # The files as they are, only compressed for the page (mtime 0: the same
    # bytes on every build).
    return b64(gzip.compress(data, compresslevel=9, mtime=0))


def help_page(root: pathlib.Path, name: str) -> str:
    folder = root / "docs" / "help"
    html = (folder / f"{name}.html").read_text(encoding="utf-8")

    def inline(match):
        src = match.group(2)
        path = folder / src
        if not path.is_file():
            return match.group(0)
        kind = "image/svg+xml" if path.suffix == ".svg" else "image/png"
        return f'{match.group(1)}"data:{kind};base64,{b64(path.read_bytes())}"'

    return re.sub(r'(src=)"([^":]+)"', inline, html)


def script_safe(text: str) -> str:
    # Inside <script>: no "</script" may end it early.
    return text.replace("</", "<\\/")


def page_script(folder: pathlib.Path) -> str:
    parts = "".join((folder / name).read_text(encoding="utf-8") for name in SCRIPT_PARTS)
    return "'use strict';\n\n(() => {\n" + parts + "})();\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--version", required=True)
    args = ap.parse_args()
    root, out = pathlib.Path(args.root), pathlib.Path(args.out)
    here = root / "web" / "page"
    template = (here / "page.html").read_text(encoding="utf-8")
    css = (here / "shell.css").read_text(encoding="utf-8")
    script = page_script(here / "script")
    fonts = {
        "regular": packed((FONT_DIR / "LiberationSans-Regular.ttf").read_bytes()),
        "bold": packed((FONT_DIR / "LiberationSans-Bold.ttf").read_bytes()),
    }
    licence = FONT_LICENCE.read_text(encoding="utf-8")
    for name, title, _ in PROGRAMS:
        # The module and the font as text the script reads, not as script:
        # the browser only scans them.
        blobs = {"rfl-module": packed((out / f"{name}.wasm").read_bytes()),
                 "rfl-font-regular": fonts["regular"], "rfl-font-bold": fonts["bold"]}
        data = {
            "help": help_page(root, name),
            "fontLicence": licence,
            "version": args.version,
        }
        page = (template.replace("@CSS@", css)
                .replace("@TITLE@", title)
                .replace("@DATA@", script_safe(json.dumps(data)))
                .replace("@BLOBS@", "\n".join(
                    f'<script type="application/octet-stream" id="{k}">{v}</script>' for k, v in blobs.items()))
                .replace("@SCRIPT@", script))
        write_whole(out / f"{name}.html", page)
    rows = "\n".join(
        f'<li><a href="{name}.html">{title}</a>: {summary}.</li>' for name, title, summary in PROGRAMS)
    write_whole(out / "index.html", f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<title>RF transmission lines: three teaching programs</title>
<style>
body {{ font-family: "Liberation Sans", Arial, sans-serif; margin: 2em; max-width: 40em; line-height: 1.4; }}
a {{ color: #003a8c; }}
</style>
</head>
<body>
<h1>RF transmission lines: three teaching programs</h1>
<ul>
{rows}
</ul>
<p>For a teacher: <a href="exercise-package.html">a graded exercise for a learning platform</a>, Vantrel's
hidden loads as a SCORM package made in the browser for a seed and your choices.</p>
<p>Each page is one file that works offline, opened straight from disk or from any web server: copy it,
e-mail it or put it on a learning platform. Version {args.version}.</p>
<p>Copyright 2026 The RF line teaching developers. Free software under the MIT License; the Liberation Sans
font in the pages is under the SIL Open Font License 1.1.</p>
</body>
</html>
""")


if __name__ == "__main__":
    main()
