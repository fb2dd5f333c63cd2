/*
 * Holds one frame in a 256-byte internal buffer through two pointers: buff_base at the length byte
 * and buff at the end byte's offset. Building runs through addCommand, or setCommandDefault in a
 * constructor, into serializeCmd, which writes over the previous end byte so that several commands
 * share one frame. Parsing runs deserializeCmd once, from the constructor. write() copies the held
 * bytes out, capped by external_size, and copies rebase both pointers onto their own buffer.
 */
#include "DispatchCommands/DispatcherCMD.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr uint8_t END_BYTE = DispatcherCMD::DSPCMD_END;
constexpr uint8_t ACK_BYTE = DispatcherCMD::DSPCMD_ACK;
constexpr std::size_t VALUE_BYTES = 4;
constexpr std::size_t UNLIMITED = std::numeric_limits<std::size_t>::max();
constexpr const char* TOO_LONG = "Command frame exceeds 256 bytes.";

uint8_t lengthByte(std::size_t endOffset) { return endOffset > 254 ? 255 : static_cast<uint8_t>(endOffset); }

uint8_t* putValue(uint8_t* p, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  *p++ = static_cast<uint8_t>(v >> 24);
  *p++ = static_cast<uint8_t>(v >> 16);
  *p++ = static_cast<uint8_t>(v >> 8);
  *p++ = static_cast<uint8_t>(v);
  return p;
}

int32_t getValue(const uint8_t* p) {
  const uint32_t v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  return static_cast<int32_t>(v);
}

}  // namespace

DispatcherCMD::DispatcherCMD(uint8_t* output, bool ack) {
  Init(output);
  Acknowledge_flag = ack;
}

DispatcherCMD::DispatcherCMD(DispatcherCommands command, uint8_t* output, bool ack) {
  Init(output);
  Acknowledge_flag = ack;
  setCommandDefault(command);
  serializeCmd();
}

DispatcherCMD::DispatcherCMD(DispatcherCommands command, int32_t value, uint8_t* output, bool ack)
    : DispatcherCMD(command, std::vector<int32_t>{value}, output, ack) {}

DispatcherCMD::DispatcherCMD(DispatcherCommands command, int32_t value1, int32_t value2, uint8_t* output, bool ack)
    : DispatcherCMD(command, std::vector<int32_t>{value1, value2}, output, ack) {}

DispatcherCMD::DispatcherCMD(DispatcherCommands command, const std::vector<int32_t>& values, uint8_t* output,
                             bool ack) {
  Init(output);
  Acknowledge_flag = ack;
  addCommand(command, values);
}

DispatcherCMD::DispatcherCMD(uint8_t* frame) : DispatcherCMD(frame, UNLIMITED) {}

DispatcherCMD::DispatcherCMD(uint8_t* frame, std::size_t length) {
  Init(frame);
  external_size = length;
  deserializeCmd(frame, length);
}

DispatcherCMD::DispatcherCMD(const DispatcherCMD& other) { copyFrom(other); }

