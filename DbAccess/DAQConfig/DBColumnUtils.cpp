/*
 * Decides whether a column name is table bookkeeping or a configuration reference by exact
 * comparison with NamedConfigUtils constants. subsyscfgid is the one name both reference checks
 * accept.
 */
#include "DbAccess/DAQConfig/DBColumnUtils.h"

#include "DbAccess/DAQConfig/NamedConfigUtils.h"

namespace dbutils {
namespace daqconfig {

bool DBColumnUtils::isInfrastructureColumn(const std::string& columnName) {
  return columnName == NamedConfigUtils::ID_COLUMN_NAME || columnName == NamedConfigUtils::INSERTTIME_COLUMN_NAME ||
         columnName == NamedConfigUtils::INSERTUSER_COLUMN_NAME ||
         columnName == NamedConfigUtils::UPDATETIME_COLUMN_NAME ||
         columnName == NamedConfigUtils::UPDATEUSER_COLUMN_NAME;
}

bool DBColumnUtils::isSubsystemConfigReferenceColumn(const std::string& columnName) {
  return columnName == NamedConfigUtils::SUBSYSCFGID_COLUMN_NAME;
}

// Unlike isSubsystemConfigReferenceColumn, this also accepts the global and parent id columns.
bool DBColumnUtils::isNamedConfigReferenceColumn(const std::string& columnName) {
  return columnName == NamedConfigUtils::SUBSYSCFGID_COLUMN_NAME ||
         columnName == NamedConfigUtils::GLOBALCFGID_COLUMN_NAME ||
         columnName == NamedConfigUtils::PARENTID_COLUMN_NAME;
}

}  // namespace daqconfig
}  // namespace dbutils
