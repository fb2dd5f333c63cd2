// Run header, configuration block and run tail found by their marker words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RawRecords/RawConfigurationBlock.h"
#include "RawRecords/RawRunHeader.h"
#include "RawRecords/test/support/RunFileBuilder.h"
#include "RunFileReader/RunFileReader.h"
#include "RunFileReader/RunFileReaderWords.h"
#include "RunFileReader/test/OutputCapture.h"
#include "RunFileReader/test/ReaderModes.h"

using runfilereader::RunFileReader;

// Walks the four searches in file order in each mode. Each one returns 1, writes the block's byte
// offset into `at`, and leaves the reader positioned there, so the next search starts from that
// block.
TEST(RunFileReaderSearch, BlocksOfARunFileAtTheirOffsets) {
  quortest::TempDir dir;
  const rawtest::FileLayout layout = rawtest::runFile({20, 30, 40});
  const std::string path = rawtest::writeFile(dir, "run", layout.words);
  for (Mode mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    RunFileReader reader;
    ASSERT_EQ(openIn(reader, mode, path), 1);
    // Starts `at` at -7 so that a search which never writes it fails the first offset check.
    off_t at = -7;
    EXPECT_EQ(reader.AdvanceToRunHeader(at), 1);
    EXPECT_EQ(at, layout.header);
    EXPECT_EQ(reader.AdvanceToConfigStart(at), 1);
    EXPECT_EQ(at, layout.configStart);
    // The end search starts on the start's "CONF" and skips it.
    EXPECT_EQ(reader.AdvanceToConfigEnd(at), 1);
    EXPECT_EQ(at, layout.configEnd);
    // Both position getters must agree with the offset the search reported.
    EXPECT_EQ(reader.getFilePos(), layout.configEnd);
    EXPECT_EQ(reader.curpos(), layout.configEnd);
    EXPECT_EQ(reader.AdvanceToRunTail(at), 1);
    EXPECT_EQ(at, layout.tail);
    EXPECT_EQ(reader.curpos(), layout.tail);
    // In memory mode the current buffer pointer must follow the position, at the mapping start
    // plus the tail offset.
    if (mode == Mode::Memory) {
      EXPECT_EQ(reader.getCurrentBuffer8(), reader.getFileStart8() + layout.tail);
    }
  }
}

// A first pass finds all four blocks. Then, from the tail, each search is run again with debug on:
// it must give back the earlier offset and move there, while writing nothing to stderr.
TEST(RunFileReaderSearch, RepeatSearchReturnsTheRememberedPositionWithoutSearching) {
  quortest::TempDir dir;
  const rawtest::FileLayout layout = rawtest::runFile({20, 30});
  const std::string path = rawtest::writeFile(dir, "run", layout.words);
  // A member-function pointer lets one loop drive all four searches that share the `int(off_t&)`
  // signature.
  typedef int (RunFileReader::*Search)(off_t&);
  const struct {
    const char* name;
    Search search;
    long expected;
  } searches[] = {
      {"header", &RunFileReader::AdvanceToRunHeader, layout.header},
      {"config start", &RunFileReader::AdvanceToConfigStart, layout.configStart},
      {"config end", &RunFileReader::AdvanceToConfigEnd, layout.configEnd},
      {"tail", &RunFileReader::AdvanceToRunTail, layout.tail},
  };
  for (Mode mode : kModes) {
    RunFileReader reader;
    ASSERT_EQ(openIn(reader, mode, path), 1);
    off_t at;
    // The first pass must succeed for every block, or there is no remembered position for the
    // second pass to return.
    for (const auto& s : searches) ASSERT_EQ((reader.*s.search)(at), 1) << s.name;
    reader.setDebug(true);
    for (const auto& s : searches) {
      SCOPED_TRACE(std::string(modeName(mode)) + ": " + s.name);
      reader.rewind(layout.tail);  // from anywhere, a search forward would miss the earlier blocks
      // Resets `at` to -1 so a stale offset from the previous search cannot pass the check.
      at = -1;
      // Captures file descriptor 2 for the duration of the search. With debug on, an empty capture
      // is how the test tells that no search ran.
      OutputCapture err(2);
      EXPECT_EQ((reader.*s.search)(at), 1);
      EXPECT_EQ(err.text(), "");
      EXPECT_EQ(at, s.expected);
      // Both the file position and, in memory mode, the buffer pointer must move back to the
      // remembered block.
      EXPECT_EQ(reader.curpos(), s.expected);
      if (mode == Mode::Memory) {
        EXPECT_EQ(reader.getCurrentBuffer8(), reader.getFileStart8() + s.expected);
      }
    }
  }
}

