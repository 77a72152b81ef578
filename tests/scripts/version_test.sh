#!/usr/bin/env bash
# tarvos --version prints the version the build was made with, alone on standard output,
# opens no window (no display is set) and exits with 0:  version_test.sh PROGRAM VERSION
set -u
program=$1
expected="Tarvos $2"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" --version 2>/dev/null)
status=$?
if [[ $status -ne 0 ]]; then
    echo "tarvos --version exited with $status"
    exit 1
fi
if [[ $output != "$expected" ]]; then
    echo "tarvos --version printed '$output', not '$expected'"
    exit 1
fi
echo "tarvos --version: $output"
