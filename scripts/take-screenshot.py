#!/usr/bin/env python3
"""Takes the README's picture of the window, docs/tarvos.png: Tarvos installed for a user
"anna" in her home folder (/home/anna/.local), its sample photos listed and a prefix
typed. The picture so shows no path of the machine it is taken on.

Needs a build (bash scripts/build.sh), the end-to-end tools (bash scripts/install-deps.sh)
and root: the program alone sees a private /home laid over the real one.
"""

import os
import shutil
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "e2e"))

import harness  # noqa: E402
from install_test import install  # noqa: E402

PICTURE = os.path.join(REPOSITORY, "docs", "tarvos.png")
HOME = "/home/anna"


def take(session):
    stage = os.path.join(session.root, "stage")
    install(shutil.which("cmake"), os.path.join(REPOSITORY, "build"), HOME + "/.local", session.root, destdir=stage)
    homes = os.path.join(stage, "home")
    os.makedirs(os.path.join(homes, "anna", "Desktop"))
    command = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
               'mount --bind "$1" /home && exec "$2"', "sh", homes, HOME + "/.local/bin/tarvos"]
    tarvos = session.start_tarvos(command=command, HOME=HOME, XDG_CONFIG_HOME=HOME + "/.config")

    tarvos.press_button("Load Sample/Example Files")
    question = tarvos.wait_dialog(lambda d: tarvos.find("No", "push button", d), "the sample-folder question")
    tarvos.press_button("No", question)
    harness.wait_for(lambda: not tarvos.dialogs(), "the question to close")
    tarvos.type_into("Filename Prefix", "Holiday")
    harness.wait_for(lambda: "Holiday-001" in tarvos.preview(), "the preview")
    session.move_to(0, 0)
    session.screenshot(PICTURE, tarvos.extents(tarvos.window))
    print(f"written: {PICTURE}")


if __name__ == "__main__":
    if os.geteuid() != 0:
        sys.exit("take-screenshot.py lays a private /home for the program: run it as root")
    harness.in_session("screenshot", take)
