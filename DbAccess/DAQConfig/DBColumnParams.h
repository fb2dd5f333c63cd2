#ifndef DBACCESS_DAQCONFIG_DBCOLUMNPARAMS_H
#define DBACCESS_DAQCONFIG_DBCOLUMNPARAMS_H

#include <cstdint>
#include <map>
#include <string>

namespace dbutils {
namespace daqconfig {

// Selector column names of the configuration tables (lower case), the
// default key element of each, and the FEB and pixel number bounds.
class DBColumnParams {
 public:
  static const std::string DCMID_COLUMN_NAME;
  static const std::string DCMNAME_COLUMN_NAME;
  static const std::string FEBID_COLUMN_NAME;
  static const std::string PIXELID_COLUMN_NAME;
  static const std::string HOSTNAME_COLUMN_NAME;
  static const std::string TDUNAME_COLUMN_NAME;
  static const std::string TDUDELAYTYPE_COLUMN_NAME;

  static constexpr uint16_t LOW_FEB_ID = 0;
  static constexpr uint16_t HIGH_FEB_ID = 63;
  static constexpr uint16_t LOW_PIXEL_ID = 0;
  static constexpr uint16_t HIGH_PIXEL_ID = 31;

  // The one instance, made on first use (thread-safe) and destroyed at exit.
  static DBColumnParams& getInstance();

  DBColumnParams(const DBColumnParams&) = delete;
  DBColumnParams& operator=(const DBColumnParams&) = delete;

  // True with the column's default key element ("default" or "-1") for the
  // six selector columns; false with columnValue untouched otherwise.
  bool columnKeyToGetDefaultValue(const std::string& columnName, std::string& columnValue) const;

 private:
  DBColumnParams();

  std::map<std::string, std::string> _columnKeysForDefaults;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
