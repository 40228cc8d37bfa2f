// An exact number p + q*√d: p and q rational, d a square-free integer
// other than 0 and 1 (negative for a complex number, written with "i").
// The eigenvalues of a quadratic factor and the entries of their
// eigenvectors are such numbers; with one d they form a field, so that
// Gauss–Jordan elimination over them stays exact.
//
//   QuadraticSurd(1, 1, 2) * QuadraticSurd(1, -1, 2)   -> -1
//   1 / QuadraticSurd(0, 1, 3)                           -> 1/3*√3
//   ExactText(QuadraticSurd(Rational(1, 2), -1, 5))      -> "1/2 - √5"
//   ExactText(QuadraticSurd(1, 2, -2))                   -> "1 + 2*√2*i"
#pragma once

#include <string>

#include "ExactNumber.h"

namespace core {

class QuadraticSurd {
 public:
  using Integer = boost::multiprecision::cpp_int;

  QuadraticSurd() = default;
  // A rational number, with no square root yet. Explicit, so that a call
  // meant for a number never picks this type's overload.
  explicit QuadraticSurd(const Rational& p) : p_(p) {}
  explicit QuadraticSurd(int p) : p_(p) {}
  // p + q*√d; d square-free and not 0 or 1 where q is not 0 (otherwise
  // std::domain_error).
  QuadraticSurd(const Rational& p, const Rational& q, const Integer& d);

  const Rational& P() const { return p_; }
  const Rational& Q() const { return q_; }
  // 0 for a rational number.
  const Integer& D() const { return d_; }
  bool IsRational() const { return q_ == 0; }
  // p - q*√d.
  QuadraticSurd Conjugate() const;
  // (p + q*√d)(p - q*√d) = p^2 - q^2*d, rational.
  Rational Norm() const { return p_ * p_ - q_ * q_ * Rational(d_); }

  // Two numbers with different square roots (√2 and √3) do not meet in
  // one field here: std::logic_error. Division by 0: std::domain_error.
  friend QuadraticSurd operator+(const QuadraticSurd& a, const QuadraticSurd& b);
  friend QuadraticSurd operator-(const QuadraticSurd& a, const QuadraticSurd& b);
  friend QuadraticSurd operator*(const QuadraticSurd& a, const QuadraticSurd& b);
  friend QuadraticSurd operator/(const QuadraticSurd& a, const QuadraticSurd& b);
  friend QuadraticSurd operator-(const QuadraticSurd& a) { return {-a.p_, -a.q_, a.d_}; }
  bool operator==(const QuadraticSurd&) const = default;

 private:
  QuadraticSurd(Rational p, Rational q, Integer d, bool checked);
  Rational p_;
  Rational q_;
  Integer d_;
};

// |q|*√d as a term after its sign: "√2", "3*√2", "1/2*√3*i", and for
// d = -1 "i", "2*i".
std::string RootTermText(const Rational& q, const QuadraticSurd::Integer& d);

// The listing style: "3", "-√2", "1/2*√3", "1 - 2*√5", "-1/2 + √3*i".
std::string ExactText(const QuadraticSurd& x);
// As a factor: in brackets when it has two terms, starts with "-" or is a
// single fraction ("(1 + √2)", "(-√2)", "(1/2*√3)"); otherwise as it is.
std::string FactorText(const QuadraticSurd& x);
// As a summand: in brackets when it has two terms or starts with "-".
std::string SummandText(const QuadraticSurd& x);

}  // namespace core
