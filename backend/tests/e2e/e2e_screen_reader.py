#!/usr/bin/env python3
"""The window as a screen reader reads it over AT-SPI, against the fake
Seafile server: the live regions there, empty, from the first screen and a
toast said inside the polite one; the users table's column headers named as
written; a user row's buttons named by their own labels and described by the
row's name; a user's detail opened with the focus on a region named by the user;
the sharing map's summary described by its figures once loaded, and its grid's
and table's counts as the tables themselves hold them; a move in the grid
heard as the focus coming to a picture named by the cell."""

import json
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import open_tab, program_run, sign_in  # noqa: E402
from focus_keys import focus, press  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import contains, row_action  # noqa: E402
from processes import descendants  # noqa: E402

BOB = "bob@example.org"
READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_tree.py")
# The system's own Python holds the AT-SPI bindings.
SYSTEM_PYTHON = "/usr/bin/python3"
# The accessible tree follows the page a moment later; each read waits for what it looks for.
TREE_LIMIT_S = 30


def nodes(tree):
    yield tree
    for child in tree.get("children", []):
        yield from nodes(child)


# Where a node's text holds a child object, it holds this mark in its place; other children's text (a
# paragraph's in a section) the engine gives inside the node's own text as well.
CHILD_MARK = "\ufffc"


def text_within(node):
    """A node's text as a screen reader says it: each child's mark replaced by that child's text, or, for
    a node without text of its own, its children's texts."""
    children = iter(node.get("children", []))
    text = node.get("text")
    if text is None:
        said = (text_within(child) for child in children)
    else:
        said = (text_within(next(children, {})) if part == CHILD_MARK else part for part in text)
        return " ".join("".join(said).split())
    return " ".join(part for part in said if part)


class Reader:
    """The accessible tree of the program under the suite's driver."""

    def __init__(self, program):
        self.program = program

    def pids(self):
        return [str(pid) for pid, _name in descendants(self.program.driver.pid)]

    def tree(self):
        """The tree, or the reader's complaint when the accessibility bus is not up yet."""
        done = subprocess.run([SYSTEM_PYTHON, READER, *self.pids()], capture_output=True, text=True, timeout=120)
        if done.returncode != 0:
            return None, done.stderr.strip()
        return json.loads(done.stdout), None

    def until(self, what, found):
        """found(tree) once it is not None, read again until then."""
        deadline = time.time() + TREE_LIMIT_S
        while True:
            tree, complaint = self.tree()
            result = None if tree is None else found(tree)
            if result is not None:
                return result
            if time.time() > deadline:
                raise AssertionError(f"the accessible tree never showed {what}" + (f": {complaint}" if complaint else ""))
            time.sleep(0.5)


    def focus_heard(self, act, what):
        """The first object of the page that takes the focus after act(), as the reader hears of it."""
        listener = subprocess.Popen([SYSTEM_PYTHON, READER, "--focus-events", *self.pids()], stdout=subprocess.PIPE,
                                    text=True)
        try:
            expect(listener.stdout.readline().strip() == "listening", "the reader listens for the focus")
            act()
            heard = []
            # The reader is stopped if nothing comes, so a missing event fails the check rather than the run.
            timer = threading.Timer(TREE_LIMIT_S, listener.terminate)
            timer.start()
            for line in listener.stdout:
                heard.append(json.loads(line))
                if what(heard[-1]):
                    break
            timer.cancel()
            return heard
        finally:
            listener.terminate()
            listener.wait(10)


def focused_node(tree):
    """The innermost node holding the focus: the document holds it too."""
    held = [node for node in nodes(tree) if node["focused"] and node["role"] != "document web"]
    return held[-1] if held else None


def live_regions(tree):
    regions = {}
    for node in nodes(tree):
        politeness = node["attributes"].get("live")
        if politeness in ("polite", "assertive") and node["attributes"].get("container-live") == politeness:
            regions.setdefault(politeness, node)
    return regions if len(regions) == 2 else None


def regions_from_the_start(reader):
    regions = reader.until("the polite and the assertive live region", live_regions)
    for politeness, region in regions.items():
        expect(text_within(region) == "", f"the {politeness} region stands empty: {text_within(region)!r}")


def toast_said(page, reader):
    focus(page, "button", row_action("Deactivate", "Bob Brown"), within=("row", contains(BOB)))
    press(page, "Enter")
    page.wait_for_text("Bob Brown deactivated.")
    tree = reader.until("the toast in the polite region",
                        lambda tree: tree if text_within(live_regions(tree)["polite"]) else None)
    said = text_within(live_regions(tree)["polite"])
    expect(said == "Bob Brown deactivated.", f"the polite region says the toast: {said!r}")
    # The notification's own box is no live region besides: a reader would say the message twice.
    speakers = [(node["role"], text_within(node)) for node in nodes(tree)
                if node["attributes"].get("live") in ("polite", "assertive") and "deactivated" in text_within(node)]
    expect(len(speakers) == 1, f"one live region says the toast: {speakers}")


