#include "EigenValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <stdexcept>
#include <utility>

namespace core {
namespace {

using Integer = QuadraticSurd::Integer;

// p0 = p, p1 = p', p(k+1) = -(p(k-1) mod p(k)), to the last non-zero one.
std::vector<Polynomial> SturmSequence(const Polynomial& p) {
  std::vector<Polynomial> s{p, p.Derivative()};
  while (!s.back().IsZero()) s.push_back(-Divide(s[s.size() - 2], s.back()).remainder);
  s.pop_back();
  return s;
}

int SignChanges(const std::vector<Polynomial>& sturm, const Rational& x) {
  int changes = 0, last = 0;
  for (const Polynomial& q : sturm) {
    const Rational v = q(x);
    const int sign = v > 0 ? 1 : v < 0 ? -1 : 0;
    if (sign == 0) continue;
    if (last != 0 && sign != last) ++changes;
    last = sign;
  }
  return changes;
}

// Every real root lies in (-B, B) for Cauchy's bound B = 1 + max|a(k)/a(n)|.
Rational RootBound(const Polynomial& p) {
  Rational most = 0;
  for (int k = 0; k < p.Degree(); ++k) most = std::max<Rational>(most, abs(p.Coefficient(k) / p.Leading()));
  return most + 1;
}

struct Interval {
  Rational a, b;  // (a, b]
};

// Intervals (a, b], ascending, each holding one real root of a square-free p.
std::vector<Interval> IsolateRealRoots(const Polynomial& p, const std::vector<Polynomial>& sturm) {
  std::vector<Interval> done;
  const Rational bound = RootBound(p);
  std::vector<Interval> todo{{-bound, bound}};
  while (!todo.empty()) {
    const Interval i = todo.back();
    todo.pop_back();
    const int count = SignChanges(sturm, i.a) - SignChanges(sturm, i.b);
    if (count == 0) continue;
    if (count == 1) {
      done.push_back(i);
      continue;
    }
    const Rational middle = (i.a + i.b) / 2;
    todo.push_back({i.a, middle});
    todo.push_back({middle, i.b});
  }
  std::sort(done.begin(), done.end(), [](const Interval& x, const Interval& y) { return x.a < y.a; });
  return done;
}

// The fraction with the least denominator in the open interval (a, b),
// a < b: the one the continued fractions of a and b share, plus one step.
Rational Simplest(const Rational& a, const Rational& b) {
  if (a < 0 && b > 0) return 0;
  if (b <= 0) return -Simplest(-b, -a);
  // 0 <= a < b
  const Integer whole = numerator(a) / denominator(a);  // floor, for a >= 0
  if (Rational(whole + 1) < b) return Rational(whole + 1);
  const Rational w(whole);
  if (a == w) {
    // (w, b) with b <= w + 1: w + 1/k with the least k for which 1/k < b - w.
    const Rational inverse = 1 / (b - w);
    const Integer k = numerator(inverse) / denominator(inverse) + 1;
    return w + Rational(1, k);
  }
  return w + 1 / Simplest(1 / (b - w), 1 / (a - w));
}

// The polynomial times the least common multiple of its denominators.
Polynomial IntegerMultiple(const Polynomial& p) {
  Integer multiple = 1;
  for (const Rational& c : p.Coefficients()) multiple = boost::multiprecision::lcm(multiple, denominator(c));
  return p * Rational(multiple);
}

bool IsSquare(const Rational& x, Rational* root) {
  if (x < 0) return false;
  const Integer n = boost::multiprecision::sqrt(numerator(x));
  const Integer d = boost::multiprecision::sqrt(denominator(x));
  if (n * n != numerator(x) || d * d != denominator(x)) return false;
  *root = Rational(n, d);
  return true;
}

// The roots of x^2 + b*x + c without rational ones: -b/2 ± (s/(2M))*√d,
// where the discriminant is N/M and N*M = s^2*d.
QuadraticSurd QuadraticPair(const Polynomial& monic) {
  const Rational b = monic.Coefficient(1), c = monic.Coefficient(0);
  const Rational discriminant = b * b - 4 * c;
  const SquareSplit split = SplitSquare(numerator(discriminant) * denominator(discriminant));
  return {-b / 2, Rational(split.s, 2 * denominator(discriminant)), split.d};
}

// The root of p in (a, b] to about 12 significant digits. p has no
// rational root, so it is 0 at no end: its sign tells the halves apart.
double Refine(const Polynomial& p, Rational a, Rational b) {
  const Rational tolerance(1, 1000000000000LL);
  const bool negativeAtA = p(a) < 0;
  while (!(a >= 0 || b <= 0) || b - a > tolerance * std::min<Rational>(abs(a), abs(b))) {
    const Rational middle = (a + b) / 2;
    if ((p(middle) < 0) != negativeAtA)
      b = middle;
    else
      a = middle;
  }
  return NearestDouble((a + b) / 2);
}

// The complex roots of p by the Durand–Kerner iteration.
std::vector<std::complex<double>> DurandKerner(const Polynomial& p) {
  const int n = p.Degree();
  std::vector<std::complex<double>> c;
  for (int k = 0; k <= n; ++k) c.emplace_back(NearestDouble(p.Coefficient(k) / p.Leading()), 0.0);
  const auto value = [&](std::complex<double> x) {
    std::complex<double> v = 0;
    for (int k = n; k >= 0; --k) v = v * x + c[static_cast<std::size_t>(k)];
    return v;
  };
  std::vector<std::complex<double>> z;
  const std::complex<double> seed(0.4, 0.9);
  std::complex<double> power = 1;
  for (int k = 0; k < n; ++k) z.push_back(power *= seed);
  for (int iteration = 0; iteration < 2000; ++iteration) {
    double change = 0;
    for (int i = 0; i < n; ++i) {
      std::complex<double> denominator = 1;
      for (int j = 0; j < n; ++j)
        if (j != i) denominator *= z[static_cast<std::size_t>(i)] - z[static_cast<std::size_t>(j)];
      const std::complex<double> step = value(z[static_cast<std::size_t>(i)]) / denominator;
      z[static_cast<std::size_t>(i)] -= step;
      change = std::max(change, std::abs(step) / std::max(1.0, std::abs(z[static_cast<std::size_t>(i)])));
    }
    if (change < 1e-15) break;
  }
  return z;
}

void Approximate(const Polynomial& p, int multiplicity, std::vector<EigenRoot>& roots) {
  const std::vector<Polynomial> sturm = SturmSequence(p);
  const std::vector<Interval> real = IsolateRealRoots(p, sturm);
  for (const Interval& i : real) {
    EigenRoot r{EigenRoot::Kind::kApproximateReal, multiplicity, 0, {}, Refine(p, i.a, i.b), 0, p};
    roots.push_back(std::move(r));
  }
  // The complex ones: the roots of the iteration farthest from the real
  // line, as many as Sturm's count leaves, paired as conjugates by their
  // real parts.
  std::vector<std::complex<double>> z = DurandKerner(p);
  std::sort(z.begin(), z.end(), [](auto x, auto y) { return std::abs(x.imag()) > std::abs(y.imag()); });
  z.resize(static_cast<std::size_t>(p.Degree()) - real.size());
  std::sort(z.begin(), z.end(), [](auto x, auto y) {
    return x.real() < y.real() || (x.real() == y.real() && x.imag() < y.imag());
  });
  for (std::size_t k = 0; k + 1 < z.size(); k += 2) {
    EigenRoot r{EigenRoot::Kind::kApproximateComplex,
                multiplicity,
                0,
                {},
                (z[k].real() + z[k + 1].real()) / 2,
                (std::abs(z[k].imag()) + std::abs(z[k + 1].imag())) / 2,
                p};
    roots.push_back(std::move(r));
  }
}

}  // namespace

std::vector<SquareFreeFactor> SquareFreeDecomposition(const Polynomial& p) {
  std::vector<SquareFreeFactor> factors;
  const Polynomial f = p.Monic();
  if (f.Degree() < 1) return factors;
  const Polynomial derivative = f.Derivative();
  const Polynomial common = Gcd(f, derivative);
  Polynomial b = ExactQuotient(f, common);
  Polynomial d = ExactQuotient(derivative, common) - b.Derivative();
  for (int multiplicity = 1; b.Degree() > 0; ++multiplicity) {
    const Polynomial a = Gcd(b, d);
    if (a.Degree() > 0) factors.push_back({a, multiplicity});
    b = ExactQuotient(b, a);
    d = ExactQuotient(d, a) - b.Derivative();
  }
  return factors;
}

Polynomial HornerScheme::Quotient() const {
  std::vector<Rational> ascending(row.rbegin() + 1, row.rend());
  return Polynomial::FromCoefficients(std::move(ascending));
}

HornerScheme Horner(const Polynomial& p, const Rational& root) {
  HornerScheme h{root, {p.Coefficients().rbegin(), p.Coefficients().rend()}, {}};
  Rational b = 0;
  for (const Rational& a : h.coefficients) h.row.push_back(b = b * root + a);
  return h;
}

int RealRootCount(const Polynomial& squareFree, const Rational& a, const Rational& b) {
  const std::vector<Polynomial> sturm = SturmSequence(squareFree);
  return SignChanges(sturm, a) - SignChanges(sturm, b);
}

std::vector<Rational> RationalRoots(const Polynomial& squareFree) {
  std::vector<Rational> roots;
  if (squareFree.Degree() < 1) return roots;
  const Polynomial p = IntegerMultiple(squareFree);
  // Two fractions whose denominators divide the leading coefficient L lie
  // at least 1/L^2 apart; a rational root's denominator divides L.
  const Integer leading = abs(numerator(p.Leading()));
  const Rational gap(1, leading * leading);
  const std::vector<Polynomial> sturm = SturmSequence(p);
  for (Interval i : IsolateRealRoots(p, sturm)) {
    for (;;) {
      if (p(i.b) == 0) {
        roots.push_back(i.b);
        break;
      }
      const Rational simplest = Simplest(i.a, i.b);
      if (p(simplest) == 0) {
        roots.push_back(simplest);
        break;
      }
      if (i.b - i.a < gap) break;
      const Rational middle = (i.a + i.b) / 2;
      if (SignChanges(sturm, i.a) - SignChanges(sturm, middle) == 1)
        i.b = middle;
      else
        i.a = middle;
    }
  }
  return roots;
}

SquareSplit SplitSquare(const Integer& n) {
  SquareSplit split{1, n < 0 ? -1 : 1};
  Integer rest = abs(n);
  for (unsigned k = 2; k <= 100000 && Integer(k) * k <= rest; ++k) {
    int times = 0;
    while (rest % k == 0) {
      rest /= k;
      ++times;
    }
    for (int t = 0; t + 1 < times; t += 2) split.s *= k;
    if (times % 2 == 1) split.d *= k;
  }
  const Integer root = boost::multiprecision::sqrt(rest);
  if (root * root == rest)
    split.s *= root;
  else
    split.d *= rest;
  return split;
}

std::vector<Polynomial> SplitQuartic(const Polynomial& p) {
  // (x^2 + p1*x + q1)(x^2 + p2*x + q2) = x^4 + a*x^3 + b*x^2 + c*x + d
  // makes θ = q1 + q2 a root of the resolvent cubic
  // z^3 - b*z^2 + (a*c - 4*d)*z - (a^2*d - 4*b*d + c^2); then q1, q2
  // are the roots of t^2 - θ*t + d and p1, p2 those of t^2 - a*t + (b - θ).
  const Rational a = p.Coefficient(3), b = p.Coefficient(2), c = p.Coefficient(1), d = p.Coefficient(0);
  const Polynomial resolvent =
      Polynomial::FromCoefficients({-(a * a * d - 4 * b * d + c * c), a * c - 4 * d, -b, 1});
  for (const SquareFreeFactor& f : SquareFreeDecomposition(resolvent)) {
    for (const Rational& theta : RationalRoots(f.factor)) {
      Rational rootQ, rootP;
      if (!IsSquare(theta * theta - 4 * d, &rootQ) || !IsSquare(a * a - 4 * (b - theta), &rootP)) continue;
      const Rational q1 = (theta + rootQ) / 2, q2 = (theta - rootQ) / 2;
      const Rational p1 = (a + rootP) / 2, p2 = (a - rootP) / 2;
      for (bool swap : {false, true}) {
        const Polynomial first = Polynomial::FromCoefficients({swap ? q2 : q1, p1, 1});
        const Polynomial second = Polynomial::FromCoefficients({swap ? q1 : q2, p2, 1});
        if (first * second == p) return {first, second};
      }
    }
  }
  return {};
}

Roots FindRoots(const Polynomial& p) {
  if (p.IsZero()) throw std::domain_error("the roots of the zero polynomial");
  Roots result{p.Leading(), {}, {}};
  std::vector<EigenRoot> rational, quadratic, approximate;
  for (const SquareFreeFactor& f : SquareFreeDecomposition(p)) {
    FactorRoots fr{f.factor, f.multiplicity, {}, f.factor, {}, false};
    for (const Rational& r : RationalRoots(f.factor)) {
      fr.horner.push_back(Horner(fr.rest, r));
      fr.rest = fr.horner.back().Quotient();
      rational.push_back({EigenRoot::Kind::kRational, f.multiplicity, r, {}, 0, 0, f.factor});
    }
    if (fr.rest.Degree() == 2) {
      fr.quadratics = {fr.rest};
    } else if (fr.rest.Degree() == 4) {
      fr.quadratics = SplitQuartic(fr.rest);
    }
    fr.approximated = fr.rest.Degree() >= 3 && fr.quadratics.empty();
    for (const Polynomial& q : fr.quadratics)
      quadratic.push_back({EigenRoot::Kind::kQuadratic, f.multiplicity, 0, QuadraticPair(q), 0, 0, q});
    if (fr.approximated) Approximate(fr.rest, f.multiplicity, approximate);
    result.factors.push_back(std::move(fr));
  }
  std::stable_sort(rational.begin(), rational.end(),
                   [](const EigenRoot& x, const EigenRoot& y) { return x.value < y.value; });
  for (auto* group : {&rational, &quadratic, &approximate})
    result.roots.insert(result.roots.end(), group->begin(), group->end());
  return result;
}

std::string SixDigits(double value, char separator) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 5).ptr;
  // "-d.ddddde+XX"
  std::string text(buffer, end);
  const std::size_t e = text.find('e');
  const bool negative = text[0] == '-';
  std::string digits;
  for (std::size_t k = negative ? 1 : 0; k < e; ++k)
    if (text[k] != '.') digits += text[k];
  int exponent = std::stoi(text.substr(e + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";
  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent > 14) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += separator + digits.substr(1);
    return out + "E" + std::to_string(exponent);
  }
  if (exponent < 0)
    return out + "0" + separator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + separator + digits.substr(whole);
}

