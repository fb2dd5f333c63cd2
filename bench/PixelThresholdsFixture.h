#ifndef BENCH_PIXELTHRESHOLDSFIXTURE_H
#define BENCH_PIXELTHRESHOLDSFIXTURE_H

// A pixel-threshold table of full size on the server of scripts/with-db:
// configuration kParentId holds one row per pixel of 49 DCMs x 64 FEBs x 32
// pixels, its child kChildId holds none. Written once per process with COPY.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "QuorDatabase/PgHandles.h"

namespace quorbench {

constexpr int64_t kParentId = 880001;
constexpr int64_t kChildId = 880002;
constexpr int kDcms = 49;
constexpr int kFebs = 64;
constexpr int kPixels = 32;
constexpr int kPixelRows = kDcms * kFebs * kPixels;
const char* const kPixelThresholdsDefinition = "QuorDatabase/tables/DAQConfig/PixelThresholds.xml";

inline std::string DcmName(int dcm) {
  return "dcm-2-" + std::to_string(dcm / 7 + 1) + "-" + std::to_string(dcm % 7 + 1);
}
inline int Threshold(int dcm, int feb, int pixel) { return (dcm * 131 + feb * 17 + pixel) % 1000; }

// A connection to the server of scripts/with-db, as the QUORDB* settings
// name it; check its status before use.
inline quor::database::PGconnPtr Connect() {
  static const char* const kKeys[] = {"dbname", "host", "port", "user"};
  static const char* const kVars[] = {"QUORDBNAME", "QUORDBHOST", "QUORDBPORT", "QUORDBUSER"};
  std::vector<const char*> keys, values;
  for (int i = 0; i < 4; ++i) {
    const char* v = std::getenv(kVars[i]);
    if (v && *v) {
      keys.push_back(kKeys[i]);
      values.push_back(v);
    }
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  return quor::database::PGconnPtr(PQconnectdbParams(keys.data(), values.data(), 0));
}

namespace detail {

inline std::string WritePixelThresholds() {
  quor::database::PGconnPtr conn = Connect();
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
    return "no database server reachable (run through scripts/with-db)";

  const auto run = [&conn](const std::string& sql, ExecStatusType expected) {
    quor::database::PGresultPtr r(PQexec(conn.get(), sql.c_str()));
    return r && PQresultStatus(r.get()) == expected;
  };
  const std::string ids = std::to_string(kParentId) + ", " + std::to_string(kChildId);
  if (!run("DELETE FROM pixelthresholds WHERE subsyscfgid IN (" + ids + ")", PGRES_COMMAND_OK) ||
      !run("COPY pixelthresholds (subsyscfgid, dcmname, febid, pixelid, threshold) FROM STDIN", PGRES_COPY_IN))
    return std::string("cannot write pixelthresholds: ") + PQerrorMessage(conn.get());
  std::string block;
  for (int d = 0; d < kDcms; ++d) {
    for (int f = 0; f < kFebs; ++f)
      for (int p = 0; p < kPixels; ++p)
        block += std::to_string(kParentId) + '\t' + DcmName(d) + '\t' + std::to_string(f) + '\t' + std::to_string(p) +
                 '\t' + std::to_string(Threshold(d, f, p)) + '\n';
    if (PQputCopyData(conn.get(), block.data(), static_cast<int>(block.size())) != 1) break;
    block.clear();
  }
  if (PQputCopyEnd(conn.get(), nullptr) != 1) return std::string("COPY failed: ") + PQerrorMessage(conn.get());
  quor::database::PGresultPtr done(PQgetResult(conn.get()));
  if (!done || PQresultStatus(done.get()) != PGRES_COMMAND_OK)
    return std::string("COPY failed: ") + PQerrorMessage(conn.get());
  while (PGresult* extra = PQgetResult(conn.get())) PQclear(extra);
  run("ANALYZE pixelthresholds", PGRES_COMMAND_OK);
  return "";
}

}  // namespace detail

// Writes the rows on first call; the empty text when they are in place,
// else why not.
inline const std::string& PreparePixelThresholds() {
  static const std::string failure = detail::WritePixelThresholds();
  return failure;
}

}  // namespace quorbench

#endif
