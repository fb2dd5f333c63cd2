/*
 * Turns a loaded run's records into the text that runreport and dcmactivity print, and carries out
 * the jobs of both programs. RunReport and DcmActivity build a RunHistory for each run number,
 * always for the fixed Kovra detector. A run that does not load, or a thrown exception, becomes
 * one prefixed line on err and exit code 1. Otherwise the DCM records are copied out and passed to
 * PrintReport or ActivityStatement, and PrintReport uses MaskedOffLine for each DCM. Exit codes
 * are returned, 0 on success.
 */
#include "DbAccess/RunHistory/tools/RunReportLines.h"

#include <cstdlib>
#include <exception>
#include <sstream>

namespace dbutils {

namespace {

const char kDetector[] = "Kovra";
const char kUnknownStop[] = "Unknown (the run either crashed or is in progress)";
const int kPixelsPerFEB = 32;

// Copies the DCM records by index from 0 to NDCMs()-1, so the run's own DCM order is kept.
std::vector<RunHistory::DCM> dcmsOf(const RunHistory& history) {
  std::vector<RunHistory::DCM> dcms;
  for (int i = 0; i < history.NDCMs(); ++i) dcms.push_back(history.GetDCM(i));
  return dcms;
}

// One line on err naming the run and why it did not load.
void notLoaded(std::ostream& err, const char* program, int run, const RunHistory& history) {
  err << program << ": run " << run << " not loaded: " << history.LoadProblem() << std::endl;
}

}  // namespace

std::string RunReportLines::MaskedOffLine(const RunHistory::DCM& dcm) {
  std::string line = "\t" + dcm.appname + ": ";
  bool first = true;
  // Walks the FEBs in key order, so positions come out ascending. A comma goes before every
  // disabled position but the first, and a DCM with nothing disabled ends right after ": ".
  for (const auto& entry : dcm.feb) {
    if (entry.second.isEnabled) continue;
    line += (first ? "" : ",") + std::to_string(entry.second.loc);
    first = false;
  }
  return line;
}

std::string RunReportLines::ActivityStatement(int run, const RunHistory::DCM& dcm) {
  int active = 0;
  for (const auto& entry : dcm.feb)
    if (entry.second.isEnabled) active += entry.second.nActivePix;
  // Total counts every FEB present, disabled ones too, at 32 channels each, while active adds up
  // nActivePix of enabled FEBs only. For ten FEBs with two disabled and 32 pixels each, this gives
  // (256,320).
  const int total = kPixelsPerFEB * static_cast<int>(dcm.feb.size());
  std::string name;
  // Doubling each single quote keeps a name like o'x inside the SQL string literal as o''x.
  for (char c : dcm.appname) name += c == '\'' ? std::string("''") : std::string(1, c);
  std::ostringstream line;
  line << "UPDATE daq_resources_by_run set (nactivechan,totchan)=(" << active << "," << total << ") where run=" << run
       << " and appname='" << name << "' and detector='" << kDetector << "';";
  return line.str();
}

void RunReportLines::PrintReport(std::ostream& out, int run, int nSubruns, const std::string& tStart,
                                 const std::string& tStop, int nActive, int nTotal, int nMaskedOff, int nFEBs,
                                 const std::vector<RunHistory::DCM>& dcms) {
  out << "Run: " << run << "\n";
  out << "Number of subruns: " << nSubruns << "\n";
  out << "tStart = " << tStart << "\n";
  // An empty stop time means none was recorded, so the report prints the unknown-stop text in its
  // place.
  out << "tStop = " << (tStop.empty() ? kUnknownStop : tStop) << "\n";
  out << "Number of Active Channels: " << nActive << " / " << nTotal << "\n";
  out << "Number of Masked Off FEBs: " << nMaskedOff << " / " << nFEBs << "\n";
  out << "Masked-off FEBs: \n";
  for (const RunHistory::DCM& dcm : dcms) out << MaskedOffLine(dcm) << "\n";
  out.flush();
}

int RunReportLines::RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Any argument count other than one gives exit 1 without printing anything.
  if (args.size() != 1) return 1;
  // atoi reads the leading digits, so "12abc" becomes run 12, and text with no leading digits
  // becomes 0.
  const int run = std::atoi(args[0].c_str());
  try {
    const RunHistory history(run, kDetector);
    if (!history.IsLoaded()) {
      notLoaded(err, "runreport", run, history);
      return 1;
    }
    PrintReport(out, run, history.NSubruns(), history.TStartAsString(), history.TStopAsString(),
                history.NActiveChannels(), history.NTotalChannels(), history.NMaskedOffFEBs(), history.NTotalFEBs(),
                dcmsOf(history));
    return 0;
  } catch (const std::exception& e) {
    err << "runreport: " << e.what() << std::endl;
    return 1;
  }
}

int RunReportLines::DcmActivity(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // With no run numbers at all, the program exits 1 silently.
  if (args.empty()) return 1;
  int code = 0;
  try {
    for (const std::string& arg : args) {
      const int run = std::atoi(arg.c_str());
      const RunHistory history(run, kDetector);
      if (!history.IsLoaded()) {
        notLoaded(err, "dcmactivity", run, history);
        // An unloaded run is reported and skipped. Later runs are still processed, and the exit
        // code stays 1.
        code = 1;
        continue;
      }
      for (const RunHistory::DCM& dcm : dcmsOf(history)) out << ActivityStatement(run, dcm) << "\n";
      // Flushing after each run keeps that run's statements on out even if a later run throws.
      out.flush();
    }
  } catch (const std::exception& e) {
    err << "dcmactivity: " << e.what() << std::endl;
    return 1;
  }
  return code;
}

}  // namespace dbutils
