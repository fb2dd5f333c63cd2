// cfgdescribe: prints a named global configuration with its ancestors and,
// under each, the subsystem configurations it introduces with their own
// ancestry. Reads only.
#include <getopt.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "DbAccess/DAQConfig/NamedConfigUtils.h"
#include "DbAccess/DAQConfig/tools/ToolSupport.h"
#include "QuorDatabase/Table.h"

using dbutils::daqconfig::IDSpec;
using dbutils::daqconfig::NamedConfigUtils;
using dbutils::daqconfig::tools::ConfigSelection;
using quor::database::Table;
typedef NamedConfigUtils::NamedConfigDetailsPtr Details;

namespace {

// Exit codes: 0 when every lookup succeeded, 2 for any database or lookup failure, including an
// exception out of the run, and 255 for the usage text.
const int kExitOk = 0;
const int kExitDatabase = 2;
const int kExitUsage = 255;

// Both placeholders take the program name, so main passes argv[0] twice to printf.
const char kUsage[] =
    "Usage: %s [-t '<timestamp>'] [-i] <\"DAQ\"|\"SlowControls\"> <globalCfgName> <dcmOpMode> <detectorName>\n"
    " OR    %s <\"DAQ\"|\"SlowControls\"> <globalCfgId>\n"
    "where \"DAQ\"|\"SlowControls\" selects which set of database tables to use\n"
    "      globalCfgName specifies the named configuration to show\n"
    "      dcmOpMode specifies the DCM operating mode (e.g. DCS)\n"
    "      detectorName specifies the detector name (e.g. Kovra)\n"
    "      globalCfgId specifies the named global configuration to show\n"
    "     -t specifies a particular time to select (UTC)\n"
    "     -i indicates that configurations should be fetched independent\n"
    "        of whether they are obsolete, changing, or incomplete\n";

// The subsystem names table of each table set; run opens one of them, chosen by the DAQ or
// SlowControls word.
const char kDAQSubsystemTable[] = "QuorDatabase/tables/DAQConfig/NamedSubsystemConfigurations.xml";
const char kDCSSubsystemTable[] = "QuorDatabase/tables/DCS/DCSNamedSubsystemConfigurations.xml";

// Error lines carry this file and fixed line numbers, one per failure.
const int kLineNoTable = 140;
const int kLineNoSubsystemName = 159;
const int kLineNoConfigType = 168;
const int kLineNoIds = 209;

// Writes one line to standard error; line is one of the fixed numbers above, passed by the caller,
// and not where the call stands.
void errorLine(const std::string& text, int line) {
  std::cerr << "*** ERROR: " << text << " (File = " << __FILE__ << ", Line = " << line << ")" << std::endl;
}

// A field of a details record, or missing when getFieldValue finds none; an empty stored value
// comes back as it is.
std::string field(const Details& details, const std::string& column, const std::string& missing) {
  std::string value;
  return NamedConfigUtils::getFieldValue(details, column, value) ? value : missing;
}

// A loaded column as text; false when it is absent or NULL.
bool text(const quor::database::Row& row, const std::string& column, std::string& value) {
  const quor::database::Column* col = row.Col(column);
  return col && col->Get(value);
}

// The same for a table row: an absent column and a NULL both give missing.
std::string text(const quor::database::Row& row, const std::string& column, const std::string& missing) {
  std::string value;
  return text(row, column, value) ? value : missing;
}

// A NULL usage count reads as 0.
std::string usageCount(const Details& details) {
  // field already gives 0 for an absent count; the empty check also turns a count read as empty
  // text into 0.
  const std::string count = field(details, NamedConfigUtils::USAGECOUNT_COLUMN_NAME, "0");
  return count.empty() ? "0" : count;
}

// Filled by main: the positional selection, the -t text and the -i flag.
struct Options {
  ConfigSelection selection;
  std::string time;
  bool anyState = false;
};

class Describer {
 public:
  // Keeps a reference, so the options must outlive the describer; main's local does.
  explicit Describer(const Options& options) : fOptions(options) {}
  int run();

 private:
  bool checkNamesTable(Table& table, const std::string& path);
  std::vector<Details> ancestry() const;
  // The subsystem configurations the entry introduces; false when anything failed.
  bool listSubsystems(Table& table, const std::string& id, const std::string& indent);
  bool listSubsystemAncestors(const std::string& idText, const std::string& indent) const;

