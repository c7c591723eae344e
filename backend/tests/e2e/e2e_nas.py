#!/usr/bin/env python3
"""The NAS tab in the real window against the standalone fake DSM server:
set up and test with a two-step code, save and see it switched on, sign in
with a code, page and sort, create a folder, upload two files through the
native dialog, rename, move by dragging onto a folder and onto a crumb,
download and compare the bytes, delete after the confirmation (closed by
Escape first, the focus back on its Delete, then on the browser once the entry
is gone), switch off and on, disconnect, and delete the connection."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_keys import Keyboard  # noqa: E402
from focus_keys import expect_focus, press  # noqa: E402
from flows import ADMIN, PASSWORD, open_tab, sign_in  # noqa: E402
from languages import screenshots_in_languages  # noqa: E402
from harness import expect, main_guard, program_with_seafile_and_dsm, run_checks  # noqa: E402
from page import COMPACT_ROW, ELEMENT_KEY, ENTER, Page, contains  # noqa: E402

NAS_ACCOUNT = "nasadmin"
NAS_PASSWORD = "nas pass"
NAS_CODE = "246810"
SHARE = "/share"
MANY = 105
UPLOADS = {"alpha.txt": b"alpha: the first upload\n", "beta.bin": bytes(range(256)) * 40}

# Each pulsing "Connected" pill's dot in the page (the header's and the NAS's), read whole and
# dimmed: its background colour as the engine computes it with and without the dimming mark.
PULSING_DOTS = """
const pills = [...document.querySelectorAll('span')].filter(
  (pill) => pill.textContent.trim() === 'Connected' && pill.firstElementChild?.getAttribute('aria-hidden') === 'true');
return pills.map((pill) => {
  const dot = pill.firstElementChild;
  const was = dot.hasAttribute('data-pulse-dim');
  dot.removeAttribute('data-pulse-dim');
  const whole = getComputedStyle(dot).backgroundColor;
  dot.setAttribute('data-pulse-dim', '');
  const dimmed = getComputedStyle(dot).backgroundColor;
  dot.toggleAttribute('data-pulse-dim', was);
  return [whole, dimmed];
});
"""


def colour(text):
    """(red, green, blue, alpha) on 0..1 of an rgb(), rgba() or color(srgb …) the engine gives."""
    numbers = [float(n) for n in re.findall(r"[\d.]+", text)]
    alpha = numbers[3] if len(numbers) > 3 else 1.0
    scale = 1 if text.startswith("color(") else 255
    return tuple(n / scale for n in numbers[:3]) + (alpha,)


def expect_half_dimmed(page):
    page.wait_until("the NAS's own pulsing pill beside the header's", lambda: len(page.script(PULSING_DOTS)) == 2)
    dots = page.script(PULSING_DOTS)
    for whole, dimmed in dots:
        (r, g, b, a), (r2, g2, b2, a2) = colour(whole), colour(dimmed)
        expect(a == 1 and abs(a2 - 0.5) < 0.01 and max(abs(r - r2), abs(g - g2), abs(b - b2)) < 0.01,
               f"a dimmed dot is its colour at half strength: {whole} → {dimmed}")


# Drag events as the browser's own rows make them, with one DataTransfer from
# dragstart to drop: WebDriver's pointer actions start no HTML drag here.
DRAG = """
const [source, target] = arguments;
const data = new DataTransfer();
const fire = (element, type) =>
  element.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data }));
