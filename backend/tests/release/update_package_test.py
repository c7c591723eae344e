#!/usr/bin/env python3
"""The update package as a user runs it: made by the release step with a key
made for the run, installed into a scratch home (TMPDIR names no folder: the
package never unpacks there). It installs silently or saying what it did; an
older version is refused unless asked for; a kill -9 or a failure at any step
leaves a version that starts, and a second run succeeds; installs wait for one
another; a program whose libraries the system lacks is refused with their
names; the newest of the user's and the system's copies starts, from the
desktop entry as GLib finds it and from PATH, whatever the home folder's
name; a launcher of the user's own is left alone; and the uninstaller removes
what the install put in place and nothing of the user's data."""

import argparse
import base64
import fcntl
import gzip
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
import xml.etree.ElementTree as ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
MAKE_RELEASE = os.path.join(ROOT, "scripts", "make-release")
SILENT = ["/VERYSILENT", "/NORESTART"]
IDENTIFIER = "ro.tarvane-hub.admin"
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
        # Small packages of a program that says which copy was started.
        cls.probes = {version: cls.make(OPTIONS.started_copy_probe, version)[1] for version in ("7.0.0", "7.0.1")}
        cls.probe_rebuild = cls.make(OPTIONS.started_copy_probe_rebuild, "7.0.1")[1]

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
        self.use_home(tempfile.mkdtemp(prefix="home-", dir=self.scratch))

    def use_home(self, home, **environment):
        self.home = home
        self.lib_root = os.path.join(home, ".local", "lib", "tarvane-admin")
        self.probe_out = os.path.join(self.scratch, f"started-{os.getpid()}-{len(os.listdir(self.scratch))}")
        self.environment = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                                PATH="/usr/bin:/bin", TMPDIR=os.path.join(home, "no-such-folder"),
                                XDG_DATA_DIRS="/nonexistent/share", TARVANE_PROBE_OUT=self.probe_out)
        self.environment.update(environment)
        self.launcher = os.path.join(home, ".local", "bin", "tarvane-admin")

    def install(self, version, *arguments, package=None, **options):
        return subprocess.run([package or self.packages[version][1], *arguments], env=self.environment,
                              capture_output=True, text=True, timeout=300, **options)

    def started_version(self):
        """The version folder the launcher starts, once it starts a whole program."""
        program = os.path.realpath(os.path.join(self.lib_root, "current", "bin", "tarvane-admin"))
        self.assertEqual(digest(program), self.stripped_program(), program)
        return os.path.basename(os.path.dirname(os.path.dirname(program)))

    def started_probe(self, command, environment=None):
        """What the probe program wrote when `command` started it: the file it ran from and its build."""
        if os.path.exists(self.probe_out):
            os.remove(self.probe_out)
        run = subprocess.run(command, env=environment or self.environment, capture_output=True, text=True,
                             timeout=60)
        self.assertEqual(run.returncode, 0, f"{command}: {run.stdout}{run.stderr}")
        with open(self.probe_out) as out:
            fields = out.read().split("\0")[:-1]
        return fields[0], fields[-1]

    def leftovers(self):
        """What an install stopped midway leaves in the program folder: all but the lock."""
        return [name for name in os.listdir(self.lib_root) if name.startswith(".") and name != ".lock"]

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
                         [".lock", "7.0.0", "7.0.1", "current"])
        refused = self.install("7.0.1", "/SILENT")
        self.assertEqual(refused.returncode, 2)
        self.assertIn('unknown argument "/SILENT"', refused.stderr)

    def test_a_killed_install_leaves_the_version_before_and_a_second_run_succeeds(self):
        self.assertEqual(self.install("7.0.0", *SILENT).returncode, 0)
        started = time.monotonic()
        self.assertEqual(self.install("7.0.1", *SILENT).returncode, 0)
        whole = time.monotonic() - started
        # Each round installs the other version over the one there, older or newer.
        before, next_version = "7.0.1", "7.0.0"
        for share in (0.3, 0.6, 0.9):
            run = subprocess.Popen([self.packages[next_version][1], *SILENT, "/DOWNGRADE"], env=self.environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            time.sleep(whole * share)
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()
            self.assertIn(self.started_version(), (before, next_version), f"killed at {share:.0%}")
            again = self.install(next_version, *SILENT, "/DOWNGRADE")
            self.assertEqual(again.returncode, 0, f"killed at {share:.0%}: {again.stderr}")
            self.assertEqual(self.started_version(), next_version)
            leftovers = self.leftovers()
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


    def test_an_older_version_is_refused_unless_asked_for(self):
        self.assertEqual(self.install("7.0.1", *SILENT).returncode, 0)
        refused = self.install("7.0.0", *SILENT)
        self.assertEqual((refused.returncode, refused.stdout), (1, ""))
        self.assertIn("Tarvane Admin 7.0.1 is installed, newer than 7.0.0 in this package; nothing was changed",
                      refused.stderr)
        self.assertEqual(self.started_version(), "7.0.1")
        again = self.install("7.0.1", *SILENT)
        self.assertEqual(again.returncode, 0, again.stderr)
        downgraded = self.install("7.0.0", *SILENT, "/DOWNGRADE")
        self.assertEqual(downgraded.returncode, 0, downgraded.stderr)
        self.assertEqual(self.started_version(), "7.0.0")

    def test_the_package_carries_the_version_it_was_made_for(self):
        self.assertEqual(self.install("7.0.1", *SILENT).returncode, 0)
        metainfo = ElementTree.parse(os.path.join(self.environment["XDG_DATA_HOME"], "metainfo",
                                                  f"{IDENTIFIER}.metainfo.xml")).getroot()
        self.assertEqual([release.get("version") for release in metainfo.iter("release")], ["7.0.1"])
        with gzip.open(os.path.join(self.lib_root, "7.0.1", "share", "doc", "tarvane-admin", "changelog.gz"),
                       "rt") as changelog:
            self.assertTrue(changelog.read().startswith("tarvane-admin (7.0.1) stable;"))

    def test_a_damaged_package_is_refused(self):
        damaged = os.path.join(self.home, "damaged.run")
        shutil.copyfile(self.probes["7.0.0"], damaged)
        os.chmod(damaged, 0o755)
        with open(damaged, "r+b") as package:
            package.seek(-1, os.SEEK_END)
            last = package.read(1)
            package.seek(-1, os.SEEK_END)
            package.write(bytes([last[0] ^ 1]))
        refused = self.install(None, *SILENT, package=damaged)
        self.assertEqual((refused.returncode, refused.stdout), (1, ""))
        self.assertIn("is damaged (its contents do not match its checksum)", refused.stderr)
        self.assertEqual(sorted(os.listdir(self.lib_root)), [".lock"])

    def test_installs_wait_for_one_another(self):
        os.makedirs(self.lib_root)
        with open(os.path.join(self.lib_root, ".lock"), "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            waiting = subprocess.Popen([self.probes["7.0.0"]], env=self.environment, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True)
            self.assertEqual(waiting.stderr.readline(),
                             "Another install of Tarvane Admin is running; waiting for it to end.\n")
            self.assertFalse(os.path.exists(os.path.join(self.lib_root, "current")))
        _, errors = waiting.communicate(timeout=120)
        self.assertEqual(waiting.returncode, 0, errors)
        self.assertEqual(os.readlink(os.path.join(self.lib_root, "current")), "7.0.0")

    def test_every_step_killed_or_failing_leaves_a_version_that_starts(self):
        """Each command the install runs that moves, links or removes a file
        is in turn the one before which it is killed, or the one that fails;
        the launcher then starts a whole program, a failure after the switch
        says the new version is installed, and a second run after a kill
        succeeds. The desktop's files, put in place after the launcher like
        it, are passed over."""
        steps = os.path.join(self.scratch, "steps")
        os.makedirs(steps, exist_ok=True)
        counter = os.path.join(steps, "count")
        for command in ("mv", "ln", "rm"):
            with open(os.path.join(steps, command), "w") as wrapper:
                wrapper.write(f"""#!/bin/sh
case "$*" in *"$XDG_DATA_HOME"*) exec /usr/bin/{command} "$@" ;; esac
count=$(($(cat "{counter}") + 1))
echo "$count" > "{counter}"
if [ "$count" = "$STEP_AT" ]; then
  if [ "$STEP_DOES" = kill ]; then kill -KILL 0; fi
  echo "{command}: refused at step $count" >&2
  exit 1
fi
exec /usr/bin/{command} "$@"
""")
            os.chmod(os.path.join(steps, command), 0o755)
        # An update to a new version, and another build of the version there.
        for first, second, new_build in ((self.probes["7.0.0"], self.probes["7.0.1"], "build 1"),
                                         (self.probes["7.0.1"], self.probe_rebuild, "build 2")):
            installed = tempfile.mkdtemp(prefix="installed-", dir=self.scratch)
            self.use_home(installed)
            self.assertEqual(self.install(None, *SILENT, package=first).returncode, 0)
            for does in ("kill", "fail"):
                step = 0
                while True:
                    step += 1
                    home = tempfile.mkdtemp(prefix="home-", dir=self.scratch)
                    shutil.copytree(installed, home, symlinks=True, dirs_exist_ok=True)
                    self.use_home(home)
                    with open(counter, "w") as out:
                        out.write("0")
                    stepped = dict(self.environment, PATH=f"{steps}:/usr/bin:/bin", STEP_AT=str(step),
                                   STEP_DOES=does)
                    run = subprocess.run([second, *SILENT], env=stepped, capture_output=True, text=True,
                                         timeout=120, start_new_session=True)
                    where = f"{os.path.basename(second)} {does} at step {step}: {run.stderr}"
                    started, build = self.started_probe([self.launcher])
                    self.assertTrue(started.startswith(self.lib_root + "/"), where)
                    self.assertEqual(run.stdout, "", where)
                    if run.returncode == 1:
                        self.assertEqual(build, "build 1", where)
                    elif run.returncode == 3:
                        self.assertIn("is installed and starts, but", run.stderr, where)
                        self.assertEqual(build, new_build, where)
                    with open(counter) as steps_taken:
                        if run.returncode == 0 and step > int(steps_taken.read()):
                            break
                    if does == "fail":
                        continue
                    again = self.install(None, *SILENT, package=second)
                    self.assertEqual(again.returncode, 0, f"{where} then: {again.stderr}")
                    self.assertEqual(self.started_probe([self.launcher])[1], new_build, where)
                    self.assertEqual(self.leftovers(), [], where)
                self.assertGreater(step, 8)

    def test_the_package_never_unpacks_in_tmpdir_and_a_full_disk_is_said_so(self):
        """In a mount namespace of its own: TMPDIR on a noexec file system,
        holding selfgz folders made ahead, and then a home on a file system
        too small for the package (status 28, as for ENOSPC)."""
        if subprocess.run(["unshare", "-rm", "true"], capture_output=True).returncode != 0:
            self.skipTest("no user and mount namespaces here")
        tmp, small = os.path.join(self.home, "tmp"), os.path.join(self.home, "small")
        os.makedirs(tmp)
        os.makedirs(small)
        script = f"""set -e
mount -t tmpfs -o noexec,mode=1777 tmpfs "{tmp}"
for n in $(seq 1 200); do mkdir -m 0 "{tmp}/selfgz$n"; done
TMPDIR="{tmp}" "{self.probes['7.0.0']}" /VERYSILENT
echo "installed: $(readlink "$HOME/.local/lib/tarvane-admin/current")"
mount -t tmpfs -o size=256k tmpfs "{small}"
HOME="{small}" XDG_DATA_HOME= "{self.probes['7.0.0']}" /VERYSILENT && echo "full: installed" || echo "full: $?"
ls -A "{small}/.local/lib/tarvane-admin"
"""
        run = subprocess.run(["unshare", "-rm", "sh", "-c", script], env=self.environment, capture_output=True,
                             text=True, timeout=120)
        self.assertEqual(run.stdout.splitlines(), ["installed: 7.0.0", "full: 28", ".lock"], run.stderr)
        self.assertRegex(run.stderr, r"^tarvane-admin installer: not enough free space to install Tarvane Admin "
                                     r"7\.0\.0 in .*/small/\.local/lib/tarvane-admin: it needs \d+ MiB and 0 MiB "
                                     r"are free\n$")

    def test_the_newest_copy_starts_from_the_desktop_entry_and_from_path(self):
        """The system's copy stands where its Debian package puts it, under a
        prefix the XDG data directories name; each order of installing it
        and the user's copy is tried."""
        with open(os.path.join(OPTIONS.build_dir, "packaging", f"{IDENTIFIER}.desktop")) as entry_file:
            entry = entry_file.read()
        shown = []
        for system_version, user_version, newest in (("7.0.1", "7.0.0", "system"), ("7.0.0", "7.0.1", "user"),
                                                     ("7.0.1", "7.0.1", "system")):
            for order in ("system first", "user first"):
                self.setUp()
                prefix = os.path.join(self.home, "usr")

                def install_system():
                    os.makedirs(os.path.join(prefix, "bin"))
                    shutil.copy(OPTIONS.started_copy_probe, os.path.join(prefix, "bin", "tarvane-admin"))
                    for folder, name, text in (
                            ("applications", f"{IDENTIFIER}.desktop", entry),
                            ("metainfo", f"{IDENTIFIER}.metainfo.xml",
                             f'<component><releases><release version="{system_version}" date="2026-01-01"/>'
                             "</releases></component>\n")):
                        os.makedirs(os.path.join(prefix, "share", folder), exist_ok=True)
                        with open(os.path.join(prefix, "share", folder, name), "w") as out:
                            out.write(text)

                def install_user():
                    self.assertEqual(self.install(None, *SILENT, package=self.probes[user_version]).returncode, 0)

                for step in ((install_system, install_user) if order == "system first" else
                             (install_user, install_system)):
                    step()
                desktop = dict(self.environment, XDG_DATA_DIRS=os.path.join(prefix, "share"),
                               PATH=f"{os.path.dirname(self.launcher)}:{prefix}/bin:/usr/bin:/bin")
                expected = (os.path.join(prefix, "bin", "tarvane-admin") if newest == "system" else
                            os.path.join(self.lib_root, user_version, "bin", "tarvane-admin"))
                from_entry = self.started_probe([OPTIONS.desktop_entry_launch, f"{IDENTIFIER}.desktop"], desktop)
                from_path = self.started_probe(["tarvane-admin"], desktop)
                case = f"system {system_version}, user {user_version}, {order}"
                self.assertEqual((from_entry[0], from_path[0]), (expected, expected), case)
                shown.append(f"{case}: the {newest}'s copy starts, from the entry and from PATH")
        print("\n" + "\n".join(shown), file=sys.stderr)

    def test_the_desktop_entry_starts_the_launcher_whatever_the_home_folder_is_called(self):
        names = ["it's", 'say "hi"', "back\\slash", "a&b", "tab\there", "cost$HOME", "semi;colon", "back`tick",
                 "per%cent", "pipe|line", "new\nline", "two  spaces", "tilde~star*?", "#hash(paren)<>"]
        for name in names:
            home = os.path.join(self.scratch, f"homes-{os.getpid()}", name)
            os.makedirs(home)
            # A relative XDG_DATA_HOME is no place: the entry goes to ~/.local/share.
            self.use_home(home, XDG_DATA_HOME="relative/data")
            installed = self.install(None, *SILENT, package=self.probes["7.0.0"])
            self.assertEqual(installed.returncode, 0, f"{name!r}: {installed.stderr}")
            entry = os.path.join(home, ".local", "share", "applications", f"{IDENTIFIER}.desktop")
            validated = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
            self.assertEqual((validated.returncode, validated.stdout), (0, ""), f"{name!r}: {validated.stderr}")
            desktop = dict(self.environment, XDG_DATA_HOME=os.path.join(home, ".local", "share"))
            started, _ = self.started_probe([OPTIONS.desktop_entry_launch, f"{IDENTIFIER}.desktop"], desktop)
            self.assertEqual(started, os.path.join(self.lib_root, "7.0.0", "bin", "tarvane-admin"), repr(name))

    def test_only_the_launcher_the_installer_made_is_replaced(self):
        os.makedirs(os.path.dirname(self.launcher))
        with open(self.launcher, "w") as own:
            own.write("#!/bin/sh\nexec my-own-thing\n")
        refused = self.install(None, *SILENT, package=self.probes["7.0.0"])
        self.assertEqual(refused.returncode, 1)
        self.assertIn(f"{self.launcher} is in the way: it is not the launcher this installer makes", refused.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.lib_root, "current")))
        with open(self.launcher) as own:
            self.assertEqual(own.read(), "#!/bin/sh\nexec my-own-thing\n")
        # The link an earlier installer made is its own.
        os.remove(self.launcher)
        os.symlink(os.path.join(self.lib_root, "current", "bin", "tarvane-admin"), self.launcher)
        replaced = self.install(None, *SILENT, package=self.probes["7.0.0"])
        self.assertEqual(replaced.returncode, 0, replaced.stderr)
        self.assertEqual(self.started_probe([self.launcher, "--an-argument"]),
                         (os.path.join(self.lib_root, "7.0.0", "bin", "tarvane-admin"), "build 1"))

    def test_the_uninstaller_removes_the_install_and_keeps_the_users_data(self):
        self.assertEqual(self.install(None, *SILENT, package=self.probes["7.0.0"]).returncode, 0)
        self.assertEqual(self.install(None, *SILENT, package=self.probes["7.0.1"]).returncode, 0)
        data = os.path.join(self.environment["XDG_DATA_HOME"], IDENTIFIER)
        os.makedirs(data)
        with open(os.path.join(data, "tarvane-admin.db"), "w") as database:
            database.write("connections")
        removed = subprocess.run([os.path.join(self.lib_root, "current", "uninstall.sh")], env=self.environment,
                                 capture_output=True, text=True, timeout=60)
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assertIn("Removed Tarvane Admin", removed.stdout)
        self.assertFalse(os.path.exists(self.lib_root))
        self.assertFalse(os.path.lexists(self.launcher))
        left = sorted(os.path.relpath(os.path.join(folder, name), self.home)
                      for folder, _, files in os.walk(self.home) for name in files)
        self.assertEqual([name for name in left if "icon-theme.cache" not in name and "mimeinfo.cache" not in name],
                         [os.path.join("data", IDENTIFIER, "tarvane-admin.db")])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--started-copy-probe", required=True)
    parser.add_argument("--started-copy-probe-rebuild", required=True)
    parser.add_argument("--desktop-entry-launch", required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
