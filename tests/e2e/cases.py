"""End-to-end cases: Tarvos on a real X display, driven by real X input, judged from
outside. Run one with: /usr/bin/python3 tests/e2e/cases.py CASE (CTest runs each as its
own test). The programs are those of build/ unless TARVOS_PROGRAM and TARVOS_DRAG_SOURCE
name others.
"""

import os
import select
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(os.path.dirname(os.path.dirname(HERE)), "build")
os.environ.setdefault("TARVOS_PROGRAM", os.path.join(BUILD, "tarvos"))
os.environ.setdefault("TARVOS_DRAG_SOURCE", os.path.join(BUILD, "tests", "e2e", "tarvos_drag_source"))
sys.path.insert(0, HERE)

from harness import Skip, run, sha256, wait_for, write_photo, write_photo_taken, xwd_to_png  # noqa: E402

ADD_FILES_TITLE = "Add File(s) - Hold Ctrl to select multiple files"
FOLDER_TITLE = "Please select folder:"
EXTENSION_PROMPT = ("Enter file extension to load:\n\n"
                    "(* for all files, txt for all txt files, doc for all doc files, etc.)")
PREFIX_TIP = "This is the first part of the new filename. It can be any text you want."
COUNT_TIP = ("These 0s represent the number of digits after the prefix words. If you want double digits you can "
             "use 00, if you want triple digits you can use 000, etc.")

TAB_ORDER = ["Image File(s)", "Filename Prefix", "Count Format", "Add Image File(s)",
             "Add All Image File(s) In Folder", "Start Renaming Images", "Clear List", "Load Sample/Example Files",
             "Save Results To This Folder", "Choose folder", "Filename prefix help", "Count format help"]


# --- steps a person takes -----------------------------------------------------------------

def assert_title(session, title):
    """The active window's title bar reads exactly title, with nothing appended."""
    shown = session.active_window_title()
    assert shown == title, f"the window is titled {shown!r}, not {title!r}"


def make_folder(session, name):
    path = os.path.join(session.files, name)
    os.makedirs(path, exist_ok=True)
    return path


def open_file_dialog(tarvos, folder):
    """"Add Image File(s)", then in the file dialog to the folder."""
    tarvos.press_button("Add Image File(s)")
    dialog = tarvos.choose_in_file_dialog(ADD_FILES_TITLE, folder + "/")
    wait_for(lambda: tarvos.find(folder, "combo box", dialog), "the file dialog to show the folder")


def pick_files(tarvos, folder, names):
    """Picks the names in the open file dialog. Returns the list as it then reads: the
    dialog gives the picked files in an order of its own."""
    tarvos.choose_in_file_dialog(ADD_FILES_TITLE, " ".join(f'"{name}"' for name in names))
    wait_for(lambda: not tarvos.dialogs(), "the file dialog to close")
    paths = sorted(os.path.join(folder, name) for name in names)
    return wait_for(lambda: sorted(tarvos.list_items()) == paths and tarvos.list_items(),
                    "the picked files in the list, each once", seen=tarvos.list_items)


def add_by_dialog(tarvos, folder, names):
    open_file_dialog(tarvos, folder)
    return pick_files(tarvos, folder, names)


def add_folder(tarvos, folder, extension):
    """"Add All Image File(s) In Folder": the extension prompt, then the folder picker."""
    session = tarvos.session
    tarvos.press_button("Add All Image File(s) In Folder")
    prompt = tarvos.wait_dialog(lambda d: tarvos.find("OK", "push button", d), "the extension prompt")
    texts = tarvos.dialog_texts(prompt)
    assert EXTENSION_PROMPT in texts, f"the prompt reads {texts!r}"
    assert_title(session, "Tarvos")
    box = tarvos.control(EXTENSION_PROMPT, "text", prompt)
    wait_for(lambda: tarvos.has_state(box, "focused"), "the prompt's box to take the focus")
    session.key("ctrl+a")
    session.type_text(extension)
    wait_for(lambda: tarvos.text_of(box) == extension, "the typed extension")
    session.key("Return")
    picker = tarvos.wait_dialog(lambda d: d.name == FOLDER_TITLE, "the folder picker")
    box = tarvos.control("Directory:", "text", picker)
    tarvos.click(box)
    wait_for(lambda: tarvos.has_state(box, "focused"), "the folder box to take the focus")
    session.key("ctrl+a")
    session.type_text(folder)
    wait_for(lambda: tarvos.text_of(box) == folder, "the typed folder")
    session.key("Return")
    wait_for(lambda: not tarvos.dialogs(), "the folder picker to close")


