#ifndef DISPATCHCOMMANDS_DISPATCHERACK_H
#define DISPATCHCOMMANDS_DISPATCHERACK_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "DispatchCommands/DispatcherCMD.h"

// The acknowledgement of a received command frame, made in place: the frame
// sits at buffer + 1, and write() turns the buffer into the frame with the
// acknowledgement byte 0x06 before its command and its length byte raised by
// one (07 06 4D 00 00 03 E8 45 for the frame 06 4D 00 00 03 E8 45).
class DispatcherACK {
 public:
  // Parses the frame at buffer + 1 and sets buffer byte 0 to 0.
  explicit DispatcherACK(uint8_t* buffer);
  // The same for a buffer of which `length` bytes (byte 0 included) were
  // received: nothing at or past buffer + length is read or written.
  DispatcherACK(uint8_t* buffer, std::size_t length);

  DispatcherACK(const DispatcherACK&) = delete;
  DispatcherACK& operator=(const DispatcherACK&) = delete;
  ~DispatcherACK() = default;

  // Buffer byte 1, the received frame's length byte, is not 0.
  bool notEmpty() const;
  // Writes the acknowledgement frame and returns its length, or 0 for a frame
  // of 3 bytes or fewer. Throws std::overflow_error "Response exceeds 255
  // bytes." when the received frame is longer than 254 bytes.
  long write();

 private:
  uint8_t* external_buff;
  std::unique_ptr<DispatcherCMD> acknowledged_commands;
  std::size_t length_;
};

#endif
