#ifndef RAWRECORDS_TEST_SUPPORT_RUNFILEBUILDER_H
#define RAWRECORDS_TEST_SUPPORT_RUNFILEBUILDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "QuorDatabase/test/TempDir.h"
#include "examples/SimulatedRun.h"

namespace rawtest {

typedef simulated::Words Words;
/// A built file and where each block starts, in bytes.
typedef simulated::RunFile FileLayout;

/// The words of a run header of `run` (markers, version 0, run size 25).
Words runHeaderWords(uint32_t run);
/// The words of a run tail of `run` ("TAIL" "TAIL").
Words runTailWords(uint32_t run);
/// A closed configuration block of `run` with `systems` system records.
Words configBlockWords(uint32_t run, uint32_t systems);
/// A closed event of `sizeWords` words (at least 13) whose payload is filler
/// words that are no marker word.
Words eventWords(uint32_t sizeWords, uint64_t eventNumber);

/// A run file of run 42: header, configuration block, events of the given sizes, tail.
FileLayout runFile(const std::vector<uint32_t>& eventSizes);
/// An event file: events of the given sizes.
FileLayout eventFile(const std::vector<uint32_t>& eventSizes);

/// Writes `bytes` bytes of `data` to `name` below `dir`; returns the path.
std::string writeFile(const quortest::TempDir& dir, const std::string& name, const void* data, std::size_t bytes);
std::string writeFile(const quortest::TempDir& dir, const std::string& name, const Words& words);

}  // namespace rawtest

#endif
