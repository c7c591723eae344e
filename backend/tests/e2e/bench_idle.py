#!/usr/bin/env python3
"""The window at rest: the real program with its own page settings (no
compositing, no DMA-BUF renderer) on a display server of its own, each screen
left alone while the CPU time of the program's processes and of the display
server is read from /proc. Run by hand, never by ctest, after a build:

    bash scripts/with-test-services cmake --build build --target bench_idle

(or `bash scripts/with-test-services python3 backend/tests/e2e/bench_idle.py
--build build [--seconds 30] [--states rest,unfocused,hidden]
[--screen Users --screen "NAS, signed in"]`).

The screens: the signed-in shell on each tab, the NAS page signed in to the
fake DSM server (its pulsing "online" pill over the folder's listing), and the
connection list. Each is left alone for the given time in each state: at rest
(the window shown and holding the input focus), unfocused (shown, the focus
on the display's root) and hidden (the window unmapped, as a window manager
minimizes it). For each it prints the share of one core that the program
(its window process), its web and network processes and the display server
took, with the goals beside the whole; the CPU time of our own processes is
what counts, so the figures hold on a machine busy with other work. The last
line is the whole as JSON."""

import argparse
import ctypes
import json
import os
import select
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import ADMIN, PASSWORD, open_tab, sign_in  # noqa: E402
from harness import can_run, program_with_seafile_and_dsm, stop_process  # noqa: E402
from page import Page  # noqa: E402
from processes import PROGRAM_RENDERING, cpu_seconds, descendants  # noqa: E402

WINDOW_TITLE = b"Tarvane Admin"
REST_GOAL_PERCENT = 1.0
HIDDEN_GOAL_PERCENT = 0.2
# Before the readings of a screen, once its loads have ended: what they set going
# (drawing the rows, collecting the garbage) dies down. Before each reading: the
# window takes in its new state.
SCREEN_SETTLE_S = 10
STATE_SETTLE_S = 3
TABS = ["Server details", "Users", "Groups", "Libraries", "Shares", "System library"]
# Something on every tab: libraries with shares and links, the server's figures and devices.
SEAFILE_CONTENT = ("--libraries", "--shares", "--dashboard")
NAS_ACCOUNT = "nasadmin"
NAS_PASSWORD = "nas pass"
NAS_CODE = "246810"
NAS_SHARE = "/share"

# The program's process names as the kernel keeps them (15 characters).
PROCESS_GROUPS = {"WebKitWebProces": "web", "WebKitNetworkPr": "network"}

# Done once no loading mark is left in the page: busy regions, spinners, progress bars.
LOADED = """
return !document.querySelector('[aria-busy="true"], [role="progressbar"], .animate-spin');
"""
# What still runs once the page is at rest, to read beside the figures.
PAGE_STATE = """
const running = document.getAnimations().filter((a) => a.playState === 'running');
const active = document.activeElement;
return { visibility: document.visibilityState, focused: document.hasFocus(), animations: running.length,
         focus: active === document.body ? 'body' : `${active.tagName.toLowerCase()} ${active.getAttribute('aria-label') || active.id || ''}` };
"""


