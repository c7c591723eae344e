#!/usr/bin/env python3
"""The server tab in the real window against the fake Seafile server: the
figures and storage, the four statistics charts over 30, 7 and 90 days, a
series as a table, the devices page by page, a reconnect that starts from the
stored range, and a series that fails beside three that load."""

import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import PROFILE, signed_in_run  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import COMPACT_ROW  # noqa: E402

STATISTICS = ("region", "Statistics")
DEVICES = ("region", "Devices")


def show(page, element):
    page.script("arguments[0].scrollIntoView({block: 'center'});", element)


def window_name(days):
    """The chart's name: the first and last dates of a window ending now (UTC)."""
    today = datetime.datetime.now(datetime.timezone.utc).date()
    return f"{today - datetime.timedelta(days=days)} – {today}"


def chart_names(page):
    return [page.script("return arguments[0].getAttribute('aria-label');", chart)
            for chart in page.find_all("img", within=STATISTICS)]


def wait_for_range(page, days):
    page.wait_until(f"four charts over {days} days", lambda: chart_names(page) == [window_name(days)] * 4)
    pressed = page.find("button", f"{days} days", within=STATISTICS)
    expect(page.script("return arguments[0].getAttribute('aria-pressed');", pressed) == "true",
           f"{days} days is the chosen range")


# The Devices table's top and its header's top, beside the shell header's foot.
DEVICES_HEADER = """
const title = [...document.querySelectorAll('main h2')].find((heading) => heading.textContent.trim() === 'Devices');
const table = title?.closest('[data-view-block]')?.querySelector('table');
if (!table) return null;
return {table: Math.round(table.getBoundingClientRect().top), header: Math.round(table.tHead.getBoundingClientRect().top),
        foot: Math.round(document.querySelector('header').getBoundingClientRect().bottom)};
"""


def figures(page):
    page.wait_for_text("Head Office Ltd")
    for text in ("11.0.5", "CE", "1 / 1", "256.4 GB", "85% · of 300 GB (configured)", "4 connected now", "48,213",
                 "seafile-basic"):
        page.wait_for_text(text)
    page.find("progressbar", "Storage")
    page.find("heading", "Capabilities")


def charts(page):
    wait_for_range(page, 30)
    page.find("heading", "Storage growth")
    # 31 days of 20 to 28 reads each.
    page.find("heading", "File operations · Reads: 734")
    page.screenshot("dashboard-server-tab")
    # Scrolled to its end, the tab keeps the header with the server's name and the tabs in view.
    page.script("window.scrollTo(0, document.documentElement.scrollHeight);")
    page.wait_until("the tab scrolled", lambda: page.script("return window.scrollY > 0;"))
    page.expect_in_view("the header at the end of the tab", page.find("heading", PROFILE),
                        page.find("button", "Server details", within=("navigation", None)))
    # The Devices table, its first rows scrolled under the shell's header, keeps its own header below it.
    devices = page.script(DEVICES_HEADER)
    expect(devices is not None and devices["table"] < devices["foot"] and devices["header"] == devices["foot"],
           f"the Devices table's header standing at the shell's foot: {devices}")
    page.screenshot("dashboard-server-tab-end")
    page.script("window.scrollTo(0, 0);")


def ranges(page):
    page.click("button", "7 days", within=STATISTICS)
    wait_for_range(page, 7)
    page.click("button", "90 days", within=STATISTICS)
    wait_for_range(page, 90)


def table_view(page):
    card = ("region", "Storage growth")
    page.click("button", "Table", within=card)
    page.wait_until("91 days in the table", lambda: len(page.find_all("row", within=card)) == 92)
    first = page.text(page.find_all("row", within=card)[1])
    expect(first.startswith(str(window_name(90)[:10])), f"the table starts at the window's first day: {first}")
    page.expect_row_height("the statistics table", page.find_all("row", within=card)[1], COMPACT_ROW)
    show(page, page.find(*card))
    page.screenshot("dashboard-table-view")
    page.click("button", "Chart", within=card)
    page.find("img", within=card)


def devices(page):
    page.find("row", {"contains": "device-25"}, within=DEVICES)
    expect(len(page.find_all("row", within=DEVICES)) == 26, "25 devices on the first page")
    page.expect_row_height("the devices", page.find("row", {"contains": "device-25"}, within=DEVICES), COMPACT_ROW)
    page.click("button", "Next", within=DEVICES)
    page.find("row", {"contains": "device-30"}, within=DEVICES)
    expect(not page.find_all("row", {"contains": "device-25"}, within=DEVICES), "the first page is gone")
    page.wait_until("Next disabled on the last page",
                    lambda: page.script("return arguments[0].disabled;", page.find("button", "Next", within=DEVICES)))
    page.click("button", "Previous", within=DEVICES)
    page.find("row", {"contains": "device-25"}, within=DEVICES)


def reconnect(page):
    page.click("button", "Back to connections")
    page.find("heading", "Connections")
    page.click("button", "Connect", within=("listitem", PROFILE))
    page.find("heading", PROFILE)
    wait_for_range(page, 90)


def failed_series(page):
    card = ("region", "Traffic")
    page.find("alert", within=card)
    expect(page.text(page.find("alert", within=card)).startswith("The server returned an unexpected response."),
           "the traffic card says why it is empty")
    expect(not page.find_all("button", "Table", within=card), "a failed series offers no table")
    page.wait_until("three charts beside it", lambda: len(chart_names(page)) == 3)
    show(page, page.find(*card))
    page.screenshot("dashboard-failed-series", provoked=["The server returned an unexpected response."])


def checks(page):
    return [
        ("figures", lambda: figures(page)),
        ("charts", lambda: charts(page)),
        ("7 then 90 days", lambda: ranges(page)),
        ("table view", lambda: table_view(page)),
        ("devices paging", lambda: devices(page)),
        ("reconnect at 90 days", lambda: reconnect(page)),
    ]


def run(options):
    flags = ["--dashboard"]
    working = signed_in_run(options, "dashboard", flags, checks, capacity_gb="300")
    failing = signed_in_run(options, "dashboard-failed-series", flags + ["--failing-series", "system-traffic"],
                            lambda page: [("a failed series", lambda: failed_series(page))])
    return working or failing


if __name__ == "__main__":
    main_guard(run)
