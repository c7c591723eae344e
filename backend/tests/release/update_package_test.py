#!/usr/bin/env python3
"""The update package as a user runs it: made by the release step with a key
made for the run, installed into a scratch home. It installs silently or
saying what it did; a kill -9 at any moment leaves the version that was there
working and a second run succeeds; a program whose libraries the system lacks
is refused with their names."""

import argparse
import base64
import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
MAKE_RELEASE = os.path.join(ROOT, "scripts", "make-release")
SILENT = ["/VERYSILENT", "/NORESTART"]
OPTIONS = None


def digest(path):
    with open(path, "rb") as source:
        return hashlib.sha256(source.read()).hexdigest()


class UpdatePackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="update-package-")
        cls.key = os.path.join(cls.scratch, "release.key")
        subprocess.run(["minisign", "-G", "-W", "-p", os.path.join(cls.scratch, "release.pub"), "-s", cls.key],
                       check=True, stdout=subprocess.DEVNULL)
        cls.notes = os.path.join(cls.scratch, "notes")
        os.makedirs(cls.notes)
        with open(os.path.join(cls.notes, "en.md"), "w") as notes:
            notes.write("Fixes.")
        cls.packages = {version: cls.make(OPTIONS.program, version) for version in ("7.0.0", "7.0.1")}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    @classmethod
    def make(cls, program, version):
        out = os.path.join(cls.scratch, f"release-{version}-{os.path.basename(program)}")
        subprocess.run([sys.executable, MAKE_RELEASE, "--build-dir", OPTIONS.build_dir, "--secret-key", cls.key,
                        "--notes", cls.notes, "--out", out, "--base-url", "https://releases.example/tarvane-admin",
                        "--version", version, "--program", program], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(out, "latest.json")) as manifest_file:
            manifest = json.load(manifest_file)
        return manifest, os.path.join(out, manifest["url"].rpartition("/")[2])

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="home-", dir=self.scratch)
        # The package unpacks itself under TMPDIR: a killed one leaves its copy there.
        self.environment = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"),
                                PATH="/usr/bin:/bin", TMPDIR=self.home)
        self.launcher = os.path.join(self.home, ".local", "bin", "tarvane-admin")

    def install(self, version, *arguments, **options):
        return subprocess.run([self.packages[version][1], *arguments], env=self.environment, capture_output=True,
                              text=True, timeout=300, **options)

    def started_version(self):
        """The version folder the launcher starts, once it starts a whole program."""
        program = os.path.realpath(self.launcher)
        self.assertEqual(digest(program), self.stripped_program(), program)
        return os.path.basename(os.path.dirname(os.path.dirname(program)))

    def stripped_program(self):
        if not hasattr(type(self), "stripped"):
            copy = os.path.join(self.scratch, "stripped")
            shutil.copyfile(OPTIONS.program, copy)
            subprocess.run(["strip", "--strip-unneeded", copy], check=True)
            type(self).stripped = digest(copy)
        return self.stripped

    def test_the_manifest_names_the_package_and_its_signature(self):
        manifest, package = self.packages["7.0.1"]
        self.assertEqual(sorted(manifest), ["notes", "notes_i18n", "pub_date", "signature", "url", "version"])
        self.assertEqual((manifest["version"], manifest["notes"], manifest["notes_i18n"]),
                         ("7.0.1", "Fixes.", {"en": "Fixes."}))
        self.assertEqual(manifest["url"], "https://releases.example/tarvane-admin/" + os.path.basename(package))
        signature = os.path.join(self.scratch, "from-manifest.minisig")
        with open(signature, "wb") as out:
            out.write(base64.b64decode(manifest["signature"]))
        subprocess.run(["minisign", "-V", "-q", "-p", os.path.join(self.scratch, "release.pub"), "-m", package,
                        "-x", signature], check=True)

    def test_installs_silently_or_saying_what_it_did(self):
        silent = self.install("7.0.0", *SILENT)
        self.assertEqual((silent.returncode, silent.stdout, silent.stderr), (0, "", ""))
        self.assertEqual(self.started_version(), "7.0.0")
        self.assertEqual(os.readlink(os.path.join(self.home, ".local", "lib", "tarvane-admin", "current")), "7.0.0")
        self.assertFalse(os.path.exists(os.path.join(self.environment["XDG_DATA_HOME"], "ro.tarvane-hub.admin")),
                         "the program's data directory is not the installer's")
        spoken = self.install("7.0.1")
        self.assertEqual(spoken.returncode, 0, spoken.stderr)
        self.assertIn("Installed Tarvane Admin 7.0.1", spoken.stdout)
        self.assertIn(self.launcher, spoken.stdout)
        self.assertEqual(self.started_version(), "7.0.1")
        # The version replaced stays for a program still running from it.
        self.assertEqual(sorted(os.listdir(os.path.join(self.home, ".local", "lib", "tarvane-admin"))),
                         ["7.0.0", "7.0.1", "current"])
        refused = self.install("7.0.1", "/SILENT")
        self.assertEqual(refused.returncode, 2)
        self.assertIn('unknown argument "/SILENT"', refused.stderr)

    def test_a_killed_install_leaves_the_version_before_and_a_second_run_succeeds(self):
        self.assertEqual(self.install("7.0.0", *SILENT).returncode, 0)
        started = time.monotonic()
        self.assertEqual(self.install("7.0.1", *SILENT).returncode, 0)
        whole = time.monotonic() - started
        # Each round installs the other version over the one there.
        before, next_version = "7.0.1", "7.0.0"
        for share in (0.3, 0.6, 0.9):
            run = subprocess.Popen([self.packages[next_version][1], *SILENT], env=self.environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            time.sleep(whole * share)
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()
            self.assertIn(self.started_version(), (before, next_version), f"killed at {share:.0%}")
            again = self.install(next_version, *SILENT)
            self.assertEqual(again.returncode, 0, f"killed at {share:.0%}: {again.stderr}")
            self.assertEqual(self.started_version(), next_version)
            leftovers = [name for name in os.listdir(os.path.join(self.home, ".local", "lib", "tarvane-admin"))
                         if name.startswith(".")]
            self.assertEqual(leftovers, [], f"killed at {share:.0%}")
            before, next_version = next_version, before

    def test_missing_libraries_are_named(self):
        self.assertEqual(self.install("7.0.0", *SILENT).returncode, 0)
        _, package = self.make(OPTIONS.probe, "7.0.2")
        run = subprocess.run([package, *SILENT], env=self.environment, capture_output=True, text=True, timeout=300)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        self.assertIn("tarvane-admin installer: missing runtime libraries: libtarvane_probe_library.so", run.stderr)
        self.assertEqual(self.started_version(), "7.0.0")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
