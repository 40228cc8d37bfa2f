// The check of a student's step (its golden listings of every verdict are
// GoldenListingsTest.cpp's): random chains of steps replayed here by a parser of the step's text of
// our own, so that a right step is never called anything but right, a step
// named is one that gives what it claims, and a wrong entry is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "Combinable.h"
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
      // Fewer rows, for a row left out, but not fewer columns.
      {{3, 3, 2, 2},
       "Матрицы разного размера (3 × 3 и 2 × 2) нельзя получить одну из другой преобразованиями строк.",
       "bb2"},
  };
  // B with fewer rows than A and as many columns is read: a row left out.
  for (const core::Sizes& fewer : {core::Sizes{3, 3, 3, 2}, core::Sizes{4, 6, 4, 1}})
    EXPECT_FALSE(core::Mismatch(fewer, core::kStepCheck)) << fewer.bb2;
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

// Steps replayed from their text

struct Operation {
  enum Kind { kSwap, kScale, kAdd, kRow, kPermute, kLeaveOut } kind;
  int row;    // the row it changes (the first of a swap)
  int other;  // the second row of a swap, the source of an addition
  Rational k;
  Rational a = 1;           // the row's own factor in Ri = a*Ri + k*Rother
  std::vector<int> rows{};  // a permutation's new order, or the rows left out
};

// A step: its operations in the order written, or, `together`, each from
// the rows of A as they stood.
struct Step {
  std::vector<Operation> ops;
  bool together = false;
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

// "3/2*R1", "-R1" or "R1": the factor and the row (0 where the text is no
// such term).
std::pair<Rational, int> Term(const std::string& token) {
  if (token.starts_with("-")) {
    const auto [k, row] = Term(token.substr(1));
    return {-k, row};
  }
  const std::size_t star = token.find('*');
  if (star == std::string::npos) return {1, RowNumber(token)};
  const std::string digits = token.substr(0, star);
  if (digits.empty() || digits.find_first_not_of("0123456789/") != std::string::npos) return {0, 0};
  return {ReadExact(digits), RowNumber(token.substr(star + 1))};
}

// "2, 3, 1" or "2 и 3" at the start of the text: the numbers, the rest of
// the text after them.
std::vector<int> Numbers(std::string& text) {
  std::vector<int> numbers;
  for (;;) {
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0) break;
    numbers.push_back(std::stoi(text.substr(0, digits)));
    text.erase(0, digits);
    bool more = false;
    for (const char* separator : {", ", " и "})
      if (text.starts_with(separator) && text.size() > std::strlen(separator) &&
          std::isdigit(static_cast<unsigned char>(text[std::strlen(separator)]))) {
        text.erase(0, std::strlen(separator));
        more = true;
        break;
      }
    if (!more) break;
  }
  return numbers;
}

