#ifndef QUORDATABASE_DBROW_T_H
#define QUORDATABASE_DBROW_T_H

#include <vector>

#include "QuorDatabase/dBColumn_t.h"

namespace quor {
namespace database {

// A set of columns of a definition: the primary key or one unique set.
class dBRow_t {
 public:
  int getDBColCount() const { return static_cast<int>(fCols.size()); }
  const dBColumn_t& getDBCol(int i) const { return fCols.at(i); }
  void addDBCol(const dBColumn_t& col) { fCols.push_back(col); }

 private:
  std::vector<dBColumn_t> fCols;
};

}  // namespace database
}  // namespace quor

#endif
