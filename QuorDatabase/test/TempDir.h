#ifndef QUORDATABASE_TEST_TEMPDIR_H
#define QUORDATABASE_TEST_TEMPDIR_H

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace quortest {

// The whole text of a file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A private directory below `base`, removed with everything in it;
// std::runtime_error when it cannot be made.
class TempDir {
 public:
  explicit TempDir(const std::string& base = "/tmp") {
    std::string pattern = base + "/quortest.XXXXXX";
    if (!mkdtemp(&pattern[0])) throw std::runtime_error("TempDir: mkdtemp " + pattern + ": " + std::strerror(errno));
    fPath = pattern;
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
