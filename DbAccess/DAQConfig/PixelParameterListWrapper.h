#ifndef DBACCESS_DAQCONFIG_PIXELPARAMETERLISTWRAPPER_H
#define DBACCESS_DAQCONFIG_PIXELPARAMETERLISTWRAPPER_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace dbutils {
namespace daqconfig {

// A shared list of per-pixel values (shared, not copied), compared by content.
class PixelParameterListWrapper {
 public:
  explicit PixelParameterListWrapper(boost::shared_ptr<std::vector<int16_t>> listPtr);

  boost::shared_ptr<std::vector<int16_t>> getListPtr() const { return _listPtr; }

  // Equal lengths and equal values at every index. Two wrappers around null
  // pointers are equal; a null one and a non-null one are not.
  bool operator==(const PixelParameterListWrapper& other) const;
  bool operator!=(const PixelParameterListWrapper& other) const { return !(*this == other); }

 private:
  boost::shared_ptr<std::vector<int16_t>> _listPtr;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
