// Every step of the exact operations' listings replayed: the golden
// listings and thousands of random ones up to 6 x 6 hold at every line, with
// no line the replay does not know, and listings made wrong by hand are
// caught at the line that is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ExactTestKit.h"
#include "ListingReplay.h"
#include "Operations.h"

using core::Rational;
using lorvena_test::Cells;
using lorvena_test::ReplayListing;
using lorvena_test::ReplayReport;
using lorvena_test::SplitLines;
using lorvena_test::Values;

namespace {

// Fewer random listings where each costs much more: under the sanitizers
// and under Wine.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LORVENA_SLOW_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
// Where both conditions hold, as they can for an address-sanitizer build on Windows, the macro is
// defined twice. That is legal because the two definitions are identical, so they must be kept the
// same.
#define LORVENA_SLOW_BUILD 1
#endif
#ifdef LORVENA_SLOW_BUILD
// The other counts are divided from this one with integer division: 300 gives 75 listings of the
// expansion (share 4) and 30 of the eigenvalues. The thresholds shrink with it, 75 / 20 being 3,
// so a kind of line must then be met in at least 4 listings. A much smaller number would turn the
// thresholds into 0 and leave them nearly without force.
constexpr int kRandomListings = 300;
#else
// Gives 500 listings of the expansion, 1000 of each exact product, sum and difference, and 200 of
// the eigenvalues. Rows, width and family of the matrices in RandomInput repeat together after 240
// listings, so the full run goes through that cycle eight times.
constexpr int kRandomListings = 2000;
#endif

using Lines = std::vector<std::string>;

// Turns a matrix into the cells that the calculator takes as its input. An empty matrix gives no
// cells, and this is how an operation without a B is called.
Cells CellsOf(const Values& v) {
  Cells cells;
  for (const auto& row : v) {
    cells.emplace_back();
    // The entry goes in as exact text and not as a decimal, so the calculator starts from the very
    // fractions the test has drawn.
    for (const Rational& x : row) cells.back().push_back(core::ExactText(x));
  }
  return cells;
}

// Builds one text with CR LF between the lines and none after the last, so {"a", "b"} becomes
// "a\r\nb" and no lines give an empty text.
std::string JoinLines(const Lines& lines) {
  std::string text;
  // The brackets matter: the conditional picks the separator, and only then is the line added to
  // it. Without them the line would belong to the second branch alone, and every line but the
  // first would be lost.
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// Reads a golden listing by its file name without the extension and splits it into lines that a
// test may change freely, since it gets its own copy.
Lines Golden(const std::string& name) {
  const std::string text =
      lorvena_test::ReadFile((std::filesystem::path(LORVENA_GOLDEN_DIR) / (name + ".txt")).string());
  // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning void.
  // The test that asked therefore goes on with an empty listing after the failure is recorded.
  EXPECT_FALSE(text.empty()) << "no golden listing " << name;
  return SplitLines(text);
}

// ---------------------------------------------------------------------------
// The golden listings of the exact operations, every file of the folder
// named for one, so that a regenerated or a new one is replayed too.

// The kinds of line that hold each operation's result, by the files' first
// word: one of them must have been checked, and the answer block too.
const std::pair<std::string, std::vector<const char*>> kGoldenAnswers[] = {
    {"det_", {"det value", "zero line"}},
    {"inverse_", {"A^-1", "conclusion"}},
    {"rank_", {"ranks"}},
    {"system_", {"ranks"}},
    {"equation_", {"ranks"}},
    {"transpose_", {"A^T"}},
    {"cramer_", {"Cramer", "conclusion"}},
    {"matrix_method_", {"X", "conclusion"}},
    {"expansion_", {"det value", "zero line"}},
    {"exact_", {"C"}},
    {"eigen_", {"root"}},
};

// The names become the parameters of GoldenReplay, so the folder's contents decide which tests
// exist. A file belongs here when its name begins with a prefix of kGoldenAnswers; a listing with
// another first word is passed over without notice, so a new operation needs its prefix there. A
// folder that cannot be opened makes the iterator throw.
std::vector<std::string> GoldenNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(LORVENA_GOLDEN_DIR)) {
    const std::string name = entry.path().stem().string();
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    // any_of gives one answer per file, so a name is added once even if two prefixes fitted it.
    if (entry.path().extension() == ".txt" &&
        std::any_of(std::begin(kGoldenAnswers), std::end(kGoldenAnswers),
                    [&](const auto& a) { return name.rfind(a.first, 0) == 0; }))
      names.push_back(name);
  }
  // The order of a directory iterator is unspecified. Sorting makes the order of the tests the
  // same on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

// The parameter is the name of a golden listing without ".txt".
class GoldenReplay : public testing::TestWithParam<std::string> {};

// No fault alone would prove little, as a replay that recognised nothing would find none either.
// The test therefore also asks that nothing was passed over, that the answer block was checked,
// and that the operation's own result was.
TEST_P(GoldenReplay, EveryStepAndEveryAnswerHolds) {
  const std::string& name = GetParam();
  // The lines are joined again so that the replay gets a whole text, as it does for the random
  // listings. The tests on changed listings hand it the lines themselves.
  const ReplayReport r = ReplayListing(JoinLines(Golden(name)));
  // Comparing the report's text with an empty one, instead of asking for a flag, makes a failure
  // print the faults themselves.
  EXPECT_EQ(r.Text(), "");
  EXPECT_EQ(r.skipped, 0) << "lines the replay does not know";
  // Counted apart from skipped: that one is for lines of an unknown kind, this one for steps that
  // could not be carried out on the matrix.
  EXPECT_EQ(r.unreplayed, 0);
  EXPECT_GT(r.Checked("answer"), 0);
  for (const auto& [prefix, kinds] : kGoldenAnswers) {
    if (name.rfind(prefix, 0) != 0) continue;
    // One kind is enough, because a listing may reach its result by different ways: a determinant
    // ends in a computed value or in a line about a zero row or column, an inverse in A^-1 or in
    // the conclusion that there is none.
    EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return r.Checked(k) > 0; }))
        << "the result of " << name << " was not checked";
  }
}

