// cfgseal: releases a named global configuration and its subsystem
// configurations still marked as changing, after two confirmations. They
// are marked done, not complete.
#include <getopt.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "DbAccess/DAQConfig/NamedConfigUtils.h"
#include "DbAccess/DAQConfig/tools/ToolSupport.h"
#include "QuorDatabase/Table.h"

using dbutils::daqconfig::IDSpec;
using dbutils::daqconfig::NamedConfigUtils;
using dbutils::daqconfig::tools::ConfigSelection;
// A Details value is one row of configuration details as NamedConfigUtils returns it; the ancestry
// lookups return a vector of them with the selected global first, and read() turns one into a
// Listed.
typedef NamedConfigUtils::NamedConfigDetailsPtr Details;

namespace {

// Exit status 0 covers both a finished marking and the case where nothing was changing, so a
// caller cannot tell from the status alone whether anything was written.
const int kExitOk = 0;
// Returned when either confirmation is not accepted; nothing has been marked at that point.
const int kExitRefused = 1;
// Every database failure and any std::exception caught in main end with this status.
const int kExitDatabase = 2;
// Returned only from main after printing kUsage, before any database access.
const int kExitUsage = 255;

// Printed with argv[0] for both %s. The first form takes four positional words and the second
// takes two, so "DAQ interrupted DCS" (three words) is a usage error.
const char kUsage[] =
    "Usage: %s [-t '<timestamp>'] <\"DAQ\"|\"SlowControls\"> <globalCfgName> <dcmOpMode> <detectorName>\n"
    " OR    %s <\"DAQ\"|\"SlowControls\"> <globalCfgId>\n"
    "where \"DAQ\"|\"SlowControls\" selects which set of database tables to use\n"
    "      globalCfgName specifies the named configuration to show\n"
    "      dcmOpMode specifies the DCM operating mode (e.g. DCS)\n"
    "      detectorName specifies the detector name (e.g. Kovra)\n"
    "      globalCfgId specifies the named global configuration to show\n"
    "     -t specifies a particular time to select (UTC)\n";

const char kAllDone[] = "Exiting: All of the configurations that were found are already marked as done.";
const char kFirstQuestion[] = "Do you want to mark the configurations listed above as done (yes/no): ";
// The second question is split across two lines; main's output puts std::endl between them, and
// the tests expect each half as its own output line.
const char kSecondQuestionStart[] = "Have you verified that the timestamps are far enough in the past ";
const char kSecondQuestion[] = "  to ensure that you won't disturb a change in progress (yes/no): ";

// A failure: its text and the fixed line number its error line names.
struct Failure {
  const char* text;
  int line;
};
// An empty ancestry means neither form found a global configuration, for example an unknown id 999
// or an unknown name.
const Failure kNoIds = {"Unable to fetch the database IDs for the specified input parameters! ", 142};
const Failure kGlobalId = {"Unable to fetch the global configuration ID. ", 156};
const Failure kGlobalIdDecode = {"Unable to decode the global configuration ID. ", 165};
const Failure kGlobalName = {"Unable to fetch the global configuration name. ", 174};
const Failure kGlobalTime = {"Unable to fetch the global configuration insert time. ", 184};
const Failure kGlobalChanging = {"Unable to fetch the global configuration \"isChanging\" flag. ", 194};
// The subsystem lookup, kLineMarkGlobal and kLineMarkSubsystem have only a number, because their
// messages contain an id and are built where they are used.
const int kLineSubsystems = 210;
const Failure kSubsystemId = {"Unable to fetch the subsystem configuration ID. ", 225};
const Failure kSubsystemIdDecode = {"Unable to decode the subsystem configuration ID. ", 235};
const Failure kSubsystemName = {"Unable to fetch the subsystem configuration name. ", 244};
const Failure kSubsystemSubsystem = {"Unable to fetch the subsystem configuration subsystem name. ", 254};
const Failure kSubsystemType = {"Unable to fetch the subsystem configuration type. ", 263};
const Failure kSubsystemChanging = {"Unable to fetch the subsystem configuration \"isChanging\" flag. ", 273};
const Failure kSubsystemTime = {"Unable to fetch the subsystem configuration creation time. ", 283};
const int kLineMarkGlobal = 341;
const int kLineMarkSubsystem = 354;

// Writes "*** ERROR: <text>(File = <this source>, Line = <line>)" to standard error and returns
// kExitDatabase, so callers can write "return fail(...)". For example, kNoIds ends with
// "parameters! (File = ..., Line = 142)".
int fail(const std::string& text, int line) {
  std::cerr << "*** ERROR: " << text << "(File = " << __FILE__ << ", Line = " << line << ")" << std::endl;
  return kExitDatabase;
}
int fail(const Failure& failure) { return fail(failure.text, failure.line); }

// One configuration as listed: what the listing prints and whether it is changing.
struct Listed {
  int64_t id = 0;
  std::string idText, name, time, subsystem, type;
  bool changing = false;
};

// Reads the columns of one detail row in the order of the failures given;
// the first missing one is returned, null when all were read.
const Failure* read(const Details& details, bool subsystemLevel, Listed& out) {
  using N = NamedConfigUtils;
  std::string changing;
  if (!N::getFieldValue(details, N::ID_COLUMN_NAME, out.idText)) return subsystemLevel ? &kSubsystemId : &kGlobalId;
  try {
    // The whole text must parse as a number. Text such as "12abc", or an empty id, throws and is
    // reported as a decode failure rather than a fetch failure.
    out.id = boost::lexical_cast<long>(out.idText);
  } catch (const boost::bad_lexical_cast&) {
    return subsystemLevel ? &kSubsystemIdDecode : &kGlobalIdDecode;
  }
  if (!N::getFieldValue(details, N::NAME_COLUMN_NAME, out.name)) return subsystemLevel ? &kSubsystemName : &kGlobalName;
  if (subsystemLevel) {
    if (!N::getFieldValue(details, N::SUBSYSTEMNAME_COLUMN_NAME, out.subsystem)) return &kSubsystemSubsystem;
    if (!N::getFieldValue(details, N::CONFIGTYPE_COLUMN_NAME, out.type)) return &kSubsystemType;
    if (!N::getFieldValue(details, N::ISCHANGING_COLUMN_NAME, changing)) return &kSubsystemChanging;
    if (!N::getFieldValue(details, N::INSERTTIME_COLUMN_NAME, out.time)) return &kSubsystemTime;
  } else {
    if (!N::getFieldValue(details, N::INSERTTIME_COLUMN_NAME, out.time)) return &kGlobalTime;
    if (!N::getFieldValue(details, N::ISCHANGING_COLUMN_NAME, changing)) return &kGlobalChanging;
  }
  // Only the exact text "1" counts as changing; any other stored text, such as "0" or "true",
  // leaves changing false.
  out.changing = changing == "1";
  return nullptr;
}

void printChanging(const Listed& listed) {
  std::cout << "      *** Configuration " << listed.idText << " is currently marked as having a change in progress. ***"
            << std::endl;
}

// The method prints the selected global and its own subsystem configurations, collects the ids of
// those marked as changing, asks twice, and then marks them. Every database read happens before
// the first question, so a failed read never leaves a partial marking.
int seal(const ConfigSelection& sel, const std::string& time) {
  // This line is always the first output line, and the tests compare it with the fixture
  // database's name.
  std::cout << "*** You are currently using the " << dbutils::daqconfig::tools::envVar("QUORDBNAME") << " database. ***"
            << std::endl;
  {
    // The names table is opened only to check the connection and is dropped when the block ends. A
    // failed check writes "cfgseal: cannot connect..." to standard error; in the tests, a run
    // without a server still goes on and then fails at the ID lookup.
    quor::database::Table names(sel.isDAQ() ? NamedConfigUtils::DEFAULT_GLOBAL_NAMES_TABLE_FILE
                                            : NamedConfigUtils::DEFAULT_DCS_GLOBAL_NAMES_TABLE_FILE);
    names.SetDetector(dbutils::daqconfig::tools::envVar("QUORDAQ_ENVIRONMENT"));
    dbutils::daqconfig::tools::checkConnection(names, "cfgseal", std::cerr);
  }

  std::vector<Details> ancestry;
  // An id of 0 selects the name form. The optional -t time only feeds the name form, so it has no
  // effect when an id is given.
  if (sel.id != 0) {
    ancestry = NamedConfigUtils::getConfigDetailAncestry(IDSpec(sel.id, IDSpec::GLOBAL, sel.system()));
  } else {
    dbutils::daqconfig::GlobalNameSpec nameSpec = sel.nameSpec(time);
    // Skipping the state test lets the name form find a configuration that is still marked as
    // changing, which is the only kind this tool has anything to mark.
    nameSpec.skipInvalidStateTest(true);
    ancestry = NamedConfigUtils::getGlobalConfigDetailAncestry(nameSpec);
  }
  if (ancestry.empty()) return fail(kNoIds);

  Listed global;
  // Only the front of the ancestry (the selected global itself) is read. Ancestors are never
  // checked, so a changing ancestor is neither listed nor marked.
  if (const Failure* f = read(ancestry.front(), false, global)) return fail(*f);
  std::cout << "* " << global.name << ", id = " << global.idText << ", time = '" << global.time << "' (UTC)"
            << std::endl;
  std::vector<int64_t> globals, subsystems;
  if (global.changing) {
    printChanging(global);
    // Ids are only collected here; no marking happens until both questions have been accepted.
    globals.push_back(global.id);
  }

  // A failed lookup is no "none": nothing is marked.
  std::vector<Details> subsystemDetails;
  // The lookup covers this global's own subsystem configurations only. A failed call is treated
  // differently from an empty result: it ends with exit 2, while an empty list simply leaves
  // subsystems empty.
  if (!NamedConfigUtils::getSubsystemConfigsFromGlobalId(IDSpec(global.id, IDSpec::GLOBAL, sel.system()),
                                                         subsystemDetails))
    return fail("Unable to fetch the subsystem configurations of global configuration " + global.idText + ". ",
                kLineSubsystems);
  for (const Details& details : subsystemDetails) {
    Listed sub;
    // A bad column in any subsystem row ends the run before any question, even if earlier rows
    // were already listed.
    if (const Failure* f = read(details, true, sub)) return fail(*f);
    std::cout << "  - " << sub.subsystem << " " << sub.type << " " << sub.name << ", id = " << sub.idText
              << ", time = '" << sub.time << "' (UTC)" << std::endl;
    if (sub.changing) {
      printChanging(sub);
      subsystems.push_back(sub.id);
    }
  }

  // When nothing is changing, the run exits 0 without asking, so piped "yes" answers are never
  // read.
  if (globals.empty() && subsystems.empty()) {
    std::cout << std::endl << kAllDone << std::endl;
    return kExitOk;
  }
  // The prompt has no newline, so the flush makes it visible before confirmed() blocks on standard
  // input.
  std::cout << std::endl << kFirstQuestion << std::flush;
  // In the tests, "yes", "y" and "Y" are accepted, while "no", "ok" and end of input are refused.
  if (!dbutils::daqconfig::tools::confirmed(std::cin)) return kExitRefused;
  std::cout << std::endl << kSecondQuestionStart << std::endl << kSecondQuestion << std::flush;
  if (!dbutils::daqconfig::tools::confirmed(std::cin)) return kExitRefused;

  // The first failure stops; what was marked before it stays marked.
  for (int64_t id : globals)
    if (!NamedConfigUtils::markConfigDone(IDSpec(id, IDSpec::GLOBAL, sel.system()), false))
      return fail("Unable to mark global configuration " + std::to_string(id) + " done. ", kLineMarkGlobal);
  for (int64_t id : subsystems)
    if (!NamedConfigUtils::markConfigDone(IDSpec(id, IDSpec::SUBSYSTEM, sel.system()), false))
      return fail("Unable to mark subsystem configuration " + std::to_string(id) + " done. ", kLineMarkSubsystem);
  // Reached only after every collected id was marked.
  return kExitOk;
}

}  // namespace

// Options are parsed first and the positional words after them. A usage error prints to standard
// output and returns 255 without touching the database.
int main(int argc, char** argv) {
  ConfigSelection selection;
  std::string time;
  bool usage = false;
  int c;
  // "t:" takes the next word as the time. "-h", or any option not in this string (for example -i),
  // sets usage, and getopt prints its own complaint for unknown letters.
  while ((c = getopt(argc, argv, "t:h")) != -1) {
    if (c == 't')
      time = optarg;
    else
      usage = true;
  }
  // parseSelection starts at optind, so the positional words follow whatever getopt consumed.
  if (usage || !dbutils::daqconfig::tools::parseSelection(argc, argv, optind, selection)) {
    std::printf(kUsage, argv[0], argv[0]);
    return kExitUsage;
  }
  try {
    // Exceptions thrown from the database layer inside seal() are reported here with no file or
    // line, still with exit 2.
    return seal(selection, time);
  } catch (const std::exception& e) {
    std::cerr << "*** ERROR: " << e.what() << std::endl;
    return kExitDatabase;
  }
}
