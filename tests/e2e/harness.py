"""Runs Tarvos as a person uses it: on a private X display with a window manager, driven
only by real X input (xdotool) and judged only from outside: files on disk, the settings
file, and what the window shows, read through the accessibility bus.

Every case gets its own display, session bus, home and settings folder. Waits poll for a
condition with a generous timeout; nothing is judged by how long it took.
"""

import hashlib
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from settings_file import read_settings

SKIP = 77  # the suite's "skipped" exit code, as CTest is told
TIMEOUT = 60.0
NEEDED_TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwd", "dbus-run-session")
SCREEN = "1600x1200x24"
# What would give the programs another platform, look, dialogs or scale than the cases expect.
INHERITED_NOT = ("QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                 "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                 "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY", "XAUTHORITY")


class Skip(Exception):
    """The machine cannot run the suite: no X server, or a tool is missing."""


def in_ci():
    return os.environ.get("CI", "").lower() in ("1", "true", "yes")


def skip_or_fail(reason):
    """Where a display cannot be had the suite is skipped; in CI that is a failure, since
    CI installs everything the suite needs."""
    if in_ci():
        print(f"end-to-end suite cannot run in CI: {reason}", file=sys.stderr)
        sys.exit(1)
    print(f"end-to-end suite skipped: {reason}")
    sys.exit(SKIP)


def missing_tools():
    missing = [tool for tool in NEEDED_TOOLS if shutil.which(tool) is None]
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("python3-pyatspi")
    return missing


