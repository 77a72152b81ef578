#!/usr/bin/env bash
# Installs what is missing, builds Tarvos and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display found: starting Tarvos on a virtual display (Xvfb)."
    exec xvfb-run -a build/tarvos
fi
exec build/tarvos
