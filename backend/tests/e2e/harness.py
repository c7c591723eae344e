"""Running the real program for an end-to-end suite: WebKitWebDriver, a
session on the program's window, the standalone fake Seafile server, and the
suite runner that reports each check and skips without a display."""

import argparse
import contextlib
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import traceback

from webdriver import Session, WebDriverError

SKIP = 77

# How long the driver, the program and its first screen may take to start on a
# machine whose every core is busy; each wait ends as soon as they are up.
STARTUP_LIMIT = 90


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_driver(log_path, environment=None):
    """WebKitWebDriver on a free local port; the program it starts inherits environment."""
    port = free_port()
    log = open(log_path, "wb")
    driver = subprocess.Popen(["WebKitWebDriver", f"--port={port}", "--host=127.0.0.1"],
                              stdout=log, stderr=subprocess.STDOUT, env=environment)
    deadline = time.time() + STARTUP_LIMIT
    while time.time() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return driver, f"http://127.0.0.1:{port}"
        except OSError:
            time.sleep(0.1)
    driver.kill()
    raise RuntimeError("WebKitWebDriver did not start")


def stop_process(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def open_session(base_url, binary):
    session = Session(base_url, {"webkitgtk:browserOptions": {"binary": binary, "args": ["--automation"]}})
    session.command("POST", "/timeouts", {"script": 120000})
    # The interface's page has loaded once the bridge is there.
    deadline = time.time() + STARTUP_LIMIT
    while time.time() < deadline:
        if session.execute("return typeof window.__TARVANE__ === 'object';"):
            return session
        time.sleep(0.1)
    raise AssertionError("the bridge never appeared in the page")


INVOKE = """
const done = arguments[arguments.length - 1];
window.__TARVANE__.invoke(arguments[0], arguments[1]).then(
  (value) => done({ ok: true, value }),
  (value) => done({ ok: false, value }));
"""


def invoke(session, command, args=None):
    """Calls a command through the page's bridge: {"ok": ..., "value": ...}."""
    return session.execute_async(INVOKE, command, args or {})


def wait_for_interface(session, timeout=None):
    """The built interface has drawn its first screen into #root."""
    deadline = time.time() + (timeout or STARTUP_LIMIT)
    while time.time() < deadline:
        if session.execute("const root = document.getElementById('root');"
                           "return root !== null && root.childElementCount > 0;"):
            return
        time.sleep(0.05)
    raise AssertionError("the interface never rendered into #root")


class FakeServer:
    """A standalone fake server (fake-seafile, fake-dsm): started with its
    flags, ready once it has printed its port and CA file, stopped at the end."""

    def __init__(self, binary, *flags):
        self.process = subprocess.Popen([binary, *flags], stdout=subprocess.PIPE, text=True)
        values = {}
        while len(values) < 2:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError(f"{os.path.basename(binary)} ended before it was ready")
            key, _, value = line.strip().partition("=")
            values[key] = value
        self.url = f"https://127.0.0.1:{values['port']}"
        self.ca_file = values["ca"]

    def stop(self):
        stop_process(self.process)


# The name the Seafile suites know it by.
FakeSeafile = FakeServer


def ca_bundle(folder, *ca_files):
    """One file trusting every given CA, for a program that talks to several fake servers."""
    path = os.path.join(folder, "ca-bundle.pem")
    with open(path, "w") as bundle:
        for ca_file in ca_files:
            with open(ca_file) as part:
                bundle.write(part.read())
    return path


class Program:
    """The program in a fresh data directory, under WebKitWebDriver; the
    environment makes it trust the fake server's CA when one is given."""

    def __init__(self, binary, artifacts, name, ca_file=None):
        self.binary = os.path.abspath(binary)
        self.scratch = tempfile.mkdtemp(prefix=f"{name}-")
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(self.scratch, "data"),
                           XDG_CACHE_HOME=os.path.join(self.scratch, "cache"), NO_COLOR="1")
        if ca_file:
            environment["SSL_CERT_FILE"] = ca_file
        self.environment = environment
        self.artifacts = artifacts
        self.name = name
        self.log_path = os.path.join(artifacts, f"{name}-program.log")
        self.driver, self.base_url = start_driver(self.log_path, environment)
        self.session = None

    @property
    def data_dir(self):
        """Where the program keeps its database."""
        return os.path.join(self.environment["XDG_DATA_HOME"], "ro.tarvane-hub.admin")

    def open(self):
        self.session = open_session(self.base_url, self.binary)
        wait_for_interface(self.session)
        return self.session

    def close(self):
        """Ends the program and its driver; the data directory stays."""
        if self.session is not None:
            self.session.close()
            self.session = None
        stop_process(self.driver)

    def restart(self, between=None):
        """Ends the program, runs between() while it is down, and starts it
        again on the same data directory, logging to a file of its own."""
        self.close()
        if between is not None:
            between()
        self.log_path = os.path.join(self.artifacts, f"{self.name}-restarted-program.log")
        self.driver, self.base_url = start_driver(self.log_path, self.environment)
        return self.open()

    def stop(self):
        self.close()
        shutil.rmtree(self.scratch, ignore_errors=True)


