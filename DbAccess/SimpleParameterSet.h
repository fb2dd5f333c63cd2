#ifndef DBACCESS_SIMPLEPARAMETERSET_H
#define DBACCESS_SIMPLEPARAMETERSET_H

#include <map>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>

namespace dbutils {

// Named text values: a row's worth of a configuration table. Value type.
class SimpleParameterSet {
 public:
  // Stores the value under the name, replacing an earlier one.
  void put(const std::string& key, const std::string& value);

  // False, resultValue untouched, when the name is absent or its text does
  // not convert to T (lexical conversion: no surrounding blanks).
  template <typename T>
  bool get(const std::string& key, T& resultValue) const;

  // True for exactly "1", "true", "t"; false for exactly "0", "false", "f".
  // Any other text or an absent name: false with resultValue untouched.
  bool get(const std::string& key, bool& resultValue) const;

  // Every name, ascending.
  std::vector<std::string> keys() const;
  // name=value pairs in name order joined by ";", nothing escaped.
  std::string toString() const;
  void clear();

 private:
  std::map<std::string, std::string> _paramSet;
};

template <typename T>
bool SimpleParameterSet::get(const std::string& key, T& resultValue) const {
  const auto it = _paramSet.find(key);
  if (it == _paramSet.end()) return false;
  try {
    T converted = boost::lexical_cast<T>(it->second);
    resultValue = converted;
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace dbutils

#endif