// A step's text as the check writes it, read with the rules of one step of
// one of three shapes:
//  - today's: at most a swap first, then at most one scaling, of the pivot
//    row, then additions of multiples of that one row to other rows in
//    ascending order; with a swap beside other operations the pivot is one
//    of the swapped rows;
//  - rows at once: each operation changes its own row, in ascending order,
//    Ri = a*Ri + k*Rj; without "(одновременно, по строкам A)" no operation
//    reads a row another one changes (so that the order does not matter),
//    with it at least one does;
//  - a new order: a swap or "строки переставлены: …" first, then scalings
//    in ascending order;
// or the rows left out. Nothing where the text breaks every rule.
std::optional<Step> ParseStep(std::string text) {
  Step step;
  const std::string together = " (одновременно, по строкам A)";
  if (text.ends_with(together)) {
    step.together = true;
    text.erase(text.size() - together.size());
  }
  for (const char* leave : {"вычеркнута строка ", "вычеркнуты строки "})
    if (text.starts_with(leave)) {
      std::string rest = text.substr(std::strlen(leave));
      const std::vector<int> rows = Numbers(rest);
      if (!rest.empty() || rows.empty() || step.together) return std::nullopt;
      step.ops.push_back({Operation::kLeaveOut, 0, 0, 0, 1, rows});
      return step;
    }
  const std::string permuted = "строки переставлены: ";
  if (text.starts_with(permuted)) {
    text.erase(0, permuted.size());
    const std::vector<int> order = Numbers(text);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
      if (sorted[i] != static_cast<int>(i) + 1) return std::nullopt;
    step.ops.push_back({Operation::kPermute, 0, 0, 0, 1, order});
    if (text.starts_with(", "))
      text.erase(0, 2);
    else if (!text.empty())
      return std::nullopt;
  }
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find(", ", begin);
    const auto t = Tokens(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    const int row = t.empty() ? 0 : RowNumber(t[0]);
    if (t.size() == 3 && t[1] == "<->" && row && RowNumber(t[2])) {
      step.ops.push_back({Operation::kSwap, row, RowNumber(t[2]), 0});
    } else if (t.size() == 5 && t[1] == "=" && (t[3] == "+" || t[3] == "-")) {
      const auto [a, own] = Term(t[2]);
      const auto [k, source] = Term(t[4]);
      if (!row || own != row || !source || a == 0 || k == 0) return std::nullopt;
      step.ops.push_back({a == 1 ? Operation::kAdd : Operation::kRow, row, source, t[3] == "-" ? -k : k, a});
    } else if (t.size() == 3 && t[1] == "=") {
      const auto [k, scaled] = Term(t[2]);
      if (!row || scaled != row) return std::nullopt;
      step.ops.push_back({Operation::kScale, row, 0, k});
    } else {
      return std::nullopt;
    }
    if (end == std::string::npos) break;
    begin = end + 2;
  }
  const std::vector<Operation>& ops = step.ops;
  if (ops.empty()) return std::nullopt;
  for (const Operation& op : ops)
    if (op.kind == Operation::kScale && (op.k == 0 || op.k == 1)) return std::nullopt;
  const auto ascending = [&](std::size_t from) {
    for (std::size_t i = from + 1; i < ops.size(); ++i)
      if (ops[i].row <= ops[i - 1].row) return false;
    return true;
  };

  // A new order, then scalings.
  const bool reordered = ops[0].kind == Operation::kPermute || ops[0].kind == Operation::kSwap;
  if (reordered && !step.together && ascending(1) &&
      std::all_of(ops.begin() + 1, ops.end(),
                  [](const Operation& op) { return op.kind == Operation::kScale; }))
    return step;
  if (ops[0].kind == Operation::kPermute) return std::nullopt;

  // Rows at once.
  if (ascending(0) &&
      std::none_of(ops.begin(), ops.end(), [](const Operation& op) { return op.kind == Operation::kSwap; })) {
    bool reads = false;
    for (const Operation& op : ops)
      for (const Operation& other : ops)
        reads = reads || (op.kind != Operation::kScale && op.other == other.row);
    if (reads == step.together) return step;
  }
  if (step.together) return std::nullopt;

  // Today's.
  int pivot = 0, lastTarget = 0;
  bool scaled = false;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Operation& op = ops[i];
    switch (op.kind) {
      case Operation::kSwap:
        if (i != 0 || op.row >= op.other) return std::nullopt;
        break;
      case Operation::kScale:
        if (scaled || lastTarget) return std::nullopt;
        scaled = true;
        pivot = op.row;
        break;
      case Operation::kAdd:
        if (op.row == op.other || op.row <= lastTarget || (pivot && op.other != pivot)) return std::nullopt;
        pivot = op.other;
        lastTarget = op.row;
        break;
      default:
        return std::nullopt;
    }
  }
  if (ops.size() > 1 && ops[0].kind == Operation::kSwap && pivot != ops[0].row && pivot != ops[0].other)
    return std::nullopt;
  return step;
}

ExactMatrix Replayed(const ExactMatrix& start, const Step& step) {
  ExactMatrix m = start;
  for (const Operation& op : step.ops) {
    const ExactMatrix& from = step.together ? start : m;
    if (op.kind == Operation::kPermute || op.kind == Operation::kLeaveOut) {
      std::vector<int> order = op.rows;
      if (op.kind == Operation::kLeaveOut) {
        order.clear();
        for (int r = 1; r <= m.Rows(); ++r)
          if (std::find(op.rows.begin(), op.rows.end(), r) == op.rows.end()) order.push_back(r);
      }
      ExactMatrix next(static_cast<int>(order.size()), m.Columns());
      for (int r = 1; r <= next.Rows(); ++r)
        for (int c = 1; c <= m.Columns(); ++c) next(r, c) = m(order[static_cast<std::size_t>(r - 1)], c);
      m = next;
      continue;
    }
    ExactMatrix next = m;
    for (int c = 1; c <= m.Columns(); ++c) {
      switch (op.kind) {
        case Operation::kSwap:
          std::swap(next(op.row, c), next(op.other, c));
          break;
        case Operation::kScale:
          next(op.row, c) = op.k * from(op.row, c);
          break;
        case Operation::kAdd:
        case Operation::kRow:
          next(op.row, c) = op.a * from(op.row, c) + op.k * from(op.other, c);
          break;
        default:
          break;
      }
    }
    m = next;
  }
  return m;
}

