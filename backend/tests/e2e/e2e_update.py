#!/usr/bin/env python3
"""The self-update in the real window. A scratch user (its own HOME and XDG
folders) has this version installed by its own update package; the fake
release server serves the next version, made by the same release step with a
key made for the run. The user sees the update, reads its notes, downloads it
with progress and restarts into the next version, which finds the data of the
one before. Before that, a package whose signature does not match, an
installer that fails, an endless manifest and an endless package, and a full
disk each leave the installed version running; the update itself installs
with the program's TMPDIR on a noexec file system crowded with the folders
the package's unpacker would use. After it, the older signed package served
under a newer version is refused. The programs are the program itself with
updater settings taken from this suite's environment
(tests/e2e/update_settings.cpp). The program runs in a mount namespace of
its own, where the suite mounts the noexec and the full file systems; where
the kernel refuses one, those two checks say so and are skipped."""

import argparse
import base64
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import PASSWORD, PROFILE, ADMIN, sign_in  # noqa: E402
from harness import (STARTUP_LIMIT, SKIP, FakeServer, ca_bundle, can_run, expect, free_port,  # noqa: E402
                     run_checks, stop_process, wait_for_interface)
from page import Page, contains  # noqa: E402
from webdriver import Session, WebDriverError  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
MAKE_RELEASE = os.path.join(ROOT, "scripts", "make-release")
INSTALLER_ARGS = ["/VERYSILENT", "/NORESTART"]
NOTES = {
    "en": "**Faster** start.\n\n- Lists load sooner\n- The header shows the version",
    "hu": "**Gyorsabb** indulás.",
}

# Every status text the page shows from the moment this runs, in order.
RECORD_STATUSES = """
window.__statuses = [];
const seen = () => document.querySelectorAll('[role=status]').forEach((element) => {
  const text = element.innerText.trim();
  if (text && window.__statuses[window.__statuses.length - 1] !== text) window.__statuses.push(text);
});
new MutationObserver(seen).observe(document.body, { subtree: true, childList: true, characterData: true });
"""


def options():
    parser = argparse.ArgumentParser()
    for flag in ("--binary", "--fake-seafile", "--artifacts", "--current", "--next", "--next-version",
                 "--fake-release-server", "--build-dir"):
        parser.add_argument(flag, required=flag != "--binary")
    parsed = parser.parse_args()
    parsed.artifacts = os.path.abspath(parsed.artifacts)
    os.makedirs(parsed.artifacts, exist_ok=True)
    return parsed


class ScratchUser:
    """A home of its own with the XDG folders in it, the keyring of the test
    services, and the release server and key of this run."""

    def __init__(self, scratch, ca_file, endpoint, public_key):
        self.home = os.path.join(scratch, "home")
        os.makedirs(self.home)
        self.environment = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                                XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                                XDG_CONFIG_HOME=os.path.join(self.home, ".config"), NO_COLOR="1",
                                SSL_CERT_FILE=ca_file, TARVANE_UPDATER_ENDPOINT=endpoint,
                                TARVANE_UPDATER_PUBKEY=public_key)
        self.launcher = os.path.join(self.home, ".local", "bin", "tarvane-admin")
        self.database = os.path.join(self.environment["XDG_DATA_HOME"], "ro.tarvane-hub.admin", "tarvane-admin.db")

    def installed_version(self):
        """The version folder the launcher starts: the one "current" names."""
        return os.path.basename(os.path.realpath(os.path.join(self.home, ".local", "lib", "tarvane-admin", "current")))

    def data(self):
        """The rows of the profiles and of the audit, read beside the running program."""
        with sqlite3.connect(f"file:{self.database}?mode=ro", uri=True) as db:
            return {table: db.execute(f"SELECT * FROM {table} ORDER BY 1").fetchall()
                    for table in ("profiles", "bulk_runs", "bulk_steps")}


def mount_namespace_refusal():
    """Why this machine gives no mount namespace of our own, or None."""
    try:
        probe = subprocess.run(["unshare", "-m", "--propagation", "private", "true"], capture_output=True, text=True,
                               timeout=30)
    except FileNotFoundError:
        return "unshare is missing"
    return None if probe.returncode == 0 else (probe.stderr.strip() or f"unshare exits {probe.returncode}")


