#include <algorithm>
#include "Elimination.h"
#include "ExactOperations.h"

namespace core {
namespace {

// Unknown j: xj of a system; of column k of A*X = B, the entry xjk of X.
std::string UnknownName(int j, int column) {
  return column == 0 ? Numbered('x', j) : Indexed('x', j, column);
}

// What a system's reduced row echelon form says: each pivot row i reads
// x(pivot i) + sum over the free unknowns j of m(i, j)*xj = m(i, rhs).
struct SystemSolution {
  int column = 0;  // of A*X = B with several columns: the column of X, which names the unknowns
  int unknowns = 0;
  int rankA = 0;
  int rankAb = 0;
  std::vector<int> basic;                          // the pivots' columns, in order
  std::vector<int> free;                           // the other unknowns, in order
  std::vector<Rational> particular;                // X0: every free unknown 0
  std::vector<std::vector<Rational>> fundamental;  // F1, F2, ...: one free unknown 1, the others 0
  std::vector<Chain> solved;                       // x1 = 2 - 2*x2, one per basic unknown

  bool homogeneous = false;  // every right-hand side 0

  bool Consistent() const { return rankA == rankAb; }
  bool Unique() const { return Consistent() && free.empty(); }
};

// Reads the solution of the system in columns 1..unknowns of m with its
// right-hand sides in column rhs; `pivots` are the columns of A's pivots;
// `column` > 0 names the unknowns as that column of X's entries.
// The ranks need only the echelon form; the rest, read when the system is
// consistent, the reduced one.
SystemSolution ReadSolution(const ExactMatrix& m, const std::vector<int>& pivots, int unknowns, int rhs,
                            int column = 0) {
  SystemSolution s;
  s.column = column;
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
    const std::string name = UnknownName(k, column);
    if (s.free.empty()) {
      s.solved.push_back(Chain{name, {Expression::Value(constant)}, true});
      continue;
    }
    Expression expression{Expression::Style::kCombination, {}};
    if (constant != 0) expression.terms.push_back(Term{constant < 0, {Factor::Number(abs(constant))}, {}});
    for (int j : s.free)
      if (j > k)
        if (auto term = CombinationTerm(-m(i, j), UnknownName(j, column)))
          expression.terms.push_back(std::move(*term));
    if (expression.terms.empty()) expression = Expression::Value(0);
    s.solved.push_back(Chain{name, {std::move(expression)}, false});
  }
  return s;
}

std::vector<std::string> NamesOf(const std::vector<int>& unknowns, int column = 0) {
  std::vector<std::string> names;
  for (int k : unknowns) names.push_back(UnknownName(k, column));
  return names;
}

// The Kronecker-Capelli theorem's verdict, after the ranks; `ab` names the
// augmented matrix ("A|b").
void SayVerdict(Solution& out, const SystemSolution& s, const std::string& a, const std::string& ab) {
  const std::string rankA = "rang " + a, rankAb = "rang " + ab;
  if (!s.Consistent())
    out.Say(Phrase::kInconsistent, {rankA, rankAb});
  else if (s.free.empty())
    out.Say(Phrase::kUniqueSolution, {rankA, rankAb, s.rankA});
  else
    out.Say(Phrase::kManySolutions, {rankA, rankAb, s.rankA, s.unknowns, static_cast<int>(s.free.size())});
}

void SayBasicAndFree(Solution& out, const SystemSolution& s) {
  if (s.basic.empty())
    out.Say(Phrase::kNoBasicAndFree, {NamesOf(s.free, s.column)});
  else
    out.Say(Phrase::kBasicAndFree, {NamesOf(s.basic, s.column), NamesOf(s.free, s.column)});
}

std::vector<std::string> FundamentalNames(const SystemSolution& s) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < s.fundamental.size(); ++i)
    names.push_back(Numbered('F', static_cast<int>(i) + 1));
  return names;
}

// A homogeneous system's general solution: X = c1*F1 + c2*F2.
Chain HomogeneousSolution(const SystemSolution& s) {
  Expression sum{Expression::Style::kCombination, {}};
  for (std::size_t i = 0; i < s.free.size(); ++i)
    sum.terms.push_back(Term{false,
                             {Factor::Name(Numbered('c', static_cast<int>(i) + 1)),
                              Factor::Name(Numbered('F', static_cast<int>(i) + 1))},
                             {}});
  return Chain{"X", {std::move(sum)}, false};
}

