#include "StepCheck.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RunLimits.h"
#include "Solution.h"

namespace core {
namespace {

using boost::multiprecision::cpp_int;
using Residue = std::uint64_t;
__extension__ using Wide = unsigned __int128;

// ---------------------------------------------------------------------------
// Residues modulo a prime of 61 to 62 bits. The search for the steps that
// come nearest to B weighs thousands of factors; in exact fractions of a
// thousand digits each of them would cost milliseconds of GCDs. Every step
// found here is worked out again in exact fractions before anything is
// said of it, so that a residue decides only which steps are looked at:
// two different fractions have one residue for a handful of primes among
// the 2^61 candidates, and a prime that divides a denominator is passed
// over for the next.

class Field {
 public:
  explicit Field(Residue p) : p_(p) {}
  Residue Prime() const { return p_; }
  Residue Mul(Residue a, Residue b) const { return static_cast<Residue>(static_cast<Wide>(a) * b % p_); }
  Residue Add(Residue a, Residue b) const { return a >= p_ - b ? a - (p_ - b) : a + b; }
  Residue Sub(Residue a, Residue b) const { return a >= b ? a - b : a + (p_ - b); }
  Residue Pow(Residue a, Residue e) const {
    Residue r = 1;
    for (; e; e >>= 1, a = Mul(a, a))
      if (e & 1) r = Mul(r, a);
    return r;
  }
  Residue Inv(Residue a) const { return Pow(a, p_ - 2); }
  Residue Of(const cpp_int& n) const {
    cpp_int r = n % p_;
    if (r < 0) r += p_;
    return r.convert_to<Residue>();
  }

 private:
  Residue p_;
};

// Miller-Rabin with the first twelve primes as bases: exact below 3.3e24.
bool IsPrime(Residue n) {
  if (n < 2) return false;
  for (Residue q : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u, 37u})
    if (n % q == 0) return n == q;
  const Field f(n);
  Residue d = n - 1;
  int s = 0;
  for (; d % 2 == 0; d /= 2) ++s;
  for (Residue a : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u, 37u}) {
    Residue x = f.Pow(a, d);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int i = 1; i < s && composite; ++i) {
      x = f.Mul(x, x);
      composite = x != n - 1;
    }
    if (composite) return false;
  }
  return true;
}

// The first prime below 2^61 that divides none of the denominators.
Field FieldFor(const ExactMatrix& a, const ExactMatrix& b) {
  for (Residue p = (Residue{1} << 61) - 1;; p -= 2) {
    if (!IsPrime(p)) continue;
    const Field f(p);
    bool fits = true;
    for (const ExactMatrix* m : {&a, &b})
      for (int r = 1; r <= m->Rows() && fits; ++r)
        for (int c = 1; c <= m->Columns() && fits; ++c) fits = f.Of(denominator((*m)(r, c))) != 0;
    if (fits) return f;
  }
}

std::vector<Residue> ResiduesOf(const Field& f, const ExactMatrix& m) {
  std::vector<Residue> out;
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= m.Columns(); ++c)
      out.push_back(f.Mul(f.Of(numerator(m(r, c))), f.Inv(f.Of(denominator(m(r, c))))));
  return out;
}

// The rank of a matrix of residues: a lower bound of the exact rank, and
// equal to it but for a vanishing few primes.
int RankOf(const Field& f, std::vector<Residue> m, int rows, int columns) {
  int rank = 0;
  const auto at = [&](int r, int c) -> Residue& { return m[static_cast<std::size_t>(r * columns + c)]; };
  for (int c = 0; c < columns && rank < rows; ++c) {
    int pivot = rank;
    while (pivot < rows && at(pivot, c) == 0) ++pivot;
    if (pivot == rows) continue;
    for (int k = 0; k < columns; ++k) std::swap(at(pivot, k), at(rank, k));
    const Residue inverse = f.Inv(at(rank, c));
    for (int r = rank + 1; r < rows; ++r) {
      const Residue factor = f.Mul(at(r, c), inverse);
      for (int k = c; k < columns; ++k) at(r, k) = f.Sub(at(r, k), f.Mul(factor, at(rank, k)));
    }
    ++rank;
  }
  return rank;
}

// How simple the fraction a residue stands for is: |n| + d for the n/d
// (d > 0) with both below 2^30 that has it, found by Euclid's algorithm as
// a rational reconstruction; kNoSmallFraction where there is none, as for
// factors of a thousand digits. An integer has d = 1.
constexpr std::uint64_t kNoSmallFraction = std::uint64_t{1} << 62;
constexpr Residue kSmall = Residue{1} << 30;

std::pair<std::uint64_t, bool> Height(const Field& f, Residue r) {
  __extension__ using Signed = __int128;
  Residue r0 = f.Prime(), r1 = r;
  Signed t0 = 0, t1 = 1;
  while (r1 >= kSmall) {
    const Residue q = r0 / r1;
    std::tie(r0, r1) = std::pair(r1, r0 - q * r1);
    std::tie(t0, t1) = std::pair(t1, t0 - static_cast<Signed>(q) * t1);
  }
  const Signed d = t1 < 0 ? -t1 : t1;
  if (d == 0 || d >= static_cast<Signed>(kSmall)) return {kNoSmallFraction, false};
  return {r1 + static_cast<std::uint64_t>(d), d == 1};
}

