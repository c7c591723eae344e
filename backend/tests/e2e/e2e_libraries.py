#!/usr/bin/env python3
"""The libraries page in the real window against the fake Seafile server and
its demonstration libraries: page, sort and search the list; open a library,
rename, lock and unlock, transfer and trash it; then restore one library from
the trash, purge one by its name and empty the trash by its count."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import open_tab, signed_in_run  # noqa: E402
from languages import screenshots_in_languages  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import REGULAR_ROW, contains, row_action  # noqa: E402

ACTIONS = ("group", "Library actions")


def data_rows(page):
    """The texts of the table's rows in the document (those in view), the header row and the
    spacers that hold the room of the others left out."""
    return page.script("return [...document.querySelectorAll('tbody tr:not([aria-hidden])')]"
                       ".map((row) => row.innerText.trim());")


def row_count(page):
    """The table's full row count as screen readers are told it, the header row left out."""
    return int(page.script("return arguments[0].getAttribute('aria-rowcount');", page.find("table"))) - 1


def row_of(page, text):
    """The row holding a text, scrolled to from the top of the page: only the rows in view are drawn,
    and the page's one scroll moves them."""
    page.script("window.scrollTo(0, 0);")

    def probe():
        rows = page.find_all("row", contains(text))
        if not rows:
            page.script("window.scrollBy(0, window.innerHeight / 2);")
        return rows[0] if rows else None
    return page.wait_until(f"the row of {text}", probe)


def first_row(page):
    rows = data_rows(page)
    return rows[0] if rows else ""


def list_page(page):
    open_tab(page, "Libraries")
    page.find("heading", "Libraries")
    page.find("row", contains("Marketing assets"))
    # The server drops its system library after paging: page 1 holds 24 of 25.
    page.wait_until("24 rows on page 1", lambda: row_count(page) == 24)
    expect("My Library Template" not in " ".join(data_rows(page)), "the system library is not listed")
    group_row = page.text(page.find("row", contains("Marketing assets")))
    expect("Marketing" in group_row and "group" in group_row, f"a group owner is shown as a group: {group_row!r}")
    expect("Encrypted" in page.text(row_of(page, "Finance 2024")), "the encrypted badge")
    expect("Read-only" in page.text(row_of(page, "Contracts archive")), "the read-only pill")
    expect("not known" in page.text(row_of(page, "Photos")), "an unknown modification time")
    page.expect_row_height("the libraries", row_of(page, "Photos"), REGULAR_ROW)
    page.script("window.scrollTo(0, 0);")
    page.screenshot("libraries-page")


def paging(page):
    page.click("button", "Next")
    page.wait_for_text("Page 2")
    row_of(page, "Project 30")
    expect(not page.find_all("row", contains("Marketing assets")), "page 2 holds other libraries")
    expect(page.script("return arguments[0].disabled;", page.find("button", "Next")), "no page after the second")
    page.click("button", "Previous")
    page.wait_for_text("Page 1")
    row_of(page, "Marketing assets")


def sorting(page):
    page.click("button", "Next")
    page.wait_for_text("Page 2")
    page.choose("Sort by", "Size")
    # A new order starts at page 1, the largest library first.
    page.wait_for_text("Page 1")
    page.wait_until("the largest library first", lambda: first_row(page).startswith("Photos"))
    expect("Marketing assets" in data_rows(page)[1], f"then the next largest: {data_rows(page)[1]!r}")
    page.choose("Sort by", "Default")
    page.wait_until("the server's order again", lambda: first_row(page).startswith("Marketing assets"))


def searching(page):
    page.type("Part of the library name", "Project")
    page.click("button", "Search")
    page.wait_for_text("5 matches")
    page.find("row", contains("Project 25"))
    expect(not page.find_all("button", "Next"), "a search is not paged")
    page.wait_for_text("Search runs over the whole server")
    page.choose("Search", "By owner")
    page.type("The owner's full email address", "bence.toth@example.com")
    page.click("button", "Search")
    page.wait_for_text("7 matches")
    page.find("row", contains("Finance 2024"))
    # The owner search matches the account id, not the contact address.
    page.type("The owner's full email address", "csilla.varga@example.com")
    page.click("button", "Search")
    page.wait_for_text("No library matches “csilla.varga@example.com”.")
    page.click("button", "Clear search")
    page.wait_for_text("Page 1")
    page.find("row", contains("Marketing assets"))


def open_and_rename(page):
    page.expect_row_buttons(page.find("row", contains("Design drafts")), [("Details", "Design drafts", "Details")])
    page.click("button", row_action("Details", "Design drafts"), within=("row", contains("Design drafts")))
    page.find("heading", "Design drafts")
    page.find(*ACTIONS)
    page.wait_for_text("Csilla Varga")
    page.click("button", "Rename", within=ACTIONS)
    page.type("New name", "  Design library ")
    # The history section below has a Save of its own.
    page.click("button", "Save", within=("form", "Rename library"))
    page.wait_for_text("Renamed to Design library.")
    page.find("heading", "Design library")


