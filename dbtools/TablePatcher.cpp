/*
 * Applies modification lines to a loaded table. Each line is its primary key values followed by
 * pairs of column name and value. Every pair is tried on a spare probe row before the table is
 * touched, so a line with any bad pair changes nothing. A matching row is updated; otherwise a new
 * row is built from the key and the pairs, then added. ApplyAll reports each failing line and
 * keeps going.
 */
#include "dbtools/TablePatcher.h"

#include "dbtools/ModificationReader.h"

namespace quor {
namespace dbtools {

using database::Row;

TablePatcher::TablePatcher(database::Table& table)
    : fTable(table), fKeyCount(static_cast<std::size_t>(table.GetNPKeyCol())), fProbe(table.NewRow()) {}

// A column's Set succeeds or fails whatever the value before, so one probe
// row serves every line.
std::string TablePatcher::CheckPairs(const std::vector<std::string>& fields) const {
  // Starts after the key fields and steps over one name and value at a time.
  for (std::size_t i = fKeyCount; i + 1 < fields.size(); i += 2) {
    if (!fProbe->Col(fields[i])) return fTable.Name() + " has no column \"" + fields[i] + "\"";
    if (!fProbe->Set(fields[i], fields[i + 1]))
      return "column \"" + fields[i] + "\" refuses the value \"" + fields[i + 1] + "\"";
  }
  return "";
}

std::string TablePatcher::Apply(const std::vector<std::string>& fields) {
  const std::size_t k = fKeyCount;
  if (fields.size() < k) return "too few key values";
  // With 2 key columns, the fields fe0, 3, threshold leave one field after the key, so threshold
  // lacks a value.
  if ((fields.size() - k) % 2 != 0) return "column \"" + fields.back() + "\" has no value";
  const std::string bad = CheckPairs(fields);
  if (!bad.empty()) return bad;
  const std::vector<std::string> key(fields.begin(), fields.begin() + k);
  // An existing key gets only the named columns changed; the rest of the row stays as it was.
  if (Row* row = fTable.GetRowByPKey(key)) {
    for (std::size_t i = k; i < fields.size(); i += 2) row->Update(fields[i], fields[i + 1]);
    return "";
  }
  std::unique_ptr<Row> row(fTable.NewRow());
  for (std::size_t c = 0; c < k; ++c) {
    const std::string& name = fTable.GetPKeyCol(static_cast<int>(c))->Name();
    if (!row->Set(name, key[c])) return "key column \"" + name + "\" refuses the value \"" + key[c] + "\"";
  }
  for (std::size_t i = k; i < fields.size(); i += 2) row->Set(fields[i], fields[i + 1]);
  fTable.AddRow(row.get());
  return "";
}

bool TablePatcher::ApplyAll(std::istream& in, std::ostream& errors) {
  bool all = true;
  ModificationReader reader(in);
  ModificationReader::Line line;
  while (reader.Next(line)) {
    // Lines with a problem were cleared of fields, so only readable lines reach this count check,
    // which prints its message without a line number.
    if (line.problem.empty() && line.fields.size() < fKeyCount) {
      errors << "Supplied " << line.fields.size() << " primary key values, table requires " << fKeyCount << std::endl;
      all = false;
      continue;
    }
    const std::string problem = line.problem.empty() ? Apply(line.fields) : line.problem;
    if (!problem.empty()) {
      errors << "Line " << line.number << ": " << problem << std::endl;
      all = false;
    }
  }
  return all;
}

}  // namespace dbtools
}  // namespace quor
