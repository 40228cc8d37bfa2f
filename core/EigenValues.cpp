#include "EigenValues.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>
#include <utility>

#include "RunLimits.h"

namespace core {
namespace {

using Integer = QuadraticSurd::Integer;

// A polynomial times a positive number, so that its sign is the same
// everywhere: integer coefficients without a common factor, ascending.
// Its sign at a fraction is found in integers alone.
using IntegerCoefficients = std::vector<Integer>;

IntegerCoefficients Primitive(const Polynomial& p) {
  Integer multiple = 1, content = 0;
  for (const Rational& c : p.Coefficients()) multiple = boost::multiprecision::lcm(multiple, denominator(c));
  IntegerCoefficients out;
  for (const Rational& c : p.Coefficients()) {
    out.push_back(numerator(c) * (multiple / denominator(c)));
    content = boost::multiprecision::gcd(content, abs(out.back()));
  }
  if (content > 1)
    for (Integer& c : out) c /= content;
  return out;
}

// The sign of p(u/v) (v > 0): that of the sum of c(k)*u^k*v^(n-k), by
// Horner's scheme in that form.
int SignAt(const IntegerCoefficients& c, const Rational& x) {
  if (c.empty()) return 0;
  const Integer u = numerator(x), v = denominator(x);
  Integer sum = c.back(), power = 1;
  for (std::size_t k = c.size() - 1; k-- > 0;) {
    power *= v;
    sum = sum * u + c[k] * power;
  }
  return sum > 0 ? 1 : sum < 0 ? -1 : 0;
}

// p0 = p, p1 = p', p(k+1) = -(p(k-1) mod p(k)), to the last non-zero one.
class Sturm {
 public:
  explicit Sturm(const Polynomial& p) {
    std::vector<Polynomial> s{p, p.Derivative()};
    while (!s.back().IsZero()) s.push_back(-Divide(s[s.size() - 2], s.back()).remainder);
    s.pop_back();
    for (const Polynomial& q : s) chain_.push_back(Primitive(q));
  }
  // The number of distinct real roots in (a, b].
  int Count(const Rational& a, const Rational& b) const { return Changes(a) - Changes(b); }

