#ifndef QUORDATABASE_TEST_TEMPDIR_H
#define QUORDATABASE_TEST_TEMPDIR_H

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace quortest {

// A private directory, removed with everything in it.
class TempDir {
public:
  TempDir() {
    char pattern[] = "/tmp/quortest.XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error(std::string("TempDir: mkdtemp: ") + std::strerror(errno));
    fPath = made;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return fPath; }
  // Writes a file below the directory (parents made) and returns its path.
  std::string write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path p = std::filesystem::path(fPath) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

private:
  std::string fPath;
};

}  // namespace quortest

#endif
