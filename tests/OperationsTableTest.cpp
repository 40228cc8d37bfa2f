// The table of operations and what is written of it: each row at its own
// index with its names, and every operation in the README's list.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Operations.h"

namespace {

TEST(OperationsTable, EveryRowHasItsNamesOnce) {
  std::set<std::string> names;
  std::set<std::string> shortNames;
  for (const core::Operation& op : core::Operations()) {
    EXPECT_EQ(core::OperationAt(op.id), &op);
    EXPECT_TRUE(names.insert(op.name).second) << op.name;
    EXPECT_TRUE(shortNames.insert(op.shortName).second) << op.shortName;
    EXPECT_NE(std::string(op.spokenName), "") << op.name;
    // The designed three as designed; every other one computes exactly.
    EXPECT_EQ(op.exact == nullptr, op.id <= core::kDifference) << op.name;
    EXPECT_EQ(std::string(op.description).empty(), op.id <= core::kDifference) << op.name;
  }
  EXPECT_EQ(core::OperationAt(-1), nullptr);
  EXPECT_EQ(core::OperationAt(static_cast<int>(core::Operations().size())), nullptr);
}

TEST(OperationsTable, TheReadmeListsEveryOperation) {
#ifdef _WIN32
  GTEST_SKIP() << "the source tree is read on the build machine";
#else
  std::ifstream in(std::string(LORVENA_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "no README.md";
  std::ostringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  for (const core::Operation& op : core::Operations()) {
    // A table row of its own, the name in code; a "|" in a table's cell is
    // written "\|".
    std::string name = op.name;
    std::string escaped;
    for (char c : name) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
    EXPECT_NE(readme.find("| `" + escaped + "` |"), std::string::npos) << "README lists no " << op.name;
  }
#endif
}

}  // namespace
