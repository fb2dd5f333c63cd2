#ifndef DBACCESS_DAQCONFIG_TOOLS_TOOLSUPPORT_H
#define DBACCESS_DAQCONFIG_TOOLS_TOOLSUPPORT_H

// What the named-configuration tools share: the configuration named on the
// command line, the yes/no answer and the report of a refused connection.
// Internal to the tools; not installed.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/IDSpec.h"
#include "QuorDatabase/Table.h"

namespace dbutils {
namespace daqconfig {
namespace tools {

// The table-set word, then a global configuration id (0 = none given) or
// the name, DCM operating mode and detector name.
struct ConfigSelection {
  std::string tableSet;
  int64_t id = 0;
  std::string name, mode, detector;

  bool isDAQ() const { return tableSet == "DAQ"; }
  IDSpec::MAJOR_SYSTEM_TYPE system() const { return isDAQ() ? IDSpec::DAQ : IDSpec::SLOWCONTROLS; }
  // The name form's key, marked DAQ exactly for "DAQ"; with the time when
  // it is longer than 13 characters.
  GlobalNameSpec nameSpec(const std::string& time = "") const;
};

// The positional arguments argv[first..argc): false asks for the usage
// text (fewer than two, a table-set word other than "DAQ"/"SlowControls",
// or the name form with fewer than three words left). Extra words are ignored.
bool parseSelection(int argc, char* const argv[], int first, ConfigSelection& selection);

// Reads one word; true when it is non-empty and begins with "y" or "Y".
// End of input is a refusal.
bool confirmed(std::istream& in);

// A value of the process-wide environment cache.
std::string envVar(const char* name);

// Connects the table; when that fails, writes one line to err naming the
// database and libpq's reason, and returns false.
bool checkConnection(quor::database::Table& table, const std::string& program, std::ostream& err);

}  // namespace tools
}  // namespace daqconfig
}  // namespace dbutils

#endif
