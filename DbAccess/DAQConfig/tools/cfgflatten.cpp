// cfgflatten: copies a named global configuration and its subsystem
// configurations without parent links and fills every configuration table
// of each new subsystem configuration with the values its old ancestry
// resolves to. Every message goes to standard output.
#include <getopt.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/NamedConfigUtils.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"
#include "DbAccess/DAQConfig/tools/FlattenWriters.h"
#include "DbAccess/DAQConfig/tools/ToolSupport.h"
#include "DbAccess/SimpleParameterSet.h"

using dbutils::SimpleParameterSet;
using dbutils::daqconfig::IDSpec;
using dbutils::daqconfig::NamedConfigUtils;
using dbutils::daqconfig::SubsystemNameSpec;
using dbutils::daqconfig::tools::ConfigSelection;
namespace flatten = dbutils::daqconfig::flatten;

namespace {

// Exit codes: 1 when the prompt is refused, 2 for any failure, 3 for a subsystem and type pair
// with no table list, and 255 for the usage text.
const int kExitOk = 0;
const int kExitRefused = 1;
const int kExitFailed = 2;
const int kExitUnknownPair = 3;
const int kExitUsage = 255;

// %1$s is the POSIX positional form: every placeholder takes the one program-name argument that
// main passes.
const char kUsage[] =
    "Usage: %1$s [-n] [-f] <\"DAQ\"|\"SlowControls\"> <globalCfgName> <dcmOpMode> <detectorName>\n"
    " OR \n"
    "       %1$s <\"DAQ\"|\"SlowControls\"> <globalCfgId>\n"
    "where\n"
    " * \"DAQ\"|\"SlowControls\" selects which set of database tables to use\n"
    " * globalCfgName specifies the named configuration to flatten\n"
    " * dcmOpMode specifies the DCM operating mode (e.g. DCS)\n"
    " * detectorName specifies the detector name (e.g. Kovra)\n"
    " * globalCfgId specifies the named global configuration to show\n"
    " * -n specifies that no updates should be done (console messages are still printed)\n"
    " * -f specifies that DB updates should be done (forced) even if\n"
    "   there are changes that might be overwritten\n"
    "   --> use the -f option only when ABSOLUTELY NECESSARY\n"
    "Examples:\n"
    "   %1$s InitialGlobalConfig DCS Kovra\n"
    "   %1$s 62\n";

// The question puts the QUORDBNAME value between these two parts.
const char kQuestionStart[] = "Are you sure that you want to flatten the inheritance hierarchy in the ";
const char kQuestionEnd[] = " database (yes/no): ";
const char kNotFound[] = "No global configuration was found for the parameters that you specified!";
const char kDoubleCheck[] = "Please double-check that the values for the input parameters are correct...";
// The description given to every copy this run makes, both global and subsystem.
const char kFlattenedDescription[] = "Result of collapsing (flattening) the ancestry tree.";
const char kSkipDCMHardware[] = "Skipping DCMApplication hardware CFG associated with DCS CFG data.";

struct Options {
  ConfigSelection selection;
  bool noUpdate = false;
  bool forceUpdate = false;
};

// Marks a configuration this run made done, complete when the run filled it
// all; at most once. True when there was nothing to close or it was closed.
bool closeNew(bool& open, bool noUpdate, int64_t id, IDSpec::CONFIG_LEVEL level, const std::string& daqOrSlowControls,
              bool success, const char* errorText, const char* warningText) {
  // There is nothing to close under -n, or before a copy has set an id (ids start at -1). open is
  // cleared before markConfigDone, so a failed mark is not tried again by a later close or by the
  // destructor.
  if (!open || noUpdate || id <= 0) return true;
  open = false;
  const IDSpec idSpec(id, level, daqOrSlowControls == "DAQ" ? IDSpec::DAQ : IDSpec::SLOWCONTROLS);
  if (NamedConfigUtils::markConfigDone(idSpec, success)) return true;
  // A failed mark prints the error text when marking complete, and the warning text when marking
  // incomplete.
  std::cout << (success ? errorText : warningText) << std::endl;
  return false;
}

// Closes the new global configuration: explicitly through close() at the
// end of a run, else by its destructor, which lets no exception out.
class GlobalCleanupHandler {
 public:
  // These defaults make close a no-op until run records a new id; main copies the -n setting into
  // noUpdate.
  bool noUpdate = true;
  int64_t globalConfigId = -1;
  std::string daqOrSlowControls;
  bool success = false;

