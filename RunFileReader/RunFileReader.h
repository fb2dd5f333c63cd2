#ifndef RUNFILEREADER_RUNFILEREADER_H
#define RUNFILEREADER_RUNFILEREADER_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rawrecords {
class RawRunHeader;
class RawConfigurationBlock;
}  // namespace rawrecords

namespace runfilereader {

/// Opens a raw run file or event file, learns its kind from its first words
/// and finds its blocks by their marker words: run header, configuration
/// block, events and run tail, with an index of the events.
///
/// Memory mode (the default) maps the whole file read-only and hands out
/// record views into the mapping, valid until the file is closed; read mode
/// (`setMemoryMappedIO(false)` before `open`, or a failed mapping) only
/// positions the descriptor and leaves the caller's records untouched.
///
/// Positioning operations return 1 found, 0 not found, end of file or no
/// file open, -1 error; an offset argument receives the byte offset reached.
/// Diagnostics go to standard error only with `setDebug(true)`; failed
/// system calls always print a perror line.
class RunFileReader {
 public:
  /// Kind names, indexed by `getFileType()`.
  static const char* const filetypes[5];

  RunFileReader();
  explicit RunFileReader(const char* path);
  ~RunFileReader();

  /// Back to the closed state: debug off, memory mode on, nothing
  /// remembered, index empty (`current_event_index` and `indexsize` kept).
  void Init();
  /// The file kind 1 to 4, or -1.
  int open(const char* path);
  /// 0, or the failing system call's result.
  int close();

  int CheckFileType();
  int getFileType();

  int AdvanceToRunHeader(off_t& offset);
  int AdvanceToConfigStart(off_t& offset);
  int AdvanceToConfigEnd(off_t& offset);
  int AdvanceToRunTail(off_t& offset);

  /// The search, then on 1 the record views the block in the mapping; 0 and
  /// the record untouched when the block does not lie wholly in the mapping.
  int getRunHeader(rawrecords::RawRunHeader& header);
  int getConfigBlock(rawrecords::RawConfigurationBlock& block);
  int getRunTail(rawrecords::RawRunHeader& tail);

  bool checkRunHeader(void* buffer);
  bool checkConfigStart(void* buffer);
  bool checkEventHeader(void* buffer);
  bool checkEvent(void* buffer);
  bool checkRunTail(void* buffer);

  /// bytes / 4 words from the cursor (memory mode only, at most the words
  /// left in the mapping) or from `buffer`, as "0x%08x " on standard output.
  void dumpBuffer(std::size_t bytes, unsigned int columns);
  void dumpBuffer(const void* buffer, std::size_t bytes, unsigned int columns);

  // The descriptor's position, in both modes.
  off_t backup(off_t n);
  off_t forward(off_t n);
  off_t rewind(off_t offset);
  off_t curpos();
  int savepos(off_t& offset);

  // Events and the event index.
  /// Size of the event at the current position: words in memory mode, bytes
  /// in read mode; -1 on failure; 0 at end of file (read mode).
  ssize_t readEventSize(bool freemem);
  int AdvanceToFirstEvent(off_t& offset, bool record);
  int AdvanceToNextEvent(off_t& offset, bool record);
  int AdvanceToPreviousEvent(off_t& offset, bool record);
  int AdvanceToEvent(off_t& offset, bool record);
  /// `max_idx` is not used.
  int BuildEventIndex(int max_idx, bool force_rebuild);
  int GotoEvent(int event_no);