Step Sequential(std::vector<Operation> ops) { return {std::move(ops), false}; }

TEST(StepCheck, StepTextsAreReadByTheirOwnRules) {
  for (const char* step :
       {"R1 <-> R3, R1 = 1/2*R1, R2 = R2 - 3/2*R1, R3 = R3 + R1", "R2 = -R2",
        "R2 = 2*R2 - 3*R1, R3 = 2*R3 - 5*R1", "R2 = R2 - R1, R3 = R3 - R2 (одновременно, по строкам A)",
        "строки переставлены: 2, 3, 1, R1 = 2*R1", "R1 <-> R2, R3 = 2*R3", "вычеркнуты строки 2 и 3"})
    EXPECT_TRUE(ParseStep(step)) << step;
  for (const char* broken :
       {"R1 = R1 - R2, R3 = R3 - R1", "R2 = R2 + R1, R1 <-> R2", "R3 = R3 + R1, R2 = R2 + R1", "R1 = 1*R1",
        "R1 = R2", "R2 = R2 - R1, R3 = R3 - R1 (одновременно, по строкам A)", "строки переставлены: 2, 2, 1",
        "R1 = 2*R1, строки переставлены: 2, 1"})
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

enum class Kind { kSwap, kScale, kAdd, kCombined, kEliminate, kTogether, kPermutation, kLeftOut };
const Kind kKinds[] = {Kind::kSwap,      Kind::kScale,    Kind::kAdd,         Kind::kCombined,
                       Kind::kEliminate, Kind::kTogether, Kind::kPermutation, Kind::kLeftOut};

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
    case Kind::kEliminate:
      return "integer elimination";
    case Kind::kTogether:
      return "rows at once";
    case Kind::kPermutation:
      return "new order";
    case Kind::kLeftOut:
      return "row left out";
  }
  return "";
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

// The determinant, by the test kit's permutation expansion.
Rational Det(const ExactMatrix& m) {
  lorvena_test::Values values(static_cast<std::size_t>(m.Rows()));
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= m.Columns(); ++c) values[static_cast<std::size_t>(r - 1)].push_back(m(r, c));
  return lorvena_test::Leibniz(values);
}

ExactMatrix Identity(int n) {
  ExactMatrix e(n, n);
  for (int i = 1; i <= n; ++i) e(i, i) = 1;
  return e;
}

