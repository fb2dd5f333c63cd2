// tablepatch: updates or adds rows of a keyed table from a modification file,
// one line per row: the primary-key values, then pairs of column and value.
#include <getopt.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/algorithm/string/trim.hpp>
#include <boost/tokenizer.hpp>

#include "QuorDatabase/Table.h"

using quor::database::Row;
using quor::database::Table;

namespace {

const int kExitOk = 0;
const int kExitFailed = 1;

const char kUsage[] =
    "Usage: tablepatch [table xml file] [modification file]\n"
    "options:\n"
    "\t -h (--help): Print this message\n"
    "\t NOTE: the modification table should be of the format:\n"
    "\t [primary key(s)] [columun to modify] [new value]\n"
    "\n";
const char kUnrecognized[] = "Unrecognized argument.";
const char kExiting[] = "  Exiting...";
const char kNoConnection[] = "Could not connect to the database.  Exiting...";
const char kNotInDB[] = " does not exist in the database.";  // after the table name
const char kNoKey[] = " has no primary key; tablepatch finds rows by their key.";
const char kNotLoaded[] = "Could not load the rows of ";  // + table name
const char kNoFile[] = "Could not open ";                 // + path
const char kNotWritten[] = "Could not write the changes to the database.";

// The fields of one line by the escaped-list rules, each trimmed; false with
// the reason for a bad escape or an unclosed quote.
bool splitFields(const std::string& line, std::vector<std::string>& fields, std::string& problem) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\')
      ++i;
    else if (line[i] == '"')
      quoted = !quoted;
  }
  if (quoted) {
    problem = "unclosed quote";
    return false;
  }
  try {
    boost::tokenizer<boost::escaped_list_separator<char>> tokens(line);
    for (const std::string& field : tokens) fields.push_back(boost::algorithm::trim_copy(field));
  } catch (const boost::escaped_list_error& e) {
    problem = std::string("bad escape (") + e.what() + ")";
    return false;
  }
  return true;
}

// Checks every (column, value) pair on a fresh row before anything changes.
std::string checkPairs(const Table& table, const std::vector<std::string>& fields, size_t first) {
  std::unique_ptr<Row> probe(table.NewRow());
  for (size_t i = first; i + 1 < fields.size(); i += 2) {
    if (!probe->Col(fields[i])) return table.Name() + " has no column \"" + fields[i] + "\"";
    if (!probe->Set(fields[i], fields[i + 1]))
      return "column \"" + fields[i] + "\" refuses the value \"" + fields[i + 1] + "\"";
  }
  return "";
}

// Applies one line to the loaded table; the problem text when it is skipped.
std::string applyLine(Table& table, const std::vector<std::string>& fields) {
  const size_t k = static_cast<size_t>(table.GetNPKeyCol());
  if ((fields.size() - k) % 2 != 0) return "column \"" + fields.back() + "\" has no value";
  const std::string bad = checkPairs(table, fields, k);
  if (!bad.empty()) return bad;
  const std::vector<std::string> key(fields.begin(), fields.begin() + k);
  if (Row* row = table.GetRowByPKey(key)) {
    for (size_t i = k; i < fields.size(); i += 2) row->Update(fields[i], fields[i + 1]);
    return "";
  }
  std::unique_ptr<Row> row(table.NewRow());
  for (size_t c = 0; c < k; ++c)
    if (!row->Set(table.GetPKeyCol(static_cast<int>(c))->Name(), key[c]))
      return "key column \"" + table.GetPKeyCol(static_cast<int>(c))->Name() + "\" refuses the value \"" + key[c] +
             "\"";
  for (size_t i = k; i < fields.size(); i += 2) row->Set(fields[i], fields[i + 1]);
  table.AddRow(row.get());
  return "";
}

// Applies every line of the file; false when any line was skipped.
bool applyFile(Table& table, std::istream& in) {
  const size_t k = static_cast<size_t>(table.GetNPKeyCol());
  bool all = true;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (in.eof()) {  // the last line has no line end
      std::cerr << "Line " << n << ": no line end; the line is not used." << std::endl;
      return false;
    }
    std::vector<std::string> fields;
    std::string problem;
    if (!splitFields(line, fields, problem)) {
      std::cerr << "Line " << n << ": " << problem << std::endl;
      all = false;
      continue;
    }
    if (fields.size() < k) {
      std::cerr << "Supplied " << fields.size() << " primary key values, table requires " << k << std::endl;
      all = false;
      continue;
    }
    problem = applyLine(table, fields);
    if (!problem.empty()) {
      std::cerr << "Line " << n << ": " << problem << std::endl;
      all = false;
    }
  }
  return all;
}

int patch(const std::string& definition, const std::string& path) {
  std::unique_ptr<Table> table;
  try {
    table.reset(new Table(definition));
  } catch (const std::runtime_error& e) {
    std::cerr << e.what() << kExiting << std::endl;
    return kExitFailed;
  }
  if (!table->HasPKey()) {
    std::cerr << table->Name() << kNoKey << std::endl;
    return kExitFailed;
  }
  if (!table->GetConnection()) {
    table->PrintPQErrorMsg();
    std::cerr << kNoConnection << std::endl;
    return kExitFailed;
  }
  if (!table->ExistsInDB()) {
    std::cerr << table->Name() << kNotInDB << std::endl;
    return kExitFailed;
  }
  if (!table->LoadFromDB()) {
    std::cerr << kNotLoaded << table->Name() << std::endl;
    return kExitFailed;
  }
  std::ifstream in(path);
  if (!in || (in.peek(), in.bad())) {  // a directory opens but cannot be read
    std::cerr << kNoFile << path << std::endl;
    return kExitFailed;
  }
  const bool all = applyFile(*table, in);
  if (!table->WriteToDB(true)) {
    std::cerr << kNotWritten << std::endl;
    return kExitFailed;
  }
  return all ? kExitOk : kExitFailed;
}

int unrecognized() {
  std::cerr << kUnrecognized << std::endl;
  std::cout << kUsage;
  return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cout << kUsage;
    return kExitOk;
  }
  if (argc == 3) return patch(argv[1], argv[2]);  // taken unchanged, even "-h"
  static const struct option kOptions[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
  int c;
  while ((c = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
    if (c == 'h') {
      std::cout << kUsage;
      return kExitOk;
    }
  }
  if (argc - optind != 2) return unrecognized();
  return patch(argv[optind], argv[optind + 1]);
}
