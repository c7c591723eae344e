#!/usr/bin/env python3
"""The window by keyboard alone against the fake Seafile server: real key
presses through WebDriver's actions, and after each step the element that
holds the focus. A connection's form opened and closed by Escape, signing in,
a user's detail and the way back, a delete panel closed by Escape, a
deactivation and its undo reached by the notifications' key and held while
focused, a user deleted through the panel and the focus on the row in its
place, the selects' focus ring, a library's detail, its transfer form, a
folder opened and left by its crumb, the sharing map loaded, and its grid
walked cell by cell."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import ADMIN, PASSWORD, PROFILE, fill_profile_form, program_run  # noqa: E402
from focus_keys import expect_focus, focus, focused, press  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import contains, row_action  # noqa: E402

BOB = "bob@example.org"
BOB_NAME = "Bob Brown"
# Deleted by the keyboard; the row after it takes its place. No later step uses either.
CAROL = "carol@example.org"
ANNA = "anna.kovacs@example.com"
LIBRARY = "Marketing assets"
# The notifications' key, as the toast region's description names it.
TOAST_KEY = "F8"
# A toast lives 8 s; held, it outlives that.
HELD_FOR_S = 9

def edit_connection(page, server_url):
    fill_profile_form(page, PROFILE, server_url, ADMIN)
    page.click("button", "Save")
    focus(page, "button", row_action("Edit", PROFILE), within=("listitem", PROFILE))
    press(page, "Enter")
    expect_focus(page, "heading", "Edit connection")
    press(page, "Tab")
    expect_focus(page, "textbox", "Label")
    press(page, "Escape")
    page.wait_gone("heading", "Edit connection")
    expect_focus(page, "button", row_action("Edit", PROFILE), row=PROFILE)


def sign_in(page):
    press(page, "Shift+Tab")
    expect_focus(page, "button", "Connect")
    press(page, "Enter")
    expect_focus(page, "textbox", "Password")
    for char in PASSWORD:
        press(page, char)
    press(page, "Enter")
    page.find("navigation")
    expect_focus(page, "button", "Server details")


def open_users(page):
    focus(page, "button", "Users", within=("navigation", None))
    press(page, "Enter")
    page.wait_for_text("8 users in total")
    expect_focus(page, "button", "Users")


def detail_and_back(page):
    focus(page, "button", row_action("Details", BOB_NAME), within=("row", contains(BOB)))
    press(page, "Enter")
    expect_focus(page, "region", "Bob Brown")
    press(page, "Shift+Tab")
    expect_focus(page, "button", "Back to users")
    press(page, "Enter")
    expect_focus(page, "button", row_action("Details", BOB_NAME), row=BOB)


def delete_cancelled_by_escape(page):
    for _ in range(4):  # Edit, Deactivate, Reset password, Delete
        press(page, "Tab")
    expect_focus(page, "button", row_action("Delete", BOB_NAME), row=BOB)
    press(page, "Enter")
    page.find("group", "Delete user")
    expect(focused(page)["role"] == "textbox", f"the confirmation field has the focus: {focused(page)}")
    press(page, "Escape")
    page.wait_gone("group", "Delete user")
    expect_focus(page, "button", row_action("Delete", BOB_NAME), row=BOB)


def deactivate_and_undo(page):
    press(page, "Shift+Tab")
    press(page, "Shift+Tab")
    expect_focus(page, "button", row_action("Deactivate", BOB_NAME), row=BOB)
    press(page, "Enter")
    page.wait_for_text("Bob Brown deactivated.")
    expect_focus(page, "button", row_action("Activate", BOB_NAME), row=BOB)
    region = page.find("region", "Notifications")
    described = page.script("return document.getElementById(arguments[0].getAttribute('aria-describedby')).textContent;",
                            region)
    expect(TOAST_KEY in described, f"the region names its key: {described!r}")
    # Undo in two presses: the key, then Enter on the newest toast's Undo.
    press(page, TOAST_KEY)
    expect_focus(page, "button", "Undo")
    page.screenshot("keyboard-undo-focused")
    time.sleep(HELD_FOR_S)
    expect(page.find_all("button", "Undo"), "the focused toast is still shown after its lifetime")
    press(page, "Enter")
    page.wait_for_text("Bob Brown activated.")
    expect(focused(page)["role"] == "status", f"the focus waits on the toast: {focused(page)}")
    press(page, TOAST_KEY)
    expect_focus(page, "button", row_action("Deactivate", BOB_NAME), row=BOB)


def delete_to_the_next_row(page):
    focus(page, "button", row_action("Delete", "Carol Clark"), within=("row", contains(CAROL)))
    press(page, "Enter")
    page.find("group", "Delete user")
    expect_focus(page, "textbox", "To confirm, type the user's email address:")
    for char in CAROL:
        press(page, char)
    press(page, "Tab")
    expect_focus(page, "button", "Delete permanently")
    press(page, "Enter")
    page.wait_for_text("Carol Clark deleted.")
    page.wait_gone("group", "Delete user")
    page.wait_gone("row", contains(CAROL))
    expect_focus(page, "button", row_action("Delete", "Anna Kovács"), row=ANNA)


def select_ring(page):
    focus(page, "button", "Libraries", within=("navigation", None))
    press(page, "Enter")
    select = page.find("combobox", "Search")
    focus(page, "combobox", "Search")
    press(page, "Shift+Tab")
    press(page, "Tab")
    expect_focus(page, "combobox", "Search")
    drawn = page.script("const style = getComputedStyle(arguments[0]);"
                        "return {outline: style.outlineStyle + ' ' + style.outlineColor, shadow: style.boxShadow};",
                        select)
    ring = drawn["shadow"] != "none" or ("none" not in drawn["outline"] and "rgba(0, 0, 0, 0)" not in drawn["outline"])
    expect(ring, f"a focused select shows a ring: {drawn}")
    page.screenshot("keyboard-select-ring")


def library_detail_and_transfer(page):
    focus(page, "button", row_action("Details", LIBRARY), within=("row", contains(LIBRARY)))
    press(page, "Enter")
    expect_focus(page, "region", LIBRARY)
    focus(page, "button", "Transfer ownership", within=("group", "Library actions"))
    press(page, "Enter")
    page.find("form", "Transfer ownership")
    press(page, "Escape")
    page.wait_gone("form", "Transfer ownership")
    expect_focus(page, "button", "Transfer ownership")


def folder_and_crumb(page):
    focus(page, "button", "Campaigns", within=("row", contains("Campaigns")))
    press(page, "Enter")
    page.wait_for_text("old-poster.png")
    expect_focus(page, "text", "Campaigns")
    press(page, "Shift+Tab")
    expect_focus(page, "button", "Library root")
    press(page, "Enter")
    page.wait_for_text("readme.txt")
    expect_focus(page, "button", "Campaigns", row="Campaigns")
    page.screenshot("keyboard-contents")


def library_back(page):
    focus(page, "button", "Back to libraries")
    press(page, "Enter")
    expect_focus(page, "button", row_action("Details", LIBRARY), row=LIBRARY)


def load_the_map(page):
    focus(page, "button", "Shares", within=("navigation", None))
    press(page, "Enter")
    focus(page, "button", "Load the map")
    press(page, "Enter")
    page.wait_for_text("Refreshed · ", timeout=180)
    expect_focus(page, "region", "Map summary")
    page.screenshot("keyboard-map-loaded")


def grid_by_keys(page):
    press(page, "Shift+Tab")
    expect_focus(page, "button", "Grid")
    press(page, "Enter")
    page.find("grid")
    # The members come in the background and redraw the grid: the walk starts once they are all in.
    incomplete = "The picture is incomplete — unresolved groups:"
    page.wait_for_text(incomplete)
    page.wait_until("the group members resolved",
                    lambda: not page.script("return document.body.innerText.includes('Resolving group members');"))
    for _ in range(4):  # Target type, Permission, Search, the grid's one tab stop
        press(page, "Tab")
    stronger = "An unresolved group also shares this library — the real permission could be stronger."
    expect_focus(page, "gridcell", f"Contracts archive, Anna Kovács: Read and write. Via group. {stronger}")
    for chords, role, name in [
        (["Down"], "gridcell", "Customer 7, Anna Kovács: Read only. Via group"),
        (["Right"], "gridcell", "Customer 7, Bence Tóth: No access"),
        (["Up"], "gridcell", f"Contracts archive, Bence Tóth: Folder administrator. {stronger}"),
        (["Right"], "gridcell", "Contracts archive, Csilla Varga: An unresolved group shares this library — "
                                "membership unknown."),
        (["Home"], "th", "Contracts archive"),
        (["End"], "gridcell", f"Contracts archive, dora@example.com: Read and write. Direct and via group. {stronger}"),
        (["Ctrl+End"], "gridcell", "Finance 2024, dora@example.com: No access"),
        (["Left"] * 3, "gridcell", "Finance 2024, Anna Kovács: Read and write"),
    ]:
        for chord in chords:
            press(page, chord)
        expect_focus(page, role, name)
    # Out and back by Tab, the focus lands on the cell it left.
    press(page, "Shift+Tab")
    expect_focus(page, "textbox", "Search library, owner, target")
    press(page, "Tab")
    expect_focus(page, "gridcell", "Finance 2024, Anna Kovács: Read and write")
    page.screenshot("keyboard-map-grid", provoked=[incomplete])


def run(options):
    flags = ["--user", "alice@example.org=Alice Adams", "--user", f"{BOB}=Bob Brown",
             "--user", "carol@example.org=Carol Clark", "--libraries", "--shares", "--contents"]
    return program_run(options, "keyboard", flags, lambda page, server, _program: [
        ("a connection's form opened and closed by Escape", lambda: edit_connection(page, server.url)),
        ("sign in", lambda: sign_in(page)),
        ("the users tab", lambda: open_users(page)),
        ("a user's detail and back to the row", lambda: detail_and_back(page)),
        ("a delete panel closed by Escape", lambda: delete_cancelled_by_escape(page)),
        ("a deactivation and its undo, held while focused", lambda: deactivate_and_undo(page)),
        ("a user deleted, the focus on the row in its place", lambda: delete_to_the_next_row(page)),
        ("a select's focus ring", lambda: select_ring(page)),
        ("a library's detail and its transfer form", lambda: library_detail_and_transfer(page)),
        ("a folder opened and left by its crumb", lambda: folder_and_crumb(page)),
        ("back to the library's row", lambda: library_back(page)),
        ("the sharing map loaded", lambda: load_the_map(page)),
        ("the sharing map's grid by its keys", lambda: grid_by_keys(page)),
    ])


if __name__ == "__main__":
    main_guard(run)
