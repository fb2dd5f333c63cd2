// Opening, file kind, word searches and the run-header, configuration-block
// and run-tail searches of the run-file reader.
#include "RunFileReader/RunFileReader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "RawRecords/IncrementalRead.h"
#include "RawRecords/RawConfigurationBlock.h"
#include "RawRecords/RawConfigurationHeader.h"
#include "RawRecords/RawConfigurationTail.h"
#include "RawRecords/RawRunHeader.h"
#include "RunFileReader/RunFileReaderWords.h"

namespace runfilereader {

// Indexed by filetype: 0 means no file, and 1 to 4 are the kinds CheckFileType sets.
const char* const RunFileReader::filetypes[5] = {"No File open", "Quor Run File", "Quor Event File",
                                                 "Quor File, Corrupted", "Unknown File Type"};

// Built once, on first use, from default run header, configuration header and configuration tail
// records. Only their marker words are kept: the header's Hi and Lo, the configuration start's Hi1
// and Hi2, and the tail's Lo1 and Lo2.
const MarkerWords& MarkerWords::get() {
  static const MarkerWords words = [] {
    const rawrecords::RawRunHeader header(0);
    const rawrecords::RawConfigurationHeader confStart(1);
    const rawrecords::RawConfigurationTail confEnd(0);
    MarkerWords w;
    w.runHeaderHi = header.getMarkerHi();
    w.runHeaderLo = header.getMarkerLo();
    w.configStartHi = confStart.getMarkerHi1();
    w.configStartLo = confStart.getMarkerHi2();
    w.configEndHi = confEnd.getMarkerLo1();
    w.configEndLo = confEnd.getMarkerLo2();
    return w;
  }();
  return words;
}

// One marker-pair search: its words, its lines and where it remembers what it found.
struct RunFileReader::PairSearch {
  // FileStart moves to offset 0 before searching. Current searches from where the cursor or
  // descriptor is. TailWindow starts 1600 bytes before the end, but only in memory mode; in read
  // mode it behaves like Current.
  enum Start { FileStart, Current, TailWindow };
  uint32_t first;
  uint32_t second;
  const char* notOpen;
  const char* notFound;
  const char* readFailure;
  const char* cacheFailure;  ///< null: no line
  const char* saveFailure;   ///< null: no line
  Start start;
  bool oneVariant;                         ///< checks open and saves the descriptor's position in both modes
  const uint8_t* RunFileReader::*address;  ///< null: memory mode remembers only the offset
  // Cached byte offset of the block, -1 while unknown. Read mode always writes it on success.
  off_t RunFileReader::*offset;
  // Whether memory mode also stores the found offset in offset.
  bool memoryKeepsOffset;
};

// Starts with no index and with settle_at_end false, so memory-mode searches also move the
// descriptor. Init sets every other field.
RunFileReader::RunFileReader() : current_event_index(-1), indexsize(0), settle_at_end(false) { Init(); }

// The result of open is dropped; getFileType reports the outcome afterwards.
RunFileReader::RunFileReader(const char* path) : RunFileReader() { open(path); }

RunFileReader::~RunFileReader() { close(); }

// Offsets of -1 and null addresses mean "not found yet", which searchPair relies on.
// memmap_io_flag starts true, so each open first tries to map the file.
void RunFileReader::Init() {
  infilename.clear();
  debug_flag = false;
  memmap_io_flag = true;
  mmfile_start = mmfile_end = nullptr;
  mmfile_current = 0;
  header_start_addr = first_event_addr = config_block_start_addr = config_block_end_addr = tail_start_addr = nullptr;
  fileopenned = false;
  infile = -1;
  filetype = 0;
  fileversion = 0;
  filepos = 0;
  header_start = first_event = config_block_start = config_block_end = tail_start = -1;
  event_offset_list.clear();
  event_addr_list.clear();
  indexBuilt = -1;
}

// Prints nothing unless debug_flag is set, and Init clears that flag.
void RunFileReader::debug(const char* format, ...) const {
  if (!debug_flag) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

// Any earlier file is closed first. When the open fails, Init resets the reader and -1 is
// returned. After a failing fstat or an empty file, the descriptor stays open and fileopenned
// stays true until close().
int RunFileReader::open(const char* path) {
  if (fileopenned) close();
  infilename = path;
  infile = ::open(path, O_RDONLY);
  if (infile < 0) {
    debug("Failed to open file for reading: %s\n", path);
    Init();
    return -1;
  }
  debug("Opened file: %s for reading.\n", path);
  fileopenned = true;

  struct stat st;
  if (::fstat(infile, &st) != 0) {
    std::perror("fstat error");
    return -1;
  }
  if (st.st_size == 0) {
    const ssize_t size = st.st_size;
    std::printf("Empty File.  Returned size: %zd\n", size);
    std::fflush(stdout);
    debug("Empty File.  Returned size: %zd\n", size);
    return -1;
  }
  if (memmap_io_flag) {
    // The flag is cleared before mapping and set again only on success. If mmap fails, the reader
    // falls back to descriptor reads.
    memmap_io_flag = false;
    void* mapped = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, infile, 0);
    if (mapped == MAP_FAILED) {
      std::perror("mmap error on file");
    } else {
      debug("Mem Map Successful\n");
      memmap_io_flag = true;
      mmfile_start = static_cast<const uint8_t*>(mapped);
      mmfile_end = mmfile_start + st.st_size;
      mmfile_current = 0;
    }
  }
  // With a file open, CheckFileType returns 1 to 4, so this returns the kind.
  const int kind = CheckFileType();
  return kind > 0 ? kind : -1;
}

// Releases the mapping and the descriptor, then resets every field through Init, so the object can
// open another file.
int RunFileReader::close() {
  int result = 0;
  if (mmfile_start != nullptr) {
    // The length mapped at open: a file that grew since must not take its
    // neighbours' pages with it.
    result = ::munmap(const_cast<uint8_t*>(mmfile_start), static_cast<std::size_t>(mappedLength()));
    if (result != 0) std::perror("Error unmapping file from memory");
  }
  if (infile >= 0) result = ::close(infile);
  if (result != 0) std::perror("File Close");
  Init();
  return result;
}

// Compares up to the first 16 bytes with the markers. In read mode, the descriptor is set back to
// 0 afterwards. The byte count guards short files: with fewer than 4 bytes the type is 4
// (unknown). A 6-byte file that starts with runHeaderHi cannot show runHeaderLo, so it is typed 3
// (corrupt).
int RunFileReader::CheckFileType() {
  if (!fileopenned) return 0;
  uint32_t words[4] = {0, 0, 0, 0};
  std::size_t bytes = 0;
  if (memoryMode()) {
    debug("Ussing mem\n");
    bytes = static_cast<std::size_t>(mappedLength() < 16 ? mappedLength() : 16);
    std::memcpy(words, mmfile_start, bytes);
  } else {
    readBytes(words, sizeof words, bytes);
    rewind(0);
    filepos = 0;
  }
  const MarkerWords& m = MarkerWords::get();
  if (bytes >= 4 && words[0] == m.runHeaderHi) {
    if (bytes >= 8 && words[1] == m.runHeaderLo) {
      debug("QUOR Run File detected\n");
      filetype = 1;
    } else {
      debug("Corrupt Run File detected\n");
      filetype = 3;
    }
  } else if (bytes >= 4 && words[0] == kEventMarker) {
    debug("QUOR Event File detected\n");
    filetype = 2;
  } else {
    debug("Unrecognized Quor File type\n");
    filetype = 4;
  }
  return filetype;
}

int RunFileReader::getFileType() {
  if (fileopenned) return filetype;
  // With no file open, filetype is 0 after Init, so the message names "No File open".
  debug("Error retrieving file type: %s", filetypes[filetype]);
  return 0;
}

// True when `words` 4-byte words fit from byte offset at. Dividing the remaining length avoids
// overflow. For a 10-byte mapping at offset 4, (10 - 4) / 4 = 1, so one word fits and two do not.
// A count of 0 accepts at equal to the length.
bool RunFileReader::inMapping(off_t at, off_t words) const {
  return mmfile_start != nullptr && at >= 0 && words >= 0 && at <= mappedLength() && words <= (mappedLength() - at) / 4;
}

// memcpy reads an unaligned word without alignment faults; the caller must already have checked
// the range.
uint32_t RunFileReader::wordAt(off_t at) const {
  uint32_t word;
  std::memcpy(&word, mmfile_start + at, sizeof word);
  return word;
}

// Null when there is no mapping or the cursor lies outside it. A cursor exactly at the end gives
// the one-past-end pointer.
const uint8_t* RunFileReader::cursorAddress() const {
  if (mmfile_start == nullptr || mmfile_current < 0 || mmfile_current > mappedLength()) return nullptr;
  return mmfile_start + mmfile_current;
}

// Memory-mode searches report the offset through here. Unless settle_at_end is set, the descriptor
// is also moved to that offset, so read-mode callers see the same position.
void RunFileReader::settle(off_t at, off_t& offset) {
  if (!settle_at_end) rewind(at);
  filepos = at;
  offset = at;
}

// Keeps reading until n bytes arrive or the read stops, and done tells how many arrived. A short
// read counts as Error when the last read returned a negative value, and as EndOfFile otherwise.
RunFileReader::ReadEnd RunFileReader::readBytes(void* destination, std::size_t n, std::size_t& done) {
  done = 0;
  ssize_t last = 0;
  if (rawrecords::readIncrementally(infile, destination, n, done, rawrecords::ReadMode::UntilComplete, &last) ==
      rawrecords::rds_complete)
    return ReadEnd::Complete;
  return last < 0 ? ReadEnd::Error : ReadEnd::EndOfFile;
}

// These lseek wrappers return the new offset, or -1 on failure.
off_t RunFileReader::backup(off_t n) { return ::lseek(infile, -n, SEEK_CUR); }

off_t RunFileReader::forward(off_t n) { return ::lseek(infile, n, SEEK_CUR); }

off_t RunFileReader::rewind(off_t offset) { return ::lseek(infile, offset, SEEK_SET); }

off_t RunFileReader::curpos() { return ::lseek(infile, 0, SEEK_CUR); }

// On failure, offset is set to 0 and -1 is returned.
int RunFileReader::savepos(off_t& offset) {
  offset = curpos();
  if (offset < 0) {
    std::perror("Unable to save file position, savepos()");
    offset = 0;
    return -1;
  }
  return 1;
}

int RunFileReader::wordsearch(uint32_t word) { return memmap_io_flag ? wordsearchMem(word) : wordsearchRead(word); }

// Compares words at the cursor and every 4 bytes after it, so a word that does not start at a
// multiple of 4 from the cursor is missed. A 12-byte mapping searched from offset 0 checks offsets
// 0, 4 and 8. A mapping shorter than 4 bytes makes last negative and finds nothing. A miss leaves
// the cursor where it started.
int RunFileReader::wordsearchMem(uint32_t word) {
  debug("Current is %p, end of file is %p, and start is %p\n",
        reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(mmfile_start) + mmfile_current),
        static_cast<const void*>(mmfile_end), static_cast<const void*>(mmfile_start));
  if (mmfile_start == nullptr) return 0;
  const off_t from = mmfile_current;
  const off_t last = mappedLength() - 4;
  for (off_t at = from < 0 ? 0 : from; at <= last; at += 4) {
    if (wordAt(at) == word) {
      mmfile_current = at;
      return 1;
    }
  }
  debug("End of file reached, no event block found\n");
  mmfile_current = from;
  return 0;
}

