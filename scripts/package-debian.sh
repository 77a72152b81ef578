#!/usr/bin/env bash
# Makes the Debian package build/tarvos_<version>_amd64.deb from the build in build/
# (built first when needed) and checks it with lintian, which must find no error.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-packages.sh

# dpkg-shlibdeps finds the package's dependencies from the program's libraries.
install_packages dpkg-dev lintian
bash scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
package=build/tarvos_${version}_$(dpkg --print-architecture).deb
lintian --fail-on error \
    "$package" >&2
echo "$package"
