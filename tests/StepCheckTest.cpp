// The check of a student's step (its golden listings of every verdict are
// GoldenListingsTest.cpp's): random chains of steps replayed here by a parser of the step's text of
// our own, so that a right step is never called anything but right, a step
// named is one that gives what it claims, and a wrong entry is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "ExactNumber.h"
#include "ExactTestKit.h"
#include "FakeWindow.h"
#include "Operations.h"

using core::ExactMatrix;
using core::ExactText;
using core::ParseExact;
using core::Rational;
using lorvena_test::Cells;
using lorvena_test::ReadExact;
using lorvena_test::ReadFile;
using lorvena_test::SplitLines;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
constexpr int kChains = 15;
#else
constexpr int kChains = 300;
#endif

// One workspace for every run of this file, as the program has one.
core::Calculator& Workspace() {
  static core::Calculator calc(',');
  return calc;
}

// The answer of A ~ B on the cells typed.
std::string StepCheck(const Cells& a, const Cells& b) {
  return lorvena_test::Listing(Workspace(), a, b, core::kStepCheck);
}

ExactMatrix Read(const Cells& cells) {
  ExactMatrix m(static_cast<int>(cells.size()), static_cast<int>(cells[0].size()));
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= m.Columns(); ++c) m(r, c) = ParseExact(cells[r - 1][c - 1]);
  return m;
}

// A matrix typed as its exact values: "-7/3".
Cells CellsOf(const ExactMatrix& m) {
  Cells cells(static_cast<std::size_t>(m.Rows()));
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= m.Columns(); ++c) cells[r - 1].push_back(ExactText(m(r, c)));
  return cells;
}

const Cells kSystem = {{"2", "1", "-1", "8"}, {"-3", "-1", "2", "-11"}, {"-2", "1", "2", "-3"}};
const Cells kAfterFirstColumn = {{"2", "1", "-1", "8"}, {"0", "1/2", "1/2", "1"}, {"0", "2", "1", "5"}};

// ---------------------------------------------------------------------------
// The answer block's first lines, for the branches a golden file does not
// show.

TEST(StepCheck, SmallAndDegenerateMatrices) {
  struct Case {
    Cells a, b;
    std::vector<std::string> block;  // from the "Ответ:" line to the end
  };
  const Case cases[] = {
      {{{"2"}}, {{"-1/3"}}, {"Ответ: шаг верен: R1 = -1/6*R1"}},
      {{{"0"}}, {{"0,0"}}, {"Ответ: B = A"}},
      // Nothing but a factor 0 would come nearer: no step is named, the
      // entries are.
      {{{"2"}},
       {{"0"}},
       {"Ответ: шаг неверен", "Все строки B — линейные комбинации строк A, но rang A = 1, rang B = 0.",
        "Ни один шаг не приближает A к B.",
        "Отличия B от A:", "строка 1, столбец 1: ожидалось 2, записано 0"}},
      {{{"0", "0"}, {"0", "0"}},
       {{"0", "1"}, {"0", "0"}},
       {"Ответ: шаг неверен", "Строка 1 матрицы B — не линейная комбинация строк A.",
        "rang A = 0, rang B = 1.", "Ни один шаг не приближает A к B.",
        "Отличия B от A:", "строка 1, столбец 2: ожидалось 0, записано 1"}},
      // A copied with one entry changed and no step made.
      {{{"1", "2", "3"}, {"4", "5", "6"}},
       {{"1", "2", "3"}, {"4", "7", "6"}},
       {"Ответ: шаг неверен", "Строка 2 матрицы B — не линейная комбинация строк A.",
        "Ни один шаг не приближает A к B.",
        "Отличия B от A:", "строка 2, столбец 2: ожидалось 5, записано 7"}},
      // Rows that are equal: a swap of them changes nothing, and the
      // multiple of either may be named; the first is.
      {{{"1", "1"}, {"1", "1"}, {"2", "5"}},
       {{"1", "1"}, {"1", "1"}, {"0", "3"}},
       {"Ответ: шаг верен: R3 = R3 - 2*R1"}},
      // R1 = -R1 and R1 = R1 + 2*R2 give the same B: a scaling comes
      // before an addition.
      {{{"1", "2"}, {"-1", "-2"}}, {{"-1", "-2"}, {"-1", "-2"}}, {"Ответ: шаг верен: R1 = -R1"}},
  };
  for (const Case& c : cases) {
    const std::string text = StepCheck(c.a, c.b);
    const std::vector<std::string> lines = SplitLines(text);
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.starts_with("Ответ:"); });
    EXPECT_EQ(std::vector<std::string>(at, lines.end()), c.block) << text;
  }
}

