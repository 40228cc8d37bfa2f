// Polynomials in λ and determinants over an entry type: the texts a
// listing writes, the arithmetic checked by its laws on random
// polynomials, and det(A - λE) of random matrices by each of the three
// ways (the formula, the expansion, Bareiss's elimination) against the
// characteristic polynomial found here independently by the
// Faddeev–LeVerrier recurrence.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "EntryDeterminant.h"
#include "ExactTestKit.h"
#include "Polynomial.h"

using core::Matrix;
using core::Polynomial;
using core::Rational;

namespace {

Polynomial P(std::vector<Rational> ascending) { return Polynomial::FromCoefficients(std::move(ascending)); }

TEST(PolynomialText, IsWrittenInTheListingStyle) {
  const Rational half(1, 2);
  struct Case {
    Polynomial p;
    std::string text, factor, summand;
    // As an entry of A - λE, where it differs from the value: a constant
    // less a multiple of λ, constant first.
    std::string entry = "", entryFactor = "";
  } cases[] = {
      {P({}), "0", "0", "0"},
      {P({5}), "5", "5", "5"},
      {P({-5}), "-5", "(-5)", "(-5)"},
      {P({half}), "1/2", "(1/2)", "1/2"},
      {P({0, 1}), "λ", "λ", "λ"},
      {P({0, -1}), "-λ", "(-λ)", "(-λ)"},
      {P({0, 2}), "2*λ", "2*λ", "2*λ"},
      {P({0, half}), "1/2*λ", "(1/2*λ)", "1/2*λ"},
      {P({0, 0, half}), "1/2*λ^2", "(1/2*λ^2)", "1/2*λ^2"},
      {P({-3, 1}), "λ - 3", "(λ - 3)", "(λ - 3)"},
      {P({3, -1}), "-λ + 3", "(-λ + 3)", "(-λ + 3)", "3 - λ", "(3 - λ)"},
      {P({-3, -1}), "-λ - 3", "(-λ - 3)", "(-λ - 3)", "-3 - λ", "(-3 - λ)"},
      {P({half, -1}), "-λ + 1/2", "(-λ + 1/2)", "(-λ + 1/2)", "1/2 - λ", "(1/2 - λ)"},
      {P({Rational(-7, 3), Rational(-2, 5)}), "-2/5*λ - 7/3", "(-2/5*λ - 7/3)", "(-2/5*λ - 7/3)",
       "-7/3 - 2/5*λ", "(-7/3 - 2/5*λ)"},
      {P({3, 1}), "λ + 3", "(λ + 3)", "(λ + 3)"},
      {P({3, 0, -1}), "-λ^2 + 3", "(-λ^2 + 3)", "(-λ^2 + 3)"},
      {P({5, -1, 2, -1}), "-λ^3 + 2*λ^2 - λ + 5", "(-λ^3 + 2*λ^2 - λ + 5)", "(-λ^3 + 2*λ^2 - λ + 5)"},
      {P({Rational(-7, 3), 0, 0, 0, 1}), "λ^4 - 7/3", "(λ^4 - 7/3)", "(λ^4 - 7/3)"},
      {P({0, Rational(-2, 5), 0, 1}), "λ^3 - 2/5*λ", "(λ^3 - 2/5*λ)", "(λ^3 - 2/5*λ)"},
      {P({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -12}), "-12*λ^12", "(-12*λ^12)", "(-12*λ^12)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::ExactText(c.p), c.text);
    EXPECT_EQ(core::FactorText(c.p), c.factor) << c.text;
    EXPECT_EQ(core::SummandText(c.p), c.summand) << c.text;
    const std::string entry = c.entry.empty() ? c.text : c.entry;
    const std::string entryFactor = c.entryFactor.empty() ? c.factor : c.entryFactor;
    EXPECT_EQ(core::EntryText(c.p), entry) << c.text;
    EXPECT_EQ(core::FactorText(c.p, core::PolynomialForm::kEntry), entryFactor) << c.text;
    // Two terms: in brackets as a summand too.
    EXPECT_EQ(core::SummandText(c.p, core::PolynomialForm::kEntry), c.entry.empty() ? c.summand : entryFactor)
        << c.text;
  }
}

Polynomial RandomPolynomial(std::mt19937& random, int degree) {
  std::uniform_int_distribution<int> numerator(-9, 9), denominator(1, 4);
  std::vector<Rational> c;
  for (int k = 0; k <= degree; ++k) c.emplace_back(numerator(random), denominator(random));
  if (c.back() == 0) c.back() = 1;
  return P(std::move(c));
}

TEST(PolynomialArithmetic, KeepsTheLawsOfItsRing) {
  std::mt19937 random(34);
  std::uniform_int_distribution<int> degree(0, 6), point(-5, 5);
  for (int run = 0; run < 200; ++run) {
    const Polynomial a = RandomPolynomial(random, degree(random));
    const Polynomial b = RandomPolynomial(random, degree(random));
    const Polynomial c = RandomPolynomial(random, degree(random));
    const Rational x(point(random), 3);
    // Evaluation is a homomorphism; the degree of a product adds up.
    EXPECT_EQ((a * b - c)(x), a(x) * b(x) - c(x));
    EXPECT_EQ((a + b)(x), a(x) + b(x));
    EXPECT_EQ((a * b).Degree(), a.Degree() + b.Degree());
    EXPECT_EQ(a * (b + c), a * b + a * c);
    EXPECT_TRUE((a - a).IsZero());
    EXPECT_EQ((a * b).Derivative(), a.Derivative() * b + a * b.Derivative());

    // a = q*b + r with r of a smaller degree.
    const core::PolynomialDivision d = core::Divide(a, b);
    EXPECT_EQ(d.quotient * b + d.remainder, a);
    EXPECT_LT(d.remainder.Degree(), b.Degree());
    EXPECT_EQ(core::ExactQuotient(a * b, b), a);

    // The gcd of a*c and b*c: monic, divides both, and c divides it.
    const Polynomial g = core::Gcd(a * c, b * c);
    EXPECT_EQ(g.Leading(), 1);
    EXPECT_TRUE(core::Divide(a * c, g).remainder.IsZero());
    EXPECT_TRUE(core::Divide(b * c, g).remainder.IsZero());
    EXPECT_TRUE(core::Divide(g, c).remainder.IsZero());
  }
  const Polynomial lambda = Polynomial::Lambda();
  EXPECT_EQ(core::Gcd(lambda * lambda - Polynomial(1), P({2, -4, 2})), lambda - Polynomial(1));
  EXPECT_EQ(core::Gcd(P({}), P({})), P({}));
  EXPECT_EQ(core::Gcd(P({0, 3}), P({})), lambda);
  EXPECT_THROW(core::Divide(lambda, P({})), std::domain_error);
  EXPECT_THROW(core::ExactQuotient(lambda, lambda + Polynomial(1)), std::logic_error);
}

using lorvena_test::Values;

// det(λE - A) by Faddeev–LeVerrier (ExactTestKit.h).
Polynomial FaddeevLeVerrier(const Values& a) { return P(lorvena_test::FaddeevLeVerrier(a)); }

core::ExactMatrix ToExact(const Values& v) {
  const int n = static_cast<int>(v.size());
  core::ExactMatrix m(n, n);
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) m(r, c) = v[r - 1][c - 1];
  return m;
}

TEST(CharacteristicPolynomial, IsTheDeterminantOfAMinusLambdaEByEachWay) {
  std::mt19937 random(37);
  std::uniform_int_distribution<int> small(-9, 9), percent(0, 99);
  enum Kind { kIntegers, kFractions, kMostlyZeros };
  for (int n = 1; n <= 6; ++n) {
    for (Kind kind : {kIntegers, kFractions, kMostlyZeros}) {
      for (int run = 0; run < 4; ++run) {
        Values a;
        if (kind == kIntegers) {
          a.assign(n, std::vector<Rational>(n));
          for (auto& row : a)
            for (Rational& x : row) x = small(random);
        } else {
          a = lorvena_test::MakeRandom(random, n, n, kind == kFractions ? 10 : 60).value;
        }
        const Polynomial expected = n % 2 == 0 ? FaddeevLeVerrier(a) : -FaddeevLeVerrier(a);
        const Matrix<Polynomial> m = core::CharacteristicMatrix(ToExact(a));
        SCOPED_TRACE(testing::Message() << n << " × " << n << ", kind " << kind << ", run " << run);
        EXPECT_EQ(m(1, 1), Polynomial(a[0][0]) - Polynomial::Lambda());
        if (n <= 3) {
          EXPECT_EQ(core::FormulaDeterminant(m), expected);
        }
        EXPECT_EQ(core::ExpansionDeterminant(m), expected);
        EXPECT_EQ(core::BareissDeterminant(m), expected);
        // The same code over numbers: the value at λ = 0 is det A.
        const Rational det = lorvena_test::Leibniz(a);
        EXPECT_EQ(expected(0), det);
        EXPECT_EQ(core::BareissDeterminant(core::ToEntries<Rational>(ToExact(a))), det);
        EXPECT_EQ(core::ExpansionDeterminant(core::ToEntries<Rational>(ToExact(a))), det);
      }
    }
  }
}

TEST(CharacteristicPolynomial, BareissSwapsPastZeroPivotsAndStopsAtAZeroColumn) {
  // Pivot 0 in (1,1), and after the first step in (2,2): two swaps.
  const Values swaps = {{0, 0, 2, 1}, {1, 1, 0, 3}, {2, 3, 1, 1}, {1, 0, 1, 5}};
  const Values zeroColumn = {{1, 0, 2}, {3, 0, 4}, {5, 0, 6}};
  EXPECT_EQ(core::BareissDeterminant(core::ToEntries<Rational>(ToExact(swaps))),
            lorvena_test::Leibniz(swaps));
  EXPECT_EQ(core::BareissDeterminant(core::ToEntries<Rational>(ToExact(zeroColumn))), 0);
  EXPECT_EQ(core::BareissDeterminant(core::CharacteristicMatrix(ToExact(swaps))), FaddeevLeVerrier(swaps));
}

}  // namespace
