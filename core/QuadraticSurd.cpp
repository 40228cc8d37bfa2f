/*
 * Computes with numbers p + q*√d and writes them as text. Each operator takes its d from
 * CommonRoot and builds the result through the private constructor, which sets d to 0 as soon as q
 * is 0. Division goes through the conjugate and the norm, so it needs rational division only.
 */
#include "QuadraticSurd.h"

#include <stdexcept>
#include <utility>

namespace core {
namespace {

using Integer = QuadraticSurd::Integer;

// The square root the result lives with: the one of whichever has one.
Integer CommonRoot(const QuadraticSurd& a, const QuadraticSurd& b) {
  // A rational number has d = 0 and adopts the other's root; two rational numbers give 0.
  if (a.IsRational()) return b.D();
  if (b.IsRational() || a.D() == b.D()) return a.D();
  throw std::logic_error("numbers with different square roots in one computation");
}

}  // namespace

QuadraticSurd::QuadraticSurd(const Rational& p, const Rational& q, const Integer& d)
    : QuadraticSurd(p, q, d, true) {}

QuadraticSurd::QuadraticSurd(Rational p, Rational q, Integer d, bool checked)
    : p_(std::move(p)), q_(std::move(q)), d_(std::move(d)) {
  // Without this, (1 + √2) + (1 - √2) would keep d = 2, differ from a plain 2 under ==, and fail
  // to combine with √3.
  if (q_ == 0) {
    d_ = 0;
    return;
  }
  if (checked && (d_ == 0 || d_ == 1)) throw std::domain_error("a square root of 0 or 1 in p + q*√d");
}

QuadraticSurd QuadraticSurd::Conjugate() const { return {p_, -q_, d_, false}; }

QuadraticSurd operator+(const QuadraticSurd& a, const QuadraticSurd& b) {
  return {a.p_ + b.p_, a.q_ + b.q_, CommonRoot(a, b), false};
}

QuadraticSurd operator-(const QuadraticSurd& a, const QuadraticSurd& b) {
  return {a.p_ - b.p_, a.q_ - b.q_, CommonRoot(a, b), false};
}

QuadraticSurd operator*(const QuadraticSurd& a, const QuadraticSurd& b) {
  const Integer d = CommonRoot(a, b);
  // For (1 + √2)(1 - √2), p is 1 - 1*2 = -1 and q is -1 + 1 = 0, so the result is rational.
  return {a.p_ * b.p_ + a.q_ * b.q_ * Rational(d), a.p_ * b.q_ + a.q_ * b.p_, d, false};
}

QuadraticSurd operator/(const QuadraticSurd& a, const QuadraticSurd& b) {
  // d is no square, so the norm is 0 only for b = 0.
  const Rational norm = b.Norm();
  if (norm == 0) throw std::domain_error("division by zero");
  // For 1/√3 the norm is -3 and the product is -√3, which gives q = -1 / -3 = 1/3.
  const QuadraticSurd product = a * b.Conjugate();
  return {product.p_ / norm, product.q_ / norm, product.d_, false};
}

namespace {

// The sign of the term written first: q decides only when p is 0 and not written.
bool StartsWithMinus(const QuadraticSurd& x) { return x.P() != 0 ? x.P() < 0 : x.Q() < 0; }

}  // namespace

std::string RootTermText(const Rational& q, const Integer& d) {
  const Rational magnitude = abs(q);
  std::string text = magnitude == 1 ? "" : ExactText(magnitude) + "*";
  // A negative d is written by its magnitude with i after it, so -2 gives √2*i; for -1 the root
  // itself would be √1 and is left out.
  if (d == -1) return text + "i";
  text += "√" + ExactText(Rational(abs(d)));
  return d < 0 ? text + "*i" : text;
}

std::string ExactText(const QuadraticSurd& x) {
  if (x.IsRational()) return ExactText(x.P());
  if (x.P() == 0) return (x.Q() < 0 ? "-" : "") + RootTermText(x.Q(), x.D());
  return ExactText(x.P()) + (x.Q() < 0 ? " - " : " + ") + RootTermText(x.Q(), x.D());
}

std::string FactorText(const QuadraticSurd& x) {
  const std::string text = ExactText(x);
  const bool compound = x.P() != 0 && x.Q() != 0;
  const Rational& single = x.IsRational() ? x.P() : x.Q();
  if (compound || StartsWithMinus(x) || (!compound && denominator(single) != 1)) return "(" + text + ")";
  return text;
}

std::string SummandText(const QuadraticSurd& x) {
  const std::string text = ExactText(x);
  if ((x.P() != 0 && x.Q() != 0) || StartsWithMinus(x)) return "(" + text + ")";
  return text;
}

}  // namespace core