def wait_for(condition, what, timeout=TIMEOUT, interval=0.1, seen=None):
    """Polls condition until it gives a true value and returns that value; fails naming
    what was awaited, and what seen() tells of the state then, when it never does."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the window may be rebuilding while it is read
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            if seen is not None:
                detail += f"; seen: {seen()!r}"
            raise AssertionError(f"timed out waiting for {what}{detail}")
        time.sleep(interval)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def write_photo(path, size=4096, seed=None, mtime=None):
    """A file of its own content (so that every copy can be told by its hash)."""
    seed = os.path.basename(path) if seed is None else seed
    block = hashlib.sha256(seed.encode()).digest()
    with open(path, "wb") as file:
        remaining = size
        chunk = block * 2048
        while remaining > 0:
            file.write(chunk[:remaining])
            remaining -= len(chunk)
            chunk = hashlib.sha256(chunk[:32]).digest() * 2048
    if mtime is not None:
        os.utime(path, (mtime, mtime))


# A grey 1x1 JPEG without metadata, to which exiv2 adds what each case needs.
TINY_JPEG = bytes.fromhex(
    "ffd8ffdb004300" + "01" * 64 + "ffc0000b080001000101011100"
    + "ffc4001400" + "01" + "00" * 15 + "00" + "ffc4001410" + "01" + "00" * 15 + "00"
    + "ffda000801010000" + "3f00" + "3f" + "ffd9")


def write_photo_taken(path, taken, sub_seconds=None):
    """A JPEG whose camera wrote the date and time it was taken (and its name, so that
    every photo has content of its own)."""
    with open(path, "wb") as file:
        file.write(TINY_JPEG)
    commands = [f"set Exif.Photo.DateTimeOriginal Ascii {taken}",
                f"set Exif.Image.ImageDescription Ascii {os.path.basename(path)}"]
    if sub_seconds is not None:
        commands.append(f"set Exif.Photo.SubSecTimeOriginal Ascii {sub_seconds}")
    subprocess.run(["exiv2", *[argument for command in commands for argument in ("-M", command)], "modify", path],
                   check=True, capture_output=True)


# --- screenshots -----------------------------------------------------------------------

def _png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def xwd_to_png(xwd, geometry=None):
    """Turns a TrueColor xwd dump of 8 bits a channel into PNG bytes, cut to geometry
    (x, y, w, h)."""
    header = struct.unpack(">25I", xwd[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks = header[14:17]
    ncolors = header[19]
    size = bits_per_pixel // 8
    if size not in (3, 4) or any(mask not in (0xFF, 0xFF00, 0xFF0000) for mask in masks):
        raise ValueError(f"unexpected xwd pixel format: {bits_per_pixel} bits, masks {masks}")
    # Each channel is one byte of the pixel: which one depends on the byte order.
    places = [mask.bit_length() // 8 - 1 for mask in masks]
    if byte_order != 0:
        places = [size - 1 - place for place in places]
    data = xwd[header_size + 12 * ncolors:]
    x0, y0, w, h = geometry or (0, 0, width, height)
    x0, y0 = max(0, x0), max(0, y0)
    w, h = min(w, width - x0), min(h, height - y0)
    rows = []
    for y in range(y0, y0 + h):
        line = data[y * bytes_per_line + size * x0: y * bytes_per_line + size * (x0 + w)]
        row = bytearray(3 * w)
        for channel, place in enumerate(places):
            row[channel::3] = line[place::size]
        rows.append(bytes(row))
    return _png(w, h, rows)


# --- the display: X server, window manager, real X input ------------------------------

class XSession:
    """A private X display with openbox, real X input on it, and a private home, settings
    folder and runtime folder."""

    def __init__(self, name):
        self.root = tempfile.mkdtemp(prefix=f"tarvos-e2e-{name}-")
        self.home = self._folder("home")
        self.config = self._folder("config")
        self.runtime = self._folder("runtime")
        os.chmod(self.runtime, 0o700)
        self.files = self._folder("files")
        self.tools = self._folder("tools")
        self._processes = []
        self.display = None
        self._stub_url_opener()

    def _folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        return path

    # No case may open a browser: opening a page or a folder only notes the address.
    def _stub_url_opener(self):
        self.opened_urls = os.path.join(self.root, "opened-urls.txt")
        stub = os.path.join(self.tools, "xdg-open")
        with open(stub, "w") as file:
            file.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{self.opened_urls}"\n')
        os.chmod(stub, 0o755)

    def __enter__(self):
        self._start_display()
        self._start_window_manager()
        os.environ["DISPLAY"] = self.display
        os.environ["XDG_RUNTIME_DIR"] = self.runtime
        return self

    def __exit__(self, *exc):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.kill()
            process.wait()
        if not os.environ.get("TARVOS_E2E_KEEP"):
            shutil.rmtree(self.root, ignore_errors=True)
        return False

    def _start_display(self):
        read_end, write_end = os.pipe()
        try:
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        self._processes.append(xvfb)
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Skip("Xvfb could not start an X server")
        self.display = ":" + number.decode()

    def _start_window_manager(self):
        self.spawn(["openbox", "--sm-disable"])
        wait_for(lambda: "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(), capture_output=True, text=True).stdout,
            "the window manager")

    def env(self, **extra):
        """The environment of every program of the session: the session's display, home
        and settings folder, Qt's own look and dialogs at scale 1 unless extra says
        otherwise, whatever the calling environment held."""
        env = {key: value for key, value in os.environ.items() if key not in INHERITED_NOT}
        env.pop("XDG_DATA_HOME", None)
        env.update(DISPLAY=self.display, HOME=self.home, XDG_CONFIG_HOME=self.config,
                   XDG_RUNTIME_DIR=self.runtime, PATH=self.tools + os.pathsep + env.get("PATH", ""),
                   BROWSER="true", LANG="C.UTF-8")
        env.update({key: str(value) for key, value in extra.items()})
        return env

    def spawn(self, command, **popen_args):
        process = subprocess.Popen(command, env=popen_args.pop("env", None) or self.env(),
                                   stdin=subprocess.DEVNULL, **popen_args)
        self._processes.append(process)
        return process

    # --- real X input ---

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env(), check=True)

    def key(self, *keys):
        self.xdotool("key", "--delay", 40, *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 40, "--", text)

    def pointer(self):
        shown = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env(), capture_output=True,
                               text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in shown.split())
        return int(values["X"]), int(values["Y"])

    def move_to(self, x, y):
        # xdotool's --sync waits for a motion, which never comes when the pointer is there.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def click_at(self, x, y, button=1, repeat=1):
        self.move_to(x, y)
        self.xdotool("click", "--repeat", repeat, "--delay", 1, button)

    def press_at(self, x, y):
        self.move_to(x, y)
        self.xdotool("mousedown", 1)

    def release(self):
        self.xdotool("mouseup", 1)

    def drag(self, start, end, steps=12):
        """Presses the left button at start, moves to end in steps and releases it there."""
        self.press_at(*start)
        for step in range(1, steps + 1):
            self.move_to(start[0] + (end[0] - start[0]) * step // steps,
                         start[1] + (end[1] - start[1]) * step // steps)
            time.sleep(0.05)  # paces the motions as a hand does: each one reaches the drag
        self.release()

    def active_window_title(self):
        result = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], env=self.env(),
                                capture_output=True, text=True)
        return result.stdout.rstrip("\n") if result.returncode == 0 else None

    def screenshot(self, path, geometry=None):
        dump = subprocess.run(["xwd", "-root", "-silent"], env=self.env(), capture_output=True, check=True).stdout
        with open(path, "wb") as file:
            file.write(xwd_to_png(dump, geometry))
        return path


# --- the session: the display, the buses, Tarvos for Linux on them -----------------------

class Session(XSession):
    """An XSession inside the session bus of dbus-run-session, where the programs show
    themselves on the accessibility bus."""

    def __init__(self, name):
        super().__init__(name)
        self._atspi = None

    def __enter__(self):
        super().__enter__()
        self._tell_bus_activation()
        return self

    # The session bus starts the accessibility bus when it is first asked for: it must
    # run on this display and keep its socket in this session's runtime folder, or two
    # sessions at once would share one.
    def _tell_bus_activation(self):
        from gi.repository import Gio, GLib
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        names = GLib.Variant("(a{ss})", ({"DISPLAY": self.display, "XDG_RUNTIME_DIR": self.runtime},))
        bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "UpdateActivationEnvironment", names, None, Gio.DBusCallFlags.NONE, -1, None)

    def env(self, **extra):
        """The session's environment, with Qt on X unless extra says otherwise."""
        return super().env(**{"QT_QPA_PLATFORM": "xcb", **extra})

    def atspi(self):
        if self._atspi is None:
            import pyatspi
            self._atspi = pyatspi
        return self._atspi

    # --- starting Tarvos ---

    def accessible_env(self, **extra):
        """The environment of a Qt program that shows itself on the accessibility bus."""
        return self.env(QT_ACCESSIBILITY=1, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, **extra)

    def start_tarvos(self, scale=None, command=None, **env):
        """Starts the program under test (TARVOS_PROGRAM), or command, which must become
        the program in the same process; env is added to the session's environment."""
        if scale is not None:
            env["QT_SCALE_FACTOR"] = scale
        command = command or [os.environ["TARVOS_PROGRAM"]]
        process = self.spawn(command, env=self.accessible_env(**env), cwd=self.home)
        return Tarvos(self, process, float(scale or 1))

    def settings(self):
        return read_settings(self.config)


