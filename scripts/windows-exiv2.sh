# Sourced by the Windows builds (build-windows.sh, test-windows-logic.sh): exiv2 for
# Windows, built once with MinGW-w64 as static libraries from Debian's own source of
# exiv2 and expat, with Debian's zlib for MinGW-w64, and kept in a cache folder outside
# the repository, which later calls reuse. windows_exiv2 builds it where needed and sets
# exiv2 to its prefix and exiv2_stamp to the file that says how it was built.
windows_exiv2_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$windows_exiv2_root/scripts/install-packages.sh"
source "$windows_exiv2_root/scripts/deb-src-sources.sh"

# Only what reading a photo's metadata needs: XMP (with expat), BMFF (HEIC, CR3, AVIF)
# and PNG (with zlib); no program, samples, tests, translations, video, network access
# or printing aids. Paths reach Windows as wide strings (EXV_UNICODE_PATH), since a
# narrow one holds only what the system's code page can spell. Without iconv, exiv2
# converts text with the Windows API.
exiv2_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DEXIV2_ENABLE_XMP=ON
    -DEXIV2_ENABLE_BMFF=ON
    -DEXIV2_ENABLE_PNG=ON
    -DEXIV2_ENABLE_WIN_UNICODE=ON
    -DEXIV2_ENABLE_NLS=OFF
    -DEXIV2_ENABLE_VIDEO=OFF
    -DEXIV2_ENABLE_WEBREADY=OFF
    -DEXIV2_ENABLE_CURL=OFF
    -DEXIV2_ENABLE_SSH=OFF
    -DEXIV2_ENABLE_LENSDATA=OFF
    -DEXIV2_ENABLE_PRINTUCS2=OFF
    -DEXIV2_BUILD_EXIV2_COMMAND=OFF
    -DEXIV2_BUILD_SAMPLES=OFF
    -DEXIV2_BUILD_UNIT_TESTS=OFF
    -DEXIV2_BUILD_FUZZ_TESTS=OFF
    -DEXIV2_BUILD_DOC=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_Iconv=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON
)
# expat is configured as Debian configures it (with autoconf: its CMake files do not
# build the patches of Debian 12's security updates), the parser alone.
expat_options=(
    --host=x86_64-w64-mingw32
    CC=x86_64-w64-mingw32-gcc-posix
    CFLAGS=-O2
    --disable-shared
    --without-xmlwf
    --without-examples
    --without-tests
    --without-docbook
)
# exiv2's own package file lists only its targets; the one put in its place also finds
# what the static library links (zlib, threads, expat).
exiv2_package_file=$windows_exiv2_root/cmake/exiv2-windows-config.cmake

# The files the Windows builds take from the cache, under its prefix.
exiv2_needed_files=(lib/libexiv2.a lib/libexiv2-xmp.a lib/libexpat.a include/exiv2/exiv2.hpp
                    include/exiv2/exv_conf.h lib/cmake/exiv2/exiv2Config.cmake lib/cmake/exiv2/exiv2Targets.cmake
                    licences/exiv2.txt licences/expat.txt "licences/zlib (libz-mingw-w64).txt" tarvos-exiv2-sources.txt)

# Prints each needed file that the cache under EXIV2_DIR lacks, or holds damaged: a
# library that cannot be read as an archive counts as damaged.
exiv2_cache_faults() {
    local exiv2_dir=$1 file
    for file in "${exiv2_needed_files[@]}"; do
        if [[ ! -s $exiv2_dir/$file ]]; then
            echo "$file"
        elif [[ $file == *.a ]] && ! x86_64-w64-mingw32-ar t "$exiv2_dir/$file" >/dev/null 2>&1; then
            echo "$file"
        fi
    done
}

# Sets the versions this build takes and the cache folder they make: exiv2's is that
# of the host's libexiv2-dev, so that both systems read photos alike. expat is the
# newest that apt knows of (security updates included), or the newest older one whose
# source this machine's package sources hold; the list is what the stamp records.
exiv2_versions() {
    exiv2_package_version=$(dpkg-query -W -f='${Version}' libexiv2-dev) || return 1
    exiv2_version=${exiv2_package_version#*:}
    exiv2_version=${exiv2_version%%-*}
    zlib_package_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev) || return 1
    expat_versions=$(apt-cache madison libexpat1-dev | awk -F' *[|] *' '{ print $2 }' | sort -u -r -V | tr '\n' ' ')
    exiv2=${XDG_CACHE_HOME:-$HOME/.cache}/tarvos/exiv2-$exiv2_version-mingw-w64
    exiv2_work=$exiv2.work
    exiv2_stamp=$exiv2/tarvos-exiv2-build.txt
}

# Written into the cache last, with the sources and options it was built with: a cache
# without it, or built otherwise, is built again.
exiv2_build_record() {
    printf '%s\n' "exiv2 $exiv2_package_version" "expat, newest served of: $expat_versions" \
        "libz-mingw-w64-dev $zlib_package_version" "${expat_options[@]}" "${exiv2_options[@]}" \
        "package file $(sha256sum < "$exiv2_package_file" | cut -d' ' -f1)"
}

fetch_expat_source() {
    local version
    for version in $expat_versions; do
        if fetch_deb_sources "$exiv2_work" "expat=$version" 2>"$exiv2_work/fetch.log"; then
            echo "$version" > "$exiv2_work/expat.version"
            return 0
        fi
        echo "This machine's package sources do not hold the source of expat $version; trying an older one." >&2
    done
    cat "$exiv2_work/fetch.log" >&2
    echo "No source of expat ($expat_versions) could be fetched from this machine's package sources." >&2
    return 1
}

