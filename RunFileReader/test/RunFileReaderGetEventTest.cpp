// The event get forms: the caller's record views an event only when the
// event lies wholly in the mapping; read mode only positions the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RawRecords/RawEvent.h"
#include "RawRecords/test/support/RunFileBuilder.h"
#include "RunFileReader/RunFileReader.h"
#include "RunFileReader/test/ReaderModes.h"

using runfilereader::RunFileReader;

namespace {

const std::vector<uint32_t> kSizes = {20, 30, 40};

enum class Form { First, Next, Previous, Bounded, Nth };
// Intact: whole files. SizePastEnd: event k of a run file claims more words
// than the file holds. HeaderCut: an event file ends 4 words into event k.
enum class Damage { Intact, SizePastEnd, HeaderCut };

struct Case {
  const char* name;
  Form form;
  Damage damage;
  std::size_t event;  // the event the form lands on
  int memory;         // expected results per mode
  int read;
};

const Case kCases[] = {
    {"first", Form::First, Damage::Intact, 0, 1, 1},
    {"next", Form::Next, Damage::Intact, 2, 1, 1},
    {"previous", Form::Previous, Damage::Intact, 2, 1, 0},
    {"bounded", Form::Bounded, Damage::Intact, 2, 1, 1},
    {"nth", Form::Nth, Damage::Intact, 2, 1, 1},
    {"first size past end", Form::First, Damage::SizePastEnd, 0, 0, 1},
    {"next size past end", Form::Next, Damage::SizePastEnd, 2, 0, 1},
    {"previous size past end", Form::Previous, Damage::SizePastEnd, 2, 0, 0},
    {"bounded size past end", Form::Bounded, Damage::SizePastEnd, 2, 0, 1},
    {"nth size past end", Form::Nth, Damage::SizePastEnd, 2, 0, 1},
    {"first header cut", Form::First, Damage::HeaderCut, 0, 0, 1},
    {"next header cut", Form::Next, Damage::HeaderCut, 2, 0, 1},
    {"bounded header cut", Form::Bounded, Damage::HeaderCut, 2, 0, 1},
    // The index ends before an event whose header is cut: nothing to go to.
    {"nth header cut", Form::Nth, Damage::HeaderCut, 2, 0, 0},
};

rawtest::FileLayout layoutFor(const Case& c) {
  if (c.damage == Damage::HeaderCut) {
    rawtest::FileLayout layout = rawtest::eventFile(kSizes);
    layout.words.resize(layout.events[c.event] / 4 + 4);
    return layout;
  }
  // Previous steps back from the run tail, so it needs a run file.
  rawtest::FileLayout layout = c.form == Form::Previous || c.damage == Damage::SizePastEnd ? rawtest::runFile(kSizes)
                                                                                           : rawtest::eventFile(kSizes);
  if (c.damage == Damage::SizePastEnd) layout.words[layout.events[c.event] / 4 + 1] += 1000;
  return layout;
}

// Moves the reader to just before the case's event and calls the form.
int land(RunFileReader& reader, const Case& c, rawrecords::RawEvent& event) {
  off_t at;
  switch (c.form) {
    case Form::First:
      return reader.getFirstEvent(event);
    case Form::Next:
      EXPECT_EQ(reader.AdvanceToFirstEvent(at, false), 1);
      for (std::size_t i = 1; i < c.event; ++i) EXPECT_EQ(reader.AdvanceToNextEvent(at, false), 1);
      return reader.getNextEvent(event);
    case Form::Previous:
      EXPECT_EQ(reader.AdvanceToRunTail(at), 1);
      return reader.getPreviousEvent(event);
    case Form::Bounded:
      for (std::size_t i = 0; i < c.event; ++i) EXPECT_EQ(reader.AdvanceToEvent(at, true), 1);
      return reader.getEvent(event);
    case Form::Nth:
      return reader.getEvent(event, static_cast<int>(c.event));
  }
  return -2;
}

}  // namespace

TEST(RunFileReaderGetEvent, FormsInBothModes) {
  quortest::TempDir dir;
  for (const Case& c : kCases) {
    const rawtest::FileLayout layout = layoutFor(c);
    const std::string path = rawtest::writeFile(dir, "file", layout.words);
    for (Mode mode : {Mode::Memory, Mode::Read}) {
      SCOPED_TRACE(std::string(c.name) + ", " + modeName(mode));
      RunFileReader reader;
      ASSERT_GT(openIn(reader, mode, path), 0);
      rawrecords::RawEvent event(64, 1);
      const void* own = event.getBuffer();
      const int expected = mode == Mode::Memory ? c.memory : c.read;
      EXPECT_EQ(land(reader, c, event), expected);
      if (mode == Mode::Memory && expected == 1) {
        EXPECT_EQ(event.getBuffer(), reader.getFileStart8() + layout.events[c.event]);
        EXPECT_EQ(event.getEventSize(), kSizes[c.event]);
      } else {
        EXPECT_EQ(event.getBuffer(), own);  // untouched
        EXPECT_EQ(event.getEventSize(), 9u);
      }
      reader.close();
    }
  }
}
