#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarvos need, and
# only those that are missing.
set -euo pipefail
source "$(dirname "$0")/install-packages.sh"

packages=(
    cmake ninja-build g++            # the build
    qt6-base-dev libgl-dev           # Qt 6 Widgets (its CMake files ask for OpenGL headers)
    libgtest-dev                     # the tests
    librapidcheck-dev                # property tests that generate the cases
    libexiv2-dev exiv2               # a photo's date taken (the library); the command is the benchmark's reference
    libheif-examples                 # heif-enc makes the HEIC a date test reads, from a JPEG whose Exif it keeps
    xvfb xauth                       # a virtual display where there is no real one
    fonts-liberation                 # Arial's metrics, which the fixed window layout is drawn for
    dosfstools fusefat               # FAT card images for the copy tests (the kernel driver is missing)
    exfatprogs exfat-fuse            # exFAT card images, likewise
    btrfs-progs                      # a file system that clones, for the copy tests
    openbox                          # end-to-end tests: a window manager, so focus returns after a dialog
    xdotool                          # end-to-end tests: real key presses, typing, clicks and drags
    x11-utils x11-apps               # end-to-end tests: xprop (window manager ready), xwd (screenshots)
    dbus-daemon                      # end-to-end tests: a private session bus (dbus-run-session)
    at-spi2-core python3-pyatspi     # end-to-end tests: the accessibility bus and its Python reader
    desktop-file-utils               # install test: desktop-file-validate checks the desktop entry
    dpkg-dev lintian                 # the Debian package: dpkg-shlibdeps finds its dependencies, lintian checks it
    g++-mingw-w64-x86-64-posix       # the logic layer and its tests cross-built for Windows (POSIX threads for GoogleTest)
    googletest                       # GoogleTest's source, built for Windows with that compiler
    wine64                           # runs those Windows tests here; the 64-bit loader alone needs no display
)

install_packages "${packages[@]}"
