/*
 * Checks RawTrigger, a 20-word record with five sub-record views laid on one buffer. In order they
 * are the header (6 words), time (5), timing marker (4), range (1) and mask (4). A trigger either
 * owns its words or views a caller's. Its version is the header's, and with version −1 it holds
 * one word and no views until a read teaches it the version. The file covers construction,
 * repointing, reset, reads from memory and from a pipe descriptor, copying, assignment and print
 * framing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "PipeFixture.h"
#include "RawRecords/RawTrigger.h"
#include "RecordWords.h"

using namespace rawrecords;

namespace {

typedef std::vector<uint32_t> Words;

// The 20 words of a trigger of `version`: the header's word 0, then 0x100 + i.
Words triggerWords(uint32_t word0) {
  // Words 1 to 19 hold 0x101 to 0x113, so every word is distinct and a misplaced copy shows. Word
  // 19 is the mask's prescale word, which is why it reads 0x113.
  Words words(20);
  words[0] = word0;
  for (uint32_t i = 1; i < 20; ++i) words[i] = 0x100 + i;
  return words;
}

// The addresses the five views use, in layout order.
std::vector<const void*> viewAddresses(const RawTrigger& t) {
  return {t.getTriggerHeader()->getBuffer(), t.getTriggerTime()->getBuffer(), t.getTriggerTimingMarker()->getBuffer(),
          t.getTriggerRange()->getBuffer(), t.getTriggerMask()->getBuffer()};
}

std::vector<const void*> expectedAddresses(const void* start) {
  const uint32_t* w = static_cast<const uint32_t*>(start);
  // The offsets 0, 6, 11, 15 and 16 are the running sums of the sub-record sizes 6, 5, 4, 1 and 4.
  return {w, w + 6, w + 11, w + 15, w + 16};
}

// These are the addresses of the view objects themselves, used to check that repointing and reset
// move the same objects instead of making new ones.
std::vector<const void*> viewObjects(const RawTrigger& t) {
  return {t.getTriggerHeader(), t.getTriggerTime(), t.getTriggerTimingMarker(), t.getTriggerRange(),
          t.getTriggerMask()};
}

}  // namespace

TEST(Trigger, FreshTriggersOfEveryVersion) {
  for (version_t v = 0; v <= 2; ++v) {
    SCOPED_TRACE(v);
    RawTrigger trigger(v);
    EXPECT_EQ(trigger.sizeofdata(), 20u);
    Words expected(20, 0);
    expected[0] = 0xAAAA0000u + v;
    EXPECT_EQ(recordWords(trigger), expected);
    EXPECT_TRUE(trigger.isInternalBuffer());
    EXPECT_EQ(trigger.getTriggerHeader()->getDelimiter(), 0xAAAAu);
    EXPECT_EQ(trigger.getTriggerHeader()->getVersion(), static_cast<uint32_t>(v));
    EXPECT_EQ(viewAddresses(trigger), expectedAddresses(trigger.getBuffer()));
  }
}

TEST(Trigger, VersionsOutsideZeroToTwoAreRefused) {
  for (version_t v : {3, -2}) {
    SCOPED_TRACE(v);
    expectThrowsWith([v] { RawTrigger trigger(v); },
                     "The version is " + std::to_string(v) + ". Whereas the maximum version allowed is 2");
  }
  Words words = triggerWords(0xAAAA0003);
  expectThrowsWith([&words] { RawTrigger view(words.data(), -1); },
                   "The version is 3. Whereas the maximum version allowed is 2");
}

TEST(Trigger, ViewLearnsItsVersionAndLaysViewsOnTheCallersWords) {
  Words words = triggerWords(0xAAAA0001);
  const Words before = words;
  // A −1 view reads version 1 from word 0, does not take ownership, and leaves the caller's words
  // unchanged.
  RawTrigger view(words.data(), -1);
  EXPECT_EQ(view.getTriggerHeader()->getVersion(), 1u);
  EXPECT_EQ(RawTrigger::figureOutTheVersionStatic(words.data()), 1);
  EXPECT_EQ(view.getBuffer(), static_cast<void*>(words.data()));
  EXPECT_FALSE(view.isInternalBuffer());
  EXPECT_EQ(viewAddresses(view), expectedAddresses(words.data()));
  EXPECT_EQ(words, before);
}

TEST(Trigger, RepointingMovesTheSameViewObjects) {
  Words first = triggerWords(0xAAAA0000);
  Words second = triggerWords(0xAAAA0000);
  second[2] = 77;
  RawTrigger view(first.data(), 0);
  const std::vector<const void*> objects = viewObjects(view);
  // Repointing moves the existing views onto the second array, so word 2 now reads 77, and the
  // first array is untouched.
  EXPECT_TRUE(view.setBufferSource(second.data()));
  EXPECT_EQ(viewObjects(view), objects);
  EXPECT_EQ(viewAddresses(view), expectedAddresses(second.data()));
  EXPECT_EQ(view.getTriggerHeader()->getTriggerNumberLow(), 77u);
  EXPECT_EQ(first, triggerWords(0xAAAA0000));

  // Back to its own words: a trigger that began as a view gets them now.
  view.reset();
  EXPECT_TRUE(view.isInternalBuffer());
  EXPECT_EQ(viewObjects(view), objects);
  EXPECT_EQ(viewAddresses(view), expectedAddresses(view.getBuffer()));
  // After reset all 20 words are zero, word 0 included, unlike a fresh trigger whose word 0
  // carries the delimiter and the version.
  EXPECT_EQ(recordWords(view), Words(20, 0));
}

TEST(Trigger, UnknownVersionHasNoViewsUntilItLearns) {
  // An unknown version holds one zero word and null views, and print reports only that the version
  // is unknown.
  RawTrigger trigger(-1);
  EXPECT_EQ(recordWords(trigger), Words{0});
  EXPECT_EQ(trigger.getTriggerHeader(), nullptr);
  EXPECT_EQ(trigger.getTriggerMask(), nullptr);
  std::string text;
  trigger.print(text);
  EXPECT_EQ(text, "RawRecord is of unknown version\n");

  RawTrigger copy(trigger);  // holds a one-word buffer with no room reserved
  const Words source = triggerWords(0xAAAA0002);
  for (RawTrigger* t : {&trigger, &copy}) {
    // Each read learns version 2, takes its own 20 words and returns a pointer just past them in
    // the source.
    EXPECT_EQ(t->readData(static_cast<const void*>(source.data())), static_cast<const void*>(source.data() + 20));
    EXPECT_EQ(t->getTriggerHeader()->getVersion(), 2u);
    EXPECT_TRUE(t->isInternalBuffer());
    EXPECT_EQ(recordWords(*t), source);
    EXPECT_EQ(viewAddresses(*t), expectedAddresses(t->getBuffer()));
    EXPECT_EQ(t->getTriggerMask()->getPrescale(), 0x113u);
  }
}

TEST(Trigger, ReadDataFromMemoryCopiesTwentyWordsIntoTheWordsInUse) {
  const Words source = triggerWords(0xAAAA0000);
  Words caller(21, 0x5A5A5A5A);
  caller[0] = 0xAAAA0000;
  // A view over 21 words takes exactly 20 on a read, into the same memory. The guard at word 20
  // survives, and the buffer pointer is not replaced.
  RawTrigger view(caller.data(), 0);
  view.readData(static_cast<const void*>(source.data()));
  EXPECT_EQ(Words(caller.begin(), caller.begin() + 20), source);
  EXPECT_EQ(caller[20], 0x5A5A5A5Au);
  EXPECT_EQ(view.getBuffer(), static_cast<void*>(caller.data()));
}

TEST(Trigger, TriggerStartIsTheMarkersBaseClock) {
  RawTrigger trigger(0);
  // The start goes into the timing marker. Word 11 takes the low 32 bits and the low 24 bits of
  // word 12 take the next 24. So 0x00ABCDEF01234567 becomes 0x01234567 and 0xABCDEF.
  EXPECT_TRUE(trigger.setTriggerStart(0x00ABCDEF01234567ull));
  const Words words = recordWords(trigger);
  EXPECT_EQ(words[11], 0x01234567u);
  EXPECT_EQ(words[12] & 0x00FFFFFF, 0x00ABCDEFu);
  EXPECT_EQ(trigger.getTriggerStart(), 0x00ABCDEF01234567ull);
}

TEST(Trigger, CopyInSettersWriteEachSubRecordAtItsPlace) {
  RawTrigger trigger(0);
  RawTriggerHeader header(2);
  header.setTriggerNumber(0x55);
  RawTriggerTime time(0);
  time.setTriggerTimeStamp_sec(1000);
  RawTriggerTimingMarker marker(0);
  marker.setTriggerStart_833kHz(9);
  RawTriggerRange range(0);
  range.setTriggerLength(7);
  const uint32_t maskWords[] = {0x80000001, 0, 0, 0};
  RawTriggerMask mask(maskWords, 0);

  EXPECT_TRUE(trigger.setTriggerHeader(header));
  EXPECT_TRUE(trigger.setTriggerTime(time));
  EXPECT_TRUE(trigger.setTriggerTimingMarker(marker));
  EXPECT_TRUE(trigger.setTriggerRange(range));
  EXPECT_TRUE(trigger.setTriggerMask(mask));

  // Each setter copies a sub-record's words to its offset. The time's seconds land at 6 + 2 = 8,
  // the marker's 833 kHz start at 11 + 2 = 13, the range at 15 and the mask at 16.
  Words expected(20, 0);
  expected[0] = 0xAAAA0002;  // the header's words, version included
  expected[2] = 0x55;
  expected[8] = 1000;
  expected[13] = 9;
  expected[15] = 7;
  expected[16] = 0x80000001;
  EXPECT_EQ(recordWords(trigger), expected);
}

TEST(Trigger, DeepCopyHasItsOwnViews) {
  RawTrigger source(1);
  source.getTriggerHeader()->setTriggerNumber(3);
  // A copy of an owning trigger gets its own 20 words and its own views, so writing the copy's
  // number or prescale leaves the source unchanged.
  RawTrigger copy(source);
  EXPECT_TRUE(copy.isInternalBuffer());
  EXPECT_NE(copy.getBuffer(), source.getBuffer());
  EXPECT_EQ(viewAddresses(copy), expectedAddresses(copy.getBuffer()));
  copy.getTriggerHeader()->setTriggerNumber(4);
  copy.getTriggerMask()->setPrescale(9);
  EXPECT_EQ(source.getTriggerHeader()->getTriggerNumber(), 3u);
  EXPECT_EQ(source.getTriggerMask()->getPrescale(), 0u);
  EXPECT_EQ(copy.getTriggerHeader()->getVersion(), 1u);

  Words words = triggerWords(0xAAAA0002);
  RawTrigger view(words.data(), -1);
  // A copy of a view shares the caller's words but builds its own view objects.
  RawTrigger viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), static_cast<void*>(words.data()));
  EXPECT_EQ(viewAddresses(viewCopy), expectedAddresses(words.data()));
  EXPECT_NE(viewCopy.getTriggerHeader(), view.getTriggerHeader());
}

TEST(Trigger, AssignmentGivesWhatCopyConstructionGives) {
  RawTrigger target(0);
  {
    auto source = std::make_unique<RawTrigger>(2);
    source->getTriggerHeader()->setTriggerNumber(0x123456789Aull);
    // Assignment gives the same words with separate views. These must still work after the source
    // is destroyed at the end of the block.
    target = *source;
    EXPECT_EQ(recordWords(target), recordWords(*source));
    EXPECT_NE(target.getTriggerHeader(), source->getTriggerHeader());
  }  // the source and its views are gone; the target must not use them
  EXPECT_TRUE(target.isInternalBuffer());
  EXPECT_EQ(viewAddresses(target), expectedAddresses(target.getBuffer()));
  EXPECT_EQ(target.getTriggerHeader()->getTriggerNumber(), 0x123456789Aull);
  EXPECT_EQ(target.getTriggerHeader()->getVersion(), 2u);

  Words words = triggerWords(0xAAAA0001);
  {
    RawTrigger view(words.data(), -1);
    // Assigning from a view makes the target a view of the caller's words, which outlive the
    // source.
    target = view;
  }
  EXPECT_EQ(target.getBuffer(), static_cast<void*>(words.data()));
  EXPECT_EQ(viewAddresses(target), expectedAddresses(words.data()));
  EXPECT_EQ(target.getTriggerHeader()->getVersion(), 1u);

  const std::vector<const void*> objects = viewObjects(target);
  RawTrigger& same = target;
  // Self-assignment keeps the same view objects on the same words.
  target = same;
  EXPECT_EQ(viewObjects(target), objects);
  EXPECT_EQ(viewAddresses(target), expectedAddresses(words.data()));

  // Assigning an unknown-version trigger leaves the target with one zero word and no views.
  target = RawTrigger(-1);
  EXPECT_EQ(target.getTriggerHeader(), nullptr);
  EXPECT_EQ(recordWords(target), Words{0});
}

TEST(Trigger, PrintFramesTheFiveSubRecordPrints) {
  RawTrigger trigger(0);
  std::string text;
  trigger.print(text);
  std::string parts;
  for (const RawDAQData* sub : std::vector<const RawDAQData*>{trigger.getTriggerHeader(), trigger.getTriggerTime(),
                                                              trigger.getTriggerTimingMarker(),
                                                              trigger.getTriggerRange(), trigger.getTriggerMask()}) {
    std::string one;
    sub->print(one);
    parts += one;
  }
  // The five sub-record prints sit between two lines that give the version and the size in words.
  EXPECT_EQ(text, "---RawTrigger version 0... Size=20\n" + parts + "---END OF RawTrigger version 0... Size=20\n");
}

// ---- reading from a descriptor ---------------------------------------------

namespace {

// Takes the first n bytes of the words' memory, so a payload can be cut short or made longer than
// one trigger.
std::vector<uint8_t> bytesOf(const Words& words, std::size_t n) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(words.data());
  return std::vector<uint8_t>(p, p + n);
}

}  // namespace

TEST(Trigger, DescriptorReadTakesExactlyOneWholeTrigger) {
  struct Case {
    const char* name;
    uint32_t word0;
    std::size_t bytes;
    readDataStatus status;
  };
  const Case cases[] = {
      {"80 valid bytes", 0xAAAA0000, 80, rds_complete},
      {"79 bytes", 0xAAAA0000, 79, rds_error},
      {"84 bytes", 0xAAAA0000, 84, rds_error},
      {"wrong delimiter", 0xAAAB0000, 80, rds_error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words payload = triggerWords(c.word0);
    payload.push_back(0xEEEEEEEE);
    RawTrigger trigger(0);
    const void* own = trigger.getBuffer();
    PipeFixture pipe;
    const std::vector<uint8_t> bytes = bytesOf(payload, c.bytes);
    ASSERT_TRUE(pipe.writeNow(bytes.data(), bytes.size()));
    EXPECT_EQ(trigger.readData(pipe.readFd()), c.status);
    EXPECT_EQ(trigger.getBuffer(), own);
    EXPECT_EQ(trigger.sizeofdata(), 20u);
    if (c.status == rds_complete) {
      EXPECT_EQ(recordWords(trigger), triggerWords(c.word0));
      EXPECT_EQ(viewAddresses(trigger), expectedAddresses(own));
    }
  }
}

TEST(Trigger, DescriptorReadRefusesBadDescriptors) {
  RawTrigger known(0);
  RawTrigger unknown(-1);
  // The −1 descriptor fails whether or not the version is known.
  EXPECT_EQ(known.readData(-1), rds_error);
  EXPECT_EQ(unknown.readData(-1), rds_error);

  PipeFixture ended;
  // With the write end closed and nothing written, the read meets end of file, which is an error,
  // and an unknown trigger learns nothing.
  ended.closeWrite();
  EXPECT_EQ(known.readData(ended.readFd()), rds_error);
  EXPECT_EQ(unknown.readData(ended.readFd()), rds_error);
  EXPECT_EQ(unknown.getTriggerHeader(), nullptr);

  int fds[2];
  // Both ends are closed before reading, so fds[0] is a closed descriptor.
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[1]);
  ::close(fds[0]);
  EXPECT_EQ(known.readData(fds[0]), rds_error);
}

TEST(Trigger, UnknownVersionDescriptorReadLearnsTheVersion) {
  {
    RawTrigger trigger(-1);
    PipeFixture pipe;
    const Words words = triggerWords(0xAAAA0002);
    ASSERT_TRUE(pipe.writeNow(words.data(), 80));
    // A −1 trigger reading 80 bytes learns version 2 and lays its views on its own 20 words.
    EXPECT_EQ(trigger.readData(pipe.readFd()), rds_complete);
    ASSERT_NE(trigger.getTriggerHeader(), nullptr);
    EXPECT_EQ(trigger.getTriggerHeader()->getVersion(), 2u);
    EXPECT_EQ(recordWords(trigger), words);
    EXPECT_EQ(viewAddresses(trigger), expectedAddresses(trigger.getBuffer()));
  }
  {
    // A short read is an error, yet the version and the views stay learnt.
    RawTrigger trigger(-1);
    PipeFixture pipe;
    const Words words = triggerWords(0xAAAA0001);
    ASSERT_TRUE(pipe.writeNow(words.data(), 79));
    EXPECT_EQ(trigger.readData(pipe.readFd()), rds_error);
    ASSERT_NE(trigger.getTriggerHeader(), nullptr);
    EXPECT_EQ(trigger.getTriggerHeader()->getVersion(), 1u);
    EXPECT_EQ(trigger.sizeofdata(), 20u);
  }
  {
    RawTrigger trigger(-1);
    PipeFixture pipe;
    const Words words = triggerWords(0xAAAA0003);
    ASSERT_TRUE(pipe.writeNow(words.data(), 80));
    // Version 3 in word 0 makes the read throw instead of returning an error, and no views are
    // made.
    expectThrowsWith([&] { trigger.readData(pipe.readFd()); },
                     "The version is 3. Whereas the maximum version allowed is 2");
    EXPECT_EQ(trigger.getTriggerHeader(), nullptr);
  }
}

TEST(Trigger, DescriptorReadIntoAViewNeverWritesPastTheTrigger) {
  const uint32_t kGuard = 0xDEADBEEF;
  const std::size_t kAt = 8;  // the trigger follows an 8-word event header
  for (std::size_t bytes : {80u, 84u, 512u}) {
    SCOPED_TRACE(bytes);
    // The event is 8 guard words, then the 20-word trigger, then 120 guard words.
    Words event(kAt + 20 + 120, kGuard);
    const Words old = triggerWords(0xAAAA0000);
    std::copy(old.begin(), old.end(), event.begin() + kAt);
    RawTrigger view(event.data() + kAt, -1);

    Words payload(128, 0x0BADF00D);
    const Words fresh = triggerWords(0xAAAA0001);
    std::copy(fresh.begin(), fresh.end(), payload.begin());
    PipeFixture pipe;
    ASSERT_TRUE(pipe.writeNow(payload.data(), bytes));
    // Reads of 84 and 512 bytes are errors, yet the checks below show the trigger's 20 words hold
    // the fresh trigger in every case. The guards on both sides must stay untouched.
    EXPECT_EQ(view.readData(pipe.readFd()), bytes == 80 ? rds_complete : rds_error);

    EXPECT_EQ(Words(event.begin(), event.begin() + kAt), Words(kAt, kGuard));
    EXPECT_EQ(Words(event.begin() + kAt, event.begin() + kAt + 20), fresh);
    EXPECT_EQ(Words(event.begin() + kAt + 20, event.end()), Words(120, kGuard));
  }
}
