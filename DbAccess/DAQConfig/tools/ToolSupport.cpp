#include "DbAccess/DAQConfig/tools/ToolSupport.h"

#include <istream>
#include <ostream>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/lexical_cast.hpp>

#include "DaqKit/EnvVarCache.h"

namespace dbutils {
namespace daqconfig {
namespace tools {

namespace {
const size_t kShortestTime = 14;  // a -t text counts from 14 characters on
}

GlobalNameSpec ConfigSelection::nameSpec(const std::string& time) const {
  GlobalNameSpec nameSpec =
      time.size() >= kShortestTime ? GlobalNameSpec(name, mode, detector, time) : GlobalNameSpec(name, mode, detector);
  nameSpec.isDAQConfiguration(isDAQ());
  return nameSpec;
}

bool parseSelection(int argc, char* const argv[], int first, ConfigSelection& selection) {
  if (argc - first < 2) return false;
  const std::string word = argv[first];
  if (word != "DAQ" && word != "SlowControls") return false;
  selection.tableSet = word;
  try {
    selection.id = boost::lexical_cast<long>(argv[first + 1]);
    return true;
  } catch (const boost::bad_lexical_cast&) {
    // not a whole number: the name form
  }
  if (argc - first - 1 < 3) return false;
  selection.id = 0;
  selection.name = argv[first + 1];
  selection.mode = argv[first + 2];
  selection.detector = argv[first + 3];
  return true;
}

bool confirmed(std::istream& in) {
  std::string answer;
  if (!(in >> answer)) return false;
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

std::string envVar(const char* name) { return quordaq::EnvVarCache::getInstance().getEnvVar(name); }

bool checkConnection(quor::database::Table& table, const std::string& program, std::ostream& err) {
  if (table.GetConnection()) return true;
  // The name the layer chose: QUORDBNAME, else the detector's database.
  std::string database = envVar("QUORDBNAME");
  if (database.empty() && !envVar("QUORDAQ_ENVIRONMENT").empty())
    database = "quor_" + boost::algorithm::to_lower_copy(envVar("QUORDAQ_ENVIRONMENT"));
  // libpq's reason on one line: each line end with the blanks after it becomes one blank.
  std::string reason;
  bool lineEnd = false;
  for (char c : table.LastError()) {
    if (c == '\n')
      lineEnd = true;
    else if (lineEnd && (c == ' ' || c == '\t'))
      continue;
    else {
      if (lineEnd) reason += ' ';
      lineEnd = false;
      reason += c;
    }
  }
  err << program << ": cannot connect to the database "
      << (database.empty() ? std::string("(none named)") : "\"" + database + "\"") << ": " << reason << std::endl;
  return false;
}

}  // namespace tools
}  // namespace daqconfig
}  // namespace dbutils
