"""Tarvos for Windows used under Wine as a person uses it: the zip that
scripts/build-windows.sh makes is unpacked into a fresh Wine prefix, into a folder whose
name has spaces and letters outside ASCII, and the program is driven with real X input
on a private X display with openbox. It is judged from outside: the files on Wine's C:
drive, the registry, the window titles, and the text that a message box puts on the
clipboard for Ctrl+C, as on Windows.

    wine_cases.py ZIP PREFIX SCREENSHOTS
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import XSession, sha256, wait_for, write_photo  # noqa: E402

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
# The zip holds the folder Tarvos; it is unpacked here.
UNPACKED_INTO = "C:\\Program Files\\Tarvos Prøve"
SETTINGS_KEY = "HKCU\\Software\\Quenlar\\Quenlar\\Tarvos"
ADD_FILES_TITLE = "Add File(s) - Hold Ctrl to select multiple files"
EMAIL = "Please email screenshot of this message to support@quenlar.example"

# Where a person finds the controls: their places in the window as designed, in twips
# from the window's inside corner (15 twips a pixel at Wine's 96 dpi).
TWIPS_PER_PIXEL = 15
CONTROLS = {
    "Filename Prefix": (1920, 3330, 5055, 375),
    "Count Format": (1920, 3830, 5055, 375),
    "Add Image File(s)": (120, 2040, 3840, 405),
    "Save Results To This Folder": (360, 5310, 6630, 345),
    "Start Renaming Images": (120, 5940, 7800, 405),
}


class Wine:
    """A fresh Wine prefix whose programs show on the session's display; one Wine server
    is kept for its life, so that each program starts at once."""

    def __init__(self, session, prefix):
        shutil.rmtree(prefix, ignore_errors=True)
        os.makedirs(prefix)
        self.session = session
        self.prefix = prefix
        # No installers for .NET or HTML; a UTF-8 locale, without which Wine cannot make
        # names outside ASCII.
        self.env = session.env(WINEPREFIX=prefix, WINEARCH="win64", WINEDEBUG="-all", LANG="C.UTF-8",
                               LC_ALL="C.UTF-8", WINEDLLOVERRIDES="mscoree,mshtml=")
        subprocess.run([WINESERVER, "-p"], env=self.env, check=True)
        self.run("wineboot", "--init")
        # Windows has Arial, which the window asks for; Wine has Liberation Sans, drawn to
        # the same measures.
        self.run("reg", "add", "HKCU\\Software\\Wine\\Fonts\\Replacements", "/v", "Arial", "/d", "Liberation Sans",
                 "/f")

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.env)

    def run(self, *arguments, check=True):
        # Output goes to a file, not a pipe: Wine's services, started by the first program,
        # inherit it and keep a pipe open for the life of the prefix.
        with tempfile.TemporaryFile() as output:
            ran = subprocess.run([WINE, *arguments], env=self.env, stdout=output, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL, check=check)
            output.seek(0)
            ran.stdout = output.read().decode("utf-8", errors="replace")
        return ran

    def on_disk(self, windows_path):
        """Where a path on Wine's C: drive lies in the prefix."""
        drive, rest = windows_path.split(":", 1)
        assert drive.upper() == "C", windows_path
        return os.path.join(self.prefix, "drive_c", *[part for part in rest.split("\\") if part])

    def user_folder(self):
        users = os.path.join(self.prefix, "drive_c", "users")
        name = next(name for name in os.listdir(users) if name != "Public")
        return f"C:\\users\\{name}"

    def start(self, program):
        return self.session.spawn([WINE, program], env=self.env)

    def settings(self):
        """The values of Tarvos's registry key, read from the running Wine as a person
        reads them with reg.exe; {} while the key does not exist."""
        shown = self.run("reg", "query", SETTINGS_KEY, check=False)
        if shown.returncode != 0:
            return {}
        return dict(re.findall(r"^    (\S+)    REG_SZ    (.*?)\r?$", shown.stdout, re.MULTILINE))


# --- the program's windows on the X display ------------------------------------------------

