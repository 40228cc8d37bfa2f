// The golden listings of every exact operation, one file per case in
// tests/golden (CR LF lines), compared byte for byte; and the same
// solutions written as LaTeX, each compiled by pdflatex in the smallest
// document that the README gives.
//
// A golden file is written from the program itself when the test runs with
// LORVENA_WRITE_GOLDEN set: after a deliberate change of a listing, or for a
// new row of the table below (its file is made then),
//   LORVENA_WRITE_GOLDEN=1 ctest --test-dir build/test -R 'Golden\.ListingIsWrittenExactly/det_4x4_swap'
// (all of them: -R 'Golden\.ListingIsWrittenExactly'), or the same filter as
// --gtest_filter='Listings/Golden.*/det_4x4_swap' of core_tests. A file so
// written says only what the code writes today, so it is checked before it
// is committed: read through by hand, line by line against a computation of
// one's own (git diff tests/golden), and replayed step by step by
// ReplayTest.cpp's GoldenReplay, which reads every file of the folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef LORVENA_PDFLATEX
#include <unistd.h>
#endif

#include "Calculator.h"
#include "ExactTestKit.h"
#include "Operations.h"
#include "Solution.h"
#include "SolutionLatex.h"

using lorvena_test::Cells;
using lorvena_test::ReadFile;

namespace {

constexpr int kDet = core::kDeterminant, kInverse = core::kInverse, kTranspose = core::kTranspose,
              kRank = core::kRank, kSystem = core::kSystem, kEquation = core::kMatrixEquation,
              kCramer = core::kCramer, kMatrixMethod = core::kMatrixMethod, kExpansion = core::kExpansion,
              kExactProduct = core::kExactProduct, kExactSum = core::kExactSum,
              kExactDifference = core::kExactDifference, kStep = core::kStepCheck, kEigen = core::kEigen;

struct GoldenCase {
  const char* name;
  int operation;
  Cells a;
  Cells b = {};            // read by the operations on both matrices
  const char* typed = "";  // an expression typed into the selector, operation -1
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Well-formed UTF-8 (shortest forms, no surrogates) with no control
// character but the CR LF between lines.
bool IsPlainUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 && byte != '\r' && byte != '\n') return false;
      if (byte == 0x7f) return false;
      ++i;
      continue;
    }
    const int length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
    if (length == 0 || byte > 0xf4 || i + static_cast<std::size_t>(length) > text.size()) return false;
    std::uint32_t code = byte & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xc0) != 0x80) return false;
      code = code << 6 | (next & 0x3f);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

const Cells kThreeByThree = {{"1", "1", "1"}, {"2", "-1", "1"}, {"1", "2", "-1"}};
const Cells kRightSides = {{"6"}, {"3"}, {"2"}};
const Cells kStepSystem = {{"2", "1", "-1", "8"}, {"-3", "-1", "2", "-11"}, {"-2", "1", "2", "-3"}};
const Cells kStepAfterFirstColumn = {{"2", "1", "-1", "8"}, {"0", "1/2", "1/2", "1"}, {"0", "2", "1", "5"}};
const Cells kStepIntegerSystem = {{"2", "3", "1", "9"}, {"3", "-2", "4", "11"}, {"5", "1", "-3", "4"}};
const Cells kStepIntegerEliminated = {
    {"2", "3", "1", "9"}, {"0", "-13", "5", "-5"}, {"0", "-13", "-11", "-37"}};

