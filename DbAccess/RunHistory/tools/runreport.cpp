// runreport <run>: the summary of one Kovra run.
#include <iostream>
#include <string>
#include <vector>

#include "DbAccess/RunHistory/tools/RunReportLines.h"

int main(int argc, char** argv) {
  return dbutils::RunReportLines::RunReport(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