# configure_once NAME OPTION...: whether the build folder of NAME is to be configured
# anew, as one that was not configured, or not with these options, is; it is then empty.
configure_once() {
    local build=$exiv2_work/build-$1
    shift
    [[ -f $build/tarvos-configured.txt ]] && diff -q <(printf '%s\n' "$@") "$build/tarvos-configured.txt" >/dev/null &&
        return 1
    rm -rf "$build"
    mkdir -p "$build"
}

# Runs a build step with its output in the log, which shows its end if the step fails.
logged() {
    if ! "$@" >> "$exiv2_work/build.log" 2>&1; then
        tail -n 40 "$exiv2_work/build.log"
        return 1
    fi
}

build_expat() {
    local source=$exiv2_work/expat/expat build=$exiv2_work/build-expat
    if configure_once expat "${expat_options[@]}"; then
        [[ -x $source/configure ]] || (cd "$source" && logged ./buildconf.sh) || return 1
        (cd "$build" && logged "$source/configure" --prefix="$exiv2" "${expat_options[@]}") || return 1
        printf '%s\n' "${expat_options[@]}" > "$build/tarvos-configured.txt"
    fi
    # Lowered priority keeps the machine usable meanwhile.
    logged nice -n 10 make -C "$build" -j "$(nproc)" && logged make -C "$build" install
}

build_exiv2_library() {
    local build=$exiv2_work/build-exiv2
    if configure_once exiv2 "$@"; then
        logged cmake -S "$exiv2_work/exiv2" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$exiv2_toolchain" \
            -DCMAKE_INSTALL_PREFIX="$exiv2" "$@" || return 1
        printf '%s\n' "$@" > "$build/tarvos-configured.txt"
    fi
    logged nice -n 10 cmake --build "$build" --parallel "$(nproc)" && logged cmake --install "$build"
}

# An interrupted build goes on where it stopped: the sources stay unpacked and each
# configured build folder is kept, as long as it was made with the same options.
build_exiv2() {
    echo "Building exiv2 $exiv2_version for Windows into $exiv2 (once; one to three minutes on two cores)"
    local started=$SECONDS
    [[ -d $exiv2_work ]] && echo "Going on with the exiv2 build begun earlier"
    mkdir -p "$exiv2_work"
    [[ -f $exiv2_work/exiv2.unpacked ]] || fetch_deb_sources "$exiv2_work" "exiv2=$exiv2_package_version" || return 1
    [[ -f $exiv2_work/expat.unpacked && -s $exiv2_work/expat.version ]] || fetch_expat_source || return 1
    local expat_package_version
    expat_package_version=$(cat "$exiv2_work/expat.version")
    rm -rf "$exiv2"
    echo "Compiling expat $expat_package_version and exiv2 $exiv2_package_version (log: $exiv2_work/build.log)"
    build_expat || return 1
    # zlib is Debian's for MinGW-w64, its static library named, as the import library
    # of zlib1.dll lies beside it.
    build_exiv2_library "${exiv2_options[@]}" \
        -DEXPAT_INCLUDE_DIR="$exiv2/include" -DEXPAT_LIBRARY="$exiv2/lib/libexpat.a" \
        -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a || return 1
    local package=$exiv2/lib/cmake/exiv2
    mv "$package/exiv2Config.cmake" "$package/exiv2Targets.cmake"
    cp "$exiv2_package_file" "$package/exiv2Config.cmake"
    # The licences go into the zip; the host may lack the packages' doc folders.
    mkdir -p "$exiv2/licences"
    cp "$exiv2_work/exiv2/debian/copyright" "$exiv2/licences/exiv2.txt"
    cp "$exiv2_work/expat/debian/copyright" "$exiv2/licences/expat.txt"
    cp /usr/share/doc/libz-mingw-w64-dev/copyright "$exiv2/licences/zlib (libz-mingw-w64).txt"
    printf '%s\n' "exiv2 $exiv2_package_version" "expat $expat_package_version" \
        "libz-mingw-w64 $zlib_package_version" > "$exiv2/tarvos-exiv2-sources.txt"
    exiv2_build_record > "$exiv2_stamp"
    rm -rf "$exiv2_work"
    echo "exiv2 built and installed in $((SECONDS - started)) s ($(du -sh "$exiv2" | cut -f1))"
}

# The version of SOURCE_PACKAGE that the cache's libraries were built from.
exiv2_source_version() {
    awk -v package="$1" '$1 == package { print $2 }' "$exiv2/tarvos-exiv2-sources.txt"
}

windows_exiv2() {
    install_packages cmake ninja-build make autoconf automake libtool g++-mingw-w64-x86-64-posix \
        libexiv2-dev libz-mingw-w64-dev dpkg-dev debian-archive-keyring
    exiv2_toolchain=$windows_exiv2_root/cmake/mingw-w64-x86_64.cmake
    exiv2_versions
    if [[ -z $expat_versions ]]; then
        echo "apt knows no version of expat (libexpat1-dev): run apt-get update first." >&2
        return 1
    fi
    local faults=""
    [[ -f $exiv2_stamp ]] && faults=$(exiv2_cache_faults "$exiv2")
    if [[ -n $faults ]]; then
        echo "The exiv2 kept in $exiv2 lacks or holds damaged: $(echo $faults); it is built again." >&2
    fi
    if [[ ! -f $exiv2_stamp ]] || ! diff -q <(exiv2_build_record) "$exiv2_stamp" >/dev/null || [[ -n $faults ]]; then
        build_exiv2
    else
        echo "Reusing exiv2 $exiv2_version for Windows from $exiv2"
    fi
}
