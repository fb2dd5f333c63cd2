#ifndef DBACCESS_DAQCONFIG_DBCOLUMNUTILS_H
#define DBACCESS_DAQCONFIG_DBCOLUMNUTILS_H

#include <string>

namespace dbutils {
namespace daqconfig {

// Classifies a column name of a configuration table by exact, case-sensitive
// comparison with the names-table column constants; callers lower-case the
// names the table layer reports first.
class DBColumnUtils {
 public:
  // id, inserttime, insertuser, updatetime, updateuser.
  static bool isInfrastructureColumn(const std::string& columnName);
  // subsyscfgid.
  static bool isSubsystemConfigReferenceColumn(const std::string& columnName);
  // subsyscfgid, globalcfgid, parentid.
  static bool isNamedConfigReferenceColumn(const std::string& columnName);

 private:
  DBColumnUtils() = delete;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
