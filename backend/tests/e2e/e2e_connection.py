#!/usr/bin/env python3
"""Connection and sign-in in the real window against the fake Seafile server:
a new profile, password then one-time code, the application shell, sign-out
and the profile list again. One flow; each step starts where the last ended."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import ADMIN, PASSWORD, PROFILE, fill_profile_form, program_run  # noqa: E402
from harness import expect, main_guard  # noqa: E402

CODE = "246810"
TABS = ["Server details", "Users", "Groups", "Libraries", "Shares", "System library", "NAS"]


def create_profile(page, server_url):
    page.wait_for_text("No servers yet. Add one to get started.")
    fill_profile_form(page, PROFILE, server_url, ADMIN, capacity_gb="500")
    page.screenshot("connection-profile-form")
    page.click("button", "Save")
    page.find("listitem", PROFILE)
    page.wait_for_text(f"{ADMIN} · {server_url}")
    page.wait_for_text("never connected")
    page.screenshot("connection-profile-list")


def password_step(page):
    page.click("button", "Connect", within=("listitem", PROFILE))
    page.find("heading", "Sign in")
    page.field("Password")
    page.screenshot("connection-password-step")
    page.submit("Password", "not the password", "Sign in")
    page.wait_until("an alert on the password step", page.alert_texts)
    page.wait_until("the password gone from the field", lambda: page.value(page.field("Password")) == "")
    page.submit("Password", PASSWORD, "Sign in")
    page.find("heading", "Verify")


def code_step(page):
    page.field("One-time code")
    page.wait_for_text("Open your authenticator app and enter the six-digit code shown there.")
    page.screenshot("connection-code-step")
    page.submit("One-time code", "135790", "Verify")
    alerts = page.wait_until("an alert for the wrong code", page.alert_texts)
    expect(all(alerts), f"the alert says what went wrong: {alerts}")
    page.find("heading", "Verify")
    page.wait_until("the wrong code cleared", lambda: page.value(page.field("One-time code")) == "")
    code = page.field("One-time code")
    page.wait_until("the emptied field focused for the next code",
                    lambda: page.script("return document.activeElement === arguments[0];", code))
    expect(page.script("return arguments[0].getAttribute('aria-invalid');", code) == "true", "the field is marked invalid")
    page.screenshot("connection-code-wrong", provoked=alerts)
    # The password is still held: the right code alone completes the sign-in.
    page.submit("One-time code", CODE, "Verify")


def application_shell(page):
    page.find("heading", PROFILE)
    page.wait_for_text(f"Signed in as {ADMIN}")
    tabs = [page.text(tab) for tab in page.find_all("button", within=("navigation", None))]
    expect(tabs == TABS, f"the seven tabs in order, got {tabs}")
    current = page.find("button", "Server details", within=("navigation", None))
    expect(page.script("return arguments[0].getAttribute('aria-current');", current) == "page",
           "the server tab is open first")
    page.screenshot("connection-application-shell")


def sign_out(page):
    page.click("button", "Sign out")
    confirm = ("group", f"Sign out of {PROFILE}?")
    page.find(*confirm)
    page.screenshot("connection-sign-out-confirm")
    page.click("button", "Sign out", within=confirm)
    page.find("heading", "Connections")
    page.find("listitem", PROFILE)
    expect("never connected" not in page.text(page.find("listitem", PROFILE)), "the last connection is recorded")
    page.screenshot("connection-profile-list-after-sign-out")
    # The saved sign-in is gone: connecting again asks for the password.
    page.click("button", "Connect", within=("listitem", PROFILE))
    page.find("heading", "Sign in")
    page.field("Password")


def run(options):
    return program_run(options, "connection", ["--otp", CODE], lambda page, server, _program: [
        ("create a profile", lambda: create_profile(page, server.url)),
        ("password step", lambda: password_step(page)),
        ("one-time code step", lambda: code_step(page)),
        ("application shell", lambda: application_shell(page)),
        ("sign out", lambda: sign_out(page)),
    ])


if __name__ == "__main__":
    main_guard(run)
