#!/bin/sh
# Kills a process doing Apply at random moments, KILLS times (default 1000),
# each time followed by the next start of the program on the same drive, and
# prints how many kills left MSDOS.SYS whole, how many left it read-only,
# hidden and system, and how many left the root clean of the working files
# after the next start. Builds what it runs in BUILD_DIR (default build/).
#
#   bench/program/kill_apply.sh [--image] [KILLS [SEED]]    (TARVIK_BUILD_DIR for another build)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${TARVIK_BUILD_DIR:-$root/build}
# Configured again, so that a build folder made before these targets knows them.
if [ -f "$build/CMakeCache.txt" ]; then cmake -S "$root" -B "$build" >/dev/null
else cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; fi
cmake --build "$build" --target kill_apply -j"$(nproc)" >/dev/null
exec "$build/bench/program/kill_apply" "$@"