  bool close() {
    return closeNew(fOpen, noUpdate, globalConfigId, IDSpec::GLOBAL, daqOrSlowControls, success,
                    "ERROR: unable to mark the new global configuration complete in the database.",
                    "WARNING: unable to modify the database to show that the new global is done changing.");
  }
  // Reached at the end of main with success still false when run returned early, so the new global
  // is then marked done but incomplete.
  ~GlobalCleanupHandler() {
    try {
      close();
    } catch (...) {
      // a destructor lets nothing out
    }
  }

 private:
  bool fOpen = true;
};

// The same for the new subsystem configuration of one pass.
class SubsystemCleanupHandler {
 public:
  bool noUpdate = true;
  int64_t subsystemConfigId = -1;
  std::string daqOrSlowControls;
  bool success = false;

  bool close() {
    return closeNew(fOpen, noUpdate, subsystemConfigId, IDSpec::SUBSYSTEM, daqOrSlowControls, success,
                    "ERROR: unable to mark the new subsystem configuration complete in the database.",
                    "WARNING: unable to modify the database to show that the new subsystem is done changing.");
  }
  // Runs at the end of each loop pass in run, also when subsystemPass returned early; it marks
  // that pass's copy done and incomplete unless close already ran.
  ~SubsystemCleanupHandler() {
    try {
      close();
    } catch (...) {
      // a destructor lets nothing out
    }
  }

 private:
  bool fOpen = true;
};

class Flattener {
 public:
  // Holds references to the options and the global handler; both are locals of main and outlive
  // the flattener.
  Flattener(const Options& options, GlobalCleanupHandler& global) : fOptions(options), fGlobal(global) {}
  int run();

 private:
  bool sourceId(int64_t& id) const;
  // A copy by status code; true with the new id, else the failure printed.
  bool copy(bool subsystemLevel, int64_t sourceId, const SimpleParameterSet& overrides, int64_t& newId) const;
  int subsystemPass(int64_t id, const SubsystemNameSpec& name, SubsystemCleanupHandler& handler);

