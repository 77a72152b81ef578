#!/usr/bin/env bash
# What goes beside tarvos.exe: every DLL a shipped file imports is laid out beside it or
# is part of Windows, and anything else stops the build by its name; a Qt or exiv2 cache
# whose files are missing or damaged is told apart from a whole one.
set -euo pipefail
command -v x86_64-w64-mingw32-gcc >/dev/null || { echo "no MinGW-w64 here"; exit 77; }
source "$(dirname "$0")/../../scripts/windows-layout.sh"
source "$(dirname "$0")/../../scripts/windows-exiv2.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A program that imports a DLL of the build's own, as tarvos.exe imports Qt's.
mkdir -p "$work/qt/bin" "$work/layout"
echo 'int helper(void) { return 7; }' > "$work/helper.c"
echo 'int helper(void); int main(void) { return helper(); }' > "$work/main.c"
x86_64-w64-mingw32-gcc -shared -o "$work/qt/bin/helper.dll" "$work/helper.c" -Wl,--out-implib,"$work/libhelper.a"
x86_64-w64-mingw32-gcc -o "$work/layout/program.exe" "$work/main.c" -L"$work" -lhelper

if copy_imported_dlls "$work/layout" "$work/qt/bin" "$work/layout/program.exe" 2>"$work/err"; then
    [[ -f $work/layout/helper.dll ]] || fail "the imported DLL was not laid out"
else
    fail "a layout with every DLL at hand was refused: $(cat "$work/err")"
fi

rm "$work/layout/helper.dll" "$work/qt/bin/helper.dll"
if copy_imported_dlls "$work/layout" "$work/qt/bin" "$work/layout/program.exe" 2>"$work/err"; then
    fail "a DLL found nowhere was let pass"
elif ! grep -q "program.exe needs helper.dll" "$work/err"; then
    fail "the refusal does not name the DLL: $(cat "$work/err")"
fi

# name, whether it is Windows' own
while read -r name own; do
    if is_windows_dll "$name"; then answer=yes; else answer=no; fi
    [[ $answer == "$own" ]] || fail "$name taken as Windows' own: $answer"
done <<'TABLE'
KERNEL32.dll yes
USER32.dll yes
dwmapi.dll yes
api-ms-win-crt-runtime-l1-1-0.dll yes
Qt6Widgets.dll no
libstdc++-6.dll no
libwinpthread-1.dll no
TABLE

# A Qt cache: whole, then with one DLL gone and one damaged.
x86_64-w64-mingw32-gcc -shared -o "$work/sound.dll" "$work/helper.c"
for file in "${qt_needed_files[@]}"; do
    mkdir -p "$(dirname "$work/cache/$file")"
    cp "$work/sound.dll" "$work/cache/$file"
done
faults=$(qt_cache_faults "$work/cache")
[[ -z $faults ]] || fail "a whole cache was found faulty: $faults"
rm "$work/cache/bin/Qt6Widgets.dll"
echo "not a DLL" > "$work/cache/plugins/platforms/qwindows.dll"
faults=$(qt_cache_faults "$work/cache" | tr '\n' ' ')
[[ $faults == "bin/Qt6Widgets.dll plugins/platforms/qwindows.dll " ]] || fail "faults found: '$faults'"

# An exiv2 cache: whole, then with one library gone and one damaged.
x86_64-w64-mingw32-gcc -c -o "$work/helper.o" "$work/helper.c"
x86_64-w64-mingw32-ar rcs "$work/helper.a" "$work/helper.o"
for file in "${exiv2_needed_files[@]}"; do
    mkdir -p "$(dirname "$work/exiv2/$file")"
    if [[ $file == *.a ]]; then cp "$work/helper.a" "$work/exiv2/$file"; else echo text > "$work/exiv2/$file"; fi
done
faults=$(exiv2_cache_faults "$work/exiv2")
[[ -z $faults ]] || fail "a whole exiv2 cache was found faulty: $faults"
rm "$work/exiv2/lib/libexpat.a"
echo "not an archive" > "$work/exiv2/lib/libexiv2.a"
faults=$(exiv2_cache_faults "$work/exiv2" | tr '\n' ' ')
[[ $faults == "lib/libexiv2.a lib/libexpat.a " ]] || fail "exiv2 cache faults found: '$faults'"

((failures == 0)) && echo "windows layout: all cases pass"
exit $((failures > 0))
