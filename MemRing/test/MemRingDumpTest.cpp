// The dump text of a ring: header, buffers and reader groups.
#include <sys/shm.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "RingFixture.h"

using ringtest::RingTest;

namespace {

// One header or group line: the name right-aligned in 29 columns.
std::string row(const std::string& name, const std::string& value) {
  // Pads the name on the left to 29 columns: row("offset", "4") gives 23 spaces, then "offset=4"
  // and a newline.
  return std::string(29 - name.size(), ' ') + name + "=" + value + "\n";
}

// The twelve words shown after a buffer's byte count, six per line, with the second line indented
// 14 columns; used for buffers whose first twelve words are all zero.
const std::string kZeroWords =
    " 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000\n"
    "              0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000\n";

// Streams the ring through its operator<<, which attaches an unattached ring before printing it;
// the second case relies on that.
std::string dump(MemRing& ring) {
  std::ostringstream out;
  out << ring;
  return out.str();
}

}  // namespace

TEST_F(RingTest, DumpOfARingWithGroups) {
  // 4 buffers of 2 MiB, 2 groups of 2 pages.
  useKey(0x01020103);
  // Three objects on one key: the writer creates the ring and fills buffers, the holder keeps
  // group 0 busy, and shown only prints.
  MemRing writer(1, 0), holder(0, 0), shown(0, 0);
  ASSERT_EQ(writer.attach(), 0);
  uint32_t first[12];
  for (uint32_t i = 0; i < 12; ++i) first[i] = 0x11110000 + i;
  // The write of counter 1 lands in buffer 1 with 48 bytes and the next one in buffer 2 with 4
  // bytes, so buffer 0 stays empty and idx_wr_start and idxcnt_wr_complete both end at 2.
  ASSERT_EQ(writer.write(first, sizeof first), 48);
  const uint32_t second = 0x12345678;
  ASSERT_EQ(writer.write(&second, sizeof second), 4);
  // Buffer 3 never written, with words left in it: they show all the same.
  uint32_t* stale =
      reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(writer.getMemRing()) + 28672 + 3 * 2 * 1048576);
  // These words go straight into buffer 3's data without a write, so its byte count stays 0 while
  // the dump still prints them.
  for (uint32_t i = 0; i < 12; ++i) stale[i] = 0xEE000000 + i;
  // Group 0's semaphore held by a member using buffer 1 in place.
  MemRing_Info info;
  // The holder takes group 0's semaphore and buffer 1 in place, so group 0 shows idx_rd_start 1,
  // idxcnt_rd_complete 0 and semval 0, while group 1, never read, shows semval 1.
  ASSERT_EQ(holder.read_grp_start(info, 0, 0), 48);

  const std::string text = dump(shown);
  const MemRing_Header* h = shown.getMemRing();
  // The first literal line is the same as row("bufs_num", "4"). semSetId and writer_pid are filled
  // in at run time because they change from run to run.
  const std::string expected =
      "                     bufs_num=4\n" + row("buf_sz_MB", "2") + row("grpsNum", "2") + row("grpsSiz_pages", "2") +
      row("bufs_largest_multiple", "0xfffffffc") + row("largest_zero_offset", "0x00000004") + row("idx_wr_start", "2") +
      row("idxcnt_wr_complete", "2") + row("offset", "4") + row("total_bytes_written", "0") +
      row("semSetId", std::to_string(h->semSetId)) + row("writer_pid", std::to_string(::getpid())) +
      "idx  _bytes_  _1st_lword\n"
      "  0        0 " +
      kZeroWords +
      "  1       48  0x11110000 0x11110001 0x11110002 0x11110003 0x11110004 0x11110005\n"
      "              0x11110006 0x11110007 0x11110008 0x11110009 0x1111000a 0x1111000b\n"
      "  2        4  0x12345678 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000\n"
      "              0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000\n"
      "  3        0  0xee000000 0xee000001 0xee000002 0xee000003 0xee000004 0xee000005\n"
      "              0xee000006 0xee000007 0xee000008 0xee000009 0xee00000a 0xee00000b\n"
      "grpIdx=  0 idxcnt_rd_complete=0\n" +
      row("idx_rd_start", "1") + row("total_missed", "0  1") + row("offset", "0") + row("semval", "0") +
      "grpIdx=  1 idxcnt_rd_complete=0\n" + row("idx_rd_start", "0") + row("total_missed", "0  2") +
      row("offset", "0") + row("semval", "1");
  // A ring with groups has a semaphore set; the ring without groups prints -1 here.
  EXPECT_NE(h->semSetId, -1);
  EXPECT_EQ(text, expected);

  unsigned ovrwt = 0;
  holder.read_grp_close(ovrwt, false, 0);
  // Closing the in-place read gives the semaphore back, so group 0's semval line, which comes
  // right before group 1's header, now reads 1.
  EXPECT_NE(dump(shown).find(row("semval", "1") + "grpIdx=  1"), std::string::npos);
}

TEST_F(RingTest, DumpOfARingWithoutGroups) {
  useKey(0x0F000000);
  MemRing shown(0, 0);
  // With no writer and no groups the dump shows semSetId -1 and writer_pid 0, lists only buffer 0
  // and prints no group lines.
  const std::string expected = row("bufs_num", "1") + row("buf_sz_MB", "1") + row("grpsNum", "0") +
                               row("grpsSiz_pages", "16") + row("bufs_largest_multiple", "0xffffffff") +
                               row("largest_zero_offset", "0x00000001") + row("idx_wr_start", "0") +
                               row("idxcnt_wr_complete", "0") + row("offset", "0") + row("total_bytes_written", "0") +
                               row("semSetId", "-1") + row("writer_pid", "0") +
                               "idx  _bytes_  _1st_lword\n"
                               "  0        0 " +
                               kZeroWords;
  EXPECT_EQ(dump(shown), expected) << "an unattached ring is attached first";
}

TEST_F(RingTest, DumpOfARingThatCannotBeAttachedIsEmpty) {
  useKey(0x0F000000);
  ::setenv("MRING_MODE", "0777", 1);
  MemRing shown(0, 0);
  std::ostringstream out;
  out << "before|";
  out << shown;
  // A failed attach writes nothing and leaves the stream good, so the text already in the stream
  // is all that remains.
  EXPECT_EQ(out.str(), "before|");
  EXPECT_TRUE(out.good());
  // The failed attach leaves no segment behind under the key.
  EXPECT_FALSE(ringtest::segmentExists(::MemRing::getShmKey()));
}
