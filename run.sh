#!/usr/bin/env bash
# Builds the suite in Release, installs it into ./install and runs its
# programs on data they make themselves.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=$(nproc)

scripts/install-deps

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUOR_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$root/install"
cmake --build build/release -j "$jobs"
cmake --install build/release

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== timing marker: build, write, read back, print"
install/bin/timingmarker_roundtrip "$work/timing_marker.dat"

echo "== database: a throwaway server with the installed tables; write, read back, print one row"
scripts/with-db -t install/bin/tablemake -d install/share/QuorDAQ -- install/bin/db_roundtrip
