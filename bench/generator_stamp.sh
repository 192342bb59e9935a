#!/usr/bin/env bash
# Prints a stamp of what vorlaxen-gen writes for the arguments: the
# arguments and a digest of its first 10,000 listings. A data script keeps
# the stamp beside the listings it generated and generates them again when
# the stamp changes, so a generator that draws other listings (other names,
# other towns) has its data made again, while a rebuild that draws the same
# ones keeps it. The generator has no draw that depends on a listing's
# place in the output, so a change shows in the first listings.
#
# usage: bench/generator_stamp.sh BUILD_DIR ARGUMENTS...
set -euo pipefail

bin=${1:?build directory}
shift
# head ends the generator early: the status of its broken pipe is no failure.
digest=$({ "$bin/vorlaxen-gen" "$@" || true; } | head -n 10001 | cksum)
echo "$* $digest"
