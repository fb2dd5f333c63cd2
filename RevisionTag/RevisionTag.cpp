#include "RevisionTag/RevisionTag.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const kTagDelimiters = " :$";
const char* const kNumberDelimiters = " .:$";

// The token of the given number (1 first) when the text is split as strsep
// splits it: each delimiter ends a token, so adjacent delimiters give empty
// tokens and the rest after the last delimiter is the final token.
bool nthToken(const char* text, const char* delimiters, int number, std::string& token) {
  if (!text) return false;
  const char* start = text;
  for (int i = 1;; ++i) {
    const size_t length = std::strcspn(start, delimiters);
    if (i == number) {
      token.assign(start, length);
      return true;
    }
    if (start[length] == '\0') return false;
    start += length + 1;
  }
}

int numberToken(const char* keyword, int number) {
  std::string token;
  if (!nthToken(keyword, kNumberDelimiters, number, token)) return 0;
  const long value = std::strtol(token.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

extern "C" {

const char* RevisionTag(const char* keyword) {
  thread_local std::string tag;
  if (!nthToken(keyword, kTagDelimiters, 4, tag)) return nullptr;
  return tag.c_str();
}

int RevisionMajor(const char* keyword) { return numberToken(keyword, 4); }

int RevisionMinor(const char* keyword) { return numberToken(keyword, 5); }
}
