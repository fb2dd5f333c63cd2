#ifndef DBACCESS_RUNHISTORY_TOOLS_RUNREPORTLINES_H
#define DBACCESS_RUNHISTORY_TOOLS_RUNREPORTLINES_H

#include <ostream>
#include <string>
#include <vector>

#include "DbAccess/RunHistory/RunHistory.h"

namespace dbutils {

// The lines runreport and dcmactivity print, from run-history records, and
// the jobs of the two programs (each returns the exit code).
class RunReportLines {
 public:
  // A tab, the name, ": " and the disabled FEB positions joined by ",".
  static std::string MaskedOffLine(const RunHistory::DCM& dcm);
  // The UPDATE of the DCM's active and total channels; quotes in the name doubled.
  static std::string ActivityStatement(int run, const RunHistory::DCM& dcm);

  // The whole report of a loaded run.
  static void PrintReport(std::ostream& out, int run, int nSubruns, const std::string& tStart, const std::string& tStop,
                          int nActive, int nTotal, int nMaskedOff, int nFEBs, const std::vector<RunHistory::DCM>& dcms);

  static int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  static int DcmActivity(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace dbutils

#endif