// The general solution: X = X0 + x2*F1 + x4*F2 and each vector's column;
// for a homogeneous system, where X0 = 0, the fundamental system F1, F2, ...
// and X = c1*F1 + c2*F2.
void WriteGeneralSolution(Solution& out, const SystemSolution& s) {
  if (s.homogeneous) {
    out.Say(Phrase::kFundamentalSystem);
    for (std::size_t i = 0; i < s.fundamental.size(); ++i)
      out.Show(Numbered('F', static_cast<int>(i) + 1), Column(s.fundamental[i]));
    out.Compute(HomogeneousSolution(s));
    return;
  }
  Expression sum{Expression::Style::kCombination, {Term{false, {Factor::Name("X0")}, {}}}};
  for (std::size_t i = 0; i < s.free.size(); ++i)
    sum.terms.push_back(
        Term{false,
             {Factor::Name(Numbered('x', s.free[i])), Factor::Name(Numbered('F', static_cast<int>(i) + 1))},
             {}});
  out.Compute(Chain{"X", {std::move(sum)}, false});
  out.Show("X0", Column(s.particular));
  for (std::size_t i = 0; i < s.fundamental.size(); ++i)
    out.Show(Numbered('F', static_cast<int>(i) + 1), Column(s.fundamental[i]));
}

// The solution put back into the equations of a (coefficients in columns
// 1..unknowns) with right-hand sides rhs; for a family X0 into the system,
// each F into the homogeneous one.
void WriteCheck(Solution& out, const ExactMatrix& a, const std::vector<Rational>& rhs,
                const SystemSolution& s) {
  out.BeginCheck();
  if (s.free.empty()) {
    WriteSystemCheck(out, a, s.particular, rhs);
    return;
  }
  if (!s.homogeneous) {
    out.Say(Phrase::kSolutionPart, {"X0"});
    WriteSystemCheck(out, a, s.particular, rhs);
  }
  const std::vector<Rational> zeros(rhs.size(), Rational(0));
  for (std::size_t i = 0; i < s.fundamental.size(); ++i) {
    out.Say(Phrase::kHomogeneousCheck, {Numbered('F', static_cast<int>(i) + 1)});
    WriteSystemCheck(out, a, s.fundamental[i], zeros);
  }
}

// "x3 — свободная неизвестная, любое число", "x3, x4 — свободные ...".
void SayFree(Solution& out, const std::vector<std::string>& names) {
  if (names.size() == 1) out.Say(Phrase::kOneFreeUnknown, {names});
  if (names.size() > 1) out.Say(Phrase::kFreeUnknowns, {names});
}

// The answer's parts, the first of them the word: "решений нет.",
// "единственное решение" or "бесконечно много решений"; every unknown
// named in those that follow.
void AddAnswerParts(Solution& out, const SystemSolution& s) {
  if (!s.Consistent()) {
    out.Say(Phrase::kNoSolutionsAnswer);
    return;
  }
  out.Say(s.free.empty() ? Phrase::kOneSolutionAnswer : Phrase::kManySolutionsAnswer);
  for (const Chain& chain : s.solved) out.Compute(chain);
  SayFree(out, NamesOf(s.free));
  if (s.homogeneous && !s.free.empty()) {
    out.Say(Phrase::kFundamentalNamed, {FundamentalNames(s)});
    out.Compute(HomogeneousSolution(s));
  }
}

// The system shown as `ab` solved by Gauss: the forward steps, the ranks
// and the verdict, and for a consistent one the basic and free unknowns,
// the back steps and each basic unknown solved.
SystemSolution SolveByGauss(Solution& out, const ExactMatrix& a, const std::string& name,
                            const std::string& ab) {
  const int unknowns = a.Columns() - 1;
  const int rhs = a.Columns();
  ExactMatrix m = a;
  // Forward: the right-hand sides are eliminated too, so that a pivot in
  // their column is a row 0 = b with b != 0.
  const Elimination e = Eliminate(m, a.Columns(), Reduce::kForward, unknowns, out);
  std::vector<int> pivots = e.pivotColumns;
  if (!pivots.empty() && pivots.back() == rhs) pivots.pop_back();
  SystemSolution s = ReadSolution(m, pivots, unknowns, rhs);
  out.Add(Computation{{Chain{"rang " + name, {Expression::Value(s.rankA)}, false},
                       Chain{"rang " + ab, {Expression::Value(s.rankAb)}, false}},
                      false,
                      std::nullopt});
  SayVerdict(out, s, name, ab);
  if (!s.Consistent()) return s;
  if (!s.free.empty()) SayBasicAndFree(out, s);
  // Back: each pivot 1, zeros above it.
  ClearAbovePivots(m, e, unknowns, out);
  s = ReadSolution(m, pivots, unknowns, rhs);
  for (const Chain& chain : s.solved) out.Compute(chain);
  return s;
}

