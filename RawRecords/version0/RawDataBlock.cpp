/*
 * Implements the version-0 data block, a sequence of 32-bit words. The first kHeaderWords are read
 * through an owned header view, the microblocks follow end to end, and a final checksum word
 * closes the block. Public calls go through member-function slots that refuse until the version is
 * known. readDataUnknownVersion reads a header, learns the version, has setFunctionPointers bind
 * the real slots and re-points the block. Building appends entries over the old checksum word and
 * raises DataSize and NumMicroBlocks; reading moves a single floating microblock view forward from
 * where it last stood.
 */
#include "RawRecords/version0/RawDataBlock.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "RawRecords/RawDataBlock.h"
#include "RawRecords/TraceLine.h"

namespace rawrecords {
namespace version0 {

namespace {
// Short alias that keeps the long slot list in the constructor readable.
typedef RawDataBlock B;
// Function signature passed to DataFormatException when printing fails.
const char kPrintFunction[] = "void rawrecords::version0::RawDataBlock::print(std::ostream&) const";
}  // namespace

// ---- construction ----------------------------------------------------------

RawDataBlock::RawDataBlock(version_t version, uint32_t tlvl)
    : RawDAQData(version, true, slot_cast<RawDAQData>(&RawDataBlock::getPredeterminedSize)),
      _function_readDataFromFileDescriptor(&B::readDataUnknownVersion),
      _function_close(&B::refused<bool, bool>),
      _function_setFloatingMicroBlockToBufferSource(&B::refusedConst<bool, const void*>),
      _function_getVersion(&B::refusedConst<uint32_t>),
      _function_getMarker(&B::refusedConst<uint32_t>),
      _function_getTrigNumLo(&B::refusedConst<uint32_t>),
      _function_getTrigNumHi(&B::refusedConst<uint32_t>),
      _function_getTrigNum(&B::refusedConst<uint64_t>),
      _function_getNumMicroBlocks(&B::refusedConst<uint16_t>),
      _function_getBuffId(&B::refusedConst<uint16_t>),
      _function_getDataSize(&B::refusedConst<uint32_t>),
      _function_getMonteCarloFlag(&B::refusedConst<bool>),
      _function_isCRCCalculationUsed(&B::refusedConst<bool>),
      _function_isConnectionInitialization(&B::refusedConst<bool>),
      _function_isCloseConnection(&B::refusedConst<bool>),
      _function_isMissingData(&B::refusedConst<bool>),
      _function_setFloatingMicroBlock(&B::refusedConst<bool, uint32_t>),
      _function_getCRC(&B::refusedConst<uint32_t>),
      _function_setTrigNumLo(&B::refused<bool, uint32_t>),
      _function_setTrigNumHi(&B::refused<bool, uint32_t>),
      _function_setTrigNum(&B::refused<bool, uint64_t>),
      _function_setBuffId(&B::refused<bool, uint16_t>),
      _function_setConnectionInitialization(&B::refused<bool, bool>),
      _function_setMonteCarloFlag(&B::refused<bool, bool>),
      _function_setCloseConnection(&B::refused<bool, bool>),
      _function_setMissingData(&B::refused<bool, bool>),
      _function_addMicroBlock1(&B::refused<bool, const void*, bool>),
      _function_addMicroBlock2(&B::refused<bool, const void*, uint32_t, bool>),
      _function_addMicroBlock3(&B::refused<bool, const void*, const void*, version_t, bool>),
      _function_addMicroBlock4(&B::refused<bool, const void*, const void*, uint32_t, version_t, bool>),
      _FloatingMicroBlockNumber(-1),
      _microBlockVersion(rawrawrecord::RAWRECORD_UNKNOWN_VERSION),
      _tlvl(tlvl),
      _fd_read_bytes(0) {}

// The floating view is not copied, so its number starts at -1. The header view is not copied
// either; the copy gets its views once it is pointed at words.
RawDataBlock::RawDataBlock(const RawDataBlock& other)
    : RawDAQData(other),
      _FloatingMicroBlockNumber(-1),
      _microBlockVersion(other._microBlockVersion),
      _tlvl(other._tlvl),
      _fd_read_bytes(other._fd_read_bytes) {
  // Copying the slots carries over the version-specific behaviour bound in the source, so the copy
  // never falls back to the refusing slots.
  copySlots(other);
}

RawDataBlock& RawDataBlock::operator=(const RawDataBlock& other) {
  // Resetting the header makes the next setBufferSource build a fresh header view (the !_Header
  // branch) instead of re-pointing the one that belonged to the old words.
  _Header.reset();
  dropFloatingViews();
  copyBaseMembers(other);
  copySlots(other);
  _microBlockVersion = other._microBlockVersion;
  _tlvl = other._tlvl;
  _fd_read_bytes = other._fd_read_bytes;
  return *this;
}

// Copies all 30 slots one by one. A slot added to the class must also be added here, or copies
// keep the refusing default.
void RawDataBlock::copySlots(const RawDataBlock& other) {
  _function_readDataFromFileDescriptor = other._function_readDataFromFileDescriptor;
  _function_close = other._function_close;
  _function_setFloatingMicroBlockToBufferSource = other._function_setFloatingMicroBlockToBufferSource;
  _function_getVersion = other._function_getVersion;
  _function_getMarker = other._function_getMarker;
  _function_getTrigNumLo = other._function_getTrigNumLo;
  _function_getTrigNumHi = other._function_getTrigNumHi;
  _function_getTrigNum = other._function_getTrigNum;
  _function_getNumMicroBlocks = other._function_getNumMicroBlocks;
  _function_getBuffId = other._function_getBuffId;
  _function_getDataSize = other._function_getDataSize;
  _function_getMonteCarloFlag = other._function_getMonteCarloFlag;
  _function_isCRCCalculationUsed = other._function_isCRCCalculationUsed;
  _function_isConnectionInitialization = other._function_isConnectionInitialization;
  _function_isCloseConnection = other._function_isCloseConnection;
  _function_isMissingData = other._function_isMissingData;
  _function_setFloatingMicroBlock = other._function_setFloatingMicroBlock;
  _function_getCRC = other._function_getCRC;
  _function_setTrigNumLo = other._function_setTrigNumLo;
  _function_setTrigNumHi = other._function_setTrigNumHi;
  _function_setTrigNum = other._function_setTrigNum;
  _function_setBuffId = other._function_setBuffId;
  _function_setConnectionInitialization = other._function_setConnectionInitialization;
  _function_setMonteCarloFlag = other._function_setMonteCarloFlag;
  _function_setCloseConnection = other._function_setCloseConnection;
  _function_setMissingData = other._function_setMissingData;
  _function_addMicroBlock1 = other._function_addMicroBlock1;
  _function_addMicroBlock2 = other._function_addMicroBlock2;
  _function_addMicroBlock3 = other._function_addMicroBlock3;
  _function_addMicroBlock4 = other._function_addMicroBlock4;
}

// Traced only when bit TRACE_DESTRUCTOR of the trace level is set.
RawDataBlock::~RawDataBlock() {
  tprintf(datablock::TRACE_DESTRUCTOR, "~RawDataBlock (this=%p)\n", static_cast<void*>(this));
}

// Installed as slots for operations that version 0 does not have; each reports which call was
// refused.
bool RawDataBlock::setMarkerNotAllowed(uint32_t) { return functionIsNotAllowed("setMarker", ""); }
bool RawDataBlock::addDroppedMicroblockNotAllowed(const void*) {
  return functionIsNotAllowed("addDroppedMicroblock", "");
}
bool RawDataBlock::addDCMData1NotAllowed(const void*) { return functionIsNotAllowed("addDCMData1", ""); }
bool RawDataBlock::addDCMData2NotAllowed(const void*, uint32_t) { return functionIsNotAllowed("addDCMData2", ""); }

// Forwards the variadic arguments with the block's own trace level, so each block can be traced
// separately.
void RawDataBlock::tprintf(unsigned int lvl, const char* fmt, ...) const {
  va_list args;
  va_start(args, fmt);
  vtraceLine(_tlvl, lvl, fmt, args);
  va_end(args);
}

// ---- buffers ---------------------------------------------------------------

uint32_t RawDataBlock::sizeofdataStandard() const { return _Header ? _Header->getDataSize() : getPredeterminedSize(); }

// The callers on the append paths have already passed canGrowTo, which keeps the size at or below
// UINT32_MAX before this narrowing cast.
void RawDataBlock::growOwnBuffer(uint64_t size) {
  resizeInternalBuffer(static_cast<uint32_t>(size));
  checkBufferInternalness();
}

// The view object is released, not just marked; the next walk builds a new one from the block's
// microblock version.
void RawDataBlock::dropFloatingViews() const {
  _FloatingMicroBlockNumber = -1;
  _FloatingMicroBlock.reset();
}

// Re-points the block and its sub-views. When the own buffer has only moved, the floating
// microblock is put back at the same word offset.
bool RawDataBlock::setBufferSource(const void* pointer) {
  const uint32_t* own = _InternalBuffer.empty() ? nullptr : _InternalBuffer.data();
  // Only the own buffer followed after it moved keeps the floating position:
  // other memory, or the own buffer after a view, holds other contents.
  const bool followsOwnBuffer = pointer != _Buffer && _Buffer != nullptr && _shouldBufferBeInternal && pointer == own;
  // Worked example: a floating view at word 17 of the old buffer gives offset 17. After the move
  // it is placed at _Buffer + 17 with the same number.
  const int number = _FloatingMicroBlockNumber;
  uint64_t offset = 0;
  if (followsOwnBuffer && number >= 0 && _FloatingMicroBlock)
    offset = (reinterpret_cast<std::uintptr_t>(_FloatingMicroBlock->getBuffer()) -
              reinterpret_cast<std::uintptr_t>(_Buffer)) /
             sizeof(uint32_t);
  RawDAQData::setBufferSource(pointer);  // a move drops the floating view
  // Recorded after the move so that the next call can tell whether the buffer it follows is the
  // block's own.
  _shouldBufferBeInternal = isInternalBuffer();
  // The first attachment creates the header view and switches sizeofdata from the predetermined 1
  // word to the header's DataSize.
  if (!_Header) {
    _Header.reset(new ::rawrecords::RawDataBlockHeader(pointer, _version));
    placeSubView(*_Header);
    _function_sizeofdata = slot_cast<RawDAQData>(&RawDataBlock::sizeofdataStandard);
    return true;
  }
  _Header->setBufferSource(pointer);
  placeSubView(*_Header);
  // Offset 0 means there is no position to restore. A number above the new microblock count, or an
  // offset at or past the walk limit, means the old position is not inside the new contents, so
  // the view stays dropped.
  if (offset == 0 || number > getNumMicroBlocks() || offset >= walkLimit()) return true;
  (this->*_function_setFloatingMicroBlockToBufferSource)(_Buffer + offset);
  _FloatingMicroBlockNumber = number;
  return true;
}

// Clears the byte count first, so an interrupted descriptor read starts over from the header.
bool RawDataBlock::clear() {
  _fd_read_bytes = 0;
  dropFloatingViews();
  // Example: a header claiming 0x500000 words exceeds MAXIMUM_DATABLOCK_SIZE, so instead of
  // allocating that much the buffer keeps at least kHeaderWords zeroed words.
  if (isInternalBuffer() && !isSizeAccepted(sizeofdata())) {
    // A refused size is not allocated: the words held are zeroed, the header's at least.
    growOwnBuffer(kHeaderWords);
    std::fill(_InternalBuffer.begin(), _InternalBuffer.end(), 0);
    return true;
  }
  return RawDAQData::clear();
}

// The words and the views stay; only the stream position is reset, so the next read lands over the
// old contents.
bool RawDataBlock::softclear() {
  _fd_read_bytes = 0;
  return true;
}

// ---- building --------------------------------------------------------------

void RawDataBlock::init() {
  // An empty block is the header plus one word, the checksum position that the first appended
  // entry overwrites.
  if (isInternalBuffer()) growOwnBuffer(kHeaderWords + 1);
  _Header->init();
  dropFloatingViews();
}

// Example: old_size 6 and size 10 give new_size 16. The ten words land at words 5 to 14, and word
// 15 becomes the new checksum position.
bool RawDataBlock::appendEntry(const void* words, uint32_t size) {
  const uint32_t old_size = getDataSize();
  // Summed in 64 bits so that a sum above UINT32_MAX is caught by canGrowTo instead of wrapping.
  const uint64_t new_size = uint64_t{old_size} + size;
  if (!canGrowTo(old_size, new_size)) return false;
  if (isInternalBuffer()) growOwnBuffer(new_size);
  readDataGeneral(words, size, old_size - 1);
  // readDataGeneral may have moved the block onto a new own buffer; this call makes the block
  // follow it before the header is written.
  checkBufferInternalness();
  _Header->setDataSize(static_cast<uint32_t>(new_size));
  _Header->advanceNumMicroBlocks();
  return true;
}

// old_size below kHeaderWords + 1 means the block has not been initialised as an empty block, so
// there is no checksum word to build on.
bool RawDataBlock::canGrowTo(uint32_t old_size, uint64_t new_size) const {
  if (old_size < kHeaderWords + 1 || new_size > UINT32_MAX) return false;
  // A view placed in a container has only the container's words.
  return isInternalBuffer() || wordsHeld(static_cast<uint32_t>(new_size)) == new_size;
}

// Example for version 0: h is 1, and a microslice ByteCount of 40 gives 1 + 1 + 40/4 = 12 words.
bool RawDataBlock::addMicroBlock1(const void* microblock_buffer, bool check_mc_flag) {
  // The block learns the microblock version from its first microblock.
  if (_microBlockVersion < 0)
    _microBlockVersion = ::rawrecords::RawMicroBlockHeader::figureOutTheVersionStatic(microblock_buffer);
  const uint32_t* words = static_cast<const uint32_t*>(microblock_buffer);
  // Microblock header length in words: 1 for version 0, 2 otherwise. The microslice header word
  // follows it.
  const uint32_t h = _microBlockVersion == 0 ? 1 : 2;
  const uint32_t size = h + 1 + readField(words + h, rawmuhdr::FIELD_ByteCount) / 4;
  return (this->*_function_addMicroBlock2)(microblock_buffer, size, check_mc_flag);
}

// Goes through appendEntry, so a refused size leaves the block unchanged and the Monte Carlo flag
// untouched.
bool RawDataBlock::addMicroBlock2(const void* microblock_buffer, uint32_t microblock_size, bool check_mc_flag) {
  bool simulated = false;
  if (check_mc_flag) {
    // Read before the append: the words may lie behind the block's end.
    const version_t v = _microBlockVersion >= 0
                            ? _microBlockVersion
                            : ::rawrecords::RawMicroBlockHeader::figureOutTheVersionStatic(microblock_buffer);
    const uint32_t* words = static_cast<const uint32_t*>(microblock_buffer);
    simulated = readField(words + (v == 0 ? 1 : 2), rawmuhdr::FIELD_MonteCarloFlag) != 0;
  }
  if (!appendEntry(microblock_buffer, microblock_size)) return false;
  if (check_mc_flag) _Header->setMonteCarloFlag(simulated);  // the last checked one counts
  return true;
}

// The microslice's size is its header word plus ByteCount/4 data words; the microblock header is
// added in addMicroBlock4.
bool RawDataBlock::addMicroBlock3(const void* millislice_buffer, const void* microslice_buffer,
                                  version_t microblock_version, bool check_mc_flag) {
  const uint32_t size = 1 + readField(microslice_buffer, rawmuhdr::FIELD_ByteCount) / 4;
  (this->*_function_addMicroBlock4)(millislice_buffer, microslice_buffer, size, microblock_version, check_mc_flag);
  return true;
}

bool RawDataBlock::addMicroBlock4(const void* millislice_buffer, const void* microslice_buffer,
                                  uint32_t microslice_size, version_t microblock_version, bool check_mc_flag) {
  // The room must be what the microslice's own header copies in.
  if (microslice_size != 1 + readField(microslice_buffer, rawmuhdr::FIELD_ByteCount) / 4) return false;
  const uint32_t old_size = getDataSize();
  // An existing floating view's header length takes precedence, since a block holds one microblock
  // version; otherwise the length follows the given version.
  const uint32_t h =
      _FloatingMicroBlock ? _FloatingMicroBlock->getHeader()->sizeofdata() : (microblock_version == 0 ? 1 : 2);
  const uint64_t new_size = uint64_t{old_size} + h + microslice_size;
  if (!canGrowTo(old_size, new_size)) return false;
  // The version is set only after the room check, so a refused add leaves it unchanged.
  _microBlockVersion = microblock_version;
  // Read before NumMicroBlocks advances: the old count is the index of the new microblock.
  const uint16_t k = getNumMicroBlocks();
  if (isInternalBuffer()) growOwnBuffer(new_size);
  // The new microblock starts on the old checksum word; its words start at 0.
  std::fill(_Buffer + (old_size - 1), _Buffer + (new_size - 1), 0u);
  _Header->setDataSize(static_cast<uint32_t>(new_size));
  _Header->advanceNumMicroBlocks();
  // Placed directly: the new microblock's start is known, no walk is needed.
  (this->*_function_setFloatingMicroBlockToBufferSource)(_Buffer + (old_size - 1));
  _FloatingMicroBlockNumber = k;
  // init comes first so the view's header starts from defaults before the millislice header and
  // the microslice are copied in.
  _FloatingMicroBlock->init();
  _FloatingMicroBlock->setMicroBlockHeader(millislice_buffer);
  _FloatingMicroBlock->setMicroSlice(microslice_buffer);
  if (check_mc_flag) _Header->setMonteCarloFlag(readField(microslice_buffer, rawmuhdr::FIELD_MonteCarloFlag) != 0);
  return true;
}

bool RawDataBlock::close(bool produce_crc) {
  // Without a checksum the block is already complete; the CRC flag stays clear.
  if (!produce_crc) return true;
  _Header->setCRCCalculationUsed(true);  // the checksum covers the flag
  return addCheckSum();
}

// A block without the flag, or one that does not hold all DataSize words, reports 0 instead of
// reading past its words.
uint32_t RawDataBlock::getCRC() const {
  if (!isCRCCalculationUsed()) return 0;
  const uint32_t size = getDataSize();
  if (size == 0 || wordsHeld(size) < size) return 0;
  return _Buffer[size - 1];
}

// ---- walking the microblocks -----------------------------------------------

uint64_t RawDataBlock::walkLimit() const {
  // Reads the raw field so the walk does not go through the version slots.
  const uint32_t size = readField(_Buffer, datablockheader::FIELD_DataSize);
  if (size == 0) return 0;
  return std::min<uint64_t>(size - 1, wordsHeld(size));
}

// With no floating view and no known version, the version is detected from the words at `at`,
// which only works if `at` starts a microblock.
uint32_t RawDataBlock::microBlockHeaderWordsAt(uint64_t at) const {
  if (_FloatingMicroBlock) return _FloatingMicroBlock->getHeader()->sizeofdata();
  const version_t v = _microBlockVersion >= 0
                          ? _microBlockVersion
                          : ::rawrecords::RawMicroBlockHeader::figureOutTheVersionStatic(_Buffer + at);
  return v == 0 ? 1 : 2;
}

// Example for version 0: at 5, limit 15, ByteCount 32 gives 1 + 1 + 8 = 10 words. 5 + 10 does not
// exceed 15, so the result is 10.
uint64_t RawDataBlock::microBlockSizeAt(uint64_t at, uint64_t limit) const {
  if (at >= limit) return 0;  // before the version is read from its first word
  const uint32_t h = microBlockHeaderWordsAt(at);
  if (at + h + 1 > limit) return 0;  // no header and microslice header word
  const uint64_t size = h + 1 + readField(_Buffer + at + h, rawmuhdr::FIELD_ByteCount) / 4;
  return at + size <= limit ? size : 0;
}

// The view is created once, with the block's microblock version, and re-pointed after that.
// placeSubView ties it to the block's words in either case.
bool RawDataBlock::setFloatingMicroBlockToBufferSource(const void* pointer) const {
  if (!_FloatingMicroBlock)
    _FloatingMicroBlock.reset(new ::rawrecords::RawMicroBlock(pointer, _microBlockVersion, DEFAULT_MICROBLOCK_SIZE));
  else
    _FloatingMicroBlock->setBufferSource(pointer);
  placeSubView(*_FloatingMicroBlock);
  return true;
}

// Walks forward from the current floating position when the target lies ahead; otherwise it
// restarts at the first microblock, which begins right after the header.
bool RawDataBlock::setFloatingMicroBlock(uint32_t imicro) const {
  // The header's fields read directly: a walk step is on every reader's path.
  if (imicro >= readField(_Buffer, datablockheader::FIELD_NumMicroBlocks)) return false;
  // Already standing on the target: no walk and no re-placing.
  if (_FloatingMicroBlockNumber >= 0 && static_cast<uint32_t>(_FloatingMicroBlockNumber) == imicro) return true;
  const uint64_t limit = walkLimit();
  uint64_t at;
  uint32_t number;
  if (_FloatingMicroBlockNumber >= 0 && static_cast<uint32_t>(_FloatingMicroBlockNumber) < imicro) {
    // Word offset of the current view within the block, recovered by pointer difference.
    at = static_cast<const uint32_t*>(_FloatingMicroBlock->getBuffer()) - _Buffer;
    number = static_cast<uint32_t>(_FloatingMicroBlockNumber);
  } else {
    at = kHeaderWords;
    // A first microblock that does not fit before the walk limit means the block holds none that
    // can be read.
    if (microBlockSizeAt(at, limit) == 0) return false;
    (this->*_function_setFloatingMicroBlockToBufferSource)(_Buffer + at);
    number = 0;
    _FloatingMicroBlockNumber = 0;
  }
  // One microblock version per block: the floating view's header length serves every step.
  uint64_t size = microBlockSizeAt(at, limit);
  // Each step adds the current size to reach the next start and records the number as it goes. On
  // failure the view is left on the last microblock that fitted, with a matching number.
  while (number < imicro) {
    const uint64_t next = at + size;
    const uint64_t next_size = microBlockSizeAt(next, limit);
    if (next_size == 0) return false;
    (this->*_function_setFloatingMicroBlockToBufferSource)(_Buffer + next);
    at = next;
    size = next_size;
    _FloatingMicroBlockNumber = static_cast<int>(++number);
  }
  return true;
}

// ---- copying in ------------------------------------------------------------

void* RawDataBlock::readDataFromBuffer(const void* source) {
  // Reads in two stages: the header first, since only its DataSize tells how many words follow.
  if (source == nullptr) return nullptr;
  const uint32_t* words = static_cast<const uint32_t*>(source);
  dropFloatingViews();
  readDataGeneral(words, kHeaderWords, 0);
  checkBufferInternalness();
  const uint32_t size = getDataSize();
  // A DataSize below the header length is not a block, so nothing beyond the header is copied.
  if (size < kHeaderWords) return nullptr;  // no block is shorter than its header
  readDataGeneral(words + kHeaderWords, size - kHeaderWords, kHeaderWords);
  checkBufferInternalness();
  // Points just past this block, where a following record in the same source would begin.
  return const_cast<uint32_t*>(words + size);
}

// ---- reading from a descriptor ---------------------------------------------

bool RawDataBlock::isSizeAccepted(uint32_t size) const {
  // Accepts 5 to 0x400000 words; the lower bound is the header, the upper bound caps what a
  // descriptor read may allocate.
  return size >= kHeaderWords && size <= datablock::MAXIMUM_DATABLOCK_SIZE;
}

bool RawDataBlock::isHeaderAccepted() const { return _Header->checkMarker() && isSizeAccepted(getDataSize()); }

// A result of 0 is traced as a closed connection; any other failure is reported through perror.
readDataStatus RawDataBlock::failedRead(const PiecewiseRead::Piece& piece) const {
  if (piece.result == 0)
    tprintf(datablock::TRACE_CONNECTION_CLOSED, "connection closed\n");
  else
    std::perror("read");
  return rds_error;
}

// Runs once a read has met its request; statusOfRecord then judges the header's DataSize against
// the bytes received.
readDataStatus RawDataBlock::headerVerdict(const PiecewiseRead& piece) {
  if (!isHeaderAccepted()) return rds_error;
  return piece.statusOfRecord(getDataSize());
}

// While the header is pending, only kHeaderBytes are requested. After that, the header is checked
// and the buffer grown to DataSize words, so `end` becomes 4 × DataSize bytes.
readDataStatus RawDataBlock::readDataFromFileDescriptor(int fd) {
  if (fd < 0) return rds_error;
  if (!isInternalBuffer()) return RawDAQData::readData(fd);
  PiecewiseRead piece(_fd_read_bytes, kHeaderBytes, PiecewiseRead::Interrupted::HandedBack);
  std::size_t end = kHeaderBytes;
  if (piece.headerPending()) {
    // Zero bytes taken marks the start of a new block, so the floating position from the previous
    // block is dropped.
    if (piece.taken() == 0) dropFloatingViews();  // a new block begins
    if (_InternalBuffer.size() < kHeaderWords) growOwnBuffer(kHeaderWords);
  } else {
    // Checked before the buffer grows: a broken header never causes a large allocation.
    if (!isHeaderAccepted()) return rds_error;
    growOwnBuffer(getDataSize());
    end = 4 * static_cast<std::size_t>(getDataSize());
  }
  const PiecewiseRead::Piece got = piece.readPiece(fd, _Buffer, end);
  if (got.status == rds_error) return failedRead(got);
  if (got.status == rds_incomplete) return rds_incomplete;
  return headerVerdict(piece);
}

// Reads only the header bytes with the refusing slots still bound, then learns the version from
// them.
readDataStatus RawDataBlock::readDataUnknownVersion(int fd) {
  if (fd < 0) return rds_error;
  if (!isInternalBuffer()) return RawDAQData::readData(fd);
  PiecewiseRead piece(_fd_read_bytes, kHeaderBytes, PiecewiseRead::Interrupted::HandedBack);
  // No header view yet: the words are addressed directly until the version is known.
  if (_InternalBuffer.size() < kHeaderWords) resizeInternalBuffer(kHeaderWords);
  // Only the base re-points here; the block's own setBufferSource depends on the header view and
  // the slots, which do not exist yet.
  RawDAQData::setBufferSource(_InternalBuffer.data());
  const PiecewiseRead::Piece got = piece.readPiece(fd, _Buffer, kHeaderBytes);
  if (got.status == rds_error) return failedRead(got);
  if (got.status == rds_incomplete) return rds_incomplete;

  // The version comes from the received header words; setFunctionPointers then binds the slots for
  // that version.
  _version = figureOutTheVersion(_Buffer);
  try {
    setFunctionPointers();
  } catch (...) {
    // Back to a block of unknown version that can be cleared and used again.
    _version = rawrawrecord::RAWRECORD_UNKNOWN_VERSION;
    _fd_read_bytes = 0;
    throw;
  }
  const RepointSlot repoint = _function_setBufferSource;  // a local copy keeps GCC 12 quiet
  (this->*repoint)(_InternalBuffer.data());
  // The header is checked before the buffer grows, so a broken header never causes an allocation
  // of its claimed size.
  if (!isHeaderAccepted()) return rds_error;
  growOwnBuffer(getDataSize());
  return piece.statusOfRecord(getDataSize());
}

// ---- print -----------------------------------------------------------------

void RawDataBlock::printStandard(std::ostream& out) const {
  // The header print is followed by a hex dump of the words held, then each microblock through a
  // separate walker view.
  const uint32_t size = getDataSize();
  out << boost::format(
             "\n---RawDataBlock----------------------------------------------------(size=%u, "
             "version=%u)\n") %
             size % _version;
  printBuffer(out, true, true, false, false, false, "\n", 4);
  _Header->print(out);
  // Only the words the block holds: a refused header may claim more.
  const uint32_t held = wordsHeld(size);
  for (uint32_t i = 0; i < held; ++i) {
    out << " ";
    printWordHex(_Buffer[i], out);
    out << "\n";
  }
  const uint32_t count = getNumMicroBlocks();
  out << "Number of MicroBlocks = " << count << "\n";
  // A view of its own walks the microblocks, so the block's floating view stays put.
  ::rawrecords::RawDataBlock walker(_Buffer, _version, 0);
  placeSubView(walker);
  // The walker gets the block's microblock version, so it walks the same way the block would
  // without detecting the version again.
  walker._microBlockVersion = _microBlockVersion;
  for (uint32_t i = 0; i < count; ++i) {
    if (!walker.setFloatingMicroBlock(i)) {
      const std::string text = (boost::format("Some failure during setFloatingMicroBlock number %u. Total number of "
                                              "microblocks = %u\n") %
                                i % count)
                                   .str();
      out << text;
      // The failure text goes to the output before the exception, so the partial dump shows where
      // the walk stopped.
      throw DataFormatException(kPrintFunction, __FILE__, __LINE__, text, "", "");
    }
    walker.getFloatingMicroBlock()->print(out);
  }
  // getCRC itself returns 0 when the block does not hold the checksum word, so this print never
  // reads past the words held.
  if (isCRCCalculationUsed()) out << "---  CRC = " << getCRC() << "\n";
}

}  // namespace version0
}  // namespace rawrecords
