// A writer process passes milliblocks of simulated millislices through a
// shared-memory ring to a reader process (this one), which reads them with
// the milliblock reader and checks every millislice it receives.
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "MemRing/MemRing.h"
#include "MilliRing/MilliRing.h"
#include "RawRecords/RawMilliSlice.h"
#include "examples/RingRemoval.h"
#include "examples/SimulatedMilliBlock.h"
#include "examples/SimulatedMilliSlice.h"

namespace {

const int kExitOk = 0;
const int kExitUsage = 1;
const int kExitRing = 2;
const int kExitCorrupt = 3;

const char kUsage[] = "usage: MRING_KEY=<key with at least one reader group> ring_roundtrip";
// Printed when the MRING_KEY variable is absent from the environment.
const char kNoKey[] = "ring_roundtrip: MRING_KEY is not set (the default key makes a 452 MiB ring)";
// Key 0 is IPC_PRIVATE for System V IPC, which gives a segment other processes cannot look up.
const char kPrivateKey[] = "ring_roundtrip: MRING_KEY 0 makes a ring no second process can join";
const char kNoGroup[] = "ring_roundtrip: the ring of MRING_KEY needs a reader group and two buffers at least";
const char kAttachFailed[] = "ring_roundtrip: the ring cannot be attached";
const char kWriterFailed[] = "ring_roundtrip: the writer process failed";

// Each milliblock holds the millislices of one DCM for consecutive time
// windows; the DCMs take turns.
const uint32_t kMilliBlocks = 60;
// With 60 milliblocks and 3 DCMs, each DCM sends 20 milliblocks of 4 millislices, covering windows
// 0 to 79.
const uint32_t kDCMs = 3;
const uint32_t kSlicesPerBlock = 4;
const uint32_t kWindow = 1000;
// 2000000 microseconds: each read waits up to 2 seconds.
const unsigned kReadTimeoutUs = 2000000;
// The writer and the reader use the same group.
const mring_gid_t kGroup = 0;

// Milliblock `seq`: the millislices of DCM (seq - 1) mod kDCMs for its windows.
std::vector<uint8_t> milliBlock(uint32_t seq) {
  // seq starts at 1. For example, seq 5 gives DCM 4 % 3 = 1 and first window (4 / 3) * 4 = 4, so
  // windows 4 to 7.
  const uint32_t dcm = (seq - 1) % kDCMs;
  const uint32_t firstWindow = ((seq - 1) / kDCMs) * kSlicesPerBlock;
  std::vector<rawrecords::RawMilliSlice> slices;
  slices.reserve(kSlicesPerBlock);
  for (uint32_t w = 0; w < kSlicesPerBlock; ++w) {
    rawrecords::RawMilliSlice milli(65536, 0);
    milli.setMilliSliceSEQ(firstWindow + w);
    // Adding dcm makes the argument differ between DCMs that cover the same window.
    buildSimulatedMilliSlice(milli, kWindow * (firstWindow + w) + dcm);
    slices.push_back(milli);
  }
  // The start is computed in 64 bits. For seq 5 the milliblock spans 4000 to 8000.
  const uint64_t start = uint64_t{kWindow} * firstWindow;
  return packMilliBlock(seq, start, start + kWindow * kSlicesPerBlock, 0, slices);
}

// The writer: one milliblock per buffer, never more than bufs_num - 1 buffers
// ahead of the group so that nothing is lost.
int writeMilliBlocks(uint32_t aheadLimit) {
  ::alarm(120);
  // The writer process attaches its own MemRing, constructed with 1 where the reader uses 0.
  MemRing ring(1, kGroup);
  if (ring.attach() != 0) return kExitRing;
  for (uint32_t seq = 1; seq <= kMilliBlocks; ++seq) {
    const std::vector<uint8_t> block = milliBlock(seq);
    for (;;) {
      unsigned missed = 0, ahead = 0;
      if (ring.get_grp_missed(missed, ahead, kGroup) != 0) return kExitRing;
      // It polls every millisecond until the group falls back below the limit.
      if (ahead - missed < aheadLimit) break;
      ::usleep(1000);
    }
    // Any write that does not take the whole milliblock ends the writer with kExitRing.
    if (ring.write(block.data(), block.size()) != static_cast<long>(block.size())) return kExitRing;
  }
  return kExitOk;
}

// blocks and slices count only good milliblocks, bad counts the rest, and lastSeq is the highest
// sequence number seen, from good and bad milliblocks alike.
struct Tally {
  uint32_t blocks = 0;
  uint32_t slices = 0;
  uint32_t bad = 0;
  uint32_t lastSeq = 0;
};

// A milliblock is good when it comes after the last one, holds all its
// millislices in window order and every checksum is right.
void checkBlock(const rawrecords::RawMilliBlock& block, Tally& tally) {
  bool good = block.getSeqNum() > tally.lastSeq && !block.buffer_overflow() && block.slices.size() == kSlicesPerBlock;
  for (size_t i = 0; good && i < block.slices.size(); ++i) {
    const rawrecords::RawMilliSlice& milli = block.slices[i];
    // Millislice i must carry the first millislice's SEQ plus i.
    good = milli.calculateCheckSum(0) == 0 && milli.isCRCCalculationUsed() &&
           milli.getMilliSliceSEQ() == block.slices[0].getMilliSliceSEQ() + i;
  }
  // lastSeq also moves forward on a bad milliblock, so a later repeat of that number still counts
  // as bad.
  if (block.getSeqNum() > tally.lastSeq) tally.lastSeq = block.getSeqNum();
  if (good) {
    ++tally.blocks;
    tally.slices += static_cast<uint32_t>(block.slices.size());
  } else {
    ++tally.bad;
  }
}

int roundTrip(unsigned key, uint32_t bufs) {
  const RingRemoval remover(key);
  MemRing reader(0, kGroup);
  if (reader.attach() != 0) {
    std::cerr << kAttachFailed << "\n";
    return kExitRing;
  }
  // Flushing before fork leaves the child with an empty copy of the output buffer.
  std::cout.flush();
  const pid_t writer = ::fork();
  if (writer < 0) {
    std::cerr << kWriterFailed << "\n";
    return kExitRing;
  }
  // _exit skips destructors, so the child's copies of remover and reader are not destroyed there.
  if (writer == 0) ::_exit(writeMilliBlocks(bufs - 1));

  const size_t bufferBytes = reader.getMemRing()->buf_sz_bytes;
  MilliRing milliReader;
  rawrecords::RawMilliBlock block;
  Tally tally;
  bool writerDone = false;
  int writerStatus = 0;
  // The loop runs until every milliblock is accounted for as good, bad or missed. With 60 sent, 55
  // good and 5 missed, it stops.
  while (tally.blocks + tally.bad + milliReader.missed() < kMilliBlocks) {
    if (milliReader.getMilliBlock(kReadTimeoutUs, block)) {
      checkBlock(block, tally);
    } else if (block.timeout_failure() && !block.overwrite_failure()) {
      if (writerDone) break;
      writerDone = ::waitpid(writer, &writerStatus, WNOHANG) == writer;
    } else if (!block.overwrite_failure()) {
      ++tally.bad;  // a milliblock without millislices
    }
  }
  // If the loop ended without the writer being reaped, this waits for the writer here.
  if (!writerDone) ::waitpid(writer, &writerStatus, 0);

  std::cout << "ring of " << bufs << " buffers of " << bufferBytes / 1048576 << " MiB: sent " << kMilliBlocks
            << " milliblocks of " << kSlicesPerBlock << " millislices from " << kDCMs << " DCMs, received "
            << tally.blocks << " (" << tally.slices << " millislices, checksums good), lost " << milliReader.missed()
            << ", bad " << tally.bad << "\n";
  // A writer stopped by its 120-second alarm does not exit normally, so it fails this test as
  // well.
  if (!WIFEXITED(writerStatus) || WEXITSTATUS(writerStatus) != 0) {
    std::cerr << kWriterFailed << "\n";
    return kExitRing;
  }
  // Success needs no bad milliblock, with every good one plus every missed one adding up to all
  // 60.
  return tally.bad == 0 && tally.blocks + milliReader.missed() == kMilliBlocks ? kExitOk : kExitCorrupt;
}

}  // namespace

int main(int argc, char** argv) {
  (void)argv;
  if (argc != 1) {
    std::cerr << kUsage << "\n";
    return kExitUsage;
  }
  if (std::getenv(MemRing::envvar()) == nullptr) {
    std::cerr << kNoKey << "\n";
    return kExitUsage;
  }
  int key = 0;
  uint16_t bufs = 0, mb = 0;
  uint8_t groups = 0, pages = 0;
  // The ring's parameters are checked before anything attaches.
  MemRing::getShmKeyParams(key, bufs, mb, groups, pages);
  if (key == 0) {
    std::cerr << kPrivateKey << "\n";
    return kExitUsage;
  }
  // With one buffer the writer's limit bufs - 1 would be 0, and the unsigned test ahead - missed <
  // 0 could never let it write.
  if (groups == 0 || bufs < 2) {
    std::cerr << kNoGroup << "\n";
    return kExitUsage;
  }
  return roundTrip(static_cast<unsigned>(key), bufs);
}
