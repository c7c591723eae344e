#!/usr/bin/env python3
"""Onboarding and offboarding in the real window against the fake Seafile
server: onboard an account into two groups, offboard a leaver with groups
(one of them his own), a share, a library and links, then read the run log,
where a run the program was stopped in shows as interrupted after a restart."""

import datetime
import json
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import PASSWORD, PROFILE, open_tab, program_run, sign_in  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import COMPACT_ROW, REGULAR_ROW, Page, contains, row_action  # noqa: E402

LEAVER = "Erik.Nagy@example.com"
LEAVER_NAME = "Erik Nagy"
NEWCOMER = "Bence Tóth"
HEIR = "Anna Kovács"
ONBOARD = ("region", "Onboard an account")
OFFBOARD = ("region", f"Offboard {LEAVER_NAME}")
LOG = ("region", "Bulk operations log")
INTERRUPTED_TARGET = "dora@example.com"
INTERRUPTED_LABEL = "Dóra"
SHARE_NOT_FOUND = "This user or group is not shared on this library."
# The leaver owns a group: the plan warns that its removal will be refused.
OWNED_GROUP_WARNING = "The account owns at least one of the listed groups"


def show(page, element):
    page.script("arguments[0].scrollIntoView({block: 'center'});", element)


def shown_in(page, region, *texts):
    body = page.text(page.find(*region))
    for text in texts:
        expect(text in body, f"{text!r} is shown: {body}")
    return body


def onboard(page):
    open_tab(page, "Users")
    page.click("button", "Onboard account")
    page.find(*ONBOARD)
    page.type("Search accounts", "bence")
    page.click("button", contains(NEWCOMER), within=ONBOARD)
    page.click("button", "Next", within=ONBOARD)
    for group in ("Marketing", "Logistics"):
        page.click("button", contains(group), within=ONBOARD)
    page.wait_for_text("2 groups selected")
    page.click("button", "Next", within=ONBOARD)
    page.find("heading", "Libraries arriving with the groups")
    shown_in(page, ONBOARD, "Add to “Marketing”", "Add to “Logistics”", "Contracts archive", "Read and write",
             "This group grants no libraries.")
    page.expect_row_height("the plan's steps", page.find("listitem", contains("Add to “Marketing”"), within=ONBOARD),
                           COMPACT_ROW)
    page.expect_row_height("a group's libraries", page.find("row", contains("Contracts archive"), within=ONBOARD),
                           COMPACT_ROW)
    page.screenshot("bulk-onboarding-preview")
    page.click("button", "Execute", within=("group", f"Onboard {NEWCOMER}?"))
    page.find("heading", "Result")
    page.wait_for_text("Every step succeeded.")
    page.expect_row_height("the outcomes", page.find("listitem", contains("Add to “Marketing”"), within=ONBOARD),
                           COMPACT_ROW)
    page.find("status", f"{NEWCOMER} onboarded.")
    page.click("button", "Close", within=ONBOARD)
    page.find("button", "Onboard account")


def inventory(page):
    leaver = ("row", contains(LEAVER_NAME))
    show(page, page.find(*leaver))  # clear of the toasts in the corner
    page.click("button", row_action("Details", LEAVER_NAME), within=leaver)
    page.click("button", "Offboard account")
    page.find("heading", "Inventory")
    shown_in(page, OFFBOARD,
             OWNED_GROUP_WARNING,
             "Remove from “Marketing”", "Remove from “Design team”", "Remove from “Logistics”",
             "Revoke share on “Contracts archive”",
             "Revoke link “handover”", "Revoke link “inventory.xlsx”", "Revoke link “/incoming/”",
             "Deactivate the account", "1 owned library")
    page.screenshot("bulk-offboarding-inventory", provoked=[OWNED_GROUP_WARNING])
    page.click("button", "Next", within=OFFBOARD)


def new_owner(page):
    page.find("heading", "New owner for the libraries")
    expect(not page.find_all("button", contains(LEAVER_NAME), within=OFFBOARD), "the leaver is no owner to pick")
    page.click("button", contains(HEIR), within=OFFBOARD)
    page.click("checkbox", "Keep the existing shares")
    page.click("button", "Next", within=OFFBOARD)
    page.find("heading", "Dry run — review")
    shown_in(page, OFFBOARD, "Transfer “Erik's archive” to anna.kovacs@example.com", "9 steps")
    page.screenshot("bulk-offboarding-review", provoked=[OWNED_GROUP_WARNING])
    page.click("button", "Next", within=OFFBOARD)


def confirm(page):
    page.find("heading", "Confirmation")
    execute = page.find("button", "Execute", within=OFFBOARD)
    prompt = "This executes the plan above. Type the account identifier to confirm:"
    page.type(prompt, "erik.nagy@example")
    expect(page.script("return arguments[0].disabled;", execute), "Execute waits for the whole identifier")
    field = page.type(prompt, "  ERIK.NAGY@EXAMPLE.COM ")
    page.wait_until("Execute enabled", lambda: not page.script("return arguments[0].disabled;", execute))
    # However long the plan, its box scrolls inside: the card's title, the field and Execute stay in
    # view, in the usual window and at its smallest.
    title = page.find("heading", OFFBOARD[1], within=OFFBOARD)
    page.expect_in_view("the wizard's title, the field and Execute", title, field, execute)
    page.screenshot("bulk-offboarding-confirm", provoked=[OWNED_GROUP_WARNING])
    page.resize(1024, 640)
    page.expect_in_view("at 1024 x 640, the wizard's title, the field and Execute", title, field, execute)
    page.screenshot("bulk-offboarding-confirm-1024", provoked=[OWNED_GROUP_WARNING])
    page.resize(1280, 800)
    page.click("button", "Execute", within=OFFBOARD)


