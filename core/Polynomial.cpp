/*
 * Does exact arithmetic on a vector of rational coefficients, lowest power first. The vector never
 * ends in a zero, so its size less one is the degree, an empty vector is the zero polynomial, and
 * comparing vectors compares polynomials. Operations that can cancel the top coefficient therefore
 * finish in Trim, directly or through FromCoefficients. Divide carries ExactQuotient and Gcd, and
 * the text functions read the same vector from the top down.
 */
#include "Polynomial.h"

#include "RunLimits.h"

#include <stdexcept>
#include <utility>

namespace core {

Polynomial::Polynomial(const Rational& constant) {
  if (constant != 0) coefficients_.push_back(constant);
}

Polynomial Polynomial::FromCoefficients(std::vector<Rational> ascending) {
  Polynomial p;
  p.coefficients_ = std::move(ascending);
  p.Trim();
  return p;
}

Polynomial Polynomial::Lambda() { return Monomial(1, 1); }

Polynomial Polynomial::Monomial(const Rational& coefficient, int power) {
  if (coefficient == 0) return {};
  // The power must be 0 or more. Power 2 gives three places, {0, 0, coefficient}.
  std::vector<Rational> c(static_cast<std::size_t>(power) + 1);
  c.back() = coefficient;
  return FromCoefficients(std::move(c));
}

Rational Polynomial::Coefficient(int power) const {
  // The zero polynomial has degree -1, so every power falls outside the range and nothing is read
  // from the empty vector.
  if (power < 0 || power > Degree()) return 0;
  return coefficients_[static_cast<std::size_t>(power)];
}

Rational Polynomial::Leading() const { return IsZero() ? Rational(0) : coefficients_.back(); }

Rational Polynomial::operator()(const Rational& x) const {
  Rational value = 0;
  // For {2, -3, 1} at x = 3 the value goes 1, then 1*3 - 3 = 0, then 0*3 + 2 = 2.
  for (auto it = coefficients_.rbegin(); it != coefficients_.rend(); ++it) value = value * x + *it;
  return value;
}

Polynomial Polynomial::Derivative() const {
  std::vector<Rational> c;
  // Starting at 1 drops the constant: {5, 2, 3} gives {2, 6}, and a constant gives the empty
  // vector.
  for (std::size_t k = 1; k < coefficients_.size(); ++k) c.push_back(coefficients_[k] * static_cast<int>(k));
  return FromCoefficients(std::move(c));
}

Polynomial Polynomial::Monic() const {
  if (IsZero()) return {};
  Polynomial p = *this;
  p *= Rational(1 / Leading());
  return p;
}

Polynomial& Polynomial::operator+=(const Polynomial& other) {
  // The missing high places are filled with zeros first. Equal degrees may cancel: {1, 0, 1} plus
  // {0, 0, -1} is {1, 0, 0}, which Trim cuts to {1}.
  if (other.coefficients_.size() > coefficients_.size()) coefficients_.resize(other.coefficients_.size());
  for (std::size_t k = 0; k < other.coefficients_.size(); ++k) coefficients_[k] += other.coefficients_[k];
  Trim();
  return *this;
}

Polynomial& Polynomial::operator-=(const Polynomial& other) {
  if (other.coefficients_.size() > coefficients_.size()) coefficients_.resize(other.coefficients_.size());
  for (std::size_t k = 0; k < other.coefficients_.size(); ++k) coefficients_[k] -= other.coefficients_[k];
  Trim();
  return *this;
}

Polynomial& Polynomial::operator*=(const Polynomial& other) { return *this = *this * other; }

Polynomial& Polynomial::operator*=(const Rational& factor) {
  // Multiplying by 0 would leave a vector of zeros, so it is emptied instead. A non-zero factor
  // cannot make the last coefficient 0, and no Trim is needed.
  if (factor == 0) {
    coefficients_.clear();
    return *this;
  }
  for (Rational& c : coefficients_) c *= factor;
  return *this;
}

Polynomial operator*(const Polynomial& a, const Polynomial& b) {
  if (a.IsZero() || b.IsZero()) return {};
  // Degrees m and n need m + n + 1 places, which is the two sizes less one. The check for zero
  // above keeps this from going below 0 when both are empty.
  std::vector<Rational> c(a.coefficients_.size() + b.coefficients_.size() - 1);
  for (std::size_t i = 0; i < a.coefficients_.size(); ++i)
    for (std::size_t j = 0; j < b.coefficients_.size(); ++j)
      c[i + j] += a.coefficients_[i] * b.coefficients_[j];
  return Polynomial::FromCoefficients(std::move(c));
}

Polynomial operator-(Polynomial a) {
  for (Rational& c : a.coefficients_) c = -c;
  return a;
}

void Polynomial::Trim() {
  while (!coefficients_.empty() && coefficients_.back() == 0) coefficients_.pop_back();
}

PolynomialDivision Divide(const Polynomial& a, const Polynomial& b) {
  if (b.IsZero()) throw std::domain_error("division of a polynomial by zero");
  const int n = b.Degree();
  const Rational lead = b.Leading();
  std::vector<Rational> rest = a.Coefficients();
  // When a has the lower degree, the quotient is empty, the loop does not run and a itself is the
  // remainder.
  std::vector<Rational> quotient(a.Degree() >= n ? static_cast<std::size_t>(a.Degree() - n + 1) : 0);
  // Each pass cancels the power k of rest. For λ^2 - 1 by λ - 1, rest goes {-1, 0, 1}, {-1, 1, 0},
  // {0, 0, 0} and the quotient fills as 1 at λ, then 1 at λ^0.
  for (int k = a.Degree(); k >= n; --k) {
    const Rational q = rest[static_cast<std::size_t>(k)] / lead;
    quotient[static_cast<std::size_t>(k - n)] = q;
    if (q == 0) continue;
    // The gcds of a characteristic polynomial of long entries divide
    // coefficients of tens of thousands of digits: a stop is seen at each.
    for (int j = 0; j <= n; ++j) {
      CheckRun();
      rest[static_cast<std::size_t>(k - n + j)] -= q * b.Coefficient(j);
    }
  }
  if (rest.size() > static_cast<std::size_t>(n)) rest.resize(static_cast<std::size_t>(n));
  return {Polynomial::FromCoefficients(std::move(quotient)), Polynomial::FromCoefficients(std::move(rest))};
}

Polynomial ExactQuotient(const Polynomial& a, const Polynomial& b) {
  PolynomialDivision d = Divide(a, b);
  if (!d.remainder.IsZero()) throw std::logic_error("a polynomial quotient that is not exact");
  return std::move(d.quotient);
}

Polynomial Gcd(Polynomial a, Polynomial b) {
  // Each remainder has a lower degree than the divisor, so the loop ends. If a starts with the
  // lower degree, the first pass merely swaps the two.
  while (!b.IsZero()) {
    Polynomial r = Divide(a, b).remainder;
    a = std::move(b);
    b = std::move(r);
  }
  return a.Monic();
}

namespace {

// The number of terms, and whether the first is written with "-".
int Terms(const Polynomial& p) {
  int terms = 0;
  for (const Rational& c : p.Coefficients()) terms += c != 0;
  return terms;
}

}  // namespace

std::string ExactText(const Polynomial& p, PolynomialForm form) {
  if (p.IsZero()) return "0";
  // An entry of A - λE as a notebook writes it: the constant first where
  // λ comes with a minus, "2 - λ", "-1/2 - 3*λ".
  if (form == PolynomialForm::kEntry && p.Degree() == 1 && p.Leading() < 0 && p.Coefficient(0) != 0) {
    const Rational magnitude = -p.Leading();
    return ExactText(p.Coefficient(0)) + " - " + (magnitude == 1 ? "" : ExactText(magnitude) + "*") + "λ";
  }
  std::string text;
  for (int k = p.Degree(); k >= 0; --k) {
    const Rational& c = p.Coefficients()[static_cast<std::size_t>(k)];
    if (c == 0) continue;
    // An empty text marks the first term written, whose sign takes no spaces; the later signs join
    // terms, so the number is written by its magnitude.
    if (text.empty())
      text += c < 0 ? "-" : "";
    else
      text += c < 0 ? " - " : " + ";
    const Rational magnitude = abs(c);
    if (k == 0) {
      text += ExactText(magnitude);
      continue;
    }
    if (magnitude != 1) text += ExactText(magnitude) + "*";
    text += "λ";
    if (k > 1) text += "^" + std::to_string(k);
  }
  return text;
}

std::string FactorText(const Polynomial& p, PolynomialForm form) {
  const std::string text = ExactText(p, form);
  // A lone 1/2*λ needs brackets as a factor, while SummandText leaves it bare.
  const bool fraction = Terms(p) == 1 && denominator(p.Leading()) != 1;
  if (Terms(p) > 1 || p.Leading() < 0 || fraction) return "(" + text + ")";
  return text;
}

std::string SummandText(const Polynomial& p, PolynomialForm form) {
  const std::string text = ExactText(p, form);
  if (Terms(p) > 1 || p.Leading() < 0) return "(" + text + ")";
  return text;
}

}  // namespace core