// ---------------------------------------------------------------------------
// Each row of B is weighed as a*At + k*Au of A's rows as they stood: a copy
// (a = 1, k = 0), a scaling (k = 0), an addition (a = 1) or both (a and k
// free). A fit holds the factors that match most entries of the row, the
// columns they were read from (so that the exact factors can be worked out
// from the same entries) and the entries the fit misses.
//
// Where B differs from several fits in as many entries, the one a teacher
// would take for the student's is kept: first the one that gives B's new
// zeros (an entry 0 in B where A's row has none there: the elimination the
// student was doing), then the one that adds a row above the changed one
// (forward elimination's order), then the one of the simpler factors (the
// fewest factors, then the fewest digits).

enum class Form { kCopy, kScale, kAdd, kBoth };

struct RowFit {
  Form form = Form::kCopy;
  int own = 0;    // t: A's row that B's row is a multiple of
  int other = 0;  // u: A's row added, 0 for none
  int misses = 0;
  int zeros = 0;             // B's new zeros in the row that the fit does not give
  std::uint64_t height = 0;  // the number of factors, then their sizes: Simplicity's
  Residue a = 1, k = 0;
  int c1 = 0, c2 = 0;  // the columns the factors were read from
};

// Whether row i of the result reads a row below it: against the order of
// forward elimination.
bool Backward(const RowFit& fit, int i) { return fit.other > i; }

// The order in which fits of one row of B are preferred, the first the best.
std::tuple<int, int, bool, std::uint64_t> FitKey(const RowFit& fit, int i) {
  return {fit.misses, fit.zeros, Backward(fit, i), fit.height};
}

class Fits {
 public:
  Fits(const ExactMatrix& a, const ExactMatrix& b)
      : field_(FieldFor(a, b)),
        a_(ResiduesOf(field_, a)),
        b_(ResiduesOf(field_, b)),
        rowsA_(a.Rows()),
        rowsB_(b.Rows()),
        columns_(a.Columns()),
        side_(static_cast<std::size_t>(rowsA_) + 1),
        memo_(static_cast<std::size_t>(rowsB_ + 1) * side_ * side_ * 3) {}

  const Field& Residues() const { return field_; }
  int RankA() const { return RankOf(field_, a_, rowsA_, columns_); }
  int RankB() const { return RankOf(field_, b_, rowsB_, columns_); }
  // Whether B's row i with A's rows has residues of rank above `rankA`, A's
  // exact rank: then the row is certainly no combination of A's rows.
  bool Outside(int i, int rankA) const {
    std::vector<Residue> stacked = a_;
    for (int c = 0; c < columns_; ++c) stacked.push_back(B(i, c));
    return RankOf(field_, stacked, rowsA_ + 1, columns_) > rankA;
  }

  // B's row i as A's row t.
  RowFit Copy(int i, int t) const {
    RowFit fit{.form = Form::kCopy, .own = t};
    Weigh(i, t, 0, fit);
    return fit;
  }

  // B's row i as a*At, a != 0 and a != 1.
  const std::optional<RowFit>& Scale(int i, int t) { return Memo(0, i, t, 0); }
  // B's row i as At + k*Au, k != 0.
  const std::optional<RowFit>& Add(int i, int t, int u) { return Memo(1, i, t, u); }
  // B's row i as a*At + k*Au, a != 0 and k != 0, read from two entries and
  // borne out by a third (or by every entry of a row of two).
  const std::optional<RowFit>& Both(int i, int t, int u) { return Memo(2, i, t, u); }

 private:
  Residue A(int r, int c) const { return a_[static_cast<std::size_t>((r - 1) * columns_ + c)]; }
  Residue B(int r, int c) const { return b_[static_cast<std::size_t>((r - 1) * columns_ + c)]; }

  // Whether B's entry (i, c) is a new zero: 0 where A's row i has none.
  bool NewZero(int i, int c) const { return B(i, c) == 0 && i <= rowsA_ && A(i, c) != 0; }

  // The fit's misses, the new zeros it does not give and its height.
  void Weigh(int i, int t, int u, RowFit& fit) const {
    const Field& f = field_;
    fit.misses = fit.zeros = 0;
    for (int c = 0; c < columns_; ++c) {
      Residue v = fit.a == 1 ? A(t, c) : f.Mul(fit.a, A(t, c));
      if (u) v = f.Add(v, f.Mul(fit.k, A(u, c)));
      fit.misses += v != B(i, c);
      fit.zeros += v != 0 && NewZero(i, c);
    }
    fit.height = Simplicity(fit, u);
  }

