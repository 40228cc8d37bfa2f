// The eigenvalues' mathematics: the roots of characteristic polynomials
// (the square-free decomposition, the rational roots divided out by
// Horner's scheme, the quadratics, the quartic's split, the
// approximations), the exact numbers p + q*√d, and the fundamental system
// of A - λE. Random matrices P*J*P^-1 are built with known integer
// eigenvalues and Jordan blocks, so that the multiplicities are known from
// how they were made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "EigenValues.h"
#include "EigenVectors.h"
#include "EntryDeterminant.h"
#include "NullSpace.h"
#include "QuadraticSurd.h"
#include "RunLimits.h"

using boost::multiprecision::cpp_int;
using core::EigenRoot;
using core::ExactMatrix;
using core::Matrix;
using core::Polynomial;
using core::QuadraticSurd;
using core::Rational;

namespace {

using Kind = EigenRoot::Kind;

// The width is taken from rows[0], so the list needs at least one row, and no row shorter than the
// first. The nested vectors count from 0 and the matrix from 1, hence the shift by one in the
// copy.
ExactMatrix Exact(const std::vector<std::vector<Rational>>& rows) {
  const int n = static_cast<int>(rows.size());
  ExactMatrix m(n, static_cast<int>(rows[0].size()));
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= m.Columns(); ++c) m(r, c) = rows[r - 1][c - 1];
  return m;
}

// The inverse by Gauss–Jordan on A|E; the matrices given are invertible.
ExactMatrix Inverse(ExactMatrix a) {
  // The argument is taken by value because it is reduced to E here; the same row operations
  // applied to E build the inverse.
  const int n = a.Rows();
  ExactMatrix inverse(n, n);
  for (int i = 1; i <= n; ++i) inverse(i, i) = 1;
  for (int c = 1; c <= n; ++c) {
    // Fractions are exact, so any non-zero pivot will do and no largest one is looked for. The
    // search has no bound of its own: it relies on an invertible matrix having a non-zero entry in
    // column c at row c or below.
    int r = c;
    while (a(r, c) == 0) ++r;
    a.SwapRows(r, c);
    inverse.SwapRows(r, c);
    // The pivot is copied because the division at j = c turns a(c, c) into 1. Dividing by the live
    // entry would leave the columns after it as they were: the row (2, 4) would become (1, 4)
    // instead of (1, 2).
    const Rational pivot = a(c, c);
    for (int j = 1; j <= n; ++j) {
      a(c, j) /= pivot;
      inverse(c, j) /= pivot;
    }
    for (int i = 1; i <= n; ++i) {
      if (i == c) continue;
      // Copied for the same reason: at j = c the entry a(i, c) becomes 0, while the later columns
      // still need the factor. Row c itself is passed over, since subtracting it from itself would
      // wipe it out.
      const Rational f = a(i, c);
      for (int j = 1; j <= n; ++j) {
        a(i, j) -= f * a(c, j);
        inverse(i, j) -= f * inverse(c, j);
      }
    }
  }
  return inverse;
}

// The tests compare this with what the analysis reports as its characteristic polynomial. It is
// det(A - λE), not det(λE - A), so the leading coefficient is (-1)^n: for {{1, 2}, {3, 4}} it is
// λ^2 - 5*λ - 2, and for the 1 × 1 matrix (3) it is 3 - λ.
Polynomial CharacteristicPolynomial(const ExactMatrix& a) {
  return core::BareissDeterminant(core::CharacteristicMatrix(a));
}

// A*F = λ*F over the entry type of λ.
template <class Entry>
bool IsEigenvector(const ExactMatrix& a, const Entry& lambda, const std::vector<Entry>& f) {
  // The zero vector satisfies A*F = λ*F for every λ, so a vector passes only with a non-zero entry
  // somewhere. The entries of A are converted to Entry first, which lets one template serve
  // fractions and numbers with a square root.
  bool nonzero = false;
  for (int r = 1; r <= a.Rows(); ++r) {
    Entry sum(0);
    for (int c = 1; c <= a.Columns(); ++c) sum = sum + Entry(a(r, c)) * f[c - 1];
    if (!(sum == lambda * f[r - 1])) return false;
    nonzero = nonzero || !(f[r - 1] == Entry(0));
  }
  return nonzero;
}

