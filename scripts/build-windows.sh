#!/usr/bin/env bash
# Cross-builds Tarvos for 64-bit Windows with Debian's MinGW-w64. Qt 6 for Windows (Core,
# Gui, Widgets and the plugins Tarvos loads) is built first from Debian's own qt6-base
# source, once: it is kept in a cache folder outside the repository, which later calls
# reuse; so is exiv2, with expat and zlib (scripts/windows-exiv2.sh), which tarvos.exe
# links statically. Then tarvos.exe is built and laid out with everything it needs in
# build-windows/Tarvos/, zipped as build-windows/Tarvos-windows.zip, and made into the
# installer build-windows/Tarvos-Setup.exe (scripts/windows-installer.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-packages.sh
source scripts/deb-src-sources.sh
source scripts/windows-layout.sh
source scripts/windows-exiv2.sh
source scripts/windows-installer.sh

install_packages cmake ninja-build perl \
    g++-mingw-w64-x86-64-posix \
    qt6-base-dev qt6-base-dev-tools \
    dpkg-dev debian-archive-keyring \
    zip nsis
# moc, rcc and uic of the host's Qt generate code for the Windows Qt too: both must be
# the same Qt, so the source is that of the host's package.
qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_package_version%%+*}
qt_version=${qt_version%%-*}

source_dir=$PWD
build=$source_dir/build-windows
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarvos
qt=$cache/qt-$qt_version-mingw-w64
qt_work=$cache/qt-$qt_version-mingw-w64.work

# Only what Tarvos uses: the widgets, their Windows style, PNG (built in) and ICO (a
# plugin) images, text drawn by Windows' GDI (no FreeType). Tabletevent is off because
# Debian's source leaves out the tablet header it needs; without OpenGL and Direct2D, Qt
# 6.4's Windows plugin builds only with dynamic GL and DirectWrite 3 off as well.
qt_features=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DFEATURE_androiddeployqt=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_freetype=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_network=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_xml=OFF
)
# Written into the cache last, with the source and features it was built with: a cache
# without it, or built otherwise, is built again.
qt_stamp=$qt/tarvos-qt-build.txt
qt_build_record() {
    printf '%s\n' "qt6-base $qt_package_version" "${qt_features[@]}"
}

# An interrupted build goes on where it stopped: the source stays unpacked and the
# configured build folder is kept, as long as both were made for this source and these
# features.
build_qt() {
    echo "Building Qt $qt_version for Windows into $qt (once; about 20 minutes on two cores)"
    [[ -f $qt_work/qt6-base.unpacked ]] || fetch_deb_sources "$qt_work" "qt6-base=$qt_package_version"
    rm -rf "$qt"
    local started=$SECONDS log=$qt_work/build.log configured=$qt_work/build/tarvos-configured.txt
    if [[ -f $configured ]] && diff -q <(qt_build_record) "$configured" >/dev/null; then
        echo "Going on with the Qt build begun earlier (log: $log)"
    else
        rm -rf "$qt_work/build"
        echo "Configuring Qt (log: $log)"
        # The tools (moc, rcc, uic) are the host's.
        if ! cmake -S "$qt_work/qt6-base" -B "$qt_work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
                -DCMAKE_INSTALL_PREFIX="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
                "${qt_features[@]}" > "$log" 2>&1; then
            tail -n 40 "$log"
            exit 1
        fi
        qt_build_record > "$configured"
        echo "Qt configured in $((SECONDS - started)) s; compiling"
    fi
    started=$SECONDS
    # Lowered priority keeps the machine usable meanwhile; a line every hundred steps.
    if ! nice -n 10 cmake --build "$qt_work/build" --parallel "$(nproc)" 2>&1 | tee -a "$log" |
            awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ && ($2 % 100 == 0 || $2 == $3) { print "Qt: " $2 " of " $3 " steps"; fflush() }'; then
        tail -n 40 "$log"
        exit 1
    fi
    cmake --install "$qt_work/build" >> "$log"
    echo "Qt built and installed in $((SECONDS - started)) s"
    qt_build_record > "$qt_stamp"
    rm -rf "$qt_work"
}

