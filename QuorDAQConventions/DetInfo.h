#ifndef QUORDAQCONVENTIONS_DETINFO_H
#define QUORDAQCONVENTIONS_DETINFO_H

#include <string>

namespace quordaq {
namespace cnv {

enum DetId {
  kUNKNOWN_DET = 0,
  kDUVORER = 1,
  kDUDODO = 2,
  kKOVRA = 3,
  kBELMIK = 4,
  kTESTBEAM = 5,
  kNDetector = 6,
  kTORVAN = 7
};

// Names of the detectors the suite serves; "Unknown" for every id without one.
class DetInfo {
 public:
  static std::string GetName(int id) {
    switch (id) {
      case kDUVORER:
        return "DuvoRer";
      case kDUDODO:
        return "DudOdo";
      case kKOVRA:
        return "Kovra";
      case kBELMIK:
        return "Belmik";
      case kTESTBEAM:
        return "TestBeam";
      case kTORVAN:
        return "Torvan";
      default:
        return "Unknown";
    }
  }

  // Exact, case-sensitive match; 0 when no detector has the name.
  static int GetId(const std::string& name) {
    static const int ids[] = {kDUVORER, kDUDODO, kKOVRA, kBELMIK, kTESTBEAM, kTORVAN};
    for (int id : ids)
      if (GetName(id) == name) return id;
    return kUNKNOWN_DET;
  }

  static bool DetIdOk(int id) { return GetName(id) != "Unknown"; }
  static bool DetNameOk(const std::string& name) { return GetId(name) != kUNKNOWN_DET; }
};

}  // namespace cnv
}  // namespace quordaq

#endif
