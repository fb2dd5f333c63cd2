#!/usr/bin/env bash
# Builds the suite in Release, installs it into ./install and runs its
# programs on data they make themselves.
#   ./run.sh             configures and builds build/release
#   ./run.sh BUILD_DIR   builds and installs an existing Release tree
#                        configured with the install prefix ./install
#                        (test.sh passes its benchmark build)
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=$(nproc)

build=${1:-}
if [ -z "$build" ]; then
  scripts/install-deps
  build=build/release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUOR_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$root/install"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" -j "$jobs"
# One line per installed file: kept in a log, shown when the install fails.
cmake --install "$build" --prefix "$root/install" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
echo "== installed into install/"

echo "== timing marker: build, write, read back, print"
install/bin/timingmarker_roundtrip "$work/timing_marker.dat"

echo "== millislice: simulated microslices, closed with index and checksum, written, read back incrementally"
install/bin/millislice_roundtrip "$work/millislice.dat"

echo "== data blocks: simulated microblocks and a summary block, closed with checksums, streamed through one reader"
install/bin/datablock_stream "$work/datablocks.dat"

echo "== events: simulated DCMs, millislices, data blocks and events written as a raw event file, read back, walked and checked"
install/bin/event_roundtrip "$work/events.dat"

echo "== run file: a simulated raw run file written, read back through the run-file reader in memory and read mode, every event read back checked by the quality checker"
install/bin/runfile_roundtrip "$work/run.raw"

echo "== revision tag: the version numbers of a fixed revision keyword"
install/bin/revisiontest

echo "== readout topology: one channel of the far, near and Kovra maps to its DAQ word and back"
install/bin/topology_lookup

echo "== ring: a writer process passes milliblocks of simulated millislices through a shared-memory ring; the milliblock reader checks each one"
MRING_KEY=0xA001000F scripts/with-ipc-namespace install/bin/ring_roundtrip

echo "== an application outside the repository, built with find_package(QuorDAQ)"
cmake -S examples/consumer -B "$work/consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$root/install" > "$work/consumer.log" 2>&1 || { cat "$work/consumer.log"; exit 1; }
cmake --build "$work/consumer" > "$work/consumer-build.log" 2>&1 || { cat "$work/consumer-build.log"; exit 1; }
"$work/consumer/consumer"

installed=$(find install/share/QuorDAQ/QuorDatabase/tables -name '*.xml' | wc -l)
echo "== $installed table definitions installed under install/share/QuorDAQ"
[ "$installed" -eq 56 ] || { echo "run.sh: expected 56 installed table definitions" >&2; exit 1; }

echo "== database: a throwaway server with the installed tables; write, read back, print one row"
scripts/with-db -t install/bin/tablemake -d install/share/QuorDAQ -- install/bin/db_roundtrip

echo "== table tools: csvload three runs, tablepatch run 1002, csvdump the table"
scripts/with-db -t install/bin/tablemake -d install/share/QuorDAQ -- examples/table_tools.sh install/bin "$work"

echo "== epochconvert: a base time, and a calendar text back"
install/bin/epochconvert 1120208640000000
install/bin/epochconvert "2010-Jul-22 14:01:00 UTC"

echo "== run history: a sample run's summary (runreport), its active channels stored with dcmactivity"
scripts/with-db -t install/bin/tablemake -d install/share/QuorDAQ -- examples/runhistory/show-run.sh install/bin

echo "== database main job: flatten the sample named configuration, describe the result, release the interrupted one"
scripts/with-db -t install/bin/tablemake -d install/share/QuorDAQ -- examples/flatten/run-sample.sh install/bin
