#ifndef DBACCESS_DAQCONFIG_INTERNAL_DCMRANGETREE_H
#define DBACCESS_DAQCONFIG_INTERNAL_DCMRANGETREE_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQConfig/ConfigDataTree.h"

namespace dbutils {
namespace daqconfig {

// A tree of one DAQConfig table for a list of DCMs: "dcmname" ranged from the
// first to the last name in byte order (the table layer compares text
// ranges byte-wise), then the further selectors without a range. Null for
// an empty DCM list.
boost::shared_ptr<ConfigDataTree> dcmRangeTree(const std::string& definition, const std::vector<int64_t>& ancestry,
                                               std::vector<std::string> dcmList,
                                               const std::vector<std::string>& furtherSelectors,
                                               const std::string& dataColumn);

// Runs a tree lookup whose stored text may not convert: a conversion failure
// answers false, as a missing value does.
template <typename Lookup>
bool convertibleLookup(const Lookup& lookup) {
  try {
    return lookup();
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
}

}  // namespace daqconfig
}  // namespace dbutils

#endif
