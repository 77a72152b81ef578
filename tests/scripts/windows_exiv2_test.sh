#!/usr/bin/env bash
# The Windows exiv2 of scripts/windows-exiv2.sh, found through its package file as Tarvos
# finds it, links statically into a program that, under Wine, writes a photo's date taken
# in Exif and in XMP into JPEGs on Wine's C: drive under a path that no single code page
# spells (Fotos\Été\Фото 2021.jpg) and reads them back. Skips where MinGW, Wine or an
# up-to-date exiv2 cache is missing: scripts/test-windows-logic.sh builds the cache.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "no MinGW-w64 here"; exit 77; }
[[ -x /usr/lib/wine/wine64 ]] || { echo "no Wine here"; exit 77; }
source "$source_dir/scripts/windows-exiv2.sh"
source "$source_dir/scripts/windows-layout.sh"
source "$source_dir/scripts/wine-prefix.sh"
if ! exiv2_versions 2>/dev/null || [[ ! -f $exiv2_stamp ]] || ! diff -q <(exiv2_build_record) "$exiv2_stamp" >/dev/null ||
   [[ -n $(exiv2_cache_faults "$exiv2") ]]; then
    echo "no up-to-date Windows exiv2 in ${exiv2:-the cache}: scripts/test-windows-logic.sh builds it"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$source_dir/tests/scripts/windows_exiv2" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" -DCMAKE_FIND_ROOT_PATH="$exiv2" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" >/dev/null
# No DLL but Windows' own: zlib and expat are inside too.
imports=$(x86_64-w64-mingw32-objdump -p "$work/build/exiv2_dates.exe" | awk '/DLL Name:/ { print $3 }')
for dll in $imports; do
    is_windows_dll "$dll" || { echo "FAILED: exiv2_dates.exe imports $dll"; exit 1; }
done

# Wine as scripts/test-windows-logic.sh runs it, in its prefix.
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work" "${photos:-}"' EXIT
start_wine "$source_dir/build-windows-logic/wine-prefix"

photos=$(mktemp -d "$WINEPREFIX/drive_c/exiv2-dates.XXXXXX")
output=$("$wine" "$work/build/exiv2_dates.exe" "C:\\${photos##*/}" | tr -d '\r')
echo "$output"
expected='Exif.Photo.DateTimeOriginal 2021:07:14 09:30:05
Exif.Photo.SubSecTimeOriginal 42
Xmp.exif.DateTimeOriginal 2021-07-14T09:30:05'
failures=0
[[ $(head -n 3 <<<"$output") == "$expected" ]] || { echo "FAILED: the dates read back differ"; failures=1; }
# The names reached the disk whole.
for name in "Фото 2021.jpg" "été xmp.jpg"; do
    [[ -s $photos/Fotos/Été/$name ]] || { echo "FAILED: no Fotos/Été/$name on disk"; failures=1; }
done
((failures == 0)) && echo "windows exiv2: all cases pass"
exit "$failures"
