#!/usr/bin/env bash
# Builds the Debian package and tries it as a user would: lintian without
# errors or warnings, `apt-get install ./tarvik95_<version>_amd64.deb` on
# this machine, the installed programs, manual page, desktop entry and
# metainfo checked where they landed, then `apt-get purge`, after which none
# of the package's files may be left.
# Needs root; skipped (exit 0) otherwise, and skipped where a tarvik95 is
# already installed, by a package or by hand, so that it is never replaced
# or removed. Run by scripts/test.sh after the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

skip() {
    echo "package test skipped: $*"
    exit 0
}
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root (CI runs scripts/test.sh as root)"
if dpkg-query -W -f='${Status}' tarvik95 2>/dev/null | grep -q "installed"; then
    skip "a tarvik95 package is installed here; it is left as it is"
fi
for f in /usr/bin/tarvik95 /usr/bin/tarvik95-cli; do
    [ ! -e "$f" ] || skip "$f exists (installed by hand?); it is left as it is"
done

deb=$(bash scripts/package.sh | tail -n 1)
echo "package test: $deb"
lintian --fail-on error,warning "$deb"

apt() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@" >/dev/null
}
installed=0
cleanup() { [ "$installed" -eq 0 ] || apt purge tarvik95 || true; }
trap cleanup EXIT

apt install --no-install-recommends "$deb"
installed=1
files=$(dpkg-query -L tarvik95 | while read -r f; do [ -d "$f" ] || echo "$f"; done)

fail() {
    echo "package test FAILED: $*" >&2
    exit 1
}
/usr/bin/tarvik95-cli --version | grep -q . || fail "tarvik95-cli --version printed nothing"
man -w tarvik95-cli >/dev/null || fail "man -w tarvik95-cli finds no manual page"
man -w tarvik95 >/dev/null || fail "man -w tarvik95 finds no manual page"
hints=$(desktop-file-validate /usr/share/applications/tarvik95.desktop 2>&1) || fail "desktop entry: $hints"
[ -z "$hints" ] || fail "desktop entry: $hints"
report=$(appstreamcli validate --no-net --no-color /usr/share/metainfo/org.tarvik95.tarvik95.metainfo.xml 2>&1) ||
    fail "metainfo: $report"
! grep -q '^[EW]:' <<<"$report" || fail "metainfo: $report"

apt purge tarvik95
installed=0
left=$(for f in $files; do [ ! -e "$f" ] || echo "$f"; done)
[ -z "$left" ] || fail "left after purge: $left"
echo "package test passed: built, lintian clean, installed, checked, purged without a trace"
