#!/usr/bin/env bash
# Checks the house style, then builds Tarvik 95 and runs every test: once
# in a normal build (build/) and once under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/);
# then the package test (scripts/package-test.sh) and the fuzz targets.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The house style (.clang-format), before anything is built.
bash scripts/check-format.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_BENCH=OFF -DTARVIK_WERROR=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The Debian package, built, installed, checked and purged (as root only).
bash scripts/package-test.sh

# The fuzz targets, 30 seconds each (scripts/fuzz.sh SECONDS for longer runs).
bash scripts/fuzz.sh 30
