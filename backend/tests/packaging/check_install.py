#!/usr/bin/env python3
"""Installs the build into a scratch prefix and checks what a desktop finds
there: the program, its launcher entry, its icons at every size drawn from one
drawing, and its AppStream description, the entry and the description passing
their validators and speaking each of the program's languages."""

import configparser
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from checks import Checks
from checks import options as checks_options

ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
LANGUAGES = ["hu", "ro"]
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def png_size(path):
    with open(path, "rb") as image:
        head = image.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


def main():
    options, product = checks_options()
    identifier, version = product["identifier"], product["version"]

    checks = Checks()
    check = checks.check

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
        for key in ("GenericName", "Comment", "Keywords"):
            for language in LANGUAGES:
                translated = desktop.get(f"{key}[{language}]")
                check(translated and translated != desktop.get(key), f"{key}[{language}] is {translated!r}")

        icons = os.path.join(share, "icons", "hicolor")
        check(os.path.isfile(os.path.join(icons, "scalable", "apps", f"{identifier}.svg")), "no scalable icon")
        for size in ICON_SIZES:
            png = os.path.join(icons, f"{size}x{size}", "apps", f"{identifier}.png")
            check(os.path.isfile(png) and png_size(png) == (size, size), f"no {size}x{size} icon")

        metainfo_path = os.path.join(share, "metainfo", f"{identifier}.metainfo.xml")
        validated = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo_path],
                                   capture_output=True, text=True)
        check(validated.returncode == 0, f"appstreamcli validate: {validated.stdout}{validated.stderr}")
        component = ElementTree.parse(metainfo_path).getroot()
        check(component.findtext("id") == identifier, f"metainfo id is {component.findtext('id')}")
        check(component.findtext("launchable") == f"{identifier}.desktop", "the launchable is not the entry")
        for language in LANGUAGES:
            check(any(summary.get(XML_LANG) == language for summary in component.iter("summary")),
                  f"the metainfo has no summary in {language}")
            check(any(paragraph.get(XML_LANG) == language for paragraph in component.find("description")),
                  f"the metainfo has no description in {language}")
        releases = [release.get("version") for release in component.iter("release")]
        check(releases == [version], f"metainfo releases are {releases}, the version is {version}")

    return checks.report("the install into a scratch prefix")


if __name__ == "__main__":
    sys.exit(main())
