// dcmactivity <run> [<run> ...]: the UPDATE statements of each DCM's active channels.
#include <iostream>
#include <string>
#include <vector>

#include "DbAccess/RunHistory/tools/RunReportLines.h"

int main(int argc, char** argv) {
  return dbutils::RunReportLines::DcmActivity(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
