#include "DaqKit/LocationUtils.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <wordexp.h>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>

namespace quordaq {

const std::string LocationUtils::KAV_PROTOCOL_PREFIX = "kav://";
const std::string LocationUtils::XML_PROTOCOL_PREFIX = "xml://";
const std::string LocationUtils::FILE_PROTOCOL_PREFIX = "file://";
const std::string LocationUtils::HTTP_PROTOCOL_PREFIX = "http://";
const std::string LocationUtils::FTP_PROTOCOL_PREFIX = "ftp://";

namespace {

// A file or directory of that name exists.
bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

const char* variable(const char* name) { return std::getenv(name); }

std::string currentDirectory() {
  std::vector<char> buffer(4096);
  // Starts at 4096 bytes and doubles while the path does not fit; any other error gives "", and a
  // relative name is then tested under "/".
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

std::string LocationUtils::translateURL(const std::string& sourceURL) {
  // Only leading blanks go; trailing ones stay part of the path.
  const std::string url = boost::algorithm::trim_left_copy(sourceURL);
  // Dropping "kav:/" or "xml:/" leaves a remainder that begins with "/".
  const size_t schemeLength = KAV_PROTOCOL_PREFIX.size() - 1;
  if (boost::algorithm::starts_with(url, KAV_PROTOCOL_PREFIX)) {
    const std::string remainder = url.substr(schemeLength);
    const char* root = variable("KAV_PRIVATE_CONTEXT");
    // The private root is skipped when unset, when ".", or when the file is not under it.
    if (!root || std::string(root) == "." || !exists(root + remainder)) {
      root = variable("KAV_PUBLIC_CONTEXT");
    }
    // Without a public root the untranslated text comes back, even when a private root was set.
    return root ? root + remainder : sourceURL;
  }
  if (boost::algorithm::starts_with(url, XML_PROTOCOL_PREFIX)) {
    const char* root = variable("QUORDAQXML_DIR");
    return root ? root + url.substr(schemeLength) : sourceURL;
  }
  return sourceURL;
}

std::string LocationUtils::replaceEnvVars(const std::string& sourceString) {
  std::string result = sourceString;
  size_t replacements = 0;
  // Each search resumes one past the last "${", so text brought in by a value is scanned too; an
  // unclosed "${" or an unset name is left as written.
  for (size_t position = result.find("${"); position != std::string::npos; position = result.find("${", position + 1)) {
    const size_t close = result.find('}', position + 2);
    if (close == std::string::npos) continue;
    const std::string name = result.substr(position + 2, close - position - 2);
    const char* value = variable(name.c_str());
    if (!value) continue;
    const std::string reference = "${" + name + "}";
    const std::string text = value;
    // Every occurrence of the same reference is replaced, each search resuming after the inserted
    // value.
    for (size_t at = result.find(reference); at != std::string::npos; at = result.find(reference, at + text.size())) {
      result.replace(at, reference.size(), text);
      // A value that refers to itself would grow the text without end.
      if (++replacements >= MAX_REPLACEMENTS || result.size() > MAX_EXPANDED_SIZE) return result;
    }
  }
  return result;
}

std::string LocationUtils::wordExpansion(const std::string& sourceString) {
  wordexp_t words{};
  // With WRDE_NOCMD a "$(...)" or backquote fails the call, and the text comes back unchanged.
  const int status = wordexp(sourceString.c_str(), &words, WRDE_NOCMD);
  std::string result = sourceString;
  if (status == 0) {
    result.clear();
    // "~/a b" becomes the home path followed directly by "/ab".
    for (size_t i = 0; i < words.we_wordc; ++i) result += words.we_wordv[i];
  }
  // After other failures wordexp has released its storage itself.
  if (status == 0 || status == WRDE_NOSPACE) wordfree(&words);
  return result;
}

bool LocationUtils::findFile(const std::string& filePath, std::string& locationOfFoundInstance) {
  return findFile(filePath, locationOfFoundInstance, std::vector<std::string>());
}

bool LocationUtils::findFile(const std::string& filePath, std::string& locationOfFoundInstance,
                             const std::vector<std::string>& suggestedPrefixes) {
  // The name alone first, then each prefix in order; the first path that exists wins.
  if (_findFile(filePath, locationOfFoundInstance)) return true;
  for (const std::string& prefix : suggestedPrefixes) {
    if (_findFile(prefix + filePath, locationOfFoundInstance)) return true;
  }
  return false;
}

bool LocationUtils::_findFile(const std::string& filePath, std::string& locationOfFoundInstance) {
  // Trimmed after expansion, so blanks the expansion produced are dropped too.
  const std::string candidate = boost::algorithm::trim_copy(wordExpansion(filePath));
  std::vector<std::string> tries;
  if (boost::algorithm::starts_with(candidate, "/")) {
    tries.push_back(candidate);
  } else {
    tries.push_back(currentDirectory() + "/" + candidate);
  }
  // A location with no usable root comes back untranslated and is tested as written.
  tries.push_back(translateURL(KAV_PROTOCOL_PREFIX + candidate));
  tries.push_back(translateURL(XML_PROTOCOL_PREFIX + candidate));
  for (const std::string& path : tries) {
    if (exists(path)) {
      locationOfFoundInstance = path;
      return true;
    }
  }
  return false;
}

}  // namespace quordaq
