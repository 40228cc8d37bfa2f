#include "Elimination.h"
#include "ExactOperations.h"

namespace core {
namespace {

// What a system's reduced row echelon form says: each pivot row i reads
// x(pivot i) + sum over the free unknowns j of m(i, j)*xj = m(i, rhs).
struct Solution {
  int unknowns = 0;
  int rankA = 0;
  int rankAb = 0;
  std::vector<int> basic;                          // the pivots' columns, in order
  std::vector<int> free;                           // the other unknowns, in order
  std::vector<Rational> particular;                // X0: every free unknown 0
  std::vector<std::vector<Rational>> fundamental;  // F1, F2, ...: one free unknown 1, the others 0
  std::vector<std::string> solved;                 // "x1 = 2 - 2*x2", one per basic unknown

  bool Consistent() const { return rankA == rankAb; }
  bool Unique() const { return Consistent() && free.empty(); }
};

// Reads the solution of the system in columns 1..unknowns of m with its
// right-hand sides in column rhs; `pivots` are the columns of A's pivots.
// The ranks need only the echelon form; the rest, read when the system is
// consistent, the reduced one.
Solution ReadSolution(const ExactMatrix& m, const std::vector<int>& pivots, int unknowns, int rhs,
                      char separator) {
  Solution s;
  s.unknowns = unknowns;
  s.rankA = static_cast<int>(pivots.size());
  s.rankAb = s.rankA;
  for (int r = s.rankA + 1; r <= m.Rows(); ++r)
    if (m(r, rhs) != 0) s.rankAb = s.rankA + 1;
  if (!s.Consistent()) return s;
  std::vector<bool> isBasic(static_cast<std::size_t>(unknowns + 1), false);
  for (int c : pivots) isBasic[static_cast<std::size_t>(c)] = true;
  s.basic = pivots;
  for (int j = 1; j <= unknowns; ++j)
    if (!isBasic[static_cast<std::size_t>(j)]) s.free.push_back(j);
  s.particular.assign(static_cast<std::size_t>(unknowns), Rational(0));
  for (int i = 1; i <= s.rankA; ++i) s.particular[static_cast<std::size_t>(pivots[i - 1] - 1)] = m(i, rhs);
  for (int j : s.free) {
    std::vector<Rational> f(static_cast<std::size_t>(unknowns), Rational(0));
    f[static_cast<std::size_t>(j - 1)] = 1;
    for (int i = 1; i <= s.rankA; ++i) f[static_cast<std::size_t>(pivots[i - 1] - 1)] = -m(i, j);
    s.fundamental.push_back(std::move(f));
  }
  for (int i = 1; i <= s.rankA; ++i) {
    const int k = pivots[static_cast<std::size_t>(i - 1)];
    const Rational& constant = m(i, rhs);
    const std::string line = Numbered('x', k) + " = ";
    if (s.free.empty()) {
      s.solved.push_back(line + ValueText(constant, separator));
      continue;
    }
    std::string expression = constant == 0 ? "" : ExactText(constant);
    for (int j : s.free)
      if (j > k) expression += TermText(-m(i, j), Numbered('x', j), expression.empty());
    s.solved.push_back(line + (expression.empty() ? "0" : expression));
  }
  return s;
}

std::string NamesOf(const std::vector<int>& unknowns) {
  std::string text;
  for (int k : unknowns) {
    if (!text.empty()) text += ", ";
    text += Numbered('x', k);
  }
  return text;
}

// The Kronecker-Capelli theorem's verdict, after the ranks; `ab` names the
// augmented matrix ("A|b").
std::string Verdict(const Solution& s, const std::string& ab) {
  const std::string rankA = "rang A", rankAb = "rang " + ab;
  if (!s.Consistent()) return rankA + " < " + rankAb + ": система несовместна.";
  const std::string equal = rankA + " = " + rankAb + " = " + std::to_string(s.rankA);
  if (s.free.empty()) return equal + ": система совместна, решение единственное.";
  return equal + " < " + std::to_string(s.unknowns) +
         ": система совместна, решений бесконечно много; свободных неизвестных: " +
         std::to_string(s.free.size()) + ".";
}

std::string BasicAndFree(const Solution& s) {
  const std::string basic =
      s.basic.empty() ? "базисных неизвестных нет" : "базисные неизвестные: " + NamesOf(s.basic);
  return basic + "; свободные: " + NamesOf(s.free);
}

ExactMatrix Column(const std::vector<Rational>& x) {
  ExactMatrix m(static_cast<int>(x.size()), 1);
  for (std::size_t i = 0; i < x.size(); ++i) m(static_cast<int>(i) + 1, 1) = x[i];
  return m;
}

// The general solution: X = X0 + x2*F1 + x4*F2 and each vector's column.
void WriteGeneralSolution(Lines& out, const Solution& s) {
  std::string line = "X = X0";
  for (std::size_t i = 0; i < s.free.size(); ++i)
    line += " + " + Numbered('x', s.free[i]) + "*" + Numbered('F', static_cast<int>(i) + 1);
  out.push_back(line);
  out.push_back("X0 =");
  WriteMatrix(out, Column(s.particular));
  for (std::size_t i = 0; i < s.fundamental.size(); ++i) {
    out.push_back(Numbered('F', static_cast<int>(i) + 1) + " =");
    WriteMatrix(out, Column(s.fundamental[i]));
  }
}

// The solution put back into the equations of a (coefficients in columns
// 1..unknowns) with right-hand sides rhs; for a family X0 into the system,
// each F into the homogeneous one.
void WriteCheck(Lines& out, const ExactMatrix& a, const std::vector<Rational>& rhs, const Solution& s) {
  out.push_back("Проверка:");
  if (s.free.empty()) {
    WriteSystemCheck(out, a, s.particular, rhs);
    return;
  }
  out.push_back("X0:");
  WriteSystemCheck(out, a, s.particular, rhs);
  const std::vector<Rational> zeros(rhs.size(), Rational(0));
  for (std::size_t i = 0; i < s.fundamental.size(); ++i) {
    out.push_back(Numbered('F', static_cast<int>(i) + 1) + ", однородная система:");
    WriteSystemCheck(out, a, s.fundamental[i], zeros);
  }
}

// The answer's lines, the first of them the word: "решений нет.",
// "единственное решение" or "бесконечно много решений"; every unknown
// named in those that follow.
std::vector<std::string> AnswerLines(const Solution& s) {
  if (!s.Consistent()) return {"решений нет."};
  std::vector<std::string> lines{s.free.empty() ? "единственное решение" : "бесконечно много решений"};
  lines.insert(lines.end(), s.solved.begin(), s.solved.end());
  if (s.free.size() == 1) lines.push_back(NamesOf(s.free) + " — свободная неизвестная, любое число");
  if (s.free.size() > 1) lines.push_back(NamesOf(s.free) + " — свободные неизвестные, любые числа");
  return lines;
}

void WriteAnswer(Lines& out, const Solution& s) {
  const std::vector<std::string> answer = AnswerLines(s);
  out.push_back("Ответ: " + answer.front());
  for (std::size_t i = 1; i < answer.size(); ++i) out.push_back(answer[i]);
}

}  // namespace

Lines SystemSteps(const ExactMatrix& a, char separator) {
  const int unknowns = a.Columns() - 1;
  const int rhs = a.Columns();
  Lines out{"A|b ="};
  WriteMatrix(out, a, unknowns);
  ExactMatrix m = a;
  // Forward: the right-hand sides are eliminated too, so that a pivot in
  // their column is a row 0 = b with b != 0.
  const Elimination e = Eliminate(m, a.Columns(), Reduce::kForward, unknowns, out);
  std::vector<int> pivots = e.pivotColumns;
  if (!pivots.empty() && pivots.back() == rhs) pivots.pop_back();
  Solution s = ReadSolution(m, pivots, unknowns, rhs, separator);
  out.push_back("rang A = " + std::to_string(s.rankA) + ", rang A|b = " + std::to_string(s.rankAb));
  out.push_back(Verdict(s, "A|b"));
  if (s.Consistent()) {
    if (!s.free.empty()) out.push_back(BasicAndFree(s));
    // Back: each pivot 1, zeros above it.
    ClearAbovePivots(m, e, unknowns, out);
    s = ReadSolution(m, pivots, unknowns, rhs, separator);
    for (const std::string& line : s.solved) out.push_back(line);
    if (!s.free.empty()) WriteGeneralSolution(out, s);
    std::vector<Rational> b;
    for (int r = 1; r <= a.Rows(); ++r) b.push_back(a(r, rhs));
    WriteCheck(out, a, b, s);
  }
  WriteAnswer(out, s);
  return out;
}

Lines MatrixEquationSteps(const ExactMatrix& a, const ExactMatrix& b, char separator) {
  const int unknowns = a.Columns();
  ExactMatrix m(a.Rows(), unknowns + b.Columns());
  for (int r = 1; r <= a.Rows(); ++r) {
    for (int c = 1; c <= unknowns; ++c) m(r, c) = a(r, c);
    for (int c = 1; c <= b.Columns(); ++c) m(r, unknowns + c) = b(r, c);
  }
  if (b.Columns() == 1) return SystemSteps(m, separator);

  // Gauss-Jordan on A|B: one elimination for every column of B, each of
  // them then read as its own system.
  Lines out{"A|B ="};
  WriteMatrix(out, m, unknowns);
  const Elimination e = Eliminate(m, unknowns, Reduce::kJordan, unknowns, out);
  std::vector<Solution> columns;
  bool everyOneUnique = true;
  for (int k = 1; k <= b.Columns(); ++k) {
    const Solution s = ReadSolution(m, e.pivotColumns, unknowns, unknowns + k, separator);
    const std::string ab = "A|" + Numbered('b', k);
    out.push_back("Столбец " + std::to_string(k) + ": rang A = " + std::to_string(s.rankA) + ", rang " + ab +
                  " = " + std::to_string(s.rankAb));
    out.push_back(Verdict(s, ab));
    if (s.Consistent() && !s.free.empty()) out.push_back(BasicAndFree(s));
    if (s.Consistent())
      for (const std::string& line : s.solved) out.push_back(line);
    everyOneUnique = everyOneUnique && s.Unique();
    columns.push_back(s);
  }
  if (everyOneUnique) {
    // The pivots are rows 1..unknowns: the left half is E over zero rows.
    ExactMatrix x(unknowns, b.Columns());
    for (int r = 1; r <= unknowns; ++r)
      for (int c = 1; c <= b.Columns(); ++c) x(r, c) = m(r, unknowns + c);
    out.push_back("X =");
    WriteMatrix(out, x);
    out.push_back("Проверка:");
    WriteProductCheck(out, a, x, b, "A*X = B");
    out.push_back("Ответ: X =");
    WriteMatrix(out, x);
    return out;
  }
  out.push_back("Ответ: по столбцам B");
  for (std::size_t k = 0; k < columns.size(); ++k) {
    out.push_back("Столбец " + std::to_string(k + 1) + ":");
    for (const std::string& line : AnswerLines(columns[k])) out.push_back(line);
  }
  return out;
}

}  // namespace core
