"""Page helpers for the end-to-end suites: find elements the way a user names
them (role and accessible name, field label, visible text), click, type, and
wait for the page to reach a state. Every wait polls; none sleeps blindly."""

import base64
import os
import time

from harness import expect
from webdriver import WebDriverError

# W3C key for a web element reference in WebDriver replies.
ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"

# WebDriver key codes: Control held for "a", released, then Backspace.
SELECT_ALL = "\ue009a\ue000"
BACKSPACE = "\ue003"
ENTER = "\ue007"

# Finds visible elements by role and accessible name, in document order. The
# name rules are the ones these pages need: aria-labelledby, aria-label, a
# <label for>, then the element's own text (or its title); a description is the
# text of the elements aria-describedby points at.
FINDER = """
const [role, name, withinRole, withinName] = arguments;
const implicit = (el) => {
  const tag = el.tagName.toLowerCase();
  if (el.hasAttribute('role')) return el.getAttribute('role');
  if (tag === 'button') return 'button';
  if (tag === 'a' && el.hasAttribute('href')) return 'link';
  if (tag === 'li') return 'listitem';
  if (tag === 'tr') return 'row';
  if (tag === 'td') return 'cell';
  if (tag === 'table') return 'table';
  if (tag === 'form') return 'form';
  if (tag === 'section' && (el.hasAttribute('aria-label') || el.hasAttribute('aria-labelledby'))) return 'region';
  if (tag === 'ul' || tag === 'ol') return 'list';
  if (tag === 'nav') return 'navigation';
  if (/^h[1-6]$/.test(tag)) return 'heading';
  if (tag === 'textarea') return 'textbox';
  if (tag === 'select') return 'combobox';
  if (tag === 'input') {
    const type = (el.getAttribute('type') || 'text').toLowerCase();
    if (type === 'checkbox') return 'checkbox';
    if (type === 'radio') return 'radio';
    if (type === 'number') return 'spinbutton';
    if (type === 'search') return 'searchbox';
    if (type === 'button' || type === 'submit') return 'button';
    return 'textbox';
  }
  return null;
};
const squeeze = (text) => (text || '').replace(/\\s+/g, ' ').trim();
const nameOf = (el) => {
  const by = el.getAttribute('aria-labelledby');
  if (by) return squeeze(by.split(/\\s+/).map((id) => document.getElementById(id)?.textContent).join(' '));
  if (el.hasAttribute('aria-label')) return squeeze(el.getAttribute('aria-label'));
  if (el.id) {
    const label = document.querySelector(`label[for="${CSS.escape(el.id)}"]`);
    if (label) return squeeze(label.textContent);
  }
  const wrapping = el.closest('label');
  if (wrapping) return squeeze(wrapping.textContent);
  return squeeze(el.textContent) || squeeze(el.getAttribute('title'));
};
const descriptionOf = (el) =>
  squeeze((el.getAttribute('aria-describedby') || '').split(/\\s+/).map((id) => document.getElementById(id)?.textContent).join(' '));
const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
// A name is exact text, {contains: text} for elements named by all their
// text, such as table rows, or {name, description} for a row's button, which
// shares its name with the other rows' and is told apart by the row it describes.
const named = (el, n) => {
  if (n === null) return true;
  if (typeof n === 'string') return nameOf(el) === n;
  if ('contains' in n) return nameOf(el).includes(n.contains);
  return nameOf(el) === n.name && descriptionOf(el) === n.description;
};
const matches = (el, r, n) => implicit(el) === r && named(el, n);
const all = (root, r, n) => [...root.querySelectorAll('*')].filter((el) => visible(el) && matches(el, r, n));
const roots = withinRole === null ? [document] : all(document, withinRole, withinName);
return roots.flatMap((root) => all(root, role, name));
"""

SETTLE = """
const done = arguments[arguments.length - 1];
const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
const finite = () => document.getAnimations().filter((a) => a.effect?.getComputedTiming().endTime !== Infinity);
document.fonts.ready
  .then(frames)
  .then(() => Promise.all(finite().map((a) => a.finished.catch(() => null))))
  .then(frames)
  .then(() => done(true));
"""

