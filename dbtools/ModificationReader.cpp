/*
 * Reads a modification file line by line, numbering the lines and splitting each into trimmed
 * fields with Boost's escaped-list tokenizer. A line whose quotes or escapes are bad keeps its
 * number, comes back with no fields, and carries the reason as its problem.
 */
#include "dbtools/ModificationReader.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/tokenizer.hpp>

namespace quor {
namespace dbtools {

namespace {
const char kNoLineEnd[] = "no line end; the line is not used.";
const char kUnclosedQuote[] = "unclosed quote";
const char kBadEscape[] = "bad escape (";  // + the reason + ")"
}  // namespace

bool ModificationReader::Next(Line& line) {
  line = Line();
  if (fEnded) return false;
  std::string text;
  if (!std::getline(fIn, text)) {
    fEnded = true;
    return false;
  }
  line.number = ++fNumber;
  // eof right after a successful getline means the last line had no line end, so it is reported
  // unsplit and reading stops.
  if (fIn.eof()) {
    fEnded = true;
    line.problem = kNoLineEnd;
    return true;
  }
  if (!Split(text, line.fields, line.problem)) line.fields.clear();
  return true;
}

bool ModificationReader::Split(const std::string& text, std::vector<std::string>& fields, std::string& problem) {
  bool quoted = false;
  // This pre-scan skips each escaped character so an escaped quote does not flip the state; quotes
  // left open are reported before the tokenizer runs.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      quoted = !quoted;
  }
  if (quoted) {
    problem = kUnclosedQuote;
    return false;
  }
  try {
    boost::tokenizer<boost::escaped_list_separator<char>> tokens(text);
    for (const std::string& field : tokens) fields.push_back(boost::algorithm::trim_copy(field));
  } catch (const boost::escaped_list_error& e) {
    problem = std::string(kBadEscape) + e.what() + ")";
    return false;
  }
  return true;
}

}  // namespace dbtools
}  // namespace quor