 private:
  int Changes(const Rational& x) const {
    int changes = 0, last = 0;
    for (const IntegerCoefficients& q : chain_) {
      const int sign = SignAt(q, x);
      if (sign == 0) continue;
      if (last != 0 && sign != last) ++changes;
      last = sign;
    }
    return changes;
  }
  std::vector<IntegerCoefficients> chain_;
};

Rational PowerOfTwo(int e) {
  const Integer power = Integer(1) << std::abs(e);
  return e >= 0 ? Rational(power) : Rational(1, power);
}

// An e with |x| < 2^e, x not 0.
int Log2Above(const Rational& x) {
  return static_cast<int>(boost::multiprecision::msb(abs(numerator(x)))) + 1 -
         static_cast<int>(boost::multiprecision::msb(denominator(x)));
}

// A power of two above the magnitude of every root, by Fujiwara's bound
// 2*max |a(n-k)/a(n)|^(1/k): a root's size, not its coefficients' size,
// so that huge entries cost no needless halvings. A power of two, so that
// every point of the bisections is a short binary fraction.
Rational RootBound(const Polynomial& p) {
  const int n = p.Degree();
  int most = 0;
  bool any = false;
  for (int k = 1; k <= n; ++k) {
    const Rational a = p.Coefficient(n - k);
    if (a == 0) continue;
    const int l = Log2Above(a / p.Leading());
    const int e = l >= 0 ? (l + k - 1) / k : -(-l / k);
    most = any ? std::max(most, e) : e;
    any = true;
  }
  return PowerOfTwo(most + 1);
}

struct Interval {
  Rational a, b;  // (a, b]
};

// Intervals (a, b], ascending, each holding one real root of a square-free p.
std::vector<Interval> IsolateRealRoots(const Polynomial& p, const Sturm& sturm) {
  std::vector<Interval> done;
  const Rational bound = RootBound(p);
  std::vector<Interval> todo{{-bound, bound}};
  while (!todo.empty()) {
    CheckRun();
    const Interval i = todo.back();
    todo.pop_back();
    const int count = sturm.Count(i.a, i.b);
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

// The sign of p(m/2^shift), in the homogeneous form of SignAt.
int SignAtBinary(const IntegerCoefficients& c, const Integer& m, unsigned shift) {
  if (c.empty()) return 0;
  Integer sum = c.back();
  unsigned power = 0;
  for (std::size_t k = c.size() - 1; k-- > 0;) {
    power += shift;
    sum = sum * m + (c[k] << power);  // a shift of the magnitude, the sign kept
  }
  return sum > 0 ? 1 : sum < 0 ? -1 : 0;
}

// An interval (a, b] with one simple root of p, its ends binary fractions
// lo/2^shift and hi/2^shift (as the bisections from a power of two make
// them), and the sign of p just right of a, which halving keeps. In
// integers: halving a long interval reduces no fraction.
class Bracket {
 public:
  Bracket(const IntegerCoefficients& p, const Polynomial& derivative, const Interval& i) : p_(p) {
    const Integer da = denominator(i.a), db = denominator(i.b);
    shift_ = static_cast<decltype(shift_)>(
        std::max(boost::multiprecision::msb(da), boost::multiprecision::msb(db)));
    const Integer one = Integer(1) << shift_;
    lo_ = numerator(i.a) * (one / da);
    hi_ = numerator(i.b) * (one / db);
    leftSign_ = SignAtBinary(p, lo_, shift_);
    // a is a neighbouring root: p rises or falls from it as its derivative says.
    if (leftSign_ == 0) leftSign_ = SignAt(Primitive(derivative), i.a);
  }
  Rational A() const { return Rational(lo_, Integer(1) << shift_); }
  Rational B() const { return Rational(hi_, Integer(1) << shift_); }
  bool RootAtB() const { return SignAtBinary(p_, hi_, shift_) == 0; }
  // b - a < 1/inverse, known from the lengths alone (a little later than
  // it is so, never before).
  bool NarrowerThan(const Integer& inverse) const {
    return boost::multiprecision::msb(hi_ - lo_) + boost::multiprecision::msb(inverse) + 2 <= shift_;
  }
  // Keeps the half with the root; true where the middle is the root
  // (then both ends are it).
  bool Halve() {
    CheckRun();
    const Integer middle = lo_ + hi_;  // over 2^(shift + 1)
    lo_ *= 2;
    hi_ *= 2;
    ++shift_;
    const int sign = SignAtBinary(p_, middle, shift_);
    if (sign == 0) {
      lo_ = hi_ = middle;
      return true;
    }
    if (sign != leftSign_)
      hi_ = middle;
    else
      lo_ = middle;
    return false;
  }

 private:
  const IntegerCoefficients& p_;
  Integer lo_, hi_;
  unsigned shift_;
  int leftSign_;
};

// The fraction with the least denominator in the open interval (a, b),
// a < b: the continued fraction that a and b share, plus one step; in
// integers, so that long endpoints cost no reduction at every step.
Rational Simplest(const Rational& a, const Rational& b) {
  if (a < 0 && b > 0) return 0;
  if (b <= 0) return -Simplest(-b, -a);
  // 0 <= a < b: (an/ad, bn/bd), the partial quotients so far in `terms`.
  Integer an = numerator(a), ad = denominator(a), bn = numerator(b), bd = denominator(b);
  std::vector<Integer> terms;
  for (;;) {
    const Integer w = an / ad;
    if ((w + 1) * bd < bn) {
      terms.push_back(w + 1);
      break;
    }
    if (an == w * ad) {
      // (w, b) with b <= w + 1: w + 1/k with the least k for which 1/k < b - w.
      terms.push_back(w);
      terms.push_back(bd / (bn - w * bd) + 1);
      break;
    }
    // w < a < b <= w + 1: on with (1/(b - w), 1/(a - w)).
    terms.push_back(w);
    Integer nextAn = bd, nextAd = bn - w * bd, nextBn = ad, nextBd = an - w * ad;
    an = std::move(nextAn);
    ad = std::move(nextAd);
    bn = std::move(nextBn);
    bd = std::move(nextBd);
  }
  // The continued fraction's value by its convergents.
  Integer h = 1, hBefore = 0, k = 0, kBefore = 1;
  for (const Integer& t : terms) {
    Integer nextH = t * h + hBefore, nextK = t * k + kBefore;
    hBefore = std::move(h);
    kBefore = std::move(k);
    h = std::move(nextH);
    k = std::move(nextK);
  }
  return Rational(h, k);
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
// rational root, so no halving meets it.
Rational Refine(const Polynomial& p, const Interval& i) {
  const IntegerCoefficients integers = Primitive(p);
  Bracket x(integers, p.Derivative(), i);
  const Rational tolerance(1, 1000000000000LL);
  while (!(x.A() >= 0 || x.B() <= 0) ||
         x.B() - x.A() > tolerance * std::min<Rational>(abs(x.A()), abs(x.B())))
    if (x.Halve()) break;
  return (x.A() + x.B()) / 2;
}

// The roots w of p(scale*w) by the Durand–Kerner iteration: with the
// root bound for scale every one is inside the unit circle, so that no
// size of the entries takes the doubles out of their range.
std::vector<std::complex<double>> DurandKerner(const Polynomial& p, const Rational& scale) {
  const int n = p.Degree();
  std::vector<std::complex<double>> c;
  Rational scalePower = 1;  // scale^(k - n), from k = n down
  std::vector<Rational> scaled(static_cast<std::size_t>(n) + 1);
  for (int k = n; k >= 0; --k, scalePower /= scale)
    scaled[static_cast<std::size_t>(k)] = p.Coefficient(k) / p.Leading() * scalePower;
  for (const Rational& a : scaled) c.emplace_back(NearestDouble(a), 0.0);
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
    if (iteration % 64 == 0) CheckRun();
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

Rational Exactly(double x) { return std::isfinite(x) ? Rational(x) : Rational(0); }

void Approximate(const Polynomial& p, int multiplicity, std::vector<EigenRoot>& roots) {
  const Sturm sturm(p);
  const std::vector<Interval> real = IsolateRealRoots(p, sturm);
  for (const Interval& i : real)
    roots.push_back({EigenRoot::Kind::kApproximateReal, multiplicity, 0, {}, Refine(p, i), 0, p});
  // The complex ones: the roots of the iteration farthest from the real
  // line, as many as Sturm's count leaves, paired as conjugates by their
  // real parts.
  const Rational scale = RootBound(p);
  std::vector<std::complex<double>> z = DurandKerner(p, scale);
  std::sort(z.begin(), z.end(), [](auto x, auto y) { return std::abs(x.imag()) > std::abs(y.imag()); });
  z.resize(static_cast<std::size_t>(p.Degree()) - real.size());
  std::sort(z.begin(), z.end(), [](auto x, auto y) {
    return x.real() < y.real() || (x.real() == y.real() && x.imag() < y.imag());
  });
  for (std::size_t k = 0; k + 1 < z.size(); k += 2) {
    const Rational re = Exactly((z[k].real() + z[k + 1].real()) / 2) * scale;
    const Rational im = Exactly((std::abs(z[k].imag()) + std::abs(z[k + 1].imag())) / 2) * scale;
    roots.push_back({EigenRoot::Kind::kApproximateComplex, multiplicity, 0, {}, re, im, p});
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

std::vector<Rational> RationalRoots(const Polynomial& squareFree) {
  std::vector<Rational> roots;
  if (squareFree.Degree() < 1) return roots;
  const IntegerCoefficients p = Primitive(squareFree);
  // Two fractions whose denominators divide the leading coefficient L lie
  // at least 1/L^2 apart; a rational root's denominator divides L.
  const Integer leading = abs(p.back());
  const Integer inverseGap = leading * leading;
  const Polynomial derivative = squareFree.Derivative();
  for (const Interval& i : IsolateRealRoots(squareFree, Sturm(squareFree))) {
    Bracket x(p, derivative, i);
    // The simplest fraction is tried at the end, where it is the only
    // candidate, and on the way after 1, 2, 4, 8, … halvings, so that a
    // root with a short denominator (an integer, most often) is found
    // early without a continued fraction computed at every step.
    for (int step = 0;; ++step) {
      // A step evaluates p at a fraction whose denominator doubles each
      // time: with long coefficients the halvings run for minutes, each a
      // few milliseconds, and a stop must not wait for them.
      CheckRun();
      if (x.RootAtB()) {
        roots.push_back(x.B());
        break;
      }
      const bool last = x.NarrowerThan(inverseGap);
      if (last || (step & (step - 1)) == 0) {
        const Rational simplest = Simplest(x.A(), x.B());
        if (SignAt(p, simplest) == 0) {
          roots.push_back(simplest);
          break;
        }
      }
      if (last) break;
      if (x.Halve()) {
        roots.push_back(x.B());
        break;
      }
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

std::string SixDigits(const Rational& value, char separator) {
  if (value == 0) return "0";
  const auto tenTo = [](int e) {
    const Integer power = boost::multiprecision::pow(Integer(10), static_cast<unsigned>(std::abs(e)));
    return e >= 0 ? Rational(power) : Rational(1, power);
  };
  const Rational x = abs(value);
  // 10^e <= x < 10^(e+1), from the lengths of the numerator and denominator.
  int e = static_cast<int>(ExactText(Rational(numerator(x))).size()) -
          static_cast<int>(ExactText(Rational(denominator(x))).size());
  if (x < tenTo(e)) --e;
  // The six digits, rounded half up.
  const Rational scaled = x * tenTo(5 - e) + Rational(1, 2);
  Integer six = numerator(scaled) / denominator(scaled);
  if (six >= 1000000) {
    six /= 10;
    ++e;
  }
  std::string digits = ExactText(Rational(six));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  // Fixed notation for 1E-4 <= x < 1E15, as FormatNumber writes a number.
  if (e < -4 || e > 14) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += separator + digits.substr(1);
    return out + "E" + std::to_string(e);
  }
  if (e < 0) return out + "0" + separator + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
  const std::size_t whole = static_cast<std::size_t>(e) + 1;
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