TEST(Eigenvalues, OfRandomSimilarMatricesAreTheirJordanFormsOwn) {
  // The fixed seed gives the same matrices on each run with one standard library. The draws are
  // consumed in order, and some only under a condition, so adding or removing a draw changes all
  // the matrices after it.
  std::mt19937 random(37);
  std::uniform_int_distribution<int> eigenvalue(-4, 4), small(-3, 3), coin(0, 2);
  for (int n = 1; n <= 6; ++n) {
    for (int run = 0; run < 12; ++run) {
      // J: Jordan blocks of random integer eigenvalues, a value often
      // repeated, a block of size 2 or more now and then.
      ExactMatrix j(n, n);
      std::map<int, int> algebraic, geometric;
      for (int i = 1; i <= n; ++i) {
        const int value = i > 1 && coin(random) == 0 ? static_cast<int>(j(i - 1, i - 1)) : eigenvalue(random);
        j(i, i) = value;
        ++algebraic[value];
        // A 1 above the diagonal joins place i to the block before it, which adds to the algebraic
        // multiplicity alone; otherwise a new block opens, and each block brings one eigenvector.
        // The diagonal 2, 2, -1 with the twos joined gives algebraic {-1: 1, 2: 2} and geometric
        // {-1: 1, 2: 1}. The values must be equal, or the 1 would not belong to a Jordan block and
        // the counts would be wrong.
        if (i > 1 && j(i - 1, i - 1) == value && coin(random) == 0)
          j(i - 1, i) = 1;
        else
          ++geometric[value];
      }
      // P unit lower times unit upper triangular: invertible, short entries.
      ExactMatrix lower(n, n), upper(n, n);
      for (int r = 1; r <= n; ++r) {
        // Unit diagonals make det P = 1, so Inverse finds its pivots. The denominators of 1 to 3
        // in the upper factor let A have fractional entries although its eigenvalues are integers.
        lower(r, r) = upper(r, r) = 1;
        for (int c = 1; c < r; ++c) {
          lower(r, c) = small(random);
          upper(c, r) = Rational(small(random), 1 + coin(random));
        }
      }
      const ExactMatrix p = core::MatrixProduct(lower, upper);
      const ExactMatrix a = core::MatrixProduct(core::MatrixProduct(p, j), Inverse(p));
      SCOPED_TRACE(testing::Message() << n << " × " << n << ", run " << run);

      const Polynomial chi = CharacteristicPolynomial(a);
      const core::Roots roots = core::FindRoots(chi);
      // det(A - λE) begins with (-1)^n * λ^n, hence the sign that goes with the parity of n.
      EXPECT_EQ(roots.leading, n % 2 == 0 ? 1 : -1);
      std::map<int, int> found;
      // Below any eigenvalue drawn here (-4 to 4), so the first comparison holds. Being strictly
      // greater, the comparison asks for ascending order and for no value listed twice.
      Rational previous = -100;
      for (const EigenRoot& root : roots.roots) {
        ASSERT_EQ(root.kind, Kind::kRational);
        EXPECT_GT(root.value, previous);
        previous = root.value;
        EXPECT_EQ(denominator(root.value), 1);
        const int value = static_cast<int>(root.value);
        EXPECT_EQ(chi(root.value), 0);
        found[value] = root.multiplicity;

        const core::FundamentalSystem<Rational> f = core::NullSpace(core::MinusOnDiagonal(a, root.value));
        EXPECT_EQ(static_cast<int>(f.vectors.size()), geometric[value]) << "λ = " << value;
        EXPECT_EQ(static_cast<int>(f.vectors.size()), n - f.Rank());
        for (const auto& v : f.vectors) EXPECT_TRUE(IsEigenvector(a, root.value, v));
      }
      EXPECT_EQ(found, algebraic);
      const core::EigenAnalysis e = core::AnalyseEigen(a);
      EXPECT_EQ(e.characteristic, chi);
      // Both maps have the same keys, because the first place of a value on the diagonal opens a
      // block. They are therefore equal exactly when each eigenvalue has as many independent
      // vectors as its multiplicity.
      EXPECT_EQ(e.diagonalizable, algebraic == geometric);
      for (const core::EigenSpace& s : e.spaces)
        EXPECT_EQ(s.geometric, geometric[static_cast<int>(e.roots.roots[s.root].value)]);
      // Each rational root divided out by Horner's scheme, nothing left over.
      for (const core::FactorRoots& factor : roots.factors) {
        Polynomial rest = factor.factor;
        for (const core::HornerScheme& h : factor.horner) {
          EXPECT_EQ(h.Remainder(), 0);
          // The rest is followed through the divisions: (λ - 1)*(λ - 2) divided by λ - 1 leaves λ
          // - 2, and then 1. Ending at 1 also shows that the factor is monic and that no root of
          // it was missed, as all the eigenvalues are integers here.
          EXPECT_EQ(h.Quotient() * (Polynomial::Lambda() - Polynomial(h.root)), rest);
          rest = h.Quotient();
        }
        EXPECT_EQ(rest, Polynomial(1));
      }
    }
  }
}

