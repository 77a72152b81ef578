#!/usr/bin/env bash
# Builds Tarvos for Windows (scripts/build-windows.sh, reusing the Qt it keeps) and uses
# the zip under Wine as a person would: unpacked into a fresh Wine prefix, into a folder
# whose name has spaces and letters outside ASCII, and driven with real X input on a
# private X display (tests/e2e/wine_cases.py). Pictures of the window under Wine are left
# in build-windows/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-packages.sh

# Besides Wine and the display: Wine's Tahoma, which Windows draws its dialogs with;
# Liberation Sans, which stands in for the Arial of the window as Windows has it; xclip,
# which reads the text that a message box puts on the clipboard.
install_packages wine64 fonts-wine fonts-liberation \
    xvfb openbox xdotool \
    x11-utils x11-apps \
    xclip \
    g++ pkgconf exiv2
bash scripts/build-windows.sh
# The cases drag files onto the list from a drag source of their own, a Linux program:
# Wine hands its X drop to tarvos.exe as a Windows file drop.
drag_source=build-windows/tarvos_drag_source
g++ -std=c++20 -fPIC -O1 tests/e2e/drag_source.cpp $(pkg-config --cflags --libs Qt6Widgets) -o "$drag_source"
export TARVOS_DRAG_SOURCE=$PWD/$drag_source
/usr/bin/python3 tests/e2e/wine_cases.py build-windows/Tarvos-windows.zip build-windows/wine-prefix \
    build-windows/screenshots
