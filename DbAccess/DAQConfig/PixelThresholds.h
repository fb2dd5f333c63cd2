#ifndef DBACCESS_DAQCONFIG_PIXELTHRESHOLDS_H
#define DBACCESS_DAQCONFIG_PIXELTHRESHOLDS_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQConfig/ConfigDataTree.h"

namespace dbutils {
namespace daqconfig {

// The 16-bit threshold of every pixel of a list of DCMs in the DCM hardware
// configuration of a global configuration. Neither throws nor prints: a
// threshold that is missing, NULL or not a 16-bit number answers false. An
// empty DCM list builds no tree.
class PixelThresholds {
 public:
  PixelThresholds(const int64_t& globalConfigId, std::vector<std::string> dcmList);
  virtual ~PixelThresholds() = default;

  bool hasValidData() const { return _hasValidData; }
  bool getThreshold(const std::string& dcm, const int& feb, const int& pixel, short& threshold) const;
  // Clears the list, appends pixels 0..31 in order; false at the first pixel
  // without a threshold, the pixels before it kept.
  bool getThresholdsForFEB(const std::string& dcm, const int& feb, std::vector<short>& thresholdList) const;

 protected:
  bool _hasValidData = false;
  boost::shared_ptr<ConfigDataTree> _pixelThresholdDataSet;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
