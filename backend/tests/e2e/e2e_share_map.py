#!/usr/bin/env python3
"""The sharing map in the real window against the fake Seafile server and its
demonstration shares, two of whose share reads fail and whose answers come
late: the load with its progress, the failure box, the filters, a group row
opened, the grid, and the permission report exported through the native save
dialog (answered by keyboard) and read back from the written file; then the
map of a large server (5,000 libraries, 15,000 rows), whose table and grid
keep only what is in view in the document."""

import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_keys import Keyboard  # noqa: E402
from flows import open_tab, signed_in_run  # noqa: E402
from focus_keys import press  # noqa: E402
from harness import expect, main_guard  # noqa: E402
from languages import in_longer_languages  # noqa: E402
from page import COMPACT_ROW, TimedOut, contains  # noqa: E402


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
GRID = ("grid", None)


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
    page.expect_row_height("the map's table", page.find_all("row", within=TABLE)[1], COMPACT_ROW)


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


# The grid's cells whose badge or marks do not stand whole in the cell: a part past the cell's padding,
# two parts over each other, or a part whose text runs past it (only the server's own codes are cut,
# inside their badge).
CELLS_NOT_WHOLE = """
const whole = (cell) => {
  const room = cell.getBoundingClientRect().right - parseFloat(getComputedStyle(cell).paddingRight) + 0.5;
  const parts = [...cell.querySelector('[role="img"]').children];
  return parts.every((part, i) => {
    const box = part.getBoundingClientRect();
    const before = i === 0 ? null : parts[i - 1].getBoundingClientRect();
    return box.right <= room && part.scrollWidth <= part.clientWidth + 1 && (!before || before.right <= box.left + 0.5);
  });
};
return [...document.querySelectorAll('[role="gridcell"]')].filter((cell) => !whole(cell))
  .map((cell) => cell.querySelector('[role="img"]').getAttribute('aria-label'));
"""


def expect_cells_whole(page):
    cut = page.script(CELLS_NOT_WHOLE)
    expect(not cut, f"grid cells not whole in their column: {cut[:3]}")


def grid_mode(page):
    page.click("button", "Grid", within=("group", "View"))
    page.wait_until("the people of the grid", lambda: page.script(
        "return /\\d+ people in the grid/.test(document.body.innerText);"))
    page.wait_for_text("The picture is incomplete — unresolved groups:")
    contracts = page.text(page.find("row", contains("Contracts archive"), within=GRID))
    expect("Folder administrator" in contracts, f"Bence's cell in Contracts archive: {contracts!r}")
    page.expect_row_height("the map's grid", page.find_all("row", within=GRID)[1], COMPACT_ROW)
    page.wait_gone("status", contains("Resolving group members"))
    # A short map's page ends before its grid's box could come up under the header: the switch takes
    # the page to its end, and the box stands whole in the window, its scrollbars with it.
    place = page.script(GRID_BOX_PLACE, page.find(*GRID_BOX))
    at_end = page.script("return Math.ceil(scrollY + innerHeight) >= document.scrollingElement.scrollHeight;")
    expect(place["shellFoot"] < place["top"] and place["bottom"] <= place["windowFoot"]
           and (at_end or place["top"] <= place["shellFoot"] + 16),
           f"the grid's box whole in the window, the page scrolled as far as it goes toward it: {place}")
    expect_cells_whole(page)
    page.screenshot("share-map-grid", provoked=[FAILURE_BOX, UNRESOLVED_GROUPS])
    # The longer-worded languages: each column is as wide as the language's widest permission.
    in_longer_languages(page, lambda _: expect_cells_whole(page))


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


# The large server: each library shared with two people and one group.
SCALE_LIBRARIES = 5000
SCALE_PEOPLE = 60
# The table's and the grid's own elements in the document stay this far under their full sizes.
MOST_TABLE_ROWS = 200
MOST_GRID_CELLS = 3000
GRID_BOX = ("region", "Grid")

# Where a row of the grid stands: its place, its name and its library cell's edges, or None.
GRID_ROW_AT = """
const row = document.querySelector(`[role=region][aria-label=Grid] tr[aria-rowindex="${arguments[0]}"]`);
if (!row) return null;
const box = row.closest('[role=region]').getBoundingClientRect();
const cell = row.querySelector('th').getBoundingClientRect();
return {name: row.querySelector('th').innerText, left: cell.left, top: cell.top, bottom: cell.bottom,
        inView: cell.top >= box.top && cell.bottom <= box.bottom + 1};
"""


# The table row under the window's middle, and where the table's header and the shell's header end.
ROW_AT_MIDDLE = """
const row = document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.closest('tr[aria-rowindex]');
if (!row || !row.innerText.trim()) return null;
return {place: row.getAttribute('aria-rowindex'),
        headerTop: Math.round(row.closest('table').tHead.getBoundingClientRect().top),
        shellFoot: Math.round(document.querySelector('header').getBoundingClientRect().bottom)};
"""


def count_in_document(selector):
    return f"return document.querySelectorAll({selector!r}).length;"