  void setDebug(bool on) { debug_flag = on; }
  void setMemoryMappedIO(bool on) { memmap_io_flag = on; }
  bool isMemoryMappedIO() const { return memmap_io_flag; }
  int getFilefd() const { return infile; }
  const void* getFileStart() const { return mmfile_start; }
  const uint8_t* getFileStart8() const { return mmfile_start; }
  const uint16_t* getFileStart16() const { return reinterpret_cast<const uint16_t*>(mmfile_start); }
  const uint32_t* getFileStart32() const { return reinterpret_cast<const uint32_t*>(mmfile_start); }
  const void* getFileEnd() const { return mmfile_end; }
  const uint8_t* getFileEnd8() const { return mmfile_end; }
  const uint16_t* getFileEnd16() const { return reinterpret_cast<const uint16_t*>(mmfile_end); }
  const uint32_t* getFileEnd32() const { return reinterpret_cast<const uint32_t*>(mmfile_end); }
  /// The cursor; null when there is no mapping or the cursor lies outside it.
  const void* getCurrentBuffer() const { return cursorAddress(); }
  const uint8_t* getCurrentBuffer8() const { return cursorAddress(); }
  const uint16_t* getCurrentBuffer16() const { return reinterpret_cast<const uint16_t*>(cursorAddress()); }
  const uint32_t* getCurrentBuffer32() const { return reinterpret_cast<const uint32_t*>(cursorAddress()); }

  // The event index, read by callers and tests.
  const std::vector<off_t>& getEventOffsetList() const { return event_offset_list; }
  int getIndexBuilt() const { return indexBuilt; }
  int getIndexSize() const { return indexsize; }
  int getCurrentEventIndex() const { return current_event_index; }
  off_t getFilePos() const { return filepos; }

 private:
  RunFileReader(const RunFileReader&);
  RunFileReader& operator=(const RunFileReader&);

  struct PairSearch;
  enum class ReadEnd { Complete, EndOfFile, Error };

  void debug(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  bool memoryMode() const { return memmap_io_flag && mmfile_start != nullptr; }
  off_t mappedLength() const { return mmfile_end - mmfile_start; }
  /// Whether `words` whole words from byte offset `at` lie in the mapping.
  bool inMapping(off_t at, off_t words) const;
  uint32_t wordAt(off_t at) const;
  const uint8_t* cursorAddress() const;
  /// Moves descriptor and `filepos` to a position found in memory mode.
  void settle(off_t at, off_t& offset);

  /// n bytes from the descriptor through the one incremental-read step.
  ReadEnd readBytes(void* destination, std::size_t n, std::size_t& done);
  int searchPair(const PairSearch& search, off_t& offset);
  int wordsearch(uint32_t word);
  int wordsearchreverse(uint32_t word);
  int checkWord(uint32_t word);
  int wordsearchMem(uint32_t word);
  int wordsearchRead(uint32_t word);
  int checkWordMem(uint32_t word) const;
  int checkWordRead(uint32_t word);

  /// Size of the file now: the mapping's length, or fstat in read mode.
  off_t fileSize();
  /// Records an event reached at `at`: front (memory first event) or back.
  void recordEvent(off_t at, bool front);
  /// The build's loop; on a header cut by the end of the file the index
  /// ends before it. Returns the last advance's result (0 at the end).
  int walkEvents(int& count);
  int AdvanceToNextEventMem(off_t& offset, bool record);
  int AdvanceToNextEventRead(off_t& offset, bool record);

  bool fileopenned;
  int infile;
  std::string infilename;
  int filetype;
  int fileversion;
  bool memmap_io_flag;
  const uint8_t* mmfile_start;
  const uint8_t* mmfile_end;
  off_t mmfile_current;  ///< cursor, as a byte offset from the start of the mapping

  const uint8_t* header_start_addr;
  const uint8_t* first_event_addr;
  const uint8_t* config_block_start_addr;
  const uint8_t* config_block_end_addr;
  const uint8_t* tail_start_addr;
  off_t header_start;
  off_t first_event;
  off_t config_block_start;
  off_t config_block_end;
  off_t tail_start;

  off_t filepos;
  int current_event_index;
  int indexBuilt;
  int indexsize;
  std::vector<off_t> event_offset_list;
  std::vector<const uint8_t*> event_addr_list;
  bool debug_flag;
  /// Set during a memory-mode index build: the descriptor is moved once, at
  /// its end, to where the steps left `filepos`.
  bool settle_at_end;
};

}  // namespace runfilereader

#endif