  // The factor read from each entry in turn, the one that matches most
  // entries kept (on a tie the one FitKey prefers, then the first).
  std::optional<RowFit> Fit(int kind, int i, int t, int u) const {
    CheckRun();
    const Field& f = field_;
    std::optional<RowFit> best;
    const auto consider = [&](RowFit fit) {
      Weigh(i, t, u, fit);
      // One factor: the one that gives more of B's new zeros; two: FitKey's.
      const bool better =
          !best || (kind < 2 ? std::pair(fit.misses, fit.zeros) < std::pair(best->misses, best->zeros)
                             : FitKey(fit, i) < FitKey(*best, i));
      if (better) best = fit;
    };
    if (kind == 0) {
      for (int c = 0; c < columns_; ++c) {
        if (A(t, c) == 0) continue;
        const Residue a = f.Mul(B(i, c), f.Inv(A(t, c)));
        if (a != 0 && a != 1) consider({.form = Form::kScale, .own = t, .a = a, .k = 0, .c1 = c + 1});
      }
    } else if (kind == 1) {
      for (int c = 0; c < columns_; ++c) {
        if (A(u, c) == 0) continue;
        const Residue k = f.Mul(f.Sub(B(i, c), A(t, c)), f.Inv(A(u, c)));
        if (k != 0) consider({.form = Form::kAdd, .own = t, .other = u, .a = 1, .k = k, .c1 = c + 1});
      }
    } else {
      for (int c1 = 0; c1 < columns_; ++c1)
        for (int c2 = c1 + 1; c2 < columns_; ++c2) {
          const Residue det = f.Sub(f.Mul(A(t, c1), A(u, c2)), f.Mul(A(t, c2), A(u, c1)));
          if (det == 0) continue;
          const Residue inverse = f.Inv(det);
          const Residue a = f.Mul(f.Sub(f.Mul(B(i, c1), A(u, c2)), f.Mul(B(i, c2), A(u, c1))), inverse);
          const Residue k = f.Mul(f.Sub(f.Mul(A(t, c1), B(i, c2)), f.Mul(A(t, c2), B(i, c1))), inverse);
          if (a != 0 && k != 0)
            consider({.form = Form::kBoth, .own = t, .other = u, .a = a, .k = k, .c1 = c1 + 1, .c2 = c2 + 1});
        }
      // Two factors match any two entries: a fit is a finding only where
      // a third entry bears it out, or where it reads as an integer
      // elimination (in a row of three, "R2 = 2*R2 - 3*R1" with one slip).
      if (best && best->misses > 0 && columns_ - best->misses < 3 && !Eliminates(*best)) best.reset();
    }
    return best;
  }

  // The number of factors (none for a copy, two for a*At + k*Au), then the
  // sum of their sizes: the smaller the simpler.
  std::uint64_t Simplicity(const RowFit& fit, int u) const {
    const auto size = [this](Residue r) {
      return std::min(Height(field_, r).first, std::uint64_t{2} * kSmall);
    };
    const std::uint64_t factors = (fit.a != 1 ? 1 : 0) + (u ? 1 : 0);
    return (factors << 40) + (fit.a != 1 ? size(fit.a) : 0) + (u ? size(fit.k) : 0);
  }

  // The largest size of an entry of A's row t, Height's.
  std::uint64_t LargestIn(int t) const {
    std::uint64_t largest = 0;
    for (int c = 0; c < columns_; ++c) largest = std::max(largest, Height(field_, A(t, c)).first);
    return largest;
  }

  // Whether a*At + k*Au reads as integer elimination: a a whole number
  // above 1, k a whole number, a no larger than Au's entries and k no
  // larger than At's, as when they are taken from the pivot column.
  bool Eliminates(const RowFit& fit) const {
    const auto [a, integerA] = Height(field_, fit.a);
    const auto [k, integerK] = Height(field_, fit.k);
    return integerA && fit.a < kSmall && fit.a > 1 && integerK && a <= LargestIn(fit.other) &&
           k <= LargestIn(fit.own);
  }

  const std::optional<RowFit>& Memo(int kind, int i, int t, int u) {
    auto& memo = memo_[((static_cast<std::size_t>(i) * side_ + static_cast<std::size_t>(t)) * side_ +
                        static_cast<std::size_t>(u)) *
                           3 +
                       static_cast<std::size_t>(kind)];
    if (!memo) memo = Fit(kind, i, t, u);
    return *memo;
  }

  Field field_;
  std::vector<Residue> a_, b_;
  int rowsA_, rowsB_, columns_;
  std::size_t side_;
  std::vector<std::optional<std::optional<RowFit>>> memo_;
};

// ---------------------------------------------------------------------------
// The steps

// In the order ties are decided.
enum class Kind {
  kSwap,         // R1 <-> R3
  kScale,        // R3 = 1/2*R3
  kAdd,          // R2 = R2 - 3/2*R1
  kCombined,     // R1 <-> R2, R1 = 1/2*R1, R2 = R2 - 3*R1, R3 = R3 + R1: in the order written
  kEliminate,    // R2 = 2*R2 - 3*R1, R3 = 2*R3 - 5*R1: against one pivot row
  kPermutation,  // строки переставлены: 2, 3, 1, R1 = 2*R1
  kTogether,     // R2 = R2 - R1, R3 = R3 - R2 (одновременно, по строкам A)
  kLeftOut,      // вычеркнута строка 3
};

// One step as B = T*A: each row of its result is a*At + k*Au of A's rows
// as they stood, however the step is written.
struct Step {
  Kind kind = Kind::kCombined;
  std::vector<RowFit> rows = {};  // one per row of the result, from 1
  int swapFirst = 0, swapSecond = 0;
  int pivot = 0;
  std::vector<int> leftOut = {};
  int misses = 0;
  int zeros = 0;     // B's new zeros the step does not give
  int backward = 0;  // rows that read a row below them
  std::uint64_t height = 0;
  int count = 0;

  const RowFit& Row(int i) const { return rows[static_cast<std::size_t>(i - 1)]; }
  bool Changes(int i) const { return Row(i).form != Form::kCopy || Row(i).own != i; }
};

int Misses(const Step& s) {
  int misses = 0;
  for (const RowFit& r : s.rows) misses += r.misses;
  return misses;
}

// The step's exact factors, read from the entries its fits were read from.
struct Factors {
  std::vector<Rational> a, k;  // one per row of the result
};

