#!/usr/bin/env python3
"""The window's long lists, measured in the real program against the fake
Seafile server: the sharing map at 5,000 libraries (15,000 shares, 60 people,
12 groups) and each other long list at 5,000 rows, driven over WebDriver as a
user drives them. Run by hand, never by ctest, after a build:

    bash scripts/with-test-services cmake --build build --target bench_views

(or `bash scripts/with-test-services python3 backend/tests/e2e/bench_views.py
--build build [--rows 5000] [--rendering both|webdriver|program] [--only map|lists]`).

For each view and action it prints the time from the action to the second
painted frame after the action's result is in the document (median of three),
measured inside the page: the action is taken in a script that reads the clock,
then checks on every animation frame for the result, and reads the clock again
one frame after the first frame that holds it. The sharing map's first switch
to the grid is reported apart from the later ones, and a scroll by a page is
taken five times, each a page further, every one reported. Where rows arrive with a reply,
"from the reply" counts from the last frame before the rows: the reply came
after it, so this bounds the page's own work from above by one frame. Beside
each: the elements in the document, and the web process's resident memory
(from /proc) before and after. Every figure has its goal beside it, and the
last line is the whole as JSON.

The program runs twice: with WebDriver's page settings (the stack's GL
compositing, which WebDriver's screenshots need, its layers painted on the CPU
as the program paints under automation), and with the program's own (no
compositing and no DMA-BUF renderer, as a user runs it), which the environment
switches on under automation too; this run takes no screenshots.
An action that takes longer than its cap is reported "over cap"; a web process
beyond 3 GiB is stopped and the rest of its run reported as not run."""

import argparse
import json
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flows import ADMIN, PASSWORD, open_tab, sign_in  # noqa: E402
from harness import FakeSeafile, Program, can_run  # noqa: E402
from page import Page, contains, row_action  # noqa: E402
from processes import PROGRAM_RENDERING, rss_mib, web_process_of  # noqa: E402
from webdriver import WebDriverError  # noqa: E402

MIB = 1024 * 1024
WEB_PROCESS_LIMIT_MIB = 3 * 1024
ACTION_CAP_S = 60
# The map's load reads thousands of answers from the server before its rows can
# show; another list's first rows come with one or a few.
LOAD_CAP_S = 600
FIRST_ROWS_CAP_S = 300
# An offboarding of thousands of libraries runs one change at a time.
RUN_CAP_S = 900
ROUNDS = 3
FRAME_GOAL_MS = 100
REPLY_GOAL_MS = 200
MAP_MEMORY_GOAL_MIB = 150

# Shared by every measuring script: rows, scrollers, typing as input events.
PRELUDE = """
const main = () => document.querySelector('main') || document.body;
// The rows of a table body or a list, read lazily: a live collection, so a long
// list costs only the rows looked at.
const rowsOf = (root) => {
  const body = root.tagName === 'TBODY' ? root : root.querySelector('tbody');
  if (body) return body.rows;
  const list = root.tagName === 'UL' ? root : root.querySelector('ul');
  return list ? list.children : root.querySelectorAll('[role="row"]');
};
// The first row with text (a list drawn in view only may start with a spacer).
const bodyRowOf = (root) => {
  if (!root) return null;
  const rows = rowsOf(root);
  for (let i = 0; i < rows.length && i < 50; i += 1) if (rows[i].textContent.trim()) return rows[i];
  return null;
};
const firstText = (root) => { const row = bodyRowOf(root); return row ? row.textContent.trim() : null; };
const scrollerOf = (el) => {
  for (let e = el; e && e !== document.body && e !== document.documentElement; e = e.parentElement) {
    const style = getComputedStyle(e);
    if (/(auto|scroll)/.test(style.overflowY) && e.scrollHeight > e.clientHeight + 1) return e;
  }
  return document.scrollingElement;
};
const viewOf = (scroller) => scroller === document.scrollingElement
  ? { top: 0, bottom: innerHeight, left: 0, right: innerWidth } : scroller.getBoundingClientRect();
// The row under the middle of the scroller's visible part, if one with text is painted there.
const rowAtMiddle = (scroller) => {
  const view = viewOf(scroller);
  const y = (Math.max(view.top, 0) + Math.min(view.bottom, innerHeight)) / 2;
  const x = (Math.max(view.left, 0) + Math.min(view.right, innerWidth)) / 2;
  const row = document.elementFromPoint(x, y)?.closest('tr, [role="row"], li');
  return row && row.textContent.trim() ? row : null;
};
const typeInto = (input, text) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, text);
  input.dispatchEvent(new Event('input', { bubbles: true }));
};
const buttonNamed = (root, name) => [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === name);
// A column header's sort button, whatever its sort mark says beside the name.
const headerButton = (table, name) =>
  [...table.tHead.querySelectorAll('button')].find((b) => b.textContent.includes(name));
const elements = () => document.getElementsByTagName('*').length;
// The rows a list or table holds, in the document or not: a list drawn in view
// only tells each item's set size, a table so drawn its row count.
const listCount = (list) => {
  if (!list) return 0;
  const item = list.querySelector('[aria-setsize]');
  return item ? Number(item.getAttribute('aria-setsize')) : list.children.length;
};
const tableCount = (table) => {
  if (!table) return 0;
  if (table.hasAttribute('aria-rowcount')) return Number(table.getAttribute('aria-rowcount')) - table.tHead.rows.length;
  return table.tBodies[0]?.rows.length ?? 0;
};
"""

