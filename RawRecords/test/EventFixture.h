#ifndef RAWRECORDS_TEST_EVENTFIXTURE_H
#define RAWRECORDS_TEST_EVENTFIXTURE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/RawTrigger.h"

// Events built by hand for the event tests and the readers of event files.
namespace eventfixture {

typedef std::vector<uint32_t> Words;

// The words of a data block of `size` words (at least 6): header with
// marker 0xDABC, `version`, the Monte-Carlo flag and the checksum flag,
// payload words `seed` + i, and the checksum over all words but the last.
Words dataBlockWords(uint32_t size, bool monte_carlo, uint32_t seed, rawrecords::version_t version = 2);

// A trigger of `version` with trigger number `number` and start `start`.
std::unique_ptr<rawrecords::RawTrigger> makeTrigger(rawrecords::version_t version, uint64_t number, uint64_t start);

// The words of an event of `version`: run 1000, data logger 3, event number
// `number`, the trigger when `with_trigger`, `blocks` and, when `closed`,
// tail and checksum.
Words eventWords(rawrecords::version_t version, uint64_t number, bool with_trigger, const std::vector<Words>& blocks,
                 bool closed);

// The record's words in a heap array of exactly its size, so that a read
// past them is caught by AddressSanitizer.
struct ExactWords {
  std::unique_ptr<uint32_t[]> words;
  uint32_t size;
  uint32_t* data() const { return words.get(); }
};
ExactWords exactWords(const Words& words);

}  // namespace eventfixture

#endif