// The last argument makes the file name the test's name. GoogleTest allows only letters, digits
// and underscores there, so golden files of these operations have to be named accordingly.
INSTANTIATE_TEST_SUITE_P(Listings, GoldenReplay, testing::ValuesIn(GoldenNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// ---------------------------------------------------------------------------
// Random listings up to 6 x 6

Rational Small(std::mt19937& random, int zeroPercent) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> k(1, 9);
  std::uniform_int_distribution<int> q(2, 7);
  // percent gives 0 to 99, so a zeroPercent of 10 is met by the ten values 0 to 9. This is the one
  // place a zero comes from, as k starts at 1.
  if (percent(random) < zeroPercent) return 0;
  // Half of the hundred values are odd, so both signs are equally likely. The sign is drawn first
  // and the size after it.
  const int v = percent(random) % 2 ? k(random) : -k(random);
  // A quarter of the non-zero entries are drawn as fractions. Some of these are whole all the
  // same, as 6/3 is, so the real share of fractions is a little smaller.
  return percent(random) < 25 ? Rational(v, q(random)) : Rational(v);
}

// Matrices of five families, so that the elimination meets every branch:
// dense, sparse (zero pivots), of low rank (zero rows half way), rows of a
// triangular matrix shuffled (swaps), and a zero first column over repeated
// rows.
Values RandomMatrix(std::mt19937& random, int rows, int columns, int family) {
  // The families below rely on a new Rational being 0: the product adds into these entries, and
  // the triangular family leaves those under the diagonal as they are.
  Values m(static_cast<std::size_t>(rows), std::vector<Rational>(static_cast<std::size_t>(columns)));
  switch (family) {
    case 0:
    case 1:
      // The dense family has about one zero in ten entries, the sparse one more than one in two.
      for (auto& row : m)
        for (Rational& x : row) x = Small(random, family == 0 ? 10 : 55);
      break;
    case 2: {
      // k lies between 1 and the smaller side: for 3 x 5 it is 1, 2 or 3. The product of a rows x
      // k and a k x columns matrix has rank k at most, so a k below the smaller side is certain to
      // leave zero rows after the elimination.
      const int k = 1 + static_cast<int>(random() % static_cast<unsigned>(std::min(rows, columns)));
      // Both factors are dense, so the recursion ends after one level. They are drawn in two
      // statements, which fixes the order in which they use up the random numbers.
      const Values left = RandomMatrix(random, rows, k, 0);
      const Values right = RandomMatrix(random, k, columns, 0);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
          for (int j = 0; j < k; ++j) m[r][c] += left[r][j] * right[j][c];
      break;
    }
    case 3:
      // Entries on the diagonal are seldom zero, those above it more often. With more rows than
      // columns the inner loop does not run for the lower rows: of 6 x 2, four rows stay zero.
      for (int r = 0; r < rows; ++r)
        for (int c = r; c < columns; ++c) m[r][c] = Small(random, c == r ? 5 : 30);
      // Moves whole rows, so the rank stays that of the triangular matrix, but the pivots now have
      // to be looked for in lower rows.
      std::shuffle(m.begin(), m.end(), random);
      break;
    default:
      m = RandomMatrix(random, rows, columns, 0);
      // Rounded up, so 5 rows get a 0 in the first three and a single row gets one too. The
      // doubling below brings a 0 into the last row as well. Up to three rows the whole first
      // column is therefore zero; from four rows on some row in between can still hold a pivot,
      // which takes a swap to bring up.
      for (int r = 0; r < (rows + 1) / 2; ++r) m[r][0] = 0;
      // A single row is left out, since it is both the first and the last and would only be
      // doubled. With two rows or more, the last becomes dependent on the first and the
      // elimination has to turn a row into zeros.
      if (rows > 1)
        for (int c = 0; c < columns; ++c) m[rows - 1][c] = 2 * m[0][c];
      break;
  }
  return m;
}

// The plain product of a and b, computed here in the test and not by the calculator. The columns
// of a must be as many as the rows of b.
Values Times(const Values& a, const Values& b) {
  // at(0) throws for a b without rows, whose number of columns could not be known.
  Values p(a.size(), std::vector<Rational>(b.at(0).size()));
  for (std::size_t r = 0; r < a.size(); ++r)
    for (std::size_t c = 0; c < b[0].size(); ++c)
      for (std::size_t k = 0; k < b.size(); ++k) p[r][c] += a[r][k] * b[k][c];
  return p;
}

// Right-hand sides of a known solution, or now and then not: `columns`
// columns for A's rows.
Values RightSides(std::mt19937& random, const Values& a, int columns, int i) {
  // Every third listing gets right-hand sides drawn without regard to A, which have a solution or
  // not as it happens.
  if (i % 3 == 0) return RandomMatrix(random, static_cast<int>(a.size()), columns, 0);
  // B is made as A times a sparse X, so each column has at least that column of X as a solution,
  // whatever the rank of A.
  Values b = Times(a, RandomMatrix(random, static_cast<int>(a[0].size()), columns, 1));
  // Reached for i = 7, 14 or 28, but not 21, which the first line has already served. Changing one
  // entry leaves a solution when the rows of A are independent and can take it away when they are
  // not, so systems that fail by a single number occur too.
  if (i % 7 == 0) b[0][0] += 1;
  return b;
}

// One operation with what its random listings must show. results is asked of every single listing,
// often of the whole run, so a kind that appears only for some matrices belongs in often and not
// in results.
struct RandomCase {
  // Also the name of the test, so it may hold only letters, digits and underscores.
  const char* name;
  int operation;
  // The result's line kinds, one of which every listing must have had checked.
  std::vector<const char*> results;
  // Kinds of line each met in more than one listing of twenty, so that the
  // random listings go down every branch of the operation.
  std::vector<const char*> often;
  // A listing in `share` of kRandomListings: the expansion writes every
  // minor down to 3 x 3, and an entry of a product or a sum is one line.
  int share = 1;
};

// GoogleTest finds this function by the type of its argument and uses it to show the parameter.
// Without it the struct would be printed as raw bytes.
void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

// The matrices of listing i: A (A|b for a system) and B where the
// operation reads one.
std::pair<Values, Values> RandomInput(std::mt19937& random, int operation, int i) {
  // Three in eight of six rows.
  const int rows = i % 8 < 6 ? 1 + i % 8 : 6;
  // Changes once in eight listings, while rows changes with each, so 48 listings pair every number
  // of rows with every width. For i = 21 there are 6 rows, 3 columns and, by i % 5, the sparse
  // family.
  const int wide = 1 + (i / 8) % 6;
  switch (operation) {
    case core::kRank:
    case core::kTranspose:
      return {RandomMatrix(random, rows, wide, i % 5), {}};
    case core::kSystem: {
      // Counts the column of right-hand sides too: 2 to 6 columns mean 1 to 5 unknowns.
      const int columns = 2 + (i / 8) % 5;
      Values a = RandomMatrix(random, rows, columns - 1, i % 5);
      const Values b = RightSides(random, a, 1, i);
      // The operation reads A|b as one matrix, so b goes in as the last column and no B is
      // returned.
      for (int r = 0; r < rows; ++r) a[r].push_back(b[r][0]);
      return {a, {}};
    }
    case core::kMatrixEquation: {
      // One column of B is A|b; several, each column a system of its own.
      const Values a = RandomMatrix(random, rows, wide, i % 5);
      // The number of columns of B changes only every 48 listings, after all sizes of A have been
      // met, so B with 1, 2 and 3 columns is tried on each size.
      return {a, RightSides(random, a, 1 + (i / 48) % 3, i)};
    }
    case core::kCramer:
    case core::kMatrixMethod: {
      // Both methods need a square A. The families still make some of them singular, and those
      // listings have to end in the conclusion instead of a solution.
      const Values a = RandomMatrix(random, rows, rows, i % 5);
      // Cramer's rule is given one column of right-hand sides, the matrix method one to three.
      return {a, RightSides(random, a, operation == core::kCramer ? 1 : 1 + (i / 8) % 3, i)};
    }
    case core::kExactProduct: {
      // The columns of A and the rows of B must agree, so both take this number. It moves on after
      // 48 listings, when rows and wide have been through all their pairs.
      const int inner = 1 + (i / 48) % 6;
      // The members of a braced list are evaluated from left to right, so A is always drawn before
      // B.
      return {RandomMatrix(random, rows, inner, i % 2), RandomMatrix(random, inner, wide, i % 2)};
    }
    case core::kExactSum:
    case core::kExactDifference:
      // Two separate draws of the same size, as a sum and a difference need.
      return {RandomMatrix(random, rows, wide, i % 2), RandomMatrix(random, rows, wide, i % 2)};
    default:
      // The operations left to this branch by the list of cases, the determinant, the inverse and
      // the expansion, take one square matrix.
      return {RandomMatrix(random, rows, rows, i % 5), {}};
  }
}

// One test for each operation, running all of that operation's listings.
class RandomReplay : public testing::TestWithParam<RandomCase> {};

// Inside the loop the assertions are fatal: the first bad listing ends the test and is printed
// whole, with its number. After the loop the counts are judged with EXPECT, so one run names every
// kind of line that was met too seldom.
TEST_P(RandomReplay, EveryStepAndEveryAnswerHolds) {
  const RandomCase& c = GetParam();
  // Each operation has its own fixed seed, so a failing listing comes back under the same number,
  // however the tests are filtered. The distributions are not laid down by the standard, though,
  // so another standard library may draw other matrices.
  std::mt19937 random(static_cast<unsigned>(40 + c.operation));
  // The choice hangs on the operation's number, so one operation is tried here with one of the two
  // characters only. The test of the eigenvalues changes between them from listing to listing.
  core::Calculator calc(c.operation % 2 ? ',' : '.');
  std::map<std::string, int> met;  // listings in which each kind was checked
  int sixRowsWithSteps = 0;
  int withSwaps = 0;
  const int listings = kRandomListings / c.share;
  for (int i = 0; i < listings; ++i) {
    const auto [a, b] = RandomInput(random, c.operation, i);
    // An empty B yields no cells, so this one call serves operations with one matrix and with two.
    const core::AnswerText answer = lorvena_test::Answer(calc, CellsOf(a), CellsOf(b), c.operation);
    const std::string& listing = answer.Text();
    const ReplayReport r = ReplayListing(listing);
    ASSERT_EQ(r.Text(), "") << "listing " << i << ":\n" << listing;
    // Replaying proves the numbers right and says nothing of the length of the sentences, so that
    // is asked separately, of the answer itself and not of its text.
    ASSERT_EQ(lorvena_test::LongSentences(answer), "") << "listing " << i << ":\n" << listing;
    ASSERT_EQ(r.skipped, 0) << "a line the replay does not know, listing " << i << ":\n" << listing;
    ASSERT_EQ(r.unreplayed, 0) << "a step the replay does not know, listing " << i << ":\n" << listing;
    ASSERT_GT(r.Checked("answer"), 0) << "the answer was not checked, listing " << i << ":\n" << listing;
    // Any one of the kinds will do, since a singular matrix and a regular one end in different
    // lines.
    ASSERT_TRUE(
        std::any_of(c.results.begin(), c.results.end(), [&](const char* k) { return r.Checked(k) > 0; }))
        << "the result was not checked, listing " << i << ":\n"
        << listing;
    // Adds 1 or 0 and not the number of lines, so a listing with forty checked entries counts no
    // more than a listing with one.
    for (const auto& [kind, count] : r.checked) met[kind] += count > 0;
    if (a.size() == 6 && r.Checked("step") > 0) ++sixRowsWithSteps;
    // The blanks are part of the pattern, as swaps are written like "R1 <-> R2". A listing with
    // several swaps counts once.
    if (listing.find(" <-> ") != std::string::npos) ++withSwaps;
  }
  // Strictly more than a twentieth: over 100 of 2000 listings. A kind that never came up, or is
  // misspelt in the case, is added by operator[] with 0 and fails.
  for (const char* kind : c.often) EXPECT_GT(met[kind], listings / 20) << kind;
  // Asked of the operations that work by elimination on the matrix they are given. The transpose
  // and the exact product, sum and difference have no steps that could be counted.
  if (c.operation == core::kDeterminant || c.operation == core::kInverse || c.operation == core::kRank ||
      c.operation == core::kSystem || c.operation == core::kMatrixEquation) {
    // The replay looked at the steps, on six rows and over swaps often.
    EXPECT_GT(met["matrix after steps"], listings / 2);
    // Three listings in eight have six rows, 750 of 2000, and more than 200 must show a checked
    // step. The margin is for matrices that need no step, such as those where a zero row settles
    // the determinant at once.
    EXPECT_GT(sixRowsWithSteps, listings / 10);
    EXPECT_GT(withSwaps, listings / 10);
  }
}

// The fields are the name, the operation, results, often and, where it is not 1, share. The
// expansion with share 4 runs 500 listings and must meet each kind of its often list in more than
// 25 of them. When the replay learns a new kind of line, its name has to be added here to be
// demanded.
INSTANTIATE_TEST_SUITE_P(
    Operations, RandomReplay,
    testing::Values(
        RandomCase{"det", core::kDeterminant, {"det value", "zero line"}, {"det value", "zero line"}},
        RandomCase{"inverse",
                   core::kInverse,
                   {"A^-1", "conclusion"},
                   {"cofactor", "A|E", "A^-1", "conclusion", "zero line", "check"}},
        RandomCase{"rank", core::kRank, {"ranks"}, {"ranks"}},
        RandomCase{"system",
                   core::kSystem,
                   {"ranks"},
                   {"verdict", "solution", "general solution", "X0", "F", "check"}},
        RandomCase{"transpose", core::kTranspose, {"A^T"}, {"A^T"}},
        RandomCase{"matrix_equation",
                   core::kMatrixEquation,
                   {"ranks"},
                   {"verdict", "unknowns", "solution", "X", "check"}},
        RandomCase{"cramer",
                   core::kCramer,
                   {"Cramer", "conclusion"},
                   {"A_k", "Cramer", "conclusion", "matrix after steps", "zero line", "check"}},
        RandomCase{"matrix_method",
                   core::kMatrixMethod,
                   {"X", "conclusion"},
                   {"cofactor", "A|E", "entry", "X", "conclusion", "check"}},
        RandomCase{"expansion",
                   core::kExpansion,
                   {"det value", "zero line"},
                   {"expansion", "minor", "zero line", "det value"},
                   4},
        RandomCase{"exact_product", core::kExactProduct, {"C"}, {"entry"}, 2},
        RandomCase{"exact_sum", core::kExactSum, {"C"}, {"entry"}, 2},
        RandomCase{"exact_difference", core::kExactDifference, {"C"}, {"entry"}, 2}),
    [](const testing::TestParamInfo<RandomCase>& info) { return info.param.name; });

// The eigenvalues' listings of random matrices similar to a block form of
// known eigenvalues: integer ones, often repeated, now and then in a
// Jordan block of 2; a pair a ± √d or a ± √d*i; the roots of λ^3 - λ - 1,
// found approximately. A = E*J*E^-1 for elementary E (a row added k times
// to another, the column the other way), so that every listing's
// eigenvalues are J's.
TEST(RandomReplay, EigenvaluesOfSimilarMatricesHoldAtEveryLine) {
  std::mt19937 random(16);
  std::uniform_int_distribution<int> eigenvalue(-3, 3), k(-2, 2), pick(0, 9), place(0, 5);
  // Used as d in blocks whose eigenvalues are a ± √d. None of them is a square, so 2, 3 and 5 give
  // irrational pairs, and the negative ones give complex pairs.
  const int roots[] = {2, 3, 5, -1, -2};
  std::map<std::string, int> met;  // listings in which each kind was checked
  // 200 listings, or 30 in a slow build. The threshold at the end is then more than 10, or more
  // than 1.
  const int listings = kRandomListings / 10;
  for (int i = 0; i < listings; ++i) {
    core::Calculator calc(i % 2 ? ',' : '.');
    const int n = 1 + i % 6;
    // All zeros to begin with; the loop below fills in the blocks along the diagonal and nothing
    // outside them.
    Values j(static_cast<std::size_t>(n), std::vector<Rational>(static_cast<std::size_t>(n)));
    // True while the block just placed is a single eigenvalue. Only such a one may be repeated by
    // the next: a corner of a pair or of the cubic block is not an eigenvalue.
    bool scalarBefore = false;
    // There is no step in the loop's head, because each branch moves r on by the size of its
    // block: 2, 3 or 1. The conditions on r keep a block from reaching past the last row.
    for (std::size_t r = 0; r < j.size();) {
      const int kind = pick(random);
      if (kind < 2 && r + 1 < j.size()) {
        // One draw for both places. The block (a d; 1 a) has the polynomial (λ - a)^2 - d, so a =
        // 1 and d = -2 give λ^2 - 2*λ + 3 with the roots 1 ± √2*i.
        j[r][r] = j[r + 1][r + 1] = eigenvalue(random);
        // place gives 0 to 5, so % 5 keeps the index within the five values and makes the first of
        // them twice as likely.
        j[r][r + 1] = roots[place(random) % 5];
        j[r + 1][r] = 1;
        r += 2;
        scalarBefore = false;
      } else if ((kind == 2 || (r == 0 && i % 5 == 0)) && r + 2 < j.size()) {
        // The companion matrix of λ^3 - λ - 1.
        j[r + 1][r] = j[r + 2][r + 1] = j[r][r + 2] = j[r + 1][r + 2] = 1;
        r += 3;
        scalarBefore = false;
      } else {
        // A draw below 6 after a single eigenvalue takes that one again. Draws of 0 to 2 come here
        // as well when too few rows are left for the larger blocks.
        const bool repeated = scalarBefore && kind < 6;
        // Both branches must have one type, hence the explicit Rational. A new eigenvalue is drawn
        // only when the old one is not repeated.
        j[r][r] = repeated ? j[r - 1][r - 1] : Rational(eigenvalue(random));
        // The 1 above the diagonal joins the two equal eigenvalues into a Jordan block, which has
        // fewer eigenvectors than the multiplicity. For draws of 4 and 5 it is left out, so that
        // repeated eigenvalues with enough eigenvectors occur too.
        if (repeated && kind < 4) j[r - 1][r] = 1;
        ++r;
        scalarBefore = true;
      }
    }
    // Hides the block form while keeping the eigenvalues. With J = (1 0; 0 3), a = 0, b = 1 and
    // times = 2, the row step gives (1 6; 0 3) and the column step (1 4; 0 3), whose eigenvalues
    // are still 1 and 3. The entries stay whole numbers throughout.
    for (int t = 0; t < n; ++t) {
      const int a = place(random) % n, b = place(random) % n, times = k(random);
      // A row added to itself would be scaled by 1 + times, and the column step would scale by 1 -
      // times, which is not its inverse. For n = 1 this skips every round.
      if (a == b) continue;
      // The whole row step is finished before the column step starts. Mixing the two loops would
      // combine old and new entries, and the result would no longer be similar to J.
      for (int c = 0; c < n; ++c) j[a][c] += times * j[b][c];
      // The roles of a and b change over: the row step adds row b to row a, so its inverse from
      // the right takes column a away from column b.
      for (int r = 0; r < n; ++r) j[r][b] -= times * j[r][a];
    }
    const std::string listing = lorvena_test::Answer(calc, CellsOf(j), {}, core::kEigen).Text();
    const ReplayReport r = ReplayListing(listing);
    ASSERT_EQ(r.Text(), "") << "listing " << i << ":\n" << listing;
    ASSERT_EQ(r.skipped, 0) << "a line the replay does not know, listing " << i << ":\n" << listing;
    ASSERT_EQ(r.unreplayed, 0) << "listing " << i << ":\n" << listing;
    // The two kinds are added because a matrix may have only roots of one sort: all exact, or all
    // approximate when it consists of the cubic block alone.
    ASSERT_GT(r.Checked("root") + r.Checked("approximate root"), 0) << "listing " << i << ":\n" << listing;
    ASSERT_GT(r.Checked("answer"), 0) << "listing " << i << ":\n" << listing;
    for (const auto& [kind, count] : r.checked) met[kind] += count > 0;
  }
  // Every kind of line met often: the random listings go down every branch.
  for (const char* kind : {"A - λE", "computation", "det value", "minor", "cofactor", "expansion", "factor",
                           "Horner", "discriminant", "root", "approximate root", "step", "verdict", "F",
                           "check", "λ*F", "multiplicities", "eigenvectors"})
    EXPECT_GT(met[kind], listings / 20) << kind;
}

// ---------------------------------------------------------------------------
// The replay itself: golden listings made wrong in one line are caught
// there, and lines it does not know leave a correct listing without fault.

struct WrongCase {
  // Becomes the test's name, so it must be unique among the cases and hold only letters, digits
  // and underscores.
  const char* what;
  // The file's name without ".txt", as Golden takes it.
  const char* golden;
  const char* line;         // the first line of the golden with this text (the last one with `last`)...
  const char* replacement;  // ...becomes this one; nullptr: it is dropped
  int faultLine;            // in the listing as changed
  const char* says;         // a piece of the fault's text
  int alsoDropped = 0;      // lines dropped after the changed one
  bool last = false;
};

void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.what; }

