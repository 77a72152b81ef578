#!/usr/bin/env bash
# Installs what is missing, builds Tarvos and runs every test: on Linux, then the logic
# layer's tests built for Windows, under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure
bash scripts/test-windows-logic.sh
