#ifndef QUORDATABASE_REPLACINGFILE_H
#define QUORDATABASE_REPLACINGFILE_H

#include <fstream>
#include <ostream>
#include <string>

namespace quor {
namespace database {

// A file written under a temporary name in its target's directory and
// renamed over the target only once every byte was written and flushed to
// disk: a failed, interrupted or crashed write leaves the target as it stood.
// A symbolic link at the target is followed (the file it names is replaced,
// the link kept); a replaced file keeps its permission bits, a new one gets
// those of any new file (0666 less the umask). A device or a pipe at the
// target is written directly, as it cannot be replaced.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& target);
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False when the temporary file could not be made.
  bool IsOpen() const { return fOut.is_open(); }
  // Where the contents go.
  std::ostream& Stream() { return fOut; }
  // Flushes the temporary file to disk and renames it over the target; false,
  // with the target untouched and the temporary file removed, when a write,
  // the flush or the rename failed.
  bool Commit();

 private:
  void Discard();

  std::string fTarget;  // symbolic links followed
  std::string fTemporary;
  int fFd = -1;  // the temporary file's, kept to flush it to disk
  bool fDirect = false;
  std::ofstream fOut;
};

}  // namespace database
}  // namespace quor

#endif
