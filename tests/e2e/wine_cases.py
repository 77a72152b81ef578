"""Tarvos for Windows used under Wine as a person uses it: the zip that
scripts/build-windows.sh makes is unpacked into a fresh Wine prefix, into a folder whose
name has spaces and letters outside ASCII, and the program is driven with real X input
on a private X display with openbox. It is judged from outside: the files on Wine's C:
drive, the registry, the window titles, and the text that a message box puts on the
clipboard for Ctrl+C, as on Windows.

    wine_cases.py ZIP PREFIX SCREENSHOTS [CASE...]

The installer cases run Tarvos-Setup.exe, which scripts/build-windows.sh makes beside
the zip, in the same prefix, after the zip's cases.

TARVOS_DRAG_SOURCE names the drag source of the end-to-end cases, built for Linux.
"""

import os
import re
import select
import struct
import shutil
import subprocess
import sys
import tempfile
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import XSession, sha256, wait_for, write_photo, write_photo_taken, xwd_to_png  # noqa: E402

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
# The zip holds the folder Tarvos; it is unpacked here.
UNPACKED_INTO = "C:\\Program Files\\Tarvos Prøve"
SETTINGS_KEY = "HKCU\\Software\\Quenlar\\Quenlar\\Tarvos"
INSTALLED_APPS_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarvos"
INSTALLER = "Tarvos-Setup.exe"
# Each page of the installer adds an empty subcaption, a space, to its title.
INSTALLER_TITLE = "Tarvos Setup "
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
    "Add All Image File(s) In Folder": (4080, 2040, 3840, 405),
    "Load Sample/Example Files": (4080, 2550, 3840, 405),
    "Image File(s)": (120, 120, 7800, 1815),
}
QUESTION = ("Would you like this software to open the folder where these sample files are stored (so that you can "
            "view them before working with them)?")


class Wine:
    """A fresh Wine prefix whose programs show on the session's display; one Wine server
    is kept for its life, so that each program starts at once."""

    def __init__(self, session, prefix):
        shutil.rmtree(prefix, ignore_errors=True)
        os.makedirs(prefix)
        self.session = session
        self.prefix = prefix
        # No installers for .NET or HTML, nor Linux menu entries made from shortcuts; a
        # UTF-8 locale, without which Wine cannot make names outside ASCII.
        self.env = session.env(WINEPREFIX=prefix, WINEARCH="win64", WINEDEBUG="-all", LANG="C.UTF-8",
                               LC_ALL="C.UTF-8", WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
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
        return self.registry_values(SETTINGS_KEY)

    def registry_values(self, key, kinds=("REG_SZ",)):
        """The values of those kinds under key, as reg.exe shows them (a number as 0x...);
        {} while the key does not exist."""
        shown = self.run("reg", "query", key, check=False)
        if shown.returncode != 0:
            return {}
        kind = "|".join(kinds)
        return dict(re.findall(rf"^    (\S+)    (?:{kind})    (.*?)\r?$", shown.stdout, re.MULTILINE))

    def local_app_data(self):
        return f"{self.user_folder()}\\AppData\\Local"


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


def every_visible_window(session):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"], env=session.env(),
                          capture_output=True, text=True).stdout.split()


def wait_gone(session, window, what="the window to close"):
    wait_for(lambda: window not in every_visible_window(session), what)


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


def picture_of_window(session, window, path):
    """The window alone, as the X server holds it: a menu has no frame to take along."""
    dump = subprocess.run(["xwd", "-id", window, "-silent"], env=session.env(), capture_output=True, check=True)
    with open(path, "wb") as file:
        file.write(xwd_to_png(dump.stdout))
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


# Wine's folder picker takes the title "Select Folder" when it is told to pick folders
# after it was given its title, the order Qt tells it in; Windows keeps the title given.
WINE_FOLDER_PICKER_TITLE = "Select Folder"


