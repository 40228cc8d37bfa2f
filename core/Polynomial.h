// A polynomial in one letter, λ, with exact rational coefficients: the
// entries of A - λE and their determinant, the characteristic polynomial.
//
//   Polynomial::Lambda() * 2 - Polynomial(Rational(3))   -> 2*λ - 3
//   ExactText(-λ^3 + 2*λ^2 - λ + 5)                      -> "-λ^3 + 2*λ^2 - λ + 5"
//   FactorText(λ - 3)                                     -> "(λ - 3)"
//   SummandText(-λ)                                       -> "(-λ)"
//   Divide(λ^2 - 1, λ - 1)                                -> λ + 1, remainder 0
//   Gcd(λ^2 - 1, 2*λ^2 - 4*λ + 2)                         -> λ - 1 (monic)
//
// Every operation is exact; nothing here goes through a double.
#pragma once

#include <string>
#include <vector>

#include "ExactNumber.h"

namespace core {

class Polynomial {
 public:
  // The zero polynomial.
  Polynomial() = default;
  // A constant. Explicit, so that a call meant for a number never picks
  // the polynomial's overload.
  explicit Polynomial(const Rational& constant);
  explicit Polynomial(int constant) : Polynomial(Rational(constant)) {}
  // From the coefficients of λ^0, λ^1, …; zeros at the end are dropped.
  static Polynomial FromCoefficients(std::vector<Rational> ascending);
  // λ, and c*λ^power.
  static Polynomial Lambda();
  static Polynomial Monomial(const Rational& coefficient, int power);

  // -1 for the zero polynomial.
  int Degree() const { return static_cast<int>(coefficients_.size()) - 1; }
  bool IsZero() const { return coefficients_.empty(); }
  // The coefficient of λ^power; 0 beyond the degree.
  Rational Coefficient(int power) const;
  // The coefficient of the highest power; 0 for the zero polynomial.
  Rational Leading() const;
  // The coefficients of λ^0 … λ^Degree(), the last one non-zero.
  const std::vector<Rational>& Coefficients() const { return coefficients_; }

  // The value at x, by Horner's scheme.
  Rational operator()(const Rational& x) const;
  Polynomial Derivative() const;
  // Divided by its leading coefficient; the zero polynomial stays zero.
  Polynomial Monic() const;

  Polynomial& operator+=(const Polynomial& other);
  Polynomial& operator-=(const Polynomial& other);
  Polynomial& operator*=(const Polynomial& other);
  Polynomial& operator*=(const Rational& factor);
  friend Polynomial operator+(Polynomial a, const Polynomial& b) { return a += b; }
  friend Polynomial operator-(Polynomial a, const Polynomial& b) { return a -= b; }
  friend Polynomial operator*(const Polynomial& a, const Polynomial& b);
  friend Polynomial operator*(Polynomial a, const Rational& b) { return a *= b; }
  friend Polynomial operator*(const Rational& a, Polynomial b) { return b *= a; }
  friend Polynomial operator-(Polynomial a);
  bool operator==(const Polynomial&) const = default;

 private:
  void Trim();
  std::vector<Rational> coefficients_;  // ascending powers
};

struct PolynomialDivision {
  Polynomial quotient;
  Polynomial remainder;  // of a degree below the divisor's
};

// a = quotient*b + remainder. Throws std::domain_error for b = 0.
PolynomialDivision Divide(const Polynomial& a, const Polynomial& b);

// a/b where b divides a; a remainder is a fault of the caller
// (std::logic_error). Bareiss's elimination divides so.
Polynomial ExactQuotient(const Polynomial& a, const Polynomial& b);

// The greatest common divisor, monic; 0 only when both are 0.
Polynomial Gcd(Polynomial a, Polynomial b);

// A value, in descending powers ("-λ + 2"), or an entry of A - λE as a
// notebook writes it, a constant less a multiple of λ constant first
// ("2 - λ", "-3 - λ", "1/2 - 2*λ").
enum class PolynomialForm { kValue, kEntry };

// The polynomial in the listing style: descending powers, a coefficient 1
// left out ("λ^2"), a product sign before the letter ("1/2*λ^2"), the
// terms joined by " + " and " - " ("λ - 3"), "0" for zero; as an entry,
// a constant less a multiple of λ constant first.
std::string ExactText(const Polynomial& p, PolynomialForm form = PolynomialForm::kValue);
// An entry of A - λE, for the matrices that hold them.
inline std::string EntryText(const Polynomial& p) { return ExactText(p, PolynomialForm::kEntry); }

// As a factor of a product: in brackets when it has more than one term,
// starts with "-", or has a fraction for its coefficient ("(λ - 3)",
// "(-λ)", "(1/2)", "(1/2*λ)"), otherwise as it is ("2*λ", "λ^2", "5").
std::string FactorText(const Polynomial& p, PolynomialForm form = PolynomialForm::kValue);

// As a term of a sum or a difference: in brackets when it has more than
// one term or starts with "-" ("(λ - 3)", "(-2*λ)"), otherwise as it is.
std::string SummandText(const Polynomial& p, PolynomialForm form = PolynomialForm::kValue);

}  // namespace core