// A run header whose second marker word is overwritten, followed by a real header. After that
// comes a config start word followed by a junk word, then a real config block. Each search must
// skip the half-matched first word and land on the real block.
TEST(RunFileReaderSearch, FirstWordWithoutItsSecondWordIsSkipped) {
  quortest::TempDir dir;
  rawtest::Words words = rawtest::runHeaderWords(7);
  words[1] = 0x11111111;  // a lone "Quor" at the start: kind 3
  const rawtest::Words header = rawtest::runHeaderWords(7);
  words.insert(words.end(), header.begin(), header.end());
  // A "CONF" "STRT" pair cut to "CONF" "xxxx" before the real block.
  rawtest::Words config = rawtest::configBlockWords(7, 1);
  words.push_back(config[0]);
  words.push_back(0x22222222);
  // Taken before the real block is inserted, so this is the byte offset of its first word: (25 +
  // 25 + 2) words × 4 = 208 bytes when the header is 25 words.
  const long configAt = 4 * static_cast<long>(words.size());
  words.insert(words.end(), config.begin(), config.end());
  const std::string path = rawtest::writeFile(dir, "corrupt", words);
  for (Mode mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    RunFileReader reader;
    ASSERT_EQ(openIn(reader, mode, path), 3);
    off_t at;
    EXPECT_EQ(reader.AdvanceToRunHeader(at), 1);
    // 4 × 25 = 100: the real header starts right after the 25 words of the damaged one.
    EXPECT_EQ(at, 4 * 25);
    EXPECT_EQ(reader.AdvanceToConfigStart(at), 1);
    EXPECT_EQ(at, configAt);
  }
}

// Each file is all zeros except its last word, which is a marker's first word. There is no second
// word to pair with it, so the search must return 0, leave `at` at -5 and leave the position at 0.
TEST(RunFileReaderSearch, FirstWordAsTheLastWordOfTheFileDoesNotMatch) {
  quortest::TempDir dir;
  // Supplies the first word of each two-word marker; the tail case uses the tail marker word
  // instead.
  const runfilereader::MarkerWords& m = runfilereader::MarkerWords::get();
  const struct {
    const char* name;
    uint32_t last;
    int (RunFileReader::*search)(off_t&);
  } cases[] = {
      {"header", m.runHeaderHi, &RunFileReader::AdvanceToRunHeader},
      {"config start", m.configStartHi, &RunFileReader::AdvanceToConfigStart},
      {"config end", m.configEndHi, &RunFileReader::AdvanceToConfigEnd},
      {"tail", runfilereader::kTailMarker, &RunFileReader::AdvanceToRunTail},
  };
  for (Mode mode : kModes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.name);
      rawtest::Words words(1024, 0);  // one page
      words.back() = c.last;
      const std::string path = rawtest::writeFile(dir, "page", words);
      RunFileReader reader;
      // The open result expected for a file of zeros with no recognised block.
      ASSERT_EQ(openIn(reader, mode, path), 4);
      off_t at = -5;
      EXPECT_EQ((reader.*c.search)(at), 0);
      EXPECT_EQ(at, -5);
      EXPECT_EQ(reader.curpos(), 0);
    }
  }
}