// ---------------------------------------------------------------------------
// The run: both matrices read in exact fractions, sizes refused before any
// cell is read. One workspace for all the runs, as in the program.

TEST(StepCheckRun, ReadsBothMatricesAndRefusesDifferentSizes) {
  const core::Operation* op = core::OperationAt(core::kStepCheck);
  ASSERT_TRUE(op);
  EXPECT_STREQ(op->name, "A ~ B");
  const core::Sizes sizes{4, 3, 2, 5};
  const auto follow = core::FollowingSizes(sizes, core::kStepCheck, true);
  ASSERT_TRUE(follow);
  EXPECT_EQ(std::pair(follow->bb2, follow->aa2), std::pair(3, 4));

  core::Calculator& calc = Workspace();
  struct Refused {
    core::Sizes sizes;
    const char* message;
    const char* field;
  };
  const Refused refused[] = {
      {{3, 2, 3, 3},
       "Матрицы разного размера (2 × 3 и 3 × 3) нельзя получить одну из другой преобразованиями строк.",
       "bb2"},
      {{3, 2, 2, 2},
       "Матрицы разного размера (2 × 3 и 2 × 2) нельзя получить одну из другой преобразованиями строк.",
       "aa2"},
      {{3, 0, 3, 0}, "Первая матрица пуста (строк: 0, столбцов: 3), вычислять нечего", ""},
      {{3, 2, 3, 0}, "Вторая матрица пуста (строк: 0, столбцов: 3), вычислять нечего", "bb2"},
  };
  for (const Refused& r : refused) {
    lorvena_test::FakeWindow w;
    w.sizes = r.sizes;
    w.operation = core::kStepCheck;
    w.cells["z11"] = "bad";
    core::AnswerText answer;
    answer.Append("an earlier answer");
    try {
      calc.Button1Click(w, answer);
      ADD_FAILURE() << r.message;
    } catch (const core::CalcError& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
      EXPECT_EQ(e.Cell(), r.field);
    }
    EXPECT_EQ(answer.Text(), "");
    EXPECT_TRUE(w.read.empty());
  }

  lorvena_test::FakeWindow w(kSystem, kAfterFirstColumn);
  w.operation = core::kStepCheck;
  core::AnswerText answer;
  calc.Button1Click(w, answer);
  EXPECT_TRUE(answer.Text().ends_with("Ответ: шаг верен: R2 = R2 + 3/2*R1, R3 = R3 + R1"));
  ASSERT_EQ(w.read.size(), 24u);  // the first matrix, then the second
  EXPECT_EQ(w.read[11], "z34");
  EXPECT_EQ(w.read[12], "q11");

  w.cells["q23"] = "1/0";
  try {
    calc.Button1Click(w, answer);
    ADD_FAILURE() << "no error";
  } catch (const core::CalcError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Вторая матрица, строка 2, столбец 3: '1/0' — знаменатель дроби равен нулю");
    EXPECT_EQ(e.Cell(), "q23");
  }
  EXPECT_EQ(answer.Text(), "");
}

// ---------------------------------------------------------------------------
// Steps replayed from their text

