#!/usr/bin/env bash
# Cross-builds the logic layer and its tests for Windows with MinGW-w64 (no Qt) and runs
# them under Wine, with one Wine server kept for the whole run. Then checks that the run
# holds every test of the Linux build (build/tarvos_logic_tests) but those of its Posix
# suites (and of its Exiv2 suites while the Windows build has no exiv2), and no other
# besides those of the Windows suites.
# Needs the packages of scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=$source_dir/build-windows-logic
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
linux_tests=$source_dir/build/tarvos_logic_tests

# GoogleTest from Debian's source, built once with the same toolchain.
googletest=$build/googletest
if [[ ! -f $googletest/install/lib/cmake/GTest/GTestConfig.cmake ]]; then
    cmake -S /usr/src/googletest -B "$googletest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$googletest/install" >/dev/null
    cmake --build "$googletest/build" --target install >/dev/null
fi

[[ -f $build/build.ninja ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTARVOS_LOGIC_ONLY=ON -DGTest_DIR="$googletest/install/lib/cmake/GTest" >/dev/null
cmake --build "$build" --target tarvos_logic_tests

# Wine, headless: its own prefix in the build tree, no installers for .NET or HTML, and
# a UTF-8 locale, without which Wine cannot make names outside ASCII.
export WINEPREFIX=$build/wine-prefix WINEARCH=win64 WINEDEBUG=-all LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# Every Wine process would start a server of its own, at seconds each; one is kept.
mkdir -p "$WINEPREFIX"
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    "$wine" wineboot --init 2>/dev/null
    # As on Windows, a name beginning with "." is no hidden file.
    "$wine" reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null
fi

# One process runs every test; the drive Z: is Wine's view of the Linux root.
results=$build/wine-results.xml
rm -f "$results"
status=0
started=$SECONDS
"$wine" "$build/tarvos_logic_tests.exe" --gtest_brief=1 "--gtest_output=xml:Z:$results" || status=$?
echo "Wine ran the tests in $((SECONDS - started)) s"

# Full test names ("Suite.Test") of a --gtest_list_tests listing, less the suites whose
# names begin with one of the other build's prefixes (a regular expression: "Posix|Exiv2").
test_names() {
    local other=$1
    tr -d '\r' | awk -v other="^($other)" '
        /^[^ ]/ { suite = $1; next }
        /^  / { bare = suite; sub(/^.*\//, "", bare); if (bare !~ other) print suite $1 }' |
        sort
}
linux_only=Posix
if grep -q '^exiv2_DIR:PATH=.*NOTFOUND' "$build/CMakeCache.txt"; then
    linux_only='Posix|Exiv2'
fi
if [[ ! -x $linux_tests ]]; then
    echo "The Linux tests ($linux_tests) are needed to compare the names: run scripts/build.sh first." >&2
    exit 1
fi
missing=$(comm -3 <("$linux_tests" --gtest_list_tests | test_names "$linux_only") \
                  <("$wine" "$build/tarvos_logic_tests.exe" --gtest_list_tests | test_names Windows))
if [[ -n $missing ]]; then
    echo "Tests in only one of the Linux build (left) and the Windows build (right), outside their own suites:"
    echo "$missing"
    status=1
fi

# The closing line counts what the XML report holds; the skipped tests follow with why.
if [[ ! -f $results ]]; then
    echo "Wine: the tests wrote no report" >&2
    exit 1
fi
tr -d '\r' < "$results" | awk '
    /<testcase / {
        match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7)
        match($0, /classname="[^"]*"/); suite = substr($0, RSTART + 11, RLENGTH - 12)
        current = suite "." name
        if ($0 ~ /result="skipped"/) { skipped++; skipping = 1 } else if ($0 ~ /\/>$/) { passed++ } else { pending = 1 }
        next
    }
    /<failure / { failed++; pending = 0; failures = failures "  " current "\n"; next }
    /<skipped / && skipping { reason = $0; sub(/.*message="/, "", reason); sub(/".*/, "", reason)
                              gsub(/&#x0A;/, " ", reason); sub(/^[^ ]* /, "", reason); gsub(/&apos;/, "\047", reason)
                gsub(/&quot;/, "\"", reason); gsub(/&lt;/, "<", reason); gsub(/&gt;/, ">", reason); gsub(/&amp;/, "\\&", reason)
                              skips = skips "  " current ": " reason "\n"; next }
    /<\/testcase>/ { if (pending) passed++; pending = 0; skipping = 0 }
    END {
        if (skips != "") printf "Skipped under Wine:\n%s", skips
        if (failures != "") printf "Failed under Wine:\n%s", failures
        printf "Wine: %d passed, %d failed, %d skipped\n", passed, failed, skipped
    }'
exit "$status"