// The parameter is one change to one golden listing.
class ReplayFindsFault : public testing::TestWithParam<WrongCase> {};

// Changes the listing as the case says, replays it and looks for the expected fault. That the
// unchanged listing has no fault is shown by GoldenReplay, so a fault found here comes from the
// change.
TEST_P(ReplayFindsFault, AtTheLineThatIsWrong) {
  const WrongCase& c = GetParam();
  Lines lines = Golden(c.golden);
  // The base() of a reverse iterator points one past the element found, hence the - 1. Searching
  // from the end reaches the line in the answer block when the same text also stands among the
  // steps, as "x3 = -1" does in system_unique.
  const auto at = c.last ? std::find(lines.rbegin(), lines.rend(), c.line).base() - 1
                         : std::find(lines.begin(), lines.end(), c.line);
  // The range is tested before *at is read. The assertion also catches a case gone stale, after a
  // golden was regenerated and its line is written differently.
  ASSERT_TRUE(at >= lines.begin() && at < lines.end() && *at == c.line)
      << "no line \"" << c.line << "\" in " << c.golden;
  // Done before the line itself is touched: erasing behind at leaves at valid, while erasing at
  // first would move the lines to be dropped. With alsoDropped = 0 the range is empty and nothing
  // happens.
  lines.erase(at + 1, at + 1 + c.alsoDropped);
  // A null pointer, and not an empty text, means dropping the line, so a case could also put an
  // empty line in its place.
  if (c.replacement)
    *at = c.replacement;
  else
    lines.erase(at);
  const ReplayReport r = ReplayListing(lines);
  // Line and text must belong to the same fault. Further faults are allowed, since one wrong
  // number often makes later lines wrong too.
  const bool found = std::any_of(r.faults.begin(), r.faults.end(), [&](const lorvena_test::ReplayFault& f) {
    return f.line == c.faultLine && f.what.find(c.says) != std::string::npos;
  });
  EXPECT_TRUE(found) << "no fault \"" << c.says << "\" at line " << c.faultLine << "; the faults:\n"
                     << r.Text();
}

