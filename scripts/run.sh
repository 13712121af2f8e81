#!/bin/sh
# Builds tarvik95 and runs it on a fresh copy of the sample boot drive
# (examples/drive-c as drive C:), with a registry of its own under
# build/scratch. Arguments go on to tarvik95, e.g. scripts/run.sh /OJ
# TARVIK_BUILD_DIR names another build folder than build/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVIK_BUILD_DIR:-$root/build}
scratch=$build/scratch

bash "$root/scripts/install-deps.sh"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build"
cmake --build "$build" --target tarvik95 -j

rm -rf "$scratch/drive-c"
mkdir -p "$scratch"
cp -R "$root/examples/drive-c" "$scratch/drive-c"
# MSDOS.SYS as Windows keeps it: read-only, hidden and system. Where the
# file system takes no user attributes, read-only alone is kept.
msdos=$scratch/drive-c/MSDOS.SYS
if command -v setfattr >/dev/null 2>&1; then
    setfattr -n user.DOSATTRIB -v 0x7 "$msdos" 2>/dev/null || true
elif command -v python3 >/dev/null 2>&1; then
    python3 -c 'import os, sys; os.setxattr(sys.argv[1], "user.DOSATTRIB", b"0x7")' "$msdos" 2>/dev/null || true
fi
chmod a-w "$msdos"

exec "$build/src/qt/tarvik95" --drive C="$scratch/drive-c" --registry "$scratch/registry.db" "$@"
