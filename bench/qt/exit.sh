#!/bin/sh
# How long tarvik95 stays alive after its window has closed, against a
# minimal Qt Widgets dialog: each is started on an X display, its close box
# is clicked once it shows (close_window), and the time from the click to
# the window leaving the screen and to the process's end is taken. Runs
# alternate; the medians are printed. Without DISPLAY it runs itself under
# xvfb-run.
#
#   bench/qt/exit.sh [BUILD_DIR]    (default build; RUNS=n for more runs)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi
runs=${RUNS:-21}
tarvik=$build/src/tarvik95/tarvik95
minimal=$build/bench/qt/minimal_dialog
seed=$build/bench/qt/tarvik95_bench_seed
closer=$build/bench/qt/close_window
for exe in "$tarvik" "$minimal" "$seed" "$closer"; do
    [ -x "$exe" ] || { echo "exit.sh: $exe is not built" >&2; exit 2; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R "$root/examples/drive-c" "$scratch/drive-c"
"$seed" "$scratch/registry.db"
unset QT_QPA_PLATFORM TARVIK95_EXIT_AFTER_SHOW
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# One run: start the program, close its window titled $1, wait for it.
once() {
    title=$1
    shift
    "$@" 2>/dev/null &
    pid=$!
    "$closer" "$title" "$pid" || { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; return 1; }
    wait "$pid"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$scratch/tarvik" && : > "$scratch/minimal"
i=0
while [ "$i" -lt "$runs" ]; do
    once "MSDOS.SYS - Tarvik 95" "$tarvik" --drive C="$scratch/drive-c" --registry "$scratch/registry.db" \
        >> "$scratch/tarvik"
    once "Minimal" "$minimal" >> "$scratch/minimal"
    i=$((i + 1))
done

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | median; }
field_max() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | sort -n | tail -n 1; }
report() {
    gone=$(field window_gone_ms "$2")
    ended=$(field process_gone_ms "$2")
    printf '%-15s window gone %6.1f ms   process ended %6.1f ms   (slowest %6.1f ms) after the close box\n' \
        "$1" "$gone" "$ended" "$(field_max process_gone_ms "$2")"
}
echo "medians of $runs runs:"
report tarvik95 "$scratch/tarvik"
report minimal_dialog "$scratch/minimal"