std::string RootText(const EigenRoot& root, int which, char separator) {
  switch (root.kind) {
    case EigenRoot::Kind::kRational:
      return ExactText(root.value);
    case EigenRoot::Kind::kApproximateReal:
      return "≈ " + SixDigits(root.re, separator);
    case EigenRoot::Kind::kApproximateComplex: {
      const std::string sign = which < 0 ? " ± " : which == 0 ? " + " : " - ";
      return "≈ " + SixDigits(root.re, separator) + sign + SixDigits(root.im, separator) + "*i";
    }
    case EigenRoot::Kind::kQuadratic:
      break;
  }
  // (a ± b*√d)/c over the least common denominator c of p and q.
  const QuadraticSurd& x = root.pair;
  const Integer c = boost::multiprecision::lcm(denominator(x.P()), denominator(x.Q()));
  const Rational a = x.P() * Rational(c), b = x.Q() * Rational(c);
  const std::string term = RootTermText(b, x.D());
  const std::string sign = which < 0 ? "±" : which == 0 ? "+" : "-";
  std::string text;
  if (a == 0)
    text = (sign == "+" ? "" : sign) + term;
  else
    text = ExactText(a) + " " + sign + " " + term;
  if (c == 1) return text;
  const std::string over = "/" + ExactText(Rational(c));
  return a == 0 ? text + over : "(" + text + ")" + over;
}

}  // namespace core
