#!/usr/bin/env bash
# Configures (once) and builds Tarvos in build/ at the repository root.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f build/build.ninja ]] || cmake -S . -B build -G Ninja
cmake --build build
