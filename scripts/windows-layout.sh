# Sourced by build-windows.sh: what goes beside tarvos.exe, and the checks that no zip
# leaves without a DLL it needs.

# The files the layout takes from a Qt built for Windows, under its install prefix.
qt_needed_files=(bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll
                 plugins/imageformats/qico.dll plugins/styles/qwindowsvistastyle.dll lib/cmake/Qt6/qt.toolchain.cmake)

# Prints each needed file that the Qt under QT_DIR lacks, or holds damaged: a DLL that
# cannot be read as one counts as damaged.
qt_cache_faults() {
    local qt_dir=$1 file
    for file in "${qt_needed_files[@]}"; do
        if [[ ! -s $qt_dir/$file ]]; then
            echo "$file"
        elif [[ $file == *.dll ]] && ! x86_64-w64-mingw32-objdump -p "$qt_dir/$file" >/dev/null 2>&1; then
            echo "$file"
        fi
    done
}

# True for a DLL that is part of Windows: MinGW has an import library for each of those.
is_windows_dll() {
    local base=${1%.*}
    [[ $base == api-ms-win-* || -f /usr/x86_64-w64-mingw32/lib/lib${base,,}.a ]]
}

# Copies into LAYOUT every DLL that the given files import and that is not Windows' own:
# Qt's from QT_BIN, MinGW's runtime, and what those import in turn. A DLL found nowhere
# stops it, naming the DLL and the file that needs it.
copy_imported_dlls() {
    local layout=$1 qt_bin=$2 file name found
    shift 2
    for file in "$@"; do
        for name in $(x86_64-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ { print $3 }'); do
            [[ -f $layout/$name ]] && continue
            found=$qt_bin/$name
            [[ -f $found ]] || found=$(x86_64-w64-mingw32-g++-posix -print-file-name="$name")
            if [[ -f $found ]]; then
                cp "$found" "$layout/"
                copy_imported_dlls "$layout" "$qt_bin" "$layout/$name" || return 1
            elif ! is_windows_dll "$name"; then
                echo "${file##*/} needs $name, which is neither in $qt_bin, nor MinGW's runtime, nor part of Windows." >&2
                return 1
            fi
        done
    done
}

# Into LAYOUT/Licences: the copyright file of each package a shipped DLL came from, Qt's
# (whose source package is qt6-base), those of exiv2, expat and zlib, which tarvos.exe
# holds (kept in exiv2's cache EXIV2_DIR when it was built), and the licence texts
# those files refer to.
copy_licences() {
    local layout=$1 exiv2_dir=$2 licences=$1/Licences file host package text
    mkdir -p "$licences"
    cp /usr/share/doc/qt6-base-dev/copyright "$licences/Qt (qt6-base).txt"
    cp "$exiv2_dir"/licences/*.txt "$licences/"
    for file in "$layout"/*.dll; do
        host=$(x86_64-w64-mingw32-g++-posix -print-file-name="${file##*/}")
        [[ -f $host ]] || continue
        if ! package=$(dpkg-query -S "$(realpath "$host")" 2>/dev/null | cut -d: -f1); then
            echo "No package owns $host, so the licence of ${file##*/} cannot be shipped." >&2
            return 1
        fi
        cp "/usr/share/doc/$package/copyright" "$licences/MinGW-w64 ($package).txt"
    done
    for text in LGPL-3 GPL-2 GPL-3; do
        cp "/usr/share/common-licenses/$text" "$licences/$text.txt"
    done
}