DispatcherCMD& DispatcherCMD::operator=(const DispatcherCMD& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

void DispatcherCMD::copyFrom(const DispatcherCMD& other) {
  aCommand = other.aCommand;
  Acknowledge_flag = other.Acknowledge_flag;
  external_buff = other.external_buff;
  std::memcpy(internal_buff, other.internal_buff, BUFFER_BYTES);
  // The frame pointers point into the own buffer, never into the source's.
  buff_base = internal_buff + (other.buff_base - other.internal_buff);
  magicNumberWord = other.magicNumberWord;
  buff = internal_buff + (other.buff - other.internal_buff);
  external_size = other.external_size;
}

void DispatcherCMD::Init(uint8_t* output) {
  Acknowledge_flag = false;
  external_buff = output;
  std::memset(internal_buff, 0, BUFFER_BYTES);
  buff_base = internal_buff;
  *buff_base = 0;
  magicNumberWord = 0;
  // buff starts at offset 1, so an empty frame writes two bytes: a zero length byte and the zeroed
  // byte where the end byte would go.
  buff = buff_base + 1;
  aCommand.cmd = DSPCMD_NOT_SET;
  aCommand.data.clear();
  external_size = UNLIMITED;
}

void DispatcherCMD::reset() {
  // Init puts external_size back to unlimited, so it and the flag are saved first and restored
  // afterwards.
  const bool ack = Acknowledge_flag;
  const std::size_t outputSize = external_size;
  Init(external_buff);
  Acknowledge_flag = ack;
  external_size = outputSize;
}

void DispatcherCMD::setCommandDefault(DispatcherCommands command) {
  aCommand.cmd = command;
  switch (command) {
    case DSPCMD_SET_EVENTSTREAM_CONTINOUS:
      aCommand.data = {-1};
      break;
    case DSPCMD_SET_EVENTSTREAM_MAX_EVENTS:
      aCommand.data = {static_cast<int32_t>(DEFAULT_MAX_EVENTS)};
      break;
    case DSPCMD_SET_PRESCALE:
      aCommand.data = {-1, -1};
      break;
    case DSPCMD_SET_TRIGGER_MASK_1:
    case DSPCMD_SET_TRIGGER_MASK_2:
    case DSPCMD_SET_TRIGGER_MASK_3:
      aCommand.data = {-1, -1, -1};
      break;
    default:
      aCommand.data.clear();
      break;
  }
}

void DispatcherCMD::addCommand(DispatcherCommands command, int32_t value) {
  addCommand(command, std::vector<int32_t>{value});
}

void DispatcherCMD::addCommand(DispatcherCommands command, const std::vector<int32_t>& values) {
  // The check runs before any state changes, so a throw leaves the frame and the current command
  // as they were; the end byte must fit at offset 255 or lower.
  if (frameEndAfter(values.size()) >= BUFFER_BYTES) throw std::length_error(TOO_LONG);
  aCommand.cmd = command;
  aCommand.data = values;
  serializeCmd();
}

// Offset of the end byte once a command with this many values is appended.
std::size_t DispatcherCMD::frameEndAfter(std::size_t valueCount) const {
  // A parsed frame with 0 or 1 kept bytes leaves buff at offset 0, while serializeCmd starts at
  // offset 1, hence the floor of 1.
  const std::size_t at = std::max<std::ptrdiff_t>(buff - buff_base, 1);
  if (valueCount > BUFFER_BYTES) return UNLIMITED;
  // Example: after a 7-byte max-events frame (end byte at 6), 62 values give 6 + 1 + 248 = 255,
  // the last allowed end offset; 63 values give 259, and addCommand throws.
  return at + (Acknowledge_flag ? 1 : 0) + 1 + VALUE_BYTES * valueCount;
}

void DispatcherCMD::serializeCmd() {
  *buff_base = 0;
  // A parsed frame that held less than its length byte and command continues
  // after the length byte.
  if (buff < buff_base + 1) buff = buff_base + 1;
  // When the flag is set, each appended command gets its own acknowledgement byte. Only the low
  // byte of the command code is stored, so DSPCMD_END_EVENT_STREAM becomes 0xFF.
  if (Acknowledge_flag) *buff++ = ACK_BYTE;
  *buff++ = static_cast<uint8_t>(aCommand.cmd);
  for (int32_t v : aCommand.data) buff = putValue(buff, v);
  *buff = END_BYTE;
  *buff_base = lengthByte(static_cast<std::size_t>(buff - buff_base));
}

void DispatcherCMD::deserializeCmd(uint8_t* frame, std::size_t length) {
  if (length == 0) {
    buff = buff_base;
    return;
  }
  const std::size_t endOffset = frame[0];
  // Keeps the least of the whole frame, the bytes received and the buffer size; 06 4D 00 00 03 E8
  // received as 6 bytes keeps min(7, 6, 256) = 6.
  const std::size_t kept = std::min({endOffset + 1, length, BUFFER_BYTES});
  std::memcpy(buff_base, frame, kept);
  // buff ends on the last kept byte, which is the end byte of a whole frame, so write() returns
  // exactly the kept bytes and a later command overwrites that byte.
  buff = buff_base + kept - 1;
  // Only the byte at offset 1 is taken as the command, so a frame that asks for an acknowledgement
  // parses as DSPCMD_ACK, and any later command bytes are read as value bytes.
  if (kept >= 2) aCommand.cmd = static_cast<DispatcherCommands>(buff_base[1]);
  // A group at offset `at` is read only when at + 4 <= min(L, kept). With L = 5, the group at 2
  // fails 6 <= 5 and is dropped; with L = 6 and 6 bytes kept, it is read.
  const std::size_t valuesEnd = std::min(endOffset, kept);
  for (std::size_t at = 2; at + VALUE_BYTES <= valuesEnd; at += VALUE_BYTES)
    aCommand.data.push_back(getValue(buff_base + at));
}

long DispatcherCMD::write() {
  const std::size_t held = static_cast<std::size_t>(buff - buff_base) + 1;
  // external_size keeps a parsed frame's write() inside the bytes received, even after commands
  // are added.
  const std::size_t n = std::min(held, external_size);
  if (n > 0) std::memcpy(external_buff, buff_base, n);
  return static_cast<long>(n);
}

uint8_t* DispatcherCMD::InsertByteCountMagic(uint8_t* p) {
  static constexpr uint8_t marker[8] = {DSPCMD_BYTECOUNTMAGIC_B0, DSPCMD_BYTECOUNTMAGIC_B1, DSPCMD_BYTECOUNTMAGIC_B2,
                                        DSPCMD_BYTECOUNTMAGIC_B3, DSPCMD_BYTECOUNTMAGIC_B4, DSPCMD_BYTECOUNTMAGIC_B5,
                                        DSPCMD_BYTECOUNTMAGIC_B6, DSPCMD_BYTECOUNTMAGIC_B7};
  std::memcpy(p, marker, sizeof marker);
  return p + sizeof marker;
}

bool DispatcherCMD::cmdNeedsAck(DispatcherCommands command) {
  return command != DSPCMD_NOT_SET && command != DSPCMD_ACK && command != DSPCMD_END;
}

bool DispatcherCMD::cmdNeedsAck(const DispatcherCMD& command) {
  return command.Acknowledge_flag || command.aCommand.cmd == DSPCMD_ACK;
}
