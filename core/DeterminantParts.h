// The determinant's parts of a solution over an entry type: exact numbers
// (ExactMatrix) or polynomials in λ (Matrix<Polynomial>, A - λE), so that
// the determinant's listing and the characteristic polynomial's are the
// same code.
//
//   FormulaOf((1 2 / 3 4))            products 1*4 - 2*3, values 4 - 6, -2
//   FormulaOf(A - λE) of (1 2 / 3 4)  products (1 - λ)*(4 - λ) - 2*3, ...
//   WriteExpansion(out, m, {"A", "det A", ""}) adds the expansion along the
//   line with the most zeros, each minor shown and computed, and returns
//   the value.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "EntryDeterminant.h"
#include "Solution.h"

namespace core {

template <class M>
using EntryOf = std::decay_t<decltype(std::declval<const M&>()(1, 1))>;

// The determinant of a square matrix of 1 to 3 rows by its formula, every
// product written out: the steps after "det A = " (the products, then
// their values) and the value.
template <class Entry>
struct FormulaOfEntries {
  Expression products;  // 1*4 - 2*3
  Expression values;    // 4 - 6
  Entry value;
};

template <class M>
FormulaOfEntries<EntryOf<M>> FormulaOf(const M& a) {
  using Entry = EntryOf<M>;
  FormulaOfEntries<Entry> f{{}, {}, Entry(0)};
  for (const FormulaProduct& p : FormulaProducts(a.Rows())) {
    Term product{p.minus, {}, {}};
    Entry value(1);
    for (const auto& [r, c] : p.factors) {
      product.factors.push_back(Factor::Entry(a(r, c)));
      value = Entry(value * a(r, c));
    }
    f.products.terms.push_back(std::move(product));
    f.values.terms.push_back(Term{p.minus, {Factor::Number(value)}, {}});
    f.value = p.minus ? Entry(f.value - value) : Entry(f.value + value);
  }
  return f;
}

// How one determinant of an expansion is called: the matrix ("A",
// "M12"), its value ("det A", "M12"), and what its own minors and
// cofactors carry after their index ("", "(M12)"), so that a minor of a
// minor is named by its place: M21(M12). The top one (no `below`) gives
// its value with its decimal; where it is A itself, its first line names
// the entries a11, a12, ..., which are A's own, while those of A - λE are
// written out there, as a minor's are: (-λ + 2)*A11 + 1*A12 + ...
struct ExpansionNames {
  std::string matrix;
  std::string value;
  std::string below;
};

// The line an exercise names for the top expansion: number 0 for none
// (the line with the most zeros).
struct ExpansionChoice {
  bool column = false;
  int number = 0;
};

template <class M>
EntryOf<M> WriteExpansion(Solution& out, const M& m, const ExpansionNames& names,
                          const ExpansionChoice& chosen = {});

// The cofactors of the line's zero entries, whose terms are left out:
// "Элементы при A12, A22 равны нулю: эти слагаемые пропускаем.", and where
// that runs past 80 characters (the minors and their minors of a 6 × 6),
// the names on one line, the end of the sentence on the next:
//   Элементы при A21(M11(M35)), A31(M11(M35)), A41(M11(M35))
//   равны нулю: эти слагаемые пропускаем.
void SaySkippedTerms(Solution& out, const std::vector<std::string>& cofactors);

// A minor shown with its matrix and computed: by the formula up to 3 × 3,
// by the same expansion beyond.
template <class M>
EntryOf<M> WriteMinor(Solution& out, const M& minor, const std::string& name) {
  if (minor.Rows() == 1) {
    out.Compute(Chain{name, {Expression::Value(minor(1, 1))}, false});
    return minor(1, 1);
  }
  out.Show(name, minor);
  if (minor.Rows() > 3) return WriteExpansion(out, minor, {name, name, "(" + name + ")"});
  auto f = FormulaOf(minor);
  out.ComputeContinued(
      Chain{name, {std::move(f.products), std::move(f.values), Expression::Value(f.value)}, false});
  return f.value;
}

// The chosen line where there is one within the matrix, otherwise the one
// with the most zeros (and where one past the matrix was chosen, that is
// said).
template <class M>
ExpansionLine LineToExpand(Solution& out, const M& m, const ExpansionChoice& chosen) {
  if (chosen.number < 1) return MostZerosLine(m);
  if (chosen.number > m.Rows()) {
    out.Say(chosen.column ? Phrase::kChosenColumnPast : Phrase::kChosenRowPast, {chosen.number});
    return MostZerosLine(m);
  }
  const EntryOf<M> zero(0);
  ExpansionLine line{chosen.column, chosen.number, 0};
  for (int t = 1; t <= m.Rows(); ++t) line.zeros += m(line.Row(t), line.Column(t)) == zero;
  return line;
}

template <class M>
EntryOf<M> WriteExpansion(Solution& out, const M& m, const ExpansionNames& names,
                          const ExpansionChoice& chosen) {
  using Entry = EntryOf<M>;
  const Entry zero(0);
  const int n = m.Rows();
  const bool top = names.below.empty();
  const bool namedEntries = top && names.matrix == "A";
  const ExpansionLine line = LineToExpand(out, m, chosen);
  const bool asChosen = chosen.number >= 1 && chosen.number <= n;
  if (line.zeros == n) {
    // Said at once: nothing to expand.
    if (top)
      out.Say(line.column ? Phrase::kZeroColumn : Phrase::kZeroRow, {line.number, names.value});
    else
      out.Say(line.column ? Phrase::kMinorZeroColumn : Phrase::kMinorZeroRow,
              {names.matrix, line.number, names.value});
    return zero;
  }
  if (asChosen)
    out.Say(line.column ? Phrase::kExpandAlongChosenColumn : Phrase::kExpandAlongChosenRow,
            {names.value, line.number});
  else if (line.zeros == 0)
    out.Say(line.column ? Phrase::kExpandAlongColumnNoZeros : Phrase::kExpandAlongRowNoZeros,
            {names.value, line.number, names.matrix});
  else
    out.Say(line.column ? Phrase::kExpandAlongColumn : Phrase::kExpandAlongRow,
            {names.value, line.number, line.zeros});

  // The cofactors of the line's zero entries, whose terms are left out.
  std::vector<std::string> skipped;
  for (int t = 1; t <= n; ++t)
    if (m(line.Row(t), line.Column(t)) == zero)
      skipped.push_back(Indexed('A', line.Row(t), line.Column(t)) + names.below);
  if (!skipped.empty()) SaySkippedTerms(out, skipped);

  // Every needed minor and cofactor first, so that the expansion is then
  // one computation from its formula to its value.
  Expression formula, products, values;
  Entry value = zero;
  for (int t = 1; t <= n; ++t) {
    const int i = line.Row(t), j = line.Column(t);
    const Entry& entry = m(i, j);
    const std::string cofactor = Indexed('A', i, j) + names.below;
    formula.terms.push_back(
        Term{false,
             {namedEntries ? Factor::Name(Indexed('a', i, j)) : Factor::Entry(entry), Factor::Name(cofactor)},
             {}});
    if (entry == zero) continue;
    const Entry minor = WriteMinor(out, m.Without(i, j), Indexed('M', i, j) + names.below);
    const Entry cofactorValue = (i + j) % 2 == 0 ? minor : Entry(zero - minor);
    out.Compute(Chain{cofactor,
                      {Expression{Expression::Style::kWrittenOut,
                                  {Term{false, {Factor::MinusOne({i, j}), Factor::Number(minor)}, {}}}},
                       Expression::Value(cofactorValue)},
                      false});
    const Entry term = Entry(entry * cofactorValue);
    products.terms.push_back(Term{false, {Factor::Entry(entry), Factor::Number(cofactorValue)}, {}});
    values.terms.push_back(Term{false, {Factor::Number(term)}, {}});
    value = Entry(value + term);
  }
  Chain expansion{names.value, {std::move(formula), std::move(products)}, top};
  if (values.terms.size() > 1) expansion.steps.push_back(std::move(values));
  expansion.steps.push_back(Expression::Value(value));
  out.ComputeContinued(std::move(expansion));
  return value;
}

}  // namespace core
