// Walking events, event sizes, the event index and going to event n.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RawRecords/test/support/RunFileBuilder.h"
#include "RunFileReader/RunFileReader.h"
#include "RunFileReader/test/OutputCapture.h"
#include "RunFileReader/test/ReaderModes.h"

using runfilereader::RunFileReader;

namespace {

// Bytes from the start of the mapping to the cursor; meaningful in memory mode only.
off_t cursorOffset(const RunFileReader& reader) { return reader.getCurrentBuffer8() - reader.getFileStart8(); }

// Where the reader stands: the cursor in memory mode, the descriptor in read mode.
off_t position(RunFileReader& reader, Mode mode) {
  return mode == Mode::Memory ? cursorOffset(reader) : reader.curpos();
}

}  // namespace

// Events of 20, 30 and 40 words sit at offsets 0, 80 (20 × 4) and 200 (80 + 30 × 4), and the open
// returns 2 for an event file. Nothing is recorded, so the index stays unbuilt (-1).
TEST(RunFileReaderEvents, ThreeEventsFirstNextNext) {
  quortest::TempDir dir;
  const rawtest::FileLayout layout = rawtest::eventFile({20, 30, 40});
  const std::string path = rawtest::writeFile(dir, "events", layout.words);
  for (Mode mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    RunFileReader reader;
    ASSERT_EQ(openIn(reader, mode, path), 2);
    off_t at = -1;
    EXPECT_EQ(reader.AdvanceToFirstEvent(at, false), 1);
    EXPECT_EQ(at, 0);
    // The same event: 20 words from memory mode, 80 bytes from read mode.
    EXPECT_EQ(reader.readEventSize(false), mode == Mode::Memory ? 20 : 80);
    EXPECT_EQ(reader.AdvanceToNextEvent(at, false), 1);
    EXPECT_EQ(at, 80);
    EXPECT_EQ(reader.AdvanceToNextEvent(at, false), 1);
    EXPECT_EQ(at, 200);
    EXPECT_EQ(reader.getFilePos(), 200);
    // The jump from 200 would end at 360, the end of the file, where there is no marker; at and
    // the cursor stay on 200.
    EXPECT_EQ(reader.AdvanceToNextEvent(at, false), 0);
    EXPECT_EQ(at, 200);
    if (mode == Mode::Memory) {
      EXPECT_EQ(cursorOffset(reader), 200);
    }
    EXPECT_EQ(reader.getIndexBuilt(), -1);  // nothing recorded
  }
}

// A run file opens as kind 1; AdvanceToEvent gives its first event and then each next one, and
// recording each makes a list equal to the reached offsets while the index stays partial (0).
TEST(RunFileReaderEvents, EventsOfARunFileThroughAdvanceToEvent) {
  quortest::TempDir dir;
  const rawtest::FileLayout layout = rawtest::runFile({20, 30, 40});
  const std::string path = rawtest::writeFile(dir, "run", layout.words);
  for (Mode mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    RunFileReader reader;
    ASSERT_EQ(openIn(reader, mode, path), 1);
    std::vector<off_t> reached;
    off_t at;
    while (reader.AdvanceToEvent(at, true) == 1) reached.push_back(at);
    EXPECT_EQ(reached, std::vector<off_t>(layout.events.begin(), layout.events.end()));
    EXPECT_EQ(reader.getEventOffsetList(), reached);
    EXPECT_EQ(reader.getIndexBuilt(), 0);
  }
}

// Memory mode for the first two opens; the run file is opened on the same reader without a close.
TEST(RunFileReaderEvents, PreviousEvent) {
  quortest::TempDir dir;
  const rawtest::FileLayout events = rawtest::eventFile({20, 30});
  const rawtest::FileLayout run = rawtest::runFile({20, 30});
  const std::string eventPath = rawtest::writeFile(dir, "events", events.words);
  const std::string runPath = rawtest::writeFile(dir, "run", run.words);
  RunFileReader reader;
  off_t at = -1;
  // The first event of an event file sits at offset 0, which the backward search never examines.
  ASSERT_EQ(reader.open(eventPath.c_str()), 2);
  ASSERT_EQ(reader.GotoEvent(1), 1);
  // at is untouched and the cursor stays on event 1 at offset 80.
  EXPECT_EQ(reader.AdvanceToPreviousEvent(at, true), 0);
  EXPECT_EQ(at, -1);
  EXPECT_EQ(cursorOffset(reader), 80);

  ASSERT_EQ(reader.open(runPath.c_str()), 1);
  ASSERT_EQ(reader.GotoEvent(1), 1);
  // In a run file the first event follows the run header, so the backward search from event 1
  // reaches it, and settle moves the descriptor there too.
  EXPECT_EQ(reader.AdvanceToPreviousEvent(at, true), 1);
  EXPECT_EQ(at, run.events[0]);
  EXPECT_EQ(cursorOffset(reader), run.events[0]);
  EXPECT_EQ(reader.curpos(), run.events[0]);

  reader.close();
  reader.setMemoryMappedIO(false);
  ASSERT_EQ(reader.open(runPath.c_str()), 1);
  ASSERT_EQ(reader.GotoEvent(1), 1);
  // Read mode returns 0 at once.
  EXPECT_EQ(reader.AdvanceToPreviousEvent(at, true), 0);  // memory mode only
}

