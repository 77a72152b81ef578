"""Installs Tarvos into a temporary prefix as a user would (cmake --install), checks that
it is laid out as a desktop program, starts the installed program and sees it find its
sample photos, then uninstalls it.

    install_test.py SOURCE_DIR BUILD_DIR CMAKE APP_ID
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from settings_file import read_settings  # noqa: E402

SKIP = 77
ICON_SIZES = (32, 48, 64, 128, 256)


def png_size(path):
    with open(path, "rb") as file:
        header = file.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG file"
    return struct.unpack(">II", header[16:24])


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as file:
        for line in file:
            if "=" in line:
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


def install(cmake, build, prefix, scratch, destdir=None):
    """Installs (under destdir, when given), keeping the build's own manifest as it was:
    it names the user's real install. Returns a copy of this install's manifest."""
    manifest = os.path.join(build, "install_manifest.txt")
    kept = os.path.join(scratch, "kept_manifest.txt")
    had_manifest = os.path.exists(manifest)
    if had_manifest:
        shutil.copy2(manifest, kept)
    try:
        env = dict(os.environ, DESTDIR=destdir) if destdir else None
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL, env=env)
        ours = os.path.join(scratch, "install_manifest.txt")
        shutil.copy2(manifest, ours)
    finally:
        if had_manifest:
            shutil.copy2(kept, manifest)
        elif os.path.exists(manifest):
            os.remove(manifest)
    return ours


def check_layout(source, prefix, app_id):
    program_dir = os.path.join(prefix, "lib", "tarvos")
    launcher = os.path.join(prefix, "bin", "tarvos")
    assert os.path.islink(launcher), "bin/tarvos is a link to the program"
    assert os.path.realpath(launcher) == os.path.realpath(os.path.join(program_dir, "tarvos"))
    assert os.access(launcher, os.X_OK)
    for name in ("HAND-M.CUR", "drag.ico"):
        assert os.path.isfile(os.path.join(program_dir, name)), f"{name} beside the program"
    samples = sorted(os.listdir(os.path.join(source, "assets", "Samples")))
    assert sorted(os.listdir(os.path.join(program_dir, "Samples"))) == samples, "the sample photos beside the program"

    for size in ICON_SIZES:
        icon = os.path.join(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps", f"{app_id}.png")
        assert png_size(icon) == (size, size), f"{icon} is {size} x {size}"

    entry_path = os.path.join(prefix, "share", "applications", f"{app_id}.desktop")
    if shutil.which("desktop-file-validate") is None:
        raise SystemExit(skip("desktop-file-validate is missing (scripts/install-deps.sh installs it)"))
    result = subprocess.run(["desktop-file-validate", entry_path], capture_output=True, text=True)
    assert result.returncode == 0 and not result.stdout.strip(), f"desktop entry: {result.stdout}{result.stderr}"
    entry = desktop_entry(entry_path)
    assert entry["Exec"].strip('"') == launcher, f"the entry starts {entry['Exec']}"
    assert entry["Icon"] == app_id
    return launcher, program_dir, samples


def check_start(launcher, program_dir, samples, scratch):
    """The installed program starts and records the sample photos of its own folder:
    the record is scrambled byte for byte, so it is as long as their paths joined."""
    config = os.path.join(scratch, "config")
    tools = os.path.join(scratch, "tools")
    os.makedirs(tools)
    opener = os.path.join(tools, "xdg-open")  # now and then the program opens its home page
    with open(opener, "w") as file:
        file.write("#!/bin/sh\nexit 0\n")
    os.chmod(opener, 0o755)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=os.path.join(scratch, "home"), XDG_CONFIG_HOME=config,
               XDG_RUNTIME_DIR=scratch, PATH=tools + os.pathsep + os.environ.get("PATH", ""))
    program = subprocess.Popen([launcher], env=env, cwd=scratch, stdin=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        while "Text3" not in read_settings(config):  # the last setting that start-up writes
            assert program.poll() is None, f"the installed program ended with {program.returncode}"
            assert time.monotonic() < deadline, "the installed program never wrote its settings"
            time.sleep(0.1)
    finally:
        program.kill()
        program.wait()
    record = "|".join(os.path.join(os.path.realpath(program_dir), "Samples", name) for name in samples)
    snapshot = read_settings(config).get("Snapshot", "")
    assert len(snapshot) == len(record.encode()), \
        f"the sample record has {len(snapshot)} characters, not the {len(record.encode())} of {record}"


def check_uninstall(cmake, source, manifest, prefix):
    subprocess.run([cmake, f"-DMANIFEST={manifest}", "-DPROGRAM_DIR=lib/tarvos", "-P",
                    os.path.join(source, "cmake", "uninstall.cmake")], check=True, stdout=subprocess.DEVNULL)
    left = [os.path.join(root, name) for root, _, names in os.walk(prefix) for name in names]
    left += [root for root, folders, names in os.walk(prefix) if root.endswith(os.path.join("lib", "tarvos"))]
    assert not left, f"left after uninstalling: {left}"


def skip(reason):
    if os.environ.get("CI", "").lower() in ("1", "true", "yes"):
        print(f"install test cannot run in CI: {reason}", file=sys.stderr)
        return 1
    print(f"install test skipped: {reason}")
    return SKIP


def main():
    source, build, cmake, app_id = sys.argv[1:5]
    with tempfile.TemporaryDirectory(prefix="tarvos-install-") as scratch:
        prefix = os.path.join(scratch, "prefix with blank")
        manifest = install(cmake, build, prefix, scratch)
        launcher, program_dir, samples = check_layout(source, prefix, app_id)
        check_start(launcher, program_dir, samples, scratch)
        check_uninstall(cmake, source, manifest, prefix)
    print("install test: passed")


if __name__ == "__main__":
    main()