# Takes the action, then checks for its result whenever the page is free (a
# zero timeout: the page draws no frame while nothing changes, so frames
# cannot tell when it was idle); once the result is in the document, answers
# at the second frame after. `s` is what SETUP returned.
MEASURE = PRELUDE + """
const args = arguments;
const done = arguments[arguments.length - 1];
let finished = false;
const finish = (value) => { if (!finished) { finished = true; done(value); } };
setTimeout(() => finish({ overCap: true }), %(cap)d);
const s = (() => { %(setup)s })();
const started = performance.now();
let lastWithout = started;
const check = () => {
  if (finished) return;
  if (!(%(condition)s)) {
    lastWithout = performance.now();
    setTimeout(check, 0);
    return;
  }
  requestAnimationFrame(() => requestAnimationFrame(() => {
    const now = performance.now();
    finish({ ms: now - started, fromReplyMs: now - lastWithout, elements: elements() });
  }));
};
try { %(action)s; } catch (error) { finish({ error: String(error) }); }
check();
"""

# Scrolls the scroller of the element (or the first body row) by one visible
# page; done once a row with text is painted under the middle of the new view.
SCROLL_SETUP = """
const scroller = scrollerOf(args[0] || bodyRowOf(main()));
const view = viewOf(scroller);
return { scroller, by: Math.max(50, Math.min(view.bottom, innerHeight) - Math.max(view.top, 0) - 40),
         from: scroller.scrollTop };
"""
SCROLL_ACTION = "s.scroller.scrollTop = s.from + s.by"
# At the end of a list the scroll stops short; the rows there still count.
SCROLL_CONDITION = ("(s.scroller.scrollTop !== s.from && rowAtMiddle(s.scroller) !== null)"
                    " || s.scroller.scrollTop + s.scroller.clientHeight >= s.scroller.scrollHeight - 1")


def median(values):
    return statistics.median(values) if values else None


class Watchdog:
    """Stops the program's web process once it holds more than the limit."""

    def __init__(self, driver_pid):
        self.driver_pid = driver_pid
        self.stopped_at = None
        self.peak = 0.0
        self.running = True
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def watch(self):
        while self.running and self.stopped_at is None:
            pid = web_process_of(self.driver_pid)
            size = rss_mib(pid) if pid else None
            if size is not None:
                self.peak = max(self.peak, size)
                if size > WEB_PROCESS_LIMIT_MIB:
                    self.stopped_at = size
                    os.kill(pid, 9)
            time.sleep(0.5)

    def stop(self):
        self.running = False


class Stopped(Exception):
    """The run cannot go on: the web process was stopped, or the page no longer answers."""