// A size word that does not lead to the next marker, or a size below one event header.
TEST(RunFileReaderEvents, DamagedSizeWord) {
  quortest::TempDir dir;
  const struct {
    const char* name;
    uint32_t size;
  } cases[] = {{"size into the next event", 25}, {"size 0", 0}, {"size 3", 3}, {"size 7", 7}};
  for (const auto& c : cases) {
    rawtest::FileLayout layout = rawtest::eventFile({20, 30, 40});
    layout.words[1] = c.size;
    const std::string path = rawtest::writeFile(dir, "damaged", layout.words);
    for (Mode mode : kModes) {
      SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.name);
      RunFileReader reader;
      ASSERT_EQ(openIn(reader, mode, path), 2);
      reader.setDebug(true);
      off_t at = -1;
      ASSERT_EQ(reader.AdvanceToFirstEvent(at, false), 1);
      // Captured only after the first advance, so just the next step's diagnostics are read.
      OutputCapture err(2);
      const int next = reader.AdvanceToNextEvent(at, false);
      EXPECT_NE(err.text().find("Error in advancing to next event in AdvanceToNextEvent()\n"), std::string::npos);
      if (mode == Mode::Memory) {  // resynchronised from the damaged event's second word
        // The search restarts at the damaged event's second word and finds the marker at 80.
        EXPECT_EQ(next, 1);
        EXPECT_EQ(at, 80);
      } else {
        // Read mode does not search again and stops.
        EXPECT_EQ(next, 0);
      }
      // Builds end: memory mode indexes all three, read mode stops after the damaged one.
      EXPECT_EQ(reader.BuildEventIndex(0, true), 1);
      EXPECT_EQ(reader.getEventOffsetList().size(), mode == Mode::Memory ? 3u : 1u);
      // Past the end of the index.
      EXPECT_EQ(reader.GotoEvent(5), 0);
    }
  }
}

// Each GotoEvent on an unbuilt index builds it in full first; out-of-range numbers, 3 and -1,
// return 0 and leave the built index usable.
TEST(RunFileReaderEvents, GotoEventOnAFreshReader) {
  quortest::TempDir dir;
  const rawtest::FileLayout layout = rawtest::runFile({20, 30, 40});
  const std::string path = rawtest::writeFile(dir, "run", layout.words);
  for (Mode mode : kModes) {
    for (int n : {0, 1, 2}) {
      SCOPED_TRACE(std::string(modeName(mode)) + ": event " + std::to_string(n));
      RunFileReader reader;
      ASSERT_EQ(openIn(reader, mode, path), 1);
      EXPECT_EQ(reader.getIndexBuilt(), -1);
      EXPECT_EQ(reader.GotoEvent(n), 1);
      EXPECT_EQ(reader.getIndexBuilt(), 1);
      EXPECT_EQ(position(reader, mode), layout.events[n]);
      if (mode == Mode::Memory) {  // only the cursor moves to event n
        // The build moved the descriptor once, to the last event reached, whatever n is.
        EXPECT_EQ(reader.curpos(), layout.events[2]);
      }
      EXPECT_EQ(reader.GotoEvent(3), 0);
      EXPECT_EQ(reader.GotoEvent(-1), 0);
      EXPECT_EQ(reader.GotoEvent(n), 1);
      EXPECT_EQ(position(reader, mode), layout.events[n]);
    }
  }
}

