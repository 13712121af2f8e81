#!/bin/sh
# A fleet report: tarvik95-cli --json show over 100 disk images at once,
# xargs -P the number of processors, against the same loop reading each
# image's MSDOS.SYS with mtype (mtools), the least any reader of the image
# must do. Each loop runs RUNS times (default 5), alternating; the medians of
# the wall-clock times are printed, with the count of JSON documents the
# report gathered (every image must give one).
#
#   bench/cli/show_json_fleet.sh [BUILD_DIR]    (default build; IMAGES=n, RUNS=n)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
images=${IMAGES:-100}
runs=${RUNS:-5}
jobs=$(nproc)
cli=$build/src/cli/tarvik95-cli
[ -x "$cli" ] || { echo "show_json_fleet.sh: $cli is not built" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" MTOOLS_SKIP_CHECK=1
mkfs.fat -C "$scratch/one.img" 8192 >/dev/null
mcopy -i "$scratch/one.img" "$root/examples/drive-c/MSDOS.SYS" ::MSDOS.SYS
mattrib -i "$scratch/one.img" +r +h +s ::MSDOS.SYS
mkdir "$scratch/fleet"
i=0
while [ $i -lt "$images" ]; do cp "$scratch/one.img" "$scratch/fleet/vm$i.img"; i=$((i + 1)); done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Milliseconds of the whole loop; its output in $scratch/out.
loop() {
    start=$(date +%s%N)
    ls "$scratch"/fleet/*.img | xargs -P "$jobs" -I{} "$@" > "$scratch/out"
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}

: > "$scratch/cli.ms"
: > "$scratch/mtype.ms"
r=0
while [ $r -lt "$runs" ]; do
    loop "$cli" --json --registry "$scratch/registry.db" --drive C={} show >> "$scratch/cli.ms"
    documents=$(python3 -c 'import json,sys
text=sys.stdin.read(); decoder=json.JSONDecoder(); i=n=0
while i < len(text):
    while i < len(text) and text[i].isspace(): i += 1
    if i == len(text): break
    _, i = decoder.raw_decode(text, i); n += 1
print(n)' < "$scratch/out")
    [ "$documents" -eq "$images" ] || { echo "show_json_fleet.sh: $documents JSON documents for $images images" >&2; exit 1; }
    loop mtype -i {} ::MSDOS.SYS >> "$scratch/mtype.ms"
    r=$((r + 1))
done
echo "images: $images, xargs -P $jobs, runs: $runs"
echo "tarvik95-cli --json show: $(median < "$scratch/cli.ms") ms (median)"
echo "mtype ::MSDOS.SYS:        $(median < "$scratch/mtype.ms") ms (median)"