def visible_windows(session, title):
    """The visible X windows of that exact title."""
    pattern = "^" + re.sub(r"([][.^$*+?(){}|\\])", r"\\\1", title) + "$"
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern], env=session.env(),
                           capture_output=True, text=True)
    return found.stdout.split()


def wait_window(session, title, process, other_than=()):
    """The window of that title, once it shows; fails at once if the program has ended."""
    def shown():
        if process.poll() is not None:
            raise AssertionError(f"tarvos.exe ended with {process.returncode} before \"{title}\" showed")
        return next((window for window in visible_windows(session, title) if window not in other_than), None)
    return wait_for(shown, f'the window "{title}"')


def wait_gone(session, window):
    wait_for(lambda: window not in subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                                                  env=session.env(), capture_output=True, text=True).stdout.split(),
             "the window to close")


def geometry(session, window):
    """The window's inside on the screen. xwininfo tells where it lies on the root window;
    xdotool counts the frame of a reparenting window manager in differently."""
    shown = subprocess.run(["xwininfo", "-id", window], env=session.env(), capture_output=True, text=True,
                           check=True).stdout
    value = {name: int(re.search(rf"{name}:\s+(-?\d+)", shown).group(1))
             for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    return (value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"], value["Height"])


def activate(session, window):
    session.xdotool("windowactivate", "--sync", window)


def click_control(session, window, name):
    x, y, _, _ = geometry(session, window)
    left, top, width, height = CONTROLS[name]
    session.click_at(x + (left + width // 2) // TWIPS_PER_PIXEL, y + (top + height // 2) // TWIPS_PER_PIXEL)


def type_into(session, window, name, text):
    """Clicks into the box, selects what it holds and types text over it, key by key."""
    click_control(session, window, name)
    session.key("ctrl+a")
    session.type_text(text)


def screenshot(session, window, path):
    """The window with its frame, as the screen shows it."""
    x, y, width, height = geometry(session, window)
    session.screenshot(path, (x - 8, y - 30, width + 16, height + 38))
    print(f"screenshot: {path}")


def clipboard(session):
    shown = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=session.env(), capture_output=True)
    return shown.stdout.decode("utf-8", errors="replace").replace("\r", "")


def copied_message(session, window):
    """(title, text) of a message box, as Ctrl+C copies them on Windows: the title, the
    text and the buttons between lines of dashes."""
    separator = "---------------------------"

    def copied():
        activate(session, window)
        session.key("ctrl+c")
        parts = wait_for(lambda: clipboard(session).split(separator + "\n"), "the message on the clipboard",
                         timeout=5)
        return parts if len(parts) >= 4 and parts[0] == "" else None
    parts = wait_for(copied, "the message box's text on the clipboard", seen=lambda: clipboard(session))
    return parts[1].removesuffix("\n"), parts[2].removesuffix("\n")


def close_window(session, window, process):
    activate(session, window)
    session.key("alt+F4")
    wait_for(lambda: process.poll() is not None, "tarvos.exe to end")


# --- cases ------------------------------------------------------------------------------------

def first_start_and_typical_request(session, wine, program, screenshots):
    pictures = "C:\\Photos\\Party 2019"
    destination = "C:\\Photos\\Renamed"
    names = ["IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"]
    os.makedirs(wine.on_disk(pictures))
    os.makedirs(wine.on_disk(destination))
    for day, name in enumerate(names, start=1):
        write_photo(os.path.join(wine.on_disk(pictures), name), size=300_000 + day,
                    mtime=1_560_000_000 + day * 86_400)
    assert wine.settings() == {}, "the fresh prefix holds settings already"

    tarvos = wine.start(program)
    window = wait_window(session, "Tarvos", tarvos)
    # The first start writes the destination box's default, the desktop folder, and the
    # record of the sample photos at once; boxes that keep their design text are not written.
    desktop = f"{wine.user_folder()}\\Desktop\\"
    wait_for(lambda: sorted(wine.settings()) == ["Snapshot", "Text3"], "the first start's settings",
             seen=wine.settings)
    assert wine.settings()["Text3"] == desktop, wine.settings()

    type_into(session, window, "Filename Prefix", "Party")
    wait_for(lambda: wine.settings().get("Text1") == "Party", "the prefix in the registry", seen=wine.settings)
    type_into(session, window, "Count Format", "_00")
    wait_for(lambda: wine.settings().get("Text2") == "_00", "the count format in the registry", seen=wine.settings)

    click_control(session, window, "Add Image File(s)")
    dialog = wait_window(session, ADD_FILES_TITLE, tarvos)
    session.type_text(pictures + "\\")
    session.key("Return")
    session.type_text(" ".join(f'"{name}"' for name in names))
    session.key("Return")
    wait_gone(session, dialog)

    type_into(session, window, "Save Results To This Folder", destination + "\\")
    wait_for(lambda: wine.settings().get("Text3") == destination + "\\", "the destination in the registry",
             seen=wine.settings)
    screenshot(session, window, os.path.join(screenshots, "wine-tarvos.png"))

    click_control(session, window, "Start Renaming Images")
    message = wait_window(session, "Tarvos", tarvos, other_than=(window,))
    title, text = copied_message(session, message)
    assert title == "Tarvos" and text.startswith("Done."), (title, text)
    # Under Wine with this window manager a message box shown over the window stays black
    # until it is moved clear of it; the box is pictured as it shows, then moved aside.
    screenshot(session, message, os.path.join(screenshots, "wine-done-as-shown.png"))
    session.xdotool("windowmove", "--sync", message, 40, 40)
    screenshot(session, message, os.path.join(screenshots, "wine-done.png"))
    session.key("Return")
    wait_gone(session, message)

    sources = [os.path.join(wine.on_disk(pictures), name) for name in names]
    copies = sorted(os.listdir(wine.on_disk(destination)))
    assert copies == ["Party_01.JPG", "Party_02.JPG", "Party_03.JPG"], copies
    for copy, source in zip(copies, sources):
        target = os.path.join(wine.on_disk(destination), copy)
        assert sha256(target) == sha256(source), f"{copy} is not a copy of {source}"
        assert os.stat(target).st_mtime_ns == os.stat(source).st_mtime_ns, f"{copy} has another modification time"
    assert sorted(os.listdir(wine.on_disk(pictures))) == names, "the originals are untouched"
    close_window(session, window, tarvos)


def damaged_pointer_reported(session, wine, program, screenshots):
    pointer = os.path.join(os.path.dirname(wine.on_disk(program)), "HAND-M.CUR")
    with open(pointer, "rb") as file:
        intact = file.read()
    with open(pointer, "wb") as file:
        file.write(b"no pointer in here")
    try:
        tarvos = wine.start(program)
        report = wait_window(session, "Application Error", tarvos)
        title, text = copied_message(session, report)
        screenshot(session, report, os.path.join(screenshots, "wine-error-report.png"))
        expected = f"Invalid picture\nin Tarvos2021/08/31.Form1.Form_Load at line 108\n\n{EMAIL}"
        assert (title, text) == ("Application Error", expected), (title, text)
        session.key("Return")
        wait_gone(session, report)
        close_window(session, wait_window(session, "Tarvos", tarvos), tarvos)
    finally:
        with open(pointer, "wb") as file:
            file.write(intact)


def unpack(zip_path, wine):
    """Unpacks the zip as a Windows user does; returns the program's Windows path."""
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(wine.on_disk(UNPACKED_INTO))
    return UNPACKED_INTO + "\\Tarvos\\tarvos.exe"


def main():
    if len(sys.argv) != 4:
        print(f"usage: {sys.argv[0]} ZIP PREFIX SCREENSHOTS", file=sys.stderr)
        sys.exit(2)
    zip_path, prefix, screenshots = (os.path.abspath(argument) for argument in sys.argv[1:])
    os.makedirs(screenshots, exist_ok=True)
    with XSession("wine") as session:
        wine = Wine(session, prefix)
        try:
            program = unpack(zip_path, wine)
            for case in (first_start_and_typical_request, damaged_pointer_reported):
                case(session, wine, program, screenshots)
                print(f"{case.__name__}: passed")
        finally:
            wine.close()


if __name__ == "__main__":
    main()
