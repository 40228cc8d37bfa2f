// The listing of the eigenvalues and eigenvectors: A - λE, its determinant
// by the determinant's own parts over polynomial entries, the
// characteristic equation and its roots (the factors without repeated
// roots, each rational root divided out by Horner's scheme, the quadratics
// by their discriminant), then for each eigenvalue its vectors and both
// multiplicities, and the answer block.
#include "EigenVectors.h"
#include "ExactOperations.h"

namespace core {
namespace {

// "λ1", and for a pair "λ2,3".
std::string LambdaName(int first, int count) {
  std::string name = "λ" + std::to_string(first);
  if (count == 2) name += "," + std::to_string(first + 1);
  return name;
}

// "λ1 = 2", "λ2,3 = 1 ± √2*i", "λ3 ≈ 1,32472".
std::string Valued(const std::string& name, const EigenRoot& root, int which, char separator) {
  const std::string text = RootText(root, which, separator);
  // Tests for a prefix: an approximate root's text brings its own "≈ ", which then stands in place
  // of " = ".
  if (text.rfind("≈ ", 0) == 0) return name + " " + text;
  return name + " = " + text;
}

// The values of the formula's products as the listing writes them,
// "λ^2 - 5": where they read as the value itself, the line is not
// written twice.
bool ReadsAsValue(const Expression& values, const Polynomial& value) {
  // Compares the texts, not the values, since the terms add up to the value in any case. For (0 5
  // / 1 0) the products give λ^2 and 5, read as "λ^2 - 5", the value itself; for (1 2 / 3 4) a
  // constant is still to be subtracted, so the line of values is kept.
  std::string text;
  for (const Term& t : values.terms) {
    text += text.empty() ? (t.minus ? "-" : "") : (t.minus ? " - " : " + ");
    text += SummandText(t.factors.front().polynomial);
  }
  return text == ExactText(value);
}

// det(A - λE) computed as the determinant's listing computes it: the
// formula up to 3 × 3, the expansion beyond.
Polynomial WriteCharacteristic(Solution& out, const ExactMatrix& a) {
  const Matrix<Polynomial> m = CharacteristicMatrix(a);
  out.Show("A - λE", m);
  const std::string name = "det(A - λE)";
  if (m.Rows() == 1) {
    out.Compute(Chain{name, {Expression::Value(m(1, 1))}, false});
    return m(1, 1);
  }
  // The empty last name makes this the top expansion, and a matrix name other than "A" has the
  // entries themselves written in its first line.
  if (m.Rows() > 3) return WriteExpansion(out, m, {"A - λE", name, ""});
  auto f = FormulaOf(m);
  std::vector<Expression> steps{std::move(f.products)};
  // The test has to come before the move, which gives the terms of f.values away.
  if (!ReadsAsValue(f.values, f.value)) steps.push_back(std::move(f.values));
  steps.push_back(Expression::Value(f.value));
  out.ComputeContinued(Chain{name, std::move(steps), false});
  return f.value;
}

// One term holding all the factors, so that they are written as a product and not multiplied out.
Expression Product(std::vector<Polynomial> factors) {
  Term t;
  for (const Polynomial& f : factors) t.factors.push_back(Factor::Number(f));
  return Expression{Expression::Style::kWrittenOut, {std::move(t)}};
}

// How the roots were found, factor by factor.
void WriteRoots(Solution& out, const Roots& r) {
  // A factor is introduced only where there are several or the single one is repeated, as with (λ
  // - 1)^2: one factor of multiplicity 2. There must be at least one factor, since front() is
  // read.
  const bool split = r.factors.size() > 1 || r.factors.front().multiplicity > 1;
  for (const FactorRoots& f : r.factors) {
    if (split) {
      out.Say(Phrase::kSquareFreeFactor, {f.multiplicity});
      out.Compute(Chain{"", {Expression::Value(f.factor)}, false});
    }
    // What is left of the factor; each root divided out replaces it by the quotient, so the next
    // equality starts where the last one ended.
    Polynomial current = f.factor;
    for (const HornerScheme& h : f.horner) {
      // For (λ - 1)*(λ - 2), once 1 has been divided out, λ - 2 is left: it is set equal to 0 and
      // no scheme is shown. A factor of degree 1 from the start ends here at once.
      if (current.Degree() == 1) {
        // The last root of the factor: nothing left to divide.
        out.Compute(Chain{"", {Expression::Value(current), Expression::Value(0)}, false});
        break;
      }
      const Polynomial divisor = Polynomial::Lambda() - Polynomial(h.root);
      out.Say(Phrase::kHornerRoot, {h.root, ExactText(divisor)});
      const int columns = static_cast<int>(h.coefficients.size());
      // The coefficients stand above Horner's row, with the last column set apart as the
      // remainder. For λ^2 - 3*λ + 2 and the root 1 the rows are 1, -3, 2 and 1, -2, 0, which
      // leaves the quotient λ - 2.
      ExactMatrix scheme(2, columns);
      for (int c = 1; c <= columns; ++c) {
        scheme(1, c) = h.coefficients[static_cast<std::size_t>(c - 1)];
        scheme(2, c) = h.row[static_cast<std::size_t>(c - 1)];
      }
      out.Show("", scheme, columns - 1);
      const Polynomial quotient = h.Quotient();
      out.Compute(Chain{"", {Expression::Value(current), Product({divisor, quotient})}, false});
      current = quotient;
    }
    // Two quadratics are the factors of one polynomial, f.rest, so that product is written before
    // either is solved; a single quadratic needs no such line.
    if (f.quadratics.size() == 2) {
      out.Say(Phrase::kQuarticSplit);
      out.Compute(Chain{"", {Expression::Value(f.rest), Product(f.quadratics)}, false});
    }
    for (const Polynomial& q : f.quadratics) {
      out.Say(Phrase::kQuadraticFactor, {ExactText(q)});
      // Coefficient(k) belongs to λ^k. For λ^2 - 2*λ - 1 this gives a = 1, b = -2, c = -1 and D =
      // (-2)*(-2) - 4*1*(-1) = 8.
      const Rational a = q.Coefficient(2), b = q.Coefficient(1), c = q.Coefficient(0);
      out.Compute(Chain{
          "D",
          {Expression{Expression::Style::kWrittenOut,
                      {Term{false, {Factor::Number(b), Factor::Number(b)}, {}},
                       Term{true, {Factor::Number(Rational(4)), Factor::Number(a), Factor::Number(c)}, {}}}},
           Expression::Value(b * b - 4 * a * c)},
          false});
    }
    if (f.approximated) out.Say(Phrase::kApproximatedFactor, {f.rest.Degree()});
  }
}

// The family of one eigenvalue's vectors F(first)..F(first + count - 1).
void SayFamily(Solution& out, const std::string& eigenvalue, int first, int count) {
  // The constants start again from 1 in each family, while the vectors keep their numbers from the
  // whole listing: first 2 and count 2 give c1*F2 + c2*F3.
  std::string sum;
  std::vector<std::string> constants;
  for (int k = first; k < first + count; ++k) {
    const int c = k - first + 1;
    sum += (sum.empty() ? "" : " + ") + Numbered('c', c) + "*" + Numbered('F', k);
    constants.push_back(Numbered('c', c));
  }
  if (count == 1)
    out.Say(Phrase::kFamilyOfOne, {eigenvalue, sum, constants});
  else
    out.Say(Phrase::kFamily, {eigenvalue, sum, constants});
}

// The check A*F = λ*F of a vector with entries p + q*√d, as the rational
// ones are checked: each entry of A*F written out, then λ*F, then the
// equality, or that it failed, should the program ever be wrong.
void WriteSurdCheck(Solution& out, const ExactMatrix& a, const std::vector<QuadraticSurd>& f,
                    const QuadraticSurd& lambda, const std::string& fk, const std::string& name) {
  // The vector must have as many entries as A has rows; it counts from 0, the matrix from 1.
  const int n = a.Rows();
  bool held = true;
  std::string scaled;
  for (int r = 1; r <= n; ++r) {
    std::string products;
    QuadraticSurd value;
    for (int c = 1; c <= n; ++c) {
      const QuadraticSurd& x = f[static_cast<std::size_t>(c - 1)];
      products += (c > 1 ? " + " : "") + FactorText(a(r, c)) + "*" + FactorText(x);
      // The rational entry is turned into a surd so that the sum stays exact and can be compared
      // with λ*F.
      value = value + QuadraticSurd(a(r, c)) * x;
    }
    const QuadraticSurd expected = lambda * f[static_cast<std::size_t>(r - 1)];
    held = held && value == expected;
    out.Say(Phrase::kSurdCheckEntry, {Indexed('c', r, 1), products, ExactText(value)});
    // Gathers the entries of λ*F while A*F is written row by row, so that the whole vector can be
    // said in one line after the loop.
    scaled += (scaled.empty() ? "" : "; ") + ExactText(expected);
  }
  const std::string right = name + "*" + fk;
  out.Say(Phrase::kSurdVector, {right, scaled});
  if (held)
    out.Compute(Chain{"A*" + fk, {Expression::OfName(right)}, false});
  else
    out.Say(Phrase::kCheckFailed, {"A*" + fk + " = " + right});
}

// What the answer block needs to state a family again: the eigenvalue's name and the numbers of
// its vectors, F(first) to F(first + count - 1).
struct Family {
  std::string eigenvalue;
  int first;
  int count;
};

}  // namespace

Solution EigenSteps(const ExactMatrix& a, char separator) {
  const int n = a.Rows();
  Solution out;
  out.separator = separator;
  out.Show("A", a);
  // Called for the steps it writes; the polynomial used from here on is the one in the analysis
  // below.
  WriteCharacteristic(out, a);
  const EigenAnalysis e = AnalyseEigen(a);
  out.Say(Phrase::kCharacteristicEquation);
  out.Compute(Chain{"", {Expression::Value(e.characteristic), Expression::Value(0)}, false});
  WriteRoots(out, e.roots);

  // The names: λ1, λ2, ..., a pair taking two.
  std::vector<int> firstIndex;
  // Numbers the distinct roots, not their multiplicities: a double root takes one name. A rational
  // root, a pair and another rational root start at 1, 2 and 4.
  for (int index = 1; const EigenRoot& root : e.roots.roots) {
    firstIndex.push_back(index);
    const std::string name = LambdaName(index, root.Count());
    // With -1 the text is of the whole root, both values of a pair in one, as in "1 ± √2*i".
    const std::string text = RootText(root, -1, separator);
    if (text.rfind("≈ ", 0) == 0)
      out.Say(Phrase::kApproximateEigenvalue,
              {name, text.substr(std::string("≈ ").size()), root.multiplicity});
    else
      out.Say(Phrase::kEigenvalue, {name, text, root.multiplicity});
    index += root.Count();
  }

  std::vector<Family> families;
  std::vector<std::string> lacking, complex;
  // The number of the next vector; it runs on through all the eigenvalues, so that each F is named
  // once.
  int vector = 1;
  for (const EigenSpace& s : e.spaces) {
    const EigenRoot& root = e.roots.roots[s.root];
    // Picks one root of a pair: a pair that starts at λ2 gives λ3 where s.which is 1. A negative
    // s.which must not shift the number.
    const int index = firstIndex[s.root] + std::max(s.which, 0);
    const std::string name = LambdaName(index, 1);
    const std::string valued = Valued(name, root, root.Count() == 2 ? s.which : -1, separator);
    if (!root.IsReal()) {
      // The pair is reported as a whole, so only its first root writes the line and records the
      // name.
      if (s.which == 0) {
        const std::string pair = Valued(LambdaName(firstIndex[s.root], 2), root, -1, separator);
        out.Say(Phrase::kNoRealVectors, {pair});
        complex.push_back(LambdaName(firstIndex[s.root], 2));
      }
      continue;
    }
    // Fewer independent vectors than the multiplicity: (1 1 / 0 1) has the eigenvalue 1 twice but
    // one vector. The answer names these eigenvalues.
    if (s.geometric < root.multiplicity) lacking.push_back(name);
    const int first = vector;
    if (root.kind == EigenRoot::Kind::kRational) {
      out.Say(Phrase::kEigenvectorsOf, {name, root.value});
      // A - λE with one more column for the zero right sides, which the loops leave as it was
      // constructed. For (1 2 / 2 1) and the root 3 the rows are -2 2 0 and 2 -2 0.
      ExactMatrix system(n, n + 1);
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) system(i, j) = a(i, j) - (i == j ? root.value : Rational(0));
      // A short name, so that the system's lines stay within the area.
      out.Say(Phrase::kEigenMatrixNamed, {name});
      out.Show("M|0", system, n);
      // The elimination written here also supplies the vectors, so those shown are the ones its
      // steps lead to.
      const auto vectors = WriteGaussSteps(out, system, "M", "M|0");
      for (const auto& f : vectors) out.Show(Numbered('F', vector++), Column(f));
      SayFamily(out, name, first, vector - first);
      for (int k = first; k < vector; ++k) {
        const ExactMatrix f = Column(vectors[static_cast<std::size_t>(k - first)]);
        // Copied for its shape; each entry is then replaced by λ times the entry of F.
        ExactMatrix expected = f;
        for (int i = 1; i <= n; ++i) expected(i, 1) = root.value * f(i, 1);
        out.BeginCheck();
        const std::string fk = Numbered('F', k);
        WriteProductCheck(out, a, f, expected, "A*" + fk + " = " + name + "*" + fk);
      }
    } else if (root.kind == EigenRoot::Kind::kQuadratic) {
      out.Say(Phrase::kEigenvectorsOf, {name, RootText(root, s.which, separator)});
      // These vectors come ready from the analysis: no elimination is written for them, and each
      // is given in one line.
      for (const auto& f : s.surd.vectors) {
        std::string entries;
        for (const QuadraticSurd& x : f) entries += (entries.empty() ? "" : "; ") + ExactText(x);
        out.Say(Phrase::kSurdVector, {Numbered('F', vector++), entries});
      }
      SayFamily(out, name, first, vector - first);
      const QuadraticSurd lambda = EigenvalueOf(e, s);
      for (int k = first; k < vector; ++k) {
        out.BeginCheck();
        WriteSurdCheck(out, a, s.surd.vectors[static_cast<std::size_t>(k - first)], lambda, Numbered('F', k),
                       name);
      }
    } else {
      out.Say(Phrase::kApproximateVectors, {name});
    }
    out.Say(Phrase::kMultiplicities, {valued, root.multiplicity, s.geometric});
    // An approximate eigenvalue has advanced no vector number, so it leaves no family to repeat.
    if (vector > first) families.push_back(Family{name, first, vector - first});
  }

  out.BeginAnswer();
  // Goes through the spaces again with the same numbering, so the names in the answer match those
  // in the steps.
  for (const EigenSpace& s : e.spaces) {
    const EigenRoot& root = e.roots.roots[s.root];
    const int index = firstIndex[s.root] + std::max(s.which, 0);
    if (!root.IsReal()) {
      if (s.which == 0)
        out.Say(Phrase::kPairMultiplicity,
                {Valued(LambdaName(firstIndex[s.root], 2), root, -1, separator), root.multiplicity});
      continue;
    }
    out.Say(Phrase::kMultiplicities,
            {Valued(LambdaName(index, 1), root, root.Count() == 2 ? s.which : -1, separator),
             root.multiplicity, s.geometric});
  }
  for (const Family& f : families) SayFamily(out, f.eigenvalue, f.first, f.count);
  // Missing vectors are named before complex pairs: a matrix with both is told of the missing
  // vectors alone.
  if (e.diagonalizable)
    out.Say(Phrase::kDiagonalizable);
  else if (!lacking.empty())
    out.Say(Phrase::kTooFewVectors, {lacking});
  else
    out.Say(Phrase::kComplexEigenvalues, {complex});
  return out;
}

}  // namespace core
