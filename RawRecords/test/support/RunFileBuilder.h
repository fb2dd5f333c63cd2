#ifndef RAWRECORDS_TEST_SUPPORT_RUNFILEBUILDER_H
#define RAWRECORDS_TEST_SUPPORT_RUNFILEBUILDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "QuorDatabase/test/TempDir.h"

namespace rawtest {

typedef std::vector<uint32_t> Words;

/// The words of a run header of `run` (markers, version 0, run size 25).
Words runHeaderWords(uint32_t run);
/// The words of a run tail of `run` ("TAIL" "TAIL").
Words runTailWords(uint32_t run);
/// A closed configuration block of `run` with `systems` system records.
Words configBlockWords(uint32_t run, uint32_t systems);
/// A closed event of `sizeWords` words (at least 13): an 8-word header with
/// marker, size, version 1 and `eventNumber`, a body of filler words that
/// are no marker word, a 4-word tail and the checksum word.
Words eventWords(uint32_t sizeWords, uint64_t eventNumber);

/// Where each block of a built file starts, in bytes.
struct FileLayout {
  Words words;
  long header = -1;
  long configStart = -1;
  long configEnd = -1;
  long tail = -1;
  std::vector<long> events;
};

/// Appends `block` to `layout`'s words and returns its byte offset.
long append(FileLayout& layout, const Words& block);
/// A run file: header, configuration block, events of the given sizes, tail.
FileLayout runFile(const std::vector<uint32_t>& eventSizes);
/// An event file: events of the given sizes.
FileLayout eventFile(const std::vector<uint32_t>& eventSizes);

/// Writes `bytes` bytes of `data` to `name` below `dir`; returns the path.
std::string writeFile(const quortest::TempDir& dir, const std::string& name, const void* data,
                      std::size_t bytes);
std::string writeFile(const quortest::TempDir& dir, const std::string& name, const Words& words);

}  // namespace rawtest

#endif
