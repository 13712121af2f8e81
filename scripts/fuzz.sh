#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs each for SECONDS
# (default 30), one after the other, seeded from fuzz/corpus/<target>.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# What a run finds is kept in build-fuzz/corpus/<target>, so a later run
# starts from there; the committed seeds are never changed. A fault stops
# its target, keeps the input as build-fuzz/crashes/<target>-crash-..., and
# makes the script fail once every target has run. Rerun one input with
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/crashes/<target>-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini_read ini_write load_apply dos_resolve drive_store)
case $seconds in
'' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh --fuzz

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_FUZZ=ON \
    -DTARVIK_WITH_QT=OFF -DTARVIK_TESTS=OFF -DTARVIK_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

# The targets make their drives in temporary folders; memory is quicker than
# the disk for the many small files and flushes.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
mkdir -p "$build/crashes" "$build/logs"

failed=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    log=$build/logs/$target.log
    echo "fuzz: $target for ${seconds}s (log $log)"
    status=0
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" "$build/corpus/$target" "fuzz/corpus/$target" \
        >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ "$status" -eq 0 ]; then
        echo "fuzz: $target: ${runs:-?} runs, no fault"
    else
        echo "fuzz: $target: FAULT after ${runs:-?} runs (status $status); the end of its log:"
        tail -n 40 "$log"
        failed+=("$target")
    fi
done

[ ${#failed[@]} -eq 0 ] || { echo "fuzz: faults in: ${failed[*]}"; exit 1; }
