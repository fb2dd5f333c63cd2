/*
 * Version 1 of the event keeps the header flags TriggerFilled and TailFilled in step with the
 * builder. Each builder step here adjusts a flag and then hands over to version 0, except
 * setTrigger, which sets its flag after the base call.
 */
#include "RawRecords/version1/RawEvent.h"

namespace rawrecords {
namespace version1 {

RawEvent::RawEvent(version_t version) : version0::RawEvent(version) {}
RawEvent::RawEvent(const RawEvent& other) = default;
RawEvent& RawEvent::operator=(const RawEvent& other) = default;
RawEvent::~RawEvent() {}

void RawEvent::init() {
  version0::RawEvent::init();
  // A fresh event is still open, so TailFilled is cleared; TriggerFilled follows whether a trigger
  // is held.
  header().setTailFilled(0);
  header().setTriggerFilled(_Trigger ? 1 : 0);
}

bool RawEvent::setBufferSource(const void* words) {
  pointHeader(words);
  _FloatingDataBlockNumber = -1;
  placeTrigger(header().getTriggerFilled() == 1);
  uint32_t at = 0;
  // The tail is placed only if the flag is set and tailPlace finds a position; the method returns
  // true either way.
  if (header().getTailFilled() == 1 && tailPlace(at)) placeTail(at);
  return true;
}

bool RawEvent::close(bool add_checksum) {
  // Before the checksum, which therefore covers the flag.
  header().setTailFilled(1);
  return version0::RawEvent::close(add_checksum);
}

bool RawEvent::nextEvent() {
  header().setTailFilled(0);
  return version0::RawEvent::nextEvent();
}

bool RawEvent::setTrigger(const void* trigger_words) {
  version0::RawEvent::setTrigger(trigger_words);
  return header().setTriggerFilled(1);
}

}  // namespace version1
}  // namespace rawrecords
