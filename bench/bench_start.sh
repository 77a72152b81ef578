#!/usr/bin/env bash
# Times the start of build/tarvos, from the process's start until its window is shown
# on an X display, against a Qt window of the same size that draws one line of text, in turns, on a virtual
# display of its own. Prints each side's median and, last, ratio=R.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
home=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT
# The server picks a free display itself and tells its number once it takes clients; it
# keeps running as one program ends before the next connects, rather than resetting.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$home/display" >/dev/null 2>&1 &
xvfb=$!
until [[ -s $home/display ]]; do sleep 0.1; done
display=:$(<"$home/display")
export DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=xcb

# Milliseconds from starting the program until a window of that title is shown.
shown_after() {
    local title=$1
    shift
    local start
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    local program=$!
    # xdotool's own wait looks twice a second; asking every 2 ms tells to a few
    # milliseconds, and leaves the server free clients for the program to connect as.
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
        kill -0 "$program" 2>/dev/null || { echo "$1 ended before its window showed" >&2; exit 1; }
        sleep 0.002
    done
    local end
    end=$(date +%s%N)
    kill "$program"
    wait "$program" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

# The first start writes the settings and the sample record; the measured ones do not.
shown_after Tarvos build/tarvos >/dev/null
tarvos=() bare=()
for ((round = 0; round < rounds; ++round)); do
    tarvos+=("$(shown_after Tarvos build/tarvos)")
    bare+=("$(shown_after Bare build/bench_bare_window)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
t=$(median "${tarvos[@]}")
b=$(median "${bare[@]}")
echo "start until the window shows, median of $rounds: Tarvos $t ms, bare Qt window $b ms"
awk -v t="$t" -v b="$b" 'BEGIN {printf "ratio=%.2f\n", t / b}'