Factors ExactFactors(const ExactMatrix& a, const ExactMatrix& b, const Step& s) {
  Factors out;
  for (std::size_t r = 0; r < s.rows.size(); ++r) {
    const RowFit& f = s.rows[r];
    const int i = static_cast<int>(r) + 1;
    Rational x = 1, k = 0;
    switch (f.form) {
      case Form::kCopy:
        break;
      case Form::kScale:
        x = b(i, f.c1) / a(f.own, f.c1);
        break;
      case Form::kAdd:
        k = (b(i, f.c1) - a(f.own, f.c1)) / a(f.other, f.c1);
        break;
      case Form::kBoth: {
        const Rational det = a(f.own, f.c1) * a(f.other, f.c2) - a(f.own, f.c2) * a(f.other, f.c1);
        x = (b(i, f.c1) * a(f.other, f.c2) - b(i, f.c2) * a(f.other, f.c1)) / det;
        k = (a(f.own, f.c1) * b(i, f.c2) - a(f.own, f.c2) * b(i, f.c1)) / det;
        break;
      }
    }
    out.a.push_back(x);
    out.k.push_back(k);
  }
  return out;
}

ExactMatrix Applied(const ExactMatrix& a, const Step& s, const Factors& f) {
  ExactMatrix m(static_cast<int>(s.rows.size()), a.Columns());
  for (int i = 1; i <= m.Rows(); ++i) {
    CheckRun();
    const RowFit& row = s.Row(i);
    const Rational& x = f.a[static_cast<std::size_t>(i - 1)];
    const Rational& k = f.k[static_cast<std::size_t>(i - 1)];
    for (int c = 1; c <= m.Columns(); ++c) {
      Rational v = x == 1 ? a(row.own, c) : x * a(row.own, c);
      if (row.other && k != 0) v += k * a(row.other, c);
      m(i, c) = std::move(v);
    }
  }
  return m;
}

// The step as it is written: its row operations in the order written.
StepNotation StepText(const Step& s, const Factors& f) {
  StepNotation step;
  const auto add = [&step](RowOperation op) { step.operations.push_back(std::move(op)); };
  const auto x = [&f](int i) -> const Rational& { return f.a[static_cast<std::size_t>(i - 1)]; };
  const auto k = [&f](int i) -> const Rational& { return f.k[static_cast<std::size_t>(i - 1)]; };
  const int rows = static_cast<int>(s.rows.size());
  switch (s.kind) {
    case Kind::kSwap:
    case Kind::kScale:
    case Kind::kAdd:
    case Kind::kCombined: {
      if (s.swapFirst) add({RowOperation::Kind::kSwap, s.swapFirst, s.swapSecond, 0});
      const Rational scale = x(s.pivot);
      if (scale != 1) add({RowOperation::Kind::kScale, s.pivot, 0, scale});
      for (int i = 1; i <= rows; ++i)
        if (i != s.pivot && s.Row(i).form == Form::kAdd)
          add({RowOperation::Kind::kAddMultiple, i, s.pivot, -k(i) / scale});
      break;
    }
    case Kind::kEliminate:
    case Kind::kTogether: {
      for (int i = 1; i <= rows; ++i)
        if (s.Changes(i)) {
          add({RowOperation::Kind::kCombine, i, s.Row(i).other, x(i), k(i)});
          step.together = step.together || (k(i) != 0 && s.Changes(s.Row(i).other));
        }
      break;
    }
    case Kind::kPermutation: {
      std::vector<int> moved, order;
      for (int i = 1; i <= rows; ++i) {
        order.push_back(s.Row(i).own);
        if (s.Row(i).own != i) moved.push_back(i);
      }
      if (moved.size() == 2)
        add({RowOperation::Kind::kSwap, moved[0], moved[1], 0});
      else if (!moved.empty())
        add({RowOperation::Kind::kPermute, 0, 0, 0, 0, order});
      for (int i = 1; i <= rows; ++i)
        if (x(i) != 1) add({RowOperation::Kind::kScale, i, 0, x(i)});
      break;
    }
    case Kind::kLeftOut:
      add({RowOperation::Kind::kLeaveOut, 0, 0, 0, 0, s.leftOut});
      break;
  }
  return step;
}

// The determinant of T, for a step of as many rows as A. Where it is 0 the
// step cannot be undone and is no step.
Rational Determinant(const Step& s, const Factors& f) {
  const int n = static_cast<int>(s.rows.size());
  ExactMatrix t(n, n);
  for (int i = 1; i <= n; ++i) {
    t(i, s.Row(i).own) += f.a[static_cast<std::size_t>(i - 1)];
    if (s.Row(i).other) t(i, s.Row(i).other) += f.k[static_cast<std::size_t>(i - 1)];
  }
  Rational det = 1;
  for (int c = 1; c <= n; ++c) {
    int p = c;
    while (p <= n && t(p, c) == 0) ++p;
    if (p > n) return 0;
    if (p != c) {
      t.SwapRows(p, c);
      det = -det;
    }
    det *= t(c, c);
    for (int r = c + 1; r <= n; ++r) {
      if (t(r, c) == 0) continue;
      const Rational factor = t(r, c) / t(c, c);
      for (int k = c; k <= n; ++k) t(r, k) -= factor * t(c, k);
    }
  }
  return det;
}

// The same with residues: a step whose T is singular there is not weighed.
bool Invertible(const Field& f, const Step& s) {
  const int n = static_cast<int>(s.rows.size());
  std::vector<Residue> t(static_cast<std::size_t>(n * n), 0);
  for (int i = 0; i < n; ++i) {
    const RowFit& r = s.rows[static_cast<std::size_t>(i)];
    auto& own = t[static_cast<std::size_t>(i * n + r.own - 1)];
    own = f.Add(own, r.a);
    if (r.other) {
      auto& other = t[static_cast<std::size_t>(i * n + r.other - 1)];
      other = f.Add(other, r.k);
    }
  }
  return RankOf(f, t, n, n) == n;
}