// Reads one word at a time from the descriptor. On a match it backs up 4 bytes, so the descriptor
// and filepos sit on the matched word. End of file, including a trailing partial word, or a read
// error returns the descriptor to its saved position.
int RunFileReader::wordsearchRead(uint32_t word) {
  if (!fileopenned) {
    debug("wordsearch(): File not openned for parsing\n");
    return 0;
  }
  off_t saved;
  if (savepos(saved) < 0) {
    debug("wordsearch(): unable to save file position\n");
    return -1;
  }
  for (;;) {
    uint32_t read_word;
    std::size_t done;
    const ReadEnd end = readBytes(&read_word, sizeof read_word, done);
    if (end == ReadEnd::Error) {
      std::perror("Read from file failed during event header search");
      rewind(saved);
      return -1;
    }
    if (end == ReadEnd::EndOfFile) {
      debug("End of file reached, no event block found\n");
      rewind(saved);
      return 0;
    }
    if (read_word == word) {
      const off_t at = backup(sizeof read_word);
      if (at < 0) {
        debug("Unable to rewind file in wordsearch()\n");
        return -1;
      }
      filepos = at;
      return 1;
    }
  }
}

// Memory mode only. The search starts at the cursor, clamped to the last whole word: a 10-byte
// mapping gives (10 / 4 - 1) * 4 = 4. It moves down in steps of 4 while at > 0, so the word at
// offset 0 is not compared.
int RunFileReader::wordsearchreverse(uint32_t word) {
  if (!memmap_io_flag || mmfile_start == nullptr) return 0;
  const off_t from = mmfile_current;
  off_t at = from;
  const off_t last = (mappedLength() / 4 - 1) * 4;
  if (at > last) at = last;
  for (; at > 0; at -= 4) {
    if (wordAt(at) == word) {
      mmfile_current = at;
      return 1;
    }
  }
  debug("End of file reached, no event block found\n");
  mmfile_current = from;
  return 0;
}