def wait_folder_picker(session, tarvos):
    def shown():
        if tarvos.poll() is not None:
            raise AssertionError(f"tarvos.exe ended with {tarvos.returncode} before the folder picker showed")
        for title in ("Please select folder:", WINE_FOLDER_PICKER_TITLE):
            windows = visible_windows(session, title)
            if windows:
                if title == WINE_FOLDER_PICKER_TITLE:
                    print(f'the folder picker shows Wine\'s own title "{title}"')
                return windows[0]
        return None
    return wait_for(shown, "the folder picker")


def drag_onto_list(session, window, paths):
    """Drags the paths (Linux paths of files on Wine's drives) from the cases' own drag
    source onto the list, as from a file manager: Wine hands the X drop to the program
    as a Windows file drop."""
    source = session.spawn([os.environ["TARVOS_DRAG_SOURCE"], *paths], env=session.env(QT_QPA_PLATFORM="xcb"),
                           stdout=subprocess.PIPE, text=True)
    source_window = wait_window(session, "tarvos_drag_source", source)
    session.xdotool("windowmove", "--sync", source_window, 700, 100)
    sx, sy, sw, sh = geometry(session, source_window)
    wx, wy, _, _ = geometry(session, window)
    left, top, width, height = CONTROLS["Image File(s)"]
    session.drag((sx + sw // 2, sy + sh // 2),
                 (wx + (left + width // 2) // TWIPS_PER_PIXEL, wy + (top + height // 2) // TWIPS_PER_PIXEL))
    ready, _, _ = select.select([source.stdout], [], [], 60)
    assert ready, "the drag source never reported the drop's action"
    action = source.stdout.readline().strip()
    source.kill()
    assert action == "CopyAction", f"the drop was taken as {action}"


def add_by_dialog(session, window, tarvos, folder, names):
    """"Add Image File(s)": the folder typed into the dialog's name box, then the names."""
    click_control(session, window, "Add Image File(s)")
    dialog = wait_window(session, ADD_FILES_TITLE, tarvos)
    session.type_text(folder + "\\")
    session.key("Return")
    session.type_text(" ".join(f'"{name}"' for name in names))
    session.key("Return")
    wait_gone(session, dialog, "the file dialog to close")


def drop_and_run(session, window, tarvos, paths):
    """Drags the paths onto the list, then starts the run once the list holds them, and
    gives the run's end message. The program takes dropped files after the drop has
    ended, and a run started before that finds an empty list, says so and changes
    nothing. Wine now and then loses an X drop on its way to the program (the drag
    source is told it was taken, and no drop reaches the window): the drag is made again
    then, as a user would."""
    for _ in range(3):
        drag_onto_list(session, window, paths)

        def ran():
            text = start_run(session, window, tarvos)
            return None if text == "No files added." else text
        try:
            return wait_for(ran, "a run on the dropped files", timeout=20)
        except AssertionError:
            print("Wine lost a drop on its way to the program; dragging again")
    raise AssertionError("three drops never reached the list")


def start_run(session, window, tarvos):
    """Starts the run and gives the text of its end message, which it then closes."""
    click_control(session, window, "Start Renaming Images")
    message = wait_window(session, "Tarvos", tarvos, other_than=(window,))
    title, text = copied_message(session, message)
    assert title == "Tarvos", title
    session.key("Return")
    wait_gone(session, message)
    return text


def assert_numbered_copies(wine, destination, sources, prefix="Birthday-", width=3):
    """The destination holds exactly one copy of each source, numbered in that order."""
    expected = {f"{prefix}{n:0{width}}{os.path.splitext(source)[1]}": source for n, source in enumerate(sources, 1)}
    copies = sorted(os.listdir(wine.on_disk(destination)))
    assert copies == sorted(expected), (copies, sorted(expected))
    for copy, source in expected.items():
        assert sha256(os.path.join(wine.on_disk(destination), copy)) == sha256(source), f"{copy} is not {source}"


def start_program(session, wine, program, prefix="Birthday", count_format="-000"):
    """Starts the program and types the naming the case numbers its copies with (the
    settings keep what earlier cases typed)."""
    tarvos = wine.start(program)
    window = wait_window(session, "Tarvos", tarvos)
    activate(session, window)
    for box, key, text in (("Filename Prefix", "Text1", prefix), ("Count Format", "Text2", count_format)):
        type_into(session, window, box, text)
        wait_for(lambda: wine.settings().get(key) == text, f"{text} in the registry", seen=wine.settings)
    return tarvos, window


def open_list_menu(session, window):
    """Opens the list's menu with the right button on the first item; gives its window."""
    before = every_visible_window(session)
    left, top, width, _ = CONTROLS["Image File(s)"]
    x, y, _, _ = geometry(session, window)
    # The first item's row, below the column's header.
    click = (x + (left + width // 2) // TWIPS_PER_PIXEL, y + top // TWIPS_PER_PIXEL + 28)
    session.click_at(*click, button=3)

    # The menu is the new window that opens where the button was pressed; Wine may show
    # other windows of its own meanwhile.
    def menu_shown():
        for new in (w for w in every_visible_window(session) if w not in before):
            mx, my, mw, mh = geometry(session, new)
            if mx <= click[0] + 2 and my <= click[1] + 2 and click[0] < mx + mw and click[1] < my + mh + 40 \
                    and mw < 600:
                return new
        return None
    return wait_for(menu_shown, "the list's menu")


def this_years_photos_over_last_years(wine, card, destination):
    """Three photos on the card, and last year's first one at its new name in the
    destination; gives the photos' names."""
    names = ["IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"]
    os.makedirs(wine.on_disk(card))
    for name in names:
        write_photo(wine.on_disk(card + "\\" + name))
    os.makedirs(wine.on_disk(destination))
    write_photo(os.path.join(wine.on_disk(destination), "Birthday-001.JPG"), seed="last year")
    return names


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

    add_by_dialog(session, window, tarvos, pictures, names)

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


def drop_file_and_folder(session, wine, program, screenshots):
    """Another program's file drag onto the list: Wine hands the X drop to the program as
    a Windows file drop, so the list gets Windows paths, and a folder brings its tree."""
    photos = "C:\\Fotos\\Welt"
    folder = photos + "\\Ordner \u00e4"
    single = os.path.join(wine.on_disk(photos), "apple.jpg")
    inside = [os.path.join(wine.on_disk(folder), "one.jpg"), os.path.join(wine.on_disk(folder), "tief", "two.jpg")]
    for index, path in enumerate([single, *inside]):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_photo(path, size=4096 + index)
    destination = "C:\\Fotos\\Gedropt"
    os.makedirs(wine.on_disk(destination))

    tarvos, window = start_program(session, wine, program)
    session.xdotool("windowmove", "--sync", window, 0, 0)
    type_into(session, window, "Save Results To This Folder", destination)
    text = drop_and_run(session, window, tarvos, [single, wine.on_disk(folder)])
    screenshot(session, window, os.path.join(screenshots, "wine-dropped.png"))
    assert text.startswith("Done."), text
    assert_numbered_copies(wine, destination, [single, *inside])
    close_window(session, window, tarvos)


def add_all_matches_long_names_only(session, wine, program, screenshots):
    """Add All with the extension jpg takes the .jpg files of the whole tree, and neither
    photo.jpgx nor IMG_0001.JPG_original, whose short names end in .JPG; folders whose
    names hold DEL or a C1 code are walked too."""
    card = "C:\\Karte\\DCIM"
    taken = ["IMG_0001.JPG", "Sub \u00e9t\u00e9\\IMG_0002.jpg", "del\x7f\\IMG_0003.jpg",
             "c1\u0085\\IMG_0004.JPG"]
    left_out = ["photo.jpgx", "IMG_0001.JPG_original", "notes.txt"]
    for index, name in enumerate(taken + left_out):
        path = os.path.join(wine.on_disk(card), *name.split("\\"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_photo(path, size=8192 + index)
    destination = "C:\\Karte\\Alle"
    os.makedirs(wine.on_disk(destination))

    tarvos, window = start_program(session, wine, program)
    type_into(session, window, "Save Results To This Folder", destination)
    click_control(session, window, "Add All Image File(s) In Folder")
    asked = wait_window(session, "Tarvos", tarvos, other_than=(window,))
    activate(session, asked)
    session.key("ctrl+a")
    session.type_text("jpg")
    session.key("Return")
    wait_gone(session, asked)
    picker = wait_folder_picker(session, tarvos)
    screenshot(session, picker, os.path.join(screenshots, "wine-folder-picker.png"))
    activate(session, picker)
    session.type_text(card)
    session.key("Return")
    # The picker now shows the card's folder; an empty name takes that folder.
    session.key("Return")
    wait_gone(session, picker)

    text = start_run(session, window, tarvos)
    assert text.startswith("Done."), text
    on_disk = [os.path.join(wine.on_disk(card), *name.split("\\")) for name in taken]
    # The folder's own files first, then each sub-folder's, in name order.
    assert_numbered_copies(wine, destination, [on_disk[0], on_disk[3], on_disk[2], on_disk[1]])
    close_window(session, window, tarvos)


def samples_after_the_program_moved(session, wine, program, screenshots):
    """Unpacked in Downloads, started once, then moved: Load Sample lists the samples of
    the folder the program now lies in."""
    downloads = f"{wine.user_folder()}\\Downloads\\Tarvos"
    shutil.copytree(os.path.dirname(wine.on_disk(program)), wine.on_disk(downloads))
    wine.run("reg", "delete", SETTINGS_KEY, "/v", "Snapshot", "/f")
    tarvos, window = start_program(session, wine, downloads + "\\tarvos.exe")
    wait_for(lambda: wine.settings().get("Snapshot"), "the sample record", seen=wine.settings)
    close_window(session, window, tarvos)
    moved = "C:\\Program Files\\Tarvos Moved"
    shutil.move(wine.on_disk(downloads), wine.on_disk(moved))
    destination = "C:\\Proben"
    os.makedirs(wine.on_disk(destination))

    tarvos, window = start_program(session, wine, moved + "\\tarvos.exe")
    type_into(session, window, "Save Results To This Folder", destination)
    click_control(session, window, "Load Sample/Example Files")
    question = wait_window(session, "Tarvos", tarvos, other_than=(window,))
    title, text = copied_message(session, question)
    assert text.startswith(QUESTION), text
    session.key("Escape")
    wait_gone(session, question)

    text = start_run(session, window, tarvos)
    assert text.startswith("Done."), text
    samples = os.path.join(wine.on_disk(moved), "Samples")
    names = sorted(os.listdir(samples), key=str.upper)
    assert names, "the zip holds no sample"
    assert_numbered_copies(wine, destination, [os.path.join(samples, name) for name in names])
    close_window(session, window, tarvos)


def letter_case_rename_in_place(session, wine, program, screenshots):
    """a1.JPG numbered A1.JPG in its own folder: the photo ends under the new spelling and
    the run says Done., or, where the system keeps the old spelling, the end message
    says so; the photo is whole either way, and nothing else appears."""
    folder = "C:\\Fotos\\Fall"
    photo = os.path.join(wine.on_disk(folder), "a1.JPG")
    os.makedirs(wine.on_disk(folder))
    write_photo(photo, size=12345)
    checksum = sha256(photo)

    tarvos, window = start_program(session, wine, program, prefix="A", count_format="0")
    type_into(session, window, "Save Results To This Folder", folder)
    add_by_dialog(session, window, tarvos, folder, ["a1.JPG"])
    text = start_run(session, window, tarvos)
    names = os.listdir(wine.on_disk(folder))
    assert len(names) == 1, names
    assert sha256(os.path.join(wine.on_disk(folder), names[0])) == checksum, "the photo changed"
    if names == ["A1.JPG"]:
        assert text.startswith("Done."), text
    else:
        assert names == ["a1.JPG"] and "kept the old spelling" in text, (names, text)
        print("letter_case_rename_in_place: this system kept the old spelling, and the run said so")
    close_window(session, window, tarvos)


def order_by_date_taken(session, wine, program, screenshots):
    """Two folders of photos from a camera and a phone, added folder by folder, are put
    in the order they were taken from the list's menu, opened by the right button; the
    run numbers them in that order."""
    shots = [("C:\\Fotos\\Kamera\\IMG_0001.JPG", "2024:05:01 09:00:00", None),
             ("C:\\Fotos\\Handy \u00dc\\PXL_0001.jpg", "2024:05:01 10:30:00", None),
             ("C:\\Fotos\\Kamera\\IMG_0002.JPG", "2024:05:01 11:00:00", None),
             ("C:\\Fotos\\Handy \u00dc\\PXL_0003.jpg", "2024:05:01 12:00:07", "25"),
             ("C:\\Fotos\\Kamera\\IMG_0010.JPG", "2024:05:01 12:00:07", "5"),
             ("C:\\Fotos\\Handy \u00dc\\PXL_0002.jpg", "2024:05:01 12:00:07", "75")]
    for path, taken, sub_seconds in shots:
        os.makedirs(os.path.dirname(wine.on_disk(path)), exist_ok=True)
        write_photo_taken(wine.on_disk(path), taken, sub_seconds)
    destination = "C:\\Fotos\\Nach Aufnahme"
    os.makedirs(wine.on_disk(destination))

    tarvos, window = start_program(session, wine, program)
    session.xdotool("windowmove", "--sync", window, 0, 0)
    type_into(session, window, "Save Results To This Folder", destination)
    for folder in ("C:\\Fotos\\Kamera", "C:\\Fotos\\Handy \u00dc"):
        names = sorted((path.rsplit("\\", 1)[1] for path, _, _ in shots if path.startswith(folder + "\\")),
                       reverse=True)
        add_by_dialog(session, window, tarvos, folder, names)
    activate(session, window)

    menu = open_list_menu(session, window)
    picture_of_window(session, menu, os.path.join(screenshots, "wine-list-menu.png"))
    # "Order by Date Taken" is the menu's first entry.
    mx, my, _, _ = geometry(session, menu)
    session.click_at(mx + 50, my + 14)
    wait_gone(session, menu, "the list's menu to close")

    text = start_run(session, window, tarvos)
    assert text.startswith("Done."), text
    assert_numbered_copies(wine, destination, [wine.on_disk(path) for path, _, _ in shots])
    close_window(session, window, tarvos)


def preview_all_new_names(session, wine, program, screenshots):
    """Three photos of this year go where last year's first one lies: the preview, asked
    for with its key from the prefix box, says which name replaces a file; its rows,
    selected and copied, read as the window shows them, and the destination is left as
    it was."""
    card = "C:\\Fotos\\Karte \u00c4"
    destination = "C:\\Fotos\\Geburtstag"
    names = this_years_photos_over_last_years(wine, card, destination)
    before = sorted(os.listdir(wine.on_disk(destination)))

    tarvos, window = start_program(session, wine, program)
    type_into(session, window, "Save Results To This Folder", destination)
    add_by_dialog(session, window, tarvos, card, list(reversed(names)))
    activate(session, window)
    click_control(session, window, "Filename Prefix")
    session.key("ctrl+p")
    preview = wait_window(session, "Preview All New Names", tarvos)
    activate(session, preview)

    def copied_rows():
        session.key("ctrl+a", "ctrl+c")
        rows = clipboard(session).splitlines()
        return rows if len(rows) == 3 and not rows[0].endswith("being worked out\u2026") else None
    rows = wait_for(copied_rows, "the preview's rows on the clipboard", seen=lambda: clipboard(session))
    # The file dialog gives the picked files in an order of its own.
    cells = [row.split("\t") for row in rows]
    assert [cell[0] for cell in cells] == ["1", "2", "3"], rows
    assert sorted(cell[1] for cell in cells) == [f"{card}\\{name}" for name in names], rows
    assert [cell[2:] for cell in cells[:2]] == [["Birthday-001.JPG",
                                                  "replaces the file already there, which goes to the trash"],
                                                 ["Birthday-002.JPG", "new"]], rows
    screenshot(session, preview, os.path.join(screenshots, "wine-preview.png"))
    assert sorted(os.listdir(wine.on_disk(destination))) == before, "the preview changed the destination"

    session.key("Escape")
    wait_gone(session, preview, "the preview to close")
    close_window(session, window, tarvos)


def take_back_last_run(session, wine, program, screenshots):
    """Three photos go where last year's first one lies; "Take Back Last Run", the last
    entry of the list's menu, asks first and then leaves the folder as it was. Wine's
    Recycle Bin takes nothing, so last year's file comes back from beside its name."""
    card = "C:\\Fotos\\Zur\u00fcck"
    destination = "C:\\Fotos\\Geburtstag Zur\u00fcck"
    names = this_years_photos_over_last_years(wine, card, destination)

    def listing():
        folder = wine.on_disk(destination)
        return {name: sha256(os.path.join(folder, name)) for name in os.listdir(folder) if name != "Tarvos.lock"}
    before = listing()

    tarvos, window = start_program(session, wine, program)
    type_into(session, window, "Save Results To This Folder", destination)
    add_by_dialog(session, window, tarvos, card, list(reversed(names)))
    text = start_run(session, window, tarvos)
    assert text.startswith("Done.\n1 file that stood at its new name was kept beside it"), text

    activate(session, window)
    menu = open_list_menu(session, window)
    # "Take Back Last Run" is the menu's last entry.
    mx, my, _, mh = geometry(session, menu)
    session.click_at(mx + 50, my + mh - 12)
    wait_gone(session, menu, "the list's menu to close")
    question = wait_window(session, "Tarvos", tarvos, other_than=(window,))
    picture_of_window(session, question, os.path.join(screenshots, "wine-take-back.png"))
    title, text = copied_message(session, question)
    assert text == (f"Take back the last run into {destination}? 3 copies will be removed and 1 replaced file "
                    "put back."), text
    session.key("alt+y")
    wait_gone(session, question)
    done = wait_window(session, "Tarvos", tarvos, other_than=(window,))
    title, text = copied_message(session, done)
    assert text == f"The last run into {destination} is taken back: 3 copies removed, 1 file put back.", text
    session.key("Return")
    wait_gone(session, done)

    assert listing() == before, sorted(listing())
    close_window(session, window, tarvos)


# --- the installer ----------------------------------------------------------------------------

def installed_folder(wine):
    return f"{wine.local_app_data()}\\Programs\\Tarvos"


def start_menu_shortcut(wine):
    return f"{wine.user_folder()}\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Tarvos.lnk"


def desktop_shortcut(wine):
    return f"{wine.user_folder()}\\Desktop\\Tarvos.lnk"


def data_folder(wine):
    return f"{wine.local_app_data()}\\Quenlar\\Tarvos"


def installed_apps_entry(wine):
    return wine.registry_values(INSTALLED_APPS_KEY, kinds=("REG_SZ", "REG_DWORD"))


def project_version():
    """The version set once, in the project's CMake file."""
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "CMakeLists.txt")) as file:
        return re.search(r"project\(Tarvos VERSION (\S+)", file.read()).group(1)


def assert_installed(wine, folder, layout):
    """Every file of the laid-out folder is in folder, byte for byte, and the Start menu
    entry and the Installed apps entry name it."""
    for root, _, names in os.walk(layout):
        for name in names:
            inside = os.path.relpath(os.path.join(root, name), layout)
            installed = os.path.join(wine.on_disk(folder), inside)
            assert sha256(installed) == sha256(os.path.join(root, name)), f"{inside} is not installed as built"
    assert os.path.isfile(wine.on_disk(start_menu_shortcut(wine))), "no Start menu entry"
    entry = installed_apps_entry(wine)
    uninstaller = f"{folder}\\Uninstall.exe"
    size_kb = sum(os.path.getsize(os.path.join(root, name))
                  for root, _, names in os.walk(wine.on_disk(folder)) for name in names) // 1024
    assert int(entry.pop("EstimatedSize"), 16) in range(size_kb - 64, size_kb + 64), (entry, size_kb)
    assert entry == {"DisplayName": "Tarvos", "DisplayVersion": project_version(), "Publisher": "Quenlar",
                     "DisplayIcon": f"{folder}\\tarvos.exe", "InstallLocation": folder,
                     "UninstallString": f'"{uninstaller}"', "QuietUninstallString": f'"{uninstaller}" /S',
                     "NoModify": "0x1", "NoRepair": "0x1"}, entry


def uninstall_silently(wine, folder, *switches):
    """The uninstaller copies itself aside and ends at once; the copy goes on alone."""
    wine.run(f"{folder}\\Uninstall.exe", "/S", *switches)
    wait_for(lambda: not os.path.exists(wine.on_disk(folder)), "the uninstaller to remove the install folder",
             seen=lambda: os.listdir(wine.on_disk(folder)))
    assert not os.path.exists(wine.on_disk(start_menu_shortcut(wine))), "the Start menu entry is left"
    assert not os.path.exists(wine.on_disk(desktop_shortcut(wine))), "the desktop shortcut is left"
    assert installed_apps_entry(wine) == {}, "the Installed apps entry is left"


def silent_install_and_uninstall(session, wine, setup, screenshots):
    """/S installs for the user into AppData\\Local\\Programs with a Start menu entry, no
    desktop shortcut and an Installed apps entry; the installed program does a typical
    request; /S uninstalls it all and keeps the settings and the record of the last run."""
    wine.run(setup, "/S")
    folder = installed_folder(wine)
    layout = os.path.join(os.path.dirname(setup), "Tarvos")
    assert_installed(wine, folder, layout)
    assert not os.path.exists(wine.on_disk(desktop_shortcut(wine))), "a desktop shortcut nobody asked for"

    pictures = "C:\\Photos\\Installed"
    destination = "C:\\Photos\\Installed Renamed"
    sources = [os.path.join(wine.on_disk(pictures), name) for name in ("IMG_0101.JPG", "IMG_0102.JPG")]
    os.makedirs(wine.on_disk(pictures))
    os.makedirs(wine.on_disk(destination))
    for index, source in enumerate(sources):
        write_photo(source, size=20_000 + index)
    tarvos, window = start_program(session, wine, folder + "\\tarvos.exe")
    type_into(session, window, "Save Results To This Folder", destination)
    add_by_dialog(session, window, tarvos, pictures, [os.path.basename(source) for source in sources])
    text = start_run(session, window, tarvos)
    assert text.startswith("Done."), text
    assert_numbered_copies(wine, destination, sources)
    close_window(session, window, tarvos)

    settings = wine.settings()
    assert settings.get("Text3") == destination, settings
    assert os.listdir(wine.on_disk(data_folder(wine))), "the run left no record"
    uninstall_silently(wine, folder)
    assert wine.settings() == settings, "the uninstaller changed the settings"
    assert os.listdir(wine.on_disk(data_folder(wine))), "the uninstaller removed the record of the last run"


def window_pixel(session, window, x, y):
    """(red, green, blue) of the window's pixel at x, y."""
    dump = subprocess.run(["xwd", "-id", window, "-silent"], env=session.env(), capture_output=True, check=True)
    png = xwd_to_png(dump.stdout, (x, y, 1, 1))
    # The one row of the image data, after the signature and the header's chunk.
    length = struct.unpack(">I", png[33:37])[0]
    return tuple(zlib.decompress(png[41:41 + length])[1:4])


def installer_pages_by_hand(session, wine, setup, screenshots):
    """Through the installer's pages with the keyboard: the desktop shortcut ticked, a
    folder of one's own typed, Install, Finish. Installing again over it replaces the
    program and keeps the settings; /S /REMOVESETTINGS then takes the settings along."""
    # ASCII alone: xdotool's letters outside the keyboard's map do not reach Wine's own
    # edit boxes.
    folder = f"{wine.local_app_data()}\\Programs\\Tarvos Eigen"
    installer = wine.start(setup)
    window = wait_window(session, INSTALLER_TITLE, installer)
    activate(session, window)
    # The components page opens with its list in focus, on the program.
    session.key("Down", "space")
    session.key("alt+n")
    # The directory page opens with its folder selected.
    session.type_text(folder)
    session.key("alt+i")
    wait_for(lambda: installed_apps_entry(wine).get("EstimatedSize"), "the installer to finish",
             seen=lambda: installed_apps_entry(wine))

    # The finish page has the dark picture down its left side.
    def finish_page_shown():
        red, green, blue = window_pixel(session, window, 20, 200)
        return blue > 80 and red < 60
    wait_for(finish_page_shown, "the finish page", seen=lambda: window_pixel(session, window, 20, 200))
    screenshot(session, window, os.path.join(screenshots, "wine-installer.png"))
    session.key("Return")
    wait_for(lambda: installer.poll() is not None, "the installer to end")
    assert_installed(wine, folder, os.path.join(os.path.dirname(setup), "Tarvos"))
    assert os.path.isfile(wine.on_disk(desktop_shortcut(wine))), "no desktop shortcut though it was ticked"
    tarvos, window = start_program(session, wine, folder + "\\tarvos.exe", prefix="Installed")
    close_window(session, window, tarvos)

    # Over an install whose program was damaged since: the same folder, as built again.
    settings = wine.settings()
    assert settings, "no settings to keep"
    with open(os.path.join(wine.on_disk(folder), "tarvos.exe"), "wb") as file:
        file.write(b"an older program")
    wine.run(setup, "/S")
    assert_installed(wine, folder, os.path.join(os.path.dirname(setup), "Tarvos"))
    assert wine.settings() == settings, "installing again changed the settings"

    uninstall_silently(wine, folder, "/REMOVESETTINGS")
    assert wine.settings() == {}, wine.settings()
    assert not os.path.exists(wine.on_disk(data_folder(wine))), "the record of the last run is left"


def unpack(zip_path, wine):
    """Unpacks the zip as a Windows user does; returns the program's Windows path."""
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(wine.on_disk(UNPACKED_INTO))
    return UNPACKED_INTO + "\\Tarvos\\tarvos.exe"


CASES = (first_start_and_typical_request, damaged_pointer_reported, order_by_date_taken, preview_all_new_names,
         take_back_last_run,
         drop_file_and_folder, add_all_matches_long_names_only, samples_after_the_program_moved,
         letter_case_rename_in_place)
# Last: they remove the settings that the cases above keep from one to the next.
INSTALLER_CASES = (silent_install_and_uninstall, installer_pages_by_hand)


def main():
    if len(sys.argv) < 4:
        print(f"usage: {sys.argv[0]} ZIP PREFIX SCREENSHOTS [CASE...]", file=sys.stderr)
        sys.exit(2)
    zip_path, prefix, screenshots = (os.path.abspath(argument) for argument in sys.argv[1:4])
    setup = os.path.join(os.path.dirname(zip_path), INSTALLER)
    chosen = [case for case in CASES + INSTALLER_CASES if not sys.argv[4:] or case.__name__ in sys.argv[4:]]
    os.makedirs(screenshots, exist_ok=True)
    with XSession("wine") as session:
        wine = Wine(session, prefix)
        try:
            program = unpack(zip_path, wine)
            for case in chosen:
                case(session, wine, setup if case in INSTALLER_CASES else program, screenshots)
                print(f"{case.__name__}: passed")
        finally:
            wine.close()


if __name__ == "__main__":
    main()