class Bench:
    """One program's run: the measured actions and memory readings, in order."""

    def __init__(self, program, page, rendering):
        self.program = program
        self.page = page
        self.rendering = rendering
        self.results = []
        self.memory = {}
        self.watchdog = Watchdog(program.driver.pid)

    def check_alive(self):
        if self.watchdog.stopped_at is not None:
            raise Stopped(f"web process stopped at {self.watchdog.stopped_at:.0f} MiB")

    def wait_responsive(self, limit=LOAD_CAP_S):
        """After an action over its cap the page may still be busy with it."""
        deadline = time.time() + limit
        while time.time() < deadline:
            self.check_alive()
            try:
                if self.page.script("return 1;") == 1:
                    return
            except (WebDriverError, OSError):
                time.sleep(1)
        raise Stopped("the page stopped answering")

    def web_mib(self):
        pid = web_process_of(self.program.driver.pid)
        return rss_mib(pid) if pid else None

    def remember_memory(self, label):
        self.check_alive()
        # Let freed memory go back and the last frame settle before reading.
        time.sleep(1.0)
        self.memory[label] = self.web_mib()
        return self.memory[label]

    def measure_once(self, action, condition, setup, args, cap):
        self.check_alive()
        script = MEASURE % {"cap": cap * 1000, "setup": setup, "action": action, "condition": condition}
        self.page.session.command("POST", "/timeouts", {"script": (cap + 30) * 1000})
        try:
            value = self.page.session.execute_async(script, *args)
        except (WebDriverError, OSError) as error:
            self.wait_responsive()
            value = {"overCap": True, "error": str(error)[:200]}
        if value.get("overCap"):
            self.wait_responsive()
        return value

    def measure(self, view, action_name, action, condition, setup="return {};", args=(), rounds=ROUNDS,
                cap=ACTION_CAP_S, goal_ms=FRAME_GOAL_MS, reply_goal_ms=None, before_each=None, once_over_s=None):
        """Runs the action `rounds` times (before_each(round) ahead of each) and records the medians;
        once a run takes longer than once_over_s, that run is the only one."""
        runs = []
        for round_index in range(rounds):
            if before_each is not None:
                before_each(round_index)
            value = self.measure_once(action, condition, setup, args, cap)
            runs.append(value)
            if value.get("overCap") or value.get("error"):
                break
            if once_over_s is not None and value["ms"] > once_over_s * 1000:
                break
        return self.record(view, action_name, runs, goal_ms, reply_goal_ms)

    def record(self, view, action_name, runs, goal_ms=FRAME_GOAL_MS, reply_goal_ms=None):
        timed = [run for run in runs if "ms" in run]
        result = {
            "rendering": self.rendering, "view": view, "action": action_name,
            "ms": median([run["ms"] for run in timed]),
            "runs_ms": [round(run["ms"], 1) for run in timed],
            "from_reply_ms": median([run["fromReplyMs"] for run in timed]) if reply_goal_ms else None,
            "elements": timed[-1]["elements"] if timed else None,
            "goal_ms": goal_ms, "reply_goal_ms": reply_goal_ms,
            "over_cap": any(run.get("overCap") for run in runs),
            "error": next((run["error"] for run in runs if run.get("error") and not run.get("overCap")), None),
            "web_mib": self.web_mib(),
        }
        self.results.append(result)
        print(row_line(result), flush=True)
        return result

    def stop(self):
        self.watchdog.stop()


def verdict(value, goal):
    if value is None or goal is None:
        return ""
    return "ok" if value <= goal else "MISSED"


def row_line(result):
    def figure(value):
        return "-" if value is None else f"{value:.0f}"

    if result["over_cap"]:
        timing = f"over cap ({result['runs_ms']})"
    elif result["error"]:
        timing = f"error: {result['error']}"
    elif result["goal_ms"] is None:
        timing = f"{figure(result['ms'])} ms"
    else:
        timing = f"{figure(result['ms'])} ms (goal {result['goal_ms']}) {verdict(result['ms'], result['goal_ms'])}"
    if len(result["runs_ms"]) > 1:
        slowest = max(result["runs_ms"])
        timing += f", each {result['runs_ms']}, slowest {slowest:.0f} {verdict(slowest, result['goal_ms'])}"
    if result["reply_goal_ms"] and not result["over_cap"]:
        timing += (f"; from the reply {figure(result['from_reply_ms'])} ms (goal {result['reply_goal_ms']}) "
                   f"{verdict(result['from_reply_ms'], result['reply_goal_ms'])}")
    return (f"  {result['view']:<28} {result['action']:<30} {timing}; elements {figure(result['elements'])};"
            f" web {figure(result['web_mib'])} MiB")


# Clicks the button (or link) named by its text or label, inside the first
# element the selector finds; cheap where a page holds thousands of rows.
CLICK = PRELUDE + """
const scope = arguments[0] ? document.querySelector(arguments[0]) : document;
const named = [...(scope || document).querySelectorAll('button, a')].filter(
  (b) => (b.getAttribute('aria-label') || b.textContent).trim() === arguments[1] && !b.disabled);
if (named.length === 0) return false;
named[arguments[2] || 0].click();
return true;
"""


