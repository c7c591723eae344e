#!/usr/bin/env python3
"""The window by keyboard alone against the fake Seafile server: real key
presses through WebDriver's actions, and after each step the element that
holds the focus. A connection's form opened and closed by Escape, signing in,
a user's detail and the way back, a delete panel closed by Escape, a
deactivation and its undo reached by the notifications' key and held while
focused, a user deleted through the panel and the focus on the row in its
place, the selects' focus ring, a library's detail, its transfer form, a
folder opened and left by its crumb, the sharing map loaded, and its grid
walked cell by cell; and where the keys must not lose what was typed or the
focus: a form's first Escape with typed work taking the focus to its Cancel,
the sign-in cancelled back to its Connect, a new user saved back to New user,
members picked, added and removed, a download's way back, the grid's Space,
the skips past and back over a list, and the header's update check and its
failure line at the window's narrowest and at 1440 px."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_keys import Keyboard  # noqa: E402
from flows import ADMIN, PASSWORD, PROFILE, fill_profile_form, program_run  # noqa: E402
from focus_keys import expect_focus, focus, focused, press  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import contains, row_action  # noqa: E402

BOB = "bob@example.org"
BOB_NAME = "Bob Brown"
# Deleted by the keyboard; the row after it takes its place. No later step uses either.
CAROL = "carol@example.org"
ANNA = "anna.kovacs@example.com"
NEW_USER = "dan@example.org"
# In two groups; leaves one from her detail after the map and the group steps, which read her groups.
DORA = "dora@example.com"
# Her two groups; the group steps may have taken her out of one.
DORA_GROUPS = ("Marketing", "Design team")
LIBRARY = "Marketing assets"
# The notifications' key, as the toast region's description names it.
TOAST_KEY = "F8"
# A toast lives 8 s; held, it outlives that.
HELD_FOR_S = 9

def edit_connection(page, server_url):
    fill_profile_form(page, PROFILE, server_url, ADMIN)
    page.click("button", "Save")
    # A row's buttons keep their own labels as name and tooltip, and read the row's name after it.
    page.expect_row_buttons(page.find("listitem", PROFILE),
                            [(label, PROFILE, label) for label in ("Edit", "Delete")])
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
    # A typed password is not thrown away by one Escape: it takes the focus to Cancel, where the
    # second cancels, and the focus goes back to the Connect that opened the form.
    press(page, "x")
    press(page, "Escape")
    expect_focus(page, "button", "Cancel")
    expect(page.find_all("textbox", "Password"), "the form still stands")
    press(page, "Escape")
    page.wait_gone("textbox", "Password")
    expect_focus(page, "button", "Connect", row=PROFILE)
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
    press(page, "Enter")
    expect(page.find_all("group", "Delete user"), "Enter does nothing before the typed text matches")
    for char in CAROL:
        press(page, char)
    # Enter in the field confirms once the typed text matches, as the button does.
    press(page, "Enter")
    page.wait_for_text("Carol Clark deleted.")
    page.wait_gone("group", "Delete user")
    page.wait_gone("row", contains(CAROL))
    # The row in its place takes the focus on its first control, not on the Delete a second Enter
    # would press.
    expect_focus(page, "button", row_action("Details", "Anna Kovács"), row=ANNA)


def open_and_type(page, opener, field, text):
    """Opens a form by its button's Enter, which puts the focus on the form's title named as the
    button, then Tabs into its first field and types there."""
    focus(page, "button", opener)
    press(page, "Enter")
    expect_focus(page, "heading", opener)
    press(page, "Tab")
    expect_focus(page, "textbox", field)
    for char in text:
        press(page, char)


def new_user_kept_and_saved(page):
    open_and_type(page, "New user", "Email address", NEW_USER)
    press(page, "Escape")
    expect_focus(page, "button", "Cancel")
    expect(page.value(page.field("Email address")) == NEW_USER, "the typed address is kept")
    focus(page, "textbox", "Password")
    for char in PASSWORD:
        press(page, char)
    press(page, "Enter")
    page.wait_for_text(f"{NEW_USER} created.")
    page.wait_gone("form", "New user")
    expect_focus(page, "button", "New user")
    # Opened again and left untouched, one Escape closes it.
    press(page, "Enter")
    expect_focus(page, "heading", "New user")
    press(page, "Escape")
    page.wait_gone("form", "New user")
    expect_focus(page, "button", "New user")


def own_password_behind_its_gate(page):
    reset = page.script("return [...document.querySelectorAll('tbody tr')].find((row) => row.textContent.includes("
                        "arguments[0]))?.querySelector('button[aria-label=\"Reset password\"]');", ADMIN)
    expect(reset, "the own account's row has its Reset password")
    page.script("arguments[0].focus();", reset)
    expect_focus(page, "button", row_action("Reset password", focused(page)["description"]), row=ADMIN)
    opener = focused(page)
    press(page, "Enter")
    page.find("group", "Reset password")
    expect(focused(page)["role"] == "textbox", f"the gate's field has the focus: {focused(page)}")
    press(page, "Enter")
    expect(not page.find_all("heading", METHOD_HEADING), "Enter does nothing before the typed address matches")
    for char in ADMIN:
        press(page, char)
    # Enter in the field opens the gate once the typed address matches, as Continue does, and the
    # method's heading takes the focus from the field that goes with the gate.
    press(page, "Enter")
    expect_focus(page, "heading", METHOD_HEADING)
    press(page, "Escape")
    page.wait_gone("heading", METHOD_HEADING)
    expect_focus(page, "button", {"name": opener["name"], "description": opener["description"]}, row=ADMIN)


METHOD_HEADING = "How do you want to reset the password?"


def sort_header_names(page):
    sorted_by = "return document.querySelector('th button[aria-pressed=true]');"
    if not page.script(sorted_by):
        page.script("document.querySelector('th button').click();")
    page.wait_until("a column sorted", lambda: page.script(sorted_by))
    names = page.script("return [...document.querySelectorAll('th button')].map((b) => b.textContent);")
    expect(not any("↑" in name or "↓" in name for name in names), f"the sort buttons are named by their column alone: {names}")
    expect(page.script("return arguments[0].querySelector('svg[aria-hidden=true]') !== null;", page.script(sorted_by)),
           "the sorted column's arrow is drawn")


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


def skips_over_the_libraries(page):
    focus(page, "button", "Skip past the list")
    press(page, "Enter")
    after = focused(page)
    expect(after and after["name"] != "Skip past the list" and not after["row"],
           f"the skip takes the focus past the list: {after}")
    press(page, "Shift+Tab")
    expect_focus(page, "button", "Back to before the list")
    press(page, "Enter")
    before = focused(page)
    expect(before and before["name"] not in ("Skip past the list", "Back to before the list") and not before["row"],
           f"the skip back takes the focus before the list: {before}")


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


def download_gives_the_focus_back(page, keys, folder):
    download = row_action("Download", "readme.txt")
    for answer in ("cancelled", "saved"):
        focus(page, "button", download, within=("row", contains("readme.txt")))
        before = keys.shown_windows()
        press(page, "Enter")
        keys.focus_new_window(before)
        # While the save dialog stands, the page keeps its focus on the Download, which refuses presses.
        expect_focus(page, "button", download, row="readme.txt")
        expect(page.script("return document.activeElement.getAttribute('aria-disabled');") == "true",
               "the Download refuses presses while the dialog is open")
        if answer == "saved":
            keys.save_as(before, os.path.join(folder, "readme.txt"))
            page.wait_for_text("Saved to ")
        else:
            time.sleep(1)  # the chooser reads its folder before it takes keys
            keys.press("escape")
        expect_focus(page, "button", download, row="readme.txt")
        page.wait_until("the Download taking presses again",
                        lambda: page.script("return !document.activeElement.hasAttribute('aria-disabled');"))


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
    first = f"Contracts archive, Anna Kovács: Read and write. Via group. {stronger}"
    expect_focus(page, "img", first)
    # Space has nothing to press on a cell: the page stays where it is, the cell in view.
    scrolled = page.script("return window.scrollY;")
    press(page, "Space")
    expect_focus(page, "img", first)
    expect(page.script("return window.scrollY;") == scrolled, "Space scrolls nothing")
    for chords, role, name in [
        (["Down"], "img", "Customer 7, Anna Kovács: Read only. Via group"),
        (["Right"], "img", "Customer 7, Bence Tóth: No access"),
        (["Up"], "img", f"Contracts archive, Bence Tóth: Folder administrator. {stronger}"),
        (["Right"], "img", "Contracts archive, Csilla Varga: An unresolved group shares this library — "
                                "membership unknown."),
        (["Home"], "th", "Contracts archive"),
        (["End"], "img", f"Contracts archive, dora@example.com: Read and write. Direct and via group. {stronger}"),
        (["Ctrl+End"], "img", "Finance 2024, dora@example.com: No access"),
        (["Left"] * 3, "img", "Finance 2024, Anna Kovács: Read and write"),
    ]:
        for chord in chords:
            press(page, chord)
        expect_focus(page, role, name)
    # Out and back by Tab, the focus lands on the cell it left.
    press(page, "Shift+Tab")
    expect_focus(page, "textbox", "Search library, owner, target")
    press(page, "Tab")
    expect_focus(page, "img", "Finance 2024, Anna Kovács: Read and write")
    page.screenshot("keyboard-map-grid", provoked=[incomplete])


def grid_says_what_the_filter_hides(page):
    page.choose("Target type", "Group")
    names = lambda: page.script(  # noqa: E731
        "return [...document.querySelectorAll('[role=gridcell] [role=img]')].map((cell) => cell.getAttribute('aria-label'));")
    page.wait_until("the grid of group shares", lambda: any(name.endswith(": No access through a group")
                                                            for name in names()))
    expect(not any(name.endswith(": No access") for name in names()), f"no cell says only No access: {names()}")
    page.choose("Target type", "All")


def members_added_and_removed(page):
    focus(page, "button", "Groups", within=("navigation", None))
    press(page, "Enter")
    focus(page, "button", row_action("Open", "Marketing"), within=("row", contains("Marketing")))
    press(page, "Enter")
    focus(page, "button", "Add members")
    press(page, "Enter")
    expect_focus(page, "heading", "Add members")
    pick = "return document.querySelector('ul[aria-label=\"Pick from list\"] button:not([aria-pressed=true])');"
    page.wait_until("the accounts offered", lambda: page.script(pick))
    # Picked people are kept by the first Escape, which takes the focus to Cancel; the second cancels.
    page.script("arguments[0].focus();", page.script(pick))
    press(page, "Enter")
    press(page, "Escape")
    expect_focus(page, "button", "Cancel")
    press(page, "Escape")
    page.wait_gone("region", "Add members")
    expect_focus(page, "button", "Add members")
    press(page, "Enter")
    expect_focus(page, "heading", "Add members")
    page.wait_until("the accounts offered", lambda: page.script(pick))
    members = len(member_rows(page))
    for _ in range(3):
        page.script("arguments[0].focus();", page.script(pick))
        press(page, "Enter")
    focus(page, "button", "Add 3 members")
    press(page, "Enter")
    page.wait_for_text("3 added")
    expect_focus(page, "button", "OK")
    # The members are read again as they are added, before OK.
    page.wait_until("the added members shown", lambda: len(member_rows(page)) == members + 3)
    press(page, "Enter")
    page.wait_gone("region", "Add members")
    expect_focus(page, "button", "Add members")
    # Remove takes no confirmation: the focus goes to the next member's first control, not its Remove.
    rows = member_rows(page)
    first, second = next((row, after) for row, after in zip(rows, rows[1:]) if row["remove"] and after["remove"])
    page.script("arguments[0].focus();", first["remove"])
    press(page, "Enter")
    page.wait_until("the member removed", lambda: len(member_rows(page)) == members + 2)
    expect_focus(page, "button", second["first"], row=second["email"])


def leaving_a_group_from_the_user(page):
    focus(page, "button", "Users", within=("navigation", None))
    press(page, "Enter")
    focus(page, "button", row_action("Details", DORA), within=("row", contains(DORA)))
    press(page, "Enter")
    expect_focus(page, "region", DORA)
    rows = lambda: page.script(USER_GROUP_ROWS)  # noqa: E731
    page.wait_until("the user's groups", lambda: rows())
    joined = next(name for name in DORA_GROUPS if all(row["name"] != name for row in rows()))
    # Into a second group first, by the panel's keys: the panel opens on its title and gives the
    # focus back to its Add to group.
    open_and_type(page, "Add to group", "Search for a group by name", joined)
    # The search keeps the focus in its field while it runs; the result is a Tab past its button.
    press(page, "Enter")
    page.find("button", row_action("Add to group", joined))
    expect_focus(page, "textbox", "Search for a group by name")
    press(page, "Tab")
    expect_focus(page, "button", "Search groups")
    press(page, "Tab")
    expect_focus(page, "button", row_action("Add to group", joined))
    press(page, "Enter")
    page.wait_for_text(f"{DORA} added to {joined}.")
    expect_focus(page, "button", "Add to group")
    page.wait_until("the group joined", lambda: any(row["name"] == joined for row in rows()))
    before = rows()
    # An object's row at the regular spacing, measured in the window: 52 px and its 1 px rule, which
    # two rows share (a table's collapsed borders), so that n rows stand 53 n - 1 px tall.
    heights = [row["height"] for row in before]
    expect(len(before) >= 2 and abs(sum(heights) - (53 * len(before) - 1)) < 0.5,
           f"the user's group rows stand 53 px a row: {heights}")
    for left in range(len(before)):
        first = rows()[0]
        page.script("arguments[0].focus();", first["remove"])
        press(page, "Enter")
        page.wait_for_text(f"{DORA} removed from {first['name']}")
        page.wait_until("the group left", lambda: len(rows()) == len(before) - left - 1)
        # The rows left hold only removing controls: the focus goes on to the Add to group after the
        # list, or, with no group left, to the notice in its place; never to the next Remove.
        if rows():
            expect_focus(page, "button", "Add to group")
        else:
            expect_focus(page, "p", "This user is not a member of any group.")
        print(f"  left {first['name']!r}: the focus on {focused(page)}")
    print(f"  the user's {len(heights)} group rows: {heights} px, {sum(heights)} px in all")


USER_GROUP_ROWS = """
const region = [...document.querySelectorAll('[role=region]')].find((el) => el.getAttribute('aria-label') === 'Groups');
return region ? [...region.querySelectorAll('tbody tr')].map((row) => ({
  name: row.cells[0].textContent.trim(), height: row.getBoundingClientRect().height,
  remove: row.querySelector('button') })).filter((row) => row.remove) : [];
