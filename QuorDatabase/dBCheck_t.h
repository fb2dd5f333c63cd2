#ifndef QUORDATABASE_DBCHECK_T_H
#define QUORDATABASE_DBCHECK_T_H

#include <string>

namespace quor {
namespace database {

// One check constraint of a definition, kept as SQL text (definitions are trusted DDL).
class dBCheck_t {
 public:
  explicit dBCheck_t(const std::string& constraint) : fConstraint(constraint) {}
  const std::string& getConstraint() const { return fConstraint; }

 private:
  std::string fConstraint;
};

}  // namespace database
}  // namespace quor

#endif
