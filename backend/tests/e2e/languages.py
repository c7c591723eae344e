"""The page on screen saved once in each longer-worded language, then back in English."""

# (switcher button, document language); the buttons read the same in every language.
LONGER_LANGUAGES = [("HU — Magyar", "hu"), ("RO — Română", "ro")]


def _switch(page, button, code):
    page.click("button", button)
    page.wait_until(f"lang={code}", lambda: page.script("return document.documentElement.lang;") == code)


def screenshots_in_languages(page, name):
    for button, code in LONGER_LANGUAGES:
        _switch(page, button, code)
        page.screenshot(f"{name}-{code}")
    _switch(page, "EN — English", "en")