# --- the program as the accessibility bus shows it --------------------------------------

class Tarvos:
    """The running program: its process and its windows on the accessibility bus."""

    def __init__(self, session, process, scale=1.0):
        self.session = session
        self.process = process
        self.scale = scale
        self.pyatspi = session.atspi()
        self.app = wait_for(self._find_application, "Tarvos on the accessibility bus")
        self.window = wait_for(lambda: self.top_level("Tarvos"), "the main window")
        wait_for(lambda: self.has_state(self.window, "active"), "the main window to take the focus")

    def _find_application(self):
        if self.process.poll() is not None:
            raise AssertionError(f"Tarvos ended with {self.process.returncode} before its window showed")
        return self.application_of(self.process.pid)

    def application_of(self, pid):
        """The application of that process on the accessibility bus, read afresh on
        every question rather than from a cache."""
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == pid:
                from gi.repository import Atspi
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    def other_program_window(self, pid):
        """The first window of another program started by the case."""
        app = self.application_of(pid)
        if app is None or app.childCount == 0:
            return None
        return app.getChildAtIndex(0)

    def kill(self):
        """Ends the program as a crash or a power cut would: no chance to save anything."""
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    # --- reading the window ---

    def top_levels(self):
        self.app.clear_cache()
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def top_level(self, name):
        return next((w for w in self.top_levels() if w is not None and w.name == name), None)

    def dialogs(self):
        """Every window of the program other than the main window."""
        return [w for w in self.top_levels() if w is not None and not self.same(w, self.window)]

    def has_state(self, acc, state_name):
        states = acc.getState().getStates()
        return any(self.pyatspi.stateToString(s) == state_name for s in states)

    def descendants(self, root=None):
        """Every accessible below root, in document order."""
        found = []

        def walk(node):
            for index in range(node.childCount):
                child = node.getChildAtIndex(index)
                if child is not None:
                    found.append(child)
                    walk(child)

        walk(root or self.window)
        return found

    def find(self, name, role=None, root=None):
        for acc in self.descendants(root):
            if acc.name == name and (role is None or acc.getRoleName() == role):
                return acc
        return None

    def control(self, name, role=None, root=None):
        return wait_for(lambda: self.find(name, role, root), f'the control "{name}"')

    def text_of(self, acc):
        text = acc.queryText()
        return text.getText(0, text.characterCount)

    def box_text(self, name):
        return self.text_of(self.control(name, "text"))

    def extents(self, acc, scale=None):
        """Where acc is on the screen, in the screen's pixels. Qt gives the bus positions
        before its own scaling (QT_SCALE_FACTOR): the scale of the program that shows acc
        turns them into pixels."""
        box = acc.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        scale = self.scale if scale is None else scale
        return tuple(round(value * scale) for value in (box.x, box.y, box.width, box.height))

    def centre(self, acc, scale=None):
        x, y, w, h = self.extents(acc, scale)
        return x + w // 2, y + h // 2

    def list_view(self):
        return self.control("Image File(s)", "tree")

    def list_cells(self):
        return [acc for acc in self.descendants(self.list_view())
                if acc.getRoleName() in ("table cell", "tree item", "list item")]

    def list_items(self):
        return [cell.name for cell in self.list_cells()]

    def watch_bar(self):
        """Starts counting the times the progress bar tells a screen reader of a new name.
        (Qt's bridge says that the name changed, not to what: the count is what the bus
        keeps of a run too quick to read along.)"""
        self._bar_changes = 0

        def noted(event):
            try:
                if event.source is not None and event.source.getRoleName() == "progress bar":
                    self._bar_changes += 1
            except Exception:  # a dialog's control may be gone by the time it is asked
                pass
        self._bar_listener = noted
        self.pyatspi.Registry.registerEventListener(noted, "object:property-change:accessible-name")

    def bar_changes(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        return self._bar_changes

    def progress_bar(self):
        return wait_for(lambda: next((acc for acc in self.descendants() if acc.getRoleName() == "progress bar"), None),
                        "the progress bar")

    def preview(self):
        return wait_for(lambda: next((acc.name for acc in self.descendants() if acc.getRoleName() == "label"
                                      and acc.name.startswith("Rename Preview:")), None), "the preview line")

    def focused(self):
        for window in self.top_levels():
            if window is None:
                continue
            for acc in [window] + self.descendants(window):
                if self.has_state(acc, "focused"):
                    return acc
        return None

    # --- acting on the window ---

    def click(self, acc):
        self.session.click_at(*self.centre(acc))

    def press_button(self, name, root=None):
        self.click(self.control(name, "push button", root))

    def type_into(self, name, text):
        """Clicks into the box, selects what it holds and types text over it, key by key."""
        box = self.control(name, "text")
        self.click(box)
        wait_for(lambda: self.has_state(box, "focused"), f'the box "{name}" to take the focus')
        self.session.key("ctrl+a")
        self.session.type_text(text)
        wait_for(lambda: self.text_of(box) == text, f'the box "{name}" to show {text!r}')

    def wait_dialog(self, predicate, what, timeout=TIMEOUT):
        return wait_for(lambda: next((d for d in self.dialogs() if predicate(d)), None), what, timeout)

    def dialog_texts(self, dialog):
        return [acc.name for acc in self.descendants(dialog) if acc.getRoleName() == "label"]

    def wait_message(self, text, timeout=TIMEOUT):
        """The message box that shows text."""
        return self.wait_dialog(lambda d: text in self.dialog_texts(d), f'the message "{text}"', timeout)

    def wait_message_starting(self, start, timeout=TIMEOUT):
        return self.wait_dialog(lambda d: any(t.startswith(start) for t in self.dialog_texts(d)),
                                f'a message beginning "{start}"', timeout)

    @staticmethod
    def same(a, b):
        """Whether two answers of the bus name the same accessible."""
        return a is not None and b is not None and a.path == b.path

    # --- layout ---

    def _visible_children(self, parent):
        children = []
        for index in range(parent.childCount):
            child = parent.getChildAtIndex(index)
            if child is not None and self.has_state(child, "showing"):
                x, y, w, h = self.extents(child)
                if w > 0 and h > 0:
                    children.append(child)
        return children

    def layout_problems(self):
        """Controls that stick out of their frame or the screen, or overlap a sibling."""
        def label(acc):
            return f'{acc.getRoleName()} "{acc.name}" at {self.extents(acc)}'

        def inside(inner, outer):
            ix, iy, iw, ih = self.extents(inner)
            ox, oy, ow, oh = outer
            return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh

        def overlap(a, b):
            ax, ay, aw, ah = self.extents(a)
            bx, by, bw, bh = self.extents(b)
            return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah

        problems = []
        width, height = (int(n) for n in SCREEN.split("x")[:2])
        if not inside(self.window, (0, 0, width, height)):
            problems.append(f"the window {self.extents(self.window)} does not fit the screen")
        parents = [self.window] + [c for c in self._visible_children(self.window) if c.getRoleName() == "panel"]
        for parent in parents:
            children = self._visible_children(parent)
            for child in children:
                if not inside(child, self.extents(parent)):
                    problems.append(f"{label(child)} sticks out of {label(parent)}")
            for i, first in enumerate(children):
                for second in children[i + 1:]:
                    if overlap(first, second):
                        problems.append(f"{label(first)} overlaps {label(second)}")
        return problems

    def choose_in_file_dialog(self, title, typed, tries=3):
        """Types into the file-name box of Qt's own file dialog and presses Enter. The
        box completes names in a pop-up while it is typed into; where a key went astray
        the box is typed into again, as a person would."""
        dialog = self.wait_dialog(lambda d: d.name == title, f'the dialog "{title}"')
        for attempt in range(1, tries + 1):
            box = self.control("File name:", "text", dialog)
            self.click(box)
            wait_for(lambda: self.has_state(box, "focused"), "the file-name box to take the focus")
            self.session.key("ctrl+a")
            self.session.type_text(typed)
            try:
                wait_for(lambda: self.text_of(self.control("File name:", "text", dialog)) == typed,
                         "the typed file names", timeout=TIMEOUT / tries)
                break
            except AssertionError:
                if attempt == tries:
                    raise
        self.session.key("Return")
        return dialog


def in_session(name, action):
    """Runs action(session) on a display and a session bus of its own: the calling script
    is first started again, with its arguments, under dbus-run-session."""
    if os.environ.get("TARVOS_E2E_BUS") != "1":
        missing = missing_tools()
        if missing:
            skip_or_fail("missing " + ", ".join(missing) + " (scripts/install-deps.sh installs them)")
        os.environ["TARVOS_E2E_BUS"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
    try:
        with Session(name) as session:
            action(session)
    except Skip as reason:
        skip_or_fail(str(reason))


def run(cases):
    """Runs the case named on the command line."""
    if len(sys.argv) != 2 or sys.argv[1] not in cases:
        print(f"usage: {sys.argv[0]} CASE, one of: {', '.join(cases)}", file=sys.stderr)
        sys.exit(2)
    in_session(sys.argv[1], cases[sys.argv[1]])
    print(f"{sys.argv[1]}: passed")
