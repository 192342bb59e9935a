#!/usr/bin/env bash
# The fixtures in tests/fixtures are a copy of the shared ones beside the
# project (SHARED_DIR/fixtures): every file the same bytes, none missing and
# none added (what we say of them is in tests/README.md). Without the shared folder (a clone on its own) there is
# nothing to compare with: skipped. Also: no test reads the fixtures from
# the shared folder.
set -u
shared=${2:?usage: fixtures_copy_test.sh BIN_DIR SHARED_DIR}/fixtures
copy=$(cd "$(dirname "$0")/../fixtures" && pwd)

# Tests read the fixtures from the copy, so that a clone on its own runs
# them: none may name them in the shared folder.
tests_dir=$(dirname "$copy")
readers=$(grep -rlE 'VX_SHARED_DIR\)? *(\+ *"|/ *")/?fixtures' "$tests_dir" --include='*.cpp' --include='*.h' \
    --include='CMakeLists.txt')
if [ -n "$readers" ]; then
    echo "FAIL: these read the fixtures from the shared folder, not from VX_FIXTURES_DIR:"
    echo "$readers"
    exit 1
fi

if [ ! -d "$shared" ]; then
    echo "no $shared beside the project: nothing to compare the copy with"
    exit 77
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

while IFS= read -r -d '' file; do
    name=${file#"$shared"/}
    if [ ! -f "$copy/$name" ]; then
        fail "tests/fixtures/$name is missing"
    elif ! cmp -s "$file" "$copy/$name"; then
        fail "tests/fixtures/$name differs from $file"
    fi
done < <(find "$shared" -type f -print0)

while IFS= read -r -d '' file; do
    name=${file#"$copy"/}
    [ -f "$shared/$name" ] || fail "tests/fixtures/$name is not among the shared fixtures"
done < <(find "$copy" -type f -print0)

[ "$failures" -eq 0 ] || { echo "$failures difference(s): refresh tests/fixtures from $shared"; exit 1; }
echo "tests/fixtures is the same as $shared"