// One step of the kind on a matrix of `rows` rows (at least two for all
// but a scaling), built here, not by the check. Rows at once are chosen
// so that the step can be undone.
Step RandomStep(std::mt19937& random, Kind kind, int rows) {
  const int x = Pick(random, rows);
  int y = rows > 1 ? Pick(random, rows - 1) : 0;
  if (y >= x) ++y;
  switch (kind) {
    case Kind::kSwap:
      return Sequential({{Operation::kSwap, x, y, 0}});
    case Kind::kScale:
      return Sequential({{Operation::kScale, x, 0, RandomFactor(random)}});
    case Kind::kAdd:
      return Sequential({{Operation::kAdd, x, y, RandomFactor(random)}});
    case Kind::kCombined: {
      std::vector<Operation> ops;
      if (random() % 2) ops.push_back({Operation::kSwap, x, y, 0});
      const int pivot = random() % 2 ? x : y;
      if (random() % 2) ops.push_back({Operation::kScale, pivot, 0, RandomFactor(random)});
      for (int i = 1; i <= rows; ++i)
        if (i != pivot && random() % 3 != 0) ops.push_back({Operation::kAdd, i, pivot, RandomFactor(random)});
      if (ops.empty()) ops.push_back({Operation::kScale, pivot, 0, RandomFactor(random)});
      return Sequential(ops);
    }
    case Kind::kEliminate: {
      std::vector<Operation> ops;
      for (int i = 1; i <= rows; ++i)
        if (i != x && (i == y || random() % 3 != 0))
          ops.push_back({Operation::kRow, i, x, RandomFactor(random), RandomFactor(random)});
      return Sequential(ops);
    }
    case Kind::kTogether:
      for (;;) {
        Step step{{}, true};
        for (int i = 1; i <= rows; ++i)
          if (random() % 3 != 0) {
            int u = Pick(random, rows - 1);
            if (u >= i) ++u;
            step.ops.push_back(
                {Operation::kRow, i, u, RandomFactor(random), random() % 2 ? 1 : RandomFactor(random)});
          }
        if (!step.ops.empty() && Det(Replayed(Identity(rows), step)) != 0) return step;
      }
    case Kind::kPermutation: {
      Operation order{Operation::kPermute, 0, 0, 0};
      for (int i = 1; i <= rows; ++i) order.rows.push_back(i);
      while (std::is_sorted(order.rows.begin(), order.rows.end()))
        std::shuffle(order.rows.begin(), order.rows.end(), random);
      std::vector<Operation> ops{order};
      for (int i = 1; i <= rows; ++i)
        if (random() % 3 == 0) ops.push_back({Operation::kScale, i, 0, RandomFactor(random)});
      return Sequential(ops);
    }
    case Kind::kLeftOut:
      break;
  }
  return Sequential({{Operation::kLeaveOut, 0, 0, 0, 1, {x}}});
}

// A for a row left out: row `left` of it made zero or a multiple of
// another row, so that it may be left out.
ExactMatrix MayLeaveOut(std::mt19937& random, ExactMatrix a, int left) {
  int other = Pick(random, a.Rows() - 1);
  if (other >= left) ++other;
  const Rational k = random() % 4 == 0 ? Rational(0) : random() % 3 == 0 ? Rational(1) : RandomFactor(random);
  for (int c = 1; c <= a.Columns(); ++c) a(left, c) = k * a(other, c);
  return a;
}

// The rows of b lie in those of a and the other way round.
bool SameRowSpace(const ExactMatrix& a, const ExactMatrix& b) {
  ExactMatrix stacked(a.Rows() + b.Rows(), a.Columns());
  for (int c = 1; c <= a.Columns(); ++c) {
    for (int r = 1; r <= a.Rows(); ++r) stacked(r, c) = a(r, c);
    for (int r = 1; r <= b.Rows(); ++r) stacked(a.Rows() + r, c) = b(r, c);
  }
  const int rank = RankOf(a);
  return RankOf(b) == rank && RankOf(stacked) == rank;
}

int Misses(const ExactMatrix& x, const ExactMatrix& y) {
  int n = 0;
  for (int r = 1; r <= std::min(x.Rows(), y.Rows()); ++r)
    for (int c = 1; c <= x.Columns(); ++c) n += x(r, c) != y(r, c);
  return n;
}