def start_run_and_confirm(tarvos):
    """"Start Renaming Images", then "Done." confirmed with Enter; returns every text of the
    end message."""
    tarvos.press_button("Start Renaming Images")
    return confirm_done(tarvos)


def confirm_done(tarvos):
    done = tarvos.wait_message_starting("Done.")
    texts = tarvos.dialog_texts(done)
    assert_title(tarvos.session, "Tarvos")
    tarvos.session.key("Return")
    wait_for(lambda: not tarvos.dialogs(), "the end message to close")
    return texts


def files_in(folder):
    return sorted(name for name in os.listdir(folder) if os.path.isfile(os.path.join(folder, name)))


def assert_copies(destination, expected):
    """expected: new name -> source path. The destination holds exactly these copies,
    byte-identical and with the sources' modification times."""
    assert files_in(destination) == sorted(expected), f"destination holds {files_in(destination)}"
    for name, source in expected.items():
        target = os.path.join(destination, name)
        assert sha256(target) == sha256(source), f"{name} is not a copy of {source}"
        assert os.stat(target).st_mtime_ns == os.stat(source).st_mtime_ns, f"{name} has another modification time"


# --- cases ----------------------------------------------------------------------------------

def typical_request(session):
    pics = make_folder(session, "Pics")
    names = ["IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"]
    for day, name in enumerate(names, start=1):
        write_photo(os.path.join(pics, name), size=300_000 + day, mtime=1_560_000_000 + day * 86_400 + 0.25)
    destination = make_folder(session, "Party")

    tarvos = session.start_tarvos()
    tarvos.watch_bar()
    assert_title(session, "Tarvos")
    tarvos.type_into("Filename Prefix", "Party")
    tarvos.type_into("Count Format", "_00")
    open_file_dialog(tarvos, pics)
    assert_title(session, ADD_FILES_TITLE)
    sources = pick_files(tarvos, pics, names)
    assert tarvos.preview() == f"Rename Preview: {pics}/Party_01.JPG", tarvos.preview()
    tarvos.type_into("Save Results To This Folder", destination)

    end_message = start_run_and_confirm(tarvos)
    assert "Done." in end_message, end_message
    # The bar's name followed its text: one per file, and back to rest at the end.
    wait_for(lambda: tarvos.bar_changes() == len(sources) + 1, "the bar's name to follow its text",
             seen=tarvos.bar_changes)
    assert tarvos.progress_bar().name == "Progress Bar"
    assert_copies(destination, {f"Party_0{n}.JPG": source for n, source in enumerate(sources, start=1)})
    assert files_in(pics) == names, "the originals are untouched"


def folder_in_name_order(session):
    folder = make_folder(session, "Album")
    # Created out of name order, in mixed letter case: the list follows the names as
    # Windows orders them (upper-case folding), not the order the disk returns.
    created = ["k.jpg", "B.jpg", "f.jpg", "a.jpg", "L.jpg", "c.jpg", "J.jpg", "e.jpg", "h.jpg", "D.jpg", "i.jpg",
               "G.jpg"]
    for index, name in enumerate(created):
        write_photo(os.path.join(folder, name), size=2048 + index)
    in_name_order = sorted(created, key=str.upper)
    destination = make_folder(session, "Numbered")

    tarvos = session.start_tarvos()
    tarvos.type_into("Save Results To This Folder", destination)
    add_folder(tarvos, folder, "jpg")
    wait_for(lambda: len(tarvos.list_items()) == 12, "twelve photos in the list")
    assert tarvos.list_items() == [os.path.join(folder, name) for name in in_name_order], tarvos.list_items()
    assert session.settings().get("Extension") == "jpg"
    assert session.settings().get("LastFolder") == folder

    start_run_and_confirm(tarvos)
    assert_copies(destination, {f"Birthday-{n:03}.jpg": os.path.join(folder, name)
                                for n, name in enumerate(in_name_order, start=1)})


def shown_windows(session, pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=session.env(),
                           capture_output=True, text=True)
    return found.stdout.split()


PREVIEW_ENTRY = "Preview All New Names\u2026"
TAKE_BACK_ENTRY = "Take Back Last Run"