struct Operation {
  enum Kind { kSwap, kScale, kAdd } kind;
  int row;    // the row it changes (the first of a swap)
  int other;  // the second row of a swap, the source of an addition
  Rational k;
};

std::vector<std::string> Tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  return tokens;
}

// "R3" -> 3; 0 for anything else.
int RowNumber(const std::string& token) {
  if (token.size() != 2 || token[0] != 'R' || token[1] < '1' || token[1] > '9') return 0;
  return token[1] - '0';
}

// "3/2*R1" or "R1", after its sign: the factor and the row (0 where the
// text is no such term).
std::pair<Rational, int> Term(const std::string& token) {
  const std::size_t star = token.find('*');
  if (star == std::string::npos) return {1, RowNumber(token)};
  const std::string digits = token.substr(0, star);
  if (digits.empty() || digits.find_first_not_of("0123456789/") != std::string::npos) return {0, 0};
  return {ReadExact(digits), RowNumber(token.substr(star + 1))};
}

// A step's text as the check writes it, read with the rules of one step:
// at most a swap first, then at most one scaling, of the pivot row, then
// additions of multiples of that one row to other rows in ascending order;
// with a swap beside other operations the pivot is one of the swapped
// rows. Nothing where the text breaks a rule.
std::optional<std::vector<Operation>> ParseStep(const std::string& text) {
  std::vector<Operation> ops;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(", ", begin);
    const auto t = Tokens(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    const int row = t.empty() ? 0 : RowNumber(t[0]);
    if (t.size() == 3 && t[1] == "<->" && row && RowNumber(t[2])) {
      ops.push_back({Operation::kSwap, row, RowNumber(t[2]), 0});
    } else if (t.size() == 5 && t[1] == "=" && RowNumber(t[2]) == row && (t[3] == "+" || t[3] == "-")) {
      const auto [k, source] = Term(t[4]);
      if (!row || !source) return std::nullopt;
      ops.push_back({Operation::kAdd, row, source, t[3] == "-" ? -k : k});
    } else if (t.size() == 3 && t[1] == "=") {
      const bool negative = t[2].starts_with("-");
      const auto [k, scaled] = Term(t[2].substr(negative ? 1 : 0));
      if (!row || scaled != row) return std::nullopt;
      ops.push_back({Operation::kScale, row, 0, negative ? -k : k});
    } else {
      return std::nullopt;
    }
    if (end == std::string::npos) break;
    begin = end + 2;
  }
  int pivot = 0, lastTarget = 0;
  bool scaled = false;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Operation& op = ops[i];
    switch (op.kind) {
      case Operation::kSwap:
        if (i != 0 || op.row >= op.other) return std::nullopt;
        break;
      case Operation::kScale:
        if (scaled || lastTarget || op.k == 0 || op.k == 1) return std::nullopt;
        scaled = true;
        pivot = op.row;
        break;
      case Operation::kAdd:
        if (op.k == 0 || op.row == op.other || op.row <= lastTarget || (pivot && op.other != pivot))
          return std::nullopt;
        pivot = op.other;
        lastTarget = op.row;
        break;
    }
  }
  if (ops.size() > 1 && ops[0].kind == Operation::kSwap && pivot != ops[0].row && pivot != ops[0].other)
    return std::nullopt;
  return ops;
}

ExactMatrix Replayed(ExactMatrix m, const std::vector<Operation>& ops) {
  for (const Operation& op : ops) {
    for (int c = 1; c <= m.Columns(); ++c) {
      switch (op.kind) {
        case Operation::kSwap:
          std::swap(m(op.row, c), m(op.other, c));
          break;
        case Operation::kScale:
          m(op.row, c) *= op.k;
          break;
        case Operation::kAdd:
          m(op.row, c) += op.k * m(op.other, c);
          break;
      }
    }
  }
  return m;
}