// The answer block of the check of a against b, its verdict checked
// against the matrices: a step named is a step of its own rules that gives
// b, can be undone and multiplies the determinant by what the listing says
// (a row left out being zero or proportional to a row kept); a wrong step
// is "неверен" exactly when b differs from the nearest step in a few
// entries (at least one, at most a third of those the step changes) or
// does not have A's row space, and "не распознан" otherwise; where A's
// rows span every row, no equivalence is claimed; the nearest step's
// result and its differences are what the step gives. The verdict's first
// line comes back, the entries named as differing and the whole listing.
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
    EXPECT_EQ(at + 1, lines.size()) << text;
    if (!step) return v;
    EXPECT_EQ(Replayed(a, *step), b) << text;
    if (step->ops[0].kind == Operation::kLeaveOut) {
      for (int left : step->ops[0].rows) {
        bool zero = true;
        for (int c = 1; c <= a.Columns(); ++c) zero = zero && a(left, c) == 0;
        const std::vector<int>& out = step->ops[0].rows;
        bool proportional = false;
        for (int t = 1; t <= a.Rows(); ++t)
          if (std::find(out.begin(), out.end(), t) == out.end())
            proportional =
                proportional ||
                (RankOf(Replayed(a, Sequential({{Operation::kPermute, 0, 0, 0, 1, {left, t}}}))) == 1 &&
                 RankOf(Replayed(a, Sequential({{Operation::kPermute, 0, 0, 0, 1, {t}}}))) == 1);
        EXPECT_TRUE(zero || proportional) << text;
      }
      return v;
    }
    const Rational det = Det(Replayed(Identity(a.Rows()), *step));
    EXPECT_NE(det, 0) << text;
    const std::string scaled = "определитель умножен на ";
    const bool said = at > 0 && lines[at - 1].starts_with(scaled);
    EXPECT_EQ(said ? ReadExact(lines[at - 1].substr(scaled.size())) : Rational(1), det) << text;
    return v;
  }

  // The nearest step and its result, or A itself where no step comes
  // nearer to B.
  const std::string nearestAt = "Ближайший шаг: ";
  auto line = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.starts_with(nearestAt); });
  ExactMatrix result = a;
  bool named = false;
  if (line == lines.end()) {
    line = std::find(lines.begin(), lines.end(), "Ни один шаг не приближает A к B.");
    if (line == lines.end() || ++line == lines.end()) {
      ADD_FAILURE() << text;
      return v;
    }
    EXPECT_EQ(*line, "Отличия B от A:") << text;
  } else {
    const auto step = ParseStep(line->substr(nearestAt.size()));
    if (!step || lines.end() - line < 3 + b.Rows()) {
      ADD_FAILURE() << text;
      return v;
    }
    named = true;
    result = Replayed(a, *step);
    if (a.Rows() == b.Rows()) {
      EXPECT_LT(Misses(result, b), Misses(a, b)) << text;
    }
    EXPECT_EQ(*++line, "Результат шага:") << text;
    for (int r = 1; r <= result.Rows(); ++r) {
      std::istringstream row(*++line);
      for (int c = 1; c <= a.Columns(); ++c) {
        std::string entry;
        row >> entry;
        EXPECT_EQ(ReadExact(entry), result(r, c)) << text;
      }
    }
    EXPECT_EQ(*++line, "Отличия B от результата шага:") << text;
  }
  EXPECT_EQ(result.Rows(), b.Rows()) << text;
  for (int r = 1; r <= b.Rows(); ++r)
    for (int c = 1; c <= b.Columns(); ++c) {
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

  const int misses = static_cast<int>(v.differing.size());
  const int changes = named && a.Rows() == b.Rows() ? Misses(result, a) : 0;
  const bool slip = misses == 1 || (misses > 0 && 3 * misses <= changes);
  EXPECT_EQ(v.answer, slip || !SameRowSpace(a, b) ? "Ответ: шаг неверен" : "Ответ: шаг не распознан") << text;
  if (RankOf(a) == a.Columns()) {
    EXPECT_EQ(text.find("совпадают"), std::string::npos) << text;
    EXPECT_EQ(text.find("эквивалентна"), std::string::npos) << text;
  }
  return v;
}

// A start and a step of the kind on it, with B typed as the step's result.
struct Chain {
  ExactMatrix a;
  Step step;
};

Chain RandomChainStep(std::mt19937& random, Kind kind, ExactMatrix a) {
  Step step = RandomStep(random, kind, a.Rows());
  if (kind == Kind::kLeftOut) a = MayLeaveOut(random, a, step.ops[0].rows[0]);
  return {a, step};
}

int RowsFor(std::mt19937& random, Kind kind) {
  return kind == Kind::kScale ? Pick(random, 6) : 1 + Pick(random, 5);
}

TEST(StepChains, EveryRightStepIsCalledRight) {
  std::mt19937 random(30);
  for (Kind kind : kKinds) {
    int right = 0;
    for (int chain = 0; chain < kChains; ++chain) {
      const int rows = RowsFor(random, kind);
      ExactMatrix a = Read(RandomCells(random, rows, Pick(random, 6), false));
      // A student's chain: each step's result is typed as the next start.
      for (int link = 0; link < 3 && a.Rows() > (kind == Kind::kScale ? 0 : 1); ++link) {
        const Chain c = RandomChainStep(random, kind, a);
        const ExactMatrix b = Replayed(c.a, c.step);
        const Verdict v = Checked(CellsOf(c.a), CellsOf(b));
        const bool unchanged = c.a == b;
        ASSERT_TRUE(v.answer.starts_with("Ответ: шаг верен: ") || (unchanged && v.answer == "Ответ: B = A"))
            << Name(kind) << "\n"
            << v.text;
        right += !unchanged;
        a = b;
      }
    }
    EXPECT_GT(right, kChains * (kind == Kind::kLeftOut ? 1 : 2)) << Name(kind);
  }
}

