#!/usr/bin/env python3
"""Installs the build into a scratch prefix and checks what a desktop finds
there: the program, its launcher entry, its icons at every size drawn from one
drawing, and its AppStream description, the last two passing their
validators."""

import argparse
import configparser
import json
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def png_size(path):
    with open(path, "rb") as image:
        head = image.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--version-file", required=True)
    options = parser.parse_args()
    with open(options.version_file) as file:
        product = json.load(file)
    identifier, version = product["identifier"], product["version"]

    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    with tempfile.TemporaryDirectory(prefix="install-") as prefix:
        subprocess.run(["cmake", "--install", options.build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        share = os.path.join(prefix, "share")
        program = os.path.join(prefix, "bin", "tarvane-admin")
        check(os.access(program, os.X_OK), "bin/tarvane-admin is not an installed program")

        entry_path = os.path.join(share, "applications", f"{identifier}.desktop")
        validated = subprocess.run(["desktop-file-validate", entry_path], capture_output=True, text=True)
        check(validated.returncode == 0 and not validated.stdout.strip(),
              f"desktop-file-validate: {validated.stdout}{validated.stderr}")
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(entry_path)
        desktop = entry["Desktop Entry"]
        # The launcher names the program file installed beside it, shows the
        # themed icon, and owns the window the program opens.
        check(desktop.get("Exec") == os.path.basename(program), f"Exec is {desktop.get('Exec')}")
        check(desktop.get("Icon") == identifier, f"Icon is {desktop.get('Icon')}")
        check(desktop.get("StartupWMClass") == identifier, f"StartupWMClass is {desktop.get('StartupWMClass')}")
        check(desktop.get("Name") == "Tarvane Admin", f"Name is {desktop.get('Name')}")

        icons = os.path.join(share, "icons", "hicolor")
        check(os.path.isfile(os.path.join(icons, "scalable", "apps", f"{identifier}.svg")), "no scalable icon")
        for size in ICON_SIZES:
            png = os.path.join(icons, f"{size}x{size}", "apps", f"{identifier}.png")
            if not os.path.isfile(png):
                failures.append(f"no {size}x{size} icon")
                continue
            check(png_size(png) == (size, size), f"the {size}x{size} icon is {png_size(png)}")

        metainfo_path = os.path.join(share, "metainfo", f"{identifier}.metainfo.xml")
        validated = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo_path],
                                   capture_output=True, text=True)
        check(validated.returncode == 0, f"appstreamcli validate: {validated.stdout}{validated.stderr}")
        component = ElementTree.parse(metainfo_path).getroot()
        check(component.findtext("id") == identifier, f"metainfo id is {component.findtext('id')}")
        check(component.findtext("launchable") == f"{identifier}.desktop", "the launchable is not the entry")
        releases = [release.get("version") for release in component.iter("release")]
        check(releases == [version], f"metainfo releases are {releases}, the version is {version}")

    for failure in failures:
        print(f"FAILED: {failure}")
    print(f"{'failed' if failures else 'passed'}: the install into a scratch prefix")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