def click(page, name, scope=None, index=0):
    page.wait_until(f"button {name!r}", lambda: page.script(CLICK, scope, name, index))


def until(page, what, expression, timeout=LOAD_CAP_S):
    page.wait_until(what, lambda: page.script(PRELUDE + f"return !!({expression});"), timeout)


def count(page, expression):
    return page.script(PRELUDE + f"return {expression};")


# Each scroll goes a page further than the one before; every one is reported, the slowest beside the median.
SCROLL_PAGES = 5


def scroll_by_pages(bench, view, element=None, what="scroll by a page"):
    if element:
        bench.page.script("arguments[0].scrollIntoView({block: 'start'});", element)
    return bench.measure(view, what, SCROLL_ACTION, SCROLL_CONDITION, SCROLL_SETUP, args=(element,) if element else (),
                         rounds=SCROLL_PAGES)


def load_more_until(bench, view, rows, list_expression, scope):
    """Clicks "Load more" until the list holds `rows` rows or no further page is
    offered; records the first three loads and the last three."""
    runs = []
    setup = f"return {{ count: {list_expression}, button: buttonNamed({scope}, 'Load more') }};"
    while True:
        loaded = count(bench.page, list_expression)
        if loaded >= rows or not count(bench.page, f"!!buttonNamed({scope}, 'Load more')"):
            break
        value = bench.measure_once("s.button.click()", f"{list_expression} > s.count", setup, (), ACTION_CAP_S)
        runs.append(value)
        if value.get("overCap") or value.get("error"):
            break
        until(bench.page, "Load more again or the end",
              f"!buttonNamed({scope}, 'Load more') || !buttonNamed({scope}, 'Load more').disabled")
    loaded = count(bench.page, list_expression)
    for name, part in (("load more, first three", runs[:3]), (f"load more, last three (to {loaded} rows)", runs[-3:])):
        bench.record(view, name, part, reply_goal_ms=REPLY_GOAL_MS)
    return loaded


TABLE = "main().querySelector('table')"
TABLE_FIRST = f"firstText({TABLE})"
IS_MAP_TABLE = f"({TABLE} && {TABLE}.tHead && {TABLE}.tHead.textContent.includes('Shared with'))"
IS_MAP_GRID = (f"({TABLE} && {TABLE}.tHead && !{TABLE}.tHead.textContent.includes('Shared with')"
               f" && bodyRowOf({TABLE}.tBodies[0] || {TABLE}))")
MAP_SEARCH = "Search library, owner, target"


