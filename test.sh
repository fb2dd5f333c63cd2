#!/usr/bin/env bash
# Checks the layout of the C++ sources (scripts/check-format), builds the
# suite in Debug with AddressSanitizer and UBSan, runs every test
# (through scripts/with-db, so the database tests have a server holding every
# shipped table), then builds the benchmarks in Release and runs each briefly
# as a smoke test, each in an IPC namespace of its own, runs every fuzz target
# for 20 s (clang, ASan and UBSan), and ends with the main job of run.sh on
# the Release build.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=$(nproc)

scripts/install-deps
scripts/check-format

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUOR_SANITIZE=ON -DQUOR_BUILD_TESTS=ON -DQUOR_BUILD_BENCH=OFF
cmake --build build/debug -j "$jobs"
scripts/with-db -t build/debug/dbtools/tablemake -d . -- \
  bash -c 'cd build/debug && ctest --output-on-failure -j "$1" --timeout 300' ctest "$jobs"

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUOR_BUILD_TESTS=OFF -DQUOR_BUILD_BENCH=ON -DCMAKE_INSTALL_PREFIX="$root/install"
cmake --build build/bench -j "$jobs"
# The benchmarks that need the server find it through scripts/with-db.
scripts/with-db -t build/bench/dbtools/tablemake -d . -- bash -c '
  for b in build/bench/bench/*_bench; do
    echo "== $(basename "$b")"
    scripts/with-ipc-namespace "$b" --benchmark_min_time=0.01 || exit 1
  done'

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUOR_SANITIZE=ON -DQUOR_BUILD_FUZZ=ON -DQUOR_BUILD_TESTS=OFF -DQUOR_BUILD_BENCH=OFF
cmake --build build/fuzz -j "$jobs" --target fuzz_targets
fuzz=0
fuzz/run-targets build/fuzz 20 || fuzz=1

# The main job gates too: install, examples, the find_package consumer, the database round trip.
./run.sh build/bench
[ "$fuzz" -eq 0 ] || { echo "test.sh: a fuzz target failed (see above)" >&2; exit 1; }
echo "test.sh: all tests passed in $root"
