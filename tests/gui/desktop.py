"""Driving a program's window on the test desktop (see xvfb_session.py) as a user would:
finding widgets by accessible name through AT-SPI, real keyboard and mouse input through
xdotool, the clipboard through xclip, close requests as a window manager sends them, and
screenshots with ImageMagick's import.

Every wait has a timeout and says what it waited for; nothing sleeps blindly.
"""

import ctypes
import ctypes.util
import os
import subprocess
import time

import pyatspi

DEFAULT_TIMEOUT = 10.0


class DesktopError(AssertionError):
    pass


def wait_until(condition, timeout=DEFAULT_TIMEOUT, what="the condition", interval=0.05):
    """Polls `condition` until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # AT-SPI objects come and go while a window changes.
            last_error = error
        if time.monotonic() >= deadline:
            detail = " (last error: %r)" % last_error if last_error else ""
            raise DesktopError("timed out after %.1f s waiting for %s%s" % (timeout, what, detail))
        time.sleep(interval)


def _run(*command, input_text=None):
    done = subprocess.run(command, input=input_text, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=False, timeout=30)
    if done.returncode != 0:
        raise DesktopError("%s failed: %s" % (" ".join(command), done.stderr.decode().strip()))
    return done.stdout.decode()


# --- Keyboard and mouse (xdotool) -----------------------------------------------------------

def pointer_position():
    values = dict(part.split(":") for part in _run("xdotool", "getmouselocation").split()
                  if ":" in part)
    return int(values["x"]), int(values["y"])


def move_pointer(x, y):
    # "mousemove --sync" waits forever when the pointer is already there.
    if pointer_position() == (x, y):
        return
    _run("xdotool", "mousemove", "--sync", str(x), str(y))


def click(x, y, button=1, repeat=1):
    move_pointer(x, y)
    _run("xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button))


def drag(start, end, button=1, steps=5, hold=0.0):
    """With hold, the pointer rests at the end that long, moves a pixel there and rests
    again before the release: a drag and drop answers each motion through the X server, and a
    slow program (a sanitizer build) would otherwise take the drop where an earlier motion
    left it."""
    move_pointer(*start)
    _run("xdotool", "mousedown", str(button))
    # In steps, as a hand moves, so that the widget sees motion on the way (a drag and drop
    # needs a few more, to start and then to find where it is over).
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        move_pointer(x, y)
    if hold > 0:
        time.sleep(hold)
        move_pointer(end[0], end[1] + 1)
        move_pointer(*end)
        time.sleep(hold)
    _run("xdotool", "mouseup", str(button))


def type_text(text, delay_ms=40):
    """Types the text as key presses (xdotool maps a spare key code for characters that the
    keyboard lacks, so Chinese and emoji arrive as real key events too)."""
    _run("xdotool", "type", "--delay", str(delay_ms), "--", text)


def press_keys(*keys):
    """Presses key combinations such as "ctrl+c", "Tab", "shift+Tab", one after another."""
    _run("xdotool", "key", "--delay", "60", *keys)


# --- Clipboard (xclip) ----------------------------------------------------------------------

class Clipboard:
    """The desktop's selections as another program sees them."""

    def __init__(self):
        self._owners = []

    def text(self, selection="clipboard"):
        done = subprocess.run(["xclip", "-selection", selection, "-o", "-t", "UTF8_STRING"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False,
                              timeout=10)
        return done.stdout.decode() if done.returncode == 0 else None

    def set_text(self, text, selection="clipboard"):
        """Owns the selection with `text` until another program takes it over."""
        owner = subprocess.Popen(["xclip", "-selection", selection, "-i", "-quiet"],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        self._owners.append(owner)
        wait_until(lambda: self.text(selection) == text, what="xclip to own the %s" % selection)

    def close(self):
        for owner in self._owners:
            if owner.poll() is None:
                owner.terminate()
                owner.wait(timeout=5)
        self._owners.clear()


# --- Windows (X11) --------------------------------------------------------------------------

def x_windows(name_pattern, pid=None):
    command = ["xdotool", "search", "--onlyvisible", "--name", name_pattern]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          check=False)
    windows = [int(line) for line in done.stdout.decode().split()]
    if pid is not None:
        windows = [w for w in windows if _window_pid(w) == pid]
    return windows


def _window_pid(window):
    done = subprocess.run(["xdotool", "getwindowpid", str(window)], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=False)
    return int(done.stdout) if done.returncode == 0 else None


def visible_windows(pid):
    """The program's mapped X windows (top-level windows, menus, tool tips) as a dict of window
    id to (x, y, width, height) on the screen."""
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    windows = {}
    for window in done.stdout.decode().split():
        # A window may go between the search and this question.
        shown = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
        values = dict(line.split("=", 1) for line in shown.stdout.decode().split() if "=" in line)
        if shown.returncode == 0 and {"X", "Y", "WIDTH", "HEIGHT"} <= values.keys():
            windows[int(window)] = tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))
    return windows