# A cache that lacks a file the layout takes, or holds it damaged, is built again,
# whatever its stamp says.
qt_cache_whole() {
    local faults
    faults=$(qt_cache_faults "$qt")
    [[ -z $faults ]] && return 0
    echo "The Qt kept in $qt lacks or holds damaged: $(echo $faults); it is built again." >&2
    return 1
}

if [[ ! -f $qt_stamp ]] || ! diff -q <(qt_build_record) "$qt_stamp" >/dev/null || ! qt_cache_whole; then
    build_qt
else
    echo "Reusing Qt $qt_version for Windows from $qt"
fi

windows_exiv2

# The program, with Qt's toolchain file: it finds the Windows Qt and the host's tools,
# and hands on to ours. The Qt DLLs need MinGW's runtime DLLs beside them, so the
# program shares those rather than linking its own copy (-static, as ours has it).
# exiv2's cache is one more root to find Windows packages under, as in
# test-windows-logic.sh; a build folder configured before exiv2 was last built there is
# configured again, and finds it.
exe_build=$build/tarvos
[[ $exe_build/build.ninja -nt $exiv2_stamp ]] || cmake -S . -B "$exe_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_FIND_ROOT_PATH="$exiv2" -DCMAKE_EXE_LINKER_FLAGS= -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$exe_build" --target tarvos

# The short readme: what the folder holds, and where the source of Qt and of what
# tarvos.exe holds comes from.
write_readme() {
    sed -e "s/@QT_VERSION@/$qt_version/g" -e "s/@QT_PACKAGE_VERSION@/$qt_package_version/g" \
        -e "s/@EXIV2_VERSION@/$exiv2_version/g" -e "s/@EXIV2_PACKAGE_VERSION@/$(exiv2_source_version exiv2)/g" \
        -e "s/@EXPAT_PACKAGE_VERSION@/$(exiv2_source_version expat)/g" \
        -e "s/@ZLIB_PACKAGE_VERSION@/$(exiv2_source_version libz-mingw-w64)/g" \
        "$source_dir/assets/windows-readme.txt" | sed 's/$/\r/' > "$layout/README.txt"
}

# As a Windows user expects it: the program with its DLLs, Qt's plugins in the folders
# Qt looks for them in beside the program, and the files the program reads.
layout=$build/Tarvos
rm -rf "$layout"
mkdir -p "$layout"
cp "$exe_build/tarvos.exe" "$exe_build/HAND-M.CUR" "$exe_build/drag.ico" "$layout/"
cp -r "$exe_build/Samples" "$layout/"
for plugin in platforms/qwindows.dll imageformats/qico.dll styles/qwindowsvistastyle.dll; do
    mkdir -p "$layout/${plugin%/*}"
    cp "$qt/plugins/$plugin" "$layout/$plugin"
done
copy_imported_dlls "$layout" "$qt/bin" "$layout/tarvos.exe" "$layout"/*/*.dll
# Debug sections and symbol tables are of no use to a user and make up a third of the
# size; what a DLL exports stays.
find "$layout" -name '*.dll' -o -name '*.exe' | while read -r file; do
    x86_64-w64-mingw32-strip --strip-all "$file"
done
copy_licences "$layout" "$exiv2"
write_readme

zip=$build/Tarvos-windows.zip
rm -f "$zip"
(cd "$build" && zip -qr "$zip" Tarvos)
echo "Tarvos for Windows: $layout, zipped as $zip ($(du -k "$zip" | cut -f1) KB)"

setup=$build/Tarvos-Setup.exe
make_installer "$layout" "$(configured_version "$exe_build")" "$setup"
echo "Its installer: $setup ($(du -k "$setup" | cut -f1) KB)"
