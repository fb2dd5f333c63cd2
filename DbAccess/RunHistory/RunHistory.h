#ifndef DBACCESS_RUNHISTORY_RUNHISTORY_H
#define DBACCESS_RUNHISTORY_RUNHISTORY_H

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quor {
namespace database {
class Table;
}  // namespace database
}  // namespace quor

namespace dbutils {
namespace daqconfig {
class PixelEnableMasks;
class PixelThresholds;
}  // namespace daqconfig

// The summary of one run of one detector from the run-history database:
// times, subruns, DCMs and BNEVBs, and per DCM the counted FEB positions
// with their masks, active pixels and APD temperatures.
class RunHistory {
 public:
  struct FEB {
    std::string hwid;   // not filled
    std::string dcmid;  // the DCM's application name
    int32_t loc = 0;
    int32_t nActivePix = 0;
    int32_t pixelMask = 0;
    int32_t pixelThresh[32] = {};  // not filled
    int32_t apdV = 0;              // not filled
    bool isEnabled = false;
    bool isCooled = false;  // not filled
    bool tempEnabled = false;
    float temperature = 0.0f;
  };
  struct DCM {
    std::string hwid;  // not filled
    std::string appname;
    int64_t febMask = 0;
    std::map<int, FEB> feb;  // counted positions only
  };
  struct BNEVB {
    std::string hwid;  // not filled
    std::string appname;
  };

  // Throw std::runtime_error for a detector without a name.
  RunHistory(int run, std::string det);
  RunHistory(int run, int det);
  ~RunHistory();
  RunHistory(const RunHistory&) = delete;
  RunHistory& operator=(const RunHistory&) = delete;

  // Reads the run afresh; true when the run loaded (see IsLoaded).
  bool Load();
  // True when the runs and resources tables loaded, the run has a runs row
  // and, when it has DCMs, its pixel enable masks were readable.
  bool IsLoaded() const { return _isLoaded; }
  // Why the last Load() did not load the run ("" after a load).
  std::string LoadProblem() const { return _loadProblem; }

  // Connection settings of the runs and resources tables; empty ones are
  // left alone. Nothing is reloaded.
  void SetDBInfo(std::string dbname, std::string dbhost, std::string user, std::string dbport);

  int RunNumber() const { return _runNumber; }
  std::string Detector() const { return _detector; }
  void SetRunNumber(int run) { _runNumber = run; }
  // Refuses a name without a detector; neither setter reloads.
  bool SetDetector(std::string det);

  time_t TStart() const;
  time_t TStop() const;
  // TStop() - TStart(); 0 while the stop time is unknown.
  time_t Duration() const;
  std::string TStartAsString() const { return _tStart; }
  std::string TStopAsString() const { return _tEnd; }

  int NSubruns() const { return _nsubrun; }
  int NTriggers() const { return _nTotTrig; }
  int NDCMs() const { return static_cast<int>(_dcmList.size()); }
  int NBNEVBs() const { return static_cast<int>(_bnevbList.size()); }
  int NActiveChannels() const { return _nActiveChannels; }
  int NTotalChannels() const { return _nTotalChannels; }
  int NTotalFEBs() const { return _nTotalFEBs; }
  int NMaskedOffFEBs() const { return _nMaskedOffFEBs; }
  int NDCMInstalled() const { return _nInstalledDCMs; }
  int NFEBInstalled() const { return _nInstalledFEBs; }
  int NAPDInstalled() const { return _nInstalledAPDs; }
  // A copy of DCM i; an empty record for i outside 0..NDCMs()-1.
  DCM GetDCM(int i) const;

  void Dump() const;

  // Queries of the run's global configuration; false when unreadable.
  bool FEBEnableMask(const std::string& dcmName, int64_t& febMask);
  bool PixelEnableMask(const std::string& dcmName, const int& febId, int32_t& pixelMask);
  bool PixelThresholdsForFEB(const std::string& dcmName, const int& febId, std::vector<short>& thresholdList);

 private:
  void _init(int run);
  void _openHardwareTable();
  void _reset();
  bool _loadRun();
  bool _loadResources();
  void _countFEBs(const std::vector<std::string>& dcmNames, const daqconfig::PixelEnableMasks& masks);
  void _readInstalledAPDs();
  std::vector<std::string> _dcmNames() const;
  bool _fail(const std::string& problem);

  int _runNumber = 0;
  int _nsubrun = 0;
  int _nTotTrig = 0;
  int _nActiveChannels = 0;
  int _nTotalChannels = 0;
  int _nTotalFEBs = 0;
  int _nMaskedOffFEBs = 0;
  int _nInstalledDCMs = 0;
  int _nInstalledFEBs = 0;
  int _nInstalledAPDs = 0;
  std::string _detector;
  std::string _tStart;
  std::string _tEnd;
  std::vector<int> _nEvtTrig;  // never filled
  std::vector<DCM> _dcmList;
  std::vector<BNEVB> _bnevbList;
  int64_t _gCfgId = 0;
  bool _isLoaded = false;
  std::string _loadProblem;

  std::unique_ptr<quor::database::Table> runsTable;
  std::unique_ptr<quor::database::Table> resTable;
  std::unique_ptr<quor::database::Table> hwposTable;
  std::unique_ptr<daqconfig::PixelEnableMasks> _pixMaskPtr;
  std::unique_ptr<daqconfig::PixelThresholds> _pixThreshPtr;
};

}  // namespace dbutils

#endif
