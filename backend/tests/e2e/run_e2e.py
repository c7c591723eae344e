#!/usr/bin/env python3
"""End-to-end checks of the shell: the real program under the test display,
driven through WebKitWebDriver. Exits 77 when there is no display or driver."""

import base64
import http.server
import os
import signal
import subprocess
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import SKIP, can_run, expect, invoke, open_session, start_driver, suite_options  # noqa: E402
from webdriver import WebDriverError  # noqa: E402

ORIGIN = "tarvane://localhost/"


class RecordingServer:
    """A local HTTP server standing in for 'any other origin': it records every
    request, so a test can show that the page never reached it."""

    def __init__(self):
        self.requests = []
        recorder = self.requests

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                recorder.append(self.path)
                body = b"window.foreignScriptRan = true;" if self.path.endswith(".js") else b"<html>foreign</html>"
                self.send_response(200)
                self.send_header("Content-Type", "text/javascript" if self.path.endswith(".js") else "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()


# The refused call names a channel; a burst sent on that channel afterwards
# reaches the page only if the page still holds it.
LONE_SURROGATE = """
const done = arguments[arguments.length - 1];
const received = [];
const onProgress = "__CHANNEL__:" + window.__TARVANE__.createChannel((message) => received.push(message));
const burst = (answer) => window.__TARVANE__.invoke("e2e_channel_burst", { onProgress }).then(
  () => done({ ...answer, received: received.length }));
window.__TARVANE__.invoke("list_profiles", { name: String.fromCharCode(0xd83d), onProgress }).then(
  (value) => burst({ ok: true, value }),
  (value) => burst({ ok: false, value }));
"""


def window_size_after(session, reached, limit=30):
    """The window's rectangle once its size is one that reached() takes, or
    as it stands at the limit."""
    deadline = time.time() + limit
    while True:
        rect = session.command("GET", "/window/rect")
        if reached((rect["width"], rect["height"])) or time.time() > deadline:
            return rect
        time.sleep(0.05)


def test_window(session, artifacts):
    expect(session.execute("return document.title;") == "Tarvane Admin", "page title")
    expect(session.command("GET", "/url").startswith(ORIGIN), "served from the program's own origin")
    rect = session.command("GET", "/window/rect")
    expect((rect["width"], rect["height"]) == (1280, 800), f"opens at 1280x800, got {rect}")
    session.command("POST", "/window/rect", {"width": 600, "height": 400})
    rect = window_size_after(session, lambda size: size != (1280, 800))
    expect(rect["width"] >= 1024 and rect["height"] >= 640, f"cannot shrink below 1024x640, got {rect}")
    session.command("POST", "/window/rect", {"width": 1280, "height": 800})
    window_size_after(session, lambda size: size == (1280, 800))
    png = base64.b64decode(session.command("GET", "/screenshot"))
    with open(os.path.join(artifacts, "shell-main-window.png"), "wb") as out:
        out.write(png)
    expect(session.execute("localStorage.setItem('e2e', 'kept'); return localStorage.getItem('e2e');") == "kept",
           "the page has storage")


# The desktop's large-text setting: the page is drawn at 1.5 times its size.
TEXT_SCALE = "1.5"
PAGE_ROOM = "return [window.innerWidth, window.innerHeight];"


def test_text_scale(binary, artifacts):
    """At the desktop's text scale the window gives the page 1280 x 800 of its own pixels, as much of
    it as the screen holds, and never less than 1024 x 640."""
    environment = dict(os.environ, GDK_DPI_SCALE=TEXT_SCALE)
    driver, base_url = start_driver(os.path.join(artifacts, "e2e-shell-text-scale-program.log"), environment)
    session = None
    try:
        session = open_session(base_url, binary)
        # The test screen is 1920 wide: the whole width fits, the height as much as the screen has.
        width, height = session.execute(PAGE_ROOM)
        expect(width == 1280 and 640 <= height <= 800, f"the page opens 1280 of its own pixels wide: {width} x {height}")
        opened = session.command("GET", "/window/rect")
        session.command("POST", "/window/rect", {"width": 600, "height": 400})
        window_size_after(session, lambda size: size != (opened["width"], opened["height"]))
        width, height = session.execute(PAGE_ROOM)
        expect(width >= 1024 and height >= 640, f"the page keeps 1024 x 640 of its own pixels: {width} x {height}")
    finally:
        if session is not None:
            session.close()
        driver.terminate()
        driver.wait(timeout=10)


def test_calls(session):
    cases = [
        ("plugin:app|version", {"ok": True, "value": "1.2.0"}),
        ("x", {"ok": False, "value": "Command x not found"}),
        ("List_profiles", {"ok": False, "value": "Command List_profiles not found"}),
        ("plugin:window|set_title", {"ok": False, "value": "Command plugin:window|set_title not allowed by ACL"}),
        ("plugin:dialog|message", {"ok": False, "value": "Command plugin:dialog|message not allowed by ACL"}),
        ("plugin:process|exit", {"ok": False, "value": "Command plugin:process|exit not allowed by ACL"}),
    ]
    for command, expected in cases:
        got = invoke(session, command, {"title": "x"})
        expect(got == expected, f"{command}: expected {expected}, got {got}")
    got = invoke(session, "plugin:dialog|open", {"options": 5})
    expect(got == {"ok": False, "value": "invalid args `options` for command `plugin:dialog|open`: expected an object"},
           f"dialog options are checked: {got}")
    # Half of a surrogate pair makes the call's text unreadable; the call is
    # still answered, with a refusal that ends the channel it names.
    got = session.execute_async(LONE_SURROGATE)
    expect(got == {"ok": False, "value": "Call could not be read: not valid JSON", "received": 0},
           f"a call holding a lone surrogate is refused and its channel let go: {got}")


BURST = """
const done = arguments[arguments.length - 1];
const received = [];
const id = window.__TARVANE__.createChannel((message) => received.push(message));
window.__TARVANE__.invoke("e2e_channel_burst", { onProgress: "__CHANNEL__:" + id }).then(
  (value) => done({ ok: true, value, received }),
  (value) => done({ ok: false, value, received }));
"""


def test_channel_order(session):
    result = session.execute_async(BURST)
    expect(result["ok"] and result["value"] == 1000, f"burst reply: {result['value']}")
    seqs = [message["seq"] for message in result["received"]]
    expect(seqs == list(range(1000)), f"1000 messages once each in order; got {len(seqs)}, first wrong at "
           f"{next((i for i, s in enumerate(seqs) if s != i), None)}")
    threads = {message["thread"] for message in result["received"]}
    expect(threads == set(range(8)), f"sent from eight threads, got {threads}")
    refused = invoke(session, "e2e_channel_burst", {"onProgress": "nope"})
    expect(refused == {"ok": False, "value": "invalid channel value `nope`, expected a string in the "
                       "`__CHANNEL__:ID` format"}, f"bad channel text: {refused}")


POLICY = """
const done = arguments[arguments.length - 1];
const foreign = arguments[0];
const outcome = {};
const settle = (element, key) => new Promise((resolve) => {
  element.addEventListener("load", () => { outcome[key] = "loaded"; resolve(); });
  element.addEventListener("error", () => { outcome[key] = "blocked"; resolve(); });
  setTimeout(() => { outcome[key] = outcome[key] || "timeout"; resolve(); }, 60000);
});
const dataImage = document.createElement("img");
const remoteImage = document.createElement("img");
const script = document.createElement("script");
const waits = [settle(dataImage, "dataImage"), settle(remoteImage, "remoteImage"), settle(script, "foreignScript")];
dataImage.src = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
remoteImage.src = foreign + "/pixel.png";
script.src = foreign + "/foreign.js";
const styled = document.createElement("div");
styled.setAttribute("style", "width: 123px; height: 7px");
document.body.append(dataImage, remoteImage, script, styled);
Promise.all(waits).then(() => {
  outcome.dataImageWidth = dataImage.naturalWidth;
  outcome.styledWidth = styled.getBoundingClientRect().width;
  outcome.foreignScriptRan = window.foreignScriptRan === true;
  done(outcome);
});
"""


def test_policy(session, foreign):
    outcome = session.execute_async(POLICY, foreign.url)
    expect(outcome["dataImage"] == "loaded" and outcome["dataImageWidth"] == 1, f"data-URL image shows: {outcome}")
    expect(outcome["remoteImage"] == "blocked", f"remote image blocked: {outcome}")
    expect(outcome["foreignScript"] == "blocked" and not outcome["foreignScriptRan"], f"foreign script: {outcome}")
    expect(outcome["styledWidth"] == 123, f"style attribute applies: {outcome}")
    expect(foreign.requests == [], f"nothing reached the other origin: {foreign.requests}")


FORGED = """
const done = arguments[arguments.length - 1];
window.webkit.messageHandlers.tarvane.postMessage(
  JSON.stringify({ id: 999999, command: "plugin:app|version", args: {} }));
setTimeout(() => done(true), 500);
"""


def test_foreign_callers(session, foreign, driver_log):
    # A caller without the bridge (what another origin has at most) gets
    # nothing: the call is refused before routing.
    session.execute_async(FORGED)
    deadline = time.time() + 60
    while time.time() < deadline:
        with open(driver_log, "rb") as log:
            if "a hívás nem a híd felől érkezett".encode() in log.read():
                break
        time.sleep(0.1)
    else:
        raise AssertionError("the forged call was not refused")
    # Navigating off the origin is refused: the interface stays, also when a
    # dropped file would open it.
    for target in (foreign.url + "/elsewhere", "file:///etc/hostname"):
        session.execute("window.location.href = arguments[0];", target)
        # A refused navigation leaves no trace to wait for: this is the time an
        # allowed one would have to leave the origin.
        time.sleep(1)
        expect(session.command("GET", "/url").startswith(ORIGIN), f"navigation to {target} was refused")
    expect(foreign.requests == [], f"the other origin was never loaded: {foreign.requests}")
    expect(invoke(session, "plugin:app|version") == {"ok": True, "value": "1.2.0"}, "the page still works")


def program_pids(binary):
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/exe") == binary:
                    pids.append(int(entry))
            except OSError:
                pass
    return pids


def test_close_and_storage(session, base_url, binary):
    """Closing the window ends the program; the page's storage outlives it."""
    session.close()
    deadline = time.time() + 60
    while program_pids(binary) and time.time() < deadline:
        time.sleep(0.1)
    expect(not program_pids(binary), "closing the window ended the program")
    again = open_session(base_url, binary)
    try:
        expect(again.execute("return localStorage.getItem('e2e');") == "kept", "local storage survived a restart")
    finally:
        again.close()


def test_restart(base_url, binary, driver_log):
    """The restart operation starts the program anew in the same process."""
    def starts():
        with open(driver_log, "rb") as log:
            return log.read().count("Tarvane Admin v1.2.0 indul".encode())
    session = open_session(base_url, binary)
    before = starts()
    pids = program_pids(binary)
    try:
        session.execute("window.__TARVANE__.invoke('plugin:process|restart', {}); return true;")
    except WebDriverError:
        pass  # the page may be gone before the driver hears back
    deadline = time.time() + 90
    while starts() == before and time.time() < deadline:
        time.sleep(0.1)
    try:
        expect(starts() == before + 1, "the program started again")
        expect(program_pids(binary) == pids, "in the same process")
    finally:
        # The driver lost this session with the old page; end the program.
        for pid in program_pids(binary):
            os.kill(pid, signal.SIGTERM)


def test_fatal_setup(binary, scratch):
    """A file where the data directory belongs ends start-up with status 101."""
    data_home = os.path.join(scratch, "blocked-data")
    os.makedirs(data_home, exist_ok=True)
    with open(os.path.join(data_home, "ro.tarvane-hub.admin"), "w") as blocker:
        blocker.write("not a directory")
    environment = dict(os.environ, XDG_DATA_HOME=data_home, NO_COLOR="1")
    # Files, not pipes: helper processes that outlive the program may keep a
    # pipe open.
    stderr_path = os.path.join(scratch, "fatal-setup.stderr")
    with open(stderr_path, "wb") as stderr, open(os.devnull, "wb") as stdout:
        run = subprocess.run([binary], env=environment, stdout=stdout, stderr=stderr, timeout=60)
    expect(run.returncode == 101, f"exit status 101, got {run.returncode}")
    with open(stderr_path, "rb") as stderr:
        lines = stderr.read().decode(errors="replace").splitlines()
    # Libraries of the window may write their own lines beside ours.
    expect(any(line.startswith("Failed to setup app: error encountered during setup hook: ") for line in lines),
           f"fatal message on standard error, got {lines!r}")


def main():
    options = suite_options()
    if not can_run():
        return SKIP
    driver_log = os.path.join(options.artifacts, "e2e-shell-program.log")
    driver, base_url = start_driver(driver_log)
    foreign = RecordingServer()
    tests = [
        ("window", lambda s: test_window(s, options.artifacts)),
        ("calls", test_calls),
        ("channel order", test_channel_order),
        ("policy", lambda s: test_policy(s, foreign)),
        ("foreign callers", lambda s: test_foreign_callers(s, foreign, driver_log)),
    ]
    passed = failed = 0
    try:
        test_fatal_setup(os.path.abspath(options.binary), options.artifacts)
        passed += 1
        print("ok: fatal set-up")
    except (AssertionError, subprocess.TimeoutExpired) as error:
        failed += 1
        print(f"FAILED: fatal set-up: {error}")
    try:
        test_text_scale(os.path.abspath(options.binary), options.artifacts)
        passed += 1
        print("ok: text scale")
    except (AssertionError, WebDriverError, KeyError, TypeError) as error:
        failed += 1
        print(f"FAILED: text scale: {error}")
    session = None
    try:
        binary = os.path.abspath(options.binary)
        session = open_session(base_url, binary)
        tests.append(("close and storage", lambda s: test_close_and_storage(s, base_url, binary)))
        tests.append(("restart", lambda s: test_restart(base_url, binary, driver_log)))
        for name, test in tests:
            try:
                test(session)
                passed += 1
                print(f"ok: {name}")
            except (AssertionError, WebDriverError, KeyError, TypeError) as error:
                failed += 1
                print(f"FAILED: {name}: {error}")
    except Exception:  # the session itself did not start
        traceback.print_exc()
        failed += 1
    finally:
        if session is not None:
            session.close()
        foreign.stop()
        driver.terminate()
        try:
            driver.wait(timeout=10)
        except subprocess.TimeoutExpired:
            driver.kill()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
