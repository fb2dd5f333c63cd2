// A file is replaced only by a whole new one.
#include "QuorDatabase/ReplacingFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuorDatabase/test/TempDir.h"

using quor::database::ReplacingFile;
using quortest::TempDir;

namespace {

// Names in the directory, sorted so that listings from before and after can be compared to spot a
// leftover temporary file.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Permission bits, set-id and sticky bits included, or 0 when stat fails.
mode_t modeOf(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Writes past RLIMIT_FSIZE fail (EFBIG) while it lives, as on a full disk.
class FileSizeLimit {
 public:
  // Keeps the hard maximum and lowers only the soft limit. SIGXFSZ is ignored so a write over the
  // limit fails with EFBIG instead of ending the process.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &fOld);
    fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, fOld.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Puts back the saved limit and handler.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &fOld);
    std::signal(SIGXFSZ, fOldHandler);
  }

 private:
  rlimit fOld;
  void (*fOldHandler)(int);
};

enum class End { Commit, Abandon, FailedWrite, DiskFull };

struct Case {
  const char* name;
  bool oldFile;  // "old" stands at the target with mode 0640
  bool viaLink;  // the target is a symbolic link to the file
  End end;
  // What Commit is expected to return; false also where Commit is never called.
  bool committed;
  const char* text;  // the file's text afterwards
};

// Lets gtest name a failing case by its name instead of dumping bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReplacingFileEnds : public testing::TestWithParam<Case> {};

}  // namespace

// Whatever the ending, the file holds the whole old text or the whole new one. The directory gains
// only dump.csv, and only when a new file is committed. A link stays a link, and an old file keeps
// mode 0640.
TEST_P(ReplacingFileEnds, TargetIsWholeOldOrWholeNew) {
  const Case& c = GetParam();
  TempDir dir;
  const std::string file = dir.path() + "/dump.csv";
  const std::string target = c.viaLink ? dir.path() + "/link.csv" : file;
  if (c.oldFile) {
    dir.write("dump.csv", "old");
    ::chmod(file.c_str(), 0640);
  }
  // The link's target is relative, so it resolves to dump.csv in the same directory.
  if (c.viaLink) std::filesystem::create_symlink("dump.csv", target);
  const std::vector<std::string> before = entries(dir.path());
  // 100000 bytes against a 4096-byte limit, so the disk-full write fails before Commit.
  const std::string text = c.end == End::DiskFull ? std::string(100000, 'x') : "new";
  bool committed = false;
  {
    ReplacingFile out(target);
    ASSERT_TRUE(out.IsOpen());
    if (c.end == End::DiskFull) {
      // The limit covers only the write and Commit; it is lifted before out is destroyed and
      // before the file is read back.
      const FileSizeLimit limit(4096);
      out.Stream() << text;
      committed = out.Commit();
    } else {
      out.Stream() << text;
      // badbit marks the stream failed, which Commit must refuse.
      if (c.end == End::FailedWrite) out.Stream().setstate(std::ios::badbit);
      // An abandoned file is never committed, so destroying out at the end of the block must leave
      // the target as it was.
      if (c.end != End::Abandon) committed = out.Commit();
    }
  }
  EXPECT_EQ(committed, c.committed);
  EXPECT_EQ(quortest::readFile(file), c.text);
  std::vector<std::string> after = before;
  if (!c.oldFile && c.committed) after.push_back("dump.csv");
  std::sort(after.begin(), after.end());
  EXPECT_EQ(entries(dir.path()), after);  // no temporary file left
  EXPECT_EQ(std::filesystem::is_symlink(target), c.viaLink);
  if (c.oldFile) {
    EXPECT_EQ(modeOf(file), 0640u);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, ReplacingFileEnds,
                         testing::Values(Case{"new_file", false, false, End::Commit, true, "new"},
                                         Case{"old_file_replaced_keeping_its_mode", true, false, End::Commit, true,
                                              "new"},
                                         Case{"through_a_link", true, true, End::Commit, true, "new"},
                                         Case{"abandoned", true, false, End::Abandon, false, "old"},
                                         Case{"failed_write", true, false, End::FailedWrite, false, "old"},
                                         Case{"disk_full", true, false, End::DiskFull, false, "old"},
                                         Case{"abandoned_new_file", false, false, End::Abandon, false, ""}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// With umask 027 a new file comes out 0666 & ~027 = 0640.
TEST(ReplacingFile, NewFileGetsTheUmaskAndDevicesAreWrittenAsTheyStand) {
  TempDir dir;
  const mode_t old = ::umask(027);
  {
    ReplacingFile out(dir.path() + "/new.csv");
    out.Stream() << "x";
    EXPECT_TRUE(out.Commit());
  }
  ::umask(old);
  EXPECT_EQ(modeOf(dir.path() + "/new.csv"), 0640u);

  // /dev/null is written where it stands and stays a character device, not a regular file put in
  // its place.
  ReplacingFile device("/dev/null");
  ASSERT_TRUE(device.IsOpen());
  device.Stream() << "x";
  EXPECT_TRUE(device.Commit());
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // A path in a directory that does not exist leaves the file unopened.
  EXPECT_FALSE(ReplacingFile("/nonexistent-dir/x.csv").IsOpen());
}
