/*
 * Builds the raw words of data blocks and events for tests. dataBlockWords fills a header, a
 * counting payload and a final CRC from QuorCheckSum. eventWords fills a RawEvent, optionally
 * attaches a trigger from makeTrigger, adds the blocks, optionally closes the event and copies its
 * buffer out. exactWords copies words into a heap array of exactly their size.
 */
#include "EventFixture.h"

#include <algorithm>

#include "RawRecords/QuorCheckSum.h"

namespace eventfixture {

using namespace rawrecords;

Words dataBlockWords(uint32_t size, bool monte_carlo, uint32_t seed, version_t version) {
  Words words(size, 0);
  // The version goes in the low bits under the 0xDABC marker in the high half.
  words[0] = 0xDABC0000u | static_cast<uint32_t>(version);
  words[1] = size;
  words[2] = 0;                                              // no microblocks: the payload is opaque to the event
  words[3] = seed;                                           // trigger number
  words[4] = 0x20000000u | (monte_carlo ? 0x10000000u : 0);  // checksum used
  // Payload runs from word 5 to word size-2; for size 8, words 5 and 6 hold seed+5 and seed+6, and
  // for size 6 there is none.
  for (uint32_t i = 5; i + 1 < size; ++i) words[i] = seed + i;
  // Must come after every other word is set, since the CRC covers words 0 to size-2.
  words[size - 1] = QuorCheckSum::getInstance()->processCRC(words.data(), size - 1);
  return words;
}

std::unique_ptr<RawTrigger> makeTrigger(version_t version, uint64_t number, uint64_t start) {
  std::unique_ptr<RawTrigger> trigger(new RawTrigger(version));
  trigger->getTriggerHeader()->setTriggerNumber(number);
  trigger->setTriggerStart(start);
  trigger->getTriggerMask()->setTrigMask_Low(0x5);
  return trigger;
}

Words eventWords(version_t version, uint64_t number, bool with_trigger, const std::vector<Words>& blocks, bool closed) {
  RawEvent event(DEFAULT_EVENT_SIZE, version);
  event.setRunNumber(1000);
  event.setDataLoggerID(3);
  event.setEventNumber(number);
  // The trigger is always version 2, whatever the event's version, and starts at 1000 times the
  // event number.
  if (with_trigger) event.setTrigger(*makeTrigger(2, number, 1000 * number));
  for (const Words& block : blocks) event.addDataBlock(block.data());
  if (closed) event.close(true);
  const uint32_t* w = static_cast<const uint32_t*>(event.getBuffer());
  // Copies getEventSize() words so that the result outlives the local RawEvent and its buffer.
  return Words(w, w + event.getEventSize());
}

ExactWords exactWords(const Words& words) {
  ExactWords exact{std::unique_ptr<uint32_t[]>(new uint32_t[words.size()]), static_cast<uint32_t>(words.size())};
  std::copy(words.begin(), words.end(), exact.words.get());
  return exact;
}

}  // namespace eventfixture