int RunFileReader::checkWord(uint32_t word) { return memmap_io_flag ? checkWordMem(word) : checkWordRead(word); }

// Reports -1 when no whole word lies at the cursor. The cursor never moves.
int RunFileReader::checkWordMem(uint32_t word) const {
  if (!inMapping(mmfile_current, 1)) return -1;
  return wordAt(mmfile_current) == word ? 1 : 0;
}

// Reads the next word and backs up over it, so on success the descriptor does not move.
int RunFileReader::checkWordRead(uint32_t word) {
  uint32_t read_word;
  std::size_t done;
  const ReadEnd end = readBytes(&read_word, sizeof read_word, done);
  if (end == ReadEnd::Error) {
    std::perror("Read Failed during checkWord()");
    return -1;
  }
  if (end == ReadEnd::EndOfFile) {
    debug("End of file reached during checkWord()\n");
    // A word cut by the end of the file leaves the position where it was.
    if (done > 0) backup(static_cast<off_t>(done));
    return -1;
  }
  if (backup(sizeof read_word) < 0) {
    std::perror("Unable to rewind file in checkWord()");
    return -1;
  }
  return read_word == word ? 1 : 0;
}

// Checks the open state and the mapping, then returns a cached offset or address without
// searching. Otherwise it moves to the start point and searches for the first word, accepting a
// match only when the second word follows it directly. Misses continue past the first word.
// Success caches the position and writes it to offset. Failure restores the saved position and
// returns 0, or -1 on read and seek errors.
int RunFileReader::searchPair(const PairSearch& s, off_t& offset) {
  const bool memory = memmap_io_flag;
  if ((!memory || s.oneVariant) && !fileopenned) {
    debug("%s", s.notOpen);
    return 0;
  }
  if (memory && mmfile_start == nullptr) return 0;

  // A block found before: go back there without searching.
  const off_t known = s.address != nullptr && memory
                          ? (this->*s.address != nullptr ? this->*s.address - mmfile_start : -1)
                          : this->*s.offset;
  if (known >= 0) {
    if (memory) {
      mmfile_current = known;
      settle(known, offset);
      return 1;
    }
    if (rewind(known) < 0) {
      if (s.cacheFailure != nullptr) debug("%s", s.cacheFailure);
      return -1;
    }
    filepos = known;
    offset = known;
    return 1;
  }

  // Memory mode restores the cursor on a miss, and read mode restores the descriptor offset. In
  // memory mode, oneVariant still requires the descriptor position to be readable.
  off_t saved = mmfile_current;
  if (!memory || s.oneVariant) {
    off_t descriptor_position;
    if (savepos(descriptor_position) < 0) {
      if (s.saveFailure != nullptr) debug("%s", s.saveFailure);
      return -1;
    }
    if (!memory) saved = descriptor_position;
  }

  if (s.start == PairSearch::FileStart) {
    if (memory)
      mmfile_current = 0;
    else
      rewind(0);
  } else if (s.start == PairSearch::TailWindow && memory) {
    // Rounded up to a multiple of 4. A 2000-byte file starts at 400, a 1603-byte file at 4, and
    // anything of 1600 bytes or less at 0.
    const off_t window = mappedLength() - 1600;
    mmfile_current = window <= 0 ? 0 : (window + 3) / 4 * 4;
  }

  for (;;) {
    const int found = wordsearch(s.first);
    if (found < 0) {
      debug("%s", s.readFailure);
      return -1;
    }
    if (found == 0) {
      debug("%s", s.notFound);
      if (memory)
        mmfile_current = saved;
      else
        rewind(saved);
      return 0;
    }
    if (memory) {
      // Looks at the word after the match only if it lies inside the mapping. Otherwise, or on a
      // mismatch, the search resumes one word further on.
      if (inMapping(mmfile_current + 4, 1) && wordAt(mmfile_current + 4) == s.second) break;
      mmfile_current += 4;
    } else {
      // wordsearch left the descriptor on the first word, so it steps over it before checking the
      // second. After a mismatch the next search starts past the first word, and a match backs up
      // so the descriptor sits on the first word again.
      forward(4);
      const int second = checkWord(s.second);
      if (second == 1) {
        backup(4);
        break;
      }
    }
  }

  if (memory) {
    const off_t at = mmfile_current;
    if (s.address != nullptr) this->*s.address = mmfile_start + at;
    if (s.memoryKeepsOffset) this->*s.offset = at;
    settle(at, offset);
    return 1;
  }
  // The descriptor sits on the first marker word. In read mode its offset is cached in both cases.
  const off_t at = curpos();
  this->*s.offset = at;
  filepos = at;
  offset = at;
  return 1;
}