// The byte distance from the tail's first word to the file end is 4 × (1 + wordsAfter): 100, 1600
// and 1604 bytes in the three cases. Memory mode must find the tail only up to 1600; read mode
// finds it every time.
TEST(RunFileReaderSearch, MemoryModeFindsTheTailOnlyInTheLast1600Bytes) {
  quortest::TempDir dir;
  const struct {
    const char* name;
    std::size_t wordsAfter;  // words after the tail's first word
    int memory;
  } cases[] = {
      {"tail at the end", 24, 1},
      {"tail starting 1600 bytes before the end", 399, 1},
      {"tail starting 1604 bytes before the end", 400, 0},
  };
  for (const auto& c : cases) {
    rawtest::FileLayout layout = rawtest::runFile({20});
    // Keeps the tail's first word plus `wordsAfter` more words. At 24 this is exactly the 25-word
    // tail; at 399 and 400 it adds zero padding after the tail.
    layout.words.resize(layout.tail / 4 + 1 + c.wordsAfter, 0);
    const std::string path = rawtest::writeFile(dir, "tail", layout.words);
    for (Mode mode : kModes) {
      SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.name);
      RunFileReader reader;
      ASSERT_EQ(openIn(reader, mode, path), 1);
      off_t at = -1;
      // Read mode is expected to find the tail wherever it lies.
      const int expected = mode == Mode::Memory ? c.memory : 1;
      EXPECT_EQ(reader.AdvanceToRunTail(at), expected);
      if (expected == 1) {
        EXPECT_EQ(at, layout.tail);
      }
    }
  }
}

TEST(RunFileReaderSearch, TailWindowStaysOnTheWordGrid) {
  quortest::TempDir dir;
  // 1702 bytes: 1600 before the end is byte 102, rounded up to the word at 104.
  rawtest::Words words = rawtest::runHeaderWords(1);
  // 426 words give 1704 bytes, but only 1702 are written, so the file ends 2 bytes into its last
  // word.
  words.resize(426, 0);
  // Both tail words are set at word 26 (byte 104), the first word-aligned byte at or after 102,
  // which the test expects the window to start on.
  words[26] = words[27] = runfilereader::kTailMarker;
  const std::string path = rawtest::writeFile(dir, "odd", words.data(), 1702);
  RunFileReader reader;
  ASSERT_EQ(reader.open(path.c_str()), 1);
  off_t at = -1;
  EXPECT_EQ(reader.AdvanceToRunTail(at), 1);
  EXPECT_EQ(at, 104);
}

// An event file holds no run blocks. After stepping to an event, every search must fail, leave
// `at` at -3 and leave the position at byte 80, where the step left it.
TEST(RunFileReaderSearch, NotFoundReturnsToTheStartingPosition) {
  quortest::TempDir dir;
  const rawtest::FileLayout layout = rawtest::eventFile({20, 30});
  const std::string path = rawtest::writeFile(dir, "events", layout.words);
  for (Mode mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    RunFileReader reader;
    ASSERT_EQ(openIn(reader, mode, path), 2);
    off_t at;
    ASSERT_EQ(reader.AdvanceToNextEvent(at, false), 1);
    at = -3;
    EXPECT_EQ(reader.AdvanceToRunHeader(at), 0);
    EXPECT_EQ(reader.AdvanceToConfigStart(at), 0);
    EXPECT_EQ(reader.AdvanceToConfigEnd(at), 0);
    EXPECT_EQ(reader.AdvanceToRunTail(at), 0);
    EXPECT_EQ(at, -3);
    EXPECT_EQ(reader.curpos(), 80);
    if (mode == Mode::Memory) {
      EXPECT_EQ(reader.getCurrentBuffer8(), reader.getFileStart8() + 80);
    }
  }
}

