#!/bin/sh
# What a run costs as the user keeps more, each figure beside its yardstick
# in the same farm-bench call (runs alternate, the ratio is taken pair by
# pair):
#   - show (the headless start: registry open and window load) with 10,000
#     and 100,000 stored profiles, against the same with 1;
#   - profile list with 100,000 profiles, against the same with 1;
#   - profile save at 10,000 profiles, against the sqlite3 tool writing the
#     same key and its sixteen values in one transaction;
#   - set on a FAT16 image, against the same edit by hand with mtools (copy
#     out, edit, attributes off, the file and an MSDOS.OLD copied in,
#     attributes on, the flush), and the count of mtools processes of one
#     Apply (strace);
#   - set on a qcow2 image, against the same on the raw image, and the count
#     of daemons one set starts;
#   - show of a 10 MB MSDOS.SYS of junk keys, against cat of the file.
#
#   bench/cli/costs.sh [BUILD_DIR]    (default build; RUNS=n for more runs)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-21}
cli=$build/src/cli/tarvik95-cli
[ -x "$cli" ] || { echo "costs.sh: $cli is not built" >&2; exit 2; }
for tool in farm-bench sqlite3 mcopy mkfs.fat; do
    command -v "$tool" >/dev/null 2>&1 || { echo "costs.sh: $tool is not installed; skipped"; exit 0; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" MTOOLS_SKIP_CHECK=1
mkdir -p "$scratch/drive"
cp "$root/examples/drive-c/MSDOS.SYS" "$scratch/drive/MSDOS.SYS"
on_drive() { echo --drive "C=$scratch/drive" --boot-drive C --registry "$1"; }

# A registry with N profiles of sixteen values: one saved by the program,
# the others copied from it by SQL; then opened once by the program, which
# checks it and takes it as its own.
seed() {
    file=$scratch/$1.db
    "$cli" $(on_drive "$file") profile save Seed >/dev/null
    [ "$2" -gt 1 ] && sqlite3 "$file" "
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2 - 1)
        INSERT INTO keys(parent, name, folded, written)
        SELECT s.parent, CAST('Profile ' || i AS BLOB), CAST('profile ' || i AS BLOB), 0
        FROM n, (SELECT parent FROM keys WHERE folded = CAST('seed' AS BLOB)) s;
        INSERT INTO vals(key, name, folded, type, data)
        SELECT k.id, v.name, v.folded, v.type, v.data
        FROM keys k, vals v, keys s
        WHERE s.folded = CAST('seed' AS BLOB) AND v.key = s.id AND k.parent = s.parent AND k.id != s.id;"
    "$cli" $(on_drive "$file") show >/dev/null
    echo "$file"
}
one=$(seed one 1)
ten=$(seed ten 10000)
hundred=$(seed hundred 100000)
echo "profiles: $("$cli" $(on_drive "$one") profile list | wc -l) / $("$cli" $(on_drive "$ten") profile list | wc -l) / $("$cli" $(on_drive "$hundred") profile list | wc -l)"

bench() { echo; echo "== $1"; shift; farm-bench -n "$runs" "$@" | grep -E '^(A|B) (cpu|wall|peak)|^A/B (cpu|wall)|^[0-9]'; }

bench "show, 10,000 profiles (A) against 1 (B)" --vs "$cli $(on_drive "$one") show" -- "$cli" $(on_drive "$ten") show
bench "show, 100,000 profiles (A) against 1 (B)" --vs "$cli $(on_drive "$one") show" -- "$cli" $(on_drive "$hundred") show
bench "profile list, 100,000 profiles (A) against 1 (B)" --vs "$cli $(on_drive "$one") profile list" -- \
    "$cli" $(on_drive "$hundred") profile list

# The save: its own copy of the 10,000 for each side, so that neither sees
# the other's writes (which would rightly make the program check the file).
cp "$ten" "$scratch/save-cli.db"
cp "$ten" "$scratch/save-sql.db"
"$cli" $(on_drive "$scratch/save-cli.db") show >/dev/null
values=""
for key in BootDelay BootGUI BootSafe BootWarn BootWin BootKeys BootMenu BootMulti BootMenuDelay BootMenuDefault \
    DBLSpace DRVSpace DoubleBuffer LoadTop Logo Network; do
    folded=$(echo "$key" | tr 'A-Z' 'a-z')
    values="$values INSERT INTO vals(key, name, folded, type, data) VALUES ((SELECT id FROM keys WHERE
        parent = (SELECT parent FROM keys WHERE folded = CAST('seed' AS BLOB)) AND folded = CAST('bench' AS BLOB)),
        CAST('$key' AS BLOB), CAST('$folded' AS BLOB), 1, CAST('1' AS BLOB) || x'00')
        ON CONFLICT(key, folded) DO UPDATE SET data = excluded.data;"
