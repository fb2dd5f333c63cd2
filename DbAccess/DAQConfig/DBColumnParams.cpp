/*
 * Holds the default key element of each selector column in a map filled by the private constructor
 * of a function-local static, so getInstance builds it on first call. Lookups are exact and
 * case-sensitive.
 */
#include "DbAccess/DAQConfig/DBColumnParams.h"

namespace dbutils {
namespace daqconfig {

// DCMID_COLUMN_NAME and DCMNAME_COLUMN_NAME hold the same text, so both reach the single dcmname
// default.
const std::string DBColumnParams::DCMID_COLUMN_NAME = "dcmname";
const std::string DBColumnParams::DCMNAME_COLUMN_NAME = "dcmname";
const std::string DBColumnParams::FEBID_COLUMN_NAME = "febid";
const std::string DBColumnParams::PIXELID_COLUMN_NAME = "pixelid";
const std::string DBColumnParams::HOSTNAME_COLUMN_NAME = "hostname";
const std::string DBColumnParams::TDUNAME_COLUMN_NAME = "tduname";
const std::string DBColumnParams::TDUDELAYTYPE_COLUMN_NAME = "delaytype";

DBColumnParams& DBColumnParams::getInstance() {
  static DBColumnParams instance;
  return instance;
}

DBColumnParams::DBColumnParams()
    : _columnKeysForDefaults{{DCMNAME_COLUMN_NAME, "default"}, {FEBID_COLUMN_NAME, "-1"},
                             {PIXELID_COLUMN_NAME, "-1"},      {HOSTNAME_COLUMN_NAME, "default"},
                             {TDUNAME_COLUMN_NAME, "default"}, {TDUDELAYTYPE_COLUMN_NAME, "default"}} {}

bool DBColumnParams::columnKeyToGetDefaultValue(const std::string& columnName, std::string& columnValue) const {
  const auto it = _columnKeysForDefaults.find(columnName);
  if (it == _columnKeysForDefaults.end()) return false;
  columnValue = it->second;
  return true;
}

}  // namespace daqconfig
}  // namespace dbutils
