/*
 * Loads one run's summary from the run-history database. The runs row gives the times, event
 * count, subruns and global configuration id, and the resources rows give the DCM and BNEVB
 * application names. Load() then reads that configuration's pixel enable masks and slow-controls
 * APD settings for those DCMs. It walks each DCM's 64 FEB positions, minus a fixed exclusion list,
 * counting channels, FEBs and masked-off FEBs. Each Load() starts with _reset(), so no counter or
 * list carries over, and the lazily built mask and threshold readers behind the query methods are
 * dropped and rebuilt against the new configuration id.
 */
#include "DbAccess/RunHistory/RunHistory.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "DaqKit/EnvVarCache.h"
#include "DbAccess/DAQConfig/PixelEnableMasks.h"
#include "DbAccess/DAQConfig/PixelThresholds.h"
#include "DbAccess/DCS/APDSettings.h"
#include "QuorDAQConventions/DetInfo.h"
#include "QuorDatabase/Table.h"
#include "QuorDatabase/Util.h"

namespace dbutils {

using quor::database::Table;
using quor::database::Util;
using quordaq::cnv::DetInfo;

namespace {

const char kRunsTable[] = "QuorDatabase/tables/RunHistory/Runs.xml";
const char kResourcesTable[] = "QuorDatabase/tables/RunHistory/DAQResourcesByRun.xml";
const char kHardwareTable[] = "QuorDatabase/tables/Hardware/HardwarePosition.xml";
// Kept as the start time when the runs row has no tstart, or when there is no runs row at all,
// because _reset() sets it before each load.
const char kDefaultStart[] = "2010-01-01 00:00:00";
// What TStop() converts while the stop time is unknown; Duration() tests _tEnd itself, so it still
// reports 0 then.
const char kStopOfUnknown[] = "2000-01-01 00:00:00";
// Each counted FEB position adds this many channels to _nTotalChannels, whether or not the FEB is
// enabled.
const int kPixelsPerFEB = 32;

// FEB positions not counted, by Kovra DCM ("dcm-3-<diblock>-<DCM>").
struct Range {
  int low, high;
};
struct Exclusion {
  const char* dcm;
  std::vector<Range> positions;
};
// Ranges are inclusive. For example, dcm-3-04-01 keeps only positions 0..5 and 16..21, which is 12
// FEBs and 384 channels. A DCM absent from this list keeps all 64 positions.
const Exclusion kExclusions[] = {
    {"dcm-3-01-01", {{47, 47}, {63, 63}}}, {"dcm-3-01-02", {{47, 47}, {63, 63}}},
    {"dcm-3-01-03", {{16, 31}, {47, 63}}}, {"dcm-3-02-01", {{47, 47}, {63, 63}}},
    {"dcm-3-02-02", {{47, 47}, {63, 63}}}, {"dcm-3-02-03", {{16, 31}, {47, 63}}},
    {"dcm-3-03-02", {{46, 47}, {62, 63}}}, {"dcm-3-03-03", {{16, 31}, {46, 63}}},
    {"dcm-3-04-01", {{6, 15}, {22, 63}}},  {"dcm-3-04-02", {{7, 15}, {23, 31}, {39, 63}}},
};

// Linear scan over every entry; a position is excluded if any range of a matching entry covers it.
bool excluded(const std::string& dcm, int position) {
  for (const Exclusion& e : kExclusions) {
    if (dcm != e.dcm) continue;
    for (const Range& r : e.positions)
      if (position >= r.low && position <= r.high) return true;
  }
  return false;
}

// QUORDB_HARDWARE_HOST, else QUORDBHOST, else localhost.
std::string hardwareHost() {
  quordaq::EnvVarCache& env = quordaq::EnvVarCache::getInstance();
  // An empty value counts as unset, so the scan falls through to the next variable.
  for (const char* variable : {"QUORDB_HARDWARE_HOST", "QUORDBHOST"}) {
    const std::string host = env.getEnvVar(variable);
    if (!host.empty()) return host;
  }
  return "localhost";
}

// Reads a column into the field unless it is NULL or absent.
template <typename T>
void readInto(quor::database::Row& row, const char* column, T& field) {
  const quor::database::Column* c = row.Col(column);
  // Read into a default-built temporary first, so a failed Get cannot leave a partly written
  // field.
  T value{};
  if (c && c->Get(value)) field = value;
}

time_t toTime(const std::string& text) {
  time_t seconds = 0;
  // An unparseable string yields 0 rather than an error.
  return Util::TimeAsStringToTime_t(text, seconds) ? seconds : 0;
}

}  // namespace

RunHistory::RunHistory(int run, std::string det) {
  _init(run);
  // Checked after _init(), so the tables already exist when the exception is thrown.
  if (!DetInfo::DetNameOk(det)) throw std::runtime_error("RunHistory::RunHistory: invalid detector name!");
  _detector = det;
  runsTable->SetDetector(det);
  resTable->SetDetector(det);
  _openHardwareTable();
  Load();
}

RunHistory::RunHistory(int run, int det) {
  _init(run);
  if (!DetInfo::DetIdOk(det)) throw std::runtime_error("RunHistory::RunHistory: invalid detector id!");
  _detector = DetInfo::GetName(det);
  runsTable->SetDetector(det);
  resTable->SetDetector(det);
  _openHardwareTable();
  Load();
}

RunHistory::~RunHistory() = default;

void RunHistory::_init(int run) {
  _runNumber = run;
  _reset();
  runsTable.reset(new Table(kRunsTable));
  resTable.reset(new Table(kResourcesTable));
}

void RunHistory::_openHardwareTable() {
  // The configuration readers read this through the environment cache.
  setenv("QUORDAQ_ENVIRONMENT", _detector.c_str(), 1);
  hwposTable.reset(new Table(kHardwareTable));
  // Fixed database and reader user. SetDBInfo() does not reach this table; only the host comes
  // from the environment.
  hwposTable->SetDBInfo("quor_hardware", hardwareHost(), "5432", "quor_reader");
  hwposTable->SetIgnoreEnvVar(true);
}

void RunHistory::_reset() {
  _nsubrun = _nTotTrig = _nActiveChannels = _nTotalChannels = _nTotalFEBs = _nMaskedOffFEBs = 0;
  _nInstalledDCMs = _nInstalledFEBs = _nInstalledAPDs = 0;
  _tStart = kDefaultStart;
  _tEnd.clear();
  _nEvtTrig.clear();
  _dcmList.clear();
  _bnevbList.clear();
  _gCfgId = 0;
  _isLoaded = false;
  _loadProblem.clear();
  // Dropping the lazy readers makes the next query rebuild them from the newly loaded _gCfgId and
  // DCM list.
  _pixMaskPtr.reset();
  _pixThreshPtr.reset();
}

bool RunHistory::_fail(const std::string& problem) {
  // Only the text before the first newline is kept. _isLoaded is already false from _reset().
  _loadProblem = problem.substr(0, problem.find('\n'));  // one line
  return false;
}

bool RunHistory::Load() {
  _reset();
  runsTable->Clear();
  resTable->Clear();
  hwposTable->Clear();
  bool hasRunRow = false;
  if (!_loadRun()) return _fail("cannot read the runs table: " + runsTable->LastError());
  hasRunRow = runsTable->NRow() > 0;
  if (!_loadResources()) return _fail("cannot read the resources table: " + resTable->LastError());

  // The counting runs before the checks below, so even a failed load leaves the DCM and FEB counts
  // from whatever was read, with _gCfgId at 0 when there was no runs row.
  const std::vector<std::string> names = _dcmNames();
  const daqconfig::PixelEnableMasks masks(_gCfgId, names);
  _countFEBs(names, masks);
  _readInstalledAPDs();

  if (!hasRunRow) return _fail("no runs row");
  // A run without DCMs loads even when the masks are unreadable, since there is nothing to count.
  if (!names.empty() && !masks.hasValidData()) return _fail("configuration " + std::to_string(_gCfgId) + " unreadable");
  _isLoaded = true;
  return true;
}

bool RunHistory::_loadRun() {
  runsTable->SetValidityRange("run", _runNumber);
  if (!runsTable->LoadFromDB()) return false;
  // Zero rows still counts as a successful read; Load() turns that case into the "no runs row"
  // failure.
  if (runsTable->NRow() == 0) return true;
  quor::database::Row& row = *runsTable->GetRow(0);
  readInto(row, "tstart", _tStart);
  readInto(row, "tstop", _tEnd);
  readInto(row, "nevents", _nTotTrig);
  readInto(row, "configid", _gCfgId);
  readInto(row, "nsubruns", _nsubrun);
  return true;
}

bool RunHistory::_loadResources() {
  resTable->SetValidityRange("run", _runNumber);
  if (!resTable->LoadFromDB()) return false;
  for (int i = 0; i < resTable->NRow(); ++i) {
    quor::database::Row& row = *resTable->GetRow(i);
    std::string type, appname;
    // Rows whose type cannot be read, and types other than dcm and bnevb, are skipped silently.
    if (!row.Col("resource_type")->Get(type)) continue;
    if (type != "dcm" && type != "bnevb") continue;
    if (!row.Col("appname")->Get(appname)) {
      std::cerr << "RunHistory: run " << _runNumber << ": a " << type << " resource without appname skipped"
                << std::endl;
      continue;
    }
    if (type == "bnevb") {
      _bnevbList.push_back(BNEVB{"", appname});
    } else {
      DCM dcm;
      dcm.appname = appname;
      _dcmList.push_back(dcm);
    }
  }
  return true;
}

std::vector<std::string> RunHistory::_dcmNames() const {
  std::vector<std::string> names;
  for (const DCM& dcm : _dcmList) names.push_back(dcm.appname);
  return names;
}

void RunHistory::_countFEBs(const std::vector<std::string>& dcmNames, const daqconfig::PixelEnableMasks& masks) {
  // The run's DAQ global id doubles as the slow-controls global id.
  const dcs::APDSettings apd(_gCfgId, dcmNames);
  for (DCM& dcm : _dcmList) {
    // Without a mask the DCM's febMask is 0, but its positions are still counted below and each
    // FEB's state is asked separately.
    if (!masks.getFEBEnableMask(dcm.appname, dcm.febMask)) dcm.febMask = 0;
    for (int position = 0; position < 64; ++position) {
      if (excluded(dcm.appname, position)) continue;
      FEB feb;
      feb.dcmid = dcm.appname;
      feb.loc = position;
      _nTotalChannels += kPixelsPerFEB;
      ++_nTotalFEBs;
      feb.isEnabled = masks.febIsEnabled(dcm.appname, position);
      if (feb.isEnabled) {
        int pixelMask = 0;
        if (masks.getPixelEnableMask(dcm.appname, position, pixelMask)) feb.pixelMask = pixelMask;
        feb.nActivePix = masks.getEnabledPixelCountForFEB(dcm.appname, position);
        _nActiveChannels += feb.nActivePix;
        feb.temperature = -100.0f;
        if (apd.hasValidData()) {
          bool tempEnabled = false;
          if (apd.getTemperatureEnable(dcm.appname, position, tempEnabled)) feb.tempEnabled = tempEnabled;
          double temperature = 0.0;
          if (apd.getTemperature(dcm.appname, position, temperature)) feb.temperature = static_cast<float>(temperature);
        }
      } else {
        // Disabled FEBs keep nActivePix and pixelMask at 0 and add nothing to _nActiveChannels.
        ++_nMaskedOffFEBs;
      }
      // Only counted positions get an entry, so excluded positions are missing from the map rather
      // than present and disabled.
      dcm.feb[position] = feb;
    }
  }
}

void RunHistory::_readInstalledAPDs() {
  // The APDs installed at the start of the run; nothing is kept of them yet.
  const std::string start = Table::QuoteLiteral(_tStart);
  // Values are quoted through QuoteLiteral. The filter takes APDs installed strictly before the
  // run start and either never removed or removed after it.
  hwposTable->SetValiditySQL("detector = " + Table::QuoteLiteral(_detector) +
                             " and hw_type = " + Table::QuoteLiteral("APD") + " and install_date < " + start +
                             " and (remove_date is null or remove_date > " + start + ")");
  // A failed query is ignored, and the rows read below are not stored, so _nInstalledAPDs stays 0.
  if (!hwposTable->LoadFromDB()) return;
  for (int i = 0; i < hwposTable->NRow(); ++i) {
    quor::database::Row& row = *hwposTable->GetRow(i);
    int block = 0, plane = 0, position = 0;
    readInto(row, "block", block);
    readInto(row, "plane", plane);
    readInto(row, "module_position", position);
  }
}

void RunHistory::SetDBInfo(std::string dbname, std::string dbhost, std::string user, std::string dbport) {
  // hwposTable is deliberately not in this list.
  for (Table* table : {runsTable.get(), resTable.get()}) {
    if (!dbname.empty()) table->SetDBName(dbname);
    if (!dbhost.empty()) table->SetDBHost(dbhost);
    if (!user.empty()) table->SetUser(user);
    if (!dbport.empty()) table->SetDBPort(dbport);
    table->SetIgnoreEnvVar(true);
  }
}

bool RunHistory::SetDetector(std::string det) {
  if (!DetInfo::DetNameOk(det)) return false;
  _detector = det;
  // Stored for the next Load(), where _readInstalledAPDs() uses _detector; nothing is reloaded
  // here.
  runsTable->SetDetector(det);
  resTable->SetDetector(det);
  return true;
}

time_t RunHistory::TStart() const { return toTime(_tStart); }

time_t RunHistory::TStop() const { return toTime(_tEnd.empty() ? kStopOfUnknown : _tEnd); }

time_t RunHistory::Duration() const { return _tEnd.empty() ? 0 : TStop() - TStart(); }

RunHistory::DCM RunHistory::GetDCM(int i) const {
  // A default DCM record with an empty appname and febMask 0.
  if (i < 0 || i >= NDCMs()) return DCM();
  return _dcmList[static_cast<size_t>(i)];
}

void RunHistory::Dump() const {
  const std::string stars(40, '*');
  std::cout << stars << std::endl;
  std::cout << "Dump of run " << _runNumber << std::endl;
  std::cout << stars << "\n" << std::endl;
  std::cout << "Num Subruns        : " << _nsubrun << std::endl;
  std::cout << "Start time         : " << _tStart << std::endl;
  std::cout << "End time           : " << _tEnd << std::endl;
  std::cout << "Trig Tot           : " << _nTotTrig << std::endl;
  std::cout << "Num Active Channels: " << _nActiveChannels << std::endl;
  std::cout << "Num DCMs           : " << _dcmList.size() << std::endl;
  for (const DCM& dcm : _dcmList) std::cout << "\t" << dcm.appname << std::endl;
  std::cout << "Num BNEVBs         : " << _bnevbList.size() << std::endl;
  for (const BNEVB& bnevb : _bnevbList) std::cout << "\t" << bnevb.appname << std::endl;
}

bool RunHistory::FEBEnableMask(const std::string& dcmName, int64_t& febMask) {
  // Built on first use from the current configuration id and DCM list, then cached until the next
  // Load() resets it.
  if (!_pixMaskPtr) _pixMaskPtr.reset(new daqconfig::PixelEnableMasks(_gCfgId, _dcmNames()));
  return _pixMaskPtr->hasValidData() && _pixMaskPtr->getFEBEnableMask(dcmName, febMask);
}

bool RunHistory::PixelEnableMask(const std::string& dcmName, const int& febId, int32_t& pixelMask) {
  if (!_pixMaskPtr) _pixMaskPtr.reset(new daqconfig::PixelEnableMasks(_gCfgId, _dcmNames()));
  int mask = 0;
  if (!_pixMaskPtr->hasValidData() || !_pixMaskPtr->getPixelEnableMask(dcmName, febId, mask)) return false;
  // pixelMask is written only on success, through the int the reader fills.
  pixelMask = mask;
  return true;
}

bool RunHistory::PixelThresholdsForFEB(const std::string& dcmName, const int& febId,
                                       std::vector<short>& thresholdList) {
  if (!_pixThreshPtr) _pixThreshPtr.reset(new daqconfig::PixelThresholds(_gCfgId, _dcmNames()));
  return _pixThreshPtr->hasValidData() && _pixThreshPtr->getThresholdsForFEB(dcmName, febId, thresholdList);
}

}  // namespace dbutils
