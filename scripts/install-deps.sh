#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarvos need, and
# only those that are missing.
set -euo pipefail

packages=(
    cmake ninja-build g++            # the build
    qt6-base-dev libgl-dev           # Qt 6 Widgets (its CMake files ask for OpenGL headers)
    libgtest-dev                     # the tests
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
    g++-mingw-w64-x86-64-posix       # the logic layer and its tests cross-built for Windows (POSIX threads for GoogleTest)
    googletest                       # GoogleTest's source, built for Windows with that compiler
    wine64                           # runs those Windows tests here; the 64-bit loader alone needs no display
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