fire(source, 'dragstart');
fire(target, 'dragenter');
fire(target, 'dragover');
fire(target, 'drop');
fire(source, 'dragend');
"""


class Nas:
    """What the suite shares between its steps."""

    def __init__(self, page, dsm_port, scratch):
        self.page = page
        self.port = dsm_port
        self.keys = Keyboard()
        self.uploads = os.path.join(scratch, "uploads")
        self.downloads = os.path.join(scratch, "downloads")
        os.makedirs(self.uploads)
        os.makedirs(self.downloads)
        for name, content in UPLOADS.items():
            with open(os.path.join(self.uploads, name), "wb") as out:
                out.write(content)

    # -- pointer and keys

    def actions(self, *sources):
        self.page.session.command("POST", "/actions", {"actions": list(sources)})
        self.page.session.command("DELETE", "/actions")

    def double_click(self, row):
        # A row's own centre is no place the driver points at; its name cell is.
        cell = self.page.script("return arguments[0].cells[0];", row)
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "origin": {ELEMENT_KEY: cell[ELEMENT_KEY]}, "x": 0, "y": 0},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def chord(self, *keys):
        downs = [{"type": "keyDown", "value": key} for key in keys]
        ups = [{"type": "keyUp", "value": key} for key in reversed(keys)]
        self.actions({"type": "key", "id": "keyboard", "actions": downs + ups})

    # -- the browser

    def row(self, name):
        return self.page.find("row", contains(name))

    def rows(self):
        """The names in the listing, in order."""
        return self.page.script("return [...document.querySelectorAll('tbody tr')].map((r) => r.cells[0].innerText.trim());")

    def open_folder(self, name):
        self.double_click(self.row(name))
        self.page.wait_until(f"the folder {name} open", lambda: self.page.script(
            "return document.querySelector('[aria-current=location]')?.textContent === arguments[0];", name))

    def select(self, name):
        cell = self.page.script("return arguments[0].cells[0];", self.row(name))
        self.page.session.command("POST", f"/element/{cell[ELEMENT_KEY]}/click", {})

    def drag(self, source, target):
        self.page.script(DRAG, source, target)

    def code_prompt(self):
        self.page.type("Two-step verification code", NAS_CODE)
        self.page.click("button", "Verify")


def set_up_and_test(nas):
    page = nas.page
    open_tab(page, "NAS")
    page.find("heading", "Remote NAS folder")
    expect(page.value(page.field("DSM port")) == "5001", "a new connection starts at port 5001")
    page.type("Tailscale address", "127.0.0.1")
    page.type("DSM port", str(nas.port))
    page.type("User name", NAS_ACCOUNT)
    page.type("Password", NAS_PASSWORD)
    page.type("Shared folder path", SHARE)
    page.script("window.scrollTo(0, 0);")
    page.screenshot("nas-setup")
    page.click("button", "Test connection")
    nas.code_prompt()
    page.wait_for_text("The connection works and the shared folder is readable.")


def save_and_switch_on(nas):
    page = nas.page
    page.click("button", "Save")
    page.find("button", "Turn off")
    page.find("button", "Connect")
    page.wait_for_text(f"{NAS_ACCOUNT} · port {nas.port} · {SHARE}")
    expect(not page.find_all("textbox", "Password"), "a stored password needs no typing")
    page.screenshot("nas-summary")


def connect_with_code(nas):
    page = nas.page
    page.click("button", "Connect")
    page.field("Two-step verification code")
    page.screenshot("nas-otp")
    nas.code_prompt()
    page.wait_for_text("Connected")
    nas.row("docs")
    nas.row("many")
    expect_half_dimmed(page)


def page_and_sort(nas):
    page = nas.page
    nas.open_folder("many")
    page.wait_for_text(f"{MANY} items")
    page.wait_for_text("1 / 2")
    expect(nas.rows()[0] == "f001.txt" and len(nas.rows()) == 100, f"the first page: {nas.rows()[:3]}")
    page.expect_row_height("the folder listing", nas.row("f001.txt"), COMPACT_ROW)
    page.click("button", "Next")
    page.wait_for_text("2 / 2")
    page.wait_until("the second page", lambda: nas.rows() == [f"f{n:03}.txt" for n in range(101, MANY + 1)])
    page.click("button", contains("Name"))
    page.wait_for_text("1 / 2")
    page.wait_until("names descending", lambda: nas.rows()[:1] == [f"f{MANY:03}.txt"])
    sort = page.script("return document.querySelector('th[aria-sort]')?.getAttribute('aria-sort');")
    expect(sort == "descending", f"the name header says how it sorts: {sort}")
    page.click("button", "Top folder")
    nas.row("docs")


def create_folder(nas):
    page = nas.page
    nas.open_folder("docs")
    page.click("button", "New folder")
    page.type("Folder name", "reports" + ENTER)
    page.wait_for_text("reports created.")
    nas.row("reports")


def upload_two_files(nas):
    page = nas.page
    before = nas.keys.shown_windows()
    page.click("button", "Upload")
    nas.keys.choose_all_files(before, nas.uploads)
    page.wait_for_text("2 files uploaded.")
    nas.row("alpha.txt")
    nas.row("beta.bin")


def rename(nas):
    page = nas.page
    nas.select("alpha.txt")
    page.click("button", "Rename")
    page.type("alpha.txt", "gamma.txt" + ENTER)
    page.wait_for_text("Renamed to gamma.txt.")
    nas.row("gamma.txt")


def move_by_dragging(nas):
    page = nas.page
    nas.drag(nas.row("gamma.txt"), nas.row("reports"))
    page.wait_for_text("1 item moved.")
    page.wait_until("gamma.txt moved away", lambda: "gamma.txt" not in nas.rows())
    nas.open_folder("reports")
    nas.drag(nas.row("gamma.txt"), page.find("button", "docs"))
    page.wait_for_text("This folder is empty.")
    page.click("button", "docs")
    nas.row("gamma.txt")
    nas.select("gamma.txt")
    nas.chord("\ue009", "a")
    page.wait_for_text("3 selected")
    page.screenshot("nas-browser-selection")


def download_and_compare(nas):
    page = nas.page
    nas.select("beta.bin")
    target = os.path.join(nas.downloads, "beta-copy.bin")
    before = nas.keys.shown_windows()
    page.click("button", "Download")
    nas.keys.save_as(before, target)
    page.wait_until("the downloaded file", lambda: os.path.exists(target) and os.path.getsize(target) == len(
        UPLOADS["beta.bin"]))
    with open(target, "rb") as got:
        expect(got.read() == UPLOADS["beta.bin"], "the downloaded bytes are the uploaded ones")


def delete_after_confirmation(nas):
    page = nas.page
    nas.select("gamma.txt")
    panel = ("group", contains("Delete 1 item?"))
    page.click("button", "Delete")
    page.find(*panel)
    press(page, "Escape")
    page.wait_gone(*panel)
    expect_focus(page, "button", "Delete")
    page.click("button", "Delete")
    page.find(*panel)
    expect("gamma.txt" in nas.rows(), "nothing is deleted before the confirmation")
    page.click("button", "Delete for good", within=panel)
    page.wait_for_text("1 item deleted.")
    page.wait_until("gamma.txt gone", lambda: "gamma.txt" not in nas.rows())
    # Nothing is selected for the Delete to act on: the focus goes to the browser, which takes the keys.
    page.wait_until("the focus on the browser", lambda: page.script(
        "return document.activeElement.matches('[tabindex=\"0\"]:has(table)');"))


def switch_off_and_on(nas):
    page = nas.page
    page.click("button", "Turn off")
    page.wait_for_text("The module is off.")
    page.click("button", "Turn on")
    page.find("button", "Connect")


def disconnect(nas):
    page = nas.page
    page.click("button", "Connect")
    nas.code_prompt()
    page.click("button", "Disconnect")
    page.find("button", "Connect")
    page.wait_gone("button", "Disconnect")


def delete_connection(nas):
    page = nas.page
    page.click("button", "Delete connection")
    page.click("button", "Delete for good")
    page.find("heading", "Remote NAS folder")
    expect(page.value(page.field("Tailscale address")) == "", "the form starts empty again")


def run(options):
    files = [f"{SHARE}/many/f{n:03}.txt" for n in range(1, MANY + 1)]
    dsm_flags = ["--account", NAS_ACCOUNT, "--password", NAS_PASSWORD, "--otp", NAS_CODE,
                 *[item for path in [f"{SHARE}/", f"{SHARE}/docs/", f"{SHARE}/many/", *files] for item in ("--add", path)]]
    with program_with_seafile_and_dsm(options, "e2e-nas", ["--admin", ADMIN, "--password", PASSWORD],
                                      dsm_flags) as (program, seafile, dsm, scratch):
        page = Page(program.open(), options.artifacts)
        nas = Nas(page, dsm.url.rsplit(":", 1)[1], scratch)
        steps = [
            ("sign in", lambda: sign_in(page, seafile.url)),
            ("set up and test with a code", set_up_and_test),
            ("save and see it switched on", save_and_switch_on),
            ("sign in with a code", connect_with_code),
            ("page and sort", page_and_sort),
            ("create a folder", create_folder),
            ("upload two files", upload_two_files),
            ("rename", rename),
            ("move by dragging onto a folder and a crumb", move_by_dragging),
            ("download and compare the bytes", download_and_compare),
            ("delete after the confirmation", delete_after_confirmation),
            ("the browser in the longer languages", lambda nas: screenshots_in_languages(nas.page, "nas-browser")),
            ("switch off and on", switch_off_and_on),
            ("disconnect", disconnect),
            ("delete the connection", delete_connection),
            ("the page in the longer languages", lambda nas: screenshots_in_languages(nas.page, "nas-page")),
        ]
        checks = [(name, step if name == "sign in" else (lambda step=step: step(nas))) for name, step in steps]
        return run_checks(checks, flow=True, page=page, name="nas")


if __name__ == "__main__":
    main_guard(run)
