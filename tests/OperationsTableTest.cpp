// The table of operations and what is written of it: each row at its own
// index with its names, and every operation in the README's list.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "FakeWindow.h"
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

// A run reads the typed text or the chosen line only for an operation
// whose row declares it, and its refusal is asked with them.
TEST(OperationsTable, ARequestHoldsWhatTheRowSaysItReads) {
  struct Inputs : lorvena_test::FakeWindow {
    std::string TypedText() const override { return "2A - 3B^T"; }
    core::ChosenLine Line() const override { return {true, 2}; }
  } inputs;
  inputs.sizes = {3, 2, 1, 1};
  for (const core::Operation& op : core::Operations()) {
    const core::Request r = core::RequestOf(inputs, &op);
    EXPECT_EQ(r.sizes.aa, 3);
    EXPECT_EQ(r.expression, op.alsoReads == core::AlsoReads::kExpression ? "2A - 3B^T" : "") << op.name;
    const core::ChosenLine expected =
        op.alsoReads == core::AlsoReads::kChosenLine ? core::ChosenLine{true, 2} : core::ChosenLine{};
    EXPECT_EQ(r.line, expected) << op.name;
  }
  // Rows as the expressions and the chosen line add them.
  constexpr auto noLine = [](const core::Request& r) -> std::optional<core::SizeMismatch> {
    if (r.line.number != 0) return std::nullopt;
    return core::SizeMismatch{"no line", ""};
  };
  core::Operation expression = core::Operations()[core::kDeterminant];
  expression.alsoReads = core::AlsoReads::kExpression;
  EXPECT_EQ(core::RequestOf(inputs, &expression).expression, "2A - 3B^T");
  EXPECT_EQ(core::RequestOf(inputs, &expression).line, core::ChosenLine{});
  core::Operation line = core::Operations()[core::kExpansion];
  line.alsoReads = core::AlsoReads::kChosenLine;
  line.refuses = noLine;
  EXPECT_EQ(core::RequestOf(inputs, &line).line, (core::ChosenLine{true, 2}));
  EXPECT_EQ(core::RequestOf(inputs, &line).expression, "");
  EXPECT_FALSE(line.refuses(core::RequestOf(inputs, &line)));
  EXPECT_TRUE(line.refuses(core::RequestOf(lorvena_test::FakeWindow{}, &line)));
  EXPECT_EQ(core::RequestOf(inputs, nullptr).expression, "");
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