// A reader that was never opened, in either mode, gets 0 from every search, and `at` is never
// written.
TEST(RunFileReaderSearch, ClosedReaderFindsNothing) {
  RunFileReader reader;
  off_t at = -2;
  for (Mode mode : kModes) {
    reader.setMemoryMappedIO(mode == Mode::Memory);
    EXPECT_EQ(reader.AdvanceToRunHeader(at), 0);
    EXPECT_EQ(reader.AdvanceToConfigStart(at), 0);
    EXPECT_EQ(reader.AdvanceToConfigEnd(at), 0);
    EXPECT_EQ(reader.AdvanceToRunTail(at), 0);
  }
  EXPECT_EQ(at, -2);
}

// Each search that reaches end of file writes its own line to stderr only when debug is set. A
// separate check does the same for the first-event search on a file of 16 zero words.
TEST(RunFileReaderSearch, DebugLinesOnlyWithDebug) {
  quortest::TempDir dir;
  const std::string path = rawtest::writeFile(dir, "events", rawtest::eventFile({20}).words);
  const std::string empty = rawtest::writeFile(dir, "nothing", rawtest::Words(16, 0));
  typedef int (RunFileReader::*Search)(off_t&);
  const struct {
    const char* name;
    Search search;
    const char* line;
  } cases[] = {
      {"header", &RunFileReader::AdvanceToRunHeader,
       "End of file reached during run file header block start search, no header block found\n"},
      {"config start", &RunFileReader::AdvanceToConfigStart,
       "End of file reached during config block start search, no config block found\n"},
      {"config end", &RunFileReader::AdvanceToConfigEnd,
       "End of file reached during config block end search, no config tail found\n"},
      {"tail", &RunFileReader::AdvanceToRunTail, "End of file reached during run tail search, no tail found\n"},
  };
  for (Mode mode : kModes) {
    for (bool debug : {false, true}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.name + (debug ? " debug" : ""));
        RunFileReader reader;
        // The open result is not asserted; only the failing searches and their stderr output
        // matter here.
        openIn(reader, mode, path);
        reader.setDebug(debug);
        OutputCapture err(2);
        off_t at;
        EXPECT_EQ((reader.*c.search)(at), 0);
        const std::string text = err.text();
        // Only containment is checked, so other debug output may surround the expected line.
        if (debug)
          EXPECT_NE(text.find(c.line), std::string::npos) << text;
        else
          EXPECT_EQ(text, "");
      }
      SCOPED_TRACE(std::string(modeName(mode)) + ": first event" + (debug ? " debug" : ""));
      RunFileReader reader;
      openIn(reader, mode, empty);
      reader.setDebug(debug);
      OutputCapture err(2);
      off_t at;
      EXPECT_EQ(reader.AdvanceToFirstEvent(at, false), 0);
      const std::string text = err.text();
      if (debug)
        EXPECT_NE(text.find("End of file reached during first event search, no event block found\n"),
                  std::string::npos);
      else
        EXPECT_EQ(text, "");
    }
  }
}