TEST(StepCheck, StepTextsAreReadByTheirOwnRules) {
  EXPECT_TRUE(ParseStep("R1 <-> R3, R1 = 1/2*R1, R2 = R2 - 3/2*R1, R3 = R3 + R1"));
  EXPECT_TRUE(ParseStep("R2 = -R2"));
  for (const char* broken : {"R1 = R1 - R2, R3 = R3 - R1", "R2 = R2 + R1, R1 <-> R2", "R1 <-> R2, R3 = 2*R3",
                             "R3 = R3 + R1, R2 = R2 + R1", "R1 = 1*R1", "R1 = R2"})
    EXPECT_FALSE(ParseStep(broken)) << broken;
}

// ---------------------------------------------------------------------------
// Random chains

// A matrix as a student types it: integers, decimals with a comma or an
// exponent, fractions; never 0 where `nonZero`.
Cells RandomCells(std::mt19937& random, int rows, int columns, bool nonZero) {
  Cells cells(static_cast<std::size_t>(rows));
  for (auto& row : cells)
    for (int c = 0; c < columns; ++c) {
      lorvena_test::Entry e = lorvena_test::RandomEntry(random, nonZero ? 0 : 20);
      while (nonZero && e.value == 0) e = lorvena_test::RandomEntry(random, 0);
      row.push_back(e.text);
    }
  return cells;
}

Rational RandomFactor(std::mt19937& random) {
  for (;;) {
    const lorvena_test::Entry e = lorvena_test::RandomEntry(random, 0);
    if (e.value != 0 && e.value != 1) return e.value;
  }
}

int Pick(std::mt19937& random, int n) { return 1 + static_cast<int>(random() % static_cast<unsigned>(n)); }

enum class Kind { kSwap, kScale, kAdd, kCombined };
const Kind kKinds[] = {Kind::kSwap, Kind::kScale, Kind::kAdd, Kind::kCombined};

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::kSwap:
      return "swap";
    case Kind::kScale:
      return "scaling";
    case Kind::kAdd:
      return "addition";
    case Kind::kCombined:
      return "combined";
  }
  return "";
}

// One step of the kind on a matrix of `rows` rows (at least two for all
// but a scaling), built here, not by the check.
std::vector<Operation> RandomStep(std::mt19937& random, Kind kind, int rows) {
  const int x = Pick(random, rows);
  int y = rows > 1 ? Pick(random, rows - 1) : 0;
  if (y >= x) ++y;
  switch (kind) {
    case Kind::kSwap:
      return {{Operation::kSwap, x, y, 0}};
    case Kind::kScale:
      return {{Operation::kScale, x, 0, RandomFactor(random)}};
    case Kind::kAdd:
      return {{Operation::kAdd, x, y, RandomFactor(random)}};
    case Kind::kCombined:
      break;
  }
  std::vector<Operation> ops;
  if (random() % 2) ops.push_back({Operation::kSwap, x, y, 0});
  const int pivot = random() % 2 ? x : y;
  if (random() % 2) ops.push_back({Operation::kScale, pivot, 0, RandomFactor(random)});
  for (int i = 1; i <= rows; ++i)
    if (i != pivot && random() % 3 != 0) ops.push_back({Operation::kAdd, i, pivot, RandomFactor(random)});
  if (ops.empty()) ops.push_back({Operation::kScale, pivot, 0, RandomFactor(random)});
  return ops;
}

int RankOf(ExactMatrix m) {
  int rank = 0;
  for (int c = 1; c <= m.Columns() && rank < m.Rows(); ++c) {
    int p = rank + 1;
    while (p <= m.Rows() && m(p, c) == 0) ++p;
    if (p > m.Rows()) continue;
    m.SwapRows(p, ++rank);
    for (int r = rank + 1; r <= m.Rows(); ++r) {
      const Rational f = m(r, c) / m(rank, c);
      for (int k = c; k <= m.Columns(); ++k) m(r, k) -= f * m(rank, k);
    }
  }
  return rank;
}

