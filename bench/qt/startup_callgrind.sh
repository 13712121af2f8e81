#!/bin/sh
# Instructions that tarvik95 and the plain Qt peer of the same dialog
# execute up to their first shown window, counted by callgrind: steadier
# than timings on a busy machine, and the profiles stay behind for
# callgrind_annotate. tarvik95 is counted at its second start, as a user
# starts it every time after the first.
#
#   bench/qt/startup_callgrind.sh [BUILD_DIR] [OUT_DIR]   (default build, a new temporary folder)
#   PLATFORM=xcb  on an X server (Xvfb, started here) instead of offscreen
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$(mktemp -d)}
mkdir -p "$out"
tarvik=$build/src/tarvik95/tarvik95_probe
seed=$build/bench/qt/tarvik95_bench_seed
peer=$build/plain-qt-peer/plain_qt_peer
command -v valgrind >/dev/null || { echo "startup_callgrind.sh: valgrind is not installed" >&2; exit 2; }
for exe in "$tarvik" "$peer" "$seed"; do
    [ -x "$exe" ] || { echo "startup_callgrind.sh: $exe is not built (startup.sh builds the peer)" >&2; exit 2; }
done

scratch=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
platform=${PLATFORM:-offscreen}
if [ "$platform" = xcb ] && [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null || { echo "startup_callgrind.sh: Xvfb is not installed" >&2; exit 2; }
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb=$!
    n=0
    while [ ! -s "$scratch/display" ] && [ "$n" -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
    [ -s "$scratch/display" ] || { echo "startup_callgrind.sh: Xvfb did not start" >&2; exit 2; }
    DISPLAY=:$(cat "$scratch/display")
    export DISPLAY
fi
cp -R "$root/examples/drive-c" "$scratch/drive-c"
"$seed" "$scratch/registry.db"
export QT_QPA_PLATFORM=$platform TARVIK95_EXIT_AFTER_SHOW=1
# Both with the bitmap "MS Sans Serif" where fonts-wine is installed.
font=/usr/share/wine/fonts/ms_sans_serif.ttf
[ ! -r "$font" ] || export PEER_FONT_FILE=$font
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Instructions of one program's run; its profile is kept as $out/NAME.callgrind.
# On X both programs fork a helper child; only the program itself counts.
count() {
    name=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$out/$name.%p.callgrind" "$@" 2>"$scratch/log" >/dev/null
    pid=$(sed -n '1s/^==\([0-9]*\)==.*/\1/p' "$scratch/log")
    mv "$out/$name.$pid.callgrind" "$out/$name.callgrind"
    rm -f "$out/$name".*.callgrind
    sed -n "s/^==$pid== Collected : \([0-9]*\).*/\1/p" "$scratch/log"
}

# The first start keeps the boot drive's original and leaves the registry
# marked as the program left it; startup.sh's runs after its first are the
# same kind of start.
"$tarvik" --drive C="$scratch/drive-c" --registry "$scratch/registry.db" >/dev/null 2>&1
t=$(count tarvik95 "$tarvik" --drive C="$scratch/drive-c" --registry "$scratch/registry.db")
p=$(count plain_qt_peer "$peer")
printf 'tarvik95       %12d instructions\nplain_qt_peer  %12d instructions\n' "$t" "$p"
awk -v t="$t" -v p="$p" 'BEGIN { printf "ratio %.3f\n", t / p }'
echo "profiles in $out"