// A reader not yet opened reports current index -1 and size 0. Two recorded advances make the
// index partial; once complete, the list is the three event offsets however often it is rebuilt.
TEST(RunFileReaderEvents, IndexStates) {
  quortest::TempDir dir;
  const rawtest::FileLayout layout = rawtest::runFile({20, 30, 40});
  const std::string path = rawtest::writeFile(dir, "run", layout.words);
  const std::vector<off_t> all(layout.events.begin(), layout.events.end());
  for (Mode mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    RunFileReader reader;
    EXPECT_EQ(reader.getCurrentEventIndex(), -1);
    EXPECT_EQ(reader.getIndexSize(), 0);
    ASSERT_EQ(openIn(reader, mode, path), 1);
    EXPECT_EQ(reader.getIndexBuilt(), -1);
    off_t at;
    ASSERT_EQ(reader.AdvanceToEvent(at, true), 1);
    ASSERT_EQ(reader.AdvanceToEvent(at, true), 1);
    EXPECT_EQ(reader.getIndexBuilt(), 0);
    // A build that is not forced: memory mode builds nothing, read mode builds from the first event.
    if (mode == Mode::Memory) {
      EXPECT_EQ(reader.BuildEventIndex(0, false), 0);
      EXPECT_EQ(reader.getIndexBuilt(), 0);
      EXPECT_EQ(reader.BuildEventIndex(0, true), 1);
      // The walk leaves descriptor and filepos on the last event it reached.
      EXPECT_EQ(reader.curpos(), layout.events[2]);
      EXPECT_EQ(reader.getFilePos(), layout.events[2]);
    } else {
      EXPECT_EQ(reader.BuildEventIndex(0, false), 1);
      EXPECT_EQ(reader.getIndexSize(), 3);
      // Read mode sets both the size and the current index to the number of events.
      EXPECT_EQ(reader.getCurrentEventIndex(), 3);
    }
    EXPECT_EQ(reader.getIndexBuilt(), 1);
    EXPECT_EQ(reader.getEventOffsetList(), all);
    EXPECT_EQ(reader.BuildEventIndex(0, false), 1);
    EXPECT_EQ(reader.BuildEventIndex(0, true), 1);
    EXPECT_EQ(reader.getEventOffsetList(), all);
    // A partial index is built again by GotoEvent.
    ASSERT_EQ(reader.AdvanceToFirstEvent(at, true), 1);
    EXPECT_EQ(reader.getIndexBuilt(), 0);
    EXPECT_EQ(reader.GotoEvent(2), 1);
    EXPECT_EQ(reader.getIndexBuilt(), 1);
    EXPECT_EQ(reader.getEventOffsetList(), all);
    EXPECT_EQ(position(reader, mode), layout.events[2]);
    reader.close();
    // Closing resets the index state.
    EXPECT_EQ(reader.getIndexBuilt(), -1);
    EXPECT_TRUE(reader.getEventOffsetList().empty());
  }
}

// A run file with no events: the walk's first search returns 0, a clean end, so the empty index is
// complete and event 0 does not exist.
TEST(RunFileReaderEvents, FileWithoutEvents) {
  quortest::TempDir dir;
  const std::string path = rawtest::writeFile(dir, "run", rawtest::runFile({}).words);
  for (Mode mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    RunFileReader reader;
    ASSERT_EQ(openIn(reader, mode, path), 1);
    EXPECT_EQ(reader.BuildEventIndex(0, true), 1);
    EXPECT_TRUE(reader.getEventOffsetList().empty());
    EXPECT_EQ(reader.GotoEvent(0), 0);
  }
}

// A file still being written: its last event cut in the body or in the header.
TEST(RunFileReaderEvents, LastEventCutByTheEndOfTheFile) {
  quortest::TempDir dir;
  const struct {
    const char* name;
    std::size_t keep;  // words of the last event kept
    std::size_t indexed;
  } cases[] = {
      {"body cut", 20, 3},
      {"header cut after 5 words", 5, 2},
      {"marker only", 1, 2},
  };
  for (const auto& c : cases) {
    rawtest::FileLayout layout = rawtest::runFile({20, 30, 40});
    layout.words.resize(layout.events[2] / 4 + c.keep);
    const std::string path = rawtest::writeFile(dir, "growing", layout.words);
    for (Mode mode : kModes) {
      SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.name);
      RunFileReader reader;
      ASSERT_EQ(openIn(reader, mode, path), 1);
      EXPECT_EQ(reader.BuildEventIndex(0, true), 1);
      EXPECT_EQ(reader.getIndexBuilt(), 1);
      EXPECT_EQ(reader.getEventOffsetList().size(), c.indexed);
      // Going to event 1 uses the trimmed index without rebuilding it.
      EXPECT_EQ(reader.GotoEvent(1), 1);
      EXPECT_EQ(position(reader, mode), layout.events[1]);
      if (mode == Mode::Read) {
        EXPECT_EQ(reader.getIndexSize(), static_cast<int>(c.indexed));
      }
    }
  }
}