Step Finished(Step s) {
  s.misses = Misses(s);
  s.zeros = s.backward = 0;
  s.height = 0;
  for (int i = 1; i <= static_cast<int>(s.rows.size()); ++i) {
    s.zeros += s.Row(i).zeros;
    s.backward += Backward(s.Row(i), i);
    s.height += s.Row(i).height;
  }
  s.count = 0;
  for (int i = 1; i <= static_cast<int>(s.rows.size()); ++i) s.count += s.Changes(i);
  if (s.kind == Kind::kCombined || s.kind == Kind::kSwap || s.kind == Kind::kScale || s.kind == Kind::kAdd) {
    // Written in today's notation: a swap and the pivot's scaling are one
    // operation each, and so is each addition.
    s.count = (s.swapFirst ? 1 : 0) + (s.Row(s.pivot).form == Form::kScale ? 1 : 0);
    for (int i = 1; i <= static_cast<int>(s.rows.size()); ++i)
      s.count += i != s.pivot && s.Row(i).form == Form::kAdd;
    s.kind = s.count > 1                           ? Kind::kCombined
             : s.swapFirst                         ? Kind::kSwap
             : s.Row(s.pivot).form == Form::kScale ? Kind::kScale
                                                   : Kind::kAdd;
  } else if (s.kind == Kind::kPermutation) {
    int scalings = 0;
    bool moved = false;
    for (int i = 1; i <= static_cast<int>(s.rows.size()); ++i) {
      scalings += s.Row(i).form == Form::kScale;
      moved = moved || s.Row(i).own != i;
    }
    s.count = scalings + (moved ? 1 : 0);
  } else if (s.kind == Kind::kLeftOut) {
    s.count = 1;
  }
  return s;
}

Step Unchanged(Fits& fits, int rows) {
  Step s;
  for (int i = 1; i <= rows; ++i) s.rows.push_back(fits.Copy(i, i));
  return s;
}

// The combined step after the swap of rows x and y (none where x = 0) with
// the given pivot row: the pivot scaled where that matches more of B's row,
// and each other row plus the multiple of the pivot row that matches it
// best, or left as it is where nothing matches more.
Step Combined(Fits& fits, int rows, int x, int y, int pivot) {
  const auto from = [&](int i) { return i == x ? y : i == y ? x : i; };  // A's row at i after the swap
  Step s{.kind = Kind::kCombined, .swapFirst = x, .swapSecond = y, .pivot = pivot};
  const int source = from(pivot);
  for (int i = 1; i <= rows; ++i) {
    RowFit best = fits.Copy(i, from(i));
    const auto& fit = i == pivot ? fits.Scale(i, source) : fits.Add(i, from(i), source);
    if (fit && fit->misses < best.misses) best = *fit;
    s.rows.push_back(best);
  }
  return s;
}

// Each row other than those kept as they are: as it is, scaled, or itself
// (times a number) plus a multiple of another row of A, whichever matches
// B's row best (on a tie FitKey's choice, then the simplest form). With
// `pivot` the other row is that one; without, any.
Step RowsAtOnce(Fits& fits, int rows, int pivot) {
  Step s{.kind = pivot ? Kind::kEliminate : Kind::kTogether, .pivot = pivot};
  for (int i = 1; i <= rows; ++i) {
    RowFit best = fits.Copy(i, i);
    const auto take = [&best, i](const std::optional<RowFit>& fit) {
      if (fit && FitKey(*fit, i) < FitKey(best, i)) best = *fit;
    };
    if (i != pivot) {
      take(fits.Scale(i, i));
      for (int u = 1; u <= rows; ++u)
        if (u != i && (!pivot || u == pivot)) take(fits.Add(i, i, u));
      for (int u = 1; u <= rows; ++u)
        if (u != i && (!pivot || u == pivot)) take(fits.Both(i, i, u));
    }
    s.rows.push_back(best);
  }
  return s;
}

