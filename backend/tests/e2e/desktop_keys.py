"""Keystrokes on the test display through the XTEST extension, for the native
dialogs that WebDriver cannot reach: the program's file choosers are answered
the way a user answers them, by typing a path and pressing Enter."""

import ctypes
import ctypes.util
import time

_x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XKeycodeToKeysym.restype = ctypes.c_ulong
_x11.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
_x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_WindowAttributes)]
_x11.XGetWindowAttributes.restype = ctypes.c_int

# A window can close between listing the screen's windows and asking about
# one of them (a dialog that just took its answer). Xlib's own handler ends
# the whole process on that error; this one lets the call fail instead, and
# the window counts as not shown.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
_x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
_x11.XSetErrorHandler(ctypes.cast(_ERROR_HANDLER, ctypes.c_void_p))
_IS_VIEWABLE = 2
_REVERT_TO_PARENT = 2

# Key names as X spells them, for the keys a chooser needs besides text.
_NAMED = {"ctrl": "Control_L", "shift": "Shift_L", "enter": "Return", "escape": "Escape", "tab": "Tab"}


class Keyboard:
    """The keyboard of the display named by DISPLAY."""

    def __init__(self):
        self.display = _x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display")

    def close(self):
        _x11.XCloseDisplay(self.display)

    def shown_windows(self):
        """The top-level windows on screen that a window manager would manage."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        _x11.XQueryTree(self.display, _x11.XDefaultRootWindow(self.display), ctypes.byref(root),
                        ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        windows = set()
        for index in range(count.value):
            attributes = _WindowAttributes()
            if not _x11.XGetWindowAttributes(self.display, children[index], ctypes.byref(attributes)):
                continue
            if attributes.map_state == _IS_VIEWABLE and not attributes.override_redirect:
                windows.add(children[index])
        if children:
            _x11.XFree(children)
        return windows

    def focus_new_window(self, before, timeout=60):
        """Waits for a window that was not among `before` (a dialog) and gives it
        the keyboard, as a click on it would; there is no window manager here."""
        deadline = time.time() + timeout
        while True:
            new = self.shown_windows() - before
            if new:
                break
            if time.time() > deadline:
                raise AssertionError("no dialog appeared")
            time.sleep(0.05)
        dialog = max(new)
        _x11.XSetInputFocus(self.display, dialog, _REVERT_TO_PARENT, 0)
        _x11.XSync(self.display, 0)
        return dialog

    def _code(self, keysym):
        code = _x11.XKeysymToKeycode(self.display, keysym)
        if not code:
            raise ValueError(f"no key for keysym {keysym:#x}")
        return code

    def _tap(self, codes):
        for code in codes:
            _xtst.XTestFakeKeyEvent(self.display, code, True, 0)
        for code in reversed(codes):
            _xtst.XTestFakeKeyEvent(self.display, code, False, 0)
        _x11.XSync(self.display, 0)
        # A path field looks up completions after each key; typing faster than
        # that lets Enter land on a completion list instead of the field.
        time.sleep(0.04)

    def press(self, chord):
        """A chord such as "ctrl+l" or "enter"."""
        codes = []
        for name in chord.split("+"):
            keysym = _x11.XStringToKeysym(_NAMED.get(name, name).encode())
            codes.append(self._code(keysym))
        self._tap(codes)

    def type(self, text):
        """Printable ASCII: Latin-1 keysyms equal their code points."""
        shift = self._code(_x11.XStringToKeysym(b"Shift_L"))
        for char in text:
            code = self._code(ord(char))
            shifted = _x11.XKeycodeToKeysym(self.display, code, 0) != ord(char)
            self._tap([shift, code] if shifted else [code])

    # A chooser takes a while to read its folder before it takes keys (the
    # first one of a run longest, and longer still on a busy machine), and
    # nothing of that shows outside the program. So an answer is typed after a
    # pause, and typed again while the dialog stays open, each time waiting
    # longer for it to be taken, until a limit: every answer below starts by
    # replacing what was typed.
    _CHOOSER_READY = 1.0
    _FOLDER_READ = 2.0
    _TYPED = 1.0
    _ANSWER_TAKEN = 4.0
    _GIVE_UP_AFTER = 90.0

    def _answer(self, before, type_answer):
        dialog = self.focus_new_window(before)
        give_up = time.time() + self._GIVE_UP_AFTER
        patience = self._ANSWER_TAKEN
        while time.time() < give_up:
            time.sleep(self._CHOOSER_READY)
            type_answer()
            deadline = time.time() + patience
            while time.time() < deadline:
                if dialog not in self.shown_windows():
                    return
                time.sleep(0.05)
            patience *= 2
        raise AssertionError("the dialog never took the answer")

    def choose_all_files(self, before, folder):
        """Answers the open-file dialog that appeared after `before` with every file in folder."""
        def type_answer():
            # A typed "/" opens the chooser's path field wherever its focus is.
            self.type(folder.rstrip("/") + "/")
            time.sleep(self._TYPED)
            self.press("enter")
            time.sleep(self._FOLDER_READ)
            self.press("ctrl+a")
            self.press("enter")
        self._answer(before, type_answer)

    def _typed_path(self, path):
        def type_answer():
            self.press("ctrl+a")
            self.type(path)
            time.sleep(self._TYPED)
            self.press("enter")
        return type_answer

    def choose_file(self, before, path):
        """Answers the open-file dialog that appeared after `before` with this one file's full path."""
        self._answer(before, self._typed_path(path))

    def save_as(self, before, path):
        """Answers the save-file dialog that appeared after `before` with this full path."""
        self._answer(before, self._typed_path(path))
