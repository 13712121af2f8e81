#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing
# (locales-all: the tests read the digit grouping of real locales; mtools:
# drives that are disk images, which the program reaches through it;
# dosfstools: the tests check those images with fsck.fat; qemu-utils,
# qemu-system-common and fuse3: images of virtual machines' own formats,
# which the program opens through qemu-storage-daemon's FUSE export and the
# tests make and check with qemu-img and qemu-io; fonts-wine: the Windows
# dialog font the windows are drawn and tested with; lintian, appstream,
# desktop-file-utils, man-db: the package test checks the package and what
# it installs with them; sqlite3: the tests change a registry file from
# outside the program as a user could; python3 reads the command line's
# JSON back in the tests; ansible-core runs the Ansible module's test;
# strace: the power-cut test records a write's system calls and rebuilds
# what a cut can leave; clang-format checks the house style).
# With --fuzz, also clang and its libFuzzer runtime for scripts/fuzz.sh.
# Safe to run again; needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libsystemd-dev libcli11-dev
  qt6-base-dev libgl-dev
  xvfb xauth fonts-liberation fonts-dejavu-core
  locales-all
  mtools dosfstools
  qemu-utils qemu-system-common fuse3
  fonts-wine
  lintian appstream desktop-file-utils man-db
  sqlite3
  strace python3 ansible-core
  clang-format
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