// X of A*X = B where every column has a solution and some have many: its
// entries the basic unknowns' expressions in the free entries, which stand
// as themselves; the general solution X = X0 + x21*F1 + x22*F2 (one F a
// free entry, 1 at its place, the basic entries of its column as that
// column's fundamental vector, the other columns 0), and its check as a
// system's: X0 in A*X = B, each F in A*X = O. With B = O, X0 = O is
// neither written nor checked. The answer: X and its free entries.
void WriteEquationFamily(Solution& out, const ExactMatrix& a, const ExactMatrix& b,
                         const std::vector<SystemSolution>& columns, bool zeroB) {
  const int unknowns = a.Columns();
  const int width = b.Columns();
  ExpressionMatrix x(unknowns, width);
  ExactMatrix particular(unknowns, width);
  std::vector<ExactMatrix> fundamental;
  std::vector<std::string> free;
  for (int k = 1; k <= width; ++k) {
    const SystemSolution& s = columns[static_cast<std::size_t>(k - 1)];
    for (std::size_t i = 0; i < s.basic.size(); ++i) x(s.basic[i], k) = s.solved[i].steps.back();
    for (std::size_t i = 0; i < s.free.size(); ++i) {
      x(s.free[i], k) = Expression::OfName(UnknownName(s.free[i], k));
      ExactMatrix f(unknowns, width);
      for (int r = 1; r <= unknowns; ++r) f(r, k) = s.fundamental[i][static_cast<std::size_t>(r - 1)];
      fundamental.push_back(std::move(f));
      free.push_back(UnknownName(s.free[i], k));
    }
    for (int r = 1; r <= unknowns; ++r) particular(r, k) = s.particular[static_cast<std::size_t>(r - 1)];
  }
  out.Show("X", x);
  Expression sum{Expression::Style::kCombination, {}};
  if (!zeroB) sum.terms.push_back(Term{false, {Factor::Name("X0")}, {}});
  for (std::size_t i = 0; i < free.size(); ++i)
    sum.terms.push_back(
        Term{false, {Factor::Name(free[i]), Factor::Name(Numbered('F', static_cast<int>(i) + 1))}, {}});
  out.Compute(Chain{"X", {std::move(sum)}, false});
  if (!zeroB) out.Show("X0", particular);
  for (std::size_t i = 0; i < fundamental.size(); ++i)
    out.Show(Numbered('F', static_cast<int>(i) + 1), fundamental[i]);
  out.BeginCheck();
  if (!zeroB) {
    out.Say(Phrase::kSolutionPart, {"X0"});
    WriteProductCheck(out, a, particular, b, "A*X0 = B");
  }
  const ExactMatrix zeros(b.Rows(), width);
  for (std::size_t i = 0; i < fundamental.size(); ++i) {
    const std::string name = Numbered('F', static_cast<int>(i) + 1);
    out.Say(Phrase::kFundamentalCheck, {name});
    WriteProductCheck(out, a, fundamental[i], zeros, "A*" + name + " = O");
  }
  out.BeginAnswer();
  out.Say(Phrase::kManySolutionsAnswer);
  out.Show("X", x);
  // On one line where it fits in 80 characters, else a line for each
  // column's free entries.
  if (NamesFitOneLine(Phrase::kFreeUnknowns, free)) {
    SayFree(out, free);
    return;
  }
  for (int k = 1; k <= width; ++k) SayFree(out, NamesOf(columns[static_cast<std::size_t>(k - 1)].free, k));
}

}  // namespace

ExactMatrix Column(const std::vector<Rational>& x) {
  ExactMatrix m(static_cast<int>(x.size()), 1);
  for (std::size_t i = 0; i < x.size(); ++i) m(static_cast<int>(i) + 1, 1) = x[i];
  return m;
}

