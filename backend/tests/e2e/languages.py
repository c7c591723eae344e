"""The page on screen saved once in each longer-worded language, then back in English."""

# (switcher button, document language); the buttons read the same in every language.
LONGER_LANGUAGES = [("HU — Magyar", "hu"), ("RO — Română", "ro")]


def _switch(page, button, code):
    page.click("button", button)
    page.wait_until(f"lang={code}", lambda: page.script("return document.documentElement.lang;") == code)


def in_longer_languages(page, step):
    """Runs `step(code)` in each longer-worded language, then goes back to English."""
    for button, code in LONGER_LANGUAGES:
        _switch(page, button, code)
        step(code)
    _switch(page, "EN — English", "en")


def screenshots_in_languages(page, name, showing=None):
    """`showing`, when given, waits in each language until the window shows
    what the picture is of, so that no picture is saved of another view."""
    def picture(code):
        if showing:
            showing()
        page.screenshot(f"{name}-{code}")
    in_longer_languages(page, picture)
