#!/bin/sh
# Start-up of tarvik95 to its first shown window, against the plain Qt peer:
# a Qt Widgets program that builds the same dialog directly, with no toolkit
# of its own (../shared/bench/plain-qt-peer, built here when missing). Both
# quit right after their first window is shown (TARVIK95_EXIT_AFTER_SHOW=1)
# and print their in-process time and resident memory. Runs alternate in the
# same loop, on Qt's offscreen platform and on an X server (Xvfb, started
# here); the medians of the wall-clock times from exec to exit are compared.
# tarvik95 must stay within 1.15 times the peer's start-up and 1.10 times its
# resident memory on each.
#
#   bench/qt/startup.sh [BUILD_DIR]    (default build)
#   RUNS=n        runs of each program per platform (default 31)
#   PLATFORMS=..  "offscreen xcb" by default; xcb needs Xvfb or a DISPLAY
#   PEER_SOURCE=  the peer's source folder
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-31}
platforms=${PLATFORMS:-offscreen xcb}
tarvik=$build/src/tarvik95/tarvik95_probe
seed=$build/bench/qt/tarvik95_bench_seed
peer_source=${PEER_SOURCE:-$root/../shared/bench/plain-qt-peer}
peer=$build/plain-qt-peer/plain_qt_peer
if [ ! -x "$peer" ] && [ -f "$peer_source/CMakeLists.txt" ]; then
    cmake -S "$peer_source" -B "$build/plain-qt-peer" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build/plain-qt-peer" >/dev/null
fi
for exe in "$tarvik" "$peer" "$seed"; do
    [ -x "$exe" ] || { echo "startup.sh: $exe is not built" >&2; exit 2; }
done

scratch=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
cp -R "$root/examples/drive-c" "$scratch/drive-c"
"$seed" "$scratch/registry.db"
export TARVIK95_EXIT_AFTER_SHOW=1
# Where fonts-wine is installed tarvik95 draws with its bitmap "MS Sans
# Serif"; the peer is told to load the same file.
font=/usr/share/wine/fonts/ms_sans_serif.ttf
[ ! -r "$font" ] || export PEER_FONT_FILE=$font
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# An X server of our own, unless one is given.
start_x() {
    [ -n "${DISPLAY:-}" ] && return 0
    command -v Xvfb >/dev/null || return 1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb=$!
    n=0
    while [ ! -s "$scratch/display" ] && [ "$n" -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
    [ -s "$scratch/display" ] || return 1
    DISPLAY=:$(cat "$scratch/display")
    export DISPLAY
}

# One run: wall-clock microseconds from exec to exit, then what it printed.
once() {
    start=$(date +%s%N)
    line=$("$@" 2>/dev/null)
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $line"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | median; }
wall() { awk '{ print $1 / 1000 }' "$1" | median; }
report() {
    printf '  %-14s wall %7.1f ms   to first window %7.1f ms   VmRSS %7s kB\n' "$1" "$(wall "$2")" \
        "$(field first_window_ms "$2")" "$(field vmrss_kb "$2")"
}

failed=0
for platform in $platforms; do
    if [ "$platform" = xcb ] && ! start_x; then
        echo "startup.sh: no X server for xcb (Xvfb is not installed)" >&2
        failed=1
        continue
    fi
    export QT_QPA_PLATFORM=$platform
    t=$scratch/tarvik-$platform p=$scratch/peer-$platform
    : > "$t" && : > "$p"
    # Warm the caches.
    once "$tarvik" --drive C="$scratch/drive-c" --registry "$scratch/registry.db" >/dev/null
    once "$peer" >/dev/null
    i=0
    while [ "$i" -lt "$runs" ]; do
        once "$tarvik" --drive C="$scratch/drive-c" --registry "$scratch/registry.db" >> "$t"
        once "$peer" >> "$p"
        i=$((i + 1))
    done
    echo "$platform ($runs runs each, alternating; medians; font: ${PEER_FONT_FILE:-the substitute}):"
    report tarvik95 "$t"
    report plain_qt_peer "$p"
    awk -v t="$(wall "$t")" -v p="$(wall "$p")" -v rt="$(field vmrss_kb "$t")" -v rp="$(field vmrss_kb "$p")" \
        'BEGIN { r = t / p; m = rt / rp
                 printf "  ratio: start-up %.2f (limit 1.15), resident memory %.2f (limit 1.10)\n", r, m
                 exit (r <= 1.15 && m <= 1.10) ? 0 : 1 }' || failed=1
done
exit "$failed"
