// The mapping of memory mode: closing unmaps what was mapped, no more.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "RawRecords/test/support/RunFileBuilder.h"
#include "RunFileReader/RunFileReader.h"

using runfilereader::RunFileReader;

namespace {

bool mapped(const void* page, std::size_t bytes) {
  unsigned char resident;
  return ::mincore(const_cast<void*>(page), bytes, &resident) == 0 || errno != ENOMEM;
}

}  // namespace

// A file of one page grows to two while open; the page after its mapping
// belongs to someone else and must survive close.
TEST(RunFileReaderMapping, CloseUnmapsTheLengthMappedAtOpen) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  quortest::TempDir dir;
  const std::string path =
      rawtest::writeFile(dir, "growing", rawtest::eventFile({static_cast<uint32_t>(page / 4)}).words);

  // Reserve two pages, give back the first and keep the second as the
  // sentinel; the reader's one-page mapping goes into the hole. Other holes
  // of one page that the kernel prefers are filled and the open tried again.
  char* reserved =
      static_cast<char*>(::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(reserved, MAP_FAILED);
  char* sentinel = reserved + page;
  std::memset(sentinel, 0x5A, page);
  ASSERT_EQ(::munmap(reserved, page), 0);
  std::vector<void*> fillers;
  RunFileReader reader;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    ASSERT_EQ(reader.open(path.c_str()), 2);
    if (reader.getFileStart() == reserved) break;
    const void* elsewhere = reader.getFileStart();
    reader.close();
    void* filler =
        ::mmap(const_cast<void*>(elsewhere), page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(filler, elsewhere);
    fillers.push_back(filler);
  }
  ASSERT_EQ(reader.getFileStart(), reserved);

  FILE* grow = std::fopen(path.c_str(), "ab");
  ASSERT_NE(grow, nullptr);
  const std::vector<char> more(page, 0);
  ASSERT_EQ(std::fwrite(more.data(), 1, page, grow), page);
  std::fclose(grow);

  EXPECT_EQ(reader.close(), 0);
  EXPECT_FALSE(mapped(reserved, page));
  ASSERT_TRUE(mapped(sentinel, page));
  EXPECT_EQ(sentinel[0], 0x5A);
  EXPECT_EQ(sentinel[page - 1], 0x5A);

  ::munmap(sentinel, page);
  for (void* filler : fillers) ::munmap(filler, page);
}

// Every word memory mode reads lies in the mapping: a one-page file ending in
// an event marker is walked, searched and indexed without touching the next page.
TEST(RunFileReaderMapping, MarkerAsTheLastWordOfAPage) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  quortest::TempDir dir;
  rawtest::Words words = rawtest::eventFile({static_cast<uint32_t>(page / 4 - 1)}).words;
  words.push_back(0xB3C7B3C7);
  const std::string path = rawtest::writeFile(dir, "page", words);
  RunFileReader reader;
  ASSERT_EQ(reader.open(path.c_str()), 2);
  EXPECT_EQ(reader.BuildEventIndex(0, true), 1);
  EXPECT_EQ(reader.getEventOffsetList().size(), 1u);  // the lone marker is a cut header
  off_t at;
  EXPECT_EQ(reader.AdvanceToRunTail(at), 0);
}