def lock_and_unlock(page):
    page.click("button", "Lock (read-only)", within=ACTIONS)
    page.wait_for_text("The library is now read-only.")
    page.find("button", "Unlock (writable)", within=ACTIONS)
    page.wait_for_text("Read-only")
    page.click("button", "Unlock (writable)", within=ACTIONS)
    page.wait_for_text("The library is writable again.")
    page.find("button", "Lock (read-only)", within=ACTIONS)


def transfer(page):
    page.click("button", "Transfer ownership", within=ACTIONS)
    form = ("form", "Transfer ownership")
    page.find(*form)
    # A group owner is looked up as an account by current servers.
    page.type("New owner's email address", "3@seafile_group")
    page.click("button", "Transfer", within=form)
    page.wait_until("the refusal in the form", lambda: any(
        "User 3@seafile_group not found." in text for text in page.alert_texts()))
    page.type("New owner's email address", "anna.kovacs@example.com")
    page.click("checkbox", "Keep the existing shares", within=form)
    page.click("button", "Transfer", within=form)
    page.wait_for_text("Anna Kovács is the new owner.")
    page.wait_gone("form", "Transfer ownership")
    page.find("heading", "Library details")
    page.screenshot("library-detail")


def trash(page):
    page.click("button", "Delete", within=ACTIONS)
    panel = ("region", "Delete library")
    page.find(*panel)
    page.click("button", "Move to trash", within=panel)
    page.wait_for_text("Design library moved to the trash.")
    page.find("heading", "Libraries")
    page.wait_until("the library gone from the list", lambda: not page.find_all("row", contains("Design library")))


def trash_scope(page):
    page.click("button", "Deleted libraries")
    page.find("row", contains("Design library"))
    page.wait_for_text("The server does not report size or file count for trashed libraries.")
    group_row = page.text(page.find("row", contains("Team drafts")))
    expect("Marketing" in group_row and "group" in group_row, f"a trashed group library names its group: {group_row!r}")
    expect(not page.find_all("searchbox"), "no search in the trash")
    page.expect_row_buttons(page.find("row", contains("Old website")),
                            [(label, "Old website", label) for label in ("Restore", "Delete permanently")])
    page.expect_row_height("the trash", page.find("row", contains("Old website")), REGULAR_ROW)
    page.screenshot("libraries-trash")


def restore(page):
    page.click("button", row_action("Restore", "Old website"), within=("row", contains("Old website")))
    page.wait_for_text("Old website restored from the trash.")
    page.wait_until("the row gone from the trash", lambda: not page.find_all("row", contains("Old website")))


def purge(page):
    page.click("button", row_action("Delete permanently", "Scratch"), within=("row", contains("Scratch")))
    panel = ("region", "Permanently delete from the trash")
    page.find(*panel)
    confirm = page.find("button", "Delete permanently", within=panel)
    page.type("Type the library's name to confirm:", "scratch")
    expect(page.script("return arguments[0].disabled;", confirm), "the name's case counts")
    page.type("Type the library's name to confirm:", " Scratch ")
    page.expect_confirmation(panel, confirm)
    page.screenshot("libraries-purge-confirm")
    page.click("button", "Delete permanently", within=panel)
    page.wait_for_text("Scratch permanently deleted.")
    page.wait_until("the row gone from the trash", lambda: not page.find_all("row", contains("Scratch")))


def empty(page):
    page.click("button", "Empty the trash")
    panel = ("region", "Empty the trash")
    page.find(*panel)
    page.wait_for_text("The trash currently holds 2 items.")
    page.type("Type the number of items to be deleted to confirm:", "02")
    expect(page.script("return arguments[0].disabled;", page.find("button", "Empty the trash", within=panel)),
           "02 is not the count")
    page.type("Type the number of items to be deleted to confirm:", "2")
    page.expect_confirmation(panel, page.find("button", "Empty the trash", within=panel))
    page.screenshot("libraries-empty-trash-confirm")
    page.click("button", "Empty the trash", within=panel)
    page.wait_for_text("Trash emptied.")
    page.wait_for_text("No deleted libraries.")
    page.click("button", "Active")
    page.find("row", contains("Marketing assets"))


def checks(page):
    return [
        ("list the first page", lambda: list_page(page)),
        ("page through the list", lambda: paging(page)),
        ("sort by size", lambda: sorting(page)),
        ("search by name and by owner", lambda: searching(page)),
        ("open a library and rename it", lambda: open_and_rename(page)),
        ("lock and unlock", lambda: lock_and_unlock(page)),
        ("transfer the ownership", lambda: transfer(page)),
        ("move it to the trash", lambda: trash(page)),
        ("show the trash", lambda: trash_scope(page)),
        ("the trash in the longer languages", lambda: screenshots_in_languages(
            page, "libraries-trash", showing=lambda: page.find("row", contains("Design library")))),
        ("restore one", lambda: restore(page)),
        ("purge one by its name", lambda: purge(page)),
        ("empty the trash by its count", lambda: empty(page)),
    ]


def run(options):
    return signed_in_run(options, "libraries", ["--libraries"], checks)


if __name__ == "__main__":
    main_guard(run)