def picture_window(session, window_id, picture):
    """Saves the window, as the X server holds it, where screenshots are asked for."""
    shots = os.environ.get("TARVOS_E2E_SCREENSHOTS")
    if not shots:
        return
    os.makedirs(shots, exist_ok=True)
    path = os.path.join(shots, picture)
    dump = subprocess.run(["xwd", "-id", window_id, "-silent"], env=session.env(), capture_output=True, check=True)
    with open(path, "wb") as file:
        file.write(xwd_to_png(dump.stdout))
    print(f"screenshot: {path}")


def choose_from_list_menu(session, tarvos, entry, other_than, picture=None, taking_back=False):
    """Picks an entry of the list's menu, once it shows, from the keyboard, as a user who
    opened it reads down its entries (or up to its last ones: the preview, and the take
    back of the last run, which the keys pass over while it is disabled); the menu is
    pictured first where asked. (Qt shows no pop-up menu among a program's windows
    on the accessibility bus; its entries are read out as they take the focus.)"""
    entries = ["Order by Date Taken", "Order by Name", "Order by File Date", "Reverse Order"]
    menu = wait_for(lambda: next((w for w in shown_windows(session, tarvos.process.pid)
                                  if w not in other_than), None), "the list's menu")
    if picture:
        picture_window(session, menu, picture)
    if entry == TAKE_BACK_ENTRY:
        keys = ["Up"]
    elif entry == PREVIEW_ENTRY:
        keys = ["Up"] * (2 if taking_back else 1)
    else:
        keys = ["Down"] * (entries.index(entry) + 1)
    session.key(*keys, "Return")
    wait_for(lambda: menu not in shown_windows(session, tarvos.process.pid), "the menu to close")


def order_by_date_taken_from_two_cameras(session):
    """Photos from a camera and a phone, added folder by folder, are put in the order they
    were taken from the list's menu, opened once by the right button and once by the
    Menu key; the run then numbers them in that order."""
    camera = make_folder(session, "Camera")
    phone = make_folder(session, "Phone")
    shots = [(os.path.join(camera, "IMG_0001.JPG"), "2024:05:01 09:00:00", None),
             (os.path.join(phone, "PXL_0001.jpg"), "2024:05:01 10:30:00", None),
             (os.path.join(camera, "IMG_0002.JPG"), "2024:05:01 11:00:00", None),
             # A burst in one second: the sub-seconds keep its order.
             (os.path.join(phone, "PXL_0003.jpg"), "2024:05:01 12:00:07", "25"),
             (os.path.join(camera, "IMG_0010.JPG"), "2024:05:01 12:00:07", "5"),
             (os.path.join(phone, "PXL_0002.jpg"), "2024:05:01 12:00:07", "75")]
    for path, taken, sub_seconds in shots:
        write_photo_taken(path, taken, sub_seconds)
    taken_order = [path for path, _, _ in shots]
    destination = make_folder(session, "Numbered")

    tarvos = session.start_tarvos()
    tarvos.type_into("Save Results To This Folder", destination)
    add_folder(tarvos, camera, "jpg")
    add_folder(tarvos, phone, "jpg")
    wait_for(lambda: len(tarvos.list_items()) == 6, "both folders in the list", seen=tarvos.list_items)

    window = shown_windows(session, tarvos.process.pid)
    cells = tarvos.list_cells()
    session.click_at(*tarvos.centre(cells[0]), button=3)
    choose_from_list_menu(session, tarvos, "Order by Name", window, picture="tarvos-list-menu.png")
    by_name = sorted(taken_order, key=lambda path: (os.path.dirname(path), os.path.basename(path).upper()))
    wait_for(lambda: tarvos.list_items() == by_name, "the list in name order", seen=tarvos.list_items)

    session.key("Menu")
    choose_from_list_menu(session, tarvos, "Order by Date Taken", window)
    wait_for(lambda: tarvos.list_items() == taken_order, "the list in the order the photos were taken",
             seen=tarvos.list_items)

    start_run_and_confirm(tarvos)
    assert_copies(destination, {f"Birthday-{n:03}{os.path.splitext(path)[1]}": path
                                for n, path in enumerate(taken_order, start=1)})


def table_row(tarvos, table, row):
    """The texts of a row of a table, as a screen reader reads its cells."""
    cells = table.queryTable()
    return [cells.getAccessibleAt(row, column).name for column in range(cells.nColumns)]