def result(page):
    page.find("heading", "Result")
    body = shown_in(page, OFFBOARD, "1 step failed", "The run finished with failures",
                    "The run is recorded on the Server tab's bulk log as #2.")
    # The server refuses to take the owner out of his own group; the reason stands under that step.
    lines = body.split("\n")
    reason = lines[lines.index("Remove from “Logistics”") + 1]
    expect(reason not in ("Revoke share on “Contracts archive”", ""), f"the owner's removal failed: {body}")
    expect(not page.find_all("status", contains("offboarded")), "a run with a failed step raises no toast")
    page.screenshot("bulk-offboarding-result")
    page.click("button", "Close", within=OFFBOARD)
    page.find("group", "Account actions")
    page.wait_until("the leaver shown inactive",
                    lambda: "Inactive" in page.script("return document.querySelector('main').innerText;"))


def leave_an_interrupted_run(program):
    """While the program is down, a run it was killed in: still "running",
    its first step done, the second failed, the last never reached."""
    database = sqlite3.connect(os.path.join(program.data_dir, "tarvane-admin.db"), timeout=30)
    with database:
        (profile_id,) = database.execute("SELECT id FROM profiles").fetchone()
        # With its fraction: a run the program started earlier in the same second sorts before it.
        started = datetime.datetime.now(datetime.timezone.utc).isoformat()
        run_id = database.execute(
            "INSERT INTO bulk_runs (profile_id, kind, target_email, target_label, started_at, finished_at, status)"
            " VALUES (?, 'offboarding', ?, ?, ?, NULL, 'running')",
            (profile_id, INTERRUPTED_TARGET, INTERRUPTED_LABEL, started)).lastrowid
        steps = [
            ({"kind": "removeFromGroup", "groupId": 3, "groupName": "Marketing"}, "done", None),
            ({"kind": "revokeShare", "repoId": "6f1c0a52-41d3-4b7e-9a10-000000000004", "repoName": "Contracts archive"},
             "failed", {"code": "shareNotFound", "message": "a megosztás nem található", "detail": None}),
            ({"kind": "deactivate"}, "pending", None),
        ]
        for seq, (step, status, error) in enumerate(steps):
            database.execute(
                "INSERT INTO bulk_steps (run_id, seq, step_kind, step_data, status, error) VALUES (?, ?, ?, ?, ?, ?)",
                (run_id, seq, step["kind"], json.dumps(step, separators=(",", ":")), status,
                 None if error is None else json.dumps(error, separators=(",", ":"))))
    database.close()


def run_log(page, program):
    page = Page(program.restart(between=lambda: leave_an_interrupted_run(program)), page.artifacts)
    with open(program.log_path, encoding="utf-8") as log:
        expect("megszakadt bulk-futások interrupted-re zárva" in log.read(), "the start-up closed the stale run")
    page.click("button", "Connect", within=("listitem", PROFILE))
    if page.wait_until("the shell or the password", lambda: page.find_all("heading", PROFILE) or
                       page.find_all("textbox", "Password")):
        if page.find_all("textbox", "Password"):
            page.submit("Password", PASSWORD, "Sign in")
    page.find("heading", PROFILE)
    log = page.find(*LOG)
    show(page, log)
    page.wait_until("three runs listed", lambda: len(page.find_all("row", within=LOG)) == 4)
    rows = [page.text(row) for row in page.find_all("row", within=LOG)[1:]]
    expect("Interrupted" in rows[0] and INTERRUPTED_TARGET in rows[0], f"the stopped run comes first: {rows}")
    expect("Completed with failures" in rows[1] and LEAVER in rows[1] and "9 steps / 1 step failed" in rows[1],
           f"then the offboarding: {rows}")
    expect("Completed" in rows[2] and "Onboarding" in rows[2] and "2 steps" in rows[2], f"then the onboarding: {rows}")
    # A run's row holds its target's name over its address, two lines of small text: the object row's height.
    page.expect_row_height("the runs", page.find("row", contains(INTERRUPTED_TARGET), within=LOG), REGULAR_ROW)
    page.click("button", row_action("Details", INTERRUPTED_LABEL), within=("row", contains(INTERRUPTED_TARGET)))
    page.wait_for_text("Remove from “Marketing”")
    shown_in(page, LOG, "Done", "Failed", "Pending", SHARE_NOT_FOUND, "Deactivate the account")
    page.expect_row_height("a run's steps", page.find("listitem", contains("Remove from “Marketing”"), within=LOG),
                           COMPACT_ROW, wrapping=True)
    page.screenshot("bulk-log-interrupted")
    return page


def run(options):
    return program_run(options, "bulk", ["--libraries", "--shares", "--offboarding"], lambda page, server, program: [
        ("sign in", lambda: sign_in(page, server.url)),
        ("onboard into two groups", lambda: onboard(page)),
        ("offboarding inventory", lambda: inventory(page)),
        ("new owner and review", lambda: new_owner(page)),
        ("typed confirmation", lambda: confirm(page)),
        ("offboarding result", lambda: result(page)),
        ("run log after a restart", lambda: run_log(page, program)),
    ])


if __name__ == "__main__":
    main_guard(run)