FIELD = """
const squeeze = (t) => (t || '').replace(/\\s+/g, ' ').trim();
const shown = (el) => el.getClientRects().length > 0;
const label = [...document.querySelectorAll('label')].find((l) => squeeze(l.textContent) === arguments[0] && shown(l));
if (label) return document.getElementById(label.htmlFor);
return [...document.querySelectorAll('input, textarea, select')]
  .find((el) => squeeze(el.getAttribute('aria-label')) === arguments[0] && shown(el)) || null;
"""

TEXT_SHOWN = "return document.body.innerText.includes(arguments[0]);"

# The buttons of one row that point at its name for their description: each
# with that description and its tooltip.
ROW_BUTTONS = """
const squeeze = (text) => (text || '').replace(/\\s+/g, ' ').trim();
return [...arguments[0].querySelectorAll('button[aria-describedby]')].map((button) => [
  button,
  squeeze(button.getAttribute('aria-describedby').split(/\\s+/).map((id) => document.getElementById(id)?.textContent).join(' ')),
  button.getAttribute('title'),
]);
"""

# The kit's two row heights in pixels: an object's row (users, groups, libraries,
# trash, links, members) and a line of a log or a listing (devices, the NAS
# folder, the map, previews, statistics).
REGULAR_ROW = 53
COMPACT_ROW = 37

# The rows drawn in the table or list that holds the element, each as its
# height and the start of its text: a table's body rows, its spacers and opened
# details aside, or a list's items, the last left out when there are others. A
# table's rows share the rule between two of them, drawn in the lower one: the
# first row, or one under a spacer, which has none above it, is counted with the
# one it would have.
DRAWN_ROWS = """
const holder = arguments[0].closest('table, ul');
const drawn = (row, rule = 0) => [row.getBoundingClientRect().height + rule, row.textContent.trim().slice(0, 40)];
if (holder.tagName === 'UL') {
  const items = [...holder.children];
  return (items.length > 1 ? items.slice(0, -1) : items).map((item) => drawn(item));
}
return [...holder.tBodies[0].rows]
  .filter((row) => !row.hasAttribute('aria-hidden') && row.cells[0]?.colSpan === 1)
  .map((row) => drawn(row, row.previousElementSibling?.hasAttribute('aria-hidden') === false ? 0 : 1));
"""

# What of each element the window does not show whole: cut by the window's
# edge, under the shell's sticky header, or under a notification.
HIDDEN_PARTS = """
const over = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const header = document.querySelector('header');
const top = header && getComputedStyle(header).position === 'sticky' ? header.getBoundingClientRect().bottom : 0;
const toasts = [...document.querySelectorAll('[role=status], [role=alert]')]
  .filter((el) => el.parentElement && getComputedStyle(el.parentElement).position === 'fixed')
  .map((el) => el.getBoundingClientRect());
return [...arguments].flatMap((el, index) => {
  const box = el.getBoundingClientRect();
  const found = [];
  const ceiling = header && header.contains(el) ? 0 : top;
  if (box.top < ceiling || box.bottom > innerHeight || box.left < 0 || box.right > innerWidth) found.push('out of view');
  if (toasts.some((toast) => over(box, toast))) found.push('under a notification');
  return found.map((what) => `element ${index + 1} ${what}`);
});
"""

# The kit's error colour (#dc2626), in which every confirmation's title stands.
ERROR_COLOUR = "rgb(220, 38, 38)"

# The accessibility rules every screen is held to: WCAG 2.1 A and AA with the
# best practices. Contrast is left out: the colour tokens are the design's, and
# the design answers for them.
AXE_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "interface", "node_modules",
                          "axe-core", "axe.min.js")
AXE_RUN = """
const done = arguments[arguments.length - 1];
axe.run(document, {
  runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
  rules: { 'color-contrast': { enabled: false } },
}).then(
  (results) => done(results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)),
  (error) => done([`axe failed: ${error}`]),
);
"""


class TimedOut(AssertionError):
    pass


