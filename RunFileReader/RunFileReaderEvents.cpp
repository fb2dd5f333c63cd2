// Events of the run-file reader: first, next and previous event, event
// sizes, the event index and going to event n.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "RawRecords/RawEvent.h"
#include "RunFileReader/RunFileReader.h"
#include "RunFileReader/RunFileReaderWords.h"

namespace runfilereader {

namespace {

// Bytes in one event header, 32; read-mode sizes are in bytes and are compared against it.
const off_t kHeaderBytes = 4 * kEventHeaderWords;

/// The process-wide header buffer of read-mode size reads; released by
/// readEventSize(true) and allocated again by the next read.
std::unique_ptr<uint32_t[]>& headerBuffer() {
  // One buffer for every reader in the process, allocated on the first read-mode size read after
  // start-up or after a release.
  static std::unique_ptr<uint32_t[]> buffer;
  return buffer;
}

/// The process-wide scratch event of the bounded get form, built on first use.
rawrecords::RawEvent& scratchEvent() {
  // Constructed on the first call and kept until the process ends; only getEvent points it at
  // events.
  static rawrecords::RawEvent event(0x40000, 1);
  return event;
}

}  // namespace

// Memory mode returns the header's size word as it stands, a count of words, after checking that
// the cursor is on an event marker and that all eight header words lie in the mapping; freemem has
// no effect there. Read mode reads the header through the descriptor and returns the size times
// four, so an event of 20 words gives 20 in memory mode and 80 in read mode.
ssize_t RunFileReader::readEventSize(bool freemem) {
  if (memmap_io_flag) {
    if (checkWordMem(kEventMarker) != 1 || !inMapping(mmfile_current, kEventHeaderWords)) return -1;
    return wordAt(mmfile_current + 4 * kEventSizeWord);
  }
  std::unique_ptr<uint32_t[]>& buffer = headerBuffer();
  // Allocated lazily, so an earlier readEventSize(true) only costs a fresh allocation here.
  if (!buffer) buffer.reset(new uint32_t[kEventHeaderWords]);
  std::size_t done;
  const ReadEnd end = readBytes(buffer.get(), kHeaderBytes, done);
  ssize_t size;
  if (end == ReadEnd::Error) {
    std::perror("File read error during event header read");
    size = -1;
  } else if (end == ReadEnd::EndOfFile && done == 0) {
    debug("End of file reached during event header read");
    size = 0;
  } else if (end == ReadEnd::EndOfFile) {
    std::perror("Incomplete read encountered while reading event header");
    size = -1;
  } else {
    size = static_cast<ssize_t>(buffer[kEventSizeWord]) * 4;
    // Stepping back over the 32 bytes leaves the descriptor on the marker, so a successful call
    // does not move it and the caller can step by the size from there.
    backup(kHeaderBytes);
  }
  // Runs on every outcome, errors included.
  if (freemem) buffer.reset();
  return size;
}

// Front insertion puts an event ahead of all recorded ones and is used only from the memory branch
// of AdvanceToFirstEvent; back insertion appends, and addresses go with it only in memory mode, so
// in read mode event_addr_list stays empty. Any recorded step marks the index partial (0), even a
// complete one.
void RunFileReader::recordEvent(off_t at, bool front) {
  const uint8_t* address = memmap_io_flag ? mmfile_start + at : nullptr;
  if (front) {
    event_offset_list.insert(event_offset_list.begin(), at);
    event_addr_list.insert(event_addr_list.begin(), address);
  } else {
    event_offset_list.push_back(at);
    if (memmap_io_flag) event_addr_list.push_back(address);
  }
  indexBuilt = 0;
}

// The first event's position is cached after the first search, so later calls jump straight to it.
// Both modes search from offset 0 and restore the old position when no marker exists; read mode
// leaves the descriptor wherever the search stopped on a read error. On 1, offset and filepos hold
// the event's byte offset.
int RunFileReader::AdvanceToFirstEvent(off_t& offset, bool record) {
  if (memmap_io_flag) {
    if (mmfile_start == nullptr) return 0;
    if (first_event_addr != nullptr) {
      mmfile_current = first_event_addr - mmfile_start;
    } else {
      const off_t saved = mmfile_current;
      mmfile_current = 0;
      if (wordsearch(kEventMarker) != 1) {
        debug("End of file reached during first event search, no event block found\n");
        mmfile_current = saved;
        return 0;
      }
      first_event_addr = mmfile_start + mmfile_current;
      first_event = mmfile_current;
    }
    settle(mmfile_current, offset);
    // Recorded at the front, so a first event reached after others still heads the list.
    if (record) recordEvent(mmfile_current, true);
    return 1;
  }

  if (!fileopenned) {
    debug("AdvanceToFirstEvent(): File not openned for parsing\n");
    return 0;
  }
  // A negative first_event means no first event has been found yet.
  if (first_event >= 0) {
    debug("Using Cached position of first event\n");
    if (rewind(first_event) < 0) {
      debug("Unable to advance to cache position of first event\n");
      return -1;
    }
  } else {
    off_t saved;
    if (savepos(saved) < 0) return -1;
    rewind(0);
    const int found = wordsearch(kEventMarker);
    if (found == 0) {
      debug("End of file reached during first event search, no event block found\n");
      rewind(saved);
      return 0;
    }
    if (found < 0) {
      debug("Read from file failed during event header search");
      return -1;
    }
    // The search leaves the descriptor on the marker word, so curpos is the event's offset.
    first_event = curpos();
    if (first_event < 0) return -1;
  }
  if (record) recordEvent(first_event, false);
  filepos = first_event;
  offset = first_event;
  return 1;
}

int RunFileReader::AdvanceToNextEvent(off_t& offset, bool record) {
  // Chooses on the flag alone, not on whether a mapping exists.
  return memmap_io_flag ? AdvanceToNextEventMem(offset, record) : AdvanceToNextEventRead(offset, record);
}

// On a marker, the size word gives the next event directly: from plus four bytes per word, so a
// 20-word event at 0 gives 80. The jump is taken only when the size is at least one header and the
// word there is a marker; otherwise a forward search resynchronises. Off a marker the search
// starts at the cursor itself. When no marker is found the cursor returns to where it started and
// 0 is returned.
int RunFileReader::AdvanceToNextEventMem(off_t& offset, bool record) {
  const off_t from = mmfile_current;
  const int on_marker = checkWord(kEventMarker);
  if (on_marker < 0) return -1;
  bool found = false;
  if (on_marker == 0) {
    debug("trying direct...");
  } else {
    // -1 here includes a header that does not lie wholly in the mapping, which ends a walk at a
    // cut header.
    const ssize_t size = readEventSize(false);
    if (size < 0) {
      debug("Unable to retrieve event size in AdvanceToNextEvent()\n");
      return -1;
    }
    // A size below one header is damage: stepping by it would find this
    // event, or one inside it, again and again.
    const off_t next = from + 4 * static_cast<off_t>(size);
    if (size >= static_cast<ssize_t>(kEventHeaderWords) && inMapping(next, 1) && wordAt(next) == kEventMarker) {
      mmfile_current = next;
      found = true;
    } else {
      debug("Error in advancing to next event in AdvanceToNextEvent()\n");
      // Starting one word on keeps the search from finding this same marker.
      mmfile_current = from + 4;
    }
  }
  if (!found && wordsearch(kEventMarker) != 1) {
    debug("AdvanceToNextEvent(): End of file reached during event search, no event block found\n");
    mmfile_current = from;
    return 0;
  }
  if (record) recordEvent(mmfile_current, false);
  // settle moves the descriptor and filepos to the cursor, so both agree with it afterwards.
  settle(mmfile_current, offset);
  return 1;
}

// Read mode steps by the size and requires a marker there; any damaged size, below 32 bytes or not
// landing on a marker, gives 0 with no resynchronising search, so a read-mode walk ends at the
// damaged event. Off a marker it searches forward and restores the saved position on a clean end.
int RunFileReader::AdvanceToNextEventRead(off_t& offset, bool record) {
  if (!fileopenned) {
    debug("AdvanceToNextEvent(): File not openned for parsing\n");
    return 0;
  }
  off_t saved;
  if (savepos(saved) < 0) {
    debug("AdvanceToNextEvent(): unable to save file position\n");
    return -1;
  }
  const int on_marker = checkWord(kEventMarker);
  if (on_marker < 0) return -1;
  if (on_marker == 0) {
    const int found = wordsearch(kEventMarker);
    if (found == 0) {
      debug("AdvanceToNextEvent(): End of file reached during event search, no event block found\n");
      rewind(saved);
      return 0;
    }
    if (found < 0) {
      debug("AdvanceToNextEvent(): Read from file failed during event header search");
      return -1;
    }
  } else {
    const ssize_t size = readEventSize(false);
    if (size < 0) {
      debug("Unable to retrieve event size in AdvanceToNextEvent()\n");
      return -1;
    }
    // The header was backed up over, so returning here leaves the descriptor on the current
    // marker.
    if (size < kHeaderBytes) {
      debug("Error in advancing to next event in AdvanceToNextEvent()\n");
      return 0;
    }
    // A failed forward is only reported; the marker check below decides the result.
    if (forward(size) < 0) std::perror("Unable to advance file in AdvanceToNextEvent()");
    // On a mismatch the descriptor is not rewound to the saved position.
    if (checkWord(kEventMarker) != 1) {
      debug("Error in advancing to next event in AdvanceToNextEvent()\n");
      return 0;
    }
  }
  const off_t at = curpos();
  if (record) recordEvent(at, false);
  filepos = at;
  offset = at;
  return 1;
}

// Memory mode only; read mode returns 0 without moving. Nothing is recorded whatever record says.
// The search starts one word before the cursor, so the marker under the cursor is not found again,
// and on failure the cursor is restored.
int RunFileReader::AdvanceToPreviousEvent(off_t& offset, bool /*record*/) {
  if (!memmap_io_flag) return 0;
  const off_t from = mmfile_current;
  // The check's result matters only as an error; a cursor off a marker searches backward just the
  // same.
  if (checkWord(kEventMarker) < 0) return -1;
  debug("trying reverse direct...");
  mmfile_current = from - 4;
  if (wordsearchreverse(kEventMarker) != 1) {
    debug("AdvanceToPreviousEvent(): End of file reached during event search, no event block found\n");
    mmfile_current = from;
    return 0;
  }
  settle(mmfile_current, offset);
  return 1;
}

int RunFileReader::AdvanceToEvent(off_t& offset, bool record) {
  if (!fileopenned) {
    debug("AdvanceToNextEvent(): File not openned for parsing\n");
    return 0;
  }
  // Memory mode goes on to the next event once a first event is cached; read mode needs the cached
  // first event and filepos at or past it, so a read-mode position before the first event gets the
  // first event again.
  const bool next = memmap_io_flag ? first_event_addr != nullptr : first_event >= 0 && filepos >= first_event;
  return next ? AdvanceToNextEvent(offset, record) : AdvanceToFirstEvent(offset, record);
}

off_t RunFileReader::fileSize() {
  if (memoryMode()) return mappedLength();
  struct stat st;
  // fstat failure gives -1.
  return ::fstat(infile, &st) == 0 ? st.st_size : -1;
}

// Each successful step is counted, so count equals the entries recorded. In a run file whose third
// event keeps only 5 header words, the second step records that event, the third gets -1 from the
// size read, and since its offset plus 32 passes the file size the entry is dropped, leaving 2
// entries and result 0.
int RunFileReader::walkEvents(int& count) {
  event_offset_list.clear();
  event_addr_list.clear();
  indexBuilt = -1;
  count = 0;
  off_t at;
  // Nobody sees the descriptor during the walk: in memory mode it moves once, at the end.
  settle_at_end = memmap_io_flag;
  int result = AdvanceToFirstEvent(at, true);
  while (result == 1) {
    ++count;
    result = AdvanceToEvent(at, true);
  }
  settle_at_end = false;
  // With no event reached the walk set no filepos, so the descriptor is left alone.
  if (memmap_io_flag && count > 0) rewind(filepos);
  // An event whose header the end of the file cuts is where a file being
  // written ends for now: the index holds the events before it.
  if (result < 0 && !event_offset_list.empty() && event_offset_list.back() + kHeaderBytes > fileSize()) {
    event_offset_list.pop_back();
    if (!event_addr_list.empty()) event_addr_list.pop_back();
    --count;
    result = 0;
  }
  return result;
}

int RunFileReader::BuildEventIndex(int /*max_idx*/, bool force_rebuild) {
  // A complete index is reused unless a rebuild is forced.
  if (indexBuilt == 1 && !force_rebuild) return 1;
  // Memory mode builds only when forced; unforced it returns 0 and leaves a partial index as it
  // is.
  if (memmap_io_flag && !force_rebuild) return 0;
  // Read mode builds an index that is not complete from the first event, forced or not.
  int count;
  const int result = walkEvents(count);
  if (memmap_io_flag) {
    // Memory mode marks the index complete only when the walk ended with 0; a -1 leaves it partial
    // and the call returns 0.
    indexBuilt = result == 0 ? 1 : 0;
    return indexBuilt;
  }
  if (result < 0) {
    // count + 1 is the number, from one, of the event whose step failed.
    debug("Error Building event index at event %d\n", count + 1);
    return -1;
  }
  indexsize = count;
  // Set to the count, one past the last indexed event.
  current_event_index = count;
  indexBuilt = 1;
  return 1;
}

// An index that is not complete, partial ones included, is first rebuilt in full. Memory mode
// skips the open check: with no mapping the walk finds nothing, so the index becomes complete and
// empty and the call returns 0. Memory mode moves only the cursor; read mode moves the descriptor
// and filepos.
int RunFileReader::GotoEvent(int event_no) {
  if (!memmap_io_flag && !fileopenned) {
    debug("GotoEvent(): File not openned for parsing\n");
    return 0;
  }
  if (indexBuilt != 1 && BuildEventIndex(0, true) != 1) return -1;
  const bool inside = event_no >= 0 && static_cast<std::size_t>(event_no) < event_offset_list.size();
  if (memmap_io_flag) {
    if (!inside) {
      debug("GotoEvent_mem(): Requested index exceeds maximum event in file\n");
      return 0;
    }
    mmfile_current = event_offset_list[event_no];
    return 1;
  }
  if (!inside) {
    debug("Requested event number: %d, exceeds maximum number of events in index\n", event_no);
    return 0;
  }
  if (rewind(event_offset_list[event_no]) < 0) {
    debug("Error going to event: %d under current index\n", event_no);
    return -1;
  }
  filepos = event_offset_list[event_no];
  return 1;
}

// The size comes from the header, so the header is checked first; the whole event, counted in
// words, must then fit.
bool RunFileReader::eventInMapping(off_t at) const {
  if (!inMapping(at, kEventHeaderWords)) return false;
  const uint32_t size = wordAt(at + 4 * kEventSizeWord);
  // Below one header the size is damage: no view is formed over it.
  return size >= kEventHeaderWords && inMapping(at, size);
}

// Results other than 1 pass through, and so does 1 in read mode, with the record untouched. In
// memory mode the position has already moved when 0 comes back for an event cut by the end of the
// mapping.
int RunFileReader::pointAtEvent(int result, rawrecords::RawEvent& event) {
  if (result != 1 || !memoryMode()) return result;
  if (!eventInMapping(mmfile_current)) return 0;
  event.setBufferSource(mmfile_start + mmfile_current);
  return 1;
}

// Not recorded, unlike the other get forms.
int RunFileReader::getFirstEvent(rawrecords::RawEvent& event) {
  off_t at;
  return pointAtEvent(AdvanceToFirstEvent(at, false), event);
}

int RunFileReader::getNextEvent(rawrecords::RawEvent& event) {
  off_t at;
  return pointAtEvent(AdvanceToNextEvent(at, true), event);
}

// record is passed but AdvanceToPreviousEvent ignores it.
int RunFileReader::getPreviousEvent(rawrecords::RawEvent& event) {
  off_t at;
  return pointAtEvent(AdvanceToPreviousEvent(at, true), event);
}

int RunFileReader::getEvent(rawrecords::RawEvent& event) {
  off_t at;
  const int result = AdvanceToEvent(at, true);
  if (result != 1 || !memoryMode()) return result;
  // Sizes are checked from the header words before any record, the scratch
  // event included, views the event.
  if (!eventInMapping(mmfile_current)) return 0;
  scratchEvent().setBufferSource(mmfile_start + mmfile_current);
  event.setBufferSource(mmfile_start + mmfile_current);
  return 1;
}

int RunFileReader::getEvent(rawrecords::RawEvent& event, int event_no) {
  // GotoEvent sets the cursor, which pointAtEvent then reads.
  return pointAtEvent(GotoEvent(event_no), event);
}

}  // namespace runfilereader
