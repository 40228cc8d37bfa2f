// The roots of a characteristic polynomial, exactly where they can be:
//
//  1. its repeated factors split off (Yun's square-free decomposition),
//     so that a root of multiplicity k is found once, in the factor of k;
//  2. in each factor the rational roots, found without factoring any
//     coefficient: the real roots isolated by a Sturm sequence in exact
//     arithmetic, each interval narrowed until at most one fraction with a
//     denominator that could divide the leading coefficient fits in it,
//     and the simplest fraction of the interval tried; each root divided
//     out by Horner's scheme, its rows kept for the listing;
//  3. what remains of degree 2 solved by its discriminant, the roots
//     p ± q*√d with d square-free (the square factors taken out), complex
//     for d < 0; of degree 4, split into two quadratics with rational
//     coefficients where it splits (by a rational root of its resolvent
//     cubic), each solved so;
//  4. anything else approximated: its real roots by bisection of their
//     intervals, its complex ones by the Durand–Kerner iteration, written
//     to 6 significant digits.
//
//   FindRoots(λ^3 - 4*λ^2 + 5*λ - 2): 1 (multiplicity 2), 2
//   FindRoots(λ^2 - 2*λ + 3):         1 ± √2*i
#pragma once

#include <string>
#include <vector>

#include "Polynomial.h"
#include "QuadraticSurd.h"

namespace core {

// p = leading * Π factor^multiplicity, the factors monic, square-free and
// pairwise coprime, by ascending multiplicity.
struct SquareFreeFactor {
  Polynomial factor;
  int multiplicity;
};
std::vector<SquareFreeFactor> SquareFreeDecomposition(const Polynomial& p);

// The division of a polynomial by λ - root by Horner's scheme: the
// dividend's coefficients by descending powers, and the scheme's lower
// row: b(k) = b(k-1)*root + a(k), the last entry the remainder (the value
// at the root).
struct HornerScheme {
  Rational root;
  std::vector<Rational> coefficients;
  std::vector<Rational> row;
  Polynomial Quotient() const;
  const Rational& Remainder() const { return row.back(); }
};
HornerScheme Horner(const Polynomial& p, const Rational& root);

// The rational roots of a square-free polynomial, ascending.
std::vector<Rational> RationalRoots(const Polynomial& squareFree);

// An integer as s^2 * d with d square-free (its sign with d): square
// factors are found by trial division up to 10^5 and as a square
// cofactor. That is exact wherever the part left after the trial
// division is below 10^15 (then it is 1, a prime, two primes or a prime
// squared), which is every case a matrix of short entries gives; beyond,
// d may keep the square of a large prime, and the value stays exact.
struct SquareSplit {
  QuadraticSurd::Integer s;
  QuadraticSurd::Integer d;
};
SquareSplit SplitSquare(const QuadraticSurd::Integer& n);

// The two monic quadratics with rational coefficients whose product is
// the monic quartic p, or none where it does not split so.
std::vector<Polynomial> SplitQuartic(const Polynomial& p);

// One eigenvalue, or a pair of them (p ± q*√d, a ± b*i).
struct EigenRoot {
  enum class Kind {
    kRational,            // value
    kQuadratic,           // the pair p ± q*√d, q > 0, d square-free (< 0: complex)
    kApproximateReal,     // ≈ re
    kApproximateComplex,  // the pair ≈ re ± im*i, im > 0
  };
  Kind kind;
  int multiplicity;
  Rational value;
  QuadraticSurd pair;  // its "+" root; the other is its conjugate
  Rational re;         // the approximate ones
  Rational im;
  // The square-free factor (kRational), the quadratic (kQuadratic) or the
  // factor without rational roots or a split (approximate) it is a root of.
  Polynomial factor;

  bool IsReal() const {
    return kind == Kind::kRational || kind == Kind::kApproximateReal ||
           (kind == Kind::kQuadratic && pair.D() > 0);
  }
  // The number of roots this stands for, without multiplicity: 1 or 2.
  int Count() const { return kind == Kind::kRational || kind == Kind::kApproximateReal ? 1 : 2; }
};

// The text of a root as a listing writes it, for `which` of a pair 0 ("+"),
// 1 ("-") or -1 (both, "±"):
//   rational 2, -1/3; quadratic "1 ± √2*i", "(1 ± √5)/2", "±√3/2",
//   "-1 + 2*√2"; approximate "≈ 1,32472", "≈ -0,5 ± 1,2*i".
std::string RootText(const EigenRoot& root, int which, char separator);

// A number to 6 significant digits (rounded half up), trailing zeros
// dropped, with the given separator, in fixed notation from 1E-4 to below
// 1E15 as FormatNumber writes: "1,32472", "-0,000123457", "1,5E20".
std::string SixDigits(const Rational& value, char separator);

// What each square-free factor gave, in the order of the decomposition.
struct FactorRoots {
  Polynomial factor;
  int multiplicity;
  std::vector<HornerScheme> horner;    // one per rational root, in turn
  Polynomial rest;                     // after the rational roots
  std::vector<Polynomial> quadratics;  // solved by the discriminant: rest, or its split
  bool approximated = false;           // rest is of degree 3 or more and did not split
};

struct Roots {
  Rational leading;
  std::vector<FactorRoots> factors;
  // Rational roots ascending, then the quadratic pairs, then the
  // approximate roots.
  std::vector<EigenRoot> roots;
};
// Throws std::domain_error for the zero polynomial.
Roots FindRoots(const Polynomial& p);

}  // namespace core
