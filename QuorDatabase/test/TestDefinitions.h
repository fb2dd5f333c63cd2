#ifndef QUORDATABASE_TEST_TESTDEFINITIONS_H
#define QUORDATABASE_TEST_TESTDEFINITIONS_H

#include <string>

namespace quortest {

// Absolute path of a test-only table definition.
inline std::string TestDefinition(const std::string& file) { return std::string(QUOR_TEST_TABLES) + "/" + file; }

}  // namespace quortest

#endif
