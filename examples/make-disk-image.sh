#!/bin/sh
# Makes a small hard disk image as a virtual machine has one: an MBR with one
# active FAT16 partition holding the sample MSDOS.SYS of examples/drive-c,
# read-only, hidden and system. Made with mtools (mpartition, mformat,
# mcopy, mattrib), so no root and no loop device are needed.
#
#   examples/make-disk-image.sh [IMAGE]     (default build/scratch/win95.img)
#   build/src/tarvik95/tarvik95 --drive C=build/scratch/win95.img
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
image=${1:-$root/build/scratch/win95.img}
mkdir -p "$(dirname "$image")"
image=$(cd "$(dirname "$image")" && pwd)/$(basename "$image")

# 40 cylinders of 16 heads and 63 sectors: about 20 MB. The partition
# starts on the second track, as DOS put it.
cylinders=40 heads=16 sectors=63
total=$((cylinders * heads * sectors))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# mtools reads ~/.mtoolsrc too, so HOME is a folder of our own.
export HOME="$work" MTOOLSRC="$work/mtoolsrc"
printf 'mtools_skip_check=1\ndrive p: file="%s" partition=1\n' "$image" > "$MTOOLSRC"

rm -f "$image"
truncate -s $((total * 512)) "$image"
# mpartition warns of the missing active partition it is about to make.
partition() {
    mpartition "$@" 2>"$work/mpartition.err" || { cat "$work/mpartition.err" >&2; exit 1; }
    grep -v '^Warning: no active (bootable) partition present' "$work/mpartition.err" >&2 || true
}
partition -I p:
partition -c -a -t "$cylinders" -h "$heads" -s "$sectors" p:
volume="$image@@$((sectors * 512))"
mformat -i "$volume" -T $((total - sectors)) -h "$heads" -s "$sectors" -H "$sectors" -v WIN95 ::
mcopy -i "$volume" "$root/examples/drive-c/MSDOS.SYS" ::/MSDOS.SYS
mattrib -i "$volume" +r +h +s ::/MSDOS.SYS
echo "$image: a FAT16 hard disk image with MSDOS.SYS; try it with"
echo "  tarvik95 --drive C=$image"