class Display:
    """An Xvfb of the bench's own, so its CPU time is the window's alone, and
    the calls on it that a window manager would make: focus, unmap, map."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        # The number comes once the server listens, ended by a newline; the pipe stays open while the
        # server runs, which may fail on a closed one.
        self.number_pipe = read
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read], [], [], 30)
            part = os.read(read, 64) if ready else b""
            if not part:
                stop_process(self.process)
                raise RuntimeError("Xvfb did not start")
            number += part
        number = number.decode().strip()
        self.name = f":{number}"
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XDefaultRootWindow", "XFlush", "XSync", "XCloseDisplay"):
            getattr(self.x, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync" else [])
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 3 + [ctypes.c_void_p]
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        for name in ("XMapWindow", "XUnmapWindow"):
            getattr(self.x, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.connection = None

    def open(self):
        self.connection = self.x.XOpenDisplay(self.name.encode())
        if not self.connection:
            raise RuntimeError(f"display {self.name} cannot be opened")

    def window(self):
        """The program's top-level window, by its title."""
        root = self.x.XDefaultRootWindow(self.connection)
        parent, root_out, kids, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p(), ctypes.c_uint()
        self.x.XQueryTree(self.connection, root, ctypes.byref(root_out), ctypes.byref(parent), ctypes.byref(kids),
                          ctypes.byref(count))
        found = None
        windows = ctypes.cast(kids, ctypes.POINTER(ctypes.c_ulong))
        for index in range(count.value):
            name = ctypes.c_char_p()
            if self.x.XFetchName(self.connection, windows[index], ctypes.byref(name)) and name.value:
                if name.value == WINDOW_TITLE:
                    found = windows[index]
                self.x.XFree(name)
        if kids:
            self.x.XFree(kids)
        if found is None:
            raise RuntimeError("the program's window is not on the display")
        return found

    def focus(self, window):
        # RevertToParent, CurrentTime.
        self.x.XSetInputFocus(self.connection, window, 2, 0)
        self.x.XSync(self.connection, 0)

    def unfocus(self):
        # None: no window holds the focus (PointerRoot would give it to the window under the pointer).
        self.x.XSetInputFocus(self.connection, 0, 0, 0)
        self.x.XSync(self.connection, 0)

    def hide(self, window):
        self.x.XUnmapWindow(self.connection, window)
        self.x.XSync(self.connection, 0)

    def show(self, window):
        self.x.XMapWindow(self.connection, window)
        self.x.XSync(self.connection, 0)

    def close(self):
        if self.connection:
            self.x.XCloseDisplay(self.connection)
        stop_process(self.process)
        os.close(self.number_pipe)


def cpu_by_part(program, display):
    """CPU seconds so far of each part: the window process, web, network, the display server."""
    parts = {"program": 0.0, "web": 0.0, "network": 0.0, "display": cpu_seconds(display.process.pid) or 0.0}
    for pid, name in descendants(program.driver.pid):
        part = PROCESS_GROUPS.get(name, "program")
        parts[part] += cpu_seconds(pid) or 0.0
    return parts


def load_average():
    with open("/proc/loadavg") as load:
        return " ".join(load.read().split()[:3])


class Bench:
    def __init__(self, program, page, display, seconds, states, screens):
        self.program = program
        self.screens = screens
        self.page = page
        self.display = display
        self.seconds = seconds
        self.states = states
        self.window = display.window()
        self.results = []

    def enter(self, state):
        if state == "hidden":
            self.display.hide(self.window)
        elif state == "unfocused":
            self.display.unfocus()
        else:
            self.display.focus(self.window)

    def leave(self, state):
        if state == "hidden":
            self.display.show(self.window)
        self.display.focus(self.window)

    def measure(self, screen):
        if self.screens and screen not in self.screens:
            return
        self.page.wait_until("the screen loaded", lambda: self.page.script(LOADED), 120)
        time.sleep(SCREEN_SETTLE_S)
        for state in self.states:
            self.enter(state)
            time.sleep(STATE_SETTLE_S)
            # Read while the window is in its state; the script runs before the reading starts.
            seen = self.page.script(PAGE_STATE)
            before, started = cpu_by_part(self.program, self.display), time.monotonic()
            time.sleep(self.seconds)
            after, elapsed = cpu_by_part(self.program, self.display), time.monotonic() - started
            self.leave(state)
            percent = {part: 100 * (after[part] - before[part]) / elapsed for part in before}
            whole = sum(percent.values())
            goal = HIDDEN_GOAL_PERCENT if state == "hidden" else REST_GOAL_PERCENT
            result = {"screen": screen, "state": state, "percent": {k: round(v, 2) for k, v in percent.items()},
                      "whole": round(whole, 2), "goal": goal, "ok": whole <= goal, "page": seen,
                      "load": load_average()}
            self.results.append(result)
            parts = ", ".join(f"{part} {value:.2f}" for part, value in percent.items())
            print(f"  {screen:<22} {state:<9} {whole:5.2f} % of a core (goal {goal}) {'ok' if result['ok'] else 'MISSED'};"
                  f" {parts}; page {seen['visibility']}, focused {seen['focused']}, {seen['animations']} running"
                  f" animations, focus on {seen['focus']}; load {result['load']}", flush=True)
            time.sleep(1)


