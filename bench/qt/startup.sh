#!/bin/sh
# Start-up of tarvik95 to its first shown window, against a minimal Qt
# Widgets program that shows one empty dialog, in the same run, on Qt's
# offscreen platform (and, for reference, the same dialog with one label). Both quit right after their first window is shown
# (TARVIK95_EXIT_AFTER_SHOW=1) and print their in-process time and resident
# memory. Runs alternate; the medians are compared. tarvik95 must stay under
# 1.5 times the minimal program's start-up.
#
#   bench/qt/startup.sh [BUILD_DIR]    (default build; RUNS=n for more runs)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-21}
tarvik=$build/src/tarvik95/tarvik95_probe
minimal=$build/bench/qt/minimal_dialog
seed=$build/bench/qt/tarvik95_bench_seed
for exe in "$tarvik" "$minimal" "$seed"; do
    [ -x "$exe" ] || { echo "startup.sh: $exe is not built" >&2; exit 2; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R "$root/examples/drive-c" "$scratch/drive-c"
"$seed" "$scratch/registry.db"
export QT_QPA_PLATFORM=offscreen TARVIK95_EXIT_AFTER_SHOW=1
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# One run: wall-clock milliseconds from exec to exit, then what it printed.
once() {
    start=$(date +%s%N)
    line=$("$@" 2>/dev/null)
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $line"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$scratch/tarvik" && : > "$scratch/minimal" && : > "$scratch/label"
once "$tarvik" --drive C="$scratch/drive-c" --registry "$scratch/registry.db" >/dev/null  # warm the caches
once "$minimal" >/dev/null
i=0
while [ "$i" -lt "$runs" ]; do
    once "$tarvik" --drive C="$scratch/drive-c" --registry "$scratch/registry.db" >> "$scratch/tarvik"
    once "$minimal" >> "$scratch/minimal"
    once "$minimal" --label >> "$scratch/label"
    i=$((i + 1))
done

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | median; }
report() {
    wall=$(awk '{ print $1 / 1000 }' "$2" | median)
    printf '%-15s wall %7.1f ms   to first window %7.1f ms   VmRSS %7s kB\n' "$1" "$wall" \
        "$(field first_window_ms "$2")" "$(field vmrss_kb "$2")"
}
report tarvik95 "$scratch/tarvik"
report minimal_dialog "$scratch/minimal"
report "  with a label" "$scratch/label"
# For reference: against a dialog that shows one line of text, and so pays
# for Qt's font system as tarvik95 does.
awk -v t="$(awk '{ print $1 }' "$scratch/tarvik" | median)" -v m="$(awk '{ print $1 }' "$scratch/label" | median)" \
    'BEGIN { printf "ratio against the dialog with a label: %.2f\n", t / m }'
awk -v t="$(awk '{ print $1 }' "$scratch/tarvik" | median)" -v m="$(awk '{ print $1 }' "$scratch/minimal" | median)" \
    -v n="$runs" 'BEGIN { r = t / m; printf "ratio (wall, medians of %d runs): %.2f (limit 1.50)\n", n, r; exit r < 1.5 ? 0 : 1 }'