TEST(StepChains, TwoStepsInOneAreWeighedByTheirNearestStep) {
  std::mt19937 random(31);
  int unrecognised = 0;
  for (int chain = 0; chain < kChains * 4; ++chain) {
    const int rows = 2 + static_cast<int>(random() % 5);
    const ExactMatrix a = Read(RandomCells(random, rows, Pick(random, 6), false));
    const Kind first = kKinds[random() % 7], second = kKinds[random() % 7];
    const ExactMatrix b =
        Replayed(Replayed(a, RandomStep(random, first, rows)), RandomStep(random, second, rows));
    const Verdict v = Checked(CellsOf(a), CellsOf(b));
    unrecognised += v.answer == "Ответ: шаг не распознан";
  }
  EXPECT_GT(unrecognised, kChains / 4);
}

TEST(StepChains, AWrongEntryIsNamed) {
  std::mt19937 random(32);
  for (Kind kind : kKinds) {
    // Where B is one entry away from two steps, either entry may be the
    // wrong one; the first step in the order of the kinds is named. With
    // three columns or more and no zeros that is rare; a row as a*Ri +
    // k*Rj has two factors to fit, and takes four.
    const bool twoFactors = kind == Kind::kEliminate || kind == Kind::kTogether;
    int elsewhere = 0;
    for (int chain = 0; chain < kChains; ++chain) {
      const int rows = RowsFor(random, kind);
      const ExactMatrix start =
          Read(RandomCells(random, rows, (twoFactors ? 3 : 2) + Pick(random, twoFactors ? 3 : 4), true));
      const Chain c = RandomChainStep(random, kind, start);
      ExactMatrix b = Replayed(c.a, c.step);
      const int r = Pick(random, b.Rows()), col = Pick(random, b.Columns());
      b(r, col) += RandomFactor(random);
      const Verdict v = Checked(CellsOf(c.a), CellsOf(b));
      if (v.answer.starts_with("Ответ: шаг верен: ")) continue;  // b is another step's, replayed above
      ASSERT_EQ(v.answer, "Ответ: шаг неверен") << Name(kind) << "\n" << v.text;
      const std::vector<std::pair<int, int>> named{{r, col}};
      if (v.differing == named) continue;
      ASSERT_EQ(v.differing.size(), 1u) << Name(kind) << ", entry " << r << ", " << col << "\n" << v.text;
      ++elsewhere;
    }
    EXPECT_LE(elsewhere * 50, kChains) << Name(kind);
  }
}

// A student's slip: a right step of each kind with one entry written
// wrong, where other steps come as near to B. The step named is the one a
// teacher would take for the student's (the one that gives B's new zeros,
// then the one that adds a row above the changed one, then the one of the
// fewest and simplest factors), and the entry named is the wrong one.
struct Slip {
  const char* what;
  Cells a, b;
  const char* nearest;
  std::pair<int, int> wrong;
};