def map_views(bench, _rows):
    page = bench.page
    open_tab(page, "Shares")
    page.find("button", "Load the map")
    bench.remember_memory("before the map")
    busy = "(s.busy = s.busy || s.button.disabled || !!document.querySelector('[role=\"progressbar\"]'))"
    bench.measure("sharing map", "load the map", "s.button.click()",
                  f"{busy} && !s.button.disabled && !document.querySelector('[role=\"progressbar\"]')"
                  f" && {IS_MAP_TABLE} && bodyRowOf({TABLE}.tBodies[0])",
                  "return { button: buttonNamed(main(), 'Load the map'), busy: false };",
                  cap=LOAD_CAP_S, goal_ms=None, reply_goal_ms=REPLY_GOAL_MS, once_over_s=120)
    bench.remember_memory("after the map, table")

    sort_setup = f"return {{ before: {TABLE_FIRST}, button: headerButton({TABLE}, 'Owner') }};"
    bench.measure("sharing map table", "sort by owner", "s.button.click()", f"{TABLE_FIRST} !== s.before", sort_setup)
    with_second_observer(bench, "sharing map table", lambda view: bench.measure(
        view, "sort by owner", "s.button.click()", f"{TABLE_FIRST} !== s.before", sort_setup))
    bench.measure("sharing map table", "sort by library", "s.button.click()", f"{TABLE_FIRST} !== s.before",
                  f"return {{ before: {TABLE_FIRST}, button: headerButton({TABLE}, 'Library') }};", rounds=1)

    search = page.field(MAP_SEARCH)
    unfiltered = count(page, TABLE_FIRST)
    # A library some rows down, so the first row changes when the filter holds.
    query = count(page, f"[...{TABLE}.tBodies[0].rows].filter((r) => r.cells.length > 1)[10].cells[0].textContent")
    filter_action = "typeInto(args[0], args[1])"
    filtered = f"((t) => t !== null && t.includes(args[1]) && t !== args[2])({TABLE_FIRST})"
    cleared = f"{TABLE_FIRST} === args[2]"
    setup = "return {};"

    def unfilter(_):
        bench.measure_once(filter_action, cleared, setup, (search, "", unfiltered), ACTION_CAP_S)

    def refilter(_):
        bench.measure_once(filter_action, filtered, setup, (search, query, unfiltered), ACTION_CAP_S)

    bench.measure("sharing map table", f"filter by {query!r}", filter_action, filtered, setup,
                  args=(search, query, unfiltered), before_each=unfilter)
    bench.measure("sharing map table", "clear the filter", filter_action, cleared, setup,
                  args=(search, "", unfiltered), before_each=refilter)
    page.script("window.scrollTo(0, 0);")
    scroll_by_pages(bench, "sharing map table", list_element(page, TABLE))

    page.script("window.scrollTo(0, 0);")
    to_grid = ("s.button.click()", IS_MAP_GRID, "return { button: buttonNamed(document, 'Grid') };")
    to_table = ("s.button.click()", f"{IS_MAP_TABLE} && bodyRowOf({TABLE}.tBodies[0])",
                "return { button: buttonNamed(document, 'Table') };")

    def back_to_table(_):
        bench.measure_once(*to_table, (), ACTION_CAP_S)
        page.script("window.scrollTo(0, 0);")

    # The first switch builds what the grid needs of the map; a later one finds it made.
    bench.measure("sharing map", "first switch to the grid", *to_grid, rounds=1)
    bench.measure("sharing map", "later switch to the grid", *to_grid, before_each=back_to_table)
    until(page, "the group members resolved", "!document.body.textContent.includes('Resolving group members')")
    bench.remember_memory("after the map, grid")
    scroll_by_pages(bench, "sharing map grid", list_element(page, TABLE))
    page.script("window.scrollTo(0, 0);")
    bench.measure("sharing map", "switch to the table", *to_table, rounds=1)


OWNER = "ledger.keeper@example.com"
OWNER_NAME = "Ledger Keeper"
HEIR_NAME = "Member 00001"
LIBRARIES_QUERY = "Ledger"
ACCESS_ROWS = "listCount(document.querySelector('[aria-label=\"Permissions\"] ul'))"
MEMBER_ROWS = "tableCount(buttonNamed(main(), 'Add members')?.closest('section').querySelector('table'))"


def picker_rows(label):
    return f"listCount(document.querySelector('ul[aria-label=\"{label}\"]'))"


def list_element(page, expression):
    return page.script(PRELUDE + f"return {expression};")


def libraries_search(bench, rows):
    page = bench.page
    open_tab(page, "Libraries")
    field = page.field("Part of the library name")
    page.script("arguments[0].focus();", field)
    shown = f"((t) => t !== null && t.includes('{LIBRARIES_QUERY} '))({TABLE_FIRST})"
    bench.measure("libraries search", f"search {LIBRARIES_QUERY!r} ({rows} matches)",
                  "typeInto(args[0], args[1]); s.button.click()", shown,
                  "return { button: buttonNamed(main(), 'Search') };", args=(field, LIBRARIES_QUERY), rounds=1,
                  cap=FIRST_ROWS_CAP_S, goal_ms=None, reply_goal_ms=REPLY_GOAL_MS)
    shown_rows = count(page, f"tableCount({TABLE})")
    scroll_by_pages(bench, f"libraries search ({shown_rows} rows shown)", list_element(page, TABLE))
    page.script("window.scrollTo(0, 0);")
    with_second_observer(bench, "libraries search", lambda view: scroll_by_pages(
        bench, f"{view} ({shown_rows} rows shown)", list_element(page, TABLE)))
    page.script("window.scrollTo(0, 0);")


