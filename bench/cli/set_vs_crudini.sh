#!/bin/sh
# tarvik95-cli set BootMenu=0 against the same in-place edit of the same
# file by crudini --set, in the same run: each run starts from a fresh copy
# of the sample drive's MSDOS.SYS with the Startup menu on; runs alternate
# and the medians of the wall-clock times from exec to exit are compared.
# tarvik95-cli must be faster. Without crudini (Debian package crudini)
# the benchmark is skipped.
#
#   bench/cli/set_vs_crudini.sh [BUILD_DIR]    (default build; RUNS=n for more runs)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-21}
cli=$build/src/cli/tarvik95-cli
[ -x "$cli" ] || { echo "set_vs_crudini.sh: $cli is not built" >&2; exit 2; }
if ! command -v crudini >/dev/null 2>&1; then
    echo "set_vs_crudini.sh: crudini is not installed (Debian package crudini); skipped"
    exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$scratch/cli" "$scratch/crudini"
sed 's/^BootMenu=0/BootMenu=1/' "$root/examples/drive-c/MSDOS.SYS" > "$scratch/MSDOS.SYS"
grep -q '^BootMenu=1' "$scratch/MSDOS.SYS" || { echo "set_vs_crudini.sh: the sample has no BootMenu line" >&2; exit 2; }

fresh() { rm -f "$1/MSDOS.SYS" "$1/MSDOS.OLD" && cp "$scratch/MSDOS.SYS" "$1/MSDOS.SYS"; }

# Microseconds from exec to exit of the command.
once() {
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "set_vs_crudini.sh: failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_cli() { once "$cli" --drive C="$scratch/cli" --registry "$scratch/registry.db" set BootMenu=0; }
run_crudini() { once crudini --set "$scratch/crudini/MSDOS.SYS" Options BootMenu 0; }

# Warm the caches (and make the registry) once each.
fresh "$scratch/cli" && run_cli >/dev/null
fresh "$scratch/crudini" && run_crudini >/dev/null
: > "$scratch/cli.times" && : > "$scratch/crudini.times"
i=0
while [ "$i" -lt "$runs" ]; do
    fresh "$scratch/cli" && run_cli >> "$scratch/cli.times"
    fresh "$scratch/crudini" && run_crudini >> "$scratch/crudini.times"
    i=$((i + 1))
done
grep -q '^BootMenu=0' "$scratch/cli/MSDOS.SYS" || { echo "set_vs_crudini.sh: tarvik95-cli did not write BootMenu=0" >&2; exit 1; }
grep -q '^BootMenu *= *0' "$scratch/crudini/MSDOS.SYS" || { echo "set_vs_crudini.sh: crudini did not write BootMenu=0" >&2; exit 1; }

cli_ms=$(median < "$scratch/cli.times")
crudini_ms=$(median < "$scratch/crudini.times")
awk -v a="$cli_ms" -v b="$crudini_ms" -v n="$runs" 'BEGIN {
    printf "tarvik95-cli set BootMenu=0            median %8.2f ms (%d runs)\n", a / 1000, n
    printf "crudini --set FILE Options BootMenu 0  median %8.2f ms\n", b / 1000
    printf "crudini / tarvik95-cli: %.1f\n", b / a
}'
awk -v a="$cli_ms" -v b="$crudini_ms" 'BEGIN { exit !(a < b) }' || { echo "set_vs_crudini.sh: tarvik95-cli is not faster than crudini" >&2; exit 1; }
