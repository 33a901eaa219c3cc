#!/usr/bin/env python3
"""Writes a SCORM 1.2 package of the hidden-load exercise for a learning
platform: a zip with imsmanifest.xml at its root (one organization, one item,
one SCO) and the self-contained pages, Vantrel's as the SCO's launch file
carrying the exercise's address (the seed and the teacher's choices), and
Orbisk's, which "Hand to Orbisk" opens. Nothing in it is fetched from
outside. The same bytes for the same pages and address (fixed timestamps).

A teacher makes one from the pages (build-web/ or the installed
/usr/share/rf-line-teaching/web/), offline:

  python3 make_scorm.py --pages build-web --exercise 'exercise=42&tools=probe&reveal=last&tries=2' -o homework.zip

The address is the one vantrel.html takes after '#': the module checks it
when the exercise opens and says in the page what it refuses."""

import argparse
import base64
import gzip
import json
import pathlib
import re
import sys
import zipfile
from xml.sax.saxutils import escape, quoteattr

LAUNCH = "vantrel.html"
PAGES = [LAUNCH, "orbisk.html"]
STAMP = (1980, 1, 1, 0, 0, 0)  # the zip format's earliest time: the same bytes on every build


def manifest(identifier: str, title: str, files) -> str:
    listed = "\n".join(f"      <file href={quoteattr(f)}/>" for f in files)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier={quoteattr(identifier)} version="1.0"
  xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
  xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
  xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="rf-lab">
    <organization identifier="rf-lab">
      <title>{escape(title)}</title>
      <item identifier="exercise" identifierref="exercise-sco" isvisible="true">
        <title>{escape(title)}</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="exercise-sco" type="webcontent" adlcp:scormtype="sco" href="{LAUNCH}">
{listed}
    </resource>
  </resources>
</manifest>
"""


def package_identifier(exercise: str) -> str:
    # The address in the identifier's characters: a platform tells packages of other exercises apart.
    return "rf-lab-exercise-" + re.sub(r"[^A-Za-z0-9]+", "-", exercise).strip("-")


def launch_page(page: str, exercise: str) -> str:
    # The page's data gains the exercise's address, read when the address itself has none.
    marker = "window.RFL_PAGE = {"
    if page.count(marker) != 1:
        raise SystemExit(f"make_scorm: {LAUNCH} has no page data to carry the exercise")
    return page.replace(marker, marker + '"exercise": ' + json.dumps(exercise) + ", ", 1)


def write_package(pages: pathlib.Path, exercise: str, out: pathlib.Path, title: str):
    files = {name: (pages / name).read_text(encoding="utf-8") for name in PAGES}
    files[LAUNCH] = launch_page(files[LAUNCH], exercise)
    identifier = package_identifier(exercise)
    entries = [("imsmanifest.xml", manifest(identifier, title, PAGES))] + [(n, files[n]) for n in PAGES]
    part = out.with_name("." + out.name + ".part")
    with zipfile.ZipFile(part, "w") as z:
        for name, text in entries:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, text.encode("utf-8"), compresslevel=9)
    part.replace(out)


MAKER_TEMPLATE = pathlib.Path(__file__).with_name("exercise_package.html")


def write_maker(pages: pathlib.Path, out: pathlib.Path):
    """The teacher's page that makes the same package in the browser, offline:
    the pages and the manifest carried in it, the address filled in there."""
    token = "@RFL_EXERCISE@"
    carried = {
        "launch": launch_page((pages / LAUNCH).read_text(encoding="utf-8"), token),
        "others": {n: (pages / n).read_text(encoding="utf-8") for n in PAGES if n != LAUNCH},
        "manifest": manifest("@RFL_IDENTIFIER@", "@RFL_TITLE@", PAGES),
        "names": PAGES,
        "token": json.dumps(token),
    }
    packed = base64.b64encode(gzip.compress(json.dumps(carried).encode("utf-8"), compresslevel=9, mtime=0)).decode("ascii")
    page = MAKER_TEMPLATE.read_text(encoding="utf-8").replace("@PACKED@", packed)
    part = out.with_name("." + out.name + ".part")
    part.write_text(page, encoding="utf-8")
    part.replace(out)


def main():
    ap = argparse.ArgumentParser(description="Writes a SCORM 1.2 package of the hidden-load exercise.")
    ap.add_argument("--pages", required=True, help="the folder of vantrel.html and orbisk.html")
    ap.add_argument("--exercise", required=True,
                    help="the exercise's address: exercise=SEED[&tools=probe][&reveal=request|last|never]"
                         "[&tries=N][&freq=MHZ,...][&pass=SCORE]")
    ap.add_argument("--title", default="Measuring hidden loads on the slotted line")
    ap.add_argument("-o", "--output", required=True)
    ap.add_argument("--maker", help="also writes the teacher's page that makes packages in the browser here")
    args = ap.parse_args()
    # Only the characters an address of these options has; the rest the page checks.
    if not re.fullmatch(r"exercise=[0-9]+(&[a-z]+=[0-9a-z.,]+)*", args.exercise):
        print(f"make_scorm: --exercise: exercise=SEED and the choices, as "
              f"'exercise=42&tools=probe&tries=2', not '{args.exercise}'", file=sys.stderr)
        return 2
    write_package(pathlib.Path(args.pages), args.exercise, pathlib.Path(args.output), args.title)
    if args.maker:
        write_maker(pathlib.Path(args.pages), pathlib.Path(args.maker))
    return 0


if __name__ == "__main__":
    sys.exit(main())