# A second body-wide observer doing the live regions' work on every change (a `closest` for each
# record's target, a match and a query for each element added), beside the window's own, which is
# on in every figure: what it adds to a long list's scroll and refresh is that observer's cost.
SECOND_OBSERVER = """
const alert = '[role="alert"]';
window.benchObserver = new MutationObserver((records) => {
  const touched = new Set();
  for (const record of records) {
    const target = record.target instanceof Element ? record.target : record.target.parentElement;
    touched.add(target?.closest(alert));
    for (const node of record.addedNodes) {
      if (!(node instanceof Element)) continue;
      if (node.matches(alert)) touched.add(node);
      node.querySelectorAll(alert).forEach((found) => touched.add(found));
    }
  }
});
window.benchObserver.observe(document.body, { childList: true, subtree: true, characterData: true });
"""


def with_second_observer(bench, view, measure):
    """Runs measure() again with SECOND_OBSERVER installed, its figures named for it."""
    bench.page.script(SECOND_OBSERVER)
    try:
        measure(f"{view}, a second body-wide observer")
    finally:
        bench.page.script("window.benchObserver.disconnect();")


def open_owner(page):
    open_tab(page, "Users")
    page.type("Search by email or name", "ledger")
    page.wait_until("the owner's row", lambda: page.find_all("row", contains(OWNER_NAME)))
    page.click("button", row_action("Details", OWNER_NAME), within=("row", contains(OWNER_NAME)))


def user_access(bench, rows):
    page = bench.page
    open_tab(page, "Users")
    page.type("Search by email or name", "ledger")
    page.wait_until("the owner's row", lambda: page.find_all("row", contains(OWNER_NAME)))
    details = page.find("button", row_action("Details", OWNER_NAME), within=("row", contains(OWNER_NAME)))
    bench.measure("user access", f"open the owner ({rows} libraries)", "args[0].click()",
                  f"{ACCESS_ROWS} > 0", args=(details,), rounds=1, cap=FIRST_ROWS_CAP_S, goal_ms=None,
                  reply_goal_ms=REPLY_GOAL_MS)
    scroll_by_pages(bench, f"user access ({count(page, ACCESS_ROWS)} rows shown)",
                    list_element(page, "document.querySelector('[aria-label=\"Permissions\"] ul')"))
    page.script("window.scrollTo(0, 0);")
    # The users tab keeps an open account: the views after this one start from the list.
    click(page, "Back to users", "main")


def group_members(bench, rows):
    page = bench.page
    open_tab(page, "Groups")
    page.click("button", row_action("Open", "Crowd"), within=("row", contains("Crowd")))
    until(page, "the first members", f"{MEMBER_ROWS} > 0")
    loaded = load_more_until(bench, "group members", rows, MEMBER_ROWS, "main()")
    scroll_by_pages(bench, f"group members ({loaded})",
                    list_element(page, "buttonNamed(main(), 'Add members').closest('section').querySelector('tbody')"))
    # Every account is in the crowd already; a team has only its owner.
    click(page, "Back to groups", "main")
    page.click("button", row_action("Open", "Team 00001"), within=("row", contains("Team 00001")))
    click(page, "Add members", "main")
    until(page, "the add-members picker", f"{picker_rows('Pick from list')} > 0")
    loaded = load_more_until(bench, "add-members picker", rows, picker_rows("Pick from list"), "main()")
    scroll_by_pages(bench, f"add-members picker ({loaded})",
                    list_element(page, "document.querySelector('ul[aria-label=\"Pick from list\"]')"))


def onboarding_pickers(bench, rows):
    page = bench.page
    open_tab(page, "Users")
    page.click("button", "Onboard account")
    until(page, "the account picker", f"{picker_rows('Search accounts')} > 0")
    loaded = load_more_until(bench, "onboarding account picker", rows, picker_rows("Search accounts"), "main()")
    scroll_by_pages(bench, f"onboarding account picker ({loaded})",
                    list_element(page, "document.querySelector('ul[aria-label=\"Search accounts\"]')"))
    list_element(page, "document.querySelector('ul[aria-label=\"Search accounts\"] button').click()")
    click(page, "Next", "main")
    until(page, "the group picker", f"{picker_rows('Search groups')} > 0")
    loaded = load_more_until(bench, "onboarding group picker", rows, picker_rows("Search groups"), "main()")
    scroll_by_pages(bench, f"onboarding group picker ({loaded})",
                    list_element(page, "document.querySelector('ul[aria-label=\"Search groups\"]')"))
    click(page, "Back", "main")
    click(page, "Back", "main")