const GoldenCase kCases[] = {
    // The operations on the first matrix and A*X=B.
    GoldenCase{"det_1x1", kDet, {{"-7/3"}}}, GoldenCase{"det_2x2", kDet, {{"1", "2"}, {"3", "4"}}},
    GoldenCase{"det_3x3", kDet, {{"2", "-1", "0,5"}, {"1/3", "3", "1"}, {"4", "0", "-2"}}},
    GoldenCase{"det_4x4_swap",
               kDet,
               {{"0", "2", "1", "3"}, {"1", "1", "0", "2"}, {"2", "0", "1", "1"}, {"1", "3", "2", "0"}}},
    GoldenCase{"det_5x5_singular",
               kDet,
               {{"1", "2", "3", "4", "5"},
                {"2", "4", "6", "8", "10"},
                {"0", "1", "0", "1", "0"},
                {"1", "0", "1", "0", "1"},
                {"3", "1", "4", "1", "5"}}},
    GoldenCase{"inverse_1x1", kInverse, {{"0,25"}}},
    GoldenCase{"inverse_2x2", kInverse, {{"1", "2"}, {"3", "4"}}},
    GoldenCase{"inverse_3x3", kInverse, {{"2", "0", "1"}, {"1", "3", "2"}, {"1", "1", "2"}}},
    GoldenCase{"inverse_4x4",
               kInverse,
               {{"0", "1", "2", "1"}, {"1", "0", "1", "2"}, {"2", "1", "0", "1"}, {"1", "2", "1", "1"}}},
    GoldenCase{"inverse_3x3_singular", kInverse, {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}},
    GoldenCase{"inverse_4x4_singular",
               kInverse,
               {{"1", "2", "0", "1"}, {"2", "4", "1", "3"}, {"0", "0", "1", "1"}, {"1", "1", "1", "1"}}},
    GoldenCase{"transpose_2x3", kTranspose, {{"1", "-2", "1/2"}, {"0,5", "1E2", "0"}}},
    GoldenCase{"rank_3x4", kRank, {{"1", "2", "1", "0"}, {"2", "4", "0", "2"}, {"3", "6", "1", "2"}}},
    GoldenCase{
        "system_unique", kSystem, {{"2", "1", "-1", "8"}, {"-3", "-1", "2", "-11"}, {"-2", "1", "2", "-3"}}},
    GoldenCase{"system_unique_fractions", kSystem, {{"3", "1", "1"}, {"1", "2", "3"}}},
    GoldenCase{"system_none", kSystem, {{"1", "1", "2"}, {"2", "2", "5"}}},
    GoldenCase{"system_two_parameters",
               kSystem,
               {{"1", "2", "-1", "1", "3"}, {"2", "4", "0", "1", "4"}, {"-1", "-2", "3", "-2", "-5"}}},
    // The first unknown free, the last one free, every one free.
    GoldenCase{"system_first_free", kSystem, {{"0", "1", "1", "2"}, {"0", "1", "-1", "0"}}},
    GoldenCase{"system_last_free", kSystem, {{"1", "0", "5"}}},
    GoldenCase{"system_all_free", kSystem, {{"0", "0", "0"}, {"0", "0", "0"}}},
    // Homogeneous: the fundamental system and X = c1*F1 + c2*F2, no X0.
    GoldenCase{"system_homogeneous_family",
               kSystem,
               {{"1", "2", "-1", "1", "0"}, {"2", "4", "0", "1", "0"}, {"-1", "-2", "3", "-2", "0"}}},
    GoldenCase{"det_4x4_zero_row",
               kDet,
               {{"1", "2", "3", "4"}, {"0", "0", "0", "0"}, {"5", "6", "7", "8"}, {"9", "1", "2", "3"}}},
    GoldenCase{"det_4x4_zero_column",
               kDet,
               {{"1", "2", "3", "0"}, {"4", "5", "6", "0"}, {"7", "8", "1", "0"}, {"2", "3", "4", "0"}}},
    GoldenCase{"det_4x4_no_pivot",
               kDet,
               {{"1", "2", "3", "4"}, {"2", "4", "7", "9"}, {"3", "6", "1", "2"}, {"1", "2", "5", "1"}}},
    GoldenCase{"det_2x2_fractions", kDet, {{"5/2", "-1/2"}, {"1", "1"}}},
    GoldenCase{"inverse_4x4_no_pivot",
               kInverse,
               {{"1", "2", "0", "0"}, {"2", "4", "1", "0"}, {"0", "0", "1", "1"}, {"1", "2", "0", "1"}}},
    GoldenCase{"inverse_5x5_singular",
               kInverse,
               {{"2", "1", "0", "0", "1"},
                {"1", "3", "1", "0", "0"},
                {"0", "1", "4", "1", "0"},
                {"0", "0", "1", "5", "1"},
                {"3", "4", "1", "0", "1"}}},
    // A in the first matrix, B in the second.
    GoldenCase{"equation_one_column",
               kEquation,
               {{"1", "1", "1"}, {"2", "-1", "1"}, {"1", "2", "-1"}},
               {{"6"}, {"3"}, {"2"}}},
    GoldenCase{"equation_two_columns", kEquation, {{"2", "1"}, {"1", "3"}}, {{"3", "1/2"}, {"4", "-2"}}},
    GoldenCase{"equation_a_family_and_none",
               kEquation,
               {{"1", "2", "3"}, {"2", "4", "6"}, {"1", "1", "1"}},
               {{"6", "1"}, {"12", "3"}, {"3", "0"}}},
    GoldenCase{"equation_none", kEquation, {{"1", "2"}, {"2", "4"}}, {{"3", "1"}, {"6", "3"}}},
    GoldenCase{"equation_family", kEquation, {{"1", "2"}, {"2", "4"}}, {{"3", "1"}, {"6", "2"}}},
    GoldenCase{"equation_zero_column", kEquation, {{"1", "2"}, {"2", "4"}}, {{"0", "3"}, {"0", "6"}}},
    GoldenCase{"equation_homogeneous",
               kEquation,
               {{"1", "2", "3"}, {"2", "4", "6"}, {"1", "1", "1"}},
               {{"0", "0"}, {"0", "0"}, {"0", "0"}}},
    // The systems as they are set, the expansion and the exact A*B, A+B, A-B.
    GoldenCase{"cramer_3x3", kCramer, kThreeByThree, kRightSides},
    GoldenCase{"cramer_2x2_fractions", kCramer, {{"1/2", "1"}, {"3", "-2"}}, {{"1"}, {"0,5"}}},
    // Quotients already in lowest terms: each written once, "4/5 ~ 0,8".
    GoldenCase{"cramer_2x2_lowest_terms", kCramer, {{"2", "1"}, {"1", "3"}}, {{"3"}, {"5"}}},
    GoldenCase{"cramer_singular", kCramer, {{"1", "2"}, {"2", "4"}}, {{"3"}, {"6"}}},
    GoldenCase{"cramer_4x4",
               kCramer,
               {{"2", "1", "0", "1"}, {"1", "0", "1", "0"}, {"0", "1", "1", "1"}, {"1", "1", "0", "2"}},
               {{"1"}, {"3"}, {"1"}, {"0"}}},
    GoldenCase{"matrix_method_3x3", kMatrixMethod, kThreeByThree, kRightSides},
    GoldenCase{
        "matrix_method_two_columns", kMatrixMethod, {{"2", "1"}, {"1", "1"}}, {{"3", "1"}, {"2", "0"}}},
    GoldenCase{"matrix_method_singular",
               kMatrixMethod,
               {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}},
               {{"1"}, {"2"}, {"3"}}},
    GoldenCase{"expansion_1x1", kExpansion, {{"-7/3"}}, {}},
    GoldenCase{"expansion_2x2", kExpansion, {{"1", "2"}, {"3", "4"}}, {}},
    GoldenCase{
        "expansion_3x3_row", kExpansion, {{"2", "-1", "0,5"}, {"1/3", "3", "1"}, {"4", "0", "-2"}}, {}},
    GoldenCase{"expansion_4x4_column",
               kExpansion,
               {{"1", "0", "2", "-1"}, {"3", "0", "1", "2"}, {"-1", "4", "0", "1"}, {"2", "1", "1", "3"}},
               {}},
    GoldenCase{"expansion_zero_column", kExpansion, {{"1", "2", "0"}, {"3", "4", "0"}, {"5", "6", "0"}}, {}},
    GoldenCase{"expansion_5x5",
               kExpansion,
               {{"1", "2", "0", "1", "3"},
                {"0", "1", "2", "1", "1"},
                {"2", "0", "1", "3", "1"},
                {"1", "1", "1", "0", "2"},
                {"3", "1", "2", "1", "0"}},
               {}},
    // Zeros right of the diagonal: the zero entries of the minors' minors
    // named over two lines.
    GoldenCase{"expansion_6x6",
               kExpansion,
               {{"2", "0", "0", "0", "0", "0"},
                {"1", "-1", "0", "0", "0", "0"},
                {"0", "3", "1/2", "0", "0", "0"},
                {"1", "0", "2", "1", "2", "0"},
                {"0", "1", "0", "3", "1", "1"},
                {"2", "0", "1", "0", "1", "2"}},
               {}},
    GoldenCase{"exact_product_2x3_3x2",
               kExactProduct,
               {{"1/2", "-1", "0"}, {"4", "0,2", "-3/10"}},
               {{"2", "1/5"}, {"-1/3", "0"}, {"1", "3"}}},
    GoldenCase{"exact_product_inverse",
               kExactProduct,
               {{"2", "0", "1"}, {"1", "3", "2"}, {"1", "1", "2"}},
               {{"2/3", "1/6", "-1/2"}, {"0", "1/2", "-1/2"}, {"-1/3", "-1/3", "1"}}},
    GoldenCase{"exact_sum", kExactSum, {{"1/2", "-1"}, {"0,25", "3"}}, {{"-1/3", "1"}, {"1/4", "-2/3"}}},
    GoldenCase{"exact_difference",
               kExactDifference,
               {{"1/2", "-1"}, {"0,25", "3"}},
               {{"-1/3", "1"}, {"1/4", "-2/3"}}},
    // A ~ B: the check of a step.
    GoldenCase{"step_equal", kStep, {{"1", "2"}, {"3", "4"}}, {{"1", "2,0"}, {"6/2", "4"}}},
    GoldenCase{"step_swap",
               kStep,
               {{"0", "1", "2"}, {"1", "0", "3"}, {"4", "-3", "8"}},
               {{"1", "0", "3"}, {"0", "1", "2"}, {"4", "-3", "8"}}},
    GoldenCase{"step_scale", kStep, {{"1", "2", "3"}, {"0", "2", "-4"}}, {{"1", "2", "3"}, {"0", "1", "-2"}}},
    GoldenCase{"step_add", kStep, {{"1", "2", "-1"}, {"2", "1", "3"}}, {{"1", "2", "-1"}, {"0", "-3", "5"}}},
    // A swap bringing the pivot into place, the pivot scaled to 1 and
    // the column cleared under it, in one go.
    GoldenCase{"step_combined",
               kStep,
               {{"1", "1", "2"}, {"2", "4", "-2"}, {"3", "1", "0"}},
               {{"1", "2", "-1"}, {"0", "-1", "3"}, {"0", "-5", "3"}}},
    // R2 = R2 - 2*R1 and then R3 = R3 - R2 written as one step.
    GoldenCase{"step_merged",
               kStep,
               {{"1", "1", "1"}, {"2", "3", "1"}, {"1", "2", "3"}},
               {{"1", "1", "1"}, {"0", "1", "-1"}, {"1", "1", "4"}}},
    // The worked example: the first column cleared, right, and the
    // second with a sign lost in the last column.
    GoldenCase{"step_augmented_3x4", kStep, kStepSystem, kStepAfterFirstColumn},
    GoldenCase{"step_augmented_3x4_wrong_entry",
               kStep,
               kStepAfterFirstColumn,
               {{"2", "1", "-1", "8"}, {"0", "1/2", "1/2", "1"}, {"0", "0", "-1", "9"}}},
    // A row lost: every row of B lies in the rows of A.
    GoldenCase{"step_rank_lost",
               kStep,
               {{"1", "2", "3"}, {"0", "1", "1"}, {"1", "0", "2"}},
               {{"1", "2", "3"}, {"0", "1", "1"}, {"1", "3", "4"}}},
    // The same first step without fractions: R2 = 2*R2 + 3*R1.
    GoldenCase{"step_augmented_3x4_integer",
               kStep,
               kStepSystem,
               {{"2", "1", "-1", "8"}, {"0", "1", "1", "2"}, {"0", "2", "1", "5"}}},
    // Integer elimination, R2 = 2*R2 - 3*R1, R3 = 2*R3 - 5*R1: no
    // fractions, the determinant doubled twice; then the same with a
    // slip in the last entry.
    GoldenCase{"step_integer_elimination", kStep, kStepIntegerSystem, kStepIntegerEliminated},
    GoldenCase{"step_integer_elimination_wrong_entry",
               kStep,
               kStepIntegerSystem,
               {{"2", "3", "1", "9"}, {"0", "-13", "5", "-5"}, {"0", "-13", "-11", "-36"}}},
    // R2 = R2 - R1, R3 = R3 - R2, both from the rows of A as they stood.
    GoldenCase{"step_together",
               kStep,
               {{"1", "2", "3"}, {"2", "3", "1"}, {"3", "1", "2"}},
               {{"1", "2", "3"}, {"1", "1", "-2"}, {"1", "-2", "1"}}},
    // R1 = R1 - R2 together with R2 = R2 - R1 cannot be undone.
    GoldenCase{"step_together_singular",
               kStep,
               {{"1", "2", "3"}, {"3", "5", "4"}, {"1", "0", "2"}},
               {{"-2", "-3", "-1"}, {"2", "3", "1"}, {"1", "0", "2"}}},
    // Rows 2, 3, 1, the last doubled.
    GoldenCase{"step_permutation",
               kStep,
               {{"1", "2", "0"}, {"0", "1", "3"}, {"4", "0", "1"}},
               {{"0", "1", "3"}, {"4", "0", "1"}, {"2", "4", "0"}}},
    // A row twice another left out, and a row that may not be.
    GoldenCase{"step_left_out",
               kStep,
               {{"1", "2", "3"}, {"2", "4", "6"}, {"0", "1", "1"}},
               {{"1", "2", "3"}, {"0", "1", "1"}}},
    GoldenCase{"step_left_out_wrong",
               kStep,
               {{"1", "2", "3"}, {"0", "1", "1"}, {"1", "0", "2"}},
               {{"1", "2", "3"}, {"0", "1", "1"}}},
    // A regular A: one entry off R2 = R2 - 2*R1 is a slip, and no
    // equivalence is claimed.
    GoldenCase{"step_square_slip",
               kStep,
               {{"1", "2", "-1"}, {"2", "1", "3"}, {"0", "1", "1"}},
               {{"1", "2", "-1"}, {"0", "-3", "4"}, {"0", "1", "1"}}},
    // Expressions typed into the selector.
    GoldenCase{
        "expression_2a_minus_3bt", -1, {{"1", "2"}, {"3", "4"}}, {{"0", "1/2"}, {"-1", "3"}}, "2A − 3Bᵀ"},
    GoldenCase{
        "expression_polynomial", -1, {{"1", "2"}, {"3", "4"}}, {{"0", "1/2"}, {"-1", "3"}}, "A^2 - 3A + 2E"},
    GoldenCase{"expression_det_times_b",
               -1,
               {{"1", "2"}, {"3", "4"}},
               {{"0", "1/2"}, {"-1", "3"}},
               "det(A)*B + A^-2"},
    GoldenCase{"expression_x_times_a", -1, {{"1", "2"}, {"3", "4"}}, {{"0", "1/2"}, {"-1", "3"}}, "X*A = B"},
    GoldenCase{"expression_x_times_a_by_gauss",
               -1,
               {{"1", "0", "1"}, {"0", "1", "1"}},
               {{"2", "-1", "1"}},
               "X*A = B"},
    // λ: the eigenvalues and eigenvectors.
    GoldenCase{"eigen_3x3_distinct", kEigen, {{"2", "0", "0"}, {"1", "3", "0"}, {"0", "1", "-1"}}},
    GoldenCase{"eigen_3x3_repeated_two_vectors", kEigen, {{"2", "1", "1"}, {"1", "2", "1"}, {"1", "1", "2"}}},
    GoldenCase{"eigen_3x3_repeated_one_vector", kEigen, {{"2", "1", "0"}, {"0", "2", "0"}, {"0", "0", "3"}}},
    GoldenCase{"eigen_2x2_irrational", kEigen, {{"1", "1"}, {"1", "0"}}},
    GoldenCase{"eigen_4x4_quartic_split",
               kEigen,
               {{"0", "2", "0", "0"}, {"1", "0", "0", "0"}, {"0", "0", "0", "3"}, {"0", "0", "1", "0"}}},
    GoldenCase{"eigen_2x2_complex", kEigen, {{"1", "-2"}, {"1", "1"}}},
    GoldenCase{"eigen_4x4_cubic",
               kEigen,
               {{"2", "0", "0", "0"}, {"0", "0", "0", "1"}, {"0", "1", "0", "1"}, {"0", "0", "1", "0"}}}};

