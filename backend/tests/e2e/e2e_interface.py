#!/usr/bin/env python3
"""The built interface in the real window: the not-connected layout in each
language through the language switcher, and the choice kept across starts."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Program, expect, main_guard, run_checks  # noqa: E402
from page import Page  # noqa: E402

# (switcher button, document language, the list's heading, the empty-list text)
LANGUAGES = [
    ("HU — Magyar", "hu", "Kapcsolatok"),
    ("RO — Română", "ro", "Conexiuni"),
    ("EN — English", "en", "Connections"),
]


def check_loaded(page):
    expect(page.script("return document.getElementById('root').dataset.brand;") == "morvenworks", "brand theme")
    expect(page.script("return document.documentElement.lang;") == "en", "English by default")
    page.find("heading", "Connections")
    page.find("img", "Tarvane Admin")
    page.find("button", "New connection")
    page.wait_for_text("No servers yet. Add one to get started.")


def check_language(page, button, code, heading):
    page.click("button", button)
    page.wait_until(f"lang={code}", lambda: page.script("return document.documentElement.lang;") == code)
    page.find("heading", heading)
    pressed = [page.text(b) for b in page.find_all("button") if page.script(
        "return arguments[0].getAttribute('aria-pressed') === 'true';", b)]
    expect(pressed == [button], f"only {button} is pressed, got {pressed}")
    page.screenshot(f"interface-not-connected-{code}")


def check_remembered(program, options):
    """The choice is stored, so the next start opens in it."""
    page = Page(program.session, options.artifacts)
    page.click("button", "RO — Română")
    page.find("heading", "Conexiuni")
    program.session.close()
    program.session = None
    page = Page(program.open(), options.artifacts)
    page.find("heading", "Conexiuni")
    expect(page.script("return document.documentElement.lang;") == "ro", "the stored language is used at start")


def run(options):
    program = Program(options.binary, options.artifacts, "e2e-interface")
    try:
        page = Page(program.open(), options.artifacts)
        checks = [("interface loads", lambda: check_loaded(page))]
        for button, code, heading in LANGUAGES:
            checks.append((f"language {code}", lambda b=button, c=code, h=heading: check_language(page, b, c, h)))
        checks.append(("language remembered", lambda: check_remembered(program, options)))
        return run_checks(checks, page=page, name="interface")
    finally:
        program.stop()


if __name__ == "__main__":
    main_guard(run)