def connect_nas(page, dsm_port):
    open_tab(page, "NAS")
    page.type("Tailscale address", "127.0.0.1")
    page.type("DSM port", str(dsm_port))
    page.type("User name", NAS_ACCOUNT)
    page.type("Password", NAS_PASSWORD)
    page.type("Shared folder path", NAS_SHARE)
    page.click("button", "Save")
    page.click("button", "Connect")
    page.type("Two-step verification code", NAS_CODE)
    page.click("button", "Verify")
    page.find("button", "Disconnect")


def run(options, display):
    seafile_flags = ["--admin", ADMIN, "--password", PASSWORD, *SEAFILE_CONTENT]
    dsm_flags = ["--account", NAS_ACCOUNT, "--password", NAS_PASSWORD, "--otp", NAS_CODE,
                 "--add", f"{NAS_SHARE}/", "--add", f"{NAS_SHARE}/docs/", "--add", f"{NAS_SHARE}/notes.txt"]
    with program_with_seafile_and_dsm(options, "bench-idle", seafile_flags, dsm_flags) as (program, seafile, dsm, _):
        page = Page(program.open(), options.artifacts, timeout=120)
        display.open()
        bench = Bench(program, page, display, options.seconds, options.states, options.screens)
        sign_in(page, seafile.url)
        for tab in TABS:
            open_tab(page, tab)
            bench.measure(tab)
        connect_nas(page, dsm.url.rsplit(":", 1)[1])
        bench.measure("NAS, signed in")
        page.click("button", "Back to connections")
        page.find("heading", "Connections")
        bench.measure("connection list")
        return bench.results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the CMake build folder")
    parser.add_argument("--artifacts", help="where the program logs go (default: <build>/bench-artifacts)")
    parser.add_argument("--seconds", type=float, default=30, help="how long each screen is left alone in each state")
    parser.add_argument("--states", default="rest,hidden", help="of rest, unfocused, hidden; comma-separated")
    parser.add_argument("--screen", action="append", dest="screens", default=[],
                        help="only this screen, by the name printed (again for more); default all")
    options = parser.parse_args()
    options.states = options.states.split(",")
    options.binary = os.path.join(options.build, "tests", "e2e", "tarvane-admin-e2e")
    options.fake_seafile = os.path.join(options.build, "tests", "fake-seafile")
    options.fake_dsm = os.path.join(options.build, "tests", "fake-dsm")
    options.artifacts = os.path.abspath(options.artifacts or os.path.join(options.build, "bench-artifacts"))
    os.makedirs(options.artifacts, exist_ok=True)
    display = Display()
    try:
        # The program takes its display and page settings from the environment when it starts.
        os.environ.update(PROGRAM_RENDERING, DISPLAY=display.name)
        if not can_run():
            return 77
        figures = {"load_before": load_average()}
        print(f"load average before: {figures['load_before']}", flush=True)
        figures["results"] = run(options, display)
        figures["load_after"] = load_average()
        print(f"load average after: {figures['load_after']}")
        print("FIGURES " + json.dumps(figures))
        return 0 if all(result["ok"] for result in figures["results"]) else 1
    finally:
        display.close()


if __name__ == "__main__":
    sys.exit(main())
