#!/usr/bin/env python3
"""Makes the Debian package from the build and checks it as apt and a fresh
machine would see it: lintian finds no error, apt resolves its Depends, which
name no compiler and no development package and bring in every library the
program loads, with the certificates and a recommended Secret Service
provider beside them. Leaves the package's files unpacked under <out>/root for the
suite that starts the program from them."""

import os
import re
import shutil
import subprocess
import sys

from checks import Checks
from checks import options as checks_options

# What a machine that only runs the program must never be asked to install.
BUILD_ONLY = re.compile(r"(-dev$|^(gcc|g\+\+|cpp|clang|llvm|build-essential|make|cmake|ninja-build)(-[0-9.]+)?$)")


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def names(relations):
    """Package names of a Depends field, each alternative's."""
    found = []
    for relation in filter(None, (part.strip() for part in relations.split(","))):
        for alternative in relation.split("|"):
            found.append(alternative.strip().split()[0].split(":")[0])
    return found


def installed_relations():
    """Every installed package's Depends and Pre-Depends, and what it provides."""
    listing = run("dpkg-query", "-W", "-f", "${db:Status-Abbrev}\t${Package}\t${Depends}, ${Pre-Depends}\t${Provides}\n")
    depends, providers = {}, {}
    for line in listing.stdout.splitlines():
        status, package, relations, provides = (line.split("\t") + [""] * 4)[:4]
        if not status.startswith("ii"):
            continue
        depends[package] = names(relations)
        for virtual in names(provides):
            providers.setdefault(virtual, []).append(package)
    return depends, providers


def closure(roots, depends, providers):
    """The installed packages that the given ones bring in, themselves included."""
    reached, queue = set(), list(roots)
    while queue:
        name = queue.pop()
        for package in [name] if name in depends else providers.get(name, []):
            if package not in reached:
                reached.add(package)
                queue.extend(depends[package])
    return reached


def variants(path):
    """The names a library file may be known by to dpkg on a merged /usr."""
    for name in (path, os.path.realpath(path)):
        yield name
        yield name[len("/usr"):] if name.startswith("/usr/") else "/usr" + name


def owners(paths):
    """The package of each library file, or None."""
    listing = run("dpkg", "-S", *sorted({name for path in paths for name in variants(path)}))
    owned = {}
    for line in listing.stdout.splitlines():
        package, _, path = line.partition(": ")
        owned[path] = package.split(":")[0]
    return {path: next((owned[name] for name in variants(path) if name in owned), None) for path in paths}


def main():
    options, product = checks_options("--out")
    version = product["version"]
    shutil.rmtree(options.out, ignore_errors=True)
    os.makedirs(options.out)

    checks = Checks()
    check = checks.check

    made = run("cpack", "--config", os.path.join(options.build, "CPackConfig.cmake"), "-B", options.out)
    deb = os.path.join(options.out, f"tarvane-admin_{version}_amd64.deb")
    if made.returncode != 0 or not os.path.isfile(deb):
        print(f"FAILED: cpack made no {os.path.basename(deb)}\n{made.stdout}{made.stderr}")
        return 1

    linted = run("lintian", "--fail-on", "error", deb)
    check(linted.returncode == 0, f"lintian: {linted.stdout}{linted.stderr}")

    simulated = run("apt-get", "install", "--simulate", "--no-install-recommends", os.path.abspath(deb))
    check(simulated.returncode == 0, f"apt cannot install the package: {simulated.stdout}{simulated.stderr}")

    direct = names(run("dpkg-deb", "--field", deb, "Depends").stdout)
    check(direct, "the package has no Depends")
    # libcurl only recommends the certificates every HTTPS server is checked against.
    check("ca-certificates" in direct, f"the Depends do not name ca-certificates: {direct}")
    recommends = run("dpkg-deb", "--field", deb, "Recommends").stdout.strip()
    check("gnome-keyring | org.freedesktop.secrets" in recommends,
          f"the package recommends no Secret Service provider: {recommends!r}")
    depends, providers = installed_relations()
    pulled = closure(direct, depends, providers)
    unwanted = sorted(name for name in pulled | set(direct) if BUILD_ONLY.search(name))
    check(not unwanted, f"the package brings in build-only packages: {unwanted}")

    root = os.path.join(options.out, "root")
    check(run("dpkg-deb", "-x", deb, root).returncode == 0, "dpkg-deb -x failed")
    program = os.path.join(root, "usr", "bin", "tarvane-admin")
    loaded = run("ldd", program)
    check(loaded.returncode == 0 and "not found" not in loaded.stdout, f"ldd: {loaded.stdout}{loaded.stderr}")
    libraries = [match.group(1) for match in re.finditer(r"(/\S+) \(0x", loaded.stdout)]
    check(len(libraries) > 10, f"ldd listed only {libraries}")
    owned = owners(libraries)
    uncovered = sorted(f"{path} ({owned.get(path, 'no package')})" for path in libraries
                       if owned.get(path) not in pulled)
    check(not uncovered, f"libraries the Depends do not bring in: {uncovered}")

    return checks.report(f"{os.path.basename(deb)}, Depends: {', '.join(direct)}")


if __name__ == "__main__":
    sys.exit(main())
