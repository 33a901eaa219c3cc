#!/usr/bin/env python3
"""Checks a SCORM 1.2 package as a learning platform does on upload: the zip
reads, imsmanifest.xml stands at its root and parses, it says SCORM 1.2, its
default organization exists, the one organization has one item whose
resource is a SCO (adlcp:scormtype="sco") launched by an href inside the
zip, every identifier is unique, every file listed is in the zip and every
file in the zip is listed. Prints one line when it passes; else the faults,
status 1.
Usage: python3 check_scorm_package.py PACKAGE.zip"""

import posixpath
import sys
import xml.etree.ElementTree as ET
import zipfile

CP = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
ADLCP = "{http://www.adlnet.org/xsd/adlcp_rootv1p2}"
# Files a package may carry beside its content without listing them: the manifest and its schemas.
UNLISTED_SUFFIXES = (".xsd", ".dtd")


def inside(href):
    """An href that names a file in the package: relative, no way out, no scheme."""
    if not href or href.startswith("/") or "\\" in href or ":" in href.split("/")[0]:
        return False
    path = href.split("?")[0].split("#")[0]
    return not posixpath.normpath(path).startswith("..") and path == posixpath.normpath(path)


def check(path):
    faults = []
    try:
        z = zipfile.ZipFile(path)
    except (OSError, zipfile.BadZipFile) as e:
        return [f"not a zip: {e}"], None
    names = [n for n in z.namelist() if not n.endswith("/")]
    if "imsmanifest.xml" not in names:
        return ["no imsmanifest.xml at the package's root"], None
    try:
        root = ET.fromstring(z.read("imsmanifest.xml"))
    except ET.ParseError as e:
        return [f"the manifest does not parse: {e}"], None
    if root.tag != CP + "manifest":
        faults.append(f"the root element is {root.tag}, not an IMS content package's manifest")
    ids = [e.get("identifier") for e in root.iter() if e.get("identifier") is not None]
    if len(ids) != len(set(ids)):
        faults.append("identifiers not unique")
    version = root.find(f"{CP}metadata/{CP}schemaversion")
    if version is None or (version.text or "").strip() != "1.2":
        faults.append("the metadata does not say schemaversion 1.2")
    orgs = root.find(f"{CP}organizations")
    organizations = orgs.findall(f"{CP}organization") if orgs is not None else []
    if len(organizations) != 1:
        faults.append(f"{len(organizations)} organizations, not one")
    elif orgs.get("default") != organizations[0].get("identifier"):
        faults.append("the default organization is not the organization")
    items = [i for o in organizations for i in o.iter(f"{CP}item")]
    resources = {r.get("identifier"): r for r in root.iter(f"{CP}resource")}
    listed = set()
    for r in resources.values():
        for f in r.findall(f"{CP}file"):
            href = f.get("href", "")
            if not inside(href):
                faults.append(f"a file listed outside the package: {href!r}")
            listed.add(href)
    sco = None
    if len(items) != 1:
        faults.append(f"{len(items)} items, not one")
    else:
        r = resources.get(items[0].get("identifierref"))
        if r is None:
            faults.append("the item names no resource")
        elif r.get(ADLCP + "scormtype") != "sco":
            faults.append("the item's resource is no SCO (adlcp:scormtype=\"sco\")")
        else:
            sco = r.get("href", "")
            launch = sco.split("?")[0].split("#")[0]
            if not inside(sco) or launch not in names:
                faults.append(f"the SCO's href {sco!r} is not a file in the package")
            elif launch not in listed:
                faults.append(f"the SCO's launch file {launch!r} is not listed")
    for href in sorted(listed):
        if href not in names:
            faults.append(f"listed but not in the package: {href}")
    for name in names:
        if name != "imsmanifest.xml" and not name.endswith(UNLISTED_SUFFIXES) and name not in listed:
            faults.append(f"in the package but not listed: {name}")
    summary = f"{len(organizations)} organization, {len(items)} item, SCO {sco}, {len(names)} files"
    return faults, summary


def main():
    faults, summary = check(sys.argv[1])
    if faults:
        for f in faults:
            print(f"{sys.argv[1]}: {f}", file=sys.stderr)
        return 1
    print(f"package ok: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
