"""Steps several suites share: adding a connection profile and signing in to
it, so an area's suite starts in the application shell in a few lines."""

from harness import FakeSeafile, Program, run_checks
from page import Page

ADMIN = "admin@example.org"
PASSWORD = "correct horse"
PROFILE = "Head office"


def fill_profile_form(page, name, server_url, username, capacity_gb=""):
    page.click("button", "New connection")
    page.find("heading", "Add connection")
    page.type("Label", name)
    page.type("Server address", server_url)
    page.type("Username", username)
    page.type("Disk capacity (GB, optional)", capacity_gb)


def sign_in(page, server_url, code=None, capacity_gb=""):
    """From the empty profile list to the application shell."""
    fill_profile_form(page, PROFILE, server_url, ADMIN, capacity_gb)
    page.click("button", "Save")
    page.click("button", "Connect", within=("listitem", PROFILE))
    page.submit("Password", PASSWORD, "Sign in")
    if code is not None:
        page.submit("One-time code", code, "Verify")
    page.find("heading", PROFILE)
    page.find("navigation")


def open_tab(page, name):
    page.click("button", name, within=("navigation", None))


def program_run(options, suite, server_flags, checks):
    """Starts the fake server with the admin account and server_flags and the
    program beside it, and runs checks(page, server, program) -> [(name, check)]
    as a flow."""
    server = FakeSeafile(options.fake_seafile, "--admin", ADMIN, "--password", PASSWORD, *server_flags)
    program = None
    try:
        program = Program(options.binary, options.artifacts, f"e2e-{suite}", ca_file=server.ca_file)
        page = Page(program.open(), options.artifacts)
        return run_checks(checks(page, server, program), flow=True, page=page, name=suite)
    finally:
        if program is not None:
            program.stop()
        server.stop()


def signed_in_run(options, suite, server_flags, checks, capacity_gb=""):
    """program_run that signs in through the window first (the profile with
    capacity_gb), then runs checks(page) -> [(name, check)]."""
    return program_run(options, suite, server_flags, lambda page, server, _program: [
        ("sign in", lambda: sign_in(page, server.url, capacity_gb=capacity_gb))] + checks(page))
