#!/usr/bin/env python3
"""The demonstration make demo starts: its connection is there at start, signs
in with the password it names, and the organisation and the NAS folder behind
it are shown."""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import demo  # noqa: E402
from flows import open_tab  # noqa: E402
from harness import Program, expect, main_guard, run_checks  # noqa: E402
from page import Page  # noqa: E402


def signs_in(page):
    page.click("button", "Connect", within=("listitem", demo.PROFILE))
    page.submit("Password", demo.PASSWORD, "Sign in")
    page.find("navigation")


def users_in_total(page):
    total = re.search(r"(\d+) users in total", page.script("return document.body.innerText;"))
    return int(total.group(1)) if total else 0


def shows_people(page):
    """A few dozen accounts, once the list has its total."""
    open_tab(page, "Users")
    page.wait_until("a few dozen users in total", lambda: users_in_total(page) >= 24)


def shows_nas_folder(page):
    open_tab(page, "NAS")
    page.click("button", "Connect")
    page.wait_for_text("handbook")


def run(options):
    build_tests = os.path.dirname(os.path.abspath(options.fake_seafile))
    with tempfile.TemporaryDirectory(prefix="e2e-demo-") as scratch:
        servers = demo.Servers(build_tests, scratch)
        program = None
        try:
            program = Program(options.binary, options.artifacts, "e2e-demo", ca_file=servers.ca_file)
            failed = demo.prepare(build_tests, program.data_dir, program.environment, servers)
            expect(failed is None, f"the demonstration's connection was not prepared: {failed}")
            page = Page(program.open(), options.artifacts)
            return run_checks([("signs in", lambda: signs_in(page)), ("shows people", lambda: shows_people(page)),
                               ("shows the NAS folder", lambda: shows_nas_folder(page))],
                              flow=True, page=page, name="demo")
        finally:
            if program is not None:
                program.stop()
            servers.stop()


if __name__ == "__main__":
    main_guard(run)
