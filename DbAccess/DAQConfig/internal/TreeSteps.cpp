/*
 * Runs a list of table-reading steps in order. Each step builds a ConfigDataTree from its table
 * definition, the ancestry and a selector shaped by its key kind. It then looks up every column
 * once, once per FEB, or once per FEB and pixel. Found values go to members through each column's
 * assign callback, or to the step's appendFeb or appendPixels callbacks. The first miss ends the
 * whole run, and values already assigned or appended are kept.
 */
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

#include <boost/make_shared.hpp>

#include "DbAccess/DAQConfig/ConfigDataTree.h"
#include "DbAccess/DAQConfig/DBColumnParams.h"

namespace dbutils {
namespace daqconfig {

// Step definitions are file names joined to this directory. DcmRangeTree uses the same prefix.
const std::string TreeSteps::TABLE_DIRECTORY = "QuorDatabase/tables/DAQConfig/";

namespace {

// The key of one lookup. FEB and pixel are 16-bit unsigned so that they key
// in decimal (an 8-bit type would convert as a character).
struct StepKey {
  // This references the caller's dcmName string. Keys are built and used only within runStep, so
  // the reference stays valid.
  const std::string& dcm;
  uint16_t feb;
  uint16_t pixel;
};

template <typename T>
bool lookupAs(const ConfigDataTree& tree, StepKeys keys, const StepKey& key, const std::string& column, T& value) {
  // SystemWide uses the exact keyless lookup. The keyed kinds use effective lookups, which fall
  // back to default rows.
  switch (keys) {
    case StepKeys::SystemWide:
      return tree.getTrueValue<T>(column, value);
    case StepKeys::Dcm:
      return tree.getEffectiveValueFor1Key<T>(key.dcm, column, value);
    case StepKeys::DcmFeb:
      return tree.getEffectiveValueFor2Keys<T>(key.dcm, key.feb, column, value);
    case StepKeys::DcmFebPixel:
      return tree.getEffectiveValueFor3Keys<T>(key.dcm, key.feb, key.pixel, column, value);
  }
  // Reached only for a value outside the four enumerators.
  return false;
}

template <typename T>
bool lookupNumber(const ConfigDataTree& tree, StepKeys keys, const StepKey& key, const std::string& column,
                  StepValue& value) {
  // The text is read as the column's own width, so an out-of-range text throws, for example 70000
  // as int16. The result is then widened into the shared int64 field.
  T number = 0;
  if (!lookupAs<T>(tree, keys, key, column, number)) return false;
  value.number = number;
  return true;
}

bool lookup(const ConfigDataTree& tree, StepKeys keys, const StepKey& key, const StepColumn& column, StepValue& value) {
  switch (column.kind) {
    case ValueKind::Text:
      // A text column fills only value.text, and number stays 0.
      return lookupAs<std::string>(tree, keys, key, column.name, value.text);
    case ValueKind::Int16:
      return lookupNumber<int16_t>(tree, keys, key, column.name, value);
    case ValueKind::Int32:
      return lookupNumber<int32_t>(tree, keys, key, column.name, value);
    case ValueKind::Int64:
      return lookupNumber<int64_t>(tree, keys, key, column.name, value);
  }
  return false;
}

// Every column of one key in order; false at the first miss.
bool lookupAll(const ConfigDataTree& tree, const TreeStep& step, const StepKey& key, StepValues& values) {
  // Values are cleared for every key, so each FEB or pixel callback sees only its own values.
  values.clear();
  for (const StepColumn& column : step.columns) {
    StepValue value;
    if (!lookup(tree, step.keys, key, column, value)) return false;
    // assign runs as soon as each column is found. If a later column misses, members written by
    // earlier columns keep their new values.
    if (column.assign) column.assign(value);
    values.push_back(value);
  }
  return true;
}

ConfigDataSelector selectorFor(StepKeys keys, const std::string& dcmName) {
  ConfigDataSelector selector;
  if (keys == StepKeys::SystemWide) return selector;
  // The DCM is ranged to [dcmName, dcmName], pinning the tree to one DCM. febid and pixelid follow
  // unranged, matching the key depth of each step kind.
  selector.addSelectionColumn(DBColumnParams::DCMID_COLUMN_NAME, dcmName, dcmName);
  if (keys == StepKeys::Dcm) return selector;
  selector.addSelectionColumn(DBColumnParams::FEBID_COLUMN_NAME);
  if (keys == StepKeys::DcmFeb) return selector;
  selector.addSelectionColumn(DBColumnParams::PIXELID_COLUMN_NAME);
  return selector;
}

bool runStep(const TreeStep& step, const std::vector<int64_t>& ancestry, const std::string& dcmName) {
  std::vector<std::string> columnNames;
  for (const StepColumn& column : step.columns) columnNames.push_back(column.name);
  const ConfigDataTree tree(TreeSteps::TABLE_DIRECTORY + step.definition, ancestry, selectorFor(step.keys, dcmName),
                            columnNames);
  StepValues values;
  switch (step.keys) {
    case StepKeys::SystemWide:
    case StepKeys::Dcm:
      // The single lookup ignores the feb and pixel fields of the key, which are set to 0.
      return lookupAll(tree, step, {dcmName, 0, 0}, values);
    case StepKeys::DcmFeb:
      // The FEB loop runs 0 to 63 in a 16-bit counter, so it ends without wrapping. FEBs appended
      // before a miss stay appended.
      for (uint16_t feb = DBColumnParams::LOW_FEB_ID; feb <= DBColumnParams::HIGH_FEB_ID; ++feb) {
        if (!lookupAll(tree, step, {dcmName, feb, 0}, values)) return false;
        step.appendFeb(values);
      }
      return true;
    case StepKeys::DcmFebPixel:
      for (uint16_t feb = DBColumnParams::LOW_FEB_ID; feb <= DBColumnParams::HIGH_FEB_ID; ++feb) {
        // A fresh list is built for each FEB and handed over only after all 32 pixels are found.
        const PixelValueListPtr list = boost::make_shared<std::vector<int16_t>>();
        for (uint16_t pixel = DBColumnParams::LOW_PIXEL_ID; pixel <= DBColumnParams::HIGH_PIXEL_ID; ++pixel) {
          if (!lookupAll(tree, step, {dcmName, feb, pixel}, values)) return false;
          // Only the first column's number is stored, narrowed to int16. Any further columns are
          // still looked up and can still end the step.
          list->push_back(static_cast<int16_t>(values.front().number));
        }
        step.appendPixels(list);
      }
      return true;
  }
  return false;
}

// The lambda holds member by reference, so the member must outlive every run of the step.
template <typename Int>
StepColumn numberColumn(const std::string& name, ValueKind kind, Int& member) {
  return {name, kind, [&member](const StepValue& value) { member = static_cast<Int>(value.number); }};
}

}  // namespace

StepColumn textColumn(const std::string& name, std::string& member) {
  return {name, ValueKind::Text, [&member](const StepValue& value) { member = value.text; }};
}
StepColumn int16Column(const std::string& name, int16_t& member) {
  return numberColumn(name, ValueKind::Int16, member);
}
StepColumn int32Column(const std::string& name, int32_t& member) {
  return numberColumn(name, ValueKind::Int32, member);
}
StepColumn int64Column(const std::string& name, int64_t& member) {
  return numberColumn(name, ValueKind::Int64, member);
}
// The column has no assign, so its values reach the step only through appendFeb or appendPixels.
StepColumn collectedColumn(const std::string& name, ValueKind kind) { return {name, kind, nullptr}; }

bool TreeSteps::run(const std::vector<TreeStep>& steps, const std::vector<int64_t>& ancestry,
                    const std::string& dcmName) {
  // Steps are run in order. A failing step stops the rest, but assignments made by earlier steps
  // remain.
  for (const TreeStep& step : steps)
    if (!runStep(step, ancestry, dcmName)) return false;
  return true;
}

}  // namespace daqconfig
}  // namespace dbutils