// The order of A's rows (with scalings) that matches B best: fewest
// misses, then fewest scalings, then the first order.
Step Permuted(Fits& fits, int rows) {
  std::vector<std::vector<RowFit>> best(static_cast<std::size_t>(rows));
  for (int i = 1; i <= rows; ++i)
    for (int t = 1; t <= rows; ++t) {
      RowFit fit = fits.Copy(i, t);
      if (const auto& scaled = fits.Scale(i, t); scaled && scaled->misses < fit.misses) fit = *scaled;
      best[static_cast<std::size_t>(i - 1)].push_back(fit);
    }
  std::vector<int> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  std::pair<int, int> bestKey{-1, 0};
  std::vector<int> chosen;
  do {
    CheckRun();
    std::pair<int, int> key{0, 0};
    for (std::size_t i = 0; i < order.size(); ++i) {
      const RowFit& fit = best[i][static_cast<std::size_t>(order[i])];
      key.first += fit.misses;
      key.second += fit.form == Form::kScale;
    }
    if (bestKey.first < 0 || key < bestKey) {
      bestKey = key;
      chosen = order;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  Step s{.kind = Kind::kPermutation};
  for (std::size_t i = 0; i < chosen.size(); ++i)
    s.rows.push_back(best[i][static_cast<std::size_t>(chosen[i])]);
  return s;
}

// Every way to keep B's rows of A's, in their order, the others left out.
void LeftOut(Fits& fits, int rowsA, int rowsB, std::vector<Step>& steps) {
  std::vector<bool> kept(static_cast<std::size_t>(rowsA), false);
  std::fill(kept.begin(), kept.begin() + rowsB, true);
  do {
    CheckRun();
    Step s{.kind = Kind::kLeftOut};
    for (int t = 1; t <= rowsA; ++t) {
      if (kept[static_cast<std::size_t>(t - 1)])
        s.rows.push_back(fits.Copy(static_cast<int>(s.rows.size()) + 1, t));
      else
        s.leftOut.push_back(t);
    }
    steps.push_back(Finished(s));
  } while (std::prev_permutation(kept.begin(), kept.end()));
}

// Every step the check weighs, in the order ties are decided: swaps,
// scalings, additions, the combined steps, then the rows against one
// pivot, the new orders of rows and the rows changed at once; where B has
// fewer rows, only the rows left out. Those that change no row of A are
// left out. Factors are fitted to B, so that a wrong B still gets the
// steps that come nearest to it.
std::vector<Step> Candidates(Fits& fits, const ExactMatrix& a, int rowsB) {
  std::vector<Step> steps;
  const int rows = a.Rows();
  if (rowsB < rows) {
    LeftOut(fits, rows, rowsB, steps);
    return steps;
  }
  std::vector<std::pair<int, int>> swaps;  // of rows that differ: others change nothing
  for (int x = 1; x <= rows; ++x)
    for (int y = x + 1; y <= rows; ++y)
      for (int c = 1; c <= a.Columns(); ++c)
        if (a(x, c) != a(y, c)) {
          swaps.emplace_back(x, y);
          break;
        }
  for (const auto& [x, y] : swaps) {
    Step s = Unchanged(fits, rows);
    s.kind = Kind::kSwap;
    s.swapFirst = x;
    s.swapSecond = y;
    s.pivot = x;
    s.rows[static_cast<std::size_t>(x - 1)] = fits.Copy(x, y);
    s.rows[static_cast<std::size_t>(y - 1)] = fits.Copy(y, x);
    steps.push_back(Finished(s));
  }
  for (int i = 1; i <= rows; ++i)
    if (fits.Copy(i, i).misses > 0)
      if (const auto& fit = fits.Scale(i, i)) {
        Step s = Unchanged(fits, rows);
        s.kind = Kind::kScale;
        s.pivot = i;
        s.rows[static_cast<std::size_t>(i - 1)] = *fit;
        steps.push_back(Finished(s));
      }
  for (int i = 1; i <= rows; ++i)
    if (fits.Copy(i, i).misses > 0)
      for (int j = 1; j <= rows; ++j)
        if (j != i)
          if (const auto& fit = fits.Add(i, i, j)) {
            Step s = Unchanged(fits, rows);
            s.kind = Kind::kAdd;
            s.pivot = j;
            s.rows[static_cast<std::size_t>(i - 1)] = *fit;
            steps.push_back(Finished(s));
          }
  for (int p = 1; p <= rows; ++p) steps.push_back(Finished(Combined(fits, rows, 0, 0, p)));
  for (const auto& [x, y] : swaps)
    for (int p : {x, y}) steps.push_back(Finished(Combined(fits, rows, x, y, p)));
  for (int p = 1; p <= rows; ++p) steps.push_back(Finished(RowsAtOnce(fits, rows, p)));
  if (rows > 1) steps.push_back(Finished(Permuted(fits, rows)));
  if (Step s = RowsAtOnce(fits, rows, 0); Invertible(fits.Residues(), s)) steps.push_back(Finished(s));
  std::erase_if(steps, [](const Step& s) { return s.count == 0; });
  return steps;
}

// Reduced row echelon form, and the rank beside it.
ExactMatrix Reduced(ExactMatrix m, int& rank) {
  rank = 0;
  for (int c = 1; c <= m.Columns() && rank < m.Rows(); ++c) {
    CheckRun();
    int pivot = rank + 1;
    while (pivot <= m.Rows() && m(pivot, c) == 0) ++pivot;
    if (pivot > m.Rows()) continue;
    ++rank;
    m.SwapRows(pivot, rank);
    const Rational inverse = 1 / m(rank, c);
    for (int k = c; k <= m.Columns(); ++k) m(rank, k) *= inverse;
    for (int r = 1; r <= m.Rows(); ++r) {
      if (r == rank || m(r, c) == 0) continue;
      CheckRun();
      const Rational factor = m(r, c);
      for (int k = c; k <= m.Columns(); ++k) m(r, k) -= factor * m(rank, k);
    }
  }
  return m;
}

// The reduced row echelon form of a matrix whose residues have full
// column rank is E above zero rows: written at once, not worked out in
// fractions that a thousand digits make slow.
ExactMatrix ReducedForm(const ExactMatrix& m, int residueRank, int& rank) {
  if (residueRank < m.Columns()) return Reduced(m, rank);
  rank = m.Columns();
  ExactMatrix e(m.Rows(), m.Columns());
  for (int i = 1; i <= rank; ++i) e(i, i) = 1;
  return e;
}

// The exact rank: the residues' where they give the most a matrix of these
// sizes can have (a rank is never below its residues'), otherwise counted
// in fractions.
int ExactRank(const ExactMatrix& m, int residueRank) {
  if (residueRank == std::min(m.Rows(), m.Columns())) return residueRank;
  int rank = 0;
  Reduced(m, rank);
  return rank;
}

// The rows of B that are not linear combinations of the rows of A: what
// is left of such a row, cleared against the pivots of A's reduced form,
// is not zero.
std::vector<int> RowsOutside(const Fits& fits, const ExactMatrix& reducedA, int rankA, const ExactMatrix& b) {
  std::vector<int> outside;
  for (int i = 1; i <= b.Rows(); ++i) {
    CheckRun();
    if (fits.Outside(i, rankA)) {
      outside.push_back(i);
      continue;
    }
    std::vector<Rational> rest;
    for (int c = 1; c <= b.Columns(); ++c) rest.push_back(b(i, c));
    for (int r = 1; r <= rankA; ++r) {
      int pivot = 1;
      while (reducedA(r, pivot) == 0) ++pivot;
      const Rational factor = rest[static_cast<std::size_t>(pivot - 1)];
      if (factor == 0) continue;
      for (int c = pivot; c <= b.Columns(); ++c)
        rest[static_cast<std::size_t>(c - 1)] -= factor * reducedA(r, c);
    }
    for (const Rational& v : rest)
      if (v != 0) {
        outside.push_back(i);
        break;
      }
  }
  return outside;
}

// Why a row of A may be left out: it is zero, or equal or proportional to
// a row that stays. Nothing where it may not.
std::optional<PhrasePart> WhyLeftOut(const ExactMatrix& a, int row, const std::vector<int>& leftOut) {
  bool zero = true;
  for (int c = 1; c <= a.Columns(); ++c) zero = zero && a(row, c) == 0;
  if (zero) return PhrasePart{Phrase::kLeftOutZero, {row}};
  for (int t = 1; t <= a.Rows(); ++t) {
    if (std::find(leftOut.begin(), leftOut.end(), t) != leftOut.end()) continue;
    int c0 = 1;
    while (c0 <= a.Columns() && a(t, c0) == 0) ++c0;
    if (c0 > a.Columns()) continue;
    const Rational k = a(row, c0) / a(t, c0);
    bool proportional = true;
    for (int c = 1; c <= a.Columns() && proportional; ++c) proportional = a(row, c) == k * a(t, c);
    if (!proportional) continue;
    if (k == 1) return PhrasePart{Phrase::kLeftOutEqual, {row, t}};
    return PhrasePart{Phrase::kLeftOutProportional,
                      {row, t, StepNotation{{{RowOperation::Kind::kMultipleOf, row, t, k}}}}};
  }
  return std::nullopt;
}

struct Worked {
  const Step* step = nullptr;
  Factors factors;
  ExactMatrix result;
};

// A step that gives B exactly, the simplest first: a right step is never
// called anything else. Its result is worked out again in exact
// fractions, so that what is called right is what the step gives, and a
// step whose T is singular is none.
std::optional<Worked> RightStep(const ExactMatrix& a, const ExactMatrix& b, const std::vector<Step>& steps) {
  std::vector<const Step*> exact;
  for (const Step& s : steps)
    if (s.misses == 0) exact.push_back(&s);
  std::stable_sort(exact.begin(), exact.end(), [](const Step* x, const Step* y) {
    return std::pair(x->count, x->kind) < std::pair(y->count, y->kind);
  });
  for (const Step* s : exact) {
    Worked w{s, ExactFactors(a, b, *s), {}};
    w.result = Applied(a, *s, w.factors);
    if (w.result != b) continue;
    if (s->kind == Kind::kTogether && Determinant(*s, w.factors) == 0) continue;
    return w;
  }
  return std::nullopt;
}

int Differences(const ExactMatrix& x, const ExactMatrix& y) {
  int n = 0;
  for (int r = 1; r <= x.Rows(); ++r)
    for (int c = 1; c <= x.Columns(); ++c) n += x(r, c) != y(r, c);
  return n;
}

// The nearest step: its result differs from B in the fewest entries. Of
// steps as near, the one a teacher would take for the student's: the one
// that gives the most of B's new zeros (the zeros below a pivot that the
// student was making), then the one whose rows read fewer rows below them
// (forward elimination's order: "R2 = 2*R2 - 3*R1" before "R2 = R2 -
// 3*R3"), then the one of the fewest operations, then the one of the
// simplest factors, then the first kind in the order of Kind. Where no
// step comes nearer to B than A itself, there is none.
std::optional<Worked> NearestStep(const ExactMatrix& a, const ExactMatrix& b,
                                  const std::vector<Step>& steps) {
  const int unchanged = a.Rows() == b.Rows() ? Differences(a, b) : -1;
  const Step* nearest = nullptr;
  using Key = std::tuple<int, int, int, int, std::uint64_t, Kind>;
  Key best;
  for (const Step& s : steps) {
    const Key key{s.misses, s.zeros, s.backward, s.count, s.height, s.kind};
    if ((unchanged < 0 || s.misses < unchanged) && (!nearest || key < best)) {
      nearest = &s;
      best = key;
    }
  }
  if (!nearest) return std::nullopt;
  Worked w{nearest, ExactFactors(a, b, *nearest), {}};
  w.result = Applied(a, *nearest, w.factors);
  return w;
}

void WriteNearest(Solution& out, const ExactMatrix& a, const ExactMatrix& b,
                  const std::optional<Worked>& nearest) {
  const ExactMatrix& result = nearest ? nearest->result : a;
  if (nearest) {
    out.Say(Phrase::kNearestStep, {StepText(*nearest->step, nearest->factors)});
    out.Say(Phrase::kStepResult);
    out.Show("", result);
    out.Say(Phrase::kDifferencesFromStep);
  } else {
    out.Say(Phrase::kNoStepNearer);
    out.Say(Phrase::kDifferencesFromA);
  }
  for (int r = 1; r <= b.Rows(); ++r)
    for (int c = 1; c <= b.Columns(); ++c)
      if (result(r, c) != b(r, c)) out.Say(Phrase::kEntryDiffers, {r, c, result(r, c), b(r, c)});
}

}  // namespace

Solution StepCheckSteps(const ExactMatrix& a, const ExactMatrix& b) {
  Solution out;
  out.Show("A", a);
  out.Show("B", b);
  const bool fewer = b.Rows() < a.Rows();
  if (fewer) {
    out.Say(Phrase::kStepFewerRows, {b.Rows(), a.Rows()});
  } else {
    std::vector<int> changed;
    for (int i = 1; i <= a.Rows(); ++i)
      for (int c = 1; c <= a.Columns(); ++c)
        if (a(i, c) != b(i, c)) {
          changed.push_back(i);
          break;
        }
    if (changed.empty()) {
      out.Say(Phrase::kNoRowChanged);
      out.BeginAnswer();
      out.Say(Phrase::kBIsA);
      return out;
    }
    out.Say(changed.size() == 1 ? Phrase::kRowChanged : Phrase::kRowsChanged, {RowNumbers{changed}});
  }

  Fits fits(a, b);
  const std::vector<Step> steps = Candidates(fits, a, b.Rows());
  if (const auto right = RightStep(a, b, steps)) {
    const Step& s = *right->step;
    const StepNotation step = StepText(s, right->factors);
    if (s.kind == Kind::kLeftOut) {
      std::vector<PhrasePart> why;
      for (int row : s.leftOut)
        if (auto reason = WhyLeftOut(a, row, s.leftOut)) why.push_back(*reason);
      if (why.size() == s.leftOut.size()) {
        for (PhrasePart& reason : why) out.Add(std::move(reason));
        out.BeginAnswer();
        out.Say(Phrase::kStepRight, {step});
        return out;
      }
      int rankA = 0, rankB = 0;
      Reduced(a, rankA);
      Reduced(b, rankB);
      out.BeginAnswer();
      out.Say(Phrase::kStepWrong);
      for (int row : s.leftOut)
        if (!WhyLeftOut(a, row, s.leftOut)) {
          out.Say(Phrase::kCannotLeaveOut, {row});
          out.Say(Phrase::kCannotLeaveOutRanks, {rankA, rankB});
        }
      return out;
    }
    // A step written in words stands in brackets, so that the sentence reads.
    const bool words =
        !step.operations.empty() && step.operations.front().kind == RowOperation::Kind::kPermute;
    out.Say(words ? Phrase::kStepInWordsGivesB : Phrase::kStepGivesB, {step});
    if (const Rational det = Determinant(s, right->factors); det != 1)
      out.Say(Phrase::kDeterminantMultiplied, {det});
    out.BeginAnswer();
    out.Say(Phrase::kStepRight, {step});
    return out;
  }

  out.Say(Phrase::kNoStepGivesB);
  out.Say(Phrase::kNoStepGivesBAdding);
  out.Say(Phrase::kNoStepGivesBLeavingOut);
  const std::optional<Worked> nearest = NearestStep(a, b, steps);

  // How B stands to A. Where A's rows span every row of its length, any B
  // of full rank is row-equivalent to it, and that says nothing.
  const int n = a.Columns();
  int rankA = fits.RankA();
  const bool certain = rankA == n;  // otherwise counted in fractions, once
  ExactMatrix reducedA = certain ? ExactMatrix() : Reduced(a, rankA);
  const bool spans = rankA == n;
  bool equivalent = false;
  int rankB = 0;
  std::vector<int> outside;
  if (spans) {
    rankB = ExactRank(b, fits.RankB());
    equivalent = rankB == n;
    out.Say(Phrase::kRowsSpanAll, {n, n});
    out.Say(Phrase::kRowsSpanAnyMatrix, {n});
    out.Say(Phrase::kRowsSpanSayNothing);
  } else {
    const ExactMatrix reducedB = ReducedForm(b, fits.RankB(), rankB);
    out.Say(Phrase::kReducedA);
    out.Show("", reducedA);
    out.Say(Phrase::kReducedB);
    out.Show("", reducedB);
    equivalent = rankA == rankB;
    for (int r = 1; r <= rankA && equivalent; ++r)
      for (int c = 1; c <= n && equivalent; ++c) equivalent = reducedA(r, c) == reducedB(r, c);
    out.Say(equivalent ? Phrase::kReducedSame : Phrase::kReducedDiffer);
    if (!equivalent) outside = RowsOutside(fits, reducedA, rankA, b);
  }

  // A few entries off the nearest step (at least one, at most a third of
  // those the step changes) are slips in it.
  const int misses = Differences(nearest ? nearest->result : a, b);
  const int changes = nearest && !fewer ? Differences(nearest->result, a) : 0;
  const bool slip = misses >= 1 && (misses == 1 || 3 * misses <= changes);
  if (slip || !equivalent) {
    out.BeginAnswer();
    out.Say(Phrase::kStepWrong);
    if (!equivalent) {
      if (outside.empty()) {
        out.Say(Phrase::kAllRowsCombinations, {rankA, rankB});
      } else {
        out.Say(outside.size() == 1 ? Phrase::kRowNotCombination : Phrase::kRowsNotCombinations,
                {RowNumbers{outside}});
        if (rankA != rankB) out.Say(Phrase::kRanksOfAAndB, {rankA, rankB});
      }
    } else {
      if (changes == 0)
        out.Say(nearest ? Phrase::kOneCellOffNearest : Phrase::kOneCellOffA);
      else
        out.Say(Phrase::kCellsOffNearest, {misses, changes});
    }
  } else {
    out.BeginAnswer();
    out.Say(Phrase::kStepNotRecognized);
    if (!spans) {
      out.Say(Phrase::kEquivalentNotOneStep, {rankA});
      out.Say(Phrase::kEquivalentStepsMerged);
    }
  }
  WriteNearest(out, a, b, nearest);
  return out;
}

}  // namespace core