"""


def member_rows(page):
    return page.script("""
return [...document.querySelectorAll('tbody tr')].filter((row) => [...row.querySelectorAll('button')].some((b) =>
    (b.getAttribute('aria-label') || '').startsWith('Remove')) || row.innerText.includes('Owner'))
  .map((row) => ({ text: row.innerText, email: row.querySelector('.font-mono').textContent.trim(),
                   first: row.querySelector('button')?.getAttribute('aria-label'),
                   remove: [...row.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') || '')
                     .startsWith('Remove')) || null }));""")


# The header's controls that the window cuts or the failure line covers.
HEADER_CONTROLS_HIDDEN = """
const header = document.querySelector('header');
const line = header.querySelector('[role=alert]');
const at = line.getBoundingClientRect();
const controls = [...header.querySelectorAll('button, [role=img]')].filter((el) => !line.contains(el));
return controls.filter((el) => {
  const box = el.getBoundingClientRect();
  const over = box.left < at.right && at.left < box.right && box.top < at.bottom && at.top < box.bottom;
  return box.left < 0 || box.right > innerWidth || over;
}).map((el) => el.getAttribute('aria-label') || el.textContent);
"""


def update_check_by_keys(page, layout):
    button = "Check for updates, v1.2.0"
    focus(page, "button", button)
    press(page, "Enter")
    # The check runs against no release server: it fails. The button keeps the focus all the while.
    page.wait_for_text("Update check failed")
    expect_focus(page, "button", button)
    for width in (1024, 1440):
        page.session.command("POST", "/window/rect", {"width": width, "height": 800})
        page.wait_until(f"the window {width} px wide",
                        lambda: page.session.command("GET", "/window/rect")["width"] == width)
        page.settle()
        hidden = page.script(HEADER_CONTROLS_HIDDEN)
        expect(not hidden, f"at {width} px the header's controls stand whole and clear of the failure line: {hidden}")
        page.screenshot(f"keyboard-update-failed-{layout}-{width}", provoked=["Update check failed"])
    page.session.command("POST", "/window/rect", {"width": 1280, "height": 800})
    page.wait_until("the window back to 1280 px", lambda: page.session.command("GET", "/window/rect")["width"] == 1280)


def update_check_before_connecting(page):
    focus(page, "button", "Back to connections")
    press(page, "Enter")
    page.find("heading", "Connections")
    # The layout's own silent check has put the failure away; a check by hand brings it back.
    page.wait_gone("alert")
    update_check_by_keys(page, "connections")


def run(options):
    flags = ["--user", "alice@example.org=Alice Adams", "--user", f"{BOB}=Bob Brown",
             "--user", "carol@example.org=Carol Clark", "--libraries", "--shares", "--contents"]
    keys = Keyboard()
    downloads = tempfile.mkdtemp(prefix="e2e-keyboard-")
    return program_run(options, "keyboard", flags, lambda page, server, _program: [
        ("a connection's form opened and closed by Escape", lambda: edit_connection(page, server.url)),
        ("sign in", lambda: sign_in(page)),
        ("the users tab", lambda: open_users(page)),
        ("a user's detail and back to the row", lambda: detail_and_back(page)),
        ("a delete panel closed by Escape", lambda: delete_cancelled_by_escape(page)),
        ("a deactivation and its undo, held while focused", lambda: deactivate_and_undo(page)),
        ("a user deleted, the focus on the row in its place", lambda: delete_to_the_next_row(page)),
        ("a new user's typed work kept by Escape, and saved", lambda: new_user_kept_and_saved(page)),
        ("the own password's reset behind its typed gate, opened by Enter", lambda: own_password_behind_its_gate(page)),
        ("a select's focus ring", lambda: select_ring(page)),
        ("the skips past and back over the libraries", lambda: skips_over_the_libraries(page)),
        ("a library's detail and its transfer form", lambda: library_detail_and_transfer(page)),
        ("a folder opened and left by its crumb", lambda: folder_and_crumb(page)),
        ("a download cancelled and saved, the focus back on Download",
         lambda: download_gives_the_focus_back(page, keys, downloads)),
        ("back to the library's row", lambda: library_back(page)),
        ("the sharing map loaded", lambda: load_the_map(page)),
        ("the sort buttons named without their arrow", lambda: sort_header_names(page)),
        ("the sharing map's grid by its keys", lambda: grid_by_keys(page)),
        ("the grid says what the target filter hides", lambda: grid_says_what_the_filter_hides(page)),
        # Members added to a group change the map: after it.
        ("members picked, added and removed by keys", lambda: members_added_and_removed(page)),
        ("a group left from the user's detail, the focus on a control that does not remove",
         lambda: leaving_a_group_from_the_user(page)),
        # Last: the failure line stays until the next check, which cannot succeed here.
        ("the header's update check by keys, and its failure line", lambda: update_check_by_keys(page, "shell")),
        ("the same before connecting", lambda: update_check_before_connecting(page)),
    ])


if __name__ == "__main__":
    main_guard(run)
