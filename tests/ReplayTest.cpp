// Every step of the exact operations' listings replayed: the golden
// listings and thousands of random ones up to 6 x 6 hold at every line, and
// listings made wrong by hand are caught at the line that is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "ExactNumber.h"
#include "FakeWindow.h"
#include "ListingReplay.h"

using core::Rational;
using lorvena_test::ReplayListing;
using lorvena_test::ReplayReport;

namespace {

enum { kProduct = 0, kDet = 3, kInverse = 4, kTranspose = 5, kRank = 6, kSystem = 7 };

// Fewer random listings where each costs much more: under the sanitizers
// and under Wine.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LORVENA_SLOW_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
#define LORVENA_SLOW_BUILD 1
#endif
#ifdef LORVENA_SLOW_BUILD
constexpr int kRandomListings = 300;
#else
constexpr int kRandomListings = 2000;
#endif

using Cells = std::vector<std::vector<std::string>>;
using Values = std::vector<std::vector<Rational>>;
using Lines = std::vector<std::string>;

std::string Listing(core::Calculator& calc, const Cells& a, int operation) {
  lorvena_test::FakeWindow w(a, {});
  w.operation = operation;
  core::AnswerText answer;
  calc.Button1Click(w, answer);
  return answer.Text();
}

Cells CellsOf(const Values& v) {
  Cells cells;
  for (const auto& row : v) {
    cells.emplace_back();
    for (const Rational& x : row) cells.back().push_back(core::ExactText(x));
  }
  return cells;
}

Lines SplitLines(const std::string& text) {
  Lines lines;
  for (std::size_t begin = 0;;) {
    const std::size_t at = text.find("\r\n", begin);
    lines.push_back(text.substr(begin, at == std::string::npos ? std::string::npos : at - begin));
    if (at == std::string::npos) return lines;
    begin = at + 2;
  }
}

std::string JoinLines(const Lines& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Lines Golden(const std::string& name) {
  const std::string text = ReadFile(std::filesystem::path(LORVENA_GOLDEN_DIR) / (name + ".txt"));
  EXPECT_FALSE(text.empty()) << "no golden listing " << name;
  return SplitLines(text);
}

// ---------------------------------------------------------------------------
// The golden listings of the exact operations, every file of the folder
// named for one, so that a regenerated or a new one is replayed too.

// The kinds of line that hold the answer, by the files' first word.
const std::pair<std::string, std::vector<const char*>> kGoldenAnswers[] = {
    {"det_", {"det value"}}, {"inverse_", {"A^-1", "det value"}},
    {"rank_", {"ranks"}},    {"system_", {"ranks"}},
    {"transpose_", {"A^T"}},
};

std::vector<std::string> GoldenNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(LORVENA_GOLDEN_DIR)) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".txt" &&
        std::any_of(std::begin(kGoldenAnswers), std::end(kGoldenAnswers),
                    [&](const auto& a) { return name.rfind(a.first, 0) == 0; }))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenReplay : public testing::TestWithParam<std::string> {};

TEST_P(GoldenReplay, EveryStepAndEveryAnswerHolds) {
  const std::string& name = GetParam();
  const ReplayReport r = ReplayListing(JoinLines(Golden(name)));
  EXPECT_EQ(r.Text(), "");
  EXPECT_EQ(r.unreplayed, 0);
  for (const auto& [prefix, kinds] : kGoldenAnswers) {
    if (name.rfind(prefix, 0) != 0) continue;
    EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return r.Checked(k) > 0; }))
        << "the answer of " << name << " was not checked";
  }
}

