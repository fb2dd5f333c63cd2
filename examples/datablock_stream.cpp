// Builds a few data blocks from simulated microslices and one summary block,
// closes them with their checksums, writes them back to back to a file, reads
// the file with one stream reader and checks each block.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawMicroSlice.h"
#include "RawRecords/RawMilliSlice.h"

namespace {

// The exit status tells a usage error, an I/O failure, and blocks that read back but failed the
// walk or the checksum apart from success.
const int kExitOk = 0;
const int kExitUsage = 1;
const int kExitIo = 2;
const int kExitCorrupt = 3;

const char kUsage[] = "usage: datablock_stream <file>\n";

const uint32_t kDataBlocks = 3;
const uint32_t kMicroBlocksPerBlock = 4;

typedef std::vector<uint32_t> Words;

Words wordsOf(const rawrecords::RawDataBlock& block) {
  const uint32_t* w = static_cast<const uint32_t*>(block.getBuffer());
  return Words(w, w + block.sizeofdata());
}

// The nine-word millislice is never filled. Only its buffer, carrying the global DCM id and
// partition, goes to addMicroBlock with each microslice.
Words dataBlock(uint32_t trigger) {
  rawrecords::RawMilliSlice milli(9, 0);
  milli.setGlobalDCMID(0x2A05);
  milli.setPartition(1);
  rawrecords::RawDataBlock block(rawrecords::DEFAULT_DATABLOCK_SIZE, 0, 2);
  block.setTrigNum(trigger);
  for (uint32_t i = 0; i < kMicroBlocksPerBlock; ++i) {
    rawrecords::RawMicroSlice micro(rawrecords::rawmicro::DEFAULT_MICROSLICE_SIZE, false, 1);
    micro.setHitProbability(0.05f);
    micro.generate(0);
    // Trigger 2 gives microslice times 2000, 2050, 2100 and 2150.
    micro.setTime(1000 * trigger + 50 * i);
    block.addMicroBlock(milli.getBuffer(), micro.getBuffer(), 1, true);
  }
  block.close(true);
  return wordsOf(block);
}

// Holds one dropped-microblock summary, which reports two dropped microblocks, and DCM data
// listing two missing microslices.
Words summaryBlock(uint32_t trigger) {
  rawrecords::RawDataBlock block(rawrecords::DEFAULT_DATABLOCK_SIZE, 0, 2);
  block.setTrigNum(trigger);
  rawrecords::RawSummaryDroppedMicroblock dropped(0);
  dropped.setTimeStamp(123456789);
  dropped.setNumDroppedMicroblocks(2);
  block.addDroppedMicroblock(dropped.getBuffer());
  rawrecords::RawSummaryDCMData dcm(0);
  dcm.addMissingMicroslices(rawrecords::DCMDataPointList{{1000, 0x2A05}, {1050, 0x2A06}});
  block.addDCMData(dcm.getBuffer());
  block.close(true);
  return wordsOf(block);
}

bool writeAll(int fd, const Words& words) {
  // A single write call is made, and a short write counts as failure without a retry.
  return ::write(fd, words.data(), 4 * words.size()) == static_cast<ssize_t>(4 * words.size());
}

// Walks the block's entries; false when a walk fails.
bool walk(const rawrecords::RawDataBlock& block, uint32_t& hits) {
  // For a summary block the result is the dropped-microblock count plus the DCM data entries. The
  // returned objects are owned here and freed on every return.
  if (block.getMarker() == rawrecords::datablockheader::SummaryBlock_Marker) {
    std::unique_ptr<rawrecords::RawSummaryDroppedMicroblock> dropped(block.getDroppedMicroblock());
    std::unique_ptr<rawrecords::RawSummaryDCMData> dcm(block.getDCMData());
    if (!dropped || !dcm) return false;
    hits = dropped->getNumDroppedMicroblocks() + dcm->getHeader()->getNumEntries();
    return true;
  }
  hits = 0;
  // For an ordinary block the result is the sum of the nanoslice counts over its microblocks. Any
  // unreachable microblock fails the walk.
  for (uint32_t i = 0; i < block.getNumMicroBlocks(); ++i) {
    if (!block.setFloatingMicroBlock(i)) return false;
    hits += block.getFloatingMicroBlock()->getMicroSlice()->getNumNanoSlices();
  }
  return true;
}

int readBack(int fd, uint32_t blocks) {
  // One reader block is reused for every read, and softclear resets it before each one.
  rawrecords::RawDataBlock block(rawrecords::DEFAULT_DATABLOCK_SIZE, 0, 2);
  int result = kExitOk;
  for (uint32_t n = 0; n < blocks; ++n) {
    block.softclear();
    rawrecords::readDataStatus status;
    // readData is called again while it reports an incomplete block. Any status other than
    // complete ends the whole read with an I/O failure.
    while ((status = block.readData(fd)) == rawrecords::rds_incomplete) {
    }
    if (status != rawrecords::rds_complete) {
      std::cerr << "block " << n << ": the stream ended\n";
      return kExitIo;
    }
    uint32_t count = 0;
    const bool walked = walk(block, count);
    // A block is good when calculateCheckSum(0) returns 0.
    const bool good = block.calculateCheckSum(0) == 0;
    const bool summary = block.getMarker() == rawrecords::datablockheader::SummaryBlock_Marker;
    std::printf("block %u: marker 0x%04X, %u words, %u %s, %s, checksum %s\n", n, block.getMarker(),
                block.getDataSize(), block.getNumMicroBlocks(), summary ? "summaries" : "microblocks",
                walked ? (summary ? "entries read" : "walked") : "walk FAILED", good ? "good" : "BAD");
    // A corrupt block sets the result but does not stop the loop, so the remaining blocks are
    // still printed.
    if (!walked || !good) result = kExitCorrupt;
  }
  return result;
}

int streamBlocks(const char* path) {
  std::vector<Words> blocks;
  // The data blocks carry triggers 1 to 3, and the summary block carries trigger 4.
  for (uint32_t i = 0; i < kDataBlocks; ++i) blocks.push_back(dataBlock(i + 1));
  blocks.push_back(summaryBlock(kDataBlocks + 1));

  const int out = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    std::perror(path);
    return kExitIo;
  }
  bool whole = true;
  // After the first failed write, the && skips every later write.
  for (const Words& b : blocks) whole = whole && writeAll(out, b);
  ::close(out);
  // perror reports the errno left by the failed write.
  if (!whole) {
    std::perror(path);
    return kExitIo;
  }

  const int in = ::open(path, O_RDONLY);
  if (in < 0) {
    std::perror(path);
    return kExitIo;
  }
  const int result = readBack(in, static_cast<uint32_t>(blocks.size()));
  ::close(in);
  return result;
}

}  // namespace

// Exactly one argument is required, the path of the file to write and then read back.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  return streamBlocks(argv[1]);
}
