#ifndef DBACCESS_DAQCONFIG_INTERNAL_TREESTEPS_H
#define DBACCESS_DAQCONFIG_INTERNAL_TREESTEPS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace dbutils {
namespace daqconfig {

// The selectors of one load step, and so its lookup: system-wide
// (getTrueValue), per DCM, per DCM and FEB, per DCM, FEB and pixel (the
// effective lookups). "dcmname" is ranged to [DCM, DCM]; "febid" and
// "pixelid" are unranged.
enum class StepKeys { SystemWide, Dcm, DcmFeb, DcmFebPixel };

// The type a column's text is converted to; a text that does not convert
// throws boost::bad_lexical_cast out of the step.
enum class ValueKind { Text, Int16, Int32, Int64 };

// One value found: the text of a Text column, the number of the others.
struct StepValue {
  std::string text;
  int64_t number = 0;
};
typedef std::vector<StepValue> StepValues;
typedef boost::shared_ptr<std::vector<int16_t>> PixelValueListPtr;

// One data column of a step and, for system-wide and per-DCM steps, the
// member it is written to as soon as it is found.
struct StepColumn {
  std::string name;
  ValueKind kind;
  std::function<void(const StepValue&)> assign;
};

// One configuration table read through a configuration data tree.
struct TreeStep {
  std::string definition;  // file name below QuorDatabase/tables/DAQConfig/
  StepKeys keys;
  std::vector<StepColumn> columns;
  // Per-FEB steps: the values of one FEB, all columns found, in column order.
  std::function<void(const StepValues&)> appendFeb;
  // Per-pixel steps: the 32 values of one FEB's only column.
  std::function<void(const PixelValueListPtr&)> appendPixels;
};

// Column helpers: a column written straight to a member, or one collected
// for a per-FEB or per-pixel step.
StepColumn textColumn(const std::string& name, std::string& member);
StepColumn int16Column(const std::string& name, int16_t& member);
StepColumn int32Column(const std::string& name, int32_t& member);
StepColumn int64Column(const std::string& name, int64_t& member);
StepColumn collectedColumn(const std::string& name, ValueKind kind);

// Walks the steps in order over the ancestry and stops at the first that
// misses a value (false). Each step builds its own tree and drops it; within
// a step the columns are looked up in order and the first miss ends it.
// Per-FEB steps run FEB 0 to 63 and append a FEB's values only when all its
// columns were found; per-pixel steps drop the list of the FEB that misses.
class TreeSteps {
 public:
  static const std::string TABLE_DIRECTORY;  // "QuorDatabase/tables/DAQConfig/"

  static bool run(const std::vector<TreeStep>& steps, const std::vector<int64_t>& ancestry, const std::string& dcmName);

 private:
  TreeSteps() = delete;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
