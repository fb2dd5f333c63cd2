/*
 * Implements version 0 of the trigger mask record: seven fields over four words, a trigger number
 * stored as one set bit plus a modifier, and a text dump. The constructor binds all 16 slots to
 * refusing stubs, init writes only the version through its slot, and the named accessors call
 * getField and setField directly. setTriggerMask splits a number between the modifier and one of
 * three mask words, and getTriggerMask rebuilds a number from the first nonzero mask word, scaled
 * by the modifier plus one.
 */
#include "RawRecords/version0/RawTriggerMask.h"

#include <boost/format.hpp>

#include "RawRecords/DataFormatException.h"

namespace rawrecords {
namespace version0 {

using namespace triggermask;

RawTriggerMask::RawTriggerMask(version_t version)
    : RawDAQData(version, true),
      _function_getVersion(&RawTriggerMask::getBeforeVersionKnown),
      _function_setVersion(&RawTriggerMask::setBeforeVersionKnown),
      _function_getMonteCarloFlag(&RawTriggerMask::getBeforeVersionKnown),
      _function_setMonteCarloFlag(&RawTriggerMask::setBeforeVersionKnown),
      _function_getTrigMod(&RawTriggerMask::getBeforeVersionKnown),
      _function_setTrigMod(&RawTriggerMask::setBeforeVersionKnown),
      _function_getTrigMask_Low(&RawTriggerMask::getBeforeVersionKnown),
      _function_setTrigMask_Low(&RawTriggerMask::setBeforeVersionKnown),
      _function_getTrigMask_High(&RawTriggerMask::getBeforeVersionKnown),
      _function_setTrigMask_High(&RawTriggerMask::setBeforeVersionKnown),
      _function_getTrigMask_High2(&RawTriggerMask::getBeforeVersionKnown),
      _function_setTrigMask_High2(&RawTriggerMask::setBeforeVersionKnown),
      _function_getPrescale(&RawTriggerMask::getBeforeVersionKnown),
      _function_setPrescale(&RawTriggerMask::setBeforeVersionKnown),
      _function_getTriggerMask(&RawTriggerMask::getBeforeVersionKnown),
      _function_setTriggerMask(&RawTriggerMask::setBeforeVersionKnown) {}

RawTriggerMask::RawTriggerMask(const RawTriggerMask& other) = default;
RawTriggerMask& RawTriggerMask::operator=(const RawTriggerMask& other) = default;
RawTriggerMask::~RawTriggerMask() {}

uint32_t RawTriggerMask::getBeforeVersionKnown() const {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}
bool RawTriggerMask::setBeforeVersionKnown(uint32_t) {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}

// Only the version is stamped, with no delimiter. The write goes through the set slot, which must
// be rebound first.
void RawTriggerMask::init() { (this->*_function_setVersion)(static_cast<uint32_t>(_version)); }

uint32_t RawTriggerMask::getTrigMask_Low() const { return getField(FIELD_TrigMask_Low); }
bool RawTriggerMask::setTrigMask_Low(uint32_t value) { return setField(FIELD_TrigMask_Low, value); }
uint32_t RawTriggerMask::getTrigMod() const { return getField(FIELD_TrigMod); }
bool RawTriggerMask::setTrigMod(uint32_t value) { return setField(FIELD_TrigMod, value); }
uint32_t RawTriggerMask::getMonteCarloFlag() const { return getField(FIELD_MonteCarloFlag); }
bool RawTriggerMask::setMonteCarloFlag(uint32_t value) { return setField(FIELD_MonteCarloFlag, value); }
uint32_t RawTriggerMask::getTrigMask_High() const { return getField(FIELD_TrigMask_High); }
bool RawTriggerMask::setTrigMask_High(uint32_t value) { return setField(FIELD_TrigMask_High, value); }
uint32_t RawTriggerMask::getTrigMask_High2() const { return getField(FIELD_TrigMask_High2); }
bool RawTriggerMask::setTrigMask_High2(uint32_t value) { return setField(FIELD_TrigMask_High2, value); }
uint32_t RawTriggerMask::getPrescale() const { return getField(FIELD_Prescale); }
bool RawTriggerMask::setPrescale(uint32_t value) { return setField(FIELD_Prescale, value); }
uint32_t RawTriggerMask::getVersion() const { return getField(FIELD_Version); }
bool RawTriggerMask::setVersion(uint32_t value) { return setField(FIELD_Version, value); }

namespace {
const uint32_t kNumbersPerModifier = 88;  // trigger numbers 0 to 87 own a bit
const uint32_t kLowTop = 23;              // last number of the low word
const uint32_t kMidTop = 55;              // last number of the second word
}  // namespace

// Example: 100 exceeds 88, so the modifier becomes (100 / 88) % 256 = 1, t drops to 12, and bit 12
// goes to the low word. Only the word that receives the bit is written. The other two mask words
// keep their previous contents, and so does the modifier when the number is 88 or less.
// setTrigMod's result is dropped.
bool RawTriggerMask::setTriggerMask(uint32_t trigger) {
  uint32_t t = trigger;
  if (t > kNumbersPerModifier) {
    const uint32_t modifier = (t / kNumbersPerModifier) % 256;
    setTrigMod(modifier);
    t -= kNumbersPerModifier * modifier;
  }
  // This throws for every number from 22528 = 88 * 256 upward. For 22528 itself the modifier wraps
  // to 0 and t is left unchanged. Below that, t is at most 88 when it gets here.
  if (t > kNumbersPerModifier)
    throw DataFormatException("bool rawrecords::version0::RawTriggerMask::setTriggerMask(uint32_t)", __FILE__, __LINE__,
                              "The mask is too high", "", "");
  if (t <= kLowTop) return setTrigMask_Low(1u << t);
  // Example: 30 fails the first test and passes this one, so 1 << 6 goes to the second word.
  if (t <= kMidTop) return setTrigMask_High(1u << (t - (kLowTop + 1)));
  // 88 shifts the bit out of the word: the third word is cleared.
  const uint32_t shift = t - (kMidTop + 1);
  // Numbers 56 to 87 give shifts 0 to 31; the guard keeps the shift of 32 for 88 away from the
  // shift operator, where it would be undefined for a 32-bit value.
  return setTrigMask_High2(shift < 32 ? 1u << shift : 0u);
}

// Checks the low word first, then the second, then the third, and uses only the first nonzero one.
// It adds 24 or 56 to the position that calculateShiftFromAGivenMask computes for that word. It
// returns 0 when all three words are zero.
uint32_t RawTriggerMask::getTriggerMask() const {
  const uint32_t factor = getTrigMod() + 1;
  if (const uint32_t low = getTrigMask_Low()) return factor * calculateShiftFromAGivenMask(low);
  if (const uint32_t mid = getTrigMask_High()) return factor * (calculateShiftFromAGivenMask(mid) + kLowTop + 1);
  if (const uint32_t high = getTrigMask_High2()) return factor * (calculateShiftFromAGivenMask(high) + kMidTop + 1);
  return 0;
}

// The modifier prints as at least two hex digits and each mask word as eight, followed by the
// combined value from getTriggerMask.
void RawTriggerMask::printStandard(std::ostream& out) const {
  out << "++++ Trigger Mask ++++\n"
      << boost::format("Trigger Mask Version:\t%u\n") % getVersion()
      << boost::format("Monte Carlo:\t\t%s\n") % (getMonteCarloFlag() ? "True" : "False")
      << boost::format("Trigger Modification:\t0x%02x\n") % getTrigMod()
      << boost::format("Trigger Types low:\t0x%08x\n") % getTrigMask_Low()
      << boost::format("Trigger Types mid:\t0x%08x\n") % getTrigMask_High()
      << boost::format("Trigger Types high:\t0x%08x\n") % getTrigMask_High2()
      << boost::format("Trigger Type:\t\t%u\n") % getTriggerMask()
      << boost::format("Trigger prescale:\t%u\n") % getPrescale();
}

}  // namespace version0
}  // namespace rawrecords