// Row-equivalent: both of one rank, and stacked still of that rank.
bool RowEquivalent(const ExactMatrix& a, const ExactMatrix& b) {
  ExactMatrix stacked(a.Rows() * 2, a.Columns());
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Columns(); ++c) {
      stacked(r, c) = a(r, c);
      stacked(a.Rows() + r, c) = b(r, c);
    }
  const int rank = RankOf(a);
  return RankOf(b) == rank && RankOf(stacked) == rank;
}

int Misses(const ExactMatrix& x, const ExactMatrix& y) {
  int n = 0;
  for (int r = 1; r <= x.Rows(); ++r)
    for (int c = 1; c <= x.Columns(); ++c) n += x(r, c) != y(r, c);
  return n;
}

// The answer block of the check of a against b, its verdict checked
// against the matrices: a step named is a step of its own rules and gives
// b; "не распознан" is said exactly when b is row-equivalent to a; the
// nearest step's result and its differences are what the step gives. The
// verdict's first line comes back, the entries named as differing and the
// whole listing.
struct Verdict {
  std::string answer;
  std::vector<std::pair<int, int>> differing;
  std::string text;
};

Verdict Checked(const Cells& typedA, const Cells& typedB) {
  Verdict v;
  v.text = StepCheck(typedA, typedB);
  const std::string& text = v.text;
  const std::vector<std::string> lines = SplitLines(text);
  const ExactMatrix a = Read(typedA), b = Read(typedB);
  std::size_t at = 0;
  while (at < lines.size() && !lines[at].starts_with("Ответ:")) ++at;
  if (at == lines.size()) {
    ADD_FAILURE() << "no answer\n" << text;
    return v;
  }
  v.answer = lines[at];
  for (std::size_t i = at + 1; i < lines.size(); ++i) EXPECT_FALSE(lines[i].starts_with("Ответ:")) << text;
  const std::string right = "Ответ: шаг верен: ";
  if (v.answer == "Ответ: B = A") {
    EXPECT_EQ(a, b) << text;
    EXPECT_EQ(at + 1, lines.size()) << text;
    return v;
  }
  EXPECT_NE(a, b) << text;
  if (v.answer.starts_with(right)) {
    const auto step = ParseStep(v.answer.substr(right.size()));
    EXPECT_TRUE(step) << text;
    if (step) {
      EXPECT_EQ(Replayed(a, *step), b) << text;
    }
    EXPECT_EQ(at + 1, lines.size()) << text;
    return v;
  }
  EXPECT_EQ(v.answer, RowEquivalent(a, b) ? "Ответ: шаг не распознан" : "Ответ: шаг неверен") << text;

  // The nearest step and its result, or A itself where no step comes
  // nearer to B.
  const std::string nearestAt = "Ближайший шаг: ";
  auto line = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.starts_with(nearestAt); });
  ExactMatrix result = a;
  if (line == lines.end()) {
    line = std::find(lines.begin(), lines.end(), "Ни один шаг не приближает A к B.");
    if (line == lines.end() || ++line == lines.end()) {
      ADD_FAILURE() << text;
      return v;
    }
    EXPECT_EQ(*line, "Отличия B от A:") << text;
  } else {
    const auto step = ParseStep(line->substr(nearestAt.size()));
    if (!step || lines.end() - line < 3 + a.Rows()) {
      ADD_FAILURE() << text;
      return v;
    }
    result = Replayed(a, *step);
    EXPECT_LT(Misses(result, b), Misses(a, b)) << text;
    EXPECT_EQ(*++line, "Результат шага:") << text;
    for (int r = 1; r <= a.Rows(); ++r) {
      std::istringstream row(*++line);
      for (int c = 1; c <= a.Columns(); ++c) {
        std::string entry;
        row >> entry;
        EXPECT_EQ(ReadExact(entry), result(r, c)) << text;
      }
    }
    EXPECT_EQ(*++line, "Отличия B от результата шага:") << text;
  }
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Columns(); ++c) {
      if (result(r, c) == b(r, c)) continue;
      if (++line == lines.end()) {
        ADD_FAILURE() << text;
        return v;
      }
      EXPECT_EQ(*line, "строка " + std::to_string(r) + ", столбец " + std::to_string(c) + ": ожидалось " +
                           ExactText(result(r, c)) + ", записано " + ExactText(b(r, c)))
          << text;
      v.differing.emplace_back(r, c);
    }
  EXPECT_EQ(line + 1, lines.end()) << text;
  return v;
}