  const Options& fOptions;
  GlobalCleanupHandler& fGlobal;
  // Set by the global copy; it stays -1 under -n, where no copy is made.
  int64_t fNewGlobalId = -1;
  bool fFoundDCS = false;  // stays set for the rest of the run
};

int Flattener::run() {
  const ConfigSelection& sel = fOptions.selection;
  std::cout << kQuestionStart << dbutils::daqconfig::tools::envVar("QUORDBNAME") << kQuestionEnd << std::flush;
  // A refusal or the end of input returns 1 before any database work.
  if (!dbutils::daqconfig::tools::confirmed(std::cin)) return kExitRefused;
  {
    // The first connection, on a names table prepared as the engine prepares it.
    quor::database::Table names(sel.isDAQ() ? NamedConfigUtils::DEFAULT_GLOBAL_NAMES_TABLE_FILE
                                            : NamedConfigUtils::DEFAULT_DCS_GLOBAL_NAMES_TABLE_FILE);
    // The names table lives only in this block: it reports a refused first connection, and the run
    // goes on either way.
    names.SetDetector(dbutils::daqconfig::tools::envVar("QUORDAQ_ENVIRONMENT"));
    names.SetTableType(quor::database::kDAQTable);
    const std::string user = dbutils::daqconfig::tools::envVar("CFGMGR_DB_USER");
    if (!user.empty()) names.SetUser(user);
    dbutils::daqconfig::tools::checkConnection(names, "cfgflatten", std::cerr);
  }

  int64_t source = 0;
  if (!sourceId(source)) {
    std::cout << std::endl << kNotFound << std::endl << kDoubleCheck << std::endl;
    return kExitFailed;
  }
  std::cout << "The source global configuration ID = " << source << std::endl;
  const IDSpec sourceSpec(source, IDSpec::GLOBAL, sel.system());

  // Under -n no global copy is made, fNewGlobalId stays -1, and the global handler has no id to
  // close.
  if (!fOptions.noUpdate) {
    SimpleParameterSet overrides;
    overrides.put(NamedConfigUtils::DESCRIPTION_COLUMN_NAME, kFlattenedDescription);
    if (!copy(false, source, overrides, fNewGlobalId)) return kExitFailed;
    std::cout << "The new global configuration ID = " << fNewGlobalId << std::endl;
    fGlobal.daqOrSlowControls = sel.tableSet;
    fGlobal.globalConfigId = fNewGlobalId;
  }

  std::vector<int64_t> ids;
  std::vector<SubsystemNameSpec> names;
  // An ancestor whose rows cannot be read fails the run: none of its configurations may go missing.
  if (!NamedConfigUtils::getSubsystemConfigIdsFromGlobalId(sourceSpec, ids, names, NamedConfigUtils::FAIL_LOOKUP)) {
    std::cout << "Unable to find the subsystem configurations for global config ID = " << source << std::endl;
    return kExitFailed;
  }
  bool closeFailed = false;
  // Ids and names are paired by index, up to the shorter list. Each pass gets its own handler,
  // which is closed explicitly when the pass succeeds.
  for (size_t i = 0; i < ids.size() && i < names.size(); ++i) {
    SubsystemCleanupHandler handler;
    handler.noUpdate = fOptions.noUpdate;
    const int code = subsystemPass(ids[i], names[i], handler);
    if (code != kExitOk) return code;  // the handler closes it, incomplete
    // A failed close does not stop the loop; it only turns the final result into 2.
    if (!handler.close()) closeFailed = true;
  }
  // Reached only when every pass returned 0, so the new global is marked complete; a failed mark
  // here, or any failed subsystem close before, gives 2.
  fGlobal.success = true;
  if (!fGlobal.close() || closeFailed) return kExitFailed;
  return kExitOk;
}

bool Flattener::sourceId(int64_t& id) const {
  const ConfigSelection& sel = fOptions.selection;
  if (sel.id != 0) {
    id = sel.id;
    return true;
  }
  // The name form is looked up without a time, because nameSpec() gets its empty default here.
  return NamedConfigUtils::getGlobalConfigId(sel.nameSpec(), id);
}

bool Flattener::copy(bool subsystemLevel, int64_t sourceId, const SimpleParameterSet& overrides, int64_t& newId) const {
  const IDSpec idSpec(sourceId, subsystemLevel ? IDSpec::SUBSYSTEM : IDSpec::GLOBAL, fOptions.selection.system());
  const quordaq::Status status =
      subsystemLevel ? NamedConfigUtils::copySubsystemConfig(idSpec, false, overrides, "", fOptions.forceUpdate, newId)
                     : NamedConfigUtils::copyGlobalConfig(idSpec, false, overrides, "", fOptions.forceUpdate, newId);
  // -f reaches the copy as forceUpdate. Any other status code is reported with its message, and
  // the two known conflicts each get their own wording.
  if (status.code == NamedConfigUtils::COPY_SUCCEEDED) return true;
  std::cout << "Unable to create a copy of the named " << (subsystemLevel ? "subsystem" : "global")
            << " configuration with ID = " << sourceId << ": ";
  if (status.code == NamedConfigUtils::COPY_FOUND_UPDATE_IN_PROGRESS)
    std::cout << "the creation of a new configuration is already in progress (" << status.message << ")";
  else if (status.code == NamedConfigUtils::COPY_FOUND_INTERMEDIATE_UPDATE)
    std::cout << "intermediate changes would be overwritten by this change (" << status.message << ")";
  else
    std::cout << status.message;
  std::cout << std::endl;
  return false;
}

int Flattener::subsystemPass(int64_t id, const SubsystemNameSpec& name, SubsystemCleanupHandler& handler) {
  const std::string subsystem = name.getSubsystemName(), type = name.getConfigType();
  std::cout << std::endl << "Subsystem: ID=" << id << ", name=" << subsystem << ", configType=" << type << std::endl;
  std::vector<int64_t> ancestry;
  // The ancestry is resolved from the source id, not from the new copy, and is handed unchanged to
  // every table writer.
  if (!NamedConfigUtils::getConfigIdAncestry(IDSpec(id, IDSpec::SUBSYSTEM, fOptions.selection.system()), ancestry)) {
    std::cout << "Unable to find the subsystem configuration ancestry for subsystem config ID = " << id << std::endl;
    return kExitFailed;
  }
  std::cout << "  Ancestor IDs:";
  for (int64_t a : ancestry) std::cout << " " << a;
  std::cout << std::endl;

  // fFoundDCS is set only by an earlier pass, so the DCM hardware pair is skipped only when the
  // DCS pair came before it in the list. The skip comes before the copy, so the handler has no id
  // and closes nothing.
  if (subsystem == SubsystemNameSpec::DCM_SUBSYSTEM_NAME && type == SubsystemNameSpec::HARDWARE_CONFIG_TYPE &&
      fFoundDCS) {
    std::cout << kSkipDCMHardware << std::endl;
    return kExitOk;
  }

  // Under -n this stays -1 and reaches each writer as newSubsysCfgId, which is the writers'
  // report-only case.
  int64_t newId = -1;
  if (!fOptions.noUpdate) {
    SimpleParameterSet overrides;
    overrides.put(NamedConfigUtils::DESCRIPTION_COLUMN_NAME, kFlattenedDescription);
    // The globalCfgId override attaches the new subsystem copy to the new global.
    overrides.put(NamedConfigUtils::GLOBALCFGID_COLUMN_NAME, std::to_string(fNewGlobalId));
    if (!copy(true, id, overrides, newId)) return kExitFailed;
    std::cout << "  The new subsystem configuration ID = " << newId << std::endl;
    handler.daqOrSlowControls = fOptions.selection.tableSet;
    handler.subsystemConfigId = newId;
  }

  // Set before the table list lookup, so it holds even if this pass then fails.
  if (subsystem == flatten::DCS_SUBSYSTEM_NAME && type == flatten::DCS_CONFIG_TYPE) fFoundDCS = true;
  const flatten::TableSet* set = flatten::findTableSet(subsystem, type);
  if (!set) {
    std::cout << "ERROR: unknown combination of subsystem and configuration type: " << subsystem << " & " << type
              << std::endl;
    // An unknown pair leaves behind the copy made above; the handler then closes it as incomplete.
    return kExitUnknownPair;
  }
  for (const flatten::TableEntry& table : set->tables) {
    // Writers run in list order on the old ancestry; the first one to return false ends the pass.
    if (!table.writer(fOptions.noUpdate, table.path, ancestry, newId)) {
      std::cout << "Unable to update " << table.path << std::endl;
      return kExitFailed;
    }
  }
  handler.success = true;
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Declared first in main, so it is destroyed last; if run returned early, its destructor closes
  // the new global as incomplete.
  GlobalCleanupHandler global;
  Options options;
  bool usage = false;
  int c;
  while ((c = getopt(argc, argv, "nhf")) != -1) {
    switch (c) {
      case 'n':
        options.noUpdate = true;
        break;
      case 'f':
        options.forceUpdate = true;
        break;
      default:
        usage = true;
        break;
    }
  }
  // Copied before parsing, so the handler knows the -n setting before run can give it an id.
  global.noUpdate = options.noUpdate;
  if (usage || !dbutils::daqconfig::tools::parseSelection(argc, argv, optind, options.selection)) {
    std::printf("\n");
    std::printf(kUsage, argv[0]);
    return kExitUsage;
  }
  try {
    return Flattener(options, global).run();
  } catch (const std::exception& e) {
    // The subsystem handler closed its configuration while the stack unwound.
    std::cout << "ERROR: " << e.what() << std::endl;
    // An exception leaves the global open; close marks it done with success still false, unless
    // run had already closed it.
    try {
      global.close();
    } catch (...) {
      // reported by the line above
    }
    return kExitFailed;
  }
}