// Each case is the name, the golden, the line, its replacement, the line of the fault and a piece
// of its text, then, if needed, the number of lines also dropped and whether to search from the
// end. The lines are compared whole, blanks included, so a change in how a listing is laid out has
// to be carried over here. When a golden gains or loses lines, the line numbers of its cases move
// with it.
INSTANTIATE_TEST_SUITE_P(
    Listings, ReplayFindsFault,
    testing::Values(
        // The steps of an elimination
        WrongCase{"StepSign", "det_4x4_swap", "R3 = R3 - 2*R1", "R3 = R3 + 2*R1", 11, "row 3 is 4 2 1 5"},
        WrongCase{"StepDropped", "det_4x4_swap", "R4 = R4 - R1", nullptr, 11, "row 4 is 1 3 2 0"},
        WrongCase{"SwapDropped", "det_4x4_swap", "R1 <-> R2", nullptr, 8, "row 1 is 0 2 1 3"},
        WrongCase{"StepOnAnotherRow", "det_4x4_swap", "R3 = R3 + R2", "R3 = R3 + R4", 17, "row 3"},
        WrongCase{"GaussJordanFactor", "inverse_4x4", "R4 = R4 + 4*R3", "R4 = R4 + 3*R3", 31, "row 4"},
        WrongCase{"GaussJordanScale", "inverse_4x4", "R3 = -1/4*R3", "R3 = 1/4*R3", 30, "row 3"},
        WrongCase{"MatrixAfterStepsDropped", "system_none", "R2 = R2 - 2*R1", "R2 = R2 - 2*R1", 4,
                  "no matrix written after these steps", 2},
        // A determinant's computation
        WrongCase{"ProductFactorDropped", "det_4x4_swap", "det A = (-1)^1 * 1*2*2*(-5)",
                  "det A = (-1)^1 * 1*2*2", 24, "3 factors for a diagonal of 4"},
        WrongCase{"ProductFactorWrong", "det_4x4_swap", "det A = (-1)^1 * 1*2*2*(-5)",
                  "det A = (-1)^1 * 1*2*2*5", 24, "factor 4 is 5, the diagonal has -5"},
        WrongCase{"ProductSwapCount", "det_4x4_swap", "det A = (-1)^1 * 1*2*2*(-5)",
                  "det A = (-1)^2 * 1*2*2*(-5)", 24, "(-1)^2 after 1 swaps"},
        WrongCase{"ProductFactorUnbracketed", "det_4x4_swap", "det A = (-1)^1 * 1*2*2*(-5)",
                  "det A = (-1)^1 * 1*2*2*-5", 24, "not written as a factor"},
        WrongCase{"ValueAfterProduct", "det_4x4_swap", "      = 20", "      = -20", 25, "det A is 20"},
        WrongCase{"FormulaTermSign", "det_3x3",
                  "det A = 2*3*(-2) + (-1)*1*4 + (1/2)*(1/3)*0 - (1/2)*3*4 - 2*1*0 - (-1)*(1/3)*(-2)",
                  "det A = 2*3*(-2) - (-1)*1*4 + (1/2)*(1/3)*0 - (1/2)*3*4 - 2*1*0 - (-1)*(1/3)*(-2)", 5,
                  "product 2 is no term"},
        WrongCase{"FormulaTermTwice", "det_2x2", "det A = 1*4 - 2*3", "det A = 1*4 + 1*4", 4,
                  "written twice"},
        WrongCase{"FormulaValue", "det_3x3", "      = (-12) + (-4) + 0 - 6 - 0 - 2/3",
                  "      = 12 + (-4) + 0 - 6 - 0 - 2/3", 6, "value 1 is -12"},
        WrongCase{"FormulaValueSign", "det_2x2", "      = 4 - 6", "      = 4 + 6", 5, "value 2 is -6"},
        WrongCase{"FormulaValueBracketed", "det_3x3", "      = (-12) + (-4) + 0 - 6 - 0 - 2/3",
                  "      = (-12) + (-4) + 0 - 6 - 0 - (2/3)", 6, "value 6 not written as a term"},
        WrongCase{"FormulaValuesDropped", "det_2x2", "      = 4 - 6", nullptr, 4,
                  "no line of the products' values"},
        WrongCase{"NotGoingOnUnderItsEquals", "det_2x2", "      = -2", "     = -2", 4,
                  "never comes to its value"},
        WrongCase{"DecimalLastDigit", "det_3x3", "      = -68/3 ~ -22,6666666666667",
                  "      = -68/3 ~ -22,6666666666666", 7, "the decimal"},
        WrongCase{"DecimalMissing", "det_1x1", "det A = -7/3 ~ -2,33333333333333", "det A = -7/3", 3,
                  "no decimal after a fraction"},
        WrongCase{"ZeroRow", "det_4x4_zero_row", "Строка 2 состоит из нулей: det A = 0.",
                  "Строка 3 состоит из нулей: det A = 0.", 6, "expected \"Строка 2"},
        WrongCase{"ZeroColumnIsNone", "det_4x4_zero_column", "7  8  1  0", "7  8  1  1", 6,
                  "neither a zero row nor a zero column"},
        WrongCase{"NoPivot", "det_4x4_no_pivot", "В столбце 2 нет ведущего элемента: det A = 0.",
                  "В столбце 3 нет ведущего элемента: det A = 0.", 13, "expected \"В столбце 2"},
        // The inverse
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
        WrongCase{"AugmentedIdentity", "inverse_4x4", "1  0  1  2  |  0  1  0  0",
                  "1  0  1  2  |  1  1  0  0", 8, "A|E: row 2"},
        WrongCase{"SingularNotZero", "inverse_3x3_singular", "      = 0", "      = 1", 7, "det A is 0"},
        WrongCase{"GaussJordanZeroRow", "inverse_4x4_singular",
                  "Строка 4 левой части стала нулевой: det A = 0.",
                  "Строка 4 левой части состоит из нулей: det A = 0.", 31, "стала нулевой"},
        WrongCase{"InverseOfSingular", "inverse_4x4_no_pivot",
                  "В столбце 2 нет ведущего элемента: det A = 0.", nullptr, 17,
                  "before any step found det A"},
        // Ranks and systems
        WrongCase{"Rank", "rank_3x4", "rang A = 2", "rang A = 3", 14, "rang A is 2"},
        WrongCase{"RankOfAb", "system_none", "rang A = 1, rang A|b = 2", "rang A = 1, rang A|b = 1", 7,
                  "rang A|b is 2"},
        WrongCase{"Verdict", "system_unique",
                  "rang A = rang A|b = 3: система совместна, решение единственное.",
                  "rang A < rang A|b: система несовместна.", 15, "written"},
        WrongCase{"BasicAndFree", "system_two_parameters", "базисные неизвестные: x1, x3; свободные: x2, x4",
                  "базисные неизвестные: x1, x2; свободные: x3, x4", 16, "written"},
        WrongCase{"SolutionValue", "system_unique", "x2 = 3", "x2 = 4", 31, "does not satisfy"},
        WrongCase{"SolutionTerm", "system_two_parameters", "x3 = -1 + 1/2*x4", "x3 = -1 - 1/2*x4", 22,
                  "does not satisfy"},
        WrongCase{"SolutionDropped", "system_unique", "x3 = -1", nullptr, 31, "2 solution lines for rank 3"},
        WrongCase{"SolutionDecimal", "system_unique_fractions", "x1 = -1/5 ~ -0,2", "x1 = -1/5 ~ -0,3", 16,
                  "the decimal"},
        WrongCase{"GeneralSolution", "system_two_parameters", "X = X0 + x2*F1 + x4*F2", "X = X0 + x2*F1", 24,
                  "written"},
        WrongCase{"ParticularSolution", "system_two_parameters", " 2", " 3", 26, "X0 does not satisfy"},
        WrongCase{"FundamentalSolution", "system_two_parameters", "-1/2", "-1/3", 36,
                  "F2 does not satisfy equation 1 of the homogeneous"},
        WrongCase{"FreeUnknownOfF", "system_last_free", "1", "2", 13, "the free unknown x2 is 2"},
        // A homogeneous system: said so, its fundamental system and X = c1*F1 + ..., no X0.
        WrongCase{"HomogeneousWithRightSides", "system_homogeneous_family", " 2   4   0   1  |  0",
                  " 2   4   0   1  |  1", 5, "said homogeneous whose right-hand sides are not all 0"},
        WrongCase{"HomogeneousNotSaid", "system_homogeneous_family", "Система однородная.", nullptr, 1,
                  "a homogeneous system not said to be one"},
        WrongCase{"HomogeneousGeneralSolution", "system_homogeneous_family", "X = c1*F1 + c2*F2", "X = c1*F1",
                  36, "written"},
        WrongCase{"HomogeneousWithX0", "system_homogeneous_family", "X = c1*F1 + c2*F2",
                  "X = X0 + x2*F1 + x4*F2", 36, "X0 = 0 in the general solution of a homogeneous system"},
        WrongCase{"HomogeneousFundamentalVector", "system_homogeneous_family", "-1/2", "-1/3", 32,
                  "F2 does not satisfy equation 1 of the homogeneous"},
        WrongCase{"AnswerFundamentalSystem", "system_homogeneous_family",
                  "Фундаментальная система решений: F1, F2", "Фундаментальная система решений: F1", 50,
                  "written"},
        WrongCase{"AnswerFundamentalDropped", "system_homogeneous_family",
                  "Фундаментальная система решений: F1, F2", nullptr, 50,
                  "the general solution before the fundamental system is named"},
        WrongCase{"Transpose", "transpose_2x3", "  1  1/2", "1/2    1", 5, "A^T: row 1 is 1 1/2"},
        // A*X = B, column by column
        WrongCase{"EquationColumnRanks", "equation_two_columns", "Столбец 2: rang A = 2, rang A|b2 = 2",
                  "Столбец 2: rang A = 2, rang A|b2 = 3", 16, "written"},
        WrongCase{"EquationVerdict", "equation_a_family_and_none", "rang A < rang A|b2: система несовместна.",
                  "rang A < rang A|b1: система несовместна.", 22, "written"},
        WrongCase{"EquationSolution", "equation_a_family_and_none", "x21 = 3 - 2*x31", "x21 = 3 - x31", 19,
                  "does not satisfy"},
        WrongCase{"EquationUnknownOfAnotherColumn", "equation_a_family_and_none", "x21 = 3 - 2*x31",
                  "x2 = 3 - 2*x3", 20, "not named as an entry of column 1 of X"},
        WrongCase{"EquationX", "equation_two_columns", "1   7/10", "1   3/10", 21, "X: row 1 is 1 7/10"},
        WrongCase{"EquationZeroColumnNotSaid", "equation_zero_column", "Система однородная.", nullptr, 51,
                  "column 1 of B is 0 and not said homogeneous"},
        WrongCase{"EquationNonZeroColumnSaid", "equation_zero_column", "x12 = 3 - 2*x22",
                  "Система однородная.", 15, "a column of B said homogeneous that is not 0", 0},
        // A*X = B whose columns have families: X of the free entries, X0, F1, ... and their check.
        WrongCase{"EquationXEntry", "equation_family", "3 - 2*x21  1 - 2*x22", "3 - 2*x21  1 - x22", 16,
                  "not what the steps solved x12 as"},
        WrongCase{"EquationXFreeEntry", "equation_family", "      x21        x22", "      x22        x22", 17,
                  "column 1: the free entry is not itself"},
        WrongCase{"EquationXLaidOut", "equation_family", "      x21        x22", "x21        x22", 17,
                  "not laid out as a matrix"},
        WrongCase{"EquationGeneralSolution", "equation_family", "X = X0 + x21*F1 + x22*F2", "X = X0 + x21*F1",
                  18, "written"},
        WrongCase{"EquationX0", "equation_family", "3  1", "3  2", 20, "X0: row 1 is 3 1"},
        WrongCase{"EquationF", "equation_family", "-2  0", "-1  0", 23, "F1: row 1 is -2 0"},
        WrongCase{"EquationFUnchecked", "equation_family", "F2, однородное уравнение:", nullptr, 28,
                  "not X0 and every F checked", 5},
        WrongCase{"EquationFCheckedForB", "equation_family", "A*F1 = O", "A*F1 = B", 35,
                  "the check of this part ends before its last entry or its equality"},
        WrongCase{"EquationHomogeneousWithX0", "equation_homogeneous", "X = x31*F1 + x32*F2",
                  "X = X0 + x31*F1 + x32*F2", 32, "written"},
        WrongCase{"EquationAnswerX", "equation_family", "3 - 2*x21  1 - 2*x22", "3 - 2*x21  1 - x22", 49,
                  "not what the steps solved x12 as", 0, true},
        WrongCase{"EquationAnswerFree", "equation_family", "x21, x22 — свободные неизвестные, любые числа",
                  "x21 — свободная неизвестная, любое число", 51, "written"},
        WrongCase{"EquationAnswerXDropped", "equation_family", "X =", nullptr, 47,
                  "the answer names not X and its free entries", 3, true},
        WrongCase{"EquationFamilyOfNone", "equation_none", "Ответ: уравнение A*X = B решений не имеет",
                  "Ответ: бесконечно много решений", 13, "not what the ranks of the columns say"},
        // A*X = B with a column that has no solution: the equation has none.
        WrongCase{"EquationNoSolutionColumn", "equation_none", "система A|b2 несовместна",
                  "система A|b1 несовместна", 14, "not the next column of B with no solution"},
        WrongCase{"EquationNoSolutionColumnDropped", "equation_none", "система A|b2 несовместна", nullptr, 13,
                  "column 2 of B has no solution and is not named"},
        WrongCase{"EquationNoSolutionOfSolvable", "equation_family", "Ответ: бесконечно много решений",
                  "Ответ: уравнение A*X = B решений не имеет", 47, "every one has one"},
        WrongCase{"EquationByColumnsWithNone", "equation_none", "Ответ: уравнение A*X = B решений не имеет",
                  "Ответ: по столбцам B", 13, "a column has no solution"},
        // Cramer's rule
        WrongCase{"CramerColumn", "cramer_3x3", "2  3   1", "2  4   1", 23, "A_k: row 2 is 2 3 1"},
        WrongCase{"CramerDeterminant", "cramer_3x3", "        = 14", "        = 15", 27, "det A_2 is 14"},
        WrongCase{"CramerUnknown", "cramer_3x3", "x2 = det A_2 / det A = 14/7 = 2",
                  "x2 = det A_2 / det A = 14/7 = 3", 28, "written"},
        WrongCase{"CramerSingular", "cramer_singular", "      = 0", "      = 1", 9, "det A is 0"},
        WrongCase{"CramerWithoutAk", "cramer_4x4", "В столбце 4 нет ведущего элемента: det A_4 = 0.", nullptr,
                  127, "before det A_4"},
        // The expansion
        WrongCase{"ExpansionLine", "expansion_3x3_row",
                  "Разложение det A по строке 3: в ней больше всего нулей (1).",
                  "Разложение det A по строке 1: нулей в A нет.", 5,
                  "expected \"Разложение det A по строке 3"},
        WrongCase{"ExpansionZerosUnnamed", "expansion_3x3_row",
                  "Элемент при A32 равен нулю: это слагаемое пропускаем.", nullptr, 20,
                  "no line naming the zero entries"},
        WrongCase{"ExpansionMinorMatrix", "expansion_3x3_row", "-1  1/2", "-1  1/3", 8,
                  "minor: row 1 is -1 1/2"},
        WrongCase{"ExpansionMinorValue", "expansion_3x3_row", "    = -5/2", "    = -3/2", 12, "M31 is -5/2"},
        WrongCase{"ExpansionCofactorSign", "expansion_3x3_row", "A31 = (-1)^(3+1)*(-5/2) = -5/2",
                  "A31 = (-1)^(3+1)*(-5/2) = 5/2", 13, "A31 is -5/2"},
        WrongCase{"ExpansionProducts", "expansion_3x3_row", "      = 4*(-5/2) + (-2)*(19/3)",
                  "      = 4*(-5/2) + 2*(19/3)", 22, "the products of the non-zero entries"},
        WrongCase{"ExpansionCofactorOfMinor", "expansion_5x5", "A22(M11) = (-1)^(2+2)*1 = 1",
                  "A22(M11) = (-1)^(2+2)*1 = -1", 23, "A22(M11) is 1"},
        WrongCase{"ExpansionMinorOfMinor", "expansion_5x5", "M23(M11) =", "M24(M11) =", 26,
                  "minor: row 2 is 1 1 0"},
        // The zero entries of a minor's minor over two lines, one name lost;
        // written in one line past 80 characters.
        WrongCase{"ExpansionZerosOverLines", "expansion_6x6",
                  "Элементы при A12(M11(M11)), A13(M11(M11)), A14(M11(M11))",
                  "Элементы при A12(M11(M11)), A14(M11(M11))", 25,
                  "expected \"Элементы при A12(M11(M11)), A13(M11(M11)), A14(M11(M11)) равны"},
        WrongCase{"ExpansionZerosPast80", "expansion_6x6",
                  "Элементы при A12(M11), A13(M11), A14(M11), A15(M11)",
                  "Элементы при A12(M11), A13(M11), A14(M11), A15(M11) равны нулю: эти слагаемые пропускаем.",
                  17, "past 80 characters", 1},
        // Entries of X = A^-1*B and of exact products, sums and differences
        WrongCase{"MatrixMethodEntry", "matrix_method_3x3", "x2 = (3/7)*6 + (-2/7)*3 + (1/7)*2 = 2",
                  "x2 = (3/7)*6 + (-2/7)*3 + (1/7)*2 = 3", 32, "written"},
        WrongCase{"MatrixMethodX", "matrix_method_two_columns", "1  -1", "1  -2", 28, "X: row 2 is 1 -1"},
        WrongCase{"ProductEntry", "exact_product_2x3_3x2", "c21 = 4*2 + (1/5)*(-1/3) + (-3/10)*1 = 229/30",
                  "c21 = 4*2 + (1/5)*(-1/3) + (-3/10)*1 = 229/31", 10, "written"},
        WrongCase{"DifferenceEntry", "exact_difference", "c12 = (-1) - 1 = -2", "c12 = (-1) + 1 = 0", 8,
                  "written"},
        WrongCase{"SumMatrix", "exact_sum", "1/2  7/3", "1/2  8/3", 13, "C: row 2 is 1/2 7/3"},
        // The check
        WrongCase{"CheckEntry", "inverse_3x3", "c12 = 2*(1/6) + 0*(1/2) + 1*(-1/3) = 0",
                  "c12 = 2*(1/6) + 0*(1/2) + 1*(-1/3) = 1", 28, "written"},
        WrongCase{"CheckEntryDropped", "inverse_2x2", "c21 = 3*(-2) + 4*(3/2) = 0", nullptr, 21,
                  "expected \"c21 = "},
        WrongCase{"CheckSaysFailed", "inverse_2x2", "A*A^-1 = E",
                  "Проверка не сошлась: неверно, что A*A^-1 = E.", 23, "says its check failed"},
        WrongCase{"CheckUnsaid", "inverse_2x2", "A*A^-1 = E", nullptr, 18,
                  "no line saying what the check found"},
        WrongCase{"Substitution", "cramer_3x3", "2*1 + (-1)*2 + 1*3 = 3", "2*1 + (-1)*2 + 1*3 = 4", 39,
                  "written"},
        WrongCase{"SubstitutionDropped", "cramer_3x3", "1*1 + 2*2 + (-1)*3 = 2", nullptr, 37,
                  "equations from 3 on are not checked"},
        WrongCase{"SubstitutionOfF", "system_two_parameters", "F2, однородная система:", nullptr, 40,
                  "not X0 and every F checked", 3},
        WrongCase{"CheckDropped", "system_unique_fractions", "Проверка:", nullptr, 20,
                  "no check of what the steps found", 2},
        // The answer block
        WrongCase{"AnswerDet", "det_2x2", "Ответ: det A = -2", "Ответ: det A = 2", 7, "det A is -2"},
        WrongCase{"AnswerRank", "rank_3x4", "Ответ: rang A = 2", "Ответ: rang A = 3", 16, "rang A is 2"},
        WrongCase{"AnswerInverse", "inverse_2x2", "3/2  -1/2", "3/2   1/2", 26, "answer: row 2 is 3/2 -1/2",
                  0, true},
        WrongCase{"AnswerUnknown", "cramer_3x3", "x2 = 2", "x2 = 3", 43, "not what the steps found"},
        WrongCase{"AnswerUnknownDropped", "system_unique", "x3 = -1", nullptr, 38,
                  "the answer ends before x3", 0, true},
        WrongCase{"AnswerFamilyLine", "system_two_parameters", "x3 = -1 + 1/2*x4", "x3 = -1 + x4", 55,
                  "not the steps' solution line 2", 0, true},
        WrongCase{"AnswerFree", "system_two_parameters", "x2, x4 — свободные неизвестные, любые числа",
                  "x2 — свободная неизвестная, любое число", 56, "written"},
        WrongCase{"AnswerOfNoSolution", "system_none", "Ответ: решений нет.", "Ответ: единственное решение",
                  9, "not what the ranks say"},
        WrongCase{"AnswerDropped", "det_2x2", "Ответ: det A = -2", nullptr, 6, "no answer block"},
        WrongCase{"AnswerTwice", "transpose_2x3", "A^T =", "Ответ: A^T =", 8, "a second answer block"},
        // The eigenvalues' listing: A - λE, its determinant, the roots, the
        // systems, the vectors and their checks, the answer
        WrongCase{"EigenDiagonal", "eigen_3x3_distinct", "2 - λ      0       0", "-λ + 2      0       0", 6,
                  "A - λE is not A with λ taken from its diagonal"},
        WrongCase{"EigenLayout", "eigen_3x3_distinct", "    1  3 - λ       0", "   1  3 - λ       0", 7,
                  "not laid out as a matrix"},
        WrongCase{"EigenFormulaFactor", "eigen_3x3_distinct",
                  "det(A - λE) = (2 - λ)*(3 - λ)*(-1 - λ) + 0*0*0 + 0*1*1 - 0*(3 - λ)*0 - (2 - λ)*0*1 - "
                  "0*1*(-1 - λ)",
                  "det(A - λE) = (2 - λ)*(3 - λ)*(-1 - λ) + 0*0*0 + 1*0*1 - 0*(3 - λ)*0 - (2 - λ)*0*1 - "
                  "0*1*(-1 - λ)",
                  9, "not the products of the formula"},
        WrongCase{"EigenDeterminant", "eigen_2x2_complex", "            = λ^2 - 2*λ + 3",
                  "            = λ^2 - 2*λ + 4", 9, "this line gives λ^2 - 2*λ + 4"},
        WrongCase{"EigenCofactor", "eigen_4x4_cubic", "A11 = (-1)^(1+1)*(-λ^3 + λ + 1) = -λ^3 + λ + 1",
                  "A11 = (-1)^(1+1)*(-λ^3 + λ + 1) = λ^3 - λ - 1", 20, "expected \"A11 = (-1)^(1+1)"},
        WrongCase{"EigenHornerRow", "eigen_3x3_distinct", "1  -5  6  |  0", "1  -5  7  |  0", 16,
                  "Horner's row"},
        WrongCase{"EigenMultiplicity", "eigen_3x3_repeated_one_vector", "λ1 = 2 (кратность 2)",
                  "λ1 = 2 (кратность 1)", 20, "expected \"λ1 = 2 (кратность 2)\""},
        WrongCase{"EigenComplexRoot", "eigen_2x2_complex", "λ1,2 = 1 ± √2*i (кратность 1)",
                  "λ1,2 = 1 ± √3*i (кратность 1)", 14, "expected \"λ1,2 = 1 ± √2*i (кратность 1)\""},
        WrongCase{"EigenApproximateRoot", "eigen_4x4_cubic", "λ2 ≈ 1,32472 (кратность 1)",
                  "λ2 ≈ 1,32572 (кратность 1)", 32, "no root of λ^3 - λ - 1"},
        WrongCase{"EigenSystemStep", "eigen_3x3_distinct", "R3 = R3 - 1/4*R2", "R3 = R3 - 1/2*R2", 39,
                  "in the system M|0: after the steps of line 36: row 3 is 0 -1 0 0"},
        WrongCase{"EigenVectorEntry", "eigen_3x3_distinct", " 3", " 4", 90,
                  "F2 is not a vector of the fundamental system"},
        WrongCase{"EigenSurdVector", "eigen_2x2_irrational", "F2 = (1/2 - 1/2*√5; 1)^T",
                  "F2 = (1/2 + 1/2*√5; 1)^T", 25, "F2 is not an eigenvector of λ2"},
        WrongCase{"EigenSurdCheck", "eigen_2x2_irrational", "c21 = 1*(1/2 + 1/2*√5) + 0*1 = 1/2 + 1/2*√5",
                  "c21 = 1*(1/2 + 1/2*√5) + 0*1 = 1/2 + √5", 20, "expected"},
        // A complex pair has no real vectors: a geometric multiplicity for
        // it, exact or approximate, is refused
        WrongCase{"EigenPairGeometric", "eigen_2x2_complex",
                  "Ответ: λ1,2 = 1 ± √2*i: кратность 1, действительных векторов нет",
                  "Ответ: λ1,2 = 1 ± √2*i: алгебраическая кратность 1, геометрическая 0", 16, "expected"},
        WrongCase{"EigenApproximatePairGeometric", "eigen_4x4_cubic",
                  "λ3,4 ≈ -0,662359 ± 0,56228*i: кратность 1, действительных векторов нет",
                  "λ3,4 ≈ -0,662359 ± 0,56228*i: алгебраическая кратность 1, геометрическая 1", 99,
                  "expected"},
        WrongCase{"EigenVerdict", "eigen_3x3_repeated_one_vector",
                  "матрица не диагонализируема: у λ1 собственных векторов меньше, чем кратность",
                  "матрица диагонализируема", 83, "expected"},
        // How numbers and matrices are written
        WrongCase{"Layout", "det_2x2", "1  2", "1 2", 2, "not laid out as a matrix"},
        WrongCase{"NotReduced", "inverse_2x2", "3/2  -1/2", "6/4  -1/2", 17,
                  "not written as the listing writes"}),
    [](const testing::TestParamInfo<WrongCase>& info) { return info.param.what; });

