#ifndef DAQKIT_LOCATIONUTILS_H
#define DAQKIT_LOCATIONUTILS_H

#include <string>
#include <vector>

namespace quordaq {

// Translation of "kav://" and "xml://" locations and of environment
// references into paths, and the search for a file along several roots.
// KAV_PRIVATE_CONTEXT, KAV_PUBLIC_CONTEXT and QUORDAQXML_DIR are read with
// getenv on every call; a variable set to the empty text counts as set.
class LocationUtils {
 public:
  static const std::string KAV_PROTOCOL_PREFIX;
  static const std::string XML_PROTOCOL_PREFIX;
  static const std::string FILE_PROTOCOL_PREFIX;
  static const std::string HTTP_PROTOCOL_PREFIX;
  static const std::string FTP_PROTOCOL_PREFIX;

  // The path a "kav://" or "xml://" location stands for; any other text, or
  // a location without a usable root, comes back unchanged.
  static std::string translateURL(const std::string& sourceURL);
  // Replaces each "${NAME}" of a set variable by its value, rescanning from
  // the character after each reference. Stops after 1000 replacements or once
  // the text exceeds 1 MiB, and returns the text as it stands then.
  static std::string replaceEnvVars(const std::string& sourceString);
  // Shell-like word expansion without command substitution, the words joined
  // with nothing between them; the text unchanged on any failure.
  static std::string wordExpansion(const std::string& sourceString);

  // On success the path found is stored in locationOfFoundInstance, which is
  // left unchanged otherwise.
  static bool findFile(const std::string& filePath, std::string& locationOfFoundInstance);
  // Then tries each prefix + filePath in turn (no separator added).
  static bool findFile(const std::string& filePath, std::string& locationOfFoundInstance,
                       const std::vector<std::string>& suggestedPrefixes);
  static bool _findFile(const std::string& filePath, std::string& locationOfFoundInstance);

  static constexpr size_t MAX_REPLACEMENTS = 1000;
  static constexpr size_t MAX_EXPANDED_SIZE = 1 << 20;
};

}  // namespace quordaq

#endif
