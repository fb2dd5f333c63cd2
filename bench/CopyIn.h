#ifndef BENCH_COPYIN_H
#define BENCH_COPYIN_H

// The baseline of the database benchmarks: the server's own COPY of rows
// given as text, and the seconds of a measured span.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

#include "QuorDatabase/PgHandles.h"

namespace quorbench {

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs `statement` (a COPY ... FROM STDIN) and sends `text` in 64 KiB pieces;
// false, with the server's message in `error`, when any step fails.
inline bool CopyIn(PGconn* conn, const std::string& statement, const std::string& text, std::string& error) {
  quor::database::PGresultPtr start(PQexec(conn, statement.c_str()));
  bool ok = start && PQresultStatus(start.get()) == PGRES_COPY_IN;
  const std::size_t chunk = 1 << 16;
  for (std::size_t at = 0; ok && at < text.size(); at += chunk)
    ok = PQputCopyData(conn, text.data() + at, static_cast<int>(std::min(chunk, text.size() - at))) == 1;
  if (ok) ok = PQputCopyEnd(conn, nullptr) == 1;
  if (ok) {
    quor::database::PGresultPtr done(PQgetResult(conn));
    ok = done && PQresultStatus(done.get()) == PGRES_COMMAND_OK;
  }
  while (PGresult* more = PQgetResult(conn)) PQclear(more);
  if (!ok) error = PQerrorMessage(conn);
  return ok;
}

}  // namespace quorbench

#endif
