// Dispatcher frames of any content, as a peer sends them: parsed as a command
// frame and as an acknowledgement buffer, each with the number of bytes
// received and in a receiver's buffer of full size with only the length
// byte to go by. What the library promises is checked: a parsed frame writes
// back what it kept, and an acknowledgement is the received frame with 0x06
// before its command.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "DispatchCommands/DispatcherACK.h"
#include "DispatchCommands/DispatcherCMD.h"

namespace {

// Room for any frame the length byte can claim, and for its acknowledgement.
const size_t kReceiverBytes = 2 * DispatcherCMD::BUFFER_BYTES;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "dispatcher_fuzz: %s\n", what);
  std::abort();
}

// Bytes a parse keeps of a frame of which `received` bytes came.
size_t kept(const uint8_t* frame, size_t received) {
  if (received == 0) return 0;
  return std::min({size_t{frame[0]} + 1, received, DispatcherCMD::BUFFER_BYTES});
}

// What is built from a parsed command: a copy, the command appended again
// (refused when the frame would grow past 256 bytes), an empty frame.
void rebuild(const DispatcherCMD& parsed) {
  DispatcherCMD copy(parsed);
  DispatcherCMD::cmdNeedsAck(copy);
  DispatcherCMD::cmdNeedsAck(copy.getCommand());
  try {
    copy.addCommand(copy.getCommand(), copy.getCommandData());
  } catch (const std::length_error&) {
  }
  copy.write();
  copy.reset();
  if (copy.write() > 2) fail("an empty frame wrote more than 2 bytes");
}

// With its length, the frame is the bytes received; without, the length byte
// alone decides, in a buffer of full size.
void parseCommand(std::vector<uint8_t> frame, bool withLength) {
  const std::vector<uint8_t> before = frame;
  const size_t received = frame.size();
  DispatcherCMD cmd = withLength ? DispatcherCMD(frame.data(), received) : DispatcherCMD(frame.data());
  if (cmd.getCommandData().size() > DispatcherCMD::BUFFER_BYTES / 4) fail("more values than a frame holds");
  const long n = cmd.write();
  if (static_cast<size_t>(n) != kept(before.data(), received)) fail("a parsed frame wrote back another length");
  if (frame != before) fail("a parsed frame wrote back other bytes");
  rebuild(cmd);
}

void acknowledge(std::vector<uint8_t> buffer, bool withLength) {
  const std::vector<uint8_t> before = buffer;
  const size_t received = buffer.size();
  DispatcherACK ack = withLength ? DispatcherACK(buffer.data(), received) : DispatcherACK(buffer.data());
  ack.notEmpty();
  long written = 0;
  try {
    written = ack.write();
  } catch (const std::overflow_error&) {
    return;
  }
  if (received < 2) return;
  const size_t n = kept(before.data() + 1, received - 1);
  if (written != (n + 1 > 3 ? static_cast<long>(n + 1) : 0)) fail("an acknowledgement of another length");
  if (buffer[0] != n || buffer[1] != DispatcherCMD::DSPCMD_ACK) fail("an acknowledgement without its first bytes");
  if (!std::equal(buffer.begin() + 2, buffer.end(), before.begin() + 2)) fail("an acknowledgement changed the frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As received: exactly `size` bytes, so a read past them is caught.
  const std::vector<uint8_t> received(data, data + size);
  parseCommand(received, true);
  acknowledge(received, true);
  // In a receiver's buffer of full size, the rest zero.
  std::vector<uint8_t> room(kReceiverBytes, 0);
  std::copy_n(data, std::min(size, kReceiverBytes), room.begin());
  parseCommand(room, false);
  acknowledge(room, false);
  return 0;
}
