/*
 * Holds a shared list of per-pixel values and compares two wrappers by the contents of their
 * lists.
 */
#include "DbAccess/DAQConfig/PixelParameterListWrapper.h"

#include <utility>

namespace dbutils {
namespace daqconfig {

PixelParameterListWrapper::PixelParameterListWrapper(boost::shared_ptr<std::vector<int16_t>> listPtr)
    : _listPtr(std::move(listPtr)) {}

bool PixelParameterListWrapper::operator==(const PixelParameterListWrapper& other) const {
  // Null pointers equal only each other.
  if (!_listPtr || !other._listPtr) return !_listPtr && !other._listPtr;
  return *_listPtr == *other._listPtr;
}

}  // namespace daqconfig
}  // namespace dbutils