def offboarding(bench, rows):
    """The owner's offboarding to the first member: its new-owner picker, its
    review and its run of `rows` transfers; then the run in the log."""
    page = bench.page
    open_owner(page)
    page.click("button", "Offboard account")
    page.find("heading", "Inventory", timeout=LOAD_CAP_S)
    click(page, "Next", "main")
    until(page, "the new-owner picker", f"{picker_rows('Search accounts')} > 0")
    loaded = load_more_until(bench, "new-owner picker", rows, picker_rows("Search accounts"), "main()")
    scroll_by_pages(bench, f"new-owner picker ({loaded})",
                    list_element(page, "document.querySelector('ul[aria-label=\"Search accounts\"]')"))
    # The heir is the first row: back at the top, where a list drawn in view only has it.
    list_element(page, "scrollerOf(document.querySelector('ul[aria-label=\"Search accounts\"] li')).scrollTop = 0")
    heir = (f"[...document.querySelectorAll('ul[aria-label=\"Search accounts\"] button')]"
            f".find((b) => b.textContent.includes('{HEIR_NAME}'))")
    until(page, "the heir's row", heir)
    list_element(page, f"{heir}.click()")
    # The review's own lists: the picker's list, as long, goes with the step before.
    review = "[...main().querySelectorAll('h3')].some((h) => h.textContent.startsWith('Dry run'))"
    plan_steps = f"({review} ? [...main().querySelectorAll('ul')].reduce((n, u) => n + listCount(u), 0) : 0)"
    bench.measure("offboarding review", f"next to the review ({rows} transfers)", "s.button.click()",
                  f"{plan_steps} >= {rows}", "return { button: buttonNamed(main(), 'Next') };", rounds=1,
                  cap=FIRST_ROWS_CAP_S, goal_ms=None, reply_goal_ms=REPLY_GOAL_MS)
    longest = "[...main().querySelectorAll('ul')].sort((a, b) => listCount(b) - listCount(a))[0]"
    scroll_by_pages(bench, "offboarding review", list_element(page, longest))
    click(page, "Next", "main")
    page.type("This executes the plan above. Type the account identifier to confirm:", OWNER)
    started = time.time()
    click(page, "Execute", "main")
    until(page, "the run's result", "[...document.querySelectorAll('h3')].some((h) => h.textContent === 'Result')",
          timeout=RUN_CAP_S)
    print(f"  the offboarding run of {rows} transfers took {time.time() - started:.0f} s", flush=True)
    result_steps = "(main().querySelectorAll('li').length)"
    bench.record("offboarding run", f"result shown ({count(page, result_steps)} list items)",
                 [{"ms": 0, "fromReplyMs": 0, "elements": count(page, "elements()")}], goal_ms=None)
    scroll_by_pages(bench, "offboarding result", list_element(page, longest))
    click(page, "Close", "main")


def run_log(bench, rows):
    page = bench.page
    open_tab(page, "Server details")
    log = ("[...document.querySelectorAll('[role=\"region\"]')]"
           ".find((r) => r.querySelector('h3')?.textContent === 'Bulk operations log')")
    until(page, "the run log", f"{log} && {log}.querySelector('tbody tr')")
    steps = f"listCount({log}.querySelector('tbody ul'))"
    page.script(PRELUDE + f"{log}.scrollIntoView();")
    bench.measure("run log", f"details of the run ({rows} steps)", "s.button.click()", f"{steps} >= {rows}",
                  f"return {{ button: buttonNamed({log}, 'Details') }};", rounds=1, cap=FIRST_ROWS_CAP_S, goal_ms=None,
                  reply_goal_ms=REPLY_GOAL_MS)
    scroll_by_pages(bench, "run log", list_element(page, f"{log}.querySelector('tbody ul')"))


LIST_VIEWS = [libraries_search, user_access, group_members, onboarding_pickers, offboarding, run_log]


