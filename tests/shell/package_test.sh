#!/usr/bin/env bash
# Builds the Debian package of the build (as `make package` does, into a
# scratch folder), checks its control fields and that lintian finds no
# error in it, unpacks it into a scratch root (dpkg -x) and runs the tools
# from there: --version, and a search and a count on the demo database.
#
#   bash package_test.sh BUILD_DIR SHARED_DIR
set -u
build_dir=$(cd "${1:?usage: package_test.sh BUILD_DIR SHARED_DIR}" && pwd)

for tool in cpack dpkg-deb dpkg; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: no package to check"; exit 77; }
done
if grep -qa __asan_init "$build_dir/vorlaxen-find"; then
    echo "a sanitizer build is not packaged"
    exit 77
fi
if [ ! -f "$build_dir/demo/DEMO2.zkt" ]; then
    echo "no demo databases in $build_dir/demo (built without VX_DEMO): the package would have none"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vx-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$work" && cpack -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack could not make the package"; exit 1; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: cpack made no .deb"; exit 1; }

version=$("$build_dir/vorlaxen-find" --version | sed -n '1s/.* //p')
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vorlaxen ] || fail "package name '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version '$(field Version)', the programs say $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture '$(field Architecture)'"
field Depends | grep -q 'libc6' || fail "the dependencies do not name the C library: '$(field Depends)'"
field Maintainer | grep -q '^the Vorlaxen developers <' || fail "maintainer '$(field Maintainer)'"
[ "$(basename "$deb")" = "vorlaxen_${version}_$(dpkg --print-architecture).deb" ] || fail "file name $(basename "$deb")"

root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x could not unpack the package"
for doc in copyright changelog.gz; do
    [ -f "$root/usr/share/doc/vorlaxen/$doc" ] || fail "no /usr/share/doc/vorlaxen/$doc"
done
"$root/usr/bin/vorlaxen-find" --version | grep -qx "vorlaxen-find (Vorlaxen) $version" ||
    fail "the unpacked vorlaxen-find does not tell version $version"
demo="$root/usr/share/vorlaxen/demo/DEMO2.zkt"
found=$("$root/usr/bin/vorlaxen-find" --db "$demo" --name A --max 3 2>&1)
[ $? = 0 ] && [ "$(printf '%s\n' "$found" | wc -l)" = 3 ] ||
    fail "the unpacked vorlaxen-find could not search the demo database: $found"
count=$("$root/usr/bin/vorlaxen-find" --db "$demo" --count 2>&1)
built=$("$build_dir/vorlaxen-find" --db "$build_dir/demo/DEMO2.zkt" --count 2>&1)
[ "$count" = "$built" ] || fail "the unpacked demo database counts '$count' listings, the built one '$built'"

lintian_checked=0
if command -v lintian >/dev/null 2>&1; then
    lintian "$deb" >"$work/lintian.txt" 2>&1
    if grep -q '^E:' "$work/lintian.txt"; then
        fail "lintian reports errors:"
        grep '^E:' "$work/lintian.txt"
    fi
    lintian_checked=1
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
if [ "$lintian_checked" = 0 ]; then
    echo "the package installs and runs; lintian is not installed, so it was not checked"
    exit 77
fi
echo "the package is lintian-clean (no errors), installs and runs"