done
cat > "$scratch/save.sql" <<EOF
PRAGMA synchronous = FULL;
BEGIN IMMEDIATE;
INSERT INTO keys(parent, name, folded, written)
SELECT parent, CAST('Bench' AS BLOB), CAST('bench' AS BLOB), 0 FROM keys WHERE folded = CAST('seed' AS BLOB)
ON CONFLICT(parent, folded) DO UPDATE SET written = written + 1;
$values
COMMIT;
EOF
bench "profile save, 10,000 profiles (A) against sqlite3 writing the key and 16 values in one transaction (B)" \
    --vs "sh -c 'exec sqlite3 $scratch/save-sql.db < $scratch/save.sql'" -- \
    "$cli" $(on_drive "$scratch/save-cli.db") profile save Bench
echo "fdatasync/fsync calls of one save: $(strace -f -c -e trace=fsync,fdatasync -o "$scratch/sync.txt" \
    "$cli" $(on_drive "$scratch/save-cli.db") profile save Bench >/dev/null 2>&1; awk '/total/ { print $4 }' "$scratch/sync.txt")"

# set on an image: each side toggles Logo on its own image.
for side in cli hand; do
    mkfs.fat -C -F 16 "$scratch/$side.img" 20480 >/dev/null
    mcopy -i "$scratch/$side.img" "$root/examples/drive-c/MSDOS.SYS" ::/MSDOS.SYS
    mcopy -i "$scratch/$side.img" "$root/examples/drive-c/MSDOS.SYS" ::/MSDOS.OLD
    mattrib -i "$scratch/$side.img" +r +h +s ::/MSDOS.SYS
    echo 0 > "$scratch/$side.state"
done
cat > "$scratch/cli.sh" <<EOF
n=\$(cat $scratch/cli.state); echo \$((1 - n)) > $scratch/cli.state
exec $cli --drive C=$scratch/cli.img --boot-drive C --registry $one set Logo=\$n
EOF
cat > "$scratch/hand.sh" <<EOF
set -e
n=\$(cat $scratch/hand.state); echo \$((1 - n)) > $scratch/hand.state
i=$scratch/hand.img; f=$scratch/hand.sys
rm -f \$f \$f.old
mcopy -n -i \$i ::/MSDOS.SYS \$f
cp \$f \$f.old
sed -i "s/^Logo=.*/Logo=\$n\$(printf '\r')/" \$f
mattrib -i \$i -r -h -s ::/MSDOS.SYS
mcopy -o -i \$i \$f ::/MSDOS.SYS
mcopy -o -i \$i \$f.old ::/MSDOS.OLD
mattrib -i \$i +r +h +s ::/MSDOS.SYS
sync \$i
EOF
bench "set Logo on a FAT16 image (A) against the same by hand with mtools (B)" \
    --vs "sh $scratch/hand.sh" -- sh "$scratch/cli.sh"
strace -f -e trace=execve -o "$scratch/exec.txt" sh "$scratch/cli.sh" >/dev/null 2>&1
echo "mtools processes of one set: $(grep -v ENOENT "$scratch/exec.txt" | grep -cE 'execve\("[^"]*/m(dir|attrib|type|copy|move|del|showfat)"')" \
    "(of them the drive's check at start, whose listing the drive then uses: $(grep -v ENOENT "$scratch/exec.txt" | grep -c 'execve("[^"]*/mattrib", \["mattrib", "-X"'))"

# set on a qcow2 image, through qemu-storage-daemon, against the same on
# the raw image, and the daemons one set starts (the start's check and the
# drive share one).
if command -v qemu-img >/dev/null 2>&1 && command -v qemu-storage-daemon >/dev/null 2>&1 && [ -e /dev/fuse ]; then
    qemu-img convert -O qcow2 "$scratch/cli.img" "$scratch/cli.qcow2"
    echo 0 > "$scratch/qcow2.state"
    cat > "$scratch/qcow2.sh" <<EOF
n=\$(cat $scratch/qcow2.state); echo \$((1 - n)) > $scratch/qcow2.state
exec $cli --drive C=$scratch/cli.qcow2 --boot-drive C --registry $one set Logo=\$n
EOF
    bench "set Logo on a qcow2 image (A) against the same on a raw image (B)" \
        --vs "sh $scratch/cli.sh" -- sh "$scratch/qcow2.sh"
    strace -f -e trace=execve -o "$scratch/exec.txt" sh "$scratch/qcow2.sh" >/dev/null 2>&1
    echo "qemu-storage-daemon starts of one set: $(grep -v ENOENT "$scratch/exec.txt" | grep -c 'execve("[^"]*/qemu-storage-daemon"')"
fi

# 10 MB of junk keys after the options.
{
    cat "$root/examples/drive-c/MSDOS.SYS"
    awk 'BEGIN { printf "[Junk]\r\n"; for (i = 0; i < 400000; i++) printf "Junk%07d=%013d\r\n", i, i * 7 }'
} > "$scratch/drive/MSDOS.SYS"
echo "junk file: $(wc -c < "$scratch/drive/MSDOS.SYS") bytes"
bench "show of a 10 MB MSDOS.SYS of junk keys (A) against cat of it (B)" \
    --vs "cat $scratch/drive/MSDOS.SYS" -- "$cli" $(on_drive "$one") show
