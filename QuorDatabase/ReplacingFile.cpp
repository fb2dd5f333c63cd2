#include "QuorDatabase/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quor {
namespace database {

namespace {

// Names already taken (left by a process of the same id) are skipped up to this many.
const int kNameAttempts = 1000;

// The file a path names, symbolic links followed; the path itself while nothing stands there.
std::string resolved(const std::string& path) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  return error ? path : real.string();
}

std::string directoryOf(const std::string& path) {
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  return dir.empty() ? "." : dir.string();
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target) : fTarget(resolved(target)) {
  struct stat old;
  const bool stands = ::stat(fTarget.c_str(), &old) == 0;
  if (stands && !S_ISREG(old.st_mode)) {
    // A device or a pipe cannot be replaced: it is written as it stands.
    fDirect = true;
    fOut.open(fTarget, std::ios::binary | std::ios::trunc);
    return;
  }
  static std::atomic<unsigned> serial{0};
  const std::string stem =
      directoryOf(fTarget) + "/." + std::filesystem::path(fTarget).filename().string() + "." + std::to_string(getpid());
  for (int attempt = 0; attempt < kNameAttempts && fFd < 0; ++attempt) {
    fTemporary = stem + "." + std::to_string(serial++);
    // 0666 less the umask, as for any new file.
    fFd = ::open(fTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fFd < 0 && errno != EEXIST) return;
  }
  if (fFd < 0) return;
  if (stands) ::fchmod(fFd, old.st_mode & 07777);
  fOut.open(fTemporary, std::ios::binary | std::ios::trunc);
  if (!fOut) Discard();
}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Commit() {
  if (!IsOpen()) return false;
  fOut.close();
  if (fDirect) return !fOut.fail();
  if (fOut.fail() || ::fsync(fFd) != 0 || std::rename(fTemporary.c_str(), fTarget.c_str()) != 0) {
    Discard();
    return false;
  }
  ::close(fFd);
  fFd = -1;
  // The rename reaches the disk with its directory.
  const int dir = ::open(directoryOf(fTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void ReplacingFile::Discard() {
  if (fOut.is_open()) fOut.close();
  if (fFd < 0) return;
  ::close(fFd);
  fFd = -1;
  ::unlink(fTemporary.c_str());
}

}  // namespace database
}  // namespace quor
