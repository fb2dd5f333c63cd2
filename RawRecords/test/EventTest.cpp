/*
 * Tests how RawEvent lays out and walks its words: an 8-word header, an optional 20-word trigger
 * from word 8, data blocks, and on close a 4-word tail and a CRC word. Builder events own their
 * buffer and grow it, while views point at words held by the caller. Both kinds must find their
 * trigger, tail and blocks by the version's rule: for version 0 by probing the words, for version
 * 1 by the header's flag bits. Every walk must stay inside the event size, and copy, assignment,
 * readData and setBufferSource must rebuild those views on the new words.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EventFixture.h"
#include "ExceptionText.h"
#include "RawRecords/QuorCheckSum.h"
#include "RawRecords/RawEvent.h"
#include "RecordWords.h"

using namespace rawrecords;
using eventfixture::dataBlockWords;
using eventfixture::eventWords;
using eventfixture::exactWords;
using eventfixture::ExactWords;
using eventfixture::makeTrigger;
using eventfixture::Words;

namespace {

// Copies `n` words starting at word `from` of a raw buffer, so a slice can be compared as a whole.
Words wordsAt(const void* at, uint32_t from, uint32_t n) {
  const uint32_t* w = static_cast<const uint32_t*>(at) + from;
  return Words(w, w + n);
}

// Points at word `i` of a record's buffer, for checking where a sub-record view sits.
const uint32_t* word(const RawDAQData& record, uint32_t i) {
  return static_cast<const uint32_t*>(record.getBuffer()) + i;
}

// Computes the CRC of the first `n` words with the shared QuorCheckSum instance, to compare with
// the checksum word that close(true) writes.
uint32_t crcOf(const Words& words, uint32_t n) {
  Words copy(words.begin(), words.begin() + n);
  return QuorCheckSum::getInstance()->processCRC(copy.data(), n);
}

// The 20 words of a version-2 trigger with number 5.
Words triggerWords() {
  std::unique_ptr<RawTrigger> trigger = makeTrigger(2, 5, 5000);
  return recordWords(*trigger);
}

}  // namespace

TEST(Event, FreshEventIsHeaderAndReservedWord) {
  for (version_t v : {0, 1}) {
    SCOPED_TRACE(v);
    RawEvent event(DEFAULT_EVENT_SIZE, v);
    // A fresh event is the header (marker, size 9, version, five zero words) plus one reserved
    // zero word, so its size is 9.
    EXPECT_EQ(recordWords(event), (Words{0xB3C7B3C7, 9, static_cast<uint32_t>(v), 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(event.getTrigger(), nullptr);
    EXPECT_EQ(event.getDataBlockNumber(), 0u);
    // The header view sits at word 0 of the event's own buffer.
    EXPECT_EQ(event.getHeader()->getBuffer(), event.getBuffer());
    EXPECT_FALSE(event.setFloatingDataBlock(0));
  }
  // A small reservation behaves like a large one.
  RawEvent small(1, 1);
  // A one-word reservation still gives the full nine words, so the buffer grows as needed.
  EXPECT_EQ(recordWords(small), (Words{0xB3C7B3C7, 9, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(small.getTrigger(), nullptr);
  expectThrowsWith([] { RawEvent e(DEFAULT_EVENT_SIZE, 2); },
                   "virtual bool rawrecords::RawEventHeader::setFunctionPointers()");
}

TEST(Event, BuildSequenceWordForWord) {
  const Words trigger = triggerWords();
  const Words block = dataBlockWords(10, true, 0x100);
  for (version_t v : {0, 1}) {
    SCOPED_TRACE(v);
    RawEvent event(DEFAULT_EVENT_SIZE, v);
    event.setEventNumber(41);
    ASSERT_TRUE(event.setTrigger(trigger.data()));
    // The trigger is copied in at word 8 in front of the reserved word: 8 + 20 + 1 = 29.
    EXPECT_EQ(event.getEventSize(), 29u);
    if (v == 1) {
      EXPECT_EQ(event.getHeader()->getTriggerFilled(), 1u);
    }
    EXPECT_EQ(wordsAt(event.getBuffer(), 8, 20), trigger);
    ASSERT_NE(event.getTrigger(), nullptr);
    EXPECT_EQ(event.getTrigger()->getBuffer(), word(event, 8));

    ASSERT_TRUE(event.addDataBlock(block.data()));
    EXPECT_EQ(wordsAt(event.getBuffer(), 28, 10), block);
    // The block goes where the reserved word stood, at word 28, and the reserved word moves behind
    // it: 29 + 10 = 39.
    EXPECT_EQ(event.getEventSize(), 39u);
    EXPECT_EQ(event.getDataBlockNumber(), 1u);
    EXPECT_TRUE(event.getMonteCarloFlag());

    RawEvent open(event);  // for close(false) below
    ASSERT_TRUE(event.close(true));
    const Words closed = recordWords(event);
    ASSERT_EQ(closed.size(), 43u);
    // close(true) turns the reserved word into the tail at words 38 to 41 (event number 41, size
    // 43) and appends the CRC word 42, giving 38 + 4 + 1 = 43.
    EXPECT_EQ(wordsAt(closed.data(), 38, 4), (Words{0xEEEE0000, 41, 43, 0x3C7B3C7B}));
    EXPECT_EQ(closed[42], crcOf(closed, 42));
    EXPECT_TRUE(event.isCRCCalculationUsed());
    if (v == 1) {
      EXPECT_EQ(event.getHeader()->getTailFilled(), 1u);
    }
    ASSERT_NE(event.getTail(), nullptr);
    EXPECT_EQ(event.getTail()->getBuffer(), word(event, 38));
    // A correctly closed event checks to 0. Flipping one bit in the header, trigger, block or CRC
    // word must give a non-zero result.
    EXPECT_EQ(event.calculateCheckSum(0), 0u);
    for (uint32_t i : {0u, 8u, 30u, 42u}) {
      Words changed = closed;
      changed[i] ^= 0x00100000;
      const RawEvent view(changed.data(), v);
      EXPECT_NE(view.calculateCheckSum(0), 0u) << "word " << i;
    }

    // `open` was copied before the close, so close(false) acts on its own words: it writes the
    // same tail but leaves a zero in place of the CRC.
    open.close(false);
    EXPECT_EQ(open.getEventSize(), 43u);
    EXPECT_EQ(*word(open, 42), 0u);
    EXPECT_FALSE(open.isCRCCalculationUsed());

    // nextEvent drops the blocks and tail back to header, trigger and reserved word (size 29),
    // adds one to the event number and clears TailFilled.
    ASSERT_TRUE(event.nextEvent());
    EXPECT_EQ(event.getEventSize(), 29u);
    EXPECT_EQ(event.getDataBlockNumber(), 0u);
    EXPECT_EQ(event.getEventNumber(), 42u);
    if (v == 1) {
      EXPECT_EQ(event.getHeader()->getTailFilled(), 0u);
    }
    EXPECT_EQ(wordsAt(event.getBuffer(), 8, 20), trigger);
    EXPECT_TRUE(event.isCRCCalculationUsed());  // kept until the builder clears it
  }
}

TEST(Event, CloseTwiceWritesASecondTailOverTheChecksum) {
  RawEvent event(DEFAULT_EVENT_SIZE, 1);
  event.setTrigger(triggerWords().data());
  event.close(true);
  event.close(true);
  // The second close puts a new tail where the checksum word stood: the first close gave 28 + 4 +
  // 1 = 33 words, and the second writes the tail at words 32 to 35 and the CRC at 36, so the size
  // is 37.
  EXPECT_EQ(event.getEventSize(), 37u);
  EXPECT_EQ(wordsAt(event.getBuffer(), 32, 4), (Words{0xEEEE0000, 0, 37, 0x3C7B3C7B}));
  EXPECT_EQ(event.calculateCheckSum(0), 0u);
}

TEST(Event, FirstDataBlockFixesTheMonteCarloFlagAndClosesKeepTheChecksumFlag) {
  RawEvent event(DEFAULT_EVENT_SIZE, 1);
  event.addDataBlock(dataBlockWords(8, true, 1).data());
  event.close(true);
  event.nextEvent();
  // This block is flagged non-Monte-Carlo, yet the flag set by the first block of the earlier
  // event survives nextEvent.
  event.addDataBlock(dataBlockWords(8, false, 2).data());
  EXPECT_TRUE(event.getMonteCarloFlag());  // the first block ever added decides
  event.close(false);
  // close(false) leaves the CRC flag set by the earlier close(true), and only the header setter
  // clears it.
  EXPECT_TRUE(event.isCRCCalculationUsed());
  event.getHeader()->setCRCCalculationUsed(false);
  EXPECT_FALSE(event.isCRCCalculationUsed());
}

TEST(Event, EventWithoutTriggerStartsItsBlocksAtWordEight) {
  const Words blocks[] = {dataBlockWords(7, false, 1), dataBlockWords(9, false, 2)};
  for (version_t v : {0, 1}) {
    SCOPED_TRACE(v);
    const Words stored = eventWords(v, 3, false, {blocks[0], blocks[1]}, true);
    // Without a trigger the first block starts at word 8, so block 1 starts at 8 + 7 = 15.
    EXPECT_EQ(wordsAt(stored.data(), 8, 7), blocks[0]);
    ExactWords exact = exactWords(stored);
    RawEvent view(exact.data(), v);
    EXPECT_EQ(view.getTrigger(), nullptr);
    ASSERT_TRUE(view.setFloatingDataBlock(1));
    EXPECT_EQ(view.getFloatingDataBlock()->getBuffer(), exact.data() + 15);
    EXPECT_EQ(view.calculateCheckSum(0), 0u);
    // Re-pointed with a header view in place: still no trigger.
    view.setBufferSource(exact.data());
    EXPECT_EQ(view.getTrigger(), nullptr);
    ASSERT_TRUE(view.setFloatingDataBlock(0));
    EXPECT_EQ(view.getFloatingDataBlock()->getBuffer(), exact.data() + 8);
  }
  // A builder without trigger whose own buffer moves gets no trigger.
  RawEvent builder(9, 1);
  // The builder starts with a nine-word reservation and grows while taking twenty 50-word blocks.
  // Its block walk must follow the moved buffer: block 19 starts at 8 + 19 * 50 = 958.
  for (int i = 0; i < 20; ++i) builder.addDataBlock(dataBlockWords(50, false, i).data());
  EXPECT_EQ(builder.getTrigger(), nullptr);
  EXPECT_TRUE(builder.setFloatingDataBlock(19));
  EXPECT_EQ(builder.getFloatingDataBlock()->getBuffer(), word(builder, 8 + 19 * 50));
}

TEST(Event, ViewsFindTriggerAndTailByTheirVersionsRule) {
  const Words closed = eventWords(1, 7, true, {dataBlockWords(10, false, 1)}, true);
  ExactWords exact = exactWords(closed);
  struct Case {
    const char* name;
    version_t version;
    uint32_t word7;
    uint32_t word8;
    bool trigger;
    bool tail;
  };
  // Word 7 carries the version-1 flags. Clearing 0x18000000 removes both flags, while clearing
  // only 0x08000000 keeps the trigger, so that bit governs the tail.
  const uint32_t flags = closed[7];
  const Case cases[] = {
      {"v0 probes find both, whatever the flags", 0, flags & ~0x18000000u, closed[8], true, true},
      {"v0 without delimiter finds neither", 0, flags, 0x12340002, false, false},
      {"v0 refused trigger version finds neither", 0, flags, 0xAAAA0007, false, false},
      {"v1 with both flags", 1, flags, closed[8], true, true},
      {"v1 with flags 0 finds neither", 1, flags & ~0x18000000u, closed[8], false, false},
      {"v1 trigger flag only", 1, flags & ~0x08000000u, closed[8], true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same buffer is edited for each case, so each case first writes both probed words.
    exact.data()[7] = c.word7;
    exact.data()[8] = c.word8;
    for (int round = 0; round < 2; ++round) {  // fresh, then re-pointed with a header view
      RawEvent view(exact.data(), c.version);
      if (round == 1) view.setBufferSource(exact.data());
      EXPECT_EQ(view.getTrigger() != nullptr, c.trigger);
      if (c.trigger) {
        EXPECT_EQ(view.getTrigger()->getBuffer(), exact.data() + 8);
      }
      RawEventTail* tail = view.getTail();
      EXPECT_EQ(tail != nullptr, c.tail);
      if (tail) {
        EXPECT_EQ(tail->getBuffer(), exact.data() + 38);
      }
      // getVersion reports 1 for every case, also for views made with version 0.
      EXPECT_EQ(view.getVersion(), 1u);
    }
  }
}

// A trigger version the trigger record refuses gives no trigger view, however
// the event comes to those words: a view made there, a view re-pointed there
// from an event with a trigger, a copy, an assignment, a read into the own
// buffer. None of them throws; a good trigger is found again afterwards.
TEST(Event, RefusedTriggerVersionGivesNoTriggerViewWhereverTheEventLooks) {
  for (version_t v : {0, 1}) {
    SCOPED_TRACE(v);
    const Words good = eventWords(v, 1, true, {dataBlockWords(10, false, 1)}, true);
    Words damaged = eventWords(v, 2, true, {dataBlockWords(10, false, 2)}, true);
    // The low 12 bits of word 8 are replaced by 65, a trigger version the trigger record refuses.
    damaged[8] = (damaged[8] & ~0xFFFu) | 65;

    RawEvent reused(good.data(), v);
    ASSERT_NE(reused.getTrigger(), nullptr);
    ASSERT_NO_THROW(reused.setBufferSource(damaged.data()));
    EXPECT_EQ(reused.getTrigger(), nullptr);

    std::unique_ptr<RawEvent> fresh;
    ASSERT_NO_THROW(fresh.reset(new RawEvent(damaged.data(), v)));
    EXPECT_EQ(fresh->getTrigger(), nullptr);
    std::unique_ptr<RawEvent> copy;
    ASSERT_NO_THROW(copy.reset(new RawEvent(reused)));
    EXPECT_EQ(copy->getTrigger(), nullptr);
    RawEvent target(DEFAULT_EVENT_SIZE, 1);
    target.setTrigger(*makeTrigger(2, 1, 1000));
    // Assigning the damaged view must drop the trigger view that `target` held before.
    ASSERT_NO_THROW(target = reused);
    EXPECT_EQ(target.getTrigger(), nullptr);

    RawEvent builder(DEFAULT_EVENT_SIZE, v);
    builder.readData(good.data());
    ASSERT_NE(builder.getTrigger(), nullptr);
    ASSERT_NO_THROW(builder.readData(damaged.data()));
    EXPECT_EQ(builder.getTrigger(), nullptr);

    // After the damaged words, re-pointing at good words must build a trigger view again at word
    // 8.
    reused.setBufferSource(good.data());
    ASSERT_NE(reused.getTrigger(), nullptr);
    EXPECT_EQ(reused.getTrigger()->getBuffer(), good.data() + 8);
  }
}

TEST(Event, UnknownVersionIsLearntOnceFromTheFirstHeader) {
  const Words v1 = eventWords(1, 1, true, {}, true);
  Words v0 = eventWords(0, 1, true, {}, true);
  // With -1 the version is learnt from the first header (1) and kept from then on.
  RawEvent view(v1.data(), -1);
  ASSERT_NE(view.getTrigger(), nullptr);
  ASSERT_NE(view.getTail(), nullptr);
  view.setBufferSource(v0.data());  // keeps version 1: flags 0, no views
  EXPECT_EQ(view.getTrigger(), nullptr);
  RawEvent learner(DEFAULT_EVENT_SIZE, -1);
  // Before it has learnt a version, a builder holds a single zero word and refuses size queries.
  EXPECT_EQ(recordWords(learner), Words{0});
  expectThrowsWith([&] { learner.getEventSize(); }, "has not learnt its version");
  learner.readData(v1.data());
  EXPECT_EQ(recordWords(learner), v1);
  ASSERT_NE(learner.getTrigger(), nullptr);
  EXPECT_EQ(learner.getTrigger()->getBuffer(), word(learner, 8));
  // Word 2 holds the version, so 5 is an event version nobody accepts.
  v0[2] = 5;
  expectThrowsWith([&] { RawEvent e(v0.data(), -1); }, "virtual bool rawrecords::RawEvent::setFunctionPointers()");
}

TEST(Event, WalkStaysInsideADamagedEvent) {
  const Words good = eventWords(
      1, 9, true, {dataBlockWords(10, false, 1), dataBlockWords(6, false, 2), dataBlockWords(8, false, 3)}, true);
  struct Case {
    const char* name;
    uint32_t at;
    uint32_t value;
    uint32_t reachable;  // blocks 0..reachable-1 are found
  };
  // Word 1 of each block is its size (words 29, 39 and 45), and word 1 of the event is the event
  // size. A walk must stop at the first block that overruns the event or is shorter than its own
  // header.
  const Case cases[] = {
      {"intact", 0, good[0], 3},
      {"first block longer than the event", 29, 0xFFFFFFF0, 0},
      {"first block shorter than its header", 29, 4, 0},
      {"second block size zero", 39, 0, 1},
      {"third block past the end", 45, 100, 2},
      {"block count above the blocks", 7, (good[7] & 0xFFFF0000u) | 9, 3},
      {"event size cuts the trigger", 1, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words damaged = good;
    damaged[c.at] = c.value;
    // The buffer is cut to the claimed event size when that is smaller, so any read past the claim
    // would leave the words held. In the case that sets word 1 to 20, only 20 words remain.
    const uint32_t held = std::min<uint32_t>(damaged[1], damaged.size());
    damaged.resize(held);
    ExactWords exact = exactWords(damaged);
    RawEvent view(exact.data(), 1);
    // Exactly the blocks before the damaged one are reachable. A block count above the real three
    // adds none.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(view.setFloatingDataBlock(i), i < c.reachable) << i;
    std::ostringstream out;
    view.print(out);  // walks the blocks too
  }
}

TEST(Event, FloatingWalkRestartsAndFollowsRepoints) {
  const Words first = eventWords(
      1, 1, true, {dataBlockWords(10, false, 1), dataBlockWords(6, false, 2), dataBlockWords(8, false, 3)}, true);
  const Words second = eventWords(1, 2, true, {dataBlockWords(12, false, 4), dataBlockWords(7, false, 5)}, true);
  RawEvent view(first.data(), 1);
  // An index equal to the block count is one past the end: it fails and leaves no floating block.
  EXPECT_FALSE(view.setFloatingDataBlock(view.getDataBlockNumber()));
  EXPECT_EQ(view.getFloatingDataBlock(), nullptr);
  ASSERT_TRUE(view.setFloatingDataBlock(2));
  // Block 2 starts at 28 + 10 + 6 = 44.
  EXPECT_EQ(view.getFloatingDataBlock()->getBuffer(), first.data() + 44);
  const RawDataBlock* object = view.getFloatingDataBlock();
  ASSERT_TRUE(view.setFloatingDataBlock(1));  // restarts from block 0
  EXPECT_EQ(view.getFloatingDataBlock()->getBuffer(), first.data() + 38);

  view.setBufferSource(second.data());
  // Re-pointing drops the floating block, so no view lingers on the old words.
  EXPECT_EQ(view.getFloatingDataBlock(), nullptr);
  ASSERT_TRUE(view.setFloatingDataBlock(1));  // the new event, from its first block
  // In the second event block 1 starts at 28 + 12 = 40.
  EXPECT_EQ(view.getFloatingDataBlock()->getBuffer(), second.data() + 40);
  EXPECT_EQ(view.getFloatingDataBlock(), object);  // one view object, moved
  EXPECT_EQ(view.getFloatingDataBlock()->sizeofdata(), 7u);
}

TEST(Event, ReadDataCopiesOneEventAndRefusesSizesBelowTheHeader) {
  const Words stored = eventWords(1, 4, true, {dataBlockWords(10, false, 1)}, true);
  Words two = stored;
  two.insert(two.end(), stored.begin(), stored.end());
  RawEvent event(DEFAULT_EVENT_SIZE, 1);
  // readData copies one event into the own buffer and returns the address just past it, here the
  // start of the second copy.
  void* past = event.readData(two.data());
  EXPECT_EQ(past, two.data() + stored.size());
  EXPECT_TRUE(event.isInternalBuffer());
  EXPECT_EQ(recordWords(event), stored);
  ASSERT_NE(event.getTrigger(), nullptr);
  EXPECT_EQ(event.getTrigger()->getBuffer(), word(event, 8));
  ASSERT_NE(event.getTail(), nullptr);
  ASSERT_TRUE(event.setFloatingDataBlock(0));
  EXPECT_EQ(event.getFloatingDataBlock()->getBuffer(), word(event, 28));

  // Without trigger: no trigger view, blocks from word 8.
  const Words bare = eventWords(1, 4, false, {dataBlockWords(6, false, 1)}, true);
  event.readData(bare.data());
  EXPECT_EQ(event.getTrigger(), nullptr);
  ASSERT_TRUE(event.setFloatingDataBlock(0));
  EXPECT_EQ(event.getFloatingDataBlock()->getBuffer(), word(event, 8));

  ExactWords shortEvent = exactWords(Words{0xB3C7B3C7, 5, 1, 0, 0, 0, 0, 0});
  RawEvent refused(DEFAULT_EVENT_SIZE, 1);
  // An event size of 5 is below the 8-word header, so readData returns nullptr, though the header
  // words are still left in the buffer.
  EXPECT_EQ(refused.readData(shortEvent.data()), nullptr);
  EXPECT_EQ(wordsAt(refused.getBuffer(), 0, 8), (Words{0xB3C7B3C7, 5, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(refused.getTrigger(), nullptr);
}

TEST(Event, UnclosedEventCopiesPrintsAndWritesItsWordsOnly) {
  RawEvent event(DEFAULT_EVENT_SIZE, 1);
  event.setTrigger(triggerWords().data());
  event.addDataBlock(dataBlockWords(10, false, 1).data());
  RawEvent copy(event);
  EXPECT_EQ(recordWords(copy), recordWords(event));
  EXPECT_EQ(copy.getTail(), nullptr);  // TailFilled is 0
  std::string text;
  copy.print(text);
  EXPECT_NE(text.find("Number of datablocks=1\n"), std::string::npos);
  Words out(event.getEventSize() + 1, 0xFFFFFFFF);
  // writeData writes the 39 words, including the reserved zero word, returns the address after
  // them and leaves the next word untouched.
  EXPECT_EQ(event.writeData(out.data()), out.data() + 39);
  EXPECT_EQ(out[38], 0u);  // the reserved word
  EXPECT_EQ(out[39], 0xFFFFFFFFu);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Writing to a file descriptor returns the byte count: 39 words times 4 bytes.
  EXPECT_EQ(event.writeData(fds[1]), 39 * 4);
  close(fds[0]);
  close(fds[1]);
  (void)event.calculateCheckSum(0);
}

TEST(Event, AssignmentGivesTheCopyConstructionResult) {
  const Words stored = eventWords(1, 6, true, {dataBlockWords(10, false, 1)}, true);
  RawEvent own(DEFAULT_EVENT_SIZE, 1);
  own.readData(stored.data());
  RawEvent view(stored.data(), 1);
  {
    RawEvent target(DEFAULT_EVENT_SIZE, 0);
    target.setTrigger(triggerWords().data());
    target = own;
    // Assigning from an event with its own buffer gives the target its own copy and its own
    // trigger view on that copy.
    EXPECT_TRUE(target.isInternalBuffer());
    EXPECT_NE(target.getBuffer(), own.getBuffer());
    EXPECT_EQ(recordWords(target), stored);
    ASSERT_NE(target.getTrigger(), nullptr);
    EXPECT_EQ(target.getTrigger()->getBuffer(), word(target, 8));
    EXPECT_NE(target.getTrigger(), own.getTrigger());
    EXPECT_EQ(target.getTail()->getBuffer(), word(target, 38));

    // Assigning from a view makes the target point at the same caller words, with its own header
    // object.
    target = view;
    EXPECT_EQ(target.getBuffer(), stored.data());
    EXPECT_EQ(target.getTrigger()->getBuffer(), stored.data() + 8);
    EXPECT_NE(target.getHeader(), view.getHeader());

    RawEvent& same = target;
    // Self-assignment must keep the buffer and a working block walk.
    target = same;
    EXPECT_EQ(target.getBuffer(), stored.data());
    ASSERT_TRUE(target.setFloatingDataBlock(0));
  }
  // After the target is destroyed, the source event and view must still be intact.
  EXPECT_EQ(own.getTrigger()->getBuffer(), word(own, 8));
  EXPECT_EQ(view.calculateCheckSum(0), 0u);
}

TEST(Event, ClaimedSizeBeyondTheWordsHeldIsNeverAllocatedNorRead) {
  RawEvent event(DEFAULT_EVENT_SIZE, 1);
  event.setTrigger(triggerWords().data());
  // The claimed size is far above the words held. Printing, checksumming, finding the tail and
  // walking blocks must then stay within the words actually held.
  event.getHeader()->setEventSize(0xFFFFFFFF);
  std::string text;
  event.print(text);
  EXPECT_NE(text.find("size = 4294967295\n"), std::string::npos);
  EXPECT_NE(text.find("There is no trigger right now\n"), std::string::npos);
  (void)event.calculateCheckSum(0);
  EXPECT_EQ(event.getTail(), nullptr);
  EXPECT_FALSE(event.setFloatingDataBlock(0));
  const void* before = event.getBuffer();
  // clear zeroes the buffer in place and sets the size to 0.
  EXPECT_TRUE(event.clear());
  EXPECT_EQ(event.getBuffer(), before);  // zeroed where it stands, nothing allocated
  EXPECT_EQ(event.getEventSize(), 0u);
}

namespace {

// The raw dump of the record base: byte offset every 4 words, the words,
// and the row's bytes as ASCII.
std::string dumpText(const Words& w) {
  std::string text;
  char cell[40];
  // Each row holds four words. The bytes are read in memory order, so the ASCII column follows the
  // host's byte order.
  for (std::size_t row = 0; row < w.size(); row += 4) {
    std::snprintf(cell, sizeof cell, "[Offset=%08x bytes] \t", static_cast<unsigned>(4 * row));
    text += cell;
    const std::size_t m = std::min<std::size_t>(4, w.size() - row);
    for (std::size_t i = 0; i < m; ++i) {
      std::snprintf(cell, sizeof cell, "0x%08x\t", static_cast<unsigned>(w[row + i]));
      text += cell;
    }
    // A short last row is padded with 16 spaces per missing word, but only when the record has at
    // least one full row.
    if (w.size() >= 4) text += std::string(16 * (4 - m), ' ');
    text += "(ASCII=";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&w[row]);
    for (std::size_t b = 0; b < 4 * m; ++b)
      text += (bytes[b] >= 32 && bytes[b] <= 126) ? static_cast<char>(bytes[b]) : '.';
    text += ")\n";
  }
  return text;
}

// Collects a record's print output as a string, so the event's output can be built from its parts.
std::string printed(const RawDAQData& record) {
  std::string text;
  record.print(text);
  return text;
}

}  // namespace

TEST(Event, PrintsWordsHeaderTriggerAndBlocksButNeverTheTail) {
  const Words block = dataBlockWords(7, false, 1);
  const Words stored = eventWords(1, 2, true, {block, dataBlockWords(6, false, 2)}, true);
  const RawEvent event(stored.data(), 1);
  const RawEventHeader header(stored.data(), 1);
  const RawTrigger trigger(stored.data() + 8, -1);
  const RawDataBlock first(stored.data() + 28, -1, DEFAULT_DATABLOCK_SIZE);
  const RawDataBlock second(stored.data() + 35, -1, DEFAULT_DATABLOCK_SIZE);
  // Size 46 = 8 header + 20 trigger + 7 + 6 block words + 4 tail + 1 CRC. The expected text has no
  // tail part.
  const std::string expected = "---RawEvent---------------------------------------------size = 46\n" +
                               dumpText(stored) + printed(header) + printed(trigger) + "Number of datablocks=2\n" +
                               printed(first) + printed(second);
  EXPECT_EQ(printed(event), expected);

  const Words bare = eventWords(1, 2, false, {block}, true);
  const RawEvent noTrigger(bare.data(), 1);
  // Without a trigger the print ends after the no-trigger line, with no block count or blocks,
  // even though a block is present (8 + 7 + 4 + 1 = 20 words).
  EXPECT_EQ(printed(noTrigger), "---RawEvent---------------------------------------------size = 20\n" + dumpText(bare) +
                                    printed(RawEventHeader(bare.data(), 1)) + "There is no trigger right now\n");
}