std::vector<std::vector<Rational>> WriteGaussSteps(Solution& out, const ExactMatrix& a,
                                                   const std::string& name, const std::string& ab) {
  return SolveByGauss(out, a, name, ab).fundamental;
}

Solution SystemSteps(const ExactMatrix& a, char separator) {
  const int unknowns = a.Columns() - 1;
  const int rhs = a.Columns();
  Solution out;
  out.separator = separator;
  out.Show("A|b", a, unknowns);
  bool homogeneous = true;
  for (int r = 1; r <= a.Rows(); ++r)
    if (a(r, rhs) != 0) homogeneous = false;
  if (homogeneous) out.Say(Phrase::kHomogeneous);
  SystemSolution s = SolveByGauss(out, a, "A", "A|b");
  if (s.Consistent()) {
    s.homogeneous = homogeneous;
    if (!s.free.empty()) WriteGeneralSolution(out, s);
    std::vector<Rational> b;
    for (int r = 1; r <= a.Rows(); ++r) b.push_back(a(r, rhs));
    WriteCheck(out, a, b, s);
  }
  out.BeginAnswer();
  AddAnswerParts(out, s);
  return out;
}

Solution MatrixEquationSteps(const ExactMatrix& a, const ExactMatrix& b, char separator) {
  const int unknowns = a.Columns();
  ExactMatrix m(a.Rows(), unknowns + b.Columns());
  for (int r = 1; r <= a.Rows(); ++r) {
    for (int c = 1; c <= unknowns; ++c) m(r, c) = a(r, c);
    for (int c = 1; c <= b.Columns(); ++c) m(r, unknowns + c) = b(r, c);
  }
  if (b.Columns() == 1) return SystemSteps(m, separator);

  // Gauss-Jordan on A|B: one elimination for every column of B, each of
  // them then read as its own system, its unknowns that column's entries
  // of X: x11, x21, ... for the first.
  Solution out;
  out.separator = separator;
  out.Show("A|B", m, unknowns);
  const Elimination e = Eliminate(m, unknowns, Reduce::kJordan, unknowns, out);
  std::vector<SystemSolution> columns;
  bool everyOneUnique = true;
  bool zeroB = true;
  for (int k = 1; k <= b.Columns(); ++k) {
    const SystemSolution s = ReadSolution(m, e.pivotColumns, unknowns, unknowns + k, k);
    const std::string ab = "A|" + Numbered('b', k);
    out.Say(Phrase::kColumnRanks, {k, "rang A", s.rankA, "rang " + ab, s.rankAb});
    SayVerdict(out, s, "A", ab);
    if (s.Consistent() && !s.free.empty()) SayBasicAndFree(out, s);
    bool zero = true;
    for (int r = 1; r <= b.Rows(); ++r)
      if (b(r, k) != 0) zero = false;
    if (zero) out.Say(Phrase::kHomogeneous);
    zeroB = zeroB && zero;
    if (s.Consistent())
      for (const Chain& chain : s.solved) out.Compute(chain);
    everyOneUnique = everyOneUnique && s.Unique();
    columns.push_back(s);
  }
  if (everyOneUnique) {
    // The pivots are rows 1..unknowns: the left half is E over zero rows.
    ExactMatrix x(unknowns, b.Columns());
    for (int r = 1; r <= unknowns; ++r)
      for (int c = 1; c <= b.Columns(); ++c) x(r, c) = m(r, unknowns + c);
    out.Show("X", x);
    out.BeginCheck();
    WriteProductCheck(out, a, x, b, "A*X = B");
    out.BeginAnswer();
    out.Show("X", x);
    return out;
  }
  // One column with no solution: the equation has none, the columns that
  // have none named.
  if (std::any_of(columns.begin(), columns.end(), [](const SystemSolution& s) { return !s.Consistent(); })) {
    out.BeginAnswer();
    out.Say(Phrase::kEquationNoSolution);
    for (std::size_t k = 0; k < columns.size(); ++k)
      if (!columns[k].Consistent())
        out.Say(Phrase::kColumnInconsistent, {"A|" + Numbered('b', static_cast<int>(k) + 1)});
    return out;
  }
  WriteEquationFamily(out, a, b, columns, zeroB);
  return out;
}

}  // namespace core
