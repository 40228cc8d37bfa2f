#include "ExactOperations.h"

namespace core {
namespace {

// The line to expand along: the most zeros; on a tie a row before a
// column, the lower number first, as a student scans the matrix.
struct Line {
  bool column;
  int number;
  int zeros;
  // Entry t of the line, as (row, column).
  int Row(int t) const { return column ? t : number; }
  int Column(int t) const { return column ? number : t; }
};

Line MostZeros(const ExactMatrix& m) {
  Line best{false, 1, -1};
  for (bool column : {false, true}) {
    for (int k = 1; k <= m.Rows(); ++k) {
      int zeros = 0;
      for (int t = 1; t <= m.Rows(); ++t) zeros += (column ? m(t, k) : m(k, t)) == 0;
      if (zeros > best.zeros) best = {column, k, zeros};
    }
  }
  return best;
}

// How one determinant of the expansion is called: the matrix ("A",
// "M12"), its value ("det A", "M12"), and what its own minors and
// cofactors carry after their index ("", "(M12)"), so that a minor of a
// minor is named by its place: M21(M12).
struct Names {
  std::string matrix;
  std::string value;
  std::string below;
};

Rational Expand(Solution& out, const ExactMatrix& m, const Names& names);

// A minor shown with its matrix and computed: by the formula up to 3 × 3,
// by the same expansion beyond.
Rational WriteMinor(Solution& out, const ExactMatrix& minor, const std::string& name) {
  if (minor.Rows() == 1) {
    out.Compute(Chain{name, {Expression::Value(minor(1, 1))}, false});
    return minor(1, 1);
  }
  out.Show(name, minor);
  if (minor.Rows() > 3) return Expand(out, minor, {name, name, "(" + name + ")"});
  DeterminantFormula f = FormulaOf(minor);
  out.ComputeContinued(
      Chain{name, {std::move(f.products), std::move(f.values), Expression::Value(f.value)}, false});
  return f.value;
}

// A22, A42: the cofactors of the given entries of the line.
std::vector<std::string> CofactorList(const Line& line, const std::vector<int>& entries, const Names& names) {
  std::vector<std::string> list;
  for (int t : entries) list.push_back(Indexed('A', line.Row(t), line.Column(t)) + names.below);
  return list;
}

Rational Expand(Solution& out, const ExactMatrix& m, const Names& names) {
  const int n = m.Rows();
  const bool top = names.below.empty();
  const Line line = MostZeros(m);
  if (line.zeros == n) {
    // Said at once: nothing to expand.
    if (top)
      out.Say(line.column ? Phrase::kZeroColumn : Phrase::kZeroRow, {line.number, names.value});
    else
      out.Say(line.column ? Phrase::kMinorZeroColumn : Phrase::kMinorZeroRow,
              {names.matrix, line.number, names.value});
    return 0;
  }
  if (line.zeros == 0)
    out.Say(line.column ? Phrase::kExpandAlongColumnNoZeros : Phrase::kExpandAlongRowNoZeros,
            {names.value, line.number, names.matrix});
  else
    out.Say(line.column ? Phrase::kExpandAlongColumn : Phrase::kExpandAlongRow,
            {names.value, line.number, line.zeros});

  std::vector<int> zero;
  for (int t = 1; t <= n; ++t)
    if (m(line.Row(t), line.Column(t)) == 0) zero.push_back(t);
  if (zero.size() == 1)
    out.Say(Phrase::kSkipOneTerm, {CofactorList(line, zero, names)});
  else if (zero.size() > 1)
    out.Say(Phrase::kSkipTerms, {CofactorList(line, zero, names)});

  // Every needed minor and cofactor first, so that the expansion is then
  // one computation from its formula to its value.
  Expression formula, products, values;
  Rational value = 0;
  for (int t = 1; t <= n; ++t) {
    const int i = line.Row(t), j = line.Column(t);
    const Rational& entry = m(i, j);
    const std::string cofactor = Indexed('A', i, j) + names.below;
    formula.terms.push_back(Term{
        false, {top ? Factor::Name(Indexed('a', i, j)) : Factor::Number(entry), Factor::Name(cofactor)}, {}});
    if (entry == 0) continue;
    const Rational minor = WriteMinor(out, m.Without(i, j), Indexed('M', i, j) + names.below);
    const Rational cofactorValue = (i + j) % 2 == 0 ? minor : Rational(-minor);
    out.Compute(Chain{cofactor,
                      {Expression{Expression::Style::kWrittenOut,
                                  {Term{false, {Factor::MinusOne({i, j}), Factor::Number(minor)}, {}}}},
                       Expression::Value(cofactorValue)},
                      false});
    products.terms.push_back(Term{false, {Factor::Number(entry), Factor::Number(cofactorValue)}, {}});
    values.terms.push_back(Term{false, {Factor::Number(entry * cofactorValue)}, {}});
    value += entry * cofactorValue;
  }
  Chain expansion{names.value, {std::move(formula), std::move(products)}, top};
  if (values.terms.size() > 1) expansion.steps.push_back(std::move(values));
  expansion.steps.push_back(Expression::Value(value));
  out.ComputeContinued(std::move(expansion));
  return value;
}

}  // namespace

Solution ExpansionSteps(const ExactMatrix& a, char separator) {
  Solution out;
  out.separator = separator;
  out.Show("A", a);
  Rational value;
  if (a.Rows() == 1) {
    value = a(1, 1);
    out.Compute(Chain{"det A", {Expression::Value(value)}, true});
  } else {
    value = Expand(out, a, {"A", "det A", ""});
  }
  out.BeginAnswer();
  out.Compute(Chain{"det A", {Expression::Value(value)}, true});
  return out;
}

}  // namespace core