@contextlib.contextmanager
def program_with_seafile_and_dsm(options, name, seafile_flags, dsm_flags):
    """The program (not yet opened) trusting a fake Seafile and a fake DSM server, each started with
    its flags, and a scratch folder; all stopped and removed at the end."""
    seafile = FakeServer(options.fake_seafile, *seafile_flags)
    dsm = FakeServer(options.fake_dsm, *dsm_flags)
    scratch = tempfile.mkdtemp(prefix=f"{name}-")
    program = None
    try:
        program = Program(options.binary, options.artifacts, name,
                          ca_file=ca_bundle(scratch, seafile.ca_file, dsm.ca_file))
        yield program, seafile, dsm, scratch
    finally:
        if program is not None:
            program.stop()
        dsm.stop()
        seafile.stop()
        shutil.rmtree(scratch, ignore_errors=True)


def suite_options():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--fake-seafile")
    parser.add_argument("--fake-dsm")
    options = parser.parse_args()
    options.artifacts = os.path.abspath(options.artifacts)
    os.makedirs(options.artifacts, exist_ok=True)
    return options


def can_run():
    if not os.environ.get("DISPLAY") or shutil.which("WebKitWebDriver") is None:
        print("no display or no WebKitWebDriver: skipped (run under scripts/with-test-services)")
        return False
    return True


def run_checks(checks, flow=False, page=None, name="e2e"):
    """Runs (name, check) pairs in order, each reported; returns the exit status.
    In a flow each check starts where the last ended, so after a failure the
    rest are reported as not run instead of timing out one by one. With a page,
    a failed check leaves a screenshot of the window as it was, and its text
    in the log."""
    passed = failed = 0
    for check_name, check in checks:
        if flow and failed:
            print(f"not run: {check_name}", flush=True)
            continue
        started = time.time()
        try:
            check()
            passed += 1
            print(f"ok: {check_name} ({time.time() - started:.1f} s)", flush=True)
            continue
        except (AssertionError, WebDriverError, KeyError, TypeError) as error:
            print(f"FAILED: {check_name}: {error}", flush=True)
        except Exception:  # noqa: BLE001 - report and go on with the others
            print(f"FAILED: {check_name}:", flush=True)
            traceback.print_exc()
        failed += 1
        if page is not None:
            keep_failure_screenshot(page, f"{name}-failed-{check_name.replace(' ', '-')}")
            print_shown_text(page)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


def keep_failure_screenshot(page, file_name):
    try:
        print(f"  screenshot: {page.capture(file_name)}", flush=True)
    except Exception as error:  # noqa: BLE001 - the window may be gone
        print(f"  no screenshot: {error}", flush=True)


# Enough of the window's text to tell, from a log alone, which screen and rows a failure met.
SHOWN_TEXT_CHARS = 1500


def print_shown_text(page):
    try:
        shown = " ".join(page.script("return document.body.innerText;").split())
    except Exception as error:  # noqa: BLE001 - the window may be gone
        shown = f"(not read: {error})"
    print(f"  window text: {shown[:SHOWN_TEXT_CHARS]}", flush=True)


def main_guard(body):
    """Skips without a display or driver; otherwise runs body(options)."""
    options = suite_options()
    if not can_run():
        sys.exit(SKIP)
    sys.exit(body(options))