TEST(StepChains, EveryRightStepIsCalledRight) {
  std::mt19937 random(30);
  for (Kind kind : kKinds) {
    int right = 0;
    for (int chain = 0; chain < kChains; ++chain) {
      const int rows = kind == Kind::kScale ? Pick(random, 6) : 1 + Pick(random, 5);
      Cells a = RandomCells(random, rows, Pick(random, 6), false);
      // A student's chain: each step's result is typed as the next start.
      for (int link = 0; link < 3; ++link) {
        const ExactMatrix b = Replayed(Read(a), RandomStep(random, kind, rows));
        const Verdict v = Checked(a, CellsOf(b));
        const bool unchanged = Read(a) == b;
        ASSERT_TRUE(v.answer.starts_with("Ответ: шаг верен: ") || (unchanged && v.answer == "Ответ: B = A"))
            << Name(kind) << "\n"
            << v.text;
        right += !unchanged;
        a = CellsOf(b);
      }
    }
    EXPECT_GT(right, kChains * 2) << Name(kind);
  }
}

TEST(StepChains, TwoStepsInOneAreRightOnlyWhereOneStepGivesThem) {
  std::mt19937 random(31);
  int unrecognised = 0;
  for (int chain = 0; chain < kChains * 4; ++chain) {
    const int rows = 2 + static_cast<int>(random() % 5);
    const Cells a = RandomCells(random, rows, Pick(random, 6), false);
    const Kind first = kKinds[random() % 4], second = kKinds[random() % 4];
    const ExactMatrix b =
        Replayed(Replayed(Read(a), RandomStep(random, first, rows)), RandomStep(random, second, rows));
    const Verdict v = Checked(a, CellsOf(b));
    ASSERT_NE(v.answer, "Ответ: шаг неверен") << v.text;
    unrecognised += v.answer == "Ответ: шаг не распознан";
  }
  EXPECT_GT(unrecognised, kChains);
}

TEST(StepChains, AWrongEntryIsNamed) {
  std::mt19937 random(32);
  for (Kind kind : kKinds) {
    // Where B is one entry away from two steps, either entry may be the
    // wrong one; the first step in the order of the kinds is named. With
    // three columns or more and no zeros that is rare.
    int elsewhere = 0;
    for (int chain = 0; chain < kChains; ++chain) {
      const int rows = kind == Kind::kScale ? Pick(random, 6) : 1 + Pick(random, 5);
      const Cells a = RandomCells(random, rows, 2 + Pick(random, 4), true);
      ExactMatrix b = Replayed(Read(a), RandomStep(random, kind, rows));
      const int r = Pick(random, rows), c = Pick(random, b.Columns());
      b(r, c) += RandomFactor(random);
      const Verdict v = Checked(a, CellsOf(b));
      if (v.answer.starts_with("Ответ: шаг верен: ")) continue;  // b is another step's, replayed above
      ASSERT_TRUE(v.answer == "Ответ: шаг не распознан" || v.answer == "Ответ: шаг неверен") << v.text;
      const std::vector<std::pair<int, int>> named{{r, c}};
      if (v.differing == named) continue;
      ASSERT_EQ(v.differing.size(), 1u) << Name(kind) << ", entry " << r << ", " << c << "\n" << v.text;
      ++elsewhere;
    }
    EXPECT_LE(elsewhere * 50, kChains) << Name(kind);
  }
}

}  // namespace
