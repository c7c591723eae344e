#!/usr/bin/env python3
"""The users page in the real window against the fake Seafile server: list,
search, create, edit, deactivate, reset a password and delete an account."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import ADMIN, open_tab, signed_in_run  # noqa: E402
from languages import screenshots_in_languages  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import REGULAR_ROW, contains, row_action  # noqa: E402

SEEDED = ["alice@example.org=Alice Adams", "bob@example.org=Bob Brown", "carol@example.org=Carol Clark"]
NEW = "dave@example.org"


def rows(page):
    return [page.text(row) for row in page.find_all("row", within=("table", None))][1:]  # the header row aside


def wait_rows(page, count):
    return page.wait_until(f"{count} account rows", lambda: len(rows(page)) == count and rows(page))


def row_of(email):
    return ("row", contains(email))


def listing(page):
    open_tab(page, "Users")
    page.find("heading", "Users")
    page.wait_for_text("4 users in total")
    shown = wait_rows(page, 4)
    for email in [ADMIN, "alice@example.org", "bob@example.org", "carol@example.org"]:
        expect(any(email in row for row in shown), f"{email} is listed: {shown}")
    page.expect_row_buttons(page.find(*row_of("alice@example.org")),
                            [(label, "Alice Adams", label)
                             for label in ("Details", "Edit", "Deactivate", "Reset password", "Delete")])
    page.expect_row_height("the users", page.find(*row_of("alice@example.org")), REGULAR_ROW)
    page.screenshot("users-page")


def search(page):
    page.type("Search by email or name", "brown")
    page.wait_for_text("1 result")
    expect("bob@example.org" in wait_rows(page, 1)[0], "the match is Bob")
    page.screenshot("users-search")
    page.type("Search by email or name", "")
    page.wait_for_text("4 users in total")
    wait_rows(page, 4)


def create(page):
    page.click("button", "New user")
    page.find("form", "New user")
    page.type("Email address", NEW)
    page.type("Password", "first password")
    page.type("Name", "Dave Doe")
    page.type("Quota (MB, leave empty for no individual quota)", "2000")
    page.screenshot("users-create-form")
    page.click("button", "Save", within=("form", "New user"))
    page.wait_for_text("5 users in total")
    expect("Dave Doe" in page.text(page.find(*row_of(NEW))), "the new account is listed with its name")


def edit(page):
    page.click("button", row_action("Edit", "Dave Doe"), within=row_of(NEW))
    page.find("form", "Edit user")
    page.type("Name", "David Doe")
    page.click("button", "Save", within=("form", "Edit user"))
    page.wait_until("the new name in the row", lambda: "David Doe" in page.text(page.find(*row_of(NEW))))


def deactivate(page):
    page.click("button", row_action("Deactivate", "David Doe"), within=row_of(NEW))
    page.wait_until("the account shown inactive", lambda: "Inactive" in page.text(page.find(*row_of(NEW))))
    page.find("button", row_action("Activate", "David Doe"), within=row_of(NEW))


def reset_password(page):
    page.click("button", row_action("Details", "David Doe"), within=row_of(NEW))
    actions = ("group", "Account actions")
    page.find(*actions)
    page.find("button", "Back to users")
    page.screenshot("users-detail")
    page.click("button", "Reset password", within=actions)
    panel = ("group", "Reset password")
    page.find("heading", "How do you want to reset the password?")
    page.click("button", "Set a password", within=panel)
    page.type("New password", "second password")
    page.type("Repeat the new password", "second passwrd")
    page.wait_for_text("The two fields don't match.")
    page.type("Repeat the new password", "second password")
    page.click("button", "Save password", within=panel)
    page.wait_for_text("The user's password has been changed to the password you entered.")
    page.screenshot("users-password-changed")
    page.click("button", "Close")
    page.click("button", "Back to users")
    wait_rows(page, 5)


def raise_three_toasts(page):
    """Three quick changes of an account's state, each announced by a notification."""
    for email, action in [("alice@example.org", row_action("Deactivate", "Alice Adams")),
                          ("alice@example.org", row_action("Activate", "Alice Adams")),
                          (NEW, row_action("Activate", "David Doe"))]:
        page.click("button", action, within=row_of(email))
        page.wait_until(f"{action} done for {email}", lambda: not page.find_all("button", action, within=row_of(email)))
    page.wait_until("three notifications", lambda: len(page.find_all("button", "Undo")) == 3)


def delete(page):
    # The notifications stand over the window's foot while the confirmation opens: the field
    # and its button are brought to where they leave free.
    raise_three_toasts(page)
    page.click("button", row_action("Delete", "David Doe"), within=row_of(NEW))
    panel = ("group", "Delete user")
    page.find(*panel)
    field = page.type("To confirm, type the user's email address:", NEW)
    expect(page.script("return document.activeElement === arguments[0];", field), "the field has the focus")
    page.expect_in_view("the confirmation, whole, and its button", page.find(*panel), field,
                        page.find("button", "Delete permanently", within=panel))
    page.screenshot("users-delete-confirm")
    page.click("button", "Delete permanently", within=panel)
    page.wait_for_text("4 users in total")
    shown = wait_rows(page, 4)
    expect(not any(NEW in row for row in shown), f"{NEW} is gone: {shown}")


def pager_at_the_foot(page):
    """Scrolled to its end, the page shows its pager above the notifications that are left."""
    page.script("window.scrollTo(0, document.scrollingElement.scrollHeight);")
    pager = page.script("return [...document.querySelectorAll('main button')].at(-1);")
    page.expect_in_view("the pager at the page's foot", pager)


def checks(page):
    return [
        ("list", lambda: listing(page)),
        ("search", lambda: search(page)),
        ("create", lambda: create(page)),
        ("edit", lambda: edit(page)),
        ("deactivate", lambda: deactivate(page)),
        ("reset a password", lambda: reset_password(page)),
        ("delete", lambda: delete(page)),
        ("the page in the longer languages",
         lambda: screenshots_in_languages(page, "users-page", showing=lambda: pager_at_the_foot(page))),
    ]


def run(options):
    flags = [item for seeded in SEEDED for item in ("--user", seeded)]
    return signed_in_run(options, "users", flags, checks)


if __name__ == "__main__":
    main_guard(run)
