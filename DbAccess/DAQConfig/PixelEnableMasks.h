#ifndef DBACCESS_DAQCONFIG_PIXELENABLEMASKS_H
#define DBACCESS_DAQCONFIG_PIXELENABLEMASKS_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQConfig/ConfigDataTree.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

namespace dbutils {
namespace daqconfig {

// Which FEBs of a DCM, and which pixels of each FEB, are read out in a DCM
// hardware configuration ("DCMApplication", "hardware"), for a list of DCMs.
// Neither throws nor prints: a value that is missing, NULL or not a number
// answers false (0 for the counts). An empty DCM list builds no tree.
class PixelEnableMasks {
 public:
  PixelEnableMasks(const int64_t& globalConfigId, std::vector<std::string> dcmList);
  PixelEnableMasks(const SubsystemNameSpec& nameSpec, std::vector<std::string> dcmList);
  virtual ~PixelEnableMasks() = default;

  bool hasValidData() const { return _hasValidData; }
  bool getFEBEnableMask(const std::string& dcm, int64_t& mask) const;
  // False for FEBs outside 0..63.
  bool febIsEnabled(const std::string& dcm, const int& feb) const;
  bool getPixelEnableMask(const std::string& dcm, const int& feb, int& mask) const;
  // False for pixels outside 0..31.
  bool pixelIsEnabled(const std::string& dcm, const int& feb, const int& pixel) const;
  // Set bits 0..31 of the pixel mask of an enabled FEB, else 0.
  int getEnabledPixelCountForFEB(const std::string& dcm, const int& feb) const;
  int getEnabledPixelCountForDCM(const std::string& dcm) const;

 protected:
  bool _hasValidData = false;
  boost::shared_ptr<ConfigDataTree> _febEnableMaskDataSet;
  boost::shared_ptr<ConfigDataTree> _pixelEnableDataSet;

 private:
  void _load(const std::vector<int64_t>& ancestry, std::vector<std::string> dcmList);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
