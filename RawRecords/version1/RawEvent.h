#ifndef RAWRECORDS_VERSION1_RAWEVENT_H
#define RAWRECORDS_VERSION1_RAWEVENT_H

#include "RawRecords/version0/RawEvent.h"

namespace rawrecords {
namespace version1 {

/// Version 1 of the event record: the same words; the header flags
/// `TriggerFilled` and `TailFilled` say where a view finds trigger and tail,
/// and the builder keeps them up to date.
class RawEvent : public version0::RawEvent {
 public:
  ~RawEvent();

 protected:
  friend class rawrecords::RawEvent;

  explicit RawEvent(version_t version);
  RawEvent(const RawEvent& other);
  RawEvent& operator=(const RawEvent& other);

  void init();
  bool setBufferSource(const void* words);
  bool close(bool add_checksum);
  bool nextEvent();
  bool setTrigger(const void* trigger_words);
};

}  // namespace version1
}  // namespace rawrecords

#endif
