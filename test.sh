#!/usr/bin/env bash
# Builds the suite in Debug with AddressSanitizer and UBSan, runs every test
# (through scripts/with-db, so the database tests have a server holding every
# shipped table), then builds the benchmarks in Release and runs each briefly
# as a smoke test, each in an IPC namespace of its own.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=$(nproc)

scripts/install-deps

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUOR_SANITIZE=ON -DQUOR_BUILD_TESTS=ON -DQUOR_BUILD_BENCH=OFF
cmake --build build/debug -j "$jobs"
scripts/with-db -t build/debug/dbtools/tablemake -d . -- \
  bash -c 'cd build/debug && ctest --output-on-failure -j "$1" --timeout 300' ctest "$jobs"

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUOR_BUILD_TESTS=OFF -DQUOR_BUILD_BENCH=ON
cmake --build build/bench -j "$jobs"
for b in build/bench/bench/*_bench; do
  echo "== $(basename "$b")"
  scripts/with-ipc-namespace "$b" --benchmark_min_time=0.01
done
echo "test.sh: all tests passed in $root"