  const Options& fOptions;
  std::set<std::pair<std::string, std::string>> fShown;  // (subsystem, type) pairs, for the whole run
};

int Describer::run() {
  const ConfigSelection& sel = fOptions.selection;
  const std::string path = sel.isDAQ() ? kDAQSubsystemTable : kDCSSubsystemTable;
  // One table serves the names check and every subsystem listing; each of those steps clears it
  // and loads it again.
  Table table(path);
  table.SetDetector(dbutils::daqconfig::tools::envVar("QUORDAQ_ENVIRONMENT"));
  // Only reports a refused connection; the run goes on to the existence test whatever this
  // returns.
  dbutils::daqconfig::tools::checkConnection(table, "cfgdescribe", std::cerr);
  if (!table.ExistsInDB()) {
    errorLine("The table described by " + path + " does not exist in the database!", kLineNoTable);
    return kExitDatabase;
  }
  if (!checkNamesTable(table, path)) return kExitDatabase;

  std::cout << "*** You are currently using the " << dbutils::daqconfig::tools::envVar("QUORDBNAME") << " database. ***"
            << std::endl;

  // Entries are printed in the order ancestry() gives them, each one blank deeper than the one
  // before; an empty result means nothing matched the selection.
  const std::vector<Details> entries = ancestry();
  if (entries.empty()) {
    errorLine("Unable to fetch the database IDs for the specified input parameters!", kLineNoIds);
    return kExitDatabase;
  }
  bool complete = true;
  std::string indent;
  for (const Details& entry : entries) {
    // flags joins the obsolete, changing and complete values with no separator, each shown as -
    // when absent, so with all three absent it reads ---.
    std::cout << indent << "* " << field(entry, NamedConfigUtils::NAME_COLUMN_NAME, "Unknown Name")
              << ", id = " << field(entry, NamedConfigUtils::ID_COLUMN_NAME, "Unknown ID") << ", time = '"
              << field(entry, NamedConfigUtils::INSERTTIME_COLUMN_NAME, "Unknown Time") << "' (UTC)"
              << ", flags = " << field(entry, NamedConfigUtils::ISOBSOLETE_COLUMN_NAME, "-")
              << field(entry, NamedConfigUtils::ISCHANGING_COLUMN_NAME, "-")
              << field(entry, NamedConfigUtils::ISCOMPLETE_COLUMN_NAME, "-") << std::endl;
    std::cout << indent << "      description = '" << field(entry, NamedConfigUtils::DESCRIPTION_COLUMN_NAME, "")
              << "', usage count = " << usageCount(entry) << std::endl;
    std::string id;
    if (NamedConfigUtils::getFieldValue(entry, NamedConfigUtils::ID_COLUMN_NAME, id)) {
      // A failed listing marks the run incomplete, but the remaining entries are still printed.
      if (!listSubsystems(table, id, indent)) complete = false;
    } else {
      std::cout << indent << "  ERROR looking up subsystem configurations." << std::endl;
      complete = false;
    }
    indent += " ";
  }
  // Everything that could be read has been printed; any failure along the way still gives exit
  // code 2.
  return complete ? kExitOk : kExitDatabase;
}

// Fetches the distinct (subsystemName, configType) pairs; the first row with either value absent
// or NULL fails with its fixed error line. An empty table passes.
bool Describer::checkNamesTable(Table& table, const std::string& path) {
  table.Clear();
  table.AddDistinctColumn(NamedConfigUtils::SUBSYSTEMNAME_COLUMN_NAME);
  table.AddDistinctColumn(NamedConfigUtils::CONFIGTYPE_COLUMN_NAME);
  table.LoadFromDB();
  for (int i = 0; i < table.NRow(); ++i) {
    std::string value;
    if (!text(*table.GetRow(i), NamedConfigUtils::SUBSYSTEMNAME_COLUMN_NAME, value)) {
      errorLine("Unable to fetch the subsystemName from the table described by " + path + "!", kLineNoSubsystemName);
      return false;
    }
    if (!text(*table.GetRow(i), NamedConfigUtils::CONFIGTYPE_COLUMN_NAME, value)) {
      errorLine("Unable to fetch the configType from the table described by " + path + "!", kLineNoConfigType);
      return false;
    }
  }
  return true;
}

std::vector<Details> Describer::ancestry() const {
  const ConfigSelection& sel = fOptions.selection;
  // The id form wins whenever id is non-zero; otherwise the name form is used, with the -t time
  // only when it has at least 14 characters, and with the state test skipped under -i.
  if (sel.id != 0) return NamedConfigUtils::getConfigDetailAncestry(IDSpec(sel.id, IDSpec::GLOBAL, sel.system()));
  dbutils::daqconfig::GlobalNameSpec nameSpec = sel.nameSpec(fOptions.time);
  nameSpec.skipInvalidStateTest(fOptions.anyState);
  return NamedConfigUtils::getGlobalConfigDetailAncestry(nameSpec);
}

bool Describer::listSubsystems(Table& table, const std::string& id, const std::string& indent) {
  table.Clear();
  // Loads only the rows whose globalCfgId matches this entry's id; a failed filter or load fails
  // the listing before any row is printed.
  if (!table.SetValidityRange(NamedConfigUtils::GLOBALCFGID_COLUMN_NAME, id) || !table.LoadFromDB()) return false;
  bool complete = true;
  for (int i = 0; i < table.NRow(); ++i) {
    const quor::database::Row& row = *table.GetRow(i);
    const std::string subsystem = text(row, NamedConfigUtils::SUBSYSTEMNAME_COLUMN_NAME, "Unknown Subsystem");
    const std::string type = text(row, NamedConfigUtils::CONFIGTYPE_COLUMN_NAME, "Unknown ConfigType");
    // fShown spans every entry of the run, so a pair already printed under an earlier entry is
    // skipped under each later one.
    if (!fShown.insert(std::make_pair(subsystem, type)).second) continue;
    const std::string subsystemId = text(row, NamedConfigUtils::ID_COLUMN_NAME, "Unknown ID");
    std::cout << indent << "  - " << subsystem << " " << type << " "
              << text(row, NamedConfigUtils::NAME_COLUMN_NAME, "Unknown Name") << ", id = " << subsystemId
              << ", time = '" << text(row, NamedConfigUtils::INSERTTIME_COLUMN_NAME, "Unknown Time") << "' (UTC)"
              << std::endl;
    std::cout << indent << "        description = '" << text(row, NamedConfigUtils::DESCRIPTION_COLUMN_NAME, "")
              << "', usage count = " << text(row, NamedConfigUtils::USAGECOUNT_COLUMN_NAME, "0") << std::endl;
    // The ancestors under it: one more blank per step up, with this row's subsystem and type.
    const std::vector<Details> ancestors = [&]() -> std::vector<Details> {
      try {
        // The row's id text must parse as a whole number; Unknown ID or any other text yields no
        // ancestors, which marks the listing incomplete and moves on to the next row.
        const int64_t number = boost::lexical_cast<long>(subsystemId);
        return NamedConfigUtils::getConfigDetailAncestry(
            IDSpec(number, IDSpec::SUBSYSTEM, fOptions.selection.system()));
      } catch (const boost::bad_lexical_cast&) {
        return {};
      }
    }();
    if (ancestors.empty()) {
      complete = false;
      continue;
    }
    std::string stepIndent = indent;
    // The first ancestor is not printed here; each later one goes one blank deeper, so three
    // ancestors print two entries, at indent plus one blank and plus two.
    for (size_t a = 1; a < ancestors.size(); ++a) {
      stepIndent += " ";
      const Details& d = ancestors[a];
      std::cout << stepIndent << "  - " << subsystem << " " << type << " "
                << field(d, NamedConfigUtils::NAME_COLUMN_NAME, "Unknown Name")
                << ", id = " << field(d, NamedConfigUtils::ID_COLUMN_NAME, "Unknown ID") << ", time = '"
                << field(d, NamedConfigUtils::INSERTTIME_COLUMN_NAME, "Unknown Time") << "' (UTC)" << std::endl;
      std::cout << stepIndent << "        description = '" << field(d, NamedConfigUtils::DESCRIPTION_COLUMN_NAME, "")
                << "', usage count = " << usageCount(d) << std::endl;
    }
  }
  return complete;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool usage = false;
  int c;
  // -h has no case of its own, so, like any unknown option, it leads to the usage text.
  while ((c = getopt(argc, argv, "t:hi")) != -1) {
    switch (c) {
      case 't':
        options.time = optarg;
        break;
      case 'i':
        options.anyState = true;
        break;
      default:
        usage = true;
        break;
    }
  }
  // parseSelection starts at optind, the first argument getopt left unread.
  if (usage || !dbutils::daqconfig::tools::parseSelection(argc, argv, optind, options.selection)) {
    std::printf(kUsage, argv[0], argv[0]);
    return kExitUsage;
  }
  try {
    // Any std::exception out of the run is reported on standard error and exits with 2.
    return Describer(options).run();
  } catch (const std::exception& e) {
    std::cerr << "*** ERROR: " << e.what() << std::endl;
    return kExitDatabase;
  }
}
