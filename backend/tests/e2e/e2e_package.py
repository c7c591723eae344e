#!/usr/bin/env python3
"""The program as its Debian package installs it: the package's files,
unpacked into a scratch root, start, sign in to the fake server and answer a
command with the version the package was made for."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import signed_in_run  # noqa: E402
from harness import expect, invoke, main_guard  # noqa: E402

VERSION_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "version.json")


def run(options):
    expect(os.path.isfile(options.binary), f"{options.binary} was not unpacked from the package")
    with open(VERSION_FILE) as file:
        version = json.load(file)["version"]

    def answers_version(page):
        answer = invoke(page.session, "plugin:app|version")
        expect(answer == {"ok": True, "value": version}, f"the version answer is {answer}")
        page.screenshot("package-signed-in")

    return signed_in_run(options, "package", [], lambda page: [("answers its version", lambda: answers_version(page))])


if __name__ == "__main__":
    main_guard(run)