// "root (algebraic, geometric)" for each root, as the analysis found them.
std::vector<std::string> Texts(const core::EigenAnalysis& e) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < e.roots.roots.size(); ++i) {
    const EigenRoot& r = e.roots.roots[i];
    // The -1 asks for both members of a pair in one text, joined by ±. The decimal separator is a
    // comma, which is why the approximate roots in the tables are written as 1,25992.
    std::string text = core::RootText(r, -1, ',') + " (" + std::to_string(r.multiplicity);
    for (const core::EigenSpace& s : e.spaces) {
      // Limited to the space whose which is 0, so that an entry standing for a pair gets one
      // geometric number in its text and not one for each sign.
      if (s.root == i && s.which == 0) text += ", " + std::to_string(s.geometric);
    }
    texts.push_back(text + ")");
  }
  return texts;
}

TEST(Eigenvalues, AreExactWhereTheyCanBeAndMarkedApproximateElsewhere) {
  struct Case {
    const char* name;
    std::vector<std::vector<Rational>> a;
    std::vector<std::string> roots;
    // Meant over the real numbers: the matrices with a complex pair expect false although their
    // roots differ, as {{0, -1}, {1, 0}} with ±i does, while distinct irrational real roots expect
    // true.
    bool diagonalizable;
  } cases[] = {
      {"complex pair", {{1, -2}, {1, 1}}, {"1 ± √2*i (1, 1)"}, false},
      {"a rotation", {{0, -1}, {1, 0}}, {"±i (1, 1)"}, false},
      {"a rotation stretched", {{1, -2}, {2, 1}}, {"1 ± 2*i (1, 1)"}, false},
      {"irrational pair", {{1, 2}, {3, 4}}, {"(5 ± √33)/2 (1, 1)"}, true},
      {"a square factor out of √32", {{1, 4}, {2, 1}}, {"1 ± 2*√2 (1, 1)"}, true},
      {"a half", {{0, 3}, {Rational(1, 4), 0}}, {"±√3/2 (1, 1)"}, true},
      {"a double root with one vector", {{2, 1, 0}, {0, 2, 0}, {0, 0, -1}}, {"-1 (1, 1)", "2 (2, 1)"}, false},
      {"a double root with two vectors", {{3, 1, 1}, {1, 3, 1}, {1, 1, 3}}, {"2 (2, 2)", "5 (1, 1)"}, true},
      {"fractions", {{Rational(1, 2), 0}, {5, Rational(-2, 3)}}, {"-2/3 (1, 1)", "1/2 (1, 1)"}, true},
      // Blocks with λ^2 = 2 and λ^2 = 3, mixed by a change of basis: the
      // quartic λ^4 - 5*λ^2 + 6 splits.
      {"±√2 and ±√3",
       {{8, -4, 5, -3}, {15, -7, 7, -6}, {4, -2, 1, -1}, {8, -5, 6, -2}},
       {"±√2 (1, 1)", "±√3 (1, 1)"},
       true},
      // λ^3 - 2 beside 3: the cubic has no rational root.
      {"a cubic without rational roots",
       {{0, 0, 2, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 3}},
       {"3 (1, 1)", "≈ 1,25992 (1, 1)", "≈ -0,629961 ± 1,09112*i (1, 1)"},
       false},
      // λ^4 + λ + 1 has no real root and does not split.
      {"a quartic that does not split",
       {{0, 0, 0, -1}, {1, 0, 0, -1}, {0, 1, 0, 0}, {0, 0, 1, 0}},
       {"≈ -0,727136 ± 0,430014*i (1, 1)", "≈ 0,727136 ± 0,934099*i (1, 1)"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactMatrix a = Exact(c.a);
    const core::EigenAnalysis e = core::AnalyseEigen(a);
    EXPECT_EQ(e.characteristic, CharacteristicPolynomial(a));
    EXPECT_EQ(Texts(e), c.roots) << core::ExactText(e.characteristic);
    EXPECT_EQ(e.diagonalizable, c.diagonalizable);
    // Every vector found exactly is one: A*F = λ*F, in fractions or with
    // the square root in it.
    for (const core::EigenSpace& s : e.spaces) {
      const QuadraticSurd lambda = core::EigenvalueOf(e, s);
      for (const auto& f : s.rational.vectors) EXPECT_TRUE(IsEigenvector(a, lambda.P(), f));
      for (const auto& f : s.surd.vectors)
        EXPECT_TRUE(IsEigenvector(a, lambda, f)) << core::ExactText(lambda);
      // The loops above pass on empty lists, so the lists' sizes are checked as well: a rational
      // value has no vectors with a root in them, and a quadratic one has exactly as many as its
      // geometric multiplicity.
      if (lambda.IsRational()) {
        EXPECT_TRUE(s.surd.vectors.empty());
      } else if (e.roots.roots[s.root].kind == Kind::kQuadratic) {
        EXPECT_EQ(static_cast<int>(s.surd.vectors.size()), s.geometric);
      }
    }
  }
}

TEST(Eigenvalues, ApproximateRootsAreRootsOfTheirFactor) {
  // λ^5 - λ - 1 (irreducible), and (λ^3 - 3*λ + 1)^2: three real roots,
  // each twice.
  const Polynomial quintic = Polynomial::FromCoefficients({-1, -1, 0, 0, 0, 1});
  // Coefficients are listed from the constant term up, so {1, -3, 0, 1} is λ^3 - 3*λ + 1.
  const Polynomial cubic = Polynomial::FromCoefficients({1, -3, 0, 1});
  for (const Polynomial& p : {quintic, cubic * cubic}) {
    const core::Roots roots = core::FindRoots(p);
    int count = 0;
    for (const EigenRoot& r : roots.roots) {
      ASSERT_TRUE(r.kind == Kind::kApproximateReal || r.kind == Kind::kApproximateComplex);
      // An entry for a complex pair counts for two roots. The quintic has one real root and two
      // pairs, 1 + 2 + 2 = 5; the squared cubic has three real roots of multiplicity 2, which
      // makes 6.
      count += r.Count() * r.multiplicity;
      // The approximation is put into the root's own factor and not into p. Near a double root p
      // is about the square of a small number, so a poor approximation could still pass there.
      const std::complex<double> z(core::NearestDouble(r.re), core::NearestDouble(r.im));
      std::complex<double> value = 0;
      for (int k = r.factor.Degree(); k >= 0; --k)
        value = value * z + core::NearestDouble(r.factor.Coefficient(k));
      EXPECT_LT(std::abs(value), 1e-9) << core::RootText(r, 0, '.');
    }
    EXPECT_EQ(count, p.Degree());
  }
  // Every number is a root of the zero polynomial, so there is no list to return.
  EXPECT_THROW(core::FindRoots(Polynomial()), std::domain_error);
}

TEST(Eigenvalues, OfHugeEntriesAreFoundAndAStopEndsTheSearch) {
  // Entries of 1E200 and 1E-200: the roots' sizes set the bisections'
  // range, the doubles of the iteration never leave theirs.
  const Rational huge(boost::multiprecision::pow(cpp_int(10), 100)), tiny = 1 / huge;
  const ExactMatrix a = Exact({{huge, 1, 0, 2}, {tiny, -huge, 3, 0}, {0, 1, tiny, 1}, {1, 0, 2, 3}});
  const core::EigenAnalysis e = core::AnalyseEigen(a);
  int count = 0;
  for (const EigenRoot& r : e.roots.roots) count += r.Count() * r.multiplicity;
  EXPECT_EQ(count, 4);
  std::vector<std::string> texts;
  for (const EigenRoot& r : e.roots.roots) texts.push_back(core::RootText(r, -1, ','));
  // The diagonal entries ±10^100 outweigh the rest, and the outer roots differ from them by too
  // little to show in six digits. The two roots between them are checked by the count alone.
  EXPECT_EQ(texts.front(), "≈ -1E100");
  EXPECT_EQ(texts.back(), "≈ 1E100");

  core::RunLimits limits;
  // The stop is requested before the search begins, so the outcome does not depend on timing. λ^3
  // - 2 has no rational root, so its roots have to be approximated.
  limits.RequestStop();
  core::RunScope scope(limits);
  EXPECT_THROW(core::FindRoots(Polynomial::FromCoefficients({-2, 0, 0, 1})), core::RunStopped);
}

TEST(Eigenvectors, OfApproximateRootsAreCountedExactly) {
  // The companion matrix of (λ^3 - 3*λ + 1)^2 has one vector per root;
  // two blocks of the companion of λ^3 - 3*λ + 1 have two per root.
  const Polynomial cubic = Polynomial::FromCoefficients({1, -3, 0, 1});
  const Polynomial square = cubic * cubic;
  ExactMatrix companion(6, 6), blocks(6, 6);
  for (int i = 1; i <= 6; ++i) {
    // Ones below the diagonal and the negated coefficients in the last column, from the constant
    // down, give a matrix whose characteristic polynomial is the given one up to sign. This form
    // needs a monic polynomial, which the cubic and its square are.
    if (i > 1) companion(i, i - 1) = 1;
    companion(i, 6) = -square.Coefficient(i - 1);
  }
  for (int b : {0, 3}) {
    blocks(b + 2, b + 1) = blocks(b + 3, b + 2) = 1;
    for (int i = 1; i <= 3; ++i) blocks(b + i, b + 3) = -cubic.Coefficient(i - 1);
  }
  for (const auto& [a, geometric] : {std::pair{companion, 1}, std::pair{blocks, 2}}) {
    const core::EigenAnalysis e = core::AnalyseEigen(a);
    ASSERT_EQ(e.spaces.size(), 3u);
    for (const core::EigenSpace& s : e.spaces) {
      EXPECT_EQ(e.roots.roots[s.root].kind, Kind::kApproximateReal);
      EXPECT_EQ(e.roots.roots[s.root].multiplicity, 2);
      EXPECT_EQ(s.geometric, geometric);
    }
    // With multiplicity 2 for each root, one vector per root is too few and two are enough. The
    // count must not depend on rounding, although the roots themselves are known approximately.
    EXPECT_EQ(e.diagonalizable, geometric == 2);
  }
}

TEST(RationalRoots, AreFoundExactlyBesideIrrationalOnes) {
  // Distinct fractions with denominators up to 12, times λ^2 - 2 or
  // λ^3 - λ - 1 or nothing, times a constant: the roots come back exactly
  // and no others.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> numerator(-40, 40), denominator(1, 12), count(0, 4), which(0, 2);
  // The first choice is a bare constant, so a run that also draws no linear factor has a
  // polynomial without roots and expects an empty list.
  const Polynomial others[] = {Polynomial(Rational(-7, 3)), Polynomial::FromCoefficients({-2, 0, 1}),
                               Polynomial::FromCoefficients({-1, -1, 0, 1})};
  for (int run = 0; run < 60; ++run) {
    std::vector<Rational> roots;
    for (int k = count(random); k > 0; --k) {
      const Rational r(numerator(random), denominator(random));
      // Equal fractions such as 2/4 and 1/2 compare equal and are kept once, so each rational root
      // of p is simple. The sort below gives the order in which the result is expected.
      if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
    }
    std::sort(roots.begin(), roots.end());
    Polynomial p = others[which(random)];
    for (const Rational& r : roots) p *= Polynomial::FromCoefficients({-r, 1});
    EXPECT_EQ(core::RationalRoots(p), roots) << core::ExactText(p);
  }
}

// p at a number p + q*√d, by Horner's scheme in that field.
QuadraticSurd ValueAt(const Polynomial& p, const QuadraticSurd& x) {
  // For λ^2 - 2 at √2 the value goes 0, 1, √2 and then √2*√2 - 2 = 0. No rounding takes part, so a
  // root can be compared with 0 exactly.
  QuadraticSurd value;
  for (int k = p.Degree(); k >= 0; --k) value = value * x + QuadraticSurd(p.Coefficient(k));
  return value;
}

TEST(Roots, RebuildTheirPolynomial) {
  // Random products of linear factors, quadratics without rational roots
  // and λ^3 - 2, each to a power of 1 to 3: what FindRoots found (the
  // Horner divisions, the quadratics, the rest, with multiplicities)
  // multiplies back to the polynomial, and each quadratic pair is a root
  // of its quadratic in exact arithmetic.
  std::mt19937 random(8);
  std::uniform_int_distribution<int> small(-6, 6), under(1, 4), power(1, 3), count(0, 2);
  const Polynomial lambda = Polynomial::Lambda();
  for (int run = 0; run < 60; ++run) {
    // The sum runs from 1 to 13, so the constant is never 0 and p is not the zero polynomial,
    // which FindRoots refuses.
    Polynomial p(Rational(small(random) + 7, 2));
    for (int k = count(random) + 1; k > 0; --k) {
      const Polynomial linear = lambda - Polynomial(Rational(small(random), under(random)));
      for (int t = power(random); t > 0; --t) p *= linear;
    }
    for (int k = count(random); k > 0; --k) {
      const Rational b(small(random), under(random)), c(small(random), under(random));
      const Rational discriminant = b * b - 4 * c;
      // λ^2 + b*λ + c has rational roots exactly when its discriminant is the square of a
      // fraction, that is when the reduced numerator and denominator are both squares. The sign is
      // tested first, as a negative number has no integer root. With b = 0 and c = -1/2 the
      // discriminant is 2, no square, and the quadratic is kept.
      const bool square = discriminant >= 0 && [&] {
        const cpp_int n = boost::multiprecision::sqrt(numerator(discriminant));
        const cpp_int d = boost::multiprecision::sqrt(denominator(discriminant));
        return n * n == numerator(discriminant) && d * d == denominator(discriminant);
      }();
      if (square) continue;
      const Polynomial quadratic = Polynomial::FromCoefficients({c, b, 1});
      for (int t = power(random); t > 0; --t) p *= quadratic;
    }
    if (count(random) == 0) p *= Polynomial::FromCoefficients({-2, 0, 0, 1});
    SCOPED_TRACE(core::ExactText(p));

    const core::Roots roots = core::FindRoots(p);
    Polynomial rebuilt(roots.leading);
    int degree = 0;
    for (const core::FactorRoots& f : roots.factors) {
      Polynomial factor(1);
      for (const core::HornerScheme& h : f.horner) factor *= lambda - Polynomial(h.root);
      // The quadratics, where there are any, already make up what the rational roots left over, so
      // the rest is multiplied in only without them; taking both would count that part twice.
      if (f.quadratics.empty()) {
        factor *= f.rest;
      } else {
        for (const Polynomial& q : f.quadratics) factor *= q;
      }
      EXPECT_EQ(factor, f.factor);
      for (int t = 0; t < f.multiplicity; ++t) rebuilt *= factor;
    }
    EXPECT_EQ(rebuilt, p);
    for (const EigenRoot& r : roots.roots) {
      degree += r.Count() * r.multiplicity;
      if (r.kind != Kind::kQuadratic) continue;
      EXPECT_EQ(ValueAt(r.factor, r.pair), QuadraticSurd(0)) << core::ExactText(r.pair);
      EXPECT_EQ(ValueAt(r.factor, r.pair.Conjugate()), QuadraticSurd(0)) << core::ExactText(r.pair);
    }
    EXPECT_EQ(degree, p.Degree());
  }
}

TEST(SquareFreeDecomposition, GivesCoprimeSquareFreeFactorsOfTheirMultiplicity) {
  std::mt19937 random(2);
  std::uniform_int_distribution<int> small(-5, 5), power(1, 3);
  for (int run = 0; run < 40; ++run) {
    // The constant is 1 or -2/3, never 0. It must come back through p.Leading(), as the factors
    // themselves are monic.
    Polynomial p(Rational(small(random) == 0 ? 3 : -2, 3));
    for (int k = 0; k < 3; ++k) {
      // The drawn quadratics may coincide, share a root or be squares themselves, so the
      // multiplicities are not known beforehand. The test asks for the properties that determine
      // the decomposition instead of a fixed list.
      const Polynomial factor = Polynomial::FromCoefficients({small(random), small(random), 1});
      for (int t = power(random); t > 0; --t) p *= factor;
    }
    const auto factors = core::SquareFreeDecomposition(p);
    Polynomial product(p.Leading());
    for (std::size_t i = 0; i < factors.size(); ++i) {
      const auto& [f, multiplicity] = factors[i];
      EXPECT_EQ(f.Leading(), 1);
      // A polynomial has no repeated root exactly when it shares no factor with its derivative.
      // For (λ - 1)^2 the common factor would be λ - 1.
      EXPECT_EQ(core::Gcd(f, f.Derivative()), Polynomial(1)) << core::ExactText(f);
      for (std::size_t j = 0; j < i; ++j) EXPECT_EQ(core::Gcd(f, factors[j].factor), Polynomial(1));
      // Strictly growing multiplicities mean one entry for each multiplicity, with all the factors
      // of that power gathered in it.
      if (i > 0) {
        EXPECT_GT(multiplicity, factors[i - 1].multiplicity);
      }
      for (int t = 0; t < multiplicity; ++t) product *= f;
    }
    EXPECT_EQ(product, p) << core::ExactText(p);
  }
}

TEST(RootTexts, AreWrittenAsTheListingWritesThem) {
  const struct {
    Rational value;
    std::string text;
  } numbers[] = {
      {Rational(12599210498948732LL, 10000000000000000LL), "1,25992"},
      {Rational(-123456789, 1000000000000LL), "-0,000123457"},
      {Rational(cpp_int(15) * boost::multiprecision::pow(cpp_int(10), 19)), "1,5E20"},
      {Rational(1, boost::multiprecision::pow(cpp_int(10), 900)), "1E-900"},
      {Rational(9999995, 10), "1000000"},  // rounded up to one more digit
      {Rational(-9999994, 10000000), "-0,999999"},
      {2, "2"},
      {1234567, "1234570"},
      {Rational(1, 10), "0,1"},
      {0, "0"},
      {Rational(-1, 10000000), "-1E-7"},
      {Rational(1, 3000), "0,000333333"},
      {Rational(1, 30000), "3,33333E-5"},
  };
  // The digits are rounded before the form is chosen: 999999,5 becomes 1000000 and stays without
  // an exponent. 1/3000 is still written out, while 1/30000 takes the form with E.
  for (const auto& n : numbers) EXPECT_EQ(core::SixDigits(n.value, ','), n.text);
  EXPECT_EQ(core::SixDigits(Rational(1, 2), '.'), "0.5");

  const EigenRoot pair{Kind::kQuadratic, 2, 0, QuadraticSurd(Rational(1, 3), Rational(1, 2), 5), 0, 0, {}};
  // 1/3 and 1/2 are brought over the common denominator 6, giving 2 and 3 above the line. The
  // second argument selects the member: -1 both, 0 the one with plus, 1 the one with minus.
  EXPECT_EQ(core::RootText(pair, -1, ','), "(2 ± 3*√5)/6");
  EXPECT_EQ(core::RootText(pair, 0, ','), "(2 + 3*√5)/6");
  EXPECT_EQ(core::RootText(pair, 1, ','), "(2 - 3*√5)/6");
  const EigenRoot pure{Kind::kQuadratic, 1, 0, QuadraticSurd(0, 1, -1), 0, 0, {}};
  EXPECT_EQ(core::RootText(pure, -1, ','), "±i");
  EXPECT_EQ(core::RootText(pure, 0, ','), "i");
  EXPECT_EQ(core::RootText(pure, 1, ','), "-i");

  const struct {
    QuadraticSurd x;
    // The three texts differ by where the number stands: alone, before a multiplication sign, or
    // as a term of a sum. 1/2*√3 needs brackets as a factor but not as a summand; a negative
    // number gets them in both places.
    std::string text, factor, summand;
  } surds[] = {
      {QuadraticSurd(3), "3", "3", "3"},
      {QuadraticSurd(Rational(-1, 2)), "-1/2", "(-1/2)", "(-1/2)"},
      {QuadraticSurd(0, -1, 2), "-√2", "(-√2)", "(-√2)"},
      {QuadraticSurd(0, Rational(1, 2), 3), "1/2*√3", "(1/2*√3)", "1/2*√3"},
      {QuadraticSurd(0, 2, 3), "2*√3", "2*√3", "2*√3"},
      {QuadraticSurd(1, -2, 5), "1 - 2*√5", "(1 - 2*√5)", "(1 - 2*√5)"},
      {QuadraticSurd(Rational(-1, 2), 1, -3), "-1/2 + √3*i", "(-1/2 + √3*i)", "(-1/2 + √3*i)"},
      {QuadraticSurd(0, -2, -1), "-2*i", "(-2*i)", "(-2*i)"},
  };
  for (const auto& s : surds) {
    EXPECT_EQ(core::ExactText(s.x), s.text);
    EXPECT_EQ(core::FactorText(s.x), s.factor) << s.text;
    EXPECT_EQ(core::SummandText(s.x), s.summand) << s.text;
  }
}

TEST(QuadraticSurd, IsAFieldForOneSquareRoot) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> small(-6, 6), denominator(1, 3);
  const auto any = [&](int d) {
    return QuadraticSurd(Rational(small(random), denominator(random)),
                         Rational(small(random), denominator(random)), d);
  };
  for (int d : {2, -3, 6}) {
    for (int run = 0; run < 50; ++run) {
      const QuadraticSurd a = any(d), b = any(d), c = any(d);
      EXPECT_EQ(a * (b + c), a * b + a * c);
      EXPECT_EQ(a - a, QuadraticSurd(0));
      EXPECT_EQ((a * a.Conjugate()).Q(), 0);
      EXPECT_EQ(QuadraticSurd(a.Norm()), a * a.Conjugate());
      // Both parts can be drawn as 0, so b may be zero. For these d, which are no squares, any
      // other number has a non-zero norm and can be divided by.
      if (b == QuadraticSurd(0)) {
        EXPECT_THROW(a / b, std::domain_error);
      } else {
        EXPECT_EQ(a / b * b, a);
      }
    }
  }
  EXPECT_EQ(QuadraticSurd(0, 1, 2) * QuadraticSurd(0, 1, 2), QuadraticSurd(2));
  // √2 + √3 cannot be written as p + q*√d with a single d, so mixing two roots is refused. So is d
  // = 1, where √1 is rational and one number could be written in many ways.
  EXPECT_THROW(QuadraticSurd(0, 1, 2) + QuadraticSurd(0, 1, 3), std::logic_error);
  EXPECT_THROW(QuadraticSurd(0, 1, 1), std::domain_error);
  // The number is s^2 * d with the sign left in d: 9, 49 and 1000003^2 go into s as 3, 7 and
  // 1000003, and -2 remains. The product is about -8.8 * 10^14 and fits the 64-bit type.
  const core::SquareSplit split = core::SplitSquare(-2 * 9 * 49 * 1000003LL * 1000003LL);
  EXPECT_EQ(split.s, 3 * 7 * 1000003LL);
  EXPECT_EQ(split.d, -2);
}

}  // namespace
