"""The demonstration organisation that make demo starts the program against:
the fake Seafile server filled with libraries, contents, shares, links, the
dashboard's figures and sixty people in twelve groups, a NAS folder on the fake
DSM, and a data directory with the connection and the NAS settings ready."""

import json
import os
import subprocess

from harness import FakeServer, ca_bundle

ADMIN = "admin@example.org"
PASSWORD = "demo password"
PROFILE = "Demo organisation"
NAS_ACCOUNT = "demo"
NAS_SHARE = "/team"
NAS_FILES = ["/", "/handbook/", "/handbook/welcome.txt", "/handbook/holidays.txt", "/reports/",
             "/reports/q1.txt", "/reports/q2.txt", "/logo.txt"]
SEAFILE_FLAGS = ["--libraries", "--contents", "--shares", "--dashboard", "--share-scale", "8"]


class Servers:
    """Both fake servers, and one CA file trusting them both in folder."""

    def __init__(self, build_tests, folder):
        self.seafile = FakeServer(os.path.join(build_tests, "fake-seafile"), "--admin", ADMIN, "--password",
                                  PASSWORD, *SEAFILE_FLAGS)
        try:
            self.dsm = FakeServer(os.path.join(build_tests, "fake-dsm"), "--account", NAS_ACCOUNT, "--password",
                                  PASSWORD, *[item for path in NAS_FILES for item in ("--add", NAS_SHARE + path)])
        except Exception:
            self.seafile.stop()
            raise
        self.ca_file = ca_bundle(folder, self.seafile.ca_file, self.dsm.ca_file)

    def stop(self):
        self.dsm.stop()
        self.seafile.stop()


def prepare(build_tests, data_dir, environment, servers):
    """The connection and the NAS settings in data_dir, through the program's
    own commands; the failure's output, or None."""
    nas_port = int(servers.dsm.url.rsplit(":", 1)[1])
    prepared = subprocess.run(
        [os.path.join(build_tests, "run-commands"), data_dir,
         "create_profile", json.dumps({"input": {"name": PROFILE, "baseUrl": servers.seafile.url, "username": ADMIN}}),
         "save_nas_connection", json.dumps({"input": {"tailscaleHost": "127.0.0.1", "port": nas_port,
                                                      "username": NAS_ACCOUNT, "remotePath": NAS_SHARE,
                                                      "showRootLabel": False}, "password": PASSWORD}),
         "set_nas_enabled", json.dumps({"enabled": True})],
        env=environment, capture_output=True, text=True)
    return None if prepared.returncode == 0 else prepared.stdout + prepared.stderr