// The sentence naming the zero entries stays within 80 characters at the
// largest size: of a matrix with zeros right of its diagonal, whose minors
// of minors have the longest names, it goes over two lines where it must
// (a 5 × 5 minor's four, a 4 × 4 minor's minor's three) and stays in one
// where it fits (a 6 × 6's five, a 5 × 5's minor's three), the expansion's
// listing replayed over them.
TEST(RandomReplay, ZeroEntriesOfDeepMinorsAreNamedWithinEightyCharacters) {
  struct Case {
    int operation;
    int rows;
    int overTwoLines;  // sentences on the zero entries so written
  };
  // For 6 rows the minor's four names make 13 + 38 = 51 characters, and with a blank and the 37 of
  // the ending 89, which is too long; the three of the minor's minor make 94. Those are the two
  // sentences over two lines. The five short names of the matrix itself come to 74 and fit. For 5
  // rows the longest sentence has 79, so none is broken.
  const Case cases[] = {
      {core::kExpansion, 6, 2}, {core::kExpansion, 5, 0}, {core::kEigen, 6, 2}, {core::kEigen, 5, 0}};
  // The end of the sentence as a whole line. Its presence tells a sentence written in one line
  // from a broken one.
  constexpr const char* kEnd = "равны нулю: эти слагаемые пропускаем.";
  for (const Case& c : cases) {
    Values a(static_cast<std::size_t>(c.rows), std::vector<Rational>(static_cast<std::size_t>(c.rows)));
    // k stops at r, so the entries right of the diagonal stay 0. The others are a remainder of 5
    // plus 1, between 1 and 5 and thus never 0; for r = 2, k = 1 it is 17 % 5 + 1 = 3. This fixes
    // exactly which entries the sentences have to name.
    for (int r = 0; r < c.rows; ++r)
      for (int k = 0; k <= r; ++k) a[r][k] = (r * 7 + k * 3) % 5 + 1;
    core::Calculator calc(',');
    const core::AnswerText answer = lorvena_test::Answer(calc, CellsOf(a), {}, c.operation);
    const Lines lines = SplitLines(answer.Text());
    SCOPED_TRACE(testing::Message() << c.rows << " × " << c.rows << ", operation " << c.operation << "\n"
                                    << answer.Text());
    EXPECT_EQ(lorvena_test::LongSentences(answer), "");
    int overTwoLines = 0, inOne = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The plural form only. A single zero entry has a sentence beginning with "Элемент при",
      // which is too short to need a second line and is not counted.
      if (lines[i].rfind("Элементы при ", 0) != 0) continue;
      if (lines[i].find(kEnd) != std::string::npos) {
        ++inOne;
        continue;
      }
      ++overTwoLines;
      // Fatal, because the next line reads lines[i + 1], which does not exist if the listing ends
      // here.
      ASSERT_LT(i + 1, lines.size());
      // The second line must be the ending and nothing more, so the names may not run over into
      // it.
      EXPECT_EQ(lines[i + 1], kEnd);
      // Too long for one line, each of the two within 80 characters.
      EXPECT_GT(core::Width(lines[i] + " " + kEnd), 80u);
      // The second line needs no such check, as it has just been found equal to kEnd, which is 37
      // characters long.
      EXPECT_LE(core::Width(lines[i]), 80u);
    }
    EXPECT_EQ(overTwoLines, c.overTwoLines);
    // Without this, a listing that broke every sentence, or wrote none in one line, could still
    // have the right number of broken ones.
    EXPECT_GT(inOne, 0);
    // For the eigenvalues only the lengths and the breaks are looked at; the replay that follows
    // is for the expansion's listing.
    if (c.operation != core::kExpansion) continue;
    const ReplayReport r = ReplayListing(answer.Text());
    EXPECT_EQ(r.Text(), "");
    EXPECT_EQ(r.skipped, 0);
    // Makes sure the replay got past the broken sentences to a determinant and did not merely find
    // nothing to object to.
    EXPECT_GT(r.Checked("det value"), 0);
  }
}

