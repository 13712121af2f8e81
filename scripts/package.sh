#!/usr/bin/env bash
# Builds the Debian package tarvik95_<version>_amd64.deb in build-deb/ and
# prints its path: a Release build with Debian's hardening flags, installed
# under /usr as the package lays it out, packed by CPack's DEB generator.
#
#   scripts/package.sh            then: sudo apt install ./build-deb/tarvik95_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build-deb
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF -DTARVIK_BENCH=OFF -DTARVIK_DEB_PACKAGE=ON \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/tarvik95_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/tarvik95_*_amd64.deb
