/*
 * Builds the acknowledgement in place around a DispatcherCMD that parses the frame at buffer + 1.
 * write() has that parser copy the frame back unchanged, then stores the copied count in byte 0
 * and the acknowledgement byte over the old length byte.
 */
#include "DispatchCommands/DispatcherACK.h"

#include <limits>
#include <stdexcept>

namespace {
constexpr std::size_t UNLIMITED = std::numeric_limits<std::size_t>::max();
}

DispatcherACK::DispatcherACK(uint8_t* buffer)
    : external_buff(buffer), acknowledged_commands(std::make_unique<DispatcherCMD>(buffer + 1)), length_(UNLIMITED) {
  external_buff[0] = 0;
}

DispatcherACK::DispatcherACK(uint8_t* buffer, std::size_t length) : external_buff(buffer), length_(length) {
  // With nothing received, byte 0 stays unwritten and the parser gets zero bytes, so write()
  // returns 0.
  if (length_ == 0) {
    acknowledged_commands = std::make_unique<DispatcherCMD>(buffer, std::size_t{0});
    return;
  }
  acknowledged_commands = std::make_unique<DispatcherCMD>(buffer + 1, length_ - 1);
  external_buff[0] = 0;
}

bool DispatcherACK::notEmpty() const { return length_ >= 2 && external_buff[1] != 0; }

long DispatcherACK::write() {
  const long n = acknowledged_commands->write();
  if (n > 254) throw std::overflow_error("Response exceeds 255 bytes.");
  if (length_ >= 1) external_buff[0] = static_cast<uint8_t>(n);
  if (length_ >= 2) external_buff[1] = DispatcherCMD::DSPCMD_ACK;
  return n + 1 > 3 ? n + 1 : 0;
}
