#!/usr/bin/env bash
# What the installer takes from the laid-out folder: every file installed and removed
# under its own name, folders removed deepest first, a name NSIS would read otherwise
# refused, and the version as the configured build holds it.
set -euo pipefail
source "$(dirname "$0")/../../scripts/windows-installer.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

layout=$work/Tarvos
mkdir -p "$layout/Licences" "$layout/imageformats/deeper"
touch "$layout/tarvos.exe" "$layout/Licences/Qt (qt6-base).txt" "$layout/imageformats/deeper/qico.dll"
write_installer_file_lists "$layout" "$work/install.nsh" "$work/uninstall.nsh"

diff -u - "$work/install.nsh" <<NSH || fail "the install commands differ"
SetOutPath "\$INSTDIR"
File "$layout/tarvos.exe"
SetOutPath "\$INSTDIR\\Licences"
File "$layout/Licences/Qt (qt6-base).txt"
SetOutPath "\$INSTDIR\\imageformats"
SetOutPath "\$INSTDIR\\imageformats\\deeper"
File "$layout/imageformats/deeper/qico.dll"
SetOutPath "\$INSTDIR"
NSH
diff -u - "$work/uninstall.nsh" <<'NSH' || fail "the uninstall commands differ"
Delete "$INSTDIR\tarvos.exe"
Delete "$INSTDIR\Licences\Qt (qt6-base).txt"
Delete "$INSTDIR\imageformats\deeper\qico.dll"
RMDir "$INSTDIR\imageformats\deeper"
RMDir "$INSTDIR\imageformats"
RMDir "$INSTDIR\Licences"
NSH

touch "$layout/Licences/costs \$HOME.txt"
if (write_installer_file_lists "$layout" "$work/install.nsh" "$work/uninstall.nsh") 2>"$work/err"; then
    fail "a name holding \$ was let pass"
elif ! grep -q 'costs \$HOME.txt' "$work/err"; then
    fail "the refusal does not name the file: $(cat "$work/err")"
fi

mkdir "$work/build"
printf '%s\n' 'CMAKE_PROJECT_NAME:STATIC=Tarvos' 'CMAKE_PROJECT_VERSION:STATIC=2.3.4' > "$work/build/CMakeCache.txt"
[[ $(configured_version "$work/build") == 2.3.4 ]] || fail "the configured version is not read"
: > "$work/build/CMakeCache.txt"
configured_version "$work/build" 2>/dev/null && fail "a build without a version gave one"

((failures == 0)) && echo "windows installer: all checks passed"
exit $((failures > 0))