int RunFileReader::AdvanceToRunHeader(off_t& offset) {
  // Searches from the file start. Memory mode caches only header_start_addr, and read mode caches
  // only header_start.
  static const PairSearch search{
      MarkerWords::get().runHeaderHi,
      MarkerWords::get().runHeaderLo,
      "AdvanceToRunHeader(): File not openned for parsing\n",
      "End of file reached during run file header block start search, no header block found\n",
      "Read from file failed during run header block search",
      nullptr,
      "AdvanceToRunHeader(): unable to save file position\n",
      PairSearch::FileStart,
      false,
      &RunFileReader::header_start_addr,
      &RunFileReader::header_start,
      false};
  return searchPair(search, offset);
}

int RunFileReader::AdvanceToConfigStart(off_t& offset) {
  // Searches from the current position, so any earlier header search decides where it begins. A
  // failure to save the position has no debug line.
  static const PairSearch search{MarkerWords::get().configStartHi,
                                 MarkerWords::get().configStartLo,
                                 "AdvanceToConfigStart(): File not openned for parsing\n",
                                 "End of file reached during config block start search, no config block found\n",
                                 "Read from file failed during config block start search",
                                 "Unable to advance to cache position of config block start\n",
                                 nullptr,
                                 PairSearch::Current,
                                 false,
                                 &RunFileReader::config_block_start_addr,
                                 &RunFileReader::config_block_start,
                                 true};
  return searchPair(search, offset);
}