// One 20-word event, then the first 5 words of another, so the file ends at byte 100 (25 words).
TEST(RunFileReaderEvents, EventSizeAtTheEndOfTheFile) {
  quortest::TempDir dir;
  rawtest::FileLayout layout = rawtest::eventFile({20});
  const rawtest::Words next = rawtest::eventWords(20, 1);
  layout.words.insert(layout.words.end(), next.begin(), next.begin() + 5);
  const std::string path = rawtest::writeFile(dir, "cut", layout.words);
  const off_t end = 4 * 25;

  // Memory mode: no size unless the 8 header words are in the mapping.
  RunFileReader memory;
  ASSERT_EQ(memory.open(path.c_str()), 2);
  ASSERT_EQ(memory.GotoEvent(0), 1);
  // freemem has no effect in memory mode.
  EXPECT_EQ(memory.readEventSize(true), 20);
  off_t at;
  // Only the marker word at 80 needs to be in the mapping for the size jump.
  ASSERT_EQ(memory.AdvanceToNextEvent(at, false), 1);  // its marker is there
  EXPECT_EQ(at, 80);
  // 80 + 32 passes 100, so the header is not wholly in the mapping.
  EXPECT_EQ(memory.readEventSize(false), -1);
  // The step fails on the size read and gives -1, not 0.
  EXPECT_EQ(memory.AdvanceToNextEvent(at, false), -1);

  // Read mode: the end of the file gives 0, a header cut by it "Incomplete read".
  RunFileReader reader;
  reader.setMemoryMappedIO(false);
  ASSERT_EQ(reader.open(path.c_str()), 2);
  reader.setDebug(true);
  ASSERT_EQ(reader.rewind(80), 80);
  {
    OutputCapture err(2);
    // Only 20 of the 32 header bytes arrive.
    EXPECT_EQ(reader.readEventSize(true), -1);
    EXPECT_NE(err.text().find("Incomplete read encountered while reading event header"), std::string::npos);
  }
  EXPECT_EQ(reader.curpos(), end);  // left after the bytes that came
  {
    OutputCapture err(2);
    // Now no byte arrives: the clean end gives 0, and the buffer released by the previous call is
    // allocated again.
    EXPECT_EQ(reader.readEventSize(false), 0);
    EXPECT_NE(err.text().find("End of file reached during event header read"), std::string::npos);
  }
  EXPECT_EQ(reader.curpos(), end);
}

// 80 bytes of one event followed by 2 bytes, so the next word is cut.
TEST(RunFileReaderEvents, WordCutByTheEndOfTheFileInReadMode) {
  quortest::TempDir dir;
  rawtest::FileLayout layout = rawtest::eventFile({20});
  std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(layout.words.data()),
                             reinterpret_cast<const uint8_t*>(layout.words.data()) + 80);
  bytes.push_back(0xC7);  // half an event marker
  bytes.push_back(0xB3);
  const std::string path = rawtest::writeFile(dir, "cut", bytes.data(), bytes.size());
  for (Mode mode : kModes) {
    SCOPED_TRACE(modeName(mode));
    RunFileReader reader;
    ASSERT_EQ(openIn(reader, mode, path), 2);
    reader.setDebug(true);
    off_t at;
    ASSERT_EQ(reader.AdvanceToFirstEvent(at, false), 1);
    OutputCapture err(2);
    // Memory mode: the jump to 80 fails because no whole word fits there, and the search from word
    // 1 finds nothing, so the cursor returns to 0. Read mode: the step forward lands on 80 and the
    // marker check meets the end of the file.
    EXPECT_EQ(reader.AdvanceToNextEvent(at, false), 0);
    const std::string text = err.text();
    EXPECT_NE(text.find("Error in advancing to next event in AdvanceToNextEvent()\n"), std::string::npos);
    if (mode == Mode::Read) {
      EXPECT_NE(text.find("End of file reached during checkWord()\n"), std::string::npos);
      EXPECT_EQ(reader.curpos(), 80);  // the cut word is stepped back over
    } else {
      EXPECT_EQ(cursorOffset(reader), 0);
    }
    // Both builds stop cleanly after the one whole event.
    EXPECT_EQ(reader.BuildEventIndex(0, true), 1);
    EXPECT_EQ(reader.getEventOffsetList().size(), 1u);
  }
}

// A reader never opened, in each mode; no call writes to at.
TEST(RunFileReaderEvents, ClosedReader) {
  RunFileReader reader;
  off_t at = -4;
  for (Mode mode : kModes) {
    reader.setMemoryMappedIO(mode == Mode::Memory);
    EXPECT_EQ(reader.AdvanceToFirstEvent(at, true), 0);
    EXPECT_EQ(reader.AdvanceToEvent(at, true), 0);
    EXPECT_EQ(reader.GotoEvent(0), 0);
  }
  EXPECT_EQ(at, -4);
}