// The run of one case on a fresh workspace: its listing and its solution.
struct GoldenRun {
  std::string listing;
  std::shared_ptr<const core::Solution> solution;
};

GoldenRun RunOf(const GoldenCase& c) {
  core::Calculator calc(',');
  GoldenRun run;
  run.listing = lorvena_test::Listing(calc, c.a, c.b, c.operation, c.typed);
  run.solution = calc.LastSolution();
  return run;
}

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ListingIsWrittenExactly) {
  const GoldenCase& c = GetParam();
  const std::string path = std::string(LORVENA_GOLDEN_DIR) + "/" + c.name + ".txt";
  const std::string listing = RunOf(c).listing;
  if (std::getenv("LORVENA_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << listing;
  const std::string golden = ReadFile(path);
  ASSERT_FALSE(golden.empty()) << "no golden listing " << path;
  EXPECT_EQ(listing, golden);
  EXPECT_TRUE(IsPlainUtf8(listing));
}

// The fragment inside the README's document, compiled: any error of
// pdflatex fails, with the lines of its log that say what.
TEST_P(Golden, LatexCompiles) {
#ifndef LORVENA_PDFLATEX
  GTEST_SKIP() << "no pdflatex on this system";
#else
  const GoldenCase& c = GetParam();
  const GoldenRun run = RunOf(c);
  ASSERT_TRUE(run.solution) << "no solution kept for " << c.name;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lorvena-latex-" + std::to_string(::getpid()) + "-" + c.name);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "solution.tex", std::ios::binary)
      << core::LatexDocument(core::WriteLatex(*run.solution));
  const std::string command = std::string("cd '") + folder.string() + "' && " + LORVENA_PDFLATEX +
                              " -interaction=nonstopmode -halt-on-error solution.tex > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = ReadFile((folder / "solution.log").string());
  std::string errors;
  for (std::size_t at = log.find("\n! "); at != std::string::npos; at = log.find("\n! ", at + 1))
    errors += log.substr(at + 1, log.find('\n', log.find('\n', at + 1) + 1) - at) + "\n";
  EXPECT_EQ(status, 0) << errors << "in " << (folder / "solution.tex").string();
  EXPECT_EQ(errors, "");
  EXPECT_TRUE(std::filesystem::exists(folder / "solution.pdf"));
  if (status == 0 && errors.empty()) std::filesystem::remove_all(folder);
#endif
}

// The sentences of a listing stay within 80 characters, so that at the
// designed size none runs past the answer area.
TEST_P(Golden, SentencesStayWithinEightyCharacters) {
  const GoldenCase& c = GetParam();
  core::Calculator calc(',');
  const core::AnswerText answer = lorvena_test::Answer(calc, c.a, c.b, c.operation, c.typed);
  ASSERT_EQ(answer.Text(), ReadFile(std::string(LORVENA_GOLDEN_DIR) + "/" + c.name + ".txt"));
  int sentences = 0;
  EXPECT_EQ(lorvena_test::LongSentences(answer, &sentences), "") << c.name;
  EXPECT_GT(sentences, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Listings, Golden, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

}  // namespace
