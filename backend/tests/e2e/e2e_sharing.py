#!/usr/bin/env python3
"""Sharing in the real window against the fake Seafile server and its
demonstration shares and links: a user's access panel, where a sever is
closed by Escape, and a direct share and a group path are severed, the focus
going on to the Sever in the pressed one's place; a library's shares panel,
where a level is changed and undone and a share revoked; the links view,
browsed, sorted, opened and a link revoked."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from focus_keys import expect_focus, press  # noqa: E402
from flows import open_tab, signed_in_run  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import REGULAR_ROW, contains, row_action  # noqa: E402

DORA = "dora@example.com"
ACCESS = ("region", "Permissions")
SHARES = ("region", "Access")


def sever(page, library, path_text):
    """Clicks the Sever of one path of one library's row, named with the library and the path."""
    page.click("button", row_action("Sever", f"{library} {path_text}"), within=ACCESS)
    page.find("dialog", "Sever access")


def library_row(name):
    return ("listitem", contains(name))


def access_panel(page):
    open_tab(page, "Users")
    page.find("heading", "Users")
    page.click("button", row_action("Details", DORA), within=("row", contains(DORA)))
    page.find(*ACCESS)
    page.wait_until("Dóra's own library", lambda: page.find_all(*library_row("Photos"), within=ACCESS))
    contracts = page.text(page.find(*library_row("Contracts archive"), within=ACCESS))
    expect("Direct share — Read only" in contracts and "Through the “Marketing” group — Read and write" in contracts,
           f"both paths of Contracts archive: {contracts!r}")
    expect("Own library" in page.text(page.find(*library_row("Photos"), within=ACCESS)), "an owned library")
    page.wait_for_text("This view CANNOT show public shares")
    page.screenshot("access-panel")


def sever_cancelled_by_escape(page):
    sever(page, "Contracts archive", "Direct share — Read only")
    expect_focus(page, "heading", "Sever access")
    press(page, "Escape")
    page.wait_gone("dialog", "Sever access")
    expect_focus(page, "button", row_action("Sever", "Contracts archive Direct share — Read only"))


def sever_direct_share(page):
    sever(page, "Contracts archive", "Direct share — Read only")
    page.wait_for_text("This revokes the direct share on this library.")
    page.screenshot("access-sever-confirmation")
    page.click("button", "Sever", within=("dialog", "Sever access"))
    page.wait_gone("dialog", "Sever access")
    # The group still leads there, and its Sever takes the focus in place of the one pressed.
    page.wait_until("the direct share gone", lambda: "Direct share" not in page.text(
        page.find(*library_row("Contracts archive"), within=ACCESS)))
    expect_focus(page, "button", row_action("Sever", "Contracts archive Through the “Marketing” group — Read and write"))


def sever_group_path(page):
    sever(page, "Contracts archive", "Through the “Marketing” group — Read and write")
    page.wait_for_text("This removes the user from the “Marketing” group.")
    page.click("button", "Sever", within=("dialog", "Sever access"))
    page.wait_gone("dialog", "Sever access")
    # Leaving the group ends every path through it: a library reached only that way goes, one the
    # user owns stays with its own path.
    page.wait_until("the group's paths gone", lambda: not page.find_all(
        *library_row("Contracts archive"), within=ACCESS))
    kept = page.text(page.find(*library_row("Customer 7"), within=ACCESS))
    expect("Own library" in kept and "Marketing" not in kept, f"the owned library keeps its own path: {kept!r}")
    # The library's row gone, the focus is on the same Sever of the row now in its place.
    expect_focus(page, "button", row_action("Sever", "Design drafts Direct share — Read only"))


def open_library_shares(page):
    open_tab(page, "Libraries")
    page.click("button", row_action("Details", "Contracts archive"), within=("row", contains("Contracts archive")))
    page.find(*SHARES)
    page.find("row", contains("Bence Tóth"), within=SHARES)
    marketing = page.text(page.find("row", contains("Marketing"), within=SHARES))
    expect("group" in marketing, f"a group row: {marketing!r}")
    page.find("row", contains("--"), within=SHARES)
    expect(not page.find_all("row", contains("Dóra"), within=SHARES), "the severed share is gone")
    page.expect_row_height("a library's parties", page.find("row", contains("Bence Tóth"), within=SHARES), REGULAR_ROW)
    page.screenshot("library-shares-panel")


def change_level_and_undo(page):
    marketing = ("row", contains("Marketing"))
    page.click("button", "Set to Read only", within=marketing)
    page.wait_for_text("Every member of Marketing now has Read only.")
    page.wait_until("Read only pressed", lambda: page.script(
        "return arguments[0].getAttribute('aria-pressed') === 'true';",
        page.find("button", "Set to Read only", within=marketing)))
    page.click("button", "Undo", within=("status", contains("Every member of Marketing")))
    page.wait_for_text("Marketing: permission restored to Read and write.")
    page.wait_until("Read and write pressed again", lambda: page.script(
        "return arguments[0].getAttribute('aria-pressed') === 'true';",
        page.find("button", "Set to Read and write", within=marketing)))


