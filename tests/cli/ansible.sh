#!/usr/bin/env bash
# The Ansible module run by ansible-playbook on this machine over a folder
# drive, a raw disk image and a qcow2 image (where FUSE can be used): first run changed, second run unchanged with MSDOS.SYS's bytes kept,
# check mode writing nothing, diff mode showing the BootMenu line, and a
# locked image failing with status 3.
# Usage: ansible.sh COLLECTION TARVIK95_CLI SAMPLE_DRIVE
set -uo pipefail
collection=$1 cli=$2 sample=$3
work=$(mktemp -d)
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export ANSIBLE_LOCAL_TEMP=$work/ansible-local ANSIBLE_REMOTE_TEMP=$work/ansible-remote
export ANSIBLE_COLLECTIONS_PATH=$work/collections ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0
export ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3 ANSIBLE_DEPRECATION_WARNINGS=0
mkdir -p "$work/collections/ansible_collections/tarvik"
ln -s "$collection" "$work/collections/ansible_collections/tarvik/tarvik95"

# The drives: the sample folder, and its MSDOS.SYS on a raw FAT image.
cp -r "$sample" "$work/folder"
mkfs.fat -C "$work/raw.img" 4096 >/dev/null || exit 1
mcopy -i "$work/raw.img" "$sample/MSDOS.SYS" ::MSDOS.SYS || exit 1
mattrib -i "$work/raw.img" +r +h +s ::MSDOS.SYS || exit 1
drives=("$work/folder" "$work/raw.img")
# A qcow2 image of the same volume, where QEMU's FUSE export can be used.
if command -v qemu-img >/dev/null && command -v qemu-storage-daemon >/dev/null && [ -r /dev/fuse ] && [ -w /dev/fuse ]; then
    qemu-img convert -f raw -O qcow2 "$work/raw.img" "$work/disk.qcow2" || exit 1
    drives+=("$work/disk.qcow2")
else
    echo "no qcow2 drive: qemu-img, qemu-storage-daemon or /dev/fuse is not usable here"
fi

cat > "$work/play.yml" <<PLAY
- hosts: localhost
  connection: local
  gather_facts: false
  tasks:
    - tarvik.tarvik95.tarvik95_options:
        drive: "{{ drive }}"
        registry: $work/registry.db
        executable: $cli
        options: "{{ options }}"
PLAY

failed=0
fail() { echo "FAILED: $*"; failed=1; }
# play DRIVE OPTIONS_JSON [ansible-playbook options]: the task's result as JSON.
play() {
    local drive=$1 options=$2
    shift 2
    ANSIBLE_STDOUT_CALLBACK=json ansible-playbook -i localhost, "$work/play.yml" \
        -e "{\"drive\": \"$drive\", \"options\": $options}" "$@" 2>"$work/stderr" |
        python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["plays"][0]["tasks"][0]["hosts"]["localhost"]))'
}
field() { python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1]).get(sys.argv[2])))' "$1" "$2"; }
bytes() {
    case $1 in
        *.img) mtype -i "$1" ::MSDOS.SYS | sha256sum ;;
        *.qcow2)
            qemu-img convert -O raw "$1" "$work/peek.img" && mtype -i "$work/peek.img" ::MSDOS.SYS | sha256sum
            rm -f "$work/peek.img" ;;
        *) sha256sum < "$1/MSDOS.SYS" ;;
    esac
}

for drive in "${drives[@]}"; do
    echo "== $drive"
    first=$(play "$drive" '{"BootMenu": 1, "BootMenuDelay": 5}')
    [ "$(field "$first" changed)" = true ] || fail "$drive: first run not changed: $first"
    kept=$(bytes "$drive")
    second=$(play "$drive" '{"BootMenu": 1, "BootMenuDelay": 5}')
    [ "$(field "$second" changed)" = false ] || fail "$drive: second run changed: $second"
    [ "$(bytes "$drive")" = "$kept" ] || fail "$drive: the second run wrote MSDOS.SYS"
    checked=$(play "$drive" '{"BootMenu": 0}' --check)
    [ "$(field "$checked" changed)" = true ] || fail "$drive: check mode does not say it would change: $checked"
    [ "$(bytes "$drive")" = "$kept" ] || fail "$drive: check mode wrote MSDOS.SYS"
    diffed=$(ANSIBLE_STDOUT_CALLBACK=default ansible-playbook -i localhost, "$work/play.yml" \
        -e "{\"drive\": \"$drive\", \"options\": {\"BootMenu\": 0}}" --check --diff 2>&1)
    grep -q '^-BootMenu=1$' <<<"$diffed" && grep -q '^+BootMenu=0$' <<<"$diffed" ||
        fail "$drive: the diff does not show the BootMenu line: $diffed"
    refused=$(play "$drive" '{"BootMenuDelay": 45}')
    [ "$(field "$refused" status)" = 1 ] || fail "$drive: a refused value is not status 1: $refused"
    [ "$(bytes "$drive")" = "$kept" ] || fail "$drive: a refused value wrote MSDOS.SYS"
done

# A virtual machine running on the image holds its lock.
python3 -c '
import fcntl, os, struct, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack("hhqqi4x", fcntl.F_WRLCK, 0, 0, 0, 0))
print("locked", flush=True)
time.sleep(120)' "$work/raw.img" >"$work/lock" &
holder=$!
for _ in $(seq 300); do grep -q locked "$work/lock" && break; sleep 0.1; done
grep -q locked "$work/lock" || fail "the lock holder did not lock the image"
kept=$(bytes "$work/raw.img")
locked=$(play "$work/raw.img" '{"BootMenu": 0}')
[ "$(field "$locked" failed)" = true ] || fail "a locked image did not fail: $locked"
[ "$(field "$locked" status)" = 3 ] || fail "a locked image is not status 3: $locked"
grep -q "in use" <<<"$(field "$locked" msg)" || fail "the message does not say the image is in use: $locked"
kill "$holder"; wait "$holder" 2>/dev/null; holder=""
[ "$(bytes "$work/raw.img")" = "$kept" ] || fail "the locked image was written"
exit $failed
