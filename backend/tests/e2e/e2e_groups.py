#!/usr/bin/env python3
"""The groups page in the real window against the fake Seafile server: create
a group, add members, make one admin, remove one and undo, transfer the
ownership, rename and delete the group."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import ADMIN, open_tab, signed_in_run  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import ENTER, REGULAR_ROW, contains, row_action  # noqa: E402

SEEDED = ["alice@example.org=Alice Adams", "bob@example.org=Bob Brown", "carol@example.org=Carol Clark"]
GROUP = "Design team"
RENAMED = "Design guild"
MEMBERS = ("region", contains("member"))
ACTIONS = ("group", "Group actions")


def member_row(page, email):
    return page.text(page.find("row", contains(email), within=MEMBERS))


def create(page):
    open_tab(page, "Groups")
    page.find("heading", "Groups")
    page.wait_for_text("No groups to show.")
    page.click("button", "New group")
    form = ("form", "Create group")
    page.find(*form)
    page.type("Group name", GROUP)
    page.type("Owner email address", ADMIN)
    page.click("button", "Save", within=form)
    page.expect_row_height("the groups", page.find("row", contains(GROUP)), REGULAR_ROW)
    page.screenshot("groups-page")


def add_members(page):
    page.expect_row_buttons(page.find("row", contains(GROUP)), [("Open", GROUP, "Open")])
    page.click("button", row_action("Open", GROUP), within=("row", contains(GROUP)))
    page.find(*ACTIONS)
    page.click("button", "Add members")
    panel = ("region", "Add members")
    page.click("radio", "Paste addresses", within=panel)
    page.type("One email address per line.", f"alice@example.org{ENTER}bob@example.org")
    page.click("button", "Add members", within=panel)
    page.wait_for_text("2 added")
    page.click("button", "OK", within=panel)
    page.wait_for_text("3 members")
    for email in ("alice@example.org", "bob@example.org"):
        expect("Member" in member_row(page, email), f"{email} is a member")
    page.expect_row_height("the members", page.find("row", contains("alice@example.org"), within=MEMBERS), REGULAR_ROW)


def make_admin(page):
    page.click("button", row_action("Make admin", "Alice Adams"), within=("row", contains("alice@example.org")))
    page.wait_until("alice shown as admin", lambda: "Admin" in member_row(page, "alice@example.org"))
    page.find("button", row_action("Revoke admin", "Alice Adams"), within=("row", contains("alice@example.org")))
    page.expect_row_buttons(page.find("row", contains("alice@example.org")),
                            [(label, "Alice Adams", label) for label in ("Revoke admin", "Remove")])
    page.screenshot("groups-detail")


def rows_stay_as_notifications_leave(page):
    """On a page scrolled to its foot, notifications that leave must not pull the rows down under
    the pointer: a click aimed at one member's Remove would land on the member above."""
    bob = ("row", contains("bob@example.org"))
    dismiss_all = "document.querySelectorAll('[role=status] button[aria-label=Dismiss]').forEach((b) => b.click());"
    page.script(dismiss_all)
    # Bob's admin rights given and taken back: two fresh notifications, and bob a member as before.
    page.click("button", row_action("Make admin", "Bob Brown"), within=bob)
    page.click("button", row_action("Revoke admin", "Bob Brown"), within=bob)
    page.wait_for_text("Bob Brown is no longer an administrator.")
    remove = page.find("button", row_action("Remove", "Bob Brown"), within=bob)
    page.script("window.scrollTo(0, document.scrollingElement.scrollHeight);")
    top = "return arguments[0].getBoundingClientRect().top;"
    before = page.script(top, remove)
    page.script(dismiss_all)
    page.wait_gone("status")
    page.settle()
    expect(page.script(top, remove) == before, "the member rows kept their place in the window")


def remove_and_undo(page):
    page.click("button", row_action("Remove", "Bob Brown"), within=("row", contains("bob@example.org")))
    page.wait_until("bob gone from the members",
                    lambda: not page.find_all("row", contains("bob@example.org"), within=MEMBERS))
    page.click("button", "Undo", within=("status", contains("removed from")))
    page.wait_for_text("is back in")
    expect("Member" in member_row(page, "bob@example.org"), "bob is a member again")


def transfer(page):
    page.click("button", "Transfer ownership", within=ACTIONS)
    form = ("form", "Transfer ownership")
    page.type("New owner email address", "carol@example.org")
    page.click("button", "Transfer ownership", within=form)
    page.wait_for_text("is the new owner.")
    page.wait_until("carol shown as owner", lambda: "Owner" in member_row(page, "carol@example.org"))


def rename(page):
    page.click("button", "Rename", within=ACTIONS)
    form = ("form", "Rename group")
    page.type("Group name", RENAMED)
    page.click("button", "Save", within=form)
    page.wait_for_text(f"Renamed to {RENAMED}.")
    page.find("heading", RENAMED)


def delete(page):
    page.click("button", "Delete group", within=ACTIONS)
    panel = ("region", "Delete group")
    page.find(*panel)
    page.type("Type the group name to confirm:", RENAMED)
    page.expect_confirmation(panel, page.find("button", "Delete group", within=panel))
    page.screenshot("groups-delete-confirm")
    page.click("button", "Delete group", within=panel)
    page.wait_for_text(f"{RENAMED} deleted.")
    page.find("heading", "Groups")
    page.wait_for_text("No groups to show.")


def checks(page):
    return [
        ("create a group", lambda: create(page)),
        ("add members", lambda: add_members(page)),
        ("make one admin", lambda: make_admin(page)),
        ("rows stay as notifications leave", lambda: rows_stay_as_notifications_leave(page)),
        ("remove one and undo", lambda: remove_and_undo(page)),
        ("transfer", lambda: transfer(page)),
        ("rename", lambda: rename(page)),
        ("delete", lambda: delete(page)),
    ]


def run(options):
    flags = [item for seeded in SEEDED for item in ("--user", seeded)]
    return signed_in_run(options, "groups", flags, checks)


if __name__ == "__main__":
    main_guard(run)