INSTANTIATE_TEST_SUITE_P(Listings, GoldenReplay, testing::ValuesIn(GoldenNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// ---------------------------------------------------------------------------
// Random listings up to 6 x 6

Rational Small(std::mt19937& random, int zeroPercent) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> k(1, 9);
  std::uniform_int_distribution<int> q(2, 7);
  if (percent(random) < zeroPercent) return 0;
  const int v = percent(random) % 2 ? k(random) : -k(random);
  return percent(random) < 25 ? Rational(v, q(random)) : Rational(v);
}

// Matrices of five families, so that the elimination meets every branch:
// dense, sparse (zero pivots), of low rank (zero rows half way), rows of a
// triangular matrix shuffled (swaps), and a zero first column over repeated
// rows.
Values RandomMatrix(std::mt19937& random, int rows, int columns, int family) {
  Values m(static_cast<std::size_t>(rows), std::vector<Rational>(static_cast<std::size_t>(columns)));
  switch (family) {
    case 0:
    case 1:
      for (auto& row : m)
        for (Rational& x : row) x = Small(random, family == 0 ? 10 : 55);
      break;
    case 2: {
      const int k = 1 + static_cast<int>(random() % static_cast<unsigned>(std::min(rows, columns)));
      const Values left = RandomMatrix(random, rows, k, 0);
      const Values right = RandomMatrix(random, k, columns, 0);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
          for (int j = 0; j < k; ++j) m[r][c] += left[r][j] * right[j][c];
      break;
    }
    case 3:
      for (int r = 0; r < rows; ++r)
        for (int c = r; c < columns; ++c) m[r][c] = Small(random, c == r ? 5 : 30);
      std::shuffle(m.begin(), m.end(), random);
      break;
    default:
      m = RandomMatrix(random, rows, columns, 0);
      for (int r = 0; r < (rows + 1) / 2; ++r) m[r][0] = 0;
      if (rows > 1)
        for (int c = 0; c < columns; ++c) m[rows - 1][c] = 2 * m[0][c];
      break;
  }
  return m;
}

struct RandomCase {
  const char* name;
  int operation;
  // The answer's line kinds, one of which every listing must have had checked.
  std::vector<const char*> answers;
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class RandomReplay : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomReplay, EveryStepAndEveryAnswerHolds) {
  const RandomCase& c = GetParam();
  std::mt19937 random(static_cast<unsigned>(40 + c.operation));
  core::Calculator calc(c.operation % 2 ? ',' : '.');
  std::map<std::string, int> checked;
  int sixRowsWithSteps = 0;
  int withSwaps = 0;
  for (int i = 0; i < kRandomListings; ++i) {
    // Three in eight of six rows.
    const int rows = i % 8 < 6 ? 1 + i % 8 : 6;
    int columns = rows;
    if (c.operation == kRank || c.operation == kTranspose) columns = 1 + (i / 8) % 6;
    if (c.operation == kSystem) columns = 2 + (i / 8) % 5;
    Values a = RandomMatrix(random, rows, columns, i % 5);
    if (c.operation == kSystem && i % 3 != 0) {
      // Right-hand sides of a known solution, or now and then not.
      const Values x = RandomMatrix(random, 1, columns - 1, 0);
      for (int r = 0; r < rows; ++r) {
        a[r][columns - 1] = i % 7 == 0 ? Rational(1) : Rational(0);
        for (int k = 0; k < columns - 1; ++k) a[r][columns - 1] += a[r][k] * x[0][k];
      }
    }
    const std::string listing = Listing(calc, CellsOf(a), c.operation);
    const ReplayReport r = ReplayListing(listing);
    ASSERT_EQ(r.Text(), "") << "listing " << i << ":\n" << listing;
    ASSERT_EQ(r.unreplayed, 0) << "a step the replay does not know, listing " << i << ":\n" << listing;
    ASSERT_TRUE(
        std::any_of(c.answers.begin(), c.answers.end(), [&](const char* k) { return r.Checked(k) > 0; }))
        << "the answer was not checked, listing " << i << ":\n"
        << listing;
    for (const auto& [kind, count] : r.checked) checked[kind] += count;
    if (rows == 6 && r.Checked("step") > 0) ++sixRowsWithSteps;
    if (listing.find(" <-> ") != std::string::npos) ++withSwaps;
  }
  if (c.operation != kTranspose) {
    // The replay looked at the steps, on six rows and over swaps often.
    EXPECT_GT(checked["matrix after steps"], kRandomListings / 2);
    EXPECT_GT(sixRowsWithSteps, kRandomListings / 10);
    EXPECT_GT(withSwaps, kRandomListings / 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, RandomReplay,
                         testing::Values(RandomCase{"det", kDet, {"det value"}},
                                         RandomCase{"inverse", kInverse, {"A^-1", "det value"}},
                                         RandomCase{"rank", kRank, {"ranks"}},
                                         RandomCase{"system", kSystem, {"ranks"}},
                                         RandomCase{"transpose", kTranspose, {"A^T"}}),
                         [](const testing::TestParamInfo<RandomCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The replay itself: golden listings made wrong in one line are caught
// there, and lines it does not know leave a correct listing without fault.

struct WrongCase {
  const char* what;
  const char* golden;
  const char* line;         // the first line of the golden with this text...
  const char* replacement;  // ...becomes this one; nullptr: it is dropped
  int faultLine;            // in the listing as changed
  const char* says;         // a piece of the fault's text
  int alsoDropped = 0;      // lines dropped after the changed one
};

void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.what; }

class ReplayFindsFault : public testing::TestWithParam<WrongCase> {};

TEST_P(ReplayFindsFault, AtTheLineThatIsWrong) {
  const WrongCase& c = GetParam();
  Lines lines = Golden(c.golden);
  const auto at = std::find(lines.begin(), lines.end(), c.line);
  ASSERT_NE(at, lines.end()) << "no line \"" << c.line << "\" in " << c.golden;
  lines.erase(at + 1, at + 1 + c.alsoDropped);
  if (c.replacement)
    *at = c.replacement;
  else
    lines.erase(at);
  const ReplayReport r = ReplayListing(lines);
  const bool found = std::any_of(r.faults.begin(), r.faults.end(), [&](const lorvena_test::ReplayFault& f) {
    return f.line == c.faultLine && f.what.find(c.says) != std::string::npos;
  });
  EXPECT_TRUE(found) << "no fault \"" << c.says << "\" at line " << c.faultLine << "; the faults:\n"
                     << r.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ReplayFindsFault,
    testing::Values(
        WrongCase{"StepSign", "det_4x4_swap", "R3 = R3 - 2*R1", "R3 = R3 + 2*R1", 11, "row 3 is 4 2 1 5"},
        WrongCase{"StepDropped", "det_4x4_swap", "R4 = R4 - R1", nullptr, 11, "row 4 is 1 3 2 0"},
        WrongCase{"SwapDropped", "det_4x4_swap", "R1 <-> R2", nullptr, 8, "row 1 is 0 2 1 3"},
        WrongCase{"StepOnAnotherRow", "det_4x4_swap", "R3 = R3 + R2", "R3 = R3 + R4", 17, "row 3"},
        WrongCase{"ProductFactorDropped", "det_4x4_swap", "det A = (-1)^1 * 1*2*2*(-5)",
                  "det A = (-1)^1 * 1*2*2", 24, "3 factors for a diagonal of 4"},
        WrongCase{"ProductFactorWrong", "det_4x4_swap", "det A = (-1)^1 * 1*2*2*(-5)",
                  "det A = (-1)^1 * 1*2*2*5", 24, "factor 4 is 5, the diagonal has -5"},
        WrongCase{"ProductSwapCount", "det_4x4_swap", "det A = (-1)^1 * 1*2*2*(-5)",
                  "det A = (-1)^2 * 1*2*2*(-5)", 24, "(-1)^2 after 1 swaps"},
        WrongCase{"ProductFactorUnbracketed", "det_4x4_swap", "det A = (-1)^1 * 1*2*2*(-5)",
                  "det A = (-1)^1 * 1*2*2*-5", 24, "not written as a factor"},
        WrongCase{"ValueAfterProduct", "det_4x4_swap", "det A = 20", "det A = -20", 25, "det A is 20"},
        WrongCase{"FormulaTermSign", "det_3x3",
                  "det A = 2*3*(-2) + (-1)*1*4 + (1/2)*(1/3)*0 - (1/2)*3*4 - 2*1*0 - (-1)*(1/3)*(-2)",
                  "det A = 2*3*(-2) - (-1)*1*4 + (1/2)*(1/3)*0 - (1/2)*3*4 - 2*1*0 - (-1)*(1/3)*(-2)", 5,
                  "product 2 is no term"},
        WrongCase{"FormulaTermTwice", "det_2x2", "det A = 1*4 - 2*3", "det A = 1*4 + 1*4", 4,
                  "written twice"},
        WrongCase{"FormulaValue", "det_3x3", "      = (-12) + (-4) + 0 - 6 - 0 - (2/3)",
                  "      = 12 + (-4) + 0 - 6 - 0 - (2/3)", 6, "value 1 is -12"},
        WrongCase{"FormulaValueSign", "det_2x2", "      = 4 - 6", "      = 4 + 6", 5, "value 2 is -6"},
        WrongCase{"FormulaValuesDropped", "det_2x2", "      = 4 - 6", nullptr, 4,
                  "no line of the products' values"},
        WrongCase{"DecimalLastDigit", "det_3x3", "det A = -68/3 ~ -22,6666666666667",
                  "det A = -68/3 ~ -22,6666666666666", 7, "the decimal"},
        WrongCase{"DecimalMissing", "det_1x1", "det A = -7/3 ~ -2,33333333333333", "det A = -7/3", 3,
                  "no decimal after a fraction"},
        WrongCase{"CofactorSign", "inverse_2x2", "M12 = 3, A12 = (-1)^(1+2)*3 = -3",
                  "M12 = 3, A12 = (-1)^(1+2)*3 = 3", 8, "A12 is -3"},
        WrongCase{"CofactorDropped", "inverse_2x2", "M21 = 2, A21 = (-1)^(2+1)*2 = -2", nullptr, 10,
                  "no line for the cofactor A21"},
        WrongCase{"MinorMatrix", "inverse_3x3",
                  "M13 = |1 3; 1 1| = 1*1 - 3*1 = -2, A13 = (-1)^(1+3)*(-2) = -2",
                  "M13 = |1 3; 2 1| = 1*1 - 3*1 = -2, A13 = (-1)^(1+3)*(-2) = -2", 10, "the matrix of M13"},
        WrongCase{"MinorValue", "inverse_3x3", "M12 = |1 2; 1 2| = 1*2 - 2*1 = 0, A12 = (-1)^(1+2)*0 = 0",
                  "M12 = |1 2; 1 2| = 1*2 - 2*1 = 1, A12 = (-1)^(1+2)*1 = -1", 9, "M12 is 0, written 1"},
        WrongCase{"Adjugate", "inverse_3x3", " 0   3  -3", " 0   3   3", 19, "(Aij)^T: row 2 is 0 3 -3"},
        WrongCase{"OneOverDet", "inverse_3x3", "A^-1 = 1/det A * (Aij)^T, 1/det A = 1/6",
                  "A^-1 = 1/det A * (Aij)^T, 1/det A = 6", 21, "1/det A is 1/6"},
        WrongCase{"InverseEntry", "inverse_3x3", "   0   1/2  -1/2", "   0   1/2   1/2", 23,
                  "A times A^-1 has 3 in row 2, column 3"},
        WrongCase{"GaussJordanFactor", "inverse_4x4", "R4 = R4 + 4*R3", "R4 = R4 + 3*R3", 31, "row 4"},
        WrongCase{"GaussJordanScale", "inverse_4x4", "R3 = -1/4*R3", "R3 = 1/4*R3", 30, "row 3"},
        WrongCase{"SingularNotZero", "inverse_4x4_singular", "det A = 0", "det A = 1", 31, "det A is 0"},
        WrongCase{"Rank", "rank_3x4", "rang A = 2", "rang A = 3", 14, "rang A is 2"},
        WrongCase{"RankOfAb", "system_none", "rang A = 1, rang A|b = 2", "rang A = 1, rang A|b = 1", 7,
                  "rang A|b is 2"},
        WrongCase{"SolutionValue", "system_unique", "x2 = 3", "x2 = 4", 30, "does not satisfy"},
        WrongCase{"SolutionTerm", "system_two_parameters", "x3 = -1 + 1/2*x4", "x3 = -1 - 1/2*x4", 20,
                  "does not satisfy"},
        WrongCase{"SolutionDropped", "system_unique", "x3 = -1", nullptr, 30, "2 solution lines for rank 3"},
        WrongCase{"SolutionDecimal", "system_unique_fractions", "x1 = -1/5 ~ -0,2", "x1 = -1/5 ~ -0,3", 15,
                  "the decimal"},
        WrongCase{"Transpose", "transpose_2x3", "  1  1/2", "1/2    1", 5, "A^T: row 1 is 1 1/2"},
        WrongCase{"AugmentedIdentity", "inverse_4x4", "1  0  1  2  |  0  1  0  0",
                  "1  0  1  2  |  1  1  0  0", 8, "A|E: row 2"},
        WrongCase{"Layout", "det_2x2", "1  2", "1 2", 2, "not laid out as a matrix"},
        WrongCase{"NotReduced", "inverse_2x2", "3/2  -1/2", "6/4  -1/2", 17,
                  "not written as the listing writes"},
        WrongCase{"MatrixAfterStepsDropped", "system_none", "R2 = R2 - 2*R1", "R2 = R2 - 2*R1", 4,
                  "no matrix written after these steps", 2}),
    [](const testing::TestParamInfo<WrongCase>& info) { return info.param.what; });

// Correct listings with lines of kinds the replay does not know: it skips
// them, still checks what it knows, and finds no fault.
TEST(ReplayTolerates, LinesItDoesNotKnow) {
  struct Case {
    const char* what;
    const char* golden;
    const char* after;  // inserted after the first line of this text; "": at the end
    Lines inserted;
    const char* stillChecked;
  };
  const Case cases[] = {
      {"a conclusion between a step and its matrix",
       "det_4x4_swap",
       "R4 = R4 - R1",
       {"Под ведущим элементом первого столбца нули."},
       "matrix after steps"},
      {"a conclusion after the answer",
       "inverse_3x3_singular",
       "det A = 0",
       {"Определитель равен нулю: обратной матрицы нет."},
       "det value"},
      {"a check section",
       "inverse_2x2",
       "",
       {"Проверка:", "A*A^-1 =", "1  0", "R1 = R1 + R2", "5  5", "det A = 7", "x1 = 12"},
       "cofactor"},
      {"an answer block",
       "system_unique",
       "",
       {"Ответ:", "x1 = 5", "rang A = 1, rang A|b = 6", "1  2  |  3"},
       "solution"},
      // The matrix after it is not compared, the steps after that are.
      {"a step of another kind", "rank_3x4", "R3 = R3 - 3*R1", {"C2 <-> C4"}, "matrix after steps"},
  };
  for (const Case& c : cases) {
    Lines lines = Golden(c.golden);
    auto at = c.after[0] ? std::find(lines.begin(), lines.end(), c.after) + 1 : lines.end();
    lines.insert(at, c.inserted.begin(), c.inserted.end());
    const ReplayReport r = ReplayListing(lines);
    EXPECT_EQ(r.Text(), "") << c.what;
    EXPECT_GT(r.skipped, 0) << c.what;
    EXPECT_GT(r.Checked(c.stillChecked), 0) << c.what;
  }
  // The listing of another operation: nothing known in it, nothing wrong.
  core::Calculator calc(',');
  lorvena_test::FakeWindow w({{"1", "2"}, {"3", "4"}}, {{"5", "6"}, {"7", "8"}});
  w.operation = kProduct;
  core::AnswerText answer;
  calc.Button1Click(w, answer);
  EXPECT_EQ(ReplayListing(answer.Text()).Text(), "");
}

}  // namespace
