#!/usr/bin/env bash
# vorlaxen-mkdb running out of memory at any of its large allocations, in
# turn: every run must end with status 1 and "out of memory", leave nothing
# in the output directory and keep the database already there. A small
# preloaded library makes one chosen large allocation fail and overwrites
# freed memory, so that a cleanup reaching freed objects crashes instead of
# passing by luck. Skipped under the address sanitizer (it owns malloc) and
# when no C compiler is at hand.
set -u
bin_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if grep -qa __asan_init "$bin_dir/vorlaxen-mkdb"; then
    echo "skipped: sanitizer build"
    exit 77
fi
compiler=${CC:-cc}
if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "skipped: no C compiler"
    exit 77
fi

cat > "$work/failing_malloc.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>

static void* (*realMalloc)(size_t);
static void (*realFree)(void*);
static long skip = -1;

// Fails the allocation of at least 100000 bytes whose turn is FAIL_NTH
// (counted from 0), once.
void* malloc(size_t size) {
    if (realMalloc == NULL) {
        realMalloc = (void* (*)(size_t))dlsym(RTLD_NEXT, "malloc");
        const char* nth = getenv("FAIL_NTH");
        skip = nth != NULL ? atol(nth) : -1;
    }
    if (size >= 100000 && skip >= 0 && skip-- == 0) {
        return NULL;
    }
    return realMalloc(size);
}

void free(void* p) {
    if (realFree == NULL) {
        realFree = (void (*)(void*))dlsym(RTLD_NEXT, "free");
    }
    if (p != NULL) {
        memset(p, 0xAA, malloc_usable_size(p));
    }
    realFree(p);
}
EOF
if ! "$compiler" -shared -fPIC -O1 -o "$work/failing_malloc.so" "$work/failing_malloc.c" -ldl 2>"$work/cc.txt"; then
    echo "skipped: cannot build the preload library: $(cat "$work/cc.txt")"
    exit 77
fi

"$bin_dir/vorlaxen-gen" --count 20000 --seed 2 --format 2 > "$work/in.csv" || exit 1
mkdir "$work/out"
printf 'Old database\r\n2\r\n' > "$work/out/DB.zkt"

failures=0
succeeded=0
for nth in $(seq 0 60); do
    LD_PRELOAD="$work/failing_malloc.so" FAIL_NTH=$nth \
        "$bin_dir/vorlaxen-mkdb" --format 2 --title New "$work/in.csv" "$work/out/DB" \
        > "$work/stdout.txt" 2> "$work/stderr.txt"
    status=$?
    if [ "$status" = 0 ]; then
        succeeded=1  # no large allocation left to fail
        break
    fi
    listing=$(ls -A "$work/out" | tr '\n' ' ')
    if [ "$status" != 1 ] || ! grep -q "out of memory" "$work/stderr.txt" || [ "$listing" != "DB.zkt " ] ||
        [ "$(cat "$work/out/DB.zkt")" != "$(printf 'Old database\r\n2\r\n')" ]; then
        echo "allocation $nth failing: status $status, output directory: $listing"
        cat "$work/stderr.txt"
        failures=$((failures + 1))
    fi
done
if [ "$succeeded" != 1 ]; then
    echo "the build never got through"
    failures=$((failures + 1))
fi
[ "$failures" = 0 ] && echo "every failed allocation ended cleanly"
[ "$failures" = 0 ]
