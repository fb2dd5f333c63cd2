/*
 * Resolves a table definition path to a readable regular file. An absolute path is checked as it
 * stands. A relative one is tried against each search directory in turn, and the first readable
 * match wins. The search list is rebuilt on every call from the cached QUORDB_TABLE_PATH value.
 */
#include "QuorDatabase/DefinitionLocator.h"

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/algorithm/string/split.hpp>

#include "DaqKit/EnvVarCache.h"

#ifndef QUOR_DATA_DIR
#error "QUOR_DATA_DIR must name the installed data directory"
#endif

namespace quor {
namespace database {

namespace {
bool readableFile(const std::string& path) {
  struct stat st;
  // Needs both a regular file and read permission, so a directory or an unreadable file at the
  // path is passed over.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}
}  // namespace

std::vector<std::string> DefinitionLocator::SearchDirectories() {
  std::vector<std::string> dirs{"."};
  const std::string extra = quordaq::EnvVarCache::getInstance().getEnvVar("QUORDB_TABLE_PATH");
  if (!extra.empty()) {
    std::vector<std::string> parts;
    // Empty entries, as from "a::b" or a trailing colon, are dropped; the working directory is
    // already first.
    boost::algorithm::split(parts, extra, [](char c) { return c == ':'; });
    for (const std::string& p : parts)
      if (!p.empty()) dirs.push_back(p);
  }
  dirs.push_back(QUOR_DATA_DIR);
  return dirs;
}

std::string DefinitionLocator::Locate(const std::string& path) {
  if (path.empty()) throw std::runtime_error("Table definition: empty path");
  if (path[0] == '/') {
    if (readableFile(path)) return path;
    throw std::runtime_error("Table definition " + path + " not found or not readable");
  }
  std::string searched;
  for (const std::string& dir : SearchDirectories()) {
    const std::string candidate = dir + "/" + path;
    if (readableFile(candidate)) return candidate;
    // The message lists the directories in the order tried; with QUORDB_TABLE_PATH=a:b it reads
    // "., a, b, " followed by the data directory.
    searched += (searched.empty() ? "" : ", ") + dir;
  }
  throw std::runtime_error("Table definition " + path + " not found or not readable in: " + searched);
}

}  // namespace database
}  // namespace quor