int RunFileReader::AdvanceToConfigEnd(off_t& offset) {
  // Because oneVariant is set, memory mode also needs an open file and a readable descriptor
  // position. There is no address cache, so the offset is cached in both modes.
  static const PairSearch search{MarkerWords::get().configEndHi,
                                 MarkerWords::get().configEndLo,
                                 "AdvanceToConfigEnd(): File not openned for parsing\n",
                                 "End of file reached during config block end search, no config tail found\n",
                                 "Read from file failed during config block tail search",
                                 "Unable to advance to cache position of config block tail\n",
                                 "AdvanceToConfigEnd(): unable to save file position\n",
                                 PairSearch::Current,
                                 true,
                                 nullptr,
                                 &RunFileReader::config_block_end,
                                 true};
  return searchPair(search, offset);
}

int RunFileReader::AdvanceToRunTail(off_t& offset) {
  // Both words are kTailMarker, so a tail is found only where two such words follow each other.
  static const PairSearch search{kTailMarker,
                                 kTailMarker,
                                 "AdvanceToRunTail(): File not openned for parsing\n",
                                 "End of file reached during run tail search, no tail found\n",
                                 "Read from file failed during run tail search",
                                 "Unable to advance to cache position of run tail\n",
                                 "AdvanceToRunTail(): unable to save file position\n",
                                 PairSearch::TailWindow,
                                 false,
                                 &RunFileReader::tail_start_addr,
                                 &RunFileReader::tail_start,
                                 true};
  return searchPair(search, offset);
}

