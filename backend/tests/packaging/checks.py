"""What the packaging checks share: the build's version file and a list of
failed checks that are all reported at the end rather than stopping at the
first."""

import argparse
import json


def options(*extra):
    """--build and --version-file, with the extra options named; also the product's {version, identifier}."""
    parser = argparse.ArgumentParser()
    for name in ("--build", "--version-file", *extra):
        parser.add_argument(name, required=True)
    parsed = parser.parse_args()
    with open(parsed.version_file) as file:
        return parsed, json.load(file)


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, condition, message):
        if not condition:
            self.failures.append(message)

    def report(self, subject):
        """Prints every failure and the outcome; the exit status."""
        for failure in self.failures:
            print(f"FAILED: {failure}")
        print(f"{'failed' if self.failures else 'passed'}: {subject}")
        return 1 if self.failures else 0
