#ifndef DISPATCHCOMMANDS_DISPATCHERCMD_H
#define DISPATCHCOMMANDS_DISPATCHERCMD_H

#include <cstddef>
#include <cstdint>
#include <vector>

// One event-dispatcher command frame: built from commands and their values in
// a 256-byte internal buffer and copied to the caller's output buffer, or
// parsed from a received frame.
//
// Frame: length byte L (offset of the end byte, 255 when L > 254), then per
// command [0x06 when an acknowledgement is asked for] the command byte and its
// values as big-endian 32-bit integers, then the end byte 'E' at offset L.
class DispatcherCMD {
 public:
  enum DispatcherCommands : uint32_t {
    DSPCMD_NOT_SET = 0,
    DSPCMD_ACK = 6,
    DSPCMD_START_DATAFLOW = 23,
    DSPCMD_STOP_DATAFLOW = 24,
    DSPCMD_NEXT_EVENT = 25,
    DSPCMD_SET_EVENTSTREAM_CONTINOUS = 'C',
    DSPCMD_END = 'E',
    DSPCMD_IDENT = 'I',
    DSPCMD_SET_EVENTSTREAM_MAX_EVENTS = 'M',
    DSPCMD_SET_PRESCALE = 'P',
    DSPCMD_SET_EVENTSTREAM_SINGLE = 'S',
    DSPCMD_DATA_VERSION = 'V',
    DSPCMD_SET_TRIGGER_MASK_1 = 100,
    DSPCMD_SET_TRIGGER_MASK_2 = 101,
    DSPCMD_SET_TRIGGER_MASK_3 = 102,
    DSPCMD_END_EVENT_STREAM = 0xFFFFFFFF
  };

  enum DispatcherCommandDefaults : int64_t {
    DEFAULT_SINGLE_EVENT_MODE = -1,
    DEFAULT_MAX_EVENTS = 1000,
    DEFAULT_TRIGGER_MASK = 0xFFFFFFFF,
    DEFAULT_PRESCALE_MASK = 0xFFFFFFFF,
    DEFAULT_PRESCALE_VALUE = 1
  };

  enum MagicNumbers : uint32_t {
    DSPCMD_BYTECOUNTMAGIC1 = 0xBBADBEEF,
    DSPCMD_BYTECOUNTMAGIC2 = 0xBEEFBBAD,
    DSPCMD_BYTECOUNTMAGIC_B0 = 0xFF,
    DSPCMD_BYTECOUNTMAGIC_B1 = 0xBE,
    DSPCMD_BYTECOUNTMAGIC_B2 = 0xAD,
    DSPCMD_BYTECOUNTMAGIC_B3 = 0xBB,
    DSPCMD_BYTECOUNTMAGIC_B4 = 0xAD,
    DSPCMD_BYTECOUNTMAGIC_B5 = 0xBB,
    DSPCMD_BYTECOUNTMAGIC_B6 = 0xEF,
    DSPCMD_BYTECOUNTMAGIC_B7 = 0xBE
  };

  struct DspCmd {
    DispatcherCommands cmd;
    std::vector<int32_t> data;
  };

  static constexpr std::size_t BUFFER_BYTES = 256;

  // Empty frame; nothing serialised.
  DispatcherCMD(uint8_t* output, bool ack);
  // The command with its default values, serialised.
  DispatcherCMD(DispatcherCommands command, uint8_t* output, bool ack);
  DispatcherCMD(DispatcherCommands command, int32_t value, uint8_t* output, bool ack);
  DispatcherCMD(DispatcherCommands command, int32_t value1, int32_t value2, uint8_t* output, bool ack);
  DispatcherCMD(DispatcherCommands command, const std::vector<int32_t>& values, uint8_t* output, bool ack);
  // Parses a received frame of L + 1 bytes (L its length byte); the frame's own
  // buffer becomes the output buffer, so write() gives the frame back.
  explicit DispatcherCMD(uint8_t* frame);
  // The same for a frame of which only `length` bytes were received: nothing
  // at or past frame + length is read, and write() writes nothing there.
  DispatcherCMD(uint8_t* frame, std::size_t length);

  DispatcherCMD(const DispatcherCMD& other);
  DispatcherCMD& operator=(const DispatcherCMD& other);
  ~DispatcherCMD() = default;

  // Replace the current command and values and append them to the frame.
  // Throws std::length_error, leaving the object as it was, when the frame
  // would exceed 256 bytes.
  void addCommand(DispatcherCommands command, int32_t value);
  void addCommand(DispatcherCommands command, const std::vector<int32_t>& values);

  // Start an empty frame; the acknowledgement flag and output buffer stay.
  void reset();

  // Copy the frame to the output buffer; returns the number of bytes copied.
  long write();

  // The eight byte-count marker bytes at p; returns p + 8.
  static uint8_t* InsertByteCountMagic(uint8_t* p);

  DispatcherCommands getCommand() const { return aCommand.cmd; }
  const std::vector<int32_t>& getCommandData() const { return aCommand.data; }
  uint8_t* getExternalBuffer() const { return external_buff; }

  // Every command but DSPCMD_NOT_SET, DSPCMD_ACK and DSPCMD_END wants an
  // acknowledgement.
  static bool cmdNeedsAck(DispatcherCommands command);
  // The frame's acknowledgement flag, or a parsed frame whose command byte is
  // the acknowledgement byte.
  static bool cmdNeedsAck(const DispatcherCMD& command);

 private:
  void Init(uint8_t* output);
  void setCommandDefault(DispatcherCommands command);
  void serializeCmd();
  void deserializeCmd(uint8_t* frame, std::size_t length);
  std::size_t frameEndAfter(std::size_t valueCount) const;
  void copyFrom(const DispatcherCMD& other);

  DspCmd aCommand;
  bool Acknowledge_flag;
  uint8_t* external_buff;
  uint8_t internal_buff[BUFFER_BYTES];
  uint8_t* buff_base;
  union {
    uint64_t magicNumberWord;
    uint8_t magicNumberBytes[8];
  };  // unused
  uint8_t* buff;
  // Bytes the output buffer can take: the received length for a parsed frame
  // of known length, unlimited otherwise.
  std::size_t external_size;
};

#endif