def preview_all_new_names(session):
    """A thousand photos of this year go where last year's 120 are: the preview, opened
    from the list's menu, says before the run which names will replace a file, and the
    destination is left as it was."""
    card = make_folder(session, "Card")
    for n in range(1, 1001):
        write_photo(os.path.join(card, f"IMG_{n:04}.JPG"), size=512)
    destination = make_folder(session, "Birthday")
    for n in range(1, 121):
        write_photo(os.path.join(destination, f"Birthday-{n:03}.JPG"), size=512, seed=f"last year {n}")
    before = sorted(os.listdir(destination))

    tarvos = session.start_tarvos()
    tarvos.type_into("Save Results To This Folder", destination)
    add_folder(tarvos, card, "jpg")
    wait_for(lambda: len(tarvos.list_cells()) == 1000, "the photos in the list")
    window = shown_windows(session, tarvos.process.pid)
    session.click_at(*tarvos.centre(tarvos.list_cells()[0]), button=3)
    choose_from_list_menu(session, tarvos, PREVIEW_ENTRY, window)

    preview = wait_for(lambda: tarvos.top_level("Preview All New Names"), "the preview window")
    preview_id = wait_for(lambda: next((w for w in shown_windows(session, tarvos.process.pid) if w not in window), None),
                          "the preview on the screen")
    summary = "1000 items: 880 new, 120 replace files that go to the trash. 120 items need attention."
    wait_for(lambda: tarvos.find(summary, "label", preview), "the preview's summary",
             seen=lambda: [acc.name for acc in tarvos.descendants(preview) if acc.getRoleName() == "label"])
    table = tarvos.control("New names", "table", preview)
    first = table_row(tarvos, table, 0)
    assert first == ["1", os.path.join(card, "IMG_0001.JPG"), "Birthday-001.JPG",
                     "replaces the file already there, which goes to the trash"], first
    last = table_row(tarvos, table, 999)
    assert last == ["1000", os.path.join(card, "IMG_1000.JPG"), "Birthday-1000.JPG", "new"], last
    shots = os.environ.get("TARVOS_E2E_SCREENSHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
        path = session.screenshot(os.path.join(shots, "tarvos-preview.png"), tarvos.extents(preview))
        print(f"screenshot: {path}")
    assert sorted(os.listdir(destination)) == before, "the preview changed the destination"

    wait_for(lambda: session.active_window_title() == "Preview All New Names", "the preview to take the focus",
             seen=session.active_window_title)
    session.key("Escape")
    wait_for(lambda: preview_id not in shown_windows(session, tarvos.process.pid), "the preview to close")


def take_back_last_run(session):
    """This year's photos went where last year's were, under the same names: "Take Back
    Last Run" from the list's menu asks first, then leaves the folder byte for byte as it
    was, last year's files back from the trash."""
    card = make_folder(session, "Card")
    for n in range(1, 4):
        write_photo(os.path.join(card, f"IMG_{n:04}.JPG"), size=4096 + n)
    destination = make_folder(session, "Birthday")
    for n in range(1, 3):
        write_photo(os.path.join(destination, f"Birthday-{n:03}.JPG"), size=2048, seed=f"last year {n}")
    before = {name: sha256(os.path.join(destination, name)) for name in os.listdir(destination)}

    tarvos = session.start_tarvos()
    tarvos.type_into("Save Results To This Folder", destination)
    add_folder(tarvos, card, "jpg")
    wait_for(lambda: len(tarvos.list_cells()) == 3, "the photos in the list")
    end_message = start_run_and_confirm(tarvos)
    assert "Done.\n2 files that stood at the new names went to the trash." in end_message, end_message

    window = shown_windows(session, tarvos.process.pid)
    session.click_at(*tarvos.centre(tarvos.list_cells()[0]), button=3)
    choose_from_list_menu(session, tarvos, TAKE_BACK_ENTRY, window, picture="tarvos-take-back-menu.png")
    question = f"Take back the last run into {destination}? 3 copies will be removed and 2 replaced files put back."
    asking = tarvos.wait_message(question)
    yes = tarvos.control("Yes", "push button", asking)
    box = wait_for(lambda: next((w for w in shown_windows(session, tarvos.process.pid) if w not in window), None),
                   "the question on the screen")
    picture_window(session, box, "tarvos-take-back.png")
    tarvos.click(yes)
    done = tarvos.wait_message(f"The last run into {destination} is taken back: 3 copies removed, 2 files put back.")
    assert_title(session, "Tarvos")
    tarvos.click(tarvos.control("OK", "push button", done))
    wait_for(lambda: not tarvos.dialogs(), "the message to close")

    after = {name: sha256(os.path.join(destination, name)) for name in os.listdir(destination)
             if not name.startswith(".")}
    assert after == before, f"the folder holds {sorted(after)}"


def apt(*arguments):
    subprocess.run(["apt-get", "-y", "-q", *arguments], check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


def installed_from_the_debian_package(session):
    """The package installed with apt as a person installs it, with its dependencies: the
    program runs from the menu entry's command and finds its sample photos; removed with
    apt, nothing of it is left."""
    if os.geteuid() != 0:
        raise Skip("installing a package needs root")
    if subprocess.run(["dpkg", "-s", "tarvos"], capture_output=True).returncode == 0:
        raise Skip("a tarvos package is installed on this machine already, and stays as it is")
    source = os.path.dirname(os.path.dirname(HERE))
    made = subprocess.run(["bash", os.path.join(source, "scripts", "package-debian.sh")], check=True,
                          capture_output=True, text=True)
    package = os.path.join(source, made.stdout.strip().splitlines()[-1])
    listed = subprocess.run(["dpkg-deb", "-c", package], check=True, capture_output=True, text=True).stdout
    files = [line.split()[5].lstrip(".") for line in listed.splitlines() if not line.startswith("d")]
    version = subprocess.run(["dpkg-deb", "-f", package, "Version"], check=True, capture_output=True,
                             text=True).stdout.strip()

    apt("install", "--no-install-recommends", package)
    try:
        shown = subprocess.run(["/usr/bin/tarvos", "--version"], capture_output=True, text=True, check=True)
        assert shown.stdout == f"Tarvos {version}\n", shown.stdout
        entry = "/usr/share/applications/example.quenlar.Tarvos.desktop"
        subprocess.run(["desktop-file-validate", entry], check=True)
        with open(entry, encoding="utf-8") as file:
            lines = file.read().splitlines()
        assert 'Exec="/usr/bin/tarvos"' in lines and f"X-Tarvos-Version={version}" in lines, lines
        for path in ("/usr/share/man/man1/tarvos.1.gz", "/usr/share/doc/tarvos/copyright",
                     "/usr/share/icons/hicolor/256x256/apps/example.quenlar.Tarvos.png"):
            assert os.path.isfile(path), f"{path} is missing"

        tarvos = session.start_tarvos(command=["/usr/bin/tarvos"])
        assert_title(session, "Tarvos")
        tarvos.press_button("Load Sample/Example Files")
        wait_for(lambda: len(tarvos.list_items()) == 10, "the installed sample photos in the list",
                 seen=tarvos.list_items)
        assert all(item.startswith("/usr/lib/tarvos/Samples/") for item in tarvos.list_items()), tarvos.list_items()
        tarvos.process.kill()
    finally:
        apt("remove", "--purge", "tarvos")
    left = [path for path in files if os.path.lexists(path)]
    assert not left and not os.path.exists("/usr/lib/tarvos"), f"left after removal: {left}"


def start_drag_source(session, *arguments):
    return session.spawn([os.environ["TARVOS_DRAG_SOURCE"], *arguments], env=session.accessible_env(),
                         stdout=subprocess.PIPE, text=True)


def drag_onto_list(session, tarvos, source):
    """Drags with the mouse from the drag source's window onto the list; returns the
    action that the drag source reports."""
    window = wait_for(lambda: tarvos.other_program_window(source.pid), "the drag source's window")
    list_x, list_y, list_w, list_h = tarvos.extents(tarvos.list_view())
    session.drag(tarvos.centre(window, scale=1), (list_x + list_w // 2, list_y + list_h // 2))
    ready, _, _ = select.select([source.stdout], [], [], 60)
    assert ready, "the drag source never reported the drop's action"
    return source.stdout.readline().strip()


def drop_file_and_folder(session):
    photos = make_folder(session, "Photos")
    single = os.path.join(photos, "single.jpg")
    write_photo(single)
    dropped = make_folder(session, "Dropped")
    # No folder is passed over for the characters in its name.
    inner = os.path.join(dropped, "what?")
    os.makedirs(inner)
    for path in (os.path.join(dropped, "one.jpg"), os.path.join(dropped, "notes.txt"),
                 os.path.join(inner, "two.png")):
        write_photo(path)

    tarvos = session.start_tarvos()
    source = start_drag_source(session, single, dropped)
    action = drag_onto_list(session, tarvos, source)
    expected = [single, os.path.join(dropped, "notes.txt"), os.path.join(dropped, "one.jpg"),
                os.path.join(inner, "two.png")]
    wait_for(lambda: tarvos.list_items() == expected, "the dropped files in the list", seen=tarvos.list_items)
    assert action == "CopyAction", f"the drop was taken as {action}"
    for path in expected:
        assert os.path.isfile(path), f"{path} is gone after the drop"
    assert tarvos.preview() == "Rename Preview:", "a drop leaves the preview alone"


def drop_text_refused(session):
    photo = os.path.join(make_folder(session, "Photos"), "kept.jpg")
    write_photo(photo)
    tarvos = session.start_tarvos()
    text_source = start_drag_source(session, "--text", photo)
    action = drag_onto_list(session, tarvos, text_source)
    assert action == "IgnoreAction", f"plain text was taken as {action}"
    assert tarvos.list_items() == [], tarvos.list_items()
    # The same gesture with a file list is taken: the text was refused, not missed.
    text_source.kill()
    drag_onto_list(session, tarvos, start_drag_source(session, photo))
    wait_for(lambda: tarvos.list_items() == [photo], "the file dragged after the text", seen=tarvos.list_items)


def reorder_by_mouse(session):
    pics = make_folder(session, "Pics")
    names = ["p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"]
    for name in names:
        write_photo(os.path.join(pics, name))
    destination = make_folder(session, "Out")

    tarvos = session.start_tarvos()
    tarvos.type_into("Save Results To This Folder", destination)
    first, second, third, fourth = add_by_dialog(tarvos, pics, names)
    cells = tarvos.list_cells()
    # Pressed on the first item, carried over the second onto the third, let go there.
    session.press_at(*tarvos.centre(cells[0]))
    session.move_to(*tarvos.centre(cells[1]))
    wait_for(lambda: tarvos.list_items() == [second, first, third, fourth], "the first photo one place down",
             seen=tarvos.list_items)
    session.move_to(*tarvos.centre(cells[2]))
    new_order = [second, third, first, fourth]
    wait_for(lambda: tarvos.list_items() == new_order, "the first photo two places down", seen=tarvos.list_items)
    session.release()
    wait_for(lambda: tarvos.has_state(tarvos.list_cells()[2], "selected"), "the carried photo selected")

    start_run_and_confirm(tarvos)
    assert_copies(destination, {f"Birthday-{n:03}.jpg": path for n, path in enumerate(new_order, start=1)})


def second_start_during_run(session):
    # In place: the sources Trip-02 ... Trip-13, listed in name order, become Trip-01 ...
    # Trip-12, each new name that of the photo before it in the list.
    folder = make_folder(session, "Trip")
    names = [f"Trip-{n:02}.jpg" for n in range(2, 14)]
    for name in names:
        write_photo(os.path.join(folder, name), size=20 * 1024 * 1024)
    photo = {os.path.join(folder, name): sha256(os.path.join(folder, name)) for name in names}

    tarvos = session.start_tarvos()
    tarvos.type_into("Filename Prefix", "Trip")
    tarvos.type_into("Count Format", "-00")
    tarvos.type_into("Save Results To This Folder", folder)
    add_folder(tarvos, folder, "jpg")
    listed = wait_for(lambda: tarvos.list_items() == [os.path.join(folder, name) for name in names]
                      and tarvos.list_items(), "the twelve photos in the list", seen=tarvos.list_items)

    # Two clicks in quick succession: the second arrives while the first run works.
    session.click_at(*tarvos.centre(tarvos.control("Start Renaming Images", "push button")), repeat=2)
    confirm_done(tarvos)
    # A second run, had it started, ends with a message of its own.
    while True:
        wait_for(lambda: tarvos.dialogs() or tarvos.progress_bar().name == "Progress Bar", "the run to end")
        if not tarvos.dialogs():
            break
        confirm_done(tarvos)

    held = {name: sha256(os.path.join(folder, name)) for name in files_in(folder)}
    lost = set(photo.values()) - set(held.values())
    assert not lost, f"{len(lost)} of the 12 photos are lost"
    # One run's work, no more: each photo under its number, the last name untouched.
    expected = {f"Trip-{n:02}.jpg": photo[path] for n, path in enumerate(listed, start=1)}
    expected["Trip-13.jpg"] = photo[os.path.join(folder, "Trip-13.jpg")]
    assert held == expected, "the folder does not hold the photos under their new names"


def keystrokes_survive_kill(session):
    destination = make_folder(session, "Kept")
    tarvos = session.start_tarvos()
    tarvos.type_into("Filename Prefix", "Ski trip")
    tarvos.type_into("Count Format", "#000")
    tarvos.type_into("Save Results To This Folder", destination)
    # The very last keystroke before the crash counts too.
    session.key("BackSpace")
    wait_for(lambda: tarvos.box_text("Save Results To This Folder") == destination[:-1], "the last keystroke")
    tarvos.kill()

    settings = session.settings()
    assert (settings.get("Text1"), settings.get("Text2"), settings.get("Text3")) == \
        ("Ski trip", "#000", destination[:-1]), settings
    tarvos = session.start_tarvos()
    assert tarvos.box_text("Filename Prefix") == "Ski trip"
    assert tarvos.box_text("Count Format") == "#000"
    assert tarvos.box_text("Save Results To This Folder") == destination[:-1]


def tab_to(session, tarvos, name):
    """Presses Tab until the control of that name has the focus."""
    for _ in TAB_ORDER:
        if tarvos.focused().name == name:
            return
        tab_to_next(session, tarvos)
    raise AssertionError(f'Tab never reaches "{name}"')


def tab_to_next(session, tarvos):
    """Presses Tab and returns the control that then has the focus."""
    before = tarvos.focused()
    session.key("Tab")

    def moved():
        now = tarvos.focused()
        return now if now is not None and not tarvos.same(now, before) else None
    return wait_for(moved, "the focus to move on")


def tab_order_and_keys(session):
    tarvos = session.start_tarvos()
    tarvos.click(tarvos.list_view())
    first = wait_for(lambda: tarvos.focused(), "the list to take the focus")
    visited = [first.name] + [tab_to_next(session, tarvos).name for _ in TAB_ORDER]
    assert visited == TAB_ORDER + TAB_ORDER[:1], visited

    for button, tip in (("Filename prefix help", PREFIX_TIP), ("Count format help", COUNT_TIP)):
        for key in ("space", "Return"):
            tab_to(session, tarvos, button)
            session.key(key)
            tarvos.wait_message(tip)
            session.key("Return")
            wait_for(lambda: not tarvos.dialogs(), "the tip to close")
            wait_for(lambda: tarvos.focused() is not None and tarvos.focused().name == button,
                     f'the focus back on "{button}"')


def layout_at_scale(scale):
    def case(session):
        tarvos = session.start_tarvos(scale=scale)
        tarvos.press_button("Load Sample/Example Files")
        question = tarvos.wait_dialog(lambda d: tarvos.find("No", "push button", d), "the sample-folder question")
        tarvos.press_button("No", question)
        wait_for(lambda: not tarvos.dialogs(), "the question to close")
        wait_for(lambda: len(tarvos.list_items()) == 10, "the sample photos in the list")
        tarvos.type_into("Filename Prefix", "Holiday")

        shots = os.environ.get("TARVOS_E2E_SCREENSHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            path = os.path.join(shots, f"tarvos-scale-{scale}.png")
            x, y, w, h = tarvos.extents(tarvos.window)
            session.screenshot(path, (x - 8, y - 30, w + 16, h + 38))
            print(f"screenshot: {path}")

        problems = tarvos.layout_problems()
        assert not problems, "\n".join(problems)
    return case


CASES = {
    "order_by_date_taken_from_two_cameras": order_by_date_taken_from_two_cameras,
    "preview_all_new_names": preview_all_new_names,
    "take_back_last_run": take_back_last_run,
    "installed_from_the_debian_package": installed_from_the_debian_package,
    "typical_request": typical_request,
    "folder_in_name_order": folder_in_name_order,
    "drop_file_and_folder": drop_file_and_folder,
    "drop_text_refused": drop_text_refused,
    "reorder_by_mouse": reorder_by_mouse,
    "second_start_during_run": second_start_during_run,
    "keystrokes_survive_kill": keystrokes_survive_kill,
    "tab_order_and_keys": tab_order_and_keys,
    "layout_at_scale_1": layout_at_scale("1"),
    "layout_at_scale_1.5": layout_at_scale("1.5"),
    "layout_at_scale_2": layout_at_scale("2"),
}

if __name__ == "__main__":
    run(CASES)
