// Every shipped definition parses and was created by the bootstrap of scripts/with-db.
#include <gtest/gtest.h>

#include <filesystem>

#include "QuorDatabase/Table.h"
#include "QuorDatabase/TableDefinitionParser.h"
#include "QuorDatabase/test/DbTestSupport.h"

using quor::database::Table;

TEST(ShippedDefinitions, ParseAndExistInTheServer) {
  const std::filesystem::path root = std::filesystem::path(QUOR_SOURCE_DIR) / "QuorDatabase" / "tables";
  int found = 0;
  {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".xml") continue;
      ++found;
      // By the relative path callers use, through the search rule.
      const std::string rel = std::filesystem::relative(entry.path(), QUOR_SOURCE_DIR).string();
      SCOPED_TRACE(rel);
      std::unique_ptr<Table> table;
      ASSERT_NO_THROW(table = std::make_unique<Table>(rel));
      if (rel == "QuorDatabase/tables/Hardware/HardwarePosition.xml") table->SetDBName("quor_hardware");
      ASSERT_TRUE(table->SetDetector(std::string("Kovra")));
      ASSERT_TRUE(table->GetConnection());
      EXPECT_TRUE(table->ExistsInDB());
    }
  }
  // 42 DAQConfig, 7 DCS, 2 RunHistory, 1 Hardware, 4 DAQAppMgr.
  EXPECT_EQ(found, 56) << "definitions under " << root;
}

// The refused names are the server's reserved key words, no more, no less.
TEST(ReservedWords, AreTheServersReservedKeyWords) {
  quortest::TestDatabase db;
  const std::string server = db.Query(
      "SELECT string_agg(word, ' ' ORDER BY word COLLATE \"C\") FROM pg_get_keywords() WHERE catcode IN ('R', 'T')");
  std::string ours;
  for (const std::string& w : quor::database::TableDefinitionParser::ReservedWords())
    ours += (ours.empty() ? "" : " ") + w;
  EXPECT_EQ(ours, server);
}