def contains(text):
    """A name that matches any accessible name holding this text."""
    return {"contains": text}


def row_action(label, row):
    """A row's button: named by its own label, and described by the name its row shows."""
    return {"name": label, "description": row}


class Page:
    """One WebDriver session on the program's window."""

    # Long enough for a page to load on a machine whose every core is busy;
    # a wait that holds ends as soon as its condition does.
    def __init__(self, session, artifacts, timeout=60):
        self.session = session
        self.artifacts = artifacts
        self.timeout = timeout

    def script(self, source, *args):
        return self.session.execute(source, *args)

    def wait_until(self, what, probe, timeout=None):
        """Polls probe() until it gives something truthy, and returns that."""
        deadline = time.time() + (timeout or self.timeout)
        while True:
            try:
                value = probe()
            except WebDriverError:
                value = None  # the page may be re-rendering between polls
            if value:
                return value
            if time.time() > deadline:
                raise TimedOut(f"timed out waiting for {what}")
            time.sleep(0.05)

    def find_all(self, role, name=None, within=None):
        within_role, within_name = within if within else (None, None)
        return self.script(FINDER, role, name, within_role, within_name) or []

    def find(self, role, name=None, within=None, timeout=None):
        """The one visible element with this role and name; waits for it."""
        where = f" inside {within[0]} {within[1]!r}" if within else ""

        def one():
            found = self.find_all(role, name, within)
            if len(found) > 1:
                raise AssertionError(f"{len(found)} elements are {role} {name!r}{where}")
            return found[0] if found else None

        return self.wait_until(f"{role} {name!r}{where}", one, timeout)

    def field(self, label, timeout=None):
        """The form control labelled by this text (a <label> or its aria-label)."""
        return self.wait_until(f"field {label!r}", lambda: self.script(FIELD, label), timeout)

    def _element(self, element, action, body=None):
        return self.session.command("POST", f"/element/{element[ELEMENT_KEY]}/{action}", body or {})

    def click(self, role, name=None, within=None):
        element = self.find(role, name, within)
        self.wait_until(f"{role} {name!r} to be enabled",
                        lambda: self.script("return !arguments[0].disabled;", element))
        # The driver scrolls a control only until its edge is in the window, where the
        # shell's sticky header or the notifications may stand over it; a user scrolls
        # it into the open first.
        self.script("arguments[0].scrollIntoView({block: 'center'});", element)
        self._element(element, "click")
        return element

    def type(self, label, text):
        """Empties the labelled field and types the text, all as keystrokes, so
        the page sees the input events a user's typing makes."""
        element = self.field(label)
        if self.value(element):
            self._element(element, "value", {"text": SELECT_ALL + BACKSPACE})
        if self.value(element):
            self._element(element, "clear")
        if text:
            self._element(element, "value", {"text": text})
        return element

    def choose(self, label, option):
        """Picks the option shown as this text in the labelled drop-down, by clicking it."""
        select = self.field(label)
        found = self.wait_until(
            f"option {option!r} of {label!r}",
            lambda: self.script("return [...arguments[0].options].find((o) => o.text.trim() === arguments[1]) || null;",
                                select, option))
        self._element(found, "click")
        self.wait_until(f"{option!r} chosen in {label!r}",
                        lambda: self.script("return arguments[0].selectedOptions[0]?.text.trim() === arguments[1];",
                                            select, option))
        return select

    def submit(self, label, text, button):
        self.type(label, text)
        self.click("button", button)

    def value(self, element):
        return self.script("return arguments[0].value;", element)

    def text(self, element):
        return self.script("return arguments[0].innerText.trim();", element)

    def wait_for_text(self, text, timeout=None):
        self.wait_until(f"the text {text!r}", lambda: self.script(TEXT_SHOWN, text), timeout)

    def wait_gone(self, role, name=None, timeout=None):
        self.wait_until(f"{role} {name!r} to go", lambda: not self.find_all(role, name), timeout)

    def alert_texts(self):
        return [self.text(alert) for alert in self.find_all("alert")]

    def row_buttons(self, row):
        """Each button of the row that it describes: (name, description, tooltip), the name as the
        window's accessibility tree gives it to a screen reader."""
        return [(self._computed_label(button), description, tooltip)
                for button, description, tooltip in self.script(ROW_BUTTONS, row)]

    def expect_row_buttons(self, row, expected):
        """The row's buttons read exactly so, in order; the table read is printed for the run's log."""
        read = self.row_buttons(row)
        for name, description, tooltip in read:
            print(f"row button: name {name!r}, description {description!r}, tooltip {tooltip!r}", flush=True)
        expect(read == expected, f"the row's buttons read {read}, not {expected}")

    def _computed_label(self, element):
        return self.session.command("GET", f"/element/{element[ELEMENT_KEY]}/computedlabel")

    def expect_in_view(self, what, *elements):
        """Each element stands whole in the window, clear of the header and the notifications."""
        hidden = self.script(HIDDEN_PARTS, *elements)
        expect(not hidden, f"{what}: {', '.join(hidden)}")

    def expect_confirmation(self, panel, *controls):
        """The confirmation panel (role, title) stands whole in view, its frame clear of the header and
        the notifications, with its title in the kit's error colour; so do the controls given."""
        title = self.find("heading", panel[1], within=panel)
        colour = self.script("return getComputedStyle(arguments[0]).color;", title)
        expect(colour == ERROR_COLOUR, f"{panel[1]}: the title stands in {colour}, not the error colour")
        self.expect_in_view(f"{panel[1]}, whole, and its controls", self.find(*panel), *controls)

    def window_size(self):
        rect = self.session.command("GET", "/window/rect")
        return rect["width"], rect["height"]

    def resize(self, width, height):
        """Sets the window's size and waits until the window has it and the page has settled."""
        self.session.command("POST", "/window/rect", {"width": width, "height": height})
        self.wait_until(f"the window at {width} x {height}", lambda: self.window_size() == (width, height))
        self.settle()

    def expect_row_height(self, what, row, height, wrapping=False):
        """Every row drawn beside `row` in its table or list stands `height` pixels
        tall: what a virtual list assumes of a row it has not measured yet. In a
        list whose items wrap (a step with its error under it), the one-line
        items do, and the others are taller."""
        # Half a pixel either side: a row may stand between the window's pixels.
        rows = [(round(drawn, 1), text) for drawn, text in self.script(DRAWN_ROWS, row)]
        heights = sorted({drawn for drawn, _ in rows})
        print(f"row heights of {what}: {heights}", flush=True)
        odd = [(drawn, text) for drawn, text in rows
               if abs(drawn - height) > 0.5 and not (wrapping and drawn > height)]
        expect(not odd, f"{what}: rows {heights} px tall, not {height}: {odd[:3]}")

    def settle(self):
        """Waits until fonts are in, transitions have ended (endless animations such as
        spinners aside) and two frames have been drawn, for a steady screenshot."""
        self.session.execute_async(SETTLE)

    def screenshot(self, name, provoked=()):
        """Saves the window once it has settled, after checking that it shows no
        error box but the ones this step provoked: each of them holds one of the
        texts in `provoked`."""
        self.settle()
        unprovoked = [text for text in self.alert_texts() if not any(part in text for part in provoked)]
        expect(not unprovoked, f"{name}: error boxes the step did not provoke: {unprovoked}")
        path = self.capture(name)
        self.check_accessibility(name)
        return path

    def check_accessibility(self, name):
        """Fails with each rule the window breaks and the elements that break it."""
        if not self.script("return typeof window.axe === 'object';"):
            with open(AXE_SOURCE, encoding="utf-8") as source:
                self.script(source.read())
        findings = self.session.execute_async(AXE_RUN)
        expect(not findings, f"{name}: accessibility findings: {'; '.join(findings)}")

    def capture(self, name):
        """Saves the window as it is, whatever it shows (a failed step's last state)."""
        path = os.path.join(self.artifacts, f"{name}.png")
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.session.command("GET", "/screenshot")))
        return path