class RunningProgram:
    """The installed program started as the desktop would, through its
    launcher, with its web inspector on a port of its own; a driver attaches
    to it there, again after it has restarted itself in the same process.
    With `own_mounts` it runs in a mount namespace of its own (unshare execs
    the launcher, so the process is the same)."""

    def __init__(self, user, artifacts, own_mounts):
        self.port = free_port()
        self.artifacts = artifacts
        environment = dict(user.environment, WEBKIT_INSPECTOR_SERVER=f"127.0.0.1:{self.port}")
        self.log = open(os.path.join(artifacts, "e2e-update-program.log"), "wb")
        namespace = ["unshare", "-m", "--propagation", "private", "--"] if own_mounts else []
        self.process = subprocess.Popen([*namespace, user.launcher, "--automation"], env=environment,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.driver = None
        self.session = None

    def executable(self):
        return os.path.realpath(f"/proc/{self.process.pid}/exe")

    def in_mounts(self, *command):
        """Runs a command in the program's mount namespace; gives its output."""
        return subprocess.run(["nsenter", "-t", str(self.process.pid), "-m", "--", *command], check=True,
                              capture_output=True, text=True).stdout

    def peak_memory_mib(self):
        """The program's peak resident memory so far (VmHWM)."""
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        raise AssertionError("no VmHWM")

    def attach(self):
        self.detach()
        driver_port = free_port()
        log = open(os.path.join(self.artifacts, "e2e-update-driver.log"), "ab")
        self.driver = subprocess.Popen(["WebKitWebDriver", f"--port={driver_port}", "--host=127.0.0.1",
                                        f"--target=127.0.0.1:{self.port}"], stdout=log, stderr=subprocess.STDOUT)
        deadline = time.time() + STARTUP_LIMIT
        while True:
            try:
                self.session = Session(f"http://127.0.0.1:{driver_port}", {})
                break
            except (OSError, WebDriverError):
                if time.time() > deadline:
                    raise
                time.sleep(0.2)
        self.session.command("POST", "/timeouts", {"script": 120000})
        wait_for_interface(self.session)
        return Page(self.session, self.artifacts)

    def detach(self):
        if self.session is not None:
            self.session.close()
            self.session = None
        if self.driver is not None:
            stop_process(self.driver)
            self.driver = None

    def stop(self):
        self.detach()
        if self.process.poll() is None:
            stop_process(self.process)
        self.log.close()


class Releases:
    """The run's key pair and the folder the release server serves."""

    def __init__(self, scratch, build_dir, base_url):
        self.scratch = scratch
        self.build_dir = build_dir
        self.base_url = base_url
        self.served = os.path.join(scratch, "served", "tarvane-admin")
        os.makedirs(self.served)
        self.secret_key = os.path.join(scratch, "release.key")
        public_key = os.path.join(scratch, "release.pub")
        subprocess.run(["minisign", "-G", "-W", "-p", public_key, "-s", self.secret_key], check=True,
                       stdout=subprocess.DEVNULL)
        with open(public_key, "rb") as key:
            self.public_key = base64.b64encode(key.read()).decode()
        self.notes = os.path.join(scratch, "notes")
        os.makedirs(self.notes)
        for code, text in NOTES.items():
            with open(os.path.join(self.notes, f"{code}.md"), "w") as out:
                out.write(text)

    def make(self, program, version=None):
        """The release step's package and manifest of `program`, as `version`
        or the version of version.json; gives the manifest and the package."""
        out = os.path.join(self.scratch, f"release-{os.path.basename(program)}")
        raised = ["--version", version] if version else []
        subprocess.run([sys.executable, MAKE_RELEASE, "--build-dir", self.build_dir, "--secret-key",
                        self.secret_key, "--notes", self.notes, "--out", out, "--base-url", self.base_url,
                        "--program", program, *raised], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(out, "latest.json")) as manifest:
            manifest = json.load(manifest)
        return manifest, os.path.join(out, manifest["url"].rpartition("/")[2])

    def endless(self, name, on):
        """Makes the server answer `name` with a body that never ends, or not."""
        marker = os.path.join(self.served, name + ".endless")
        if on:
            open(marker, "w").close()
        elif os.path.exists(marker):
            os.remove(marker)

    def serve(self, manifest, package_path=None, content=None):
        """Puts a release on the server: its manifest, and its package from a
        file or as given bytes."""
        name = manifest["url"].rpartition("/")[2]
        if content is None:
            shutil.copyfile(package_path, os.path.join(self.served, name))
        else:
            with open(os.path.join(self.served, name), "wb") as out:
                out.write(content)
        with open(os.path.join(self.served, "latest.json"), "w") as out:
            json.dump(manifest, out)

    def sign(self, path, version):
        """The manifest's form of a signature made with the run's key, its
        trusted comment naming `version` as the release step's does."""
        subprocess.run(["minisign", "-S", "-s", self.secret_key, "-m", path, "-t", f"tarvane-admin {version}"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(path + ".minisig", "rb") as signature:
            return base64.b64encode(signature.read()).decode()


def install_silently(package, user, record):
    """Runs an update package as the updater does; gives its exit status and output."""
    run = subprocess.run([package, *INSTALLER_ARGS], env=user.environment, capture_output=True, text=True,
                         timeout=300)
    with open(record, "a") as out:
        out.write(f"$ HOME={user.home} {os.path.basename(package)} {' '.join(INSTALLER_ARGS)}\n"
                  f"{run.stdout}{run.stderr}exit status {run.returncode}\n")
    return run.returncode, run.stdout + run.stderr


def offer_and_download(page, version):
    """From the offered update, through its notes, to the downloaded package."""
    page.click("button", f"Update to {version}")
    page.wait_for_text(f"What's new in {version}")
    page.wait_for_text("Lists load sooner")
    expect(page.script("return [...document.querySelectorAll('strong')].some((e) => e.innerText === 'Faster');"),
           "the notes' bold mark-up is shown bold")
    page.script(RECORD_STATUSES)
    page.click("button", "Download")


def check_by_hand(page, running_version):
    page.click("button", f"Check for updates, v{running_version}")


def failure_shown(page):
    """The update failure line's text, printed for the record."""
    text = page.text(page.find("alert", contains("Update check failed ")))
    print(f"  shown: {text}", flush=True)
    return text


def patch_above(version):
    major, minor, patch = version.split("-")[0].split("+")[0].split(".")
    return f"{major}.{minor}.{int(patch) + 1}"


def main(options):
    scratch = tempfile.mkdtemp(prefix="e2e-update-")
    servers = []
    program = None
    current_version = None
    try:
        seafile = FakeServer(options.fake_seafile, "--admin", ADMIN, "--password", PASSWORD)
        servers.append(seafile)
        served = os.path.join(scratch, "served")
        os.makedirs(served)
        release_server = FakeServer(options.fake_release_server, "--root", served)
        servers.append(release_server)
        releases = Releases(scratch, options.build_dir, release_server.url + "/tarvane-admin")
        user = ScratchUser(scratch, ca_bundle(scratch, seafile.ca_file, release_server.ca_file),
                           release_server.url + "/tarvane-admin/latest.json", releases.public_key)
        mounts_refused = mount_namespace_refusal()
        # The program's own TMPDIR, where a noexec file system goes.
        temporary = os.path.join(scratch, "tmp")
        os.makedirs(temporary)
        user.environment["TMPDIR"] = temporary
        update_folders = os.path.join(user.environment["XDG_CACHE_HOME"], "tarvane-admin")

        def leftovers():
            return os.listdir(update_folders) if os.path.isdir(update_folders) else []
        install_record = os.path.join(options.artifacts, "e2e-update-install.txt")
        if os.path.exists(install_record):
            os.remove(install_record)
        state = {}

        def install_current():
            nonlocal current_version
            manifest, package = releases.make(options.current)
            state["current"], state["current_package"] = manifest, package
            current_version = manifest["version"]
            status, output = install_silently(package, user, install_record)
            expect(status == 0 and output == "", f"a silent install says nothing and ends 0: {status} {output!r}")
            expect(user.installed_version() == current_version, f"the launcher starts {user.installed_version()}")
            # Run again over itself, it changes nothing and still succeeds.
            expect(install_silently(package, user, install_record)[0] == 0, "a second install succeeds")
            state["next"], state["next_package"] = releases.make(options.next, options.next_version)

        def start_and_sign_in():
            nonlocal program
            # Offered from the start: a package that is not the one signed.
            with open(state["next_package"], "rb") as package:
                releases.serve(state["next"], content=package.read() + b"\0")
            program = RunningProgram(user, options.artifacts, own_mounts=mounts_refused is None)
            state["page"] = page = program.attach()
            sign_in(page, seafile.url)
            page.wait_for_text(f"v{current_version}")

        def bad_signature():
            page = state["page"]
            offer_and_download(page, options.next_version)
            shown = failure_shown(page)
            expect("aláírása érvénytelen" in shown, f"the signature is what failed: {shown}")
            expect_current_running()

        def failing_installer():
            page = state["page"]
            failing = os.path.join(scratch, "failing-setup")
            with open(failing, "w") as out:
                out.write("#!/bin/sh\necho 'no room for the new version' >&2\nexit 1\n")
            manifest = dict(state["next"], signature=releases.sign(failing, options.next_version))
            with open(failing, "rb") as package:
                releases.serve(manifest, content=package.read())
            check_by_hand(page, current_version)
            offer_and_download(page, options.next_version)
            page.find("button", "Restart now")
            page.click("button", "Restart now")
            shown = failure_shown(page)
            expect(shown.endswith("a telepítő kilépési kódja 1: no room for the new version"),
                   f"the failure says so: {shown}")
            expect_current_running()

        def endless_bodies():
            page = state["page"]
            releases.serve(state["next"], state["next_package"])
            before = program.peak_memory_mib()
            releases.endless("latest.json", True)
            check_by_hand(page, current_version)
            shown = failure_shown(page)
            expect(shown.endswith("a kiadási leírás túl nagy: több mint 65536 bájt"), f"the manifest is refused: {shown}")
            releases.endless("latest.json", False)
            after_manifest = program.peak_memory_mib()
            releases.endless(state["next"]["url"].rpartition("/")[2], True)
            check_by_hand(page, current_version)
            offer_and_download(page, options.next_version)
            shown = failure_shown(page)
            expect(shown.endswith("a frissítőcsomag túl nagy: több mint 256 MiB"), f"the package is refused: {shown}")
            releases.endless(state["next"]["url"].rpartition("/")[2], False)
            after_package = program.peak_memory_mib()
            print(f"  program's peak memory (VmHWM): {before:.0f} MiB before, {after_manifest:.0f} MiB after the "
                  f"endless manifest, {after_package:.0f} MiB after the endless package (256 MiB received)", flush=True)
            expect(after_package - before < 64, "the memory stays bounded while the package comes in")
            expect(not leftovers(), f"nothing is left of it: {leftovers()}")
            expect_current_running()

        def full_disk():
            if mounts_refused:
                print(f"  skipped: no mount namespace for a small file system: {mounts_refused}", flush=True)
                return
            page = state["page"]
            # The update folders' file system, with room for far less than the package.
            os.makedirs(update_folders, mode=0o700, exist_ok=True)
            program.in_mounts("mount", "-t", "tmpfs", "-o", "size=1m,mode=0700", "tmpfs", update_folders)
            try:
                check_by_hand(page, current_version)
                offer_and_download(page, options.next_version)
                shown = failure_shown(page)
                expect(shown.endswith("nincs elég szabad hely a lemezen a frissítéshez: a frissítőcsomag nem írható"),
                       f"the full disk is said in the updater's words: {shown}")
                left = program.in_mounts("ls", "-A", update_folders)
                expect(left == "", f"nothing is left on the full disk: {left!r}")
            finally:
                program.in_mounts("umount", update_folders)
            expect_current_running()

        def crowded_noexec_temporary_folder():
            if mounts_refused:
                print(f"  skipped: no mount namespace for a noexec file system: {mounts_refused}", flush=True)
                return
            program.in_mounts("mount", "-t", "tmpfs", "-o", "noexec,nosuid,size=64m", "tmpfs", temporary)
            # As another user could make them ahead: the unpacker's folder for every process number.
            with open("/proc/sys/kernel/pid_max") as pid_max:
                last = int(pid_max.read())
            program.in_mounts(sys.executable, "-c", "import os, sys\nfor n in range(1, int(sys.argv[2]) + 1): "
                              "os.mkdir(os.path.join(sys.argv[1], f'selfgz{n}'), 0o755)", temporary, str(last))
            mounted = program.in_mounts("findmnt", "-n", "-o", "OPTIONS", temporary)
            expect("noexec" in mounted, f"TMPDIR is noexec: {mounted}")
            print(f"  TMPDIR {temporary}: tmpfs {mounted.strip()}, selfgz1 … selfgz{last} made ahead", flush=True)

        def expect_current_running():
            page = state["page"]
            page.wait_for_text(f"v{current_version}")
            expect(program.process.poll() is None, "the program still runs")
            expect(user.installed_version() == current_version, f"the launcher still starts {current_version}")

        def update():
            page = state["page"]
            releases.serve(state["next"], state["next_package"])
            state["data"] = user.data()
            check_by_hand(page, current_version)
            offer_and_download(page, options.next_version)
            page.find("button", "Restart now")
            statuses = page.script("return window.__statuses;")
            expect(any(status.startswith("Downloading update…") for status in statuses),
                   f"the download's progress is shown: {statuses}")
            print(f"  shown while downloading: {statuses[:3]} … {statuses[-2:]}", flush=True)
            page.wait_for_text(f"{options.next_version} ready")
            page.click("button", "Restart now")
            next_program = os.path.join(user.home, ".local", "lib", "tarvane-admin", options.next_version, "bin",
                                        "tarvane-admin")
            deadline = time.time() + STARTUP_LIMIT
            while program.executable() != next_program and time.time() < deadline:
                time.sleep(0.1)
            expect(program.executable() == next_program, f"the process now runs {program.executable()}")
            expect(not leftovers(), f"the update's folder is gone: {leftovers()}")

        def next_version_comes_back():
            page = state["page"] = program.attach()
            page.wait_for_text(f"v{options.next_version}")
            expect(not page.find_all("button", f"Update to {options.next_version}"), "no update is offered now")
            page.find("listitem", contains(PROFILE))
            expect(user.data() == state["data"], "the profiles and the audit are those of the version before")
            # The stored token signs in without a password.
            page.click("button", "Connect", within=("listitem", PROFILE))
            page.find("navigation")
            page.find("button", f"Check for updates, v{options.next_version}")
            page.settle()
            print(f"  screenshot: {page.capture('e2e-update-after-update')}", flush=True)

        def rollback_refused():
            page = state["page"]
            # The older release, signed as what it is, offered as newer than the one running.
            higher = patch_above(options.next_version)
            releases.serve(dict(state["current"], version=higher), state["current_package"])
            check_by_hand(page, options.next_version)
            offer_and_download(page, higher)
            shown = failure_shown(page)
            expect(shown.endswith(f"a frissítőcsomag nem a felkínált verzió: az aláírása szerint „tarvane-admin "
                                  f"{current_version}”, a kiadási leírás szerint „tarvane-admin {higher}”"),
                   f"the rollback is refused: {shown}")
            page.wait_for_text(f"v{options.next_version}")
            expect(user.installed_version() == options.next_version, f"the launcher still starts {options.next_version}")
            print(f"  screenshot: {page.capture('e2e-update-rollback-refused')}", flush=True)

        checks = [
            ("this version installed by its own package", install_current),
            ("it starts from the launcher and signs in", start_and_sign_in),
            ("a package not the one signed is refused", bad_signature),
            ("an installer that fails leaves this version", failing_installer),
            ("an endless manifest and an endless package are cut off", endless_bodies),
            ("a full disk is said so, with nothing left", full_disk),
            ("TMPDIR on a noexec file system, crowded ahead", crowded_noexec_temporary_folder),
            ("download with progress, then restart", update),
            ("the next version comes back with the same data", next_version_comes_back),
            ("the older package offered as newer is refused", rollback_refused),
        ]
        return run_checks(checks, flow=True, page=None, name="update")
    finally:
        if program is not None:
            program.stop()
        for server in servers:
            server.stop()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    parsed = options()
    if not can_run():
        sys.exit(SKIP)
    sys.exit(main(parsed))
