/*
 * Keeps named text values in an ordered map from name to text. put overwrites an earlier value,
 * and the bool get accepts only six exact spellings, leaving the output alone for any other text.
 * keys and toString walk the map, so both list names in ascending byte order.
 */
#include "DbAccess/SimpleParameterSet.h"

namespace dbutils {

void SimpleParameterSet::put(const std::string& key, const std::string& value) { _paramSet[key] = value; }

bool SimpleParameterSet::get(const std::string& key, bool& resultValue) const {
  const auto it = _paramSet.find(key);
  if (it == _paramSet.end()) return false;
  const std::string& text = it->second;
  if (text == "1" || text == "true" || text == "t") {
    resultValue = true;
    return true;
  }
  if (text == "0" || text == "false" || text == "f") {
    resultValue = false;
    return true;
  }
  return false;
}

std::vector<std::string> SimpleParameterSet::keys() const {
  std::vector<std::string> names;
  names.reserve(_paramSet.size());
  for (const auto& pair : _paramSet) names.push_back(pair.first);
  return names;
}

std::string SimpleParameterSet::toString() const {
  std::string line;
  bool first = true;
  for (const auto& pair : _paramSet) {
    // The separator goes before every pair but the first, so there is no trailing ';' and an empty
    // set gives "".
    if (!first) line += ';';
    first = false;
    line += pair.first;
    line += '=';
    line += pair.second;
  }
  return line;
}

void SimpleParameterSet::clear() { _paramSet.clear(); }

}  // namespace dbutils