// Every line of every golden listing counts: without it, or with it
// written twice, the listing gets a fault. Save where the one step is
// dropped from a system or an equation of two rows: A|b's (A|B's) rows and
// the matrix after the step that is gone read as one matrix, and what is
// left is the correct listing of four equations.
TEST(ReplayFindsFault, WhereverALineIsDroppedOrWrittenTwice) {
  // Two replays for every line of every golden listing, so the time grows with the square of a
  // listing's length. All lines are tried and failures are not fatal, so one run shows every line
  // the replay would not miss.
  for (const std::string& name : GoldenNames()) {
    const Lines golden = Golden(name);
    for (std::size_t i = 0; i < golden.size(); ++i) {
      // Iterator offsets are signed, so the index is converted once for both the erase and the
      // insert.
      const auto at = static_cast<std::ptrdiff_t>(i);
      Lines dropped = golden;
      dropped.erase(dropped.begin() + at);
      const std::set<std::string> oneStepOfTwoRows{"system_none", "equation_none", "equation_family",
                                                   "equation_zero_column"};
      if (!oneStepOfTwoRows.count(name) || i != 3) {
        // Any fault will do, wherever it is reported. The exact place and wording are the business
        // of the cases of WrongCase.
        EXPECT_FALSE(ReplayListing(dropped).faults.empty())
            << name << " without line " << i + 1 << ": " << golden[i];
      }
      Lines twice = golden;
      twice.insert(twice.begin() + at, golden[i]);
      // There is no exception here: a step written twice is carried out twice, and the matrix
      // after it no longer agrees.
      EXPECT_FALSE(ReplayListing(twice).faults.empty())
          << name << " with line " << i + 1 << " twice: " << golden[i];
    }
  }
}