def scale_table(page):
    open_tab(page, "Shares")
    page.click("button", "Load the map")
    page.wait_for_text("Refreshed · ", timeout=600)
    table = page.find("table", within=("region", "Table"))
    rows = 3 * SCALE_LIBRARIES
    expect(page.script("return arguments[0].getAttribute('aria-rowcount');", table) == str(rows + 1),
           "a screen reader is told every row and the header")
    page.wait_until("the first rows", lambda: len(table_rows(page)) > 5)
    shown = page.script(count_in_document("tbody tr"))
    expect(shown < MOST_TABLE_ROWS, f"{shown} table rows in the document of {rows}")
    # The page's one scroll moves the rows: half way down, the rows there are drawn, under a header
    # that stands below the shell's.
    page.script("window.scrollTo(0, document.scrollingElement.scrollHeight / 2);")
    middle = page.wait_until("the rows half way down", lambda: page.script(ROW_AT_MIDDLE))
    place = int(middle["place"])
    expect(rows / 4 < place < rows * 3 / 4, f"row {place} of {rows} half way down the page")
    expect(middle["headerTop"] == middle["shellFoot"], f"the table's header at {middle['headerTop']}, "
           f"under the shell's header at {middle['shellFoot']}")
    page.script("window.scrollTo(0, 0);")
    page.screenshot("share-map-scale-table")


def grid_row(page, place):
    return page.script(GRID_ROW_AT, place)


# Where the grid's box stands in the window, beside the shell header's foot.
GRID_BOX_PLACE = """
const box = arguments[0].getBoundingClientRect();
return {top: Math.round(box.top), bottom: Math.round(box.bottom), windowFoot: innerHeight,
        shellFoot: Math.round(document.querySelector('header').getBoundingClientRect().bottom)};
"""


def scale_grid(page):
    page.click("button", "Grid", within=("group", "View"))
    page.wait_for_text(f"{SCALE_PEOPLE} people in the grid", timeout=120)
    page.wait_gone("status", contains("Resolving group members"), timeout=120)
    # The switch brings the box up under the shell's header, whole, its own scrollbars in the window,
    # and keeps it there as the lines above it settle with the resolved groups.
    def placed():
        place = page.script(GRID_BOX_PLACE, page.find(*GRID_BOX))
        under = place["shellFoot"] < place["top"] <= place["shellFoot"] + 16 and place["bottom"] <= place["windowFoot"]
        return place if under else None
    try:
        page.wait_until("the grid's box under the header", placed, timeout=5)
    except TimedOut:
        place = page.script(GRID_BOX_PLACE, page.find(*GRID_BOX))
        expect(False, f"the grid's box under the header and whole in the window: {place}")
    page.screenshot("share-map-scale-grid")
    grid = page.find(*GRID, within=GRID_BOX)
    sizes = page.script("return [arguments[0].getAttribute('aria-rowcount'), arguments[0].getAttribute('aria-colcount')];",
                        grid)
    expect(sizes == [str(SCALE_LIBRARIES + 1), str(SCALE_PEOPLE + 1)], f"the grid's full size told: {sizes!r}")
    cells = page.script(count_in_document("[role=region][aria-label=Grid] td"))
    expect(cells < MOST_GRID_CELLS, f"{cells} grid cells in the document of {SCALE_LIBRARIES * SCALE_PEOPLE}")
    first = page.wait_until("the first library", lambda: grid_row(page, 2))

    # Sideways the library column stays where it is, beside people further on.
    box = page.find(*GRID_BOX)
    page.script("arguments[0].scrollLeft = arguments[0].scrollWidth;", box)
    page.wait_until("the last person's column", lambda: page.script(
        f"return !!document.querySelector('[role=region][aria-label=Grid] th[aria-colindex=\"{SCALE_PEOPLE + 1}\"]');"))
    moved = grid_row(page, 2)
    expect(moved["left"] == first["left"], f"the library column at x {first['left']}, then {moved['left']}")
    page.screenshot("share-map-scale-grid-right")

    # Down by the keyboard's Ctrl+End from the grid's one tab stop, up by Ctrl+Home, down again by scrolling.
    page.script("arguments[0].querySelector('[tabindex=\"0\"]').focus();", grid)
    press(page, "Ctrl+End")
    page.wait_until("the last library by Ctrl+End",
                    lambda: (grid_row(page, SCALE_LIBRARIES + 1) or {}).get("inView"))
    press(page, "Ctrl+Home")
    page.wait_until("the first library by Ctrl+Home", lambda: (grid_row(page, 2) or {}).get("inView"))
    page.script("arguments[0].scrollTop = arguments[0].scrollHeight;", box)
    page.wait_until("the last library scrolled to", lambda: (grid_row(page, SCALE_LIBRARIES + 1) or {}).get("inView"))
    expect(grid_row(page, SCALE_LIBRARIES + 1)["left"] == first["left"], "the library column in place at the end")
    page.screenshot("share-map-scale-grid-end")


def scale_run(options):
    return signed_in_run(options, "share-map-scale", ["--share-scale", str(SCALE_LIBRARIES)], lambda page: [
        ("the table of a large map", lambda: scale_table(page)),
        ("the grid of a large map", lambda: scale_grid(page)),
    ])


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


def run_all(options):
    demonstration = run(options)
    return scale_run(options) or demonstration


if __name__ == "__main__":
    main_guard(run_all)