def one_program(options, rendering, server_flags, views, rows):
    """Starts the fake server and the program with one rendering, signs in and
    runs the views in turn; answers the bench's figures."""
    server = FakeSeafile(options.fake_seafile, "--admin", ADMIN, "--password", PASSWORD, *server_flags)
    program = bench = None
    try:
        name = f"bench-views-{rendering}-{views[0].__name__}"
        # The program takes its environment when it starts.
        settings = PROGRAM_RENDERING if rendering == "program" else {}
        os.environ.update(settings)
        try:
            program = Program(options.binary, options.artifacts, name, ca_file=server.ca_file)
        finally:
            for key in settings:
                os.environ.pop(key, None)
        page = Page(program.open(), options.artifacts, timeout=120)
        bench = Bench(program, page, rendering)
        bench.remember_memory("after start")
        sign_in(page, server.url)
        bench.remember_memory("after sign-in")
        for view in views:
            print(f"{rendering}: {view.__name__}", flush=True)
            try:
                view(bench, rows)
            except Stopped as stopped:
                print(f"  stopped: {stopped}; the rest of this run is not run", flush=True)
                bench.memory["stopped"] = str(stopped)
                break
            except Exception as error:  # noqa: BLE001 - report and go on with the next view
                print(f"  {view.__name__} failed: {str(error)[:300]}", flush=True)
                bench.results.append({"rendering": rendering, "view": view.__name__, "failed": str(error)[:300]})
        bench.memory["peak"] = bench.watchdog.peak
        return {"results": bench.results, "memory": bench.memory}
    finally:
        if bench is not None:
            bench.stop()
        if program is not None:
            program.stop()
        server.stop()


def memory_verdicts(memory):
    """The map's goal: the web process at most 150 MiB above its size before the map."""
    before = memory.get("before the map")
    verdicts = {}
    for label in ("after the map, table", "after the map, grid"):
        after = memory.get(label)
        if before is not None and after is not None:
            verdicts[label] = {"over_before_mib": round(after - before, 1), "goal_mib": MAP_MEMORY_GOAL_MIB,
                               "ok": after - before <= MAP_MEMORY_GOAL_MIB}
    return verdicts


def print_summary(figures):
    print("\nwhole run")
    for run in figures["runs"]:
        print(f"{run['rendering']} ({run['part']}), web process MiB: "
              + ", ".join(f"{label} {value:.0f}" if isinstance(value, float) else f"{label} {value}"
                          for label, value in run["memory"].items() if value is not None))
        for label, verdict_of in run.get("map_memory", {}).items():
            print(f"  {label}: {verdict_of['over_before_mib']:+.0f} MiB over before the map "
                  f"(goal at most {verdict_of['goal_mib']}) {'ok' if verdict_of['ok'] else 'MISSED'}")
    for run in figures["runs"]:
        for result in run["results"]:
            if "failed" in result:
                print(f"  {result['rendering']}: {result['view']} failed: {result['failed']}")
    print("FIGURES " + json.dumps(figures))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the CMake build folder")
    parser.add_argument("--artifacts", help="where the program logs go (default: <build>/bench-artifacts)")
    parser.add_argument("--rows", type=int, default=5000, help="libraries of the map, rows of each other list")
    parser.add_argument("--rendering", choices=("both", "webdriver", "program"), default="both")
    parser.add_argument("--only", choices=("map", "lists"))
    parser.add_argument("--views", help="only these of the lists' views, comma-separated (run_log needs offboarding)")
    options = parser.parse_args()
    options.binary = os.path.join(options.build, "tests", "e2e", "tarvane-admin-e2e")
    options.fake_seafile = os.path.join(options.build, "tests", "fake-seafile")
    options.artifacts = os.path.abspath(options.artifacts or os.path.join(options.build, "bench-artifacts"))
    os.makedirs(options.artifacts, exist_ok=True)
    if not can_run():
        return 77
    with open("/proc/loadavg") as load:
        figures = {"rows": options.rows, "load_before": load.read().split()[:3], "runs": []}
    print(f"load average before: {' '.join(figures['load_before'])}", flush=True)
    parts = [("map", ["--share-scale", str(options.rows)], [map_views]),
             ("lists", ["--list-scale", str(options.rows)],
              [view for view in LIST_VIEWS if not options.views or view.__name__ in options.views.split(",")])]
    renderings = ["webdriver", "program"] if options.rendering == "both" else [options.rendering]
    for rendering in renderings:
        for part, flags, views in parts:
            if options.only in (None, part):
                print(f"\n{rendering} page settings, {part}", flush=True)
                run = one_program(options, rendering, flags, views, options.rows)
                run.update(rendering=rendering, part=part, map_memory=memory_verdicts(run["memory"]))
                figures["runs"].append(run)
    with open("/proc/loadavg") as load:
        figures["load_after"] = load.read().split()[:3]
    print_summary(figures)
    return 0


if __name__ == "__main__":
    sys.exit(main())