int RunFileReader::getRunHeader(rawrecords::RawRunHeader& header) {
  off_t at;
  const int result = AdvanceToRunHeader(at);
  // In read mode, the search result is returned and header is left untouched. In memory mode,
  // header is pointed into the mapping only when RUNHEADER_SIZE words fit from the found offset;
  // otherwise 0 is returned.
  if (result != 1 || !memoryMode()) return result;
  if (!inMapping(at, rawrecords::rawrunhdr::RUNHEADER_SIZE)) return 0;
  header.setBufferSource(mmfile_start + at);
  return 1;
}

int RunFileReader::getRunTail(rawrecords::RawRunHeader& tail) {
  off_t at;
  const int result = AdvanceToRunTail(at);
  if (result != 1 || !memoryMode()) return result;
  if (!inMapping(at, rawrecords::rawrunhdr::RUNHEADER_SIZE)) return 0;
  tail.setBufferSource(mmfile_start + at);
  return 1;
}

int RunFileReader::getConfigBlock(rawrecords::RawConfigurationBlock& block) {
  off_t at;
  const int result = AdvanceToConfigStart(at);
  if (result != 1 || !memoryMode()) return result;
  if (!inMapping(at, rawrecords::rawconfhdr::CONFIGURATIONHEADER_SIZE)) return 0;
  // The size is read from the header only after the header is known to fit. That size is then
  // checked, as a count of words, against the rest of the mapping before the block is handed out.
  const uint32_t size =
      rawrecords::readField(mmfile_start + at, rawrecords::version0::rawconfhdr::FIELD_ConfigurationBlockSize);
  if (!inMapping(at, size)) return 0;
  block.setBufferSource(mmfile_start + at);
  return 1;
}

namespace {

// No length is checked, so buffer must hold 4 bytes for this overload and 8 for the two-word one.
// memcpy allows an unaligned buffer.
bool startsWith(const void* buffer, uint32_t first) {
  if (buffer == nullptr) return false;
  uint32_t word;
  std::memcpy(&word, buffer, sizeof word);
  return word == first;
}

bool startsWith(const void* buffer, uint32_t first, uint32_t second) {
  if (!startsWith(buffer, first)) return false;
  uint32_t word;
  std::memcpy(&word, static_cast<const uint8_t*>(buffer) + 4, sizeof word);
  return word == second;
}

}  // namespace

bool RunFileReader::checkRunHeader(void* buffer) {
  return startsWith(buffer, MarkerWords::get().runHeaderHi, MarkerWords::get().runHeaderLo);
}

bool RunFileReader::checkConfigStart(void* buffer) {
  return startsWith(buffer, MarkerWords::get().configStartHi, MarkerWords::get().configStartLo);
}

// checkEventHeader and checkEvent test the same single word. checkRunTail also tests one word,
// although AdvanceToRunTail needs two.
bool RunFileReader::checkEventHeader(void* buffer) { return startsWith(buffer, kEventMarker); }

bool RunFileReader::checkEvent(void* buffer) { return startsWith(buffer, kEventMarker); }

bool RunFileReader::checkRunTail(void* buffer) { return startsWith(buffer, kTailMarker); }

// Memory mode only. The request is cut to whole words and to what is left after the cursor; a
// cursor outside the mapping prints an empty line.
void RunFileReader::dumpBuffer(std::size_t bytes, unsigned int columns) {
  if (!memoryMode()) return;
  std::size_t words = bytes / 4;
  const std::size_t left =
      inMapping(mmfile_current, 0) ? static_cast<std::size_t>((mappedLength() - mmfile_current) / 4) : 0;
  if (words > left) words = left;
  dumpBuffer(cursorAddress(), words * 4, columns);
}

// Trailing bytes that do not fill a word are not printed. A line break, written to stderr, follows
// every `columns` words only when columns is nonzero and debug_flag is set.
void RunFileReader::dumpBuffer(const void* buffer, std::size_t bytes, unsigned int columns) {
  const std::size_t words = buffer == nullptr ? 0 : bytes / 4;
  for (std::size_t i = 0; i < words; ++i) {
    uint32_t word;
    std::memcpy(&word, static_cast<const uint8_t*>(buffer) + 4 * i, sizeof word);
    std::printf("0x%08x ", word);
    if (columns != 0 && (i + 1) % columns == 0 && debug_flag) {
      std::fflush(stdout);
      std::fputc('\n', stderr);
    }
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace runfilereader