TEST(StepCheck, ASlipIsNamedInTheStepTheStudentMeant) {
  const Slip slips[] = {
      {"a swap",
       {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}},
       {{"4", "5", "6"}, {"1", "2", "4"}, {"7", "8", "10"}},
       "R1 <-> R2",
       {2, 3}},
      {"a swap of fractions, 3 x 4",
       {{"1/2", "1", "2", "3"}, {"2", "1/3", "1", "4"}, {"0", "1", "5", "6"}},
       {{"0", "1", "5", "6"}, {"2", "1/3", "1", "4"}, {"1/2", "1", "2", "7"}},
       "R1 <-> R3",
       {3, 4}},
      {"a scaling by a fraction",
       {{"2", "4", "6"}, {"1", "3", "5"}, {"3", "1", "2"}},
       {{"1", "2", "4"}, {"1", "3", "5"}, {"3", "1", "2"}},
       "R1 = 1/2*R1",
       {1, 3}},
      {"a scaling, 3 x 4",
       {{"1", "2", "3", "4"}, {"0", "3", "6", "9"}, {"2", "1", "1", "1"}},
       {{"1", "2", "3", "4"}, {"0", "1", "2", "5"}, {"2", "1", "1", "1"}},
       "R2 = 1/3*R2",
       {2, 4}},
      {"R2 = R2 - k*R1",
       {{"1", "2", "3"}, {"2", "5", "7"}, {"3", "1", "2"}},
       {{"1", "2", "3"}, {"0", "1", "2"}, {"3", "1", "2"}},
       "R2 = R2 - 2*R1",
       {2, 3}},
      {"R2 = R2 - k*R1 of a fraction, 3 x 4",
       kSystem,
       {{"2", "1", "-1", "8"}, {"0", "1/2", "1/2", "2"}, {"-2", "1", "2", "-3"}},
       "R2 = R2 + 3/2*R1",
       {2, 4}},
      // B's new zero is the student's: R2 = R2 + R1 misses it.
      {"R2 = R2 - R3, the zero made",
       {{"1", "-1", "1"}, {"1", "3", "5"}, {"1", "1", "1"}},
       {{"1", "-1", "1"}, {"0", "2", "6"}, {"1", "1", "1"}},
       "R2 = R2 - R3",
       {2, 3}},
      // R2 = R2 - 3*R3 is as near, but reads the row below.
      {"R2 = 2*R2 - 3*R1, the last entry",
       {{"2", "1", "3"}, {"3", "2", "1"}, {"1", "4", "2"}},
       {{"2", "1", "3"}, {"0", "1", "-5"}, {"1", "4", "2"}},
       "R2 = 2*R2 - 3*R1",
       {2, 3}},
      {"R2 = 2*R2 - 3*R1, the middle entry",
       {{"2", "1", "3"}, {"3", "2", "1"}, {"1", "4", "2"}},
       {{"2", "1", "3"}, {"0", "2", "-7"}, {"1", "4", "2"}},
       "R2 = 2*R2 - 3*R1",
       {2, 2}},
      // R2 = R2 - R3 is as near, but reads the row below.
      {"R2 = 2*R2 - 3*R1, no zero made",
       {{"1", "2", "3"}, {"2", "5", "7"}, {"0", "1", "1"}},
       {{"1", "2", "3"}, {"1", "4", "6"}, {"0", "1", "1"}},
       "R2 = 2*R2 - 3*R1",
       {2, 3}},
      {"R2 = 2*R2 - 3*R1, 3 x 4",
       {{"2", "3", "1", "9"}, {"3", "-2", "4", "11"}, {"5", "1", "-3", "4"}},
       {{"2", "3", "1", "9"}, {"0", "-13", "5", "-6"}, {"5", "1", "-3", "4"}},
       "R2 = 2*R2 - 3*R1",
       {2, 4}},
      {"two rows against one pivot",
       {{"2", "1", "3"}, {"3", "2", "1"}, {"5", "1", "2"}},
       {{"2", "1", "3"}, {"0", "1", "-7"}, {"0", "-3", "-12"}},
       "R2 = 2*R2 - 3*R1, R3 = 2*R3 - 5*R1",
       {3, 3}},
      {"two rows against one pivot of fractions, 3 x 4",
       kSystem,
       {{"2", "1", "-1", "8"}, {"0", "1/2", "1/2", "1"}, {"0", "2", "2", "5"}},
       "R2 = R2 + 3/2*R1, R3 = R3 + R1",
       {3, 3}},
      {"two rows from A's rows",
       {{"1", "1", "1"}, {"2", "3", "1"}, {"1", "2", "3"}},
       {{"1", "1", "1"}, {"1", "2", "0"}, {"-1", "-1", "3"}},
       "R2 = R2 - R1, R3 = R3 - R2 (одновременно, по строкам A)",
       {3, 3}},
  };
  for (const Slip& slip : slips) {
    const Verdict v = Checked(slip.a, slip.b);
    EXPECT_EQ(v.answer, "Ответ: шаг неверен") << slip.what << "\n" << v.text;
    EXPECT_NE(v.text.find(std::string("\nБлижайший шаг: ") + slip.nearest + "\r\n"), std::string::npos)
        << slip.what << "\n"
        << v.text;
    EXPECT_EQ(v.differing, (std::vector<std::pair<int, int>>{slip.wrong})) << slip.what << "\n" << v.text;
  }
}

}  // namespace