def dismiss_notifications(page):
    """Notifications stand over the table's last column; close them as a user would."""
    for _ in range(3):
        buttons = page.find_all("button", "Dismiss")
        if not buttons:
            return
        page._element(buttons[0], "click")
        page.wait_until("one notification fewer", lambda: len(page.find_all("button", "Dismiss")) < len(buttons))


def revoke_share(page):
    dismiss_notifications(page)
    page.click("button", "Revoke access", within=("row", contains("Bence Tóth")))
    panel = ("group", "Revoke share")
    page.find(*panel)
    page.wait_for_text("This cannot be undone from here")
    page.screenshot("library-share-revoke-confirmation")
    page.click("button", "Revoke it", within=panel)
    page.wait_for_text("Bence Tóth no longer has access.")
    page.wait_until("the row gone", lambda: not page.find_all("row", contains("Bence Tóth"), within=SHARES))


def link_rows(page):
    return [page.text(row) for row in page.find_all("row", within=("table", None))][1:]


def browse_links(page):
    open_tab(page, "Shares")
    page.click("button", "Links", within=("group", "Shares view"))
    page.find("heading", "Share links")
    page.wait_for_text("30 links in total")
    page.wait_for_text("Page 1 of 2")
    page.wait_until("25 rows", lambda: len(link_rows(page)) == 25)
    page.wait_for_text("Expired")
    page.expect_row_height("the links", page.find_all("row", within=("table", None))[1], REGULAR_ROW)
    page.click("button", "Next")
    page.wait_for_text("Page 2 of 2")
    page.wait_until("5 rows on page 2", lambda: len(link_rows(page)) == 5)
    page.click("button", "Upload links", within=("group", "Link kind"))
    page.find("heading", "Upload links")
    page.wait_for_text("3 links in total")
    page.click("button", "Share links", within=("group", "Link kind"))
    page.wait_for_text("Page 1 of 2")


def views(page):
    """The download counts of the shown rows, their fourth cell (an open row's details have one)."""
    cells = page.script("return [...document.querySelectorAll('tbody tr')]"
                        ".filter((row) => row.cells.length === 6).map((row) => row.cells[3].innerText.trim());")
    return [int(cell) for cell in cells]


def sort_links(page):
    page.choose("Sort", "By download count")
    page.wait_until("the most downloaded first", lambda: len(views(page)) == 25 and views(page) == sorted(
        views(page), reverse=True) and views(page)[0] > views(page)[-1])
    page.choose("Sort direction", "Ascending")
    page.wait_until("the least downloaded first", lambda: len(views(page)) == 25 and views(page) == sorted(
        views(page)) and views(page)[0] < views(page)[-1])
    page.screenshot("links-view")


def first_link_button(page, label):
    """The first link's name and its row's button of this label: several links may share a name."""
    first = page.find_all("row", within=("table", None))[1]
    link = page.script("return arguments[0].cells[0].textContent;", first)
    button = page.script("return [...arguments[0].querySelectorAll('button')]"
                         ".find((b) => b.getAttribute('aria-label') === arguments[1]);", first, label)
    return link, button


def open_link(page):
    link, details = first_link_button(page, "Details")
    page.expect_row_buttons(page.find_all("row", within=("table", None))[1],
                            [(label, link, label) for label in ("Details", "Revoke")])
    page._element(details, "click")
    page.wait_for_text("https://seafile.example.com/d/")
    page.wait_for_text("The link")
    page.click("button", row_action("Hide", link))
    page.wait_until("the details closed", lambda: not page.script(
        "return document.body.innerText.includes('https://seafile.example.com/d/');"))


def revoke_link(page):
    page.wait_for_text("30 links in total")
    _, revoke = first_link_button(page, "Revoke")
    page._element(revoke, "click")
    panel = ("group", "Revoke link")
    page.find(*panel)
    page.wait_for_text("The link stops working immediately.")
    page.screenshot("link-revoke-confirmation")
    page.click("button", "Revoke it", within=panel)
    page.wait_for_text("Link revoked.")
    page.wait_for_text("29 links in total")


def checks(page):
    return [
        ("the access panel of an account", lambda: access_panel(page)),
        ("a sever closed by Escape", lambda: sever_cancelled_by_escape(page)),
        ("sever a direct share", lambda: sever_direct_share(page)),
        ("sever a group path", lambda: sever_group_path(page)),
        ("a library's shares", lambda: open_library_shares(page)),
        ("change a level and undo", lambda: change_level_and_undo(page)),
        ("revoke a share", lambda: revoke_share(page)),
        ("browse the links", lambda: browse_links(page)),
        ("sort the links", lambda: sort_links(page)),
        ("open a link's details", lambda: open_link(page)),
        ("revoke a link", lambda: revoke_link(page)),
    ]


def run(options):
    return signed_in_run(options, "sharing", ["--libraries", "--shares"], checks)


if __name__ == "__main__":
    main_guard(run)
