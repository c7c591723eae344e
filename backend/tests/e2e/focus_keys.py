"""Real key presses through WebDriver's actions, and where the focus stands
after them: the element that holds it, by its role and accessible name as the
page finder reads them."""

# WebDriver's codes for the keys these flows press.
KEYS = {"Tab": "\ue004", "Shift": "\ue008", "Enter": "\ue007", "Escape": "\ue00c", "F8": "\ue038", "Ctrl": "\ue009",
        "Home": "\ue011", "End": "\ue010", "Left": "\ue012", "Up": "\ue013", "Right": "\ue014", "Down": "\ue015",
        "Space": "\ue00d"}

# The focused element, by its role and accessible name as the page finder reads them.
FOCUSED = """
const el = document.activeElement;
if (el === null || el === document.body) return null;
const squeeze = (text) => (text || '').replace(/\\s+/g, ' ').trim();
const tag = el.tagName.toLowerCase();
const role = el.getAttribute('role') || ({button: 'button', select: 'combobox', input: 'textbox', span: 'text',
  section: 'region', li: 'listitem'}[tag] || (/^h[1-6]$/.test(tag) ? 'heading' : tag));
let name = el.getAttribute('aria-label');
if (name === null && el.id) name = document.querySelector(`label[for="${CSS.escape(el.id)}"]`)?.textContent ?? null;
const description = (el.getAttribute('aria-describedby') || '').split(/\\s+/)
  .map((id) => document.getElementById(id)?.textContent).join(' ');
return { role, name: squeeze(name ?? el.textContent), description: squeeze(description),
  row: squeeze(el.closest('tr, li')?.textContent) };
"""


def named(now, name):
    """The focused element bears this name: a text, or a row button's name and description (page.row_action)."""
    if isinstance(name, str):
        return now["name"] == name
    return now["name"] == name["name"] and now["description"] == name["description"]


def press(page, chord):
    """One key, or a chord such as "Shift+Tab", pressed and released as a user does."""
    keys = [KEYS.get(name, name) for name in chord.split("+")]
    steps = [{"type": "keyDown", "value": key} for key in keys] + [{"type": "keyUp", "value": key} for key in reversed(keys)]
    page.session.command("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": steps}]})


def focused(page):
    return page.script(FOCUSED)


def expect_focus(page, role, name, row=None):
    """Waits for the focus to stand on the element of this role and name (in the row holding `row`)."""
    def on_it():
        now = focused(page)
        return now and now["role"] == role and named(now, name) and (row is None or row in now["row"])
    try:
        page.wait_until(f"the focus on {role} {name!r}", on_it, timeout=15)
    except AssertionError:
        raise AssertionError(f"the focus is on {focused(page)}, not on {role} {name!r} (row {row!r})") from None


def focus(page, role, name, within=None):
    """Puts the focus where a user's Tab presses would have put it, to start a step there."""
    element = page.find(role, name, within)
    page.script("arguments[0].focus();", element)
    expect_focus(page, role, name)