def move_window(window, x, y):
    """Moves a top-level window as a window manager would (there is none to ask)."""
    _run("xdotool", "windowmove", "--sync", str(window), str(x), str(y))


def request_close(window):
    """Asks the window to close as a window manager's close button does: a WM_DELETE_WINDOW
    client message (there is no window manager on the test desktop)."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = xlib.XOpenDisplay(None)
    if not display:
        raise DesktopError("cannot open the X display %s" % os.environ.get("DISPLAY"))
    try:
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


def region(rect):
    """The screen's pixels in the rectangle (x, y, width, height), as raw RGB bytes row by row."""
    x, y, width, height = rect
    done = subprocess.run(["import", "-window", "root", "-crop",
                           "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8", "rgb:-"],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False, timeout=30)
    if done.returncode != 0 or len(done.stdout) != width * height * 3:
        raise DesktopError("import of %r failed: %s" % (rect, done.stderr.decode().strip()))
    return done.stdout


def pixel(x, y):
    """The colour (red, green, blue) of the screen at x, y."""
    return tuple(region((x, y, 1, 1)))


def screenshot(path, rect=None):
    """Saves the screen (or the rectangle x, y, width, height of it) as a PNG."""
    command = ["import", "-window", "root"]
    if rect is not None:
        x, y, width, height = rect
        command += ["-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage"]
    _run(*(command + [path]))
    return path


# --- Accessibility (AT-SPI) -----------------------------------------------------------------

def _children(accessible):
    try:
        count = accessible.childCount
    except Exception:
        return []
    children = []
    for index in range(count):
        try:
            child = accessible.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            children.append(child)
    return children


def _walk(root):
    pending = [root]
    while pending:
        accessible = pending.pop(0)
        yield accessible
        pending.extend(_children(accessible))


def describe(accessible):
    try:
        return "%s %r" % (accessible.getRoleName(), accessible.name)
    except Exception:
        return "<gone>"


def is_showing(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


class Application:
    """A running program as AT-SPI shows it."""

    def __init__(self, pid, timeout=DEFAULT_TIMEOUT):
        self.pid = pid
        self.root = wait_until(self._find_root, timeout,
                               "the program (pid %d) on the accessibility bus" % pid)

    def _find_root(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in _children(desktop):
            try:
                if app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def find(self, name=None, role=None, within=None, showing=True, timeout=DEFAULT_TIMEOUT):
        """The first accessible below `within` (default: the program) with that name and role
        name ("text", "password text", "combo box", "menu item", "alert", ...)."""

        def search():
            for accessible in _walk(within or self.root):
                try:
                    if name is not None and accessible.name != name:
                        continue
                    if role is not None and accessible.getRoleName() != role:
                        continue
                    if showing and not is_showing(accessible):
                        continue
                    return accessible
                except Exception:
                    continue
            return None

        try:
            return wait_until(search, timeout, "%s named %r" % (role or "a widget", name))
        except DesktopError as error:
            seen = [describe(a) for a in _walk(within or self.root)]
            raise DesktopError("%s; the program shows: %s" % (error, ", ".join(seen[:80])))


def extents(accessible):
    """(x, y, width, height) on the screen."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def center(accessible):
    x, y, width, height = extents(accessible)
    return x + width // 2, y + height // 2


def has_focus(accessible):
    return accessible.getState().contains(pyatspi.STATE_FOCUSED)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def character_point(accessible, offset):
    """The middle of the left edge of character `offset` on the screen."""
    box = accessible.queryText().getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
    return box[0] + 1, box[1] + box[3] // 2


def hover(accessible, outside=(0, -12)):
    """Moves the pointer onto the middle of the widget from a point beside it (`outside`, from
    the widget's top-left corner), so that the toolkit sees it arrive, as tool tips need."""
    x, y, width, height = extents(accessible)
    move_pointer(x + outside[0], y + outside[1])
    move_pointer(x + width // 2, y + height // 2)


def press_with_click(accessible):
    """Presses a button with a real click at its place. (The accessible "click" action runs a
    handler that opens a modal dialog inside the accessibility bus's own dispatch, which then
    stops answering until the dialog closes.)"""
    click(*center(accessible))
