#!/bin/sh
# The system calls of one Apply: strace -c -f of a headless run that applies
# APPLIES times (default 100) less those of one that applies none, divided
# by APPLIES, per call and in all. Builds what it runs in TARVIK_BUILD_DIR
# (default build/).
#
#   bench/program/apply_syscalls.sh [APPLIES]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${TARVIK_BUILD_DIR:-$root/build}
applies=${1:-100}
cmake --build "$build" --target apply_steps -j"$(nproc)" >/dev/null
tool="$build/bench/program/apply_steps"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
strace -c -f -o "$scratch/none" "$tool" 0
strace -c -f -o "$scratch/some" "$tool" "$applies"
# The table's rows: calls in column 4 (5 with an errors column), name last.
calls() { awk '$NF != "total" && $1 ~ /^[0-9.]+$/ && NF >= 5 { print $NF, $4 }' "$1" | sort; }
calls "$scratch/none" >"$scratch/none.calls"
calls "$scratch/some" >"$scratch/some.calls"
join -a 2 -e 0 -o 0,1.2,2.2 "$scratch/none.calls" "$scratch/some.calls" |
    awk -v n="$applies" '{ d = ($3 - $2) / n; if (d > 0.05) { printf "%8.1f %s\n", d, $1; t += d } }
         END { printf "%8.1f total per Apply\n", t }' | sort -rn
