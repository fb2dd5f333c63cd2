#ifndef RUNFILEREADER_TEST_READERMODES_H
#define RUNFILEREADER_TEST_READERMODES_H

#include <string>

#include "RunFileReader/RunFileReader.h"

// The two ways the reader works, as a column of the test tables.
enum class Mode { Memory, Read };

// Both modes, for a test that runs each case in each.
const Mode kModes[] = {Mode::Memory, Mode::Read};

inline const char* modeName(Mode mode) { return mode == Mode::Memory ? "memory" : "read"; }

// Opens `path` in `mode`; returns what open returned.
inline int openIn(runfilereader::RunFileReader& reader, Mode mode, const std::string& path) {
  reader.setMemoryMappedIO(mode == Mode::Memory);
  return reader.open(path.c_str());
}

#endif