// Correct listings with lines of kinds the replay does not know: it skips
// them, still checks what it knows, and finds no fault.
TEST(ReplayTolerates, LinesItDoesNotKnow) {
  struct Case {
    // Shown with a failure, as all the cases run within one test.
    const char* what;
    const char* golden;
    const char* after;  // inserted after the first line of this text; "": at the end
    Lines inserted;
    // The kind of line that must still have been checked with the strange line in place, chosen to
    // match where that line was put.
    const char* stillChecked;
  };
  const Case cases[] = {
      {"a remark between a step and its matrix",
       "det_4x4_swap",
       "R4 = R4 - R1",
       {"Под ведущим элементом первого столбца нули."},
       "matrix after steps"},
      {"a remark after a value",
       "inverse_3x3_singular",
       "      = 0",
       {"Значит, A вырожденная."},
       "conclusion"},
      {"a remark in the check",
       "inverse_2x2",
       "c12 = 1*1 + 2*(-1/2) = 0",
       {"Первая строка сошлась."},
       "check"},
      {"a remark in the answer block", "system_unique", "", {"Решение проверено."}, "answer"},
      // The matrix after it is not compared, the steps after that are.
      {"a step of another kind", "rank_3x4", "R3 = R3 - 3*R1", {"C2 <-> C4"}, "matrix after steps"},
  };
  for (const Case& c : cases) {
    Lines lines = Golden(c.golden);
    // One past the line found, so that the insertion comes after it. The text has to be a line of
    // the golden, blanks included.
    auto at = c.after[0] ? std::find(lines.begin(), lines.end(), c.after) + 1 : lines.end();
    lines.insert(at, c.inserted.begin(), c.inserted.end());
    const ReplayReport r = ReplayListing(lines);
    EXPECT_EQ(r.Text(), "") << c.what;
    // Proves that the inserted line really is unknown to the replay. If it ever learns such a
    // line, the case tests nothing and needs another.
    EXPECT_GT(r.skipped, 0) << c.what;
    // Shows that the strange line did not make the replay give up on the part of the listing it
    // stands in.
    EXPECT_GT(r.Checked(c.stillChecked), 0) << c.what;
  }
  // The listing of another operation: nothing known in it, nothing wrong.
  core::Calculator calc(',');
  // Made by the calculator on the spot and not read from a golden. The operation is kProduct, not
  // kExactProduct, whose listings the replay does know.
  const std::string product =
      lorvena_test::Listing(calc, {{"1", "2"}, {"3", "4"}}, {{"5", "6"}, {"7", "8"}}, core::kProduct);
  EXPECT_EQ(ReplayListing(product).Text(), "");
}

}  // namespace