// In memory mode, each get form repoints the caller's record at its block inside the mapping. In
// read mode the forms still return 1 but leave every record's own buffer in place.
TEST(RunFileReaderSearch, GetFormsPointRecordsIntoTheMappingOnly) {
  quortest::TempDir dir;
  const rawtest::FileLayout layout = rawtest::runFile({20});
  const std::string path = rawtest::writeFile(dir, "run", layout.words);
  for (Mode mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    RunFileReader reader;
    ASSERT_EQ(openIn(reader, mode, path), 1);
    rawrecords::RawRunHeader header(0);
    rawrecords::RawRunHeader tail(0);
    rawrecords::RawConfigurationBlock config(1);
    // Records each record's own buffer before the get calls, so the read-mode branch can show that
    // nothing was repointed.
    const void* own[3] = {header.getBuffer(), tail.getBuffer(), config.getBuffer()};
    EXPECT_EQ(reader.getRunHeader(header), 1);
    EXPECT_EQ(reader.getConfigBlock(config), 1);
    EXPECT_EQ(reader.getRunTail(tail), 1);
    if (mode == Mode::Memory) {
      EXPECT_EQ(header.getBuffer(), reader.getFileStart8() + layout.header);
      EXPECT_EQ(config.getBuffer(), reader.getFileStart8() + layout.configStart);
      EXPECT_EQ(tail.getBuffer(), reader.getFileStart8() + layout.tail);
      // Reads through the repointed records to show they see the file's bytes, not their own
      // buffers.
      EXPECT_EQ(header.getRunNumber(), 42u);
      EXPECT_EQ(config.getSystemNumber(), 2u);
      EXPECT_EQ(tail.getMarkerHi(), runfilereader::kTailMarker);
    } else {  // read mode leaves every record untouched
      EXPECT_EQ(header.getBuffer(), own[0]);
      EXPECT_EQ(tail.getBuffer(), own[1]);
      EXPECT_EQ(config.getBuffer(), own[2]);
    }
  }
}

namespace {

// A run header, then the first `keep` words of `block`.
rawtest::Words headerThen(const rawtest::Words& block, std::size_t keep) {
  // A 25-word header for run 1 followed by the first `keep` words of `block`; `keep` must not
  // exceed `block.size()`.
  rawtest::Words w = rawtest::runHeaderWords(1);
  w.insert(w.end(), block.begin(), block.begin() + keep);
  return w;
}

}  // namespace

// Each case cuts one block short at the end of the file, in memory mode. The matching get form
// must return 0 and leave the record's buffer untouched, even when the search itself still finds
// the cut block's marker.
TEST(RunFileReaderSearch, GetFormsRefuseBlocksCutByTheEndOfTheMapping) {
  quortest::TempDir dir;
  const rawtest::Words header = rawtest::runHeaderWords(1);
  const rawtest::Words config = rawtest::configBlockWords(1, 2);
  const rawtest::Words tail = rawtest::runTailWords(1);
  const struct {
    const char* name;
    rawtest::Words words;
    int header;  // what getRunHeader gives; the others give 0
  } cases[] = {
      {"header of 24 words", rawtest::Words(header.begin(), header.end() - 1), 0},
      {"config block without its last word", headerThen(config, config.size() - 1), 1},
      {"config header of 6 words", headerThen(config, 6), 1},
      {"tail of 24 words", headerThen(tail, tail.size() - 1), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = rawtest::writeFile(dir, "cut", c.words);
    RunFileReader reader;
    ASSERT_EQ(reader.open(path.c_str()), 1);
    rawrecords::RawRunHeader headerRecord(0);
    rawrecords::RawRunHeader tailRecord(0);
    rawrecords::RawConfigurationBlock configRecord(1);
    const void* own[3] = {headerRecord.getBuffer(), tailRecord.getBuffer(), configRecord.getBuffer()};
    off_t at;
    EXPECT_EQ(reader.getRunHeader(headerRecord), c.header);
    // A cut config block still holds its start marker, so the search succeeds only in the cases
    // whose names begin with "config".
    EXPECT_EQ(reader.AdvanceToConfigStart(at), std::string(c.name).find("config") == 0 ? 1 : 0);
    EXPECT_EQ(reader.getConfigBlock(configRecord), 0);
    EXPECT_EQ(reader.AdvanceToRunTail(at), std::string(c.name).find("tail") == 0 ? 1 : 0);
    EXPECT_EQ(reader.getRunTail(tailRecord), 0);
    // The header record is repointed exactly when getRunHeader returned 1.
    EXPECT_EQ(headerRecord.getBuffer() == own[0], c.header == 0);
    EXPECT_EQ(tailRecord.getBuffer(), own[1]);
    EXPECT_EQ(configRecord.getBuffer(), own[2]);
  }
}