def headers_named(reader):
    def headers(tree):
        found = [node["name"] for node in nodes(tree) if node["role"] == "column header"]
        return found or None
    names = reader.until("the users table's column headers", headers)
    expect(all(name and name != name.upper() for name in names), f"each header named as written: {names}")


# A user row's buttons, in order, for an active account.
USER_ROW_BUTTONS = ("Details", "Edit", "Deactivate", "Reset password", "Delete")


def row_buttons_described(page, reader):
    def buttons(tree):
        found = [(node["name"], node["description"]) for node in nodes(tree)
                 if node["role"] == "push button" and node["description"] == "Bob Brown"]
        return found or None
    said = reader.until("the buttons of Bob's row", buttons)
    print(f"the screen reader reads Bob's row buttons as {said}", flush=True)
    expect(said == [(label, "Bob Brown") for label in USER_ROW_BUTTONS],
           f"each button named by its label, then its row: {said}")
    page.expect_row_buttons(page.find("row", contains(BOB)),
                            [(label, "Bob Brown", label) for label in USER_ROW_BUTTONS])


def detail_focus(page, reader):
    focus(page, "button", row_action("Details", "Bob Brown"), within=("row", contains(BOB)))
    press(page, "Enter")
    page.find("heading", "Bob Brown")
    focused = reader.until("the focus in the detail", focused_node)
    expect((focused["role"], focused["name"]) == ("landmark", "Bob Brown"),
           f"the focus on the region named by the user: {focused['role']} {focused['name']!r}")


def map_counts(page, reader):
    open_tab(page, "Shares")
    page.click("button", "Load the map")
    page.wait_for_text("Refreshed · ", timeout=180)
    summary = reader.until("the focused summary", lambda tree: next(
        (node for node in nodes(tree) if node["focused"] and node["name"] == "Map summary"), None))
    # The labels are drawn in capitals and said as written.
    expect("Libraries scanned" in summary["description"],
           f"the summary says its figures, labelled as written: {summary['description']!r}")
    table = reader.until("the map's table", lambda tree: next(
        (node for node in nodes(tree) if "table" in node and "rowcount" in node["attributes"]), None))
    expect(int(table["attributes"]["rowcount"]) == table["table"]["rows"],
           f"the table's row count as it holds its rows: {table['attributes']['rowcount']} for {table['table']}")
    page.click("button", "Grid")
    page.find("grid")
    grid = reader.until("the grid", lambda tree: next(
        (node for node in nodes(tree) if node["role"] == "table" and "colcount" in node["attributes"]
         and node["attributes"].get("xml-roles") == "grid"), None))
    expect(int(grid["attributes"]["colcount"]) == grid["table"]["columns"],
           f"the grid's column count as it holds its columns: {grid['attributes']['colcount']} for {grid['table']}")


# The focused element's name, once it stands on another cell's picture than the one given.
NAME_OF_ANOTHER_CELL = """
const now = document.activeElement;
return now.getAttribute('role') === 'img' && now.getAttribute('aria-label') !== arguments[0]
  ? now.getAttribute('aria-label') : null;
"""


def grid_move_heard(page, reader):
    # The members come in the background and redraw the grid: the move is made once they are all in.
    page.wait_until("the group members resolved",
                    lambda: not page.script("return document.body.innerText.includes('Resolving group members');"))
    page.script("document.querySelector('[role=grid] [tabindex=\"0\"]').focus();")
    first = page.script("return document.activeElement.getAttribute('aria-label');")
    heard = reader.focus_heard(lambda: press(page, "Down"), lambda event: event["name"] != first)
    below = page.wait_until("the focus on the cell below", lambda: page.script(NAME_OF_ANOTHER_CELL, first))
    print(f"a move down the grid is heard as {heard}", flush=True)
    expect({"role": "image", "name": below} in heard,
           f"the reader hears of the focus on a picture named by the cell {below!r}: {heard}")


def run(options):
    flags = ["--user", f"{BOB}=Bob Brown", "--user", "carol@example.org=Carol Clark", "--libraries", "--shares"]

    def checks(page, server, program):
        reader = Reader(program)
        return [
            ("the live regions stand empty from the first screen", lambda: regions_from_the_start(reader)),
            ("sign in", lambda: sign_in(page, server.url)),
            ("the users tab", lambda: (open_tab(page, "Users"), page.wait_for_text("users in total"))),
            ("the column headers named as written", lambda: headers_named(reader)),
            ("a row's buttons named by their labels, described by the row",
             lambda: row_buttons_described(page, reader)),
            ("a toast said inside the polite region", lambda: toast_said(page, reader)),
            ("a user's detail opened on a region named by the user", lambda: detail_focus(page, reader)),
            ("the map's summary said with its figures, its tables' counts", lambda: map_counts(page, reader)),
            ("a move in the grid heard with the cell's name", lambda: grid_move_heard(page, reader)),
        ]

    return program_run(options, "screen-reader", flags, checks)


if __name__ == "__main__":
    main_guard(run)
