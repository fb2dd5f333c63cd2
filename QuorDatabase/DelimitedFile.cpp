/*
 * Reads table files into records of (text, NULL) fields. ReadCSV and ReadSSV load the whole file
 * and hand the text to ParseCSV or ParseSSV. CSV is scanned in one pass that tracks quoting across
 * line ends, while SSV is split line by line at blanks. CSVField writes one field back in the form
 * ParseCSV reads.
 */
#include "QuorDatabase/DelimitedFile.h"

#include <fstream>
#include <algorithm>
#include <sstream>

namespace quor {
namespace database {

namespace {

bool readFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  text.clear();
  // The gcount test keeps the short last block, which read() reports as a failure.
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<size_t>(in.gcount()));
  // Checks bad() rather than fail(), because reaching the end sets failbit and is how the loop
  // normally stops.
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The characters that end a run of plain text outside quotes.
bool isCsvSpecial(char c) { return c == ',' || c == '\n' || c == '\r' || c == '"'; }

}  // namespace

bool DelimitedFile::ReadCSV(const std::string& path, Records& records, std::string& error) {
  std::string text;
  return readFile(path, text, error) && ParseCSV(text, records, error);
}

bool DelimitedFile::ReadSSV(const std::string& path, Records& records, std::string& error) {
  std::string text;
  return readFile(path, text, error) && ParseSSV(text, records, error);
}

bool DelimitedFile::ParseCSV(const std::string& text, Records& records, std::string& error) {
  std::vector<Field> fields;
  std::string field;
  bool inQuotes = false, quoted = false;
  int line = 1;
  auto endField = [&] {
    // Only an unquoted empty field is NULL: in a,,b the middle field is NULL, in a,"",b it is
    // empty text.
    const bool null = !quoted && field.empty();
    fields.emplace_back(std::move(field), null);
    field.clear();
    quoted = false;
  };
  auto endRecord = [&] {
    endField();
    // An empty line carries no record.
    const size_t width = fields.size();
    // An empty line leaves one NULL field and is dropped, but a line holding just "" is kept as
    // one empty non-NULL field.
    if (!(width == 1 && fields[0].second)) records.push_back(std::move(fields));
    fields.clear();
    // The next record is expected to be as wide as this one.
    fields.reserve(width);
  };
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    if (inQuotes) {
      // Up to the next quote as it stands; a doubled quote is one quote.
      const size_t quote = std::min(text.find('"', i), n);
      // Newlines inside quotes are counted, so errors after a multi-line field still name the
      // right line.
      line += static_cast<int>(std::count(text.begin() + i, text.begin() + quote, '\n'));
      field.append(text, i, quote - i);
      // Without a closing quote the loop ends with inQuotes still set, which is reported after the
      // loop.
      if (quote == n) break;
      if (quote + 1 < n && text[quote + 1] == '"') {
        field += '"';
        i = quote + 2;
      } else {
        inQuotes = false;
        i = quote + 1;
      }
      continue;
    }
    size_t plain = i;
    while (plain < n && !isCsvSpecial(text[plain])) ++plain;
    if (plain > i) {
      // Text straight after a closing quote, as in "ab"c, is rejected.
      if (quoted) {
        error = "text after a closing quote on line " + std::to_string(line);
        return false;
      }
      field.append(text, i, plain - i);
      i = plain;
      continue;
    }
    const char c = text[i++];
    if (c == '\n') ++line;
    if (c == ',') {
      endField();
    } else if (c == '\n') {
      endRecord();
    } else if (c == '\r' && i < n && text[i] == '\n') {
      // the line end follows
    } else if (quoted) {
      error = "text after a closing quote on line " + std::to_string(line);
      return false;
    } else if (c == '"') {
      if (!field.empty()) {
        error = "a quote inside an unquoted field on line " + std::to_string(line);
        return false;
      }
      // A quote opens a field only at its start; a"b is an error.
      inQuotes = quoted = true;
    } else {
      // A lone '\r' not followed by '\n' is kept as field text.
      field += c;
    }
  }
  if (inQuotes) {
    error = "a quoted field is not closed at the end of the file";
    return false;
  }
  // Ends a last line that has no newline. Text ending in "\n" adds nothing here, while "a," still
  // adds a record with a trailing NULL field.
  if (!field.empty() || quoted || !fields.empty()) endRecord();
  return true;
}

bool DelimitedFile::ParseSSV(const std::string& text, Records& records, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Strips the '\r' of CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<Field> fields;
    size_t i = 0;
    while (true) {
      while (i < line.size() && isBlank(line[i])) ++i;
      // Trailing blanks end the line without adding a field.
      if (i == line.size()) break;
      std::string value;
      if (line[i] == '"') {
        bool closed = false;
        for (++i; i < line.size(); ++i) {
          if (line[i] != '"') {
            value += line[i];
          } else if (i + 1 < line.size() && line[i + 1] == '"') {
            value += '"';
            ++i;
          } else {
            closed = true;
            ++i;
            break;
          }
        }
        // A quoted field must end the line or be followed by a blank, so "a"b is an error.
        if (!closed || (i < line.size() && !isBlank(line[i]))) {
          error = "a bad quoted field on line " + std::to_string(number);
          return false;
        }
        // A quoted field is never NULL, so "\N" written in quotes is literal text.
        fields.emplace_back(value, false);
      } else {
        while (i < line.size() && !isBlank(line[i])) {
          if (line[i] == '"') {
            error = "a quote inside an unquoted field on line " + std::to_string(number);
            return false;
          }
          value += line[i++];
        }
        const bool null = value == "\\N";
        fields.emplace_back(null ? std::string() : value, null);
      }
    }
    // Blank lines add no record but still count toward line numbers.
    if (!fields.empty()) records.push_back(std::move(fields));
  }
  return true;
}

std::string DelimitedFile::CSVField(const std::string& text, bool null) {
  if (null) return "";
  // Empty text is quoted as "" so that it does not read back as NULL.
  if (!text.empty() && text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    // Each quote is doubled, as ParseCSV expects inside quotes.
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace database
}  // namespace quor
