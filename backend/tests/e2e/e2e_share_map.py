#!/usr/bin/env python3
"""The sharing map in the real window against the fake Seafile server and its
demonstration shares, two of whose share reads fail and whose answers come
late: the load with its progress, the failure box, the filters, a group row
opened, the grid, and the permission report exported through the native save
dialog (answered by keyboard) and read back from the written file."""

import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_keys import Keyboard  # noqa: E402
from flows import open_tab, signed_in_run  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from page import contains  # noqa: E402


def library_id(number):
    return f"6f1c0a52-41d3-4b7e-9a10-{number:012d}"


# Design drafts loses its user shares, Research 9 its group shares.
FAILING_READS = [f"{library_id(5)}:user", f"{library_id(9)}:group"]
# The box those two reads raise, on every view of the map after them.
FAILURE_BOX = "Could not read the shares of 2 libraries:"
# The grid's note on the share to a group that no longer exists.
UNRESOLVED_GROUPS = "The picture is incomplete — unresolved groups: --"
# Late enough that the share phase shows on the bar for a while.
LATENCY_MS = "120"
SHEET = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
TABLE = ("table", None)


def table_rows(page):
    return [page.text(row) for row in page.find_all("row", within=TABLE)][1:]


def load_with_progress(page):
    open_tab(page, "Shares")
    page.find("button", "Sharing map", within=("group", "Shares view"))
    page.click("button", "Load the map")
    bar = page.find("progressbar", "Reading shares")
    expect(page.script("return arguments[0].hasAttribute('aria-valuenow');", bar), "the share phase has a percentage")
    page.wait_for_text("Refreshed · ", timeout=180)
    page.wait_gone("progressbar")
    page.wait_until("the rows", lambda: any("Contracts archive" in row for row in table_rows(page)))


def failure_box(page):
    box = ("alert", contains(FAILURE_BOX))
    page.find(*box)
    items = [page.text(item) for item in page.find_all("listitem", within=box)]
    expect(len(items) == 2, f"two failed halves: {items!r}")
    expect(items[0].startswith("Design drafts — personal shares (") and items[1].startswith(
        "Research 9 — group shares ("), f"in library order, with their halves: {items!r}")
    page.wait_for_text("· 2 libraries unmeasured")


def filters(page):
    page.choose("Target type", "Group")
    page.wait_until("group rows only", lambda: table_rows(page) and not any(
        "Bence Tóth" in row for row in table_rows(page)))
    page.choose("Permission", "Read only")
    page.wait_until("read-only group rows", lambda: table_rows(page) and all(
        "Read only" in row for row in table_rows(page)))
    page.type("Search library, owner, target", "customer")
    page.wait_until("one row", lambda: len(table_rows(page)) == 1 and "Customer 7" in table_rows(page)[0])
    page.type("Search library, owner, target", "no such library")
    page.wait_for_text("No row matches the filters.")
    page.type("Search library, owner, target", "")
    page.choose("Permission", "All")
    page.choose("Target type", "All")
    page.wait_until("every row again", lambda: any("Bence Tóth" in row for row in table_rows(page)))


def open_group_row(page):
    row = ("row", contains("Design drafts"))
    page.click("button", contains("Design team"), within=row)
    page.wait_for_text("Csilla Varga")
    page.wait_for_text("Direct shares for this library are unknown — the fetch failed.")
    page.script("arguments[0].scrollIntoView({block: 'center'});", page.find(*row))
    page.screenshot("share-map-table", provoked=[FAILURE_BOX])


def grid_mode(page):
    page.click("button", "Grid", within=("group", "View"))
    page.wait_until("the people of the grid", lambda: page.script(
        "return /\\d+ people in the grid/.test(document.body.innerText);"))
    page.wait_for_text("The picture is incomplete — unresolved groups:")
    contracts = page.text(page.find("row", contains("Contracts archive"), within=TABLE))
    expect("Folder administrator" in contracts, f"Bence's cell in Contracts archive: {contracts!r}")
    page.wait_gone("status", contains("Resolving group members"))
    page.screenshot("share-map-grid", provoked=[FAILURE_BOX, UNRESOLVED_GROUPS])


def sheet_names(archive):
    workbook = ElementTree.fromstring(archive.read("xl/workbook.xml"))
    return [sheet.get("name") for sheet in workbook.iter(f"{SHEET}sheet")]


def sheet_rows(archive, number):
    """The texts of a worksheet, row by row, whether shared or inline strings."""
    shared = []
    if "xl/sharedStrings.xml" in archive.namelist():
        strings = ElementTree.fromstring(archive.read("xl/sharedStrings.xml"))
        shared = ["".join(text.text or "" for text in item.iter(f"{SHEET}t")) for item in strings.iter(f"{SHEET}si")]
    sheet = ElementTree.fromstring(archive.read(f"xl/worksheets/sheet{number}.xml"))
    rows = []
    for row in sheet.iter(f"{SHEET}row"):
        cells = []
        for cell in row.iter(f"{SHEET}c"):
            if cell.get("t") == "s":
                cells.append(shared[int(cell.findtext(f"{SHEET}v"))])
            else:
                cells.append("".join(text.text or "" for text in cell.iter(f"{SHEET}t")))
        rows.append(cells)
    return rows


def export_report(page, keys, folder):
    target = os.path.join(folder, "permissions.xlsx")
    before = keys.shown_windows()
    page.click("button", "Export (.xlsx)")
    keys.save_as(before, target)
    page.wait_for_text(f"Saved to {target}.")
    page.screenshot("share-map-export-done", provoked=[FAILURE_BOX, UNRESOLVED_GROUPS])
    with zipfile.ZipFile(target) as archive:
        expect(sheet_names(archive) == ["Shares", "Grid", "Coverage"], f"the sheets: {sheet_names(archive)!r}")
        shares = sheet_rows(archive, 1)
        expect(shares[0] == ["Library", "Owner", "Target type", "Target", "Permission"], f"headers: {shares[0]!r}")
        expect(["Contracts archive", "Anna Kovács", "Person", "Bence Tóth", "Folder administrator"] in shares,
               f"Bence's share in the Shares sheet: {shares!r}")
        coverage = [row[0] for row in sheet_rows(archive, 3) if row]
        expect("Unresolved groups" in coverage and "Research 9" in coverage, f"the coverage: {coverage!r}")


def run(options):
    folder = tempfile.mkdtemp(prefix="e2e-share-map-")
    keys = Keyboard()
    try:
        flags = ["--libraries", "--shares", "--latency", LATENCY_MS]
        for read in FAILING_READS:
            flags += ["--failing-share-read", read]
        return signed_in_run(options, "share-map", flags, lambda page: [
            ("load with progress", lambda: load_with_progress(page)),
            ("the failure box", lambda: failure_box(page)),
            ("filters", lambda: filters(page)),
            ("a group row opened", lambda: open_group_row(page)),
            ("grid mode", lambda: grid_mode(page)),
            ("export through the save dialog", lambda: export_report(page, keys, folder)),
        ])
    finally:
        keys.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main_guard(run)
