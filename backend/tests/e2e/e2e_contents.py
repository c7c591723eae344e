#!/usr/bin/env python3
"""Library contents in the real window against the fake Seafile server on a
Pro edition: in a library's detail view open a folder and come back by its
crumb, see folders before files, delete a file after its confirmation,
download one through the native save dialog and compare the bytes, change the
history retention; then upload a file into a folder of the system library
through the native open dialog."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_keys import Keyboard  # noqa: E402
from flows import open_tab, signed_in_run  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import ELEMENT_KEY, SELECT_ALL, BACKSPACE, contains, row_action  # noqa: E402

LIBRARY = "Marketing assets"
# The fake server's file bytes: the alphabet over and over, from the start.
README_SIZE = 1200
UPLOAD = ("welcome-note.txt", b"Welcome aboard: the handbook is in Templates.\n")
DAYS_FIELD = "Keep history for a number of days"
# The contents browser: the section that begins with the folder's crumbs.
BROWSER = "section:has(> nav)"


def fake_file_bytes(size):
    return bytes(ord("a") + offset % 26 for offset in range(size))


class Contents:
    """What the suite shares between its steps."""

    def __init__(self, page, scratch):
        self.page = page
        self.keys = Keyboard()
        self.uploads = os.path.join(scratch, "uploads")
        self.downloads = os.path.join(scratch, "downloads")
        os.makedirs(self.uploads)
        os.makedirs(self.downloads)
        with open(os.path.join(self.uploads, UPLOAD[0]), "wb") as out:
            out.write(UPLOAD[1])

    def names(self):
        """The names in the listing, in order."""
        return self.page.script(
            f"return [...document.querySelectorAll('{BROWSER} tbody tr')].map((r) => r.cells[0].innerText.trim());")

    def shown_folder(self):
        """The last crumb: the folder on screen."""
        return self.page.script(f"return document.querySelector('{BROWSER} > nav > span')?.innerText;")

    def wait_for_listing(self, names):
        self.page.wait_until(f"the listing {names}", lambda: self.names() == names)

    def open_folder(self, name):
        self.page.click("button", name, within=("row", contains(name)))

    def retype(self, element, text):
        """Replaces a field's text by keystrokes, for a field whose label also holds other controls."""
        path = f"/element/{element[ELEMENT_KEY]}/value"
        self.page.session.command("POST", path, {"text": SELECT_ALL + BACKSPACE})
        self.page.session.command("POST", path, {"text": text})


def open_library(contents):
    page = contents.page
    open_tab(page, "Libraries")
    page.click("button", row_action("Details", LIBRARY), within=("row", contains(LIBRARY)))
    page.find("heading", LIBRARY)
    contents.wait_for_listing(["Campaigns", "Logos", "readme.txt"])


def browse_and_come_back(contents):
    page = contents.page
    contents.open_folder("Campaigns")
    # Folders before files, whatever their names: "old-poster.png" sorts before "Spring 2025".
    contents.wait_for_listing(["Spring 2025", "old-poster.png"])
    contents.open_folder("Spring 2025")
    contents.wait_for_listing(["brief.pdf", "budget.xlsx"])
    expect(contents.shown_folder() == "Spring 2025", f"the last crumb names the folder: {contents.shown_folder()!r}")
    page.screenshot("contents-browser")
    page.click("button", "Campaigns")
    contents.wait_for_listing(["Spring 2025", "old-poster.png"])


def delete_after_confirmation(contents):
    page = contents.page
    page.click("button", row_action("Delete", "old-poster.png"), within=("row", contains("old-poster.png")))
    panel = ("group", "Delete permanently?")
    page.find(*panel)
    expect("old-poster.png" in contents.names(), "nothing is deleted before the confirmation")
    page.click("button", "Delete", within=panel)
    page.wait_for_text("old-poster.png deleted.")
    contents.wait_for_listing(["Spring 2025"])
    page.wait_gone(*panel)
    # The deleted row's way back moves the focus, and may scroll the page, a few frames after the
    # panel goes: the next step's click waits for it, as a user's eye does.
    page.wait_until("the focus to find its place after the delete",
                    lambda: page.script("return document.activeElement !== document.body;"))


def download_and_compare(contents):
    page = contents.page
    page.click("button", "Library root")
    contents.wait_for_listing(["Campaigns", "Logos", "readme.txt"])
    page.expect_row_buttons(page.find("row", contains("readme.txt")),
                            [(label, "readme.txt", label) for label in ("Download", "Delete")])
    target = os.path.join(contents.downloads, "readme-copy.txt")
    before = contents.keys.shown_windows()
    page.click("button", row_action("Download", "readme.txt"), within=("row", contains("readme.txt")))
    contents.keys.save_as(before, target)
    page.wait_for_text(f"Saved to {target}.")
    with open(target, "rb") as got:
        expect(got.read() == fake_file_bytes(README_SIZE), "the downloaded bytes are the server's")
    leftovers = [name for name in os.listdir(contents.downloads) if name.endswith(".partial")]
    expect(not leftovers, f"no temporary file is left: {leftovers}")


def change_history_limit(contents):
    page = contents.page
    page.wait_for_text("Currently: 30 days")
    days = page.find("textbox", DAYS_FIELD)
    expect(page.value(days) == "30", f"the stored days are in the field: {page.value(days)!r}")
    contents.retype(days, "90")
    page.wait_for_text("unsaved change")
    page.click("button", "Save")
    page.wait_for_text("Currently: 90 days")
    page.wait_until("the change saved", lambda: page.script(
        "return !document.body.innerText.includes('unsaved change');"))
    page.script("arguments[0].scrollIntoView();", page.find("heading", "Version history retention"))
    page.screenshot("contents-history")
    page.click("radio", "Keep every version")
    page.click("button", "Save")
    page.wait_for_text("Currently: Keep every version")


def upload_into_system_library(contents):
    page = contents.page
    open_tab(page, "System library")
    page.find("heading", "My Library Template")
    contents.wait_for_listing(["Templates", "Welcome"])
    contents.open_folder("Templates")
    page.wait_for_text("This folder is empty.")
    before = contents.keys.shown_windows()
    page.click("button", "Upload files")
    contents.keys.choose_file(before, os.path.join(contents.uploads, UPLOAD[0]))
    page.wait_for_text(f"Uploaded: {UPLOAD[0]}")
    contents.wait_for_listing([UPLOAD[0]])
    expect(contents.shown_folder() == "Templates", "the file went into the folder shown")
    page.screenshot("system-library")


def run(options):
    scratch = tempfile.mkdtemp(prefix="e2e-contents-")
    try:
        def checks(page):
            contents = Contents(page, scratch)
            steps = [
                ("open a library", open_library),
                ("browse into a folder and back by its crumb", browse_and_come_back),
                ("delete a file after its confirmation", delete_after_confirmation),
                ("download a file and compare the bytes", download_and_compare),
                ("change the history retention", change_history_limit),
                ("upload a file into the system library", upload_into_system_library),
            ]
            return [(name, lambda step=step: step(contents)) for name, step in steps]

        return signed_in_run(options, "contents", ["--libraries", "--shares", "--contents"], checks)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main_guard(run)
