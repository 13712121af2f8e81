#!/bin/sh
# Builds tarvik95 and runs it on a fresh copy of the sample boot drive
# (examples/drive-c as drive C:), with a registry and a program folder of its
# own under build/scratch: the first start's welcome wizard keeps the drive's
# original (and every write its history) there, never in the user's own
# program folder. Arguments go on to tarvik95, e.g. scripts/run.sh /OJ
# TARVIK_BUILD_DIR names another build folder than build/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVIK_BUILD_DIR:-$root/build}
scratch=$build/scratch

# As many compile jobs as the machine has processors, not one per file.
jobs=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)

bash "$root/scripts/install-deps.sh"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build"
cmake --build "$build" --target tarvik95 -j"$jobs"

rm -rf "$scratch/drive-c"
mkdir -p "$scratch"
cp -R "$root/examples/drive-c" "$scratch/drive-c"

# MSDOS.SYS as Windows keeps it: read-only, hidden and system. Off a FAT
# mount the attribute byte lives in user.DOSATTRIB as the text "0x" and hex
# ("0x7" here); setfattr needs the quotes, or it reads 0x7 as hex bytes.
dos_attributes() {
    if command -v setfattr >/dev/null 2>&1; then
        setfattr -n user.DOSATTRIB -v '"0x7"' "$1"
    elif command -v python3 >/dev/null 2>&1; then
        python3 -c 'import os, sys
try:
    os.setxattr(sys.argv[1], "user.DOSATTRIB", b"0x7")
except OSError as e:
    sys.exit(e.strerror)' "$1"
    else
        echo "neither setfattr nor python3 is installed" >&2
        return 1
    fi
}
msdos=$scratch/drive-c/MSDOS.SYS
# The attribute is set while the file can still be written: Linux lets only
# a process that may write a file change its user attributes.
if ! why=$(dos_attributes "$msdos" 2>&1); then
    why=$(printf '%s\n' "$why" | tail -n 1)
    echo "run.sh: warning: MSDOS.SYS gets no hidden and system attributes here (${why:-no reason given}); it is only read-only" >&2
fi
chmod a-w "$msdos"

XDG_DATA_HOME=$scratch/data
export XDG_DATA_HOME
exec "$build/src/tarvik95/tarvik95" --drive C="$scratch/drive-c" --registry "$scratch/registry.db" "$@"
