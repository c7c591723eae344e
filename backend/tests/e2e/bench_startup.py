#!/usr/bin/env python3
"""Benchmark, not a test: time from starting the program to its first answered
command, and the memory of the program and its web processes once the page is
up. Run under the test display:

  bash scripts/with-test-services python3 backend/tests/e2e/bench_startup.py \\
      --binary build/tarvane-admin [--runs 5]
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_e2e import INVOKE, program_pids, start_driver  # noqa: E402
from webdriver import Session, WebDriverError  # noqa: E402


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        if parent == pid:
            found.append(int(entry))
            found.extend(children(int(entry)))
    return found


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def one_run(base_url, binary):
    started = time.monotonic()
    session = Session(base_url, {"webkitgtk:browserOptions": {"binary": binary, "args": ["--automation"]}})
    try:
        session.command("POST", "/timeouts", {"script": 30000})
        while True:
            try:
                if session.execute("return typeof window.__TARVANE__ === 'object';"):
                    answer = session.execute_async(INVOKE, "plugin:app|version", {})
                    if answer.get("ok"):
                        break
            except WebDriverError:
                pass
            time.sleep(0.01)
        first_answer = time.monotonic() - started
        time.sleep(1)  # let the page settle before reading memory
        pids = program_pids(binary)
        program = sum(resident_kib(pid) for pid in pids)
        helpers = sum(resident_kib(child) for pid in pids for child in children(pid))
        return first_answer, program, helpers
    finally:
        session.close()
        deadline = time.time() + 10
        while program_pids(binary) and time.time() < deadline:
            time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    binary = os.path.abspath(options.binary)
    log_path = os.path.join(os.path.dirname(binary), "bench-startup-driver.log")
    driver, base_url = start_driver(log_path)
    try:
        results = [one_run(base_url, binary) for _ in range(options.runs)]
    finally:
        driver.terminate()
        driver.wait(timeout=10)
    times = [r[0] * 1000 for r in results]
    print(f"start to first answered command: median {statistics.median(times):.0f} ms "
          f"(min {min(times):.0f}, max {max(times):.0f}, {len(times)} runs; includes the driver's session set-up)")
    print(f"resident memory: program {statistics.median(r[1] for r in results) / 1024:.1f} MiB, "
          f"its web processes {statistics.median(r[2] for r in results) / 1024:.1f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
