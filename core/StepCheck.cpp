#include "StepCheck.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "RunLimits.h"

namespace core {
namespace {

using boost::multiprecision::cpp_int;

// One step: at most one swap, then at most the pivot row scaled, then
// multiples of the (scaled) pivot row added to other rows, in the order a
// student writes them. A swap, a scaling and an addition alone are its
// special cases.
struct Step {
  int swapFirst = 0;  // 0: no swap
  int swapSecond = 0;
  int pivot = 0;
  Rational scale = 1;                               // 1: the pivot row is not scaled
  std::vector<std::pair<int, Rational>> additions;  // (i, k): Ri = Ri + k*Rpivot, i ascending
  int misses = 0;                                   // the entries of its result that differ from B

  int Count() const {
    return (swapFirst ? 1 : 0) + (scale != 1 ? 1 : 0) + static_cast<int>(additions.size());
  }
  // Where it stands on a tie: a swap, a scaling, an addition, then the
  // combined steps.
  int Kind() const {
    if (Count() > 1) return 3;
    if (swapFirst) return 0;
    return scale != 1 ? 1 : 2;
  }
};

std::string StepText(const Step& s) {
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (s.swapFirst) add(SwapText(s.swapFirst, s.swapSecond));
  if (s.scale != 1) add(ScaleText(s.pivot, s.scale));
  for (const auto& [row, k] : s.additions) add(AddMultipleText(row, -k, s.pivot));
  return text;
}

ExactMatrix Applied(const ExactMatrix& a, const Step& s) {
  ExactMatrix m = a;
  if (s.swapFirst) m.SwapRows(s.swapFirst, s.swapSecond);
  if (s.scale != 1)
    for (int c = 1; c <= m.Columns(); ++c) m(s.pivot, c) *= s.scale;
  for (const auto& [row, k] : s.additions)
    for (int c = 1; c <= m.Columns(); ++c) m(row, c) += k * m(s.pivot, c);
  return m;
}

// The factor k that makes a row of B equal to a row of A plus k times
// another row of A in the most entries (the first entry's on a tie), and
// the entries it misses.
struct Fit {
  Rational k;
  int misses;
};

// The fits of A's rows to B's, each worked out once: a 6 x 6 search asks
// for each of them many times. The ratios are compared as integer cross
// products, so that no fraction is reduced until a factor is chosen: with
// long entries the reductions are what costs.
class Fits {
 public:
  Fits(const ExactMatrix& a, const ExactMatrix& b)
      : a_(a),
        b_(b),
        side_(static_cast<std::size_t>(a.Rows()) + 1),
        unchanged_(side_ * side_),
        fits_(side_ * side_ * side_) {
    for (int i = 1; i <= a.Rows(); ++i)
      for (int t = 1; t <= a.Rows(); ++t)
        for (int c = 1; c <= a.Columns(); ++c) unchanged_[Index(i, t)] += b(i, c) != a(t, c);
  }

  // The entries of B's row i that differ from A's row t.
  int Unchanged(int i, int t) const { return unchanged_[Index(i, t)]; }

  // B's row i as A's row t plus k times A's row u (u != t), k != 0.
  const std::optional<Fit>& Addition(int i, int t, int u) { return Memo(i, t, u, false); }

  // B's row i as k times A's row t, k != 0 and k != 1.
  const std::optional<Fit>& Scaling(int i, int t) { return Memo(i, 0, t, true); }

 private:
  // The ratio (B(i, c) - A(t, c)) / A(u, c) as the integer pair p/q, with
  // row 0 of A read as zeros; q = 0 where A(u, c) is 0.
  std::pair<cpp_int, cpp_int> Ratio(int i, int t, int u, int c) const {
    const Rational& x = b_(i, c);
    const Rational& u_c = a_(u, c);
    cpp_int p = numerator(x), q = denominator(x);
    if (t != 0) {
      const Rational& y = a_(t, c);
      p = p * denominator(y) - numerator(y) * q;
      q *= denominator(y);
    }
    return {p * denominator(u_c), q * numerator(u_c)};
  }

  std::optional<Fit> Best(int i, int t, int u, bool notOne) const {
    CheckRun();
    const int columns = a_.Columns();
    std::vector<std::pair<cpp_int, cpp_int>> ratio;
    int fixedMisses = 0;  // entries no k can mend: A(u, c) = 0, the difference not
    for (int c = 1; c <= columns; ++c) {
      ratio.push_back(Ratio(i, t, u, c));
      if (ratio.back().second == 0) fixedMisses += ratio.back().first != 0;
    }
    std::optional<Fit> best;
    int bestMatches = 0;
    for (const auto& [p, q] : ratio) {
      if (q == 0 || p == 0 || (notOne && p == q)) continue;
      int matches = 0;
      for (const auto& [p2, q2] : ratio) matches += q2 != 0 && p * q2 == p2 * q;
      if (matches > bestMatches) {
        bestMatches = matches;
        int free = 0;
        for (const auto& other : ratio) free += other.second != 0;
        // Boost's rational throws on a negative denominator.
        best = Fit{q > 0 ? Rational(p, q) : Rational(-p, -q), fixedMisses + free - matches};
      }
    }
    return best;
  }

  std::size_t Index(int i, int t) const {
    return static_cast<std::size_t>(i) * side_ + static_cast<std::size_t>(t);
  }

  // The scalings sit at t = 0, nothing added to: an addition's t is a row
  // of A, never 0.
  const std::optional<Fit>& Memo(int i, int t, int u, bool notOne) {
    auto& memo = fits_[Index(i, t) * side_ + static_cast<std::size_t>(u)];
    if (!memo) memo = Best(i, t, u, notOne);
    return *memo;
  }

  const ExactMatrix& a_;
  const ExactMatrix& b_;
  std::size_t side_;
  std::vector<int> unchanged_;
  std::vector<std::optional<std::optional<Fit>>> fits_;
};

// The combined step after the swap of rows x and y (none where x = 0) with
// the given pivot row: the pivot scaled where that matches more of B's row,
// and each other row plus the multiple of the pivot row that matches it
// best, or left as it is where nothing matches more.
Step Combined(Fits& fits, int rows, int x, int y, int pivot) {
  const auto from = [&](int i) { return i == x ? y : i == y ? x : i; };  // A's row at i after the swap
  Step s;
  s.swapFirst = x;
  s.swapSecond = y;
  s.pivot = pivot;
  const int source = from(pivot);
  s.misses = fits.Unchanged(pivot, source);
  if (const auto& fit = fits.Scaling(pivot, source); fit && fit->misses < s.misses) {
    s.scale = fit->k;
    s.misses = fit->misses;
  }
  for (int i = 1; i <= rows; ++i) {
    if (i == pivot) continue;
    const int unchanged = fits.Unchanged(i, from(i));
    const auto& fit = fits.Addition(i, from(i), source);
    if (fit && fit->misses < unchanged) {
      s.additions.emplace_back(i, fit->k / s.scale);
      s.misses += fit->misses;
    } else {
      s.misses += unchanged;
    }
  }
  return s;
}

// Every step the check weighs, in the order ties are decided: swaps,
// scalings, additions, then the combined steps, each with the entries its
// result misses. Those that change no row of A are left out. Factors are
// fitted to B, so that a wrong B still gets the steps that come nearest
// to it.
std::vector<Step> Candidates(const ExactMatrix& a, const ExactMatrix& b) {
  const int rows = a.Rows();
  Fits fits(a, b);
  int unchanged = 0;  // the entries where B differs from A
  for (int i = 1; i <= rows; ++i) unchanged += fits.Unchanged(i, i);
  std::vector<std::pair<int, int>> swaps;  // of rows that differ: others change nothing
  for (int x = 1; x <= rows; ++x)
    for (int y = x + 1; y <= rows; ++y)
      for (int c = 1; c <= a.Columns(); ++c)
        if (a(x, c) != a(y, c)) {
          swaps.emplace_back(x, y);
          break;
        }

  std::vector<Step> steps;
  for (const auto& [x, y] : swaps) {
    const int misses =
        unchanged - fits.Unchanged(x, x) - fits.Unchanged(y, y) + fits.Unchanged(x, y) + fits.Unchanged(y, x);
    steps.push_back(Step{.swapFirst = x, .swapSecond = y, .additions = {}, .misses = misses});
  }
  for (int i = 1; i <= rows; ++i)
    if (fits.Unchanged(i, i) > 0)
      if (const auto& fit = fits.Scaling(i, i))
        steps.push_back(Step{.pivot = i,
                             .scale = fit->k,
                             .additions = {},
                             .misses = unchanged - fits.Unchanged(i, i) + fit->misses});
  for (int i = 1; i <= rows; ++i)
    if (fits.Unchanged(i, i) > 0)
      for (int j = 1; j <= rows; ++j)
        if (j != i)
          if (const auto& fit = fits.Addition(i, i, j))
            steps.push_back(Step{.pivot = j,
                                 .additions = {{i, fit->k}},
                                 .misses = unchanged - fits.Unchanged(i, i) + fit->misses});
  for (int p = 1; p <= rows; ++p) steps.push_back(Combined(fits, rows, 0, 0, p));
  for (const auto& [x, y] : swaps)
    for (int p : {x, y}) steps.push_back(Combined(fits, rows, x, y, p));
  std::erase_if(steps, [](const Step& s) { return s.Count() == 0; });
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
      const Rational factor = m(r, c);
      for (int k = c; k <= m.Columns(); ++k) m(r, k) -= factor * m(rank, k);
    }
  }
  return m;
}

// "2", "2 и 3", "1, 2 и 4".
std::string RowList(const std::vector<int>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += i + 1 == rows.size() ? " и " : ", ";
    text += std::to_string(rows[i]);
  }
  return text;
}

std::string RankPair(int rankA, int rankB) {
  return "rang A = " + std::to_string(rankA) + ", rang B = " + std::to_string(rankB);
}

// The rows of B that are not linear combinations of the rows of A: what
// is left of such a row, cleared against the pivots of A's reduced form,
// is not zero.
std::vector<int> RowsOutside(const ExactMatrix& reducedA, int rankA, const ExactMatrix& b) {
  std::vector<int> outside;
  for (int i = 1; i <= b.Rows(); ++i) {
    CheckRun();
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

// The nearest step: its result differs from B in the fewest entries (the
// simplest step, the first in the order of Candidates, on a tie). Where no
// step comes nearer to B than A itself, A stands in its place, so that the
// entries written wrong are named all the same.
void WriteNearest(Lines& out, const ExactMatrix& a, const ExactMatrix& b, const std::vector<Step>& steps) {
  int unchanged = 0;
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Columns(); ++c) unchanged += a(r, c) != b(r, c);
  const Step* nearest = nullptr;
  std::tuple<int, int, int> best;
  for (const Step& s : steps) {
    const std::tuple<int, int, int> key{s.misses, s.Count(), s.Kind()};
    if (s.misses < unchanged && (!nearest || key < best)) {
      nearest = &s;
      best = key;
    }
  }
  const ExactMatrix result = nearest ? Applied(a, *nearest) : a;
  if (nearest) {
    out.push_back("Ближайший шаг: " + StepText(*nearest));
    out.push_back("Результат шага:");
    WriteMatrix(out, result);
    out.push_back("Отличия B от результата шага:");
  } else {
    out.push_back("Ни один шаг не приближает A к B.");
    out.push_back("Отличия B от A:");
  }
  for (int r = 1; r <= b.Rows(); ++r)
    for (int c = 1; c <= b.Columns(); ++c)
      if (result(r, c) != b(r, c))
        out.push_back("строка " + std::to_string(r) + ", столбец " + std::to_string(c) + ": ожидалось " +
                      ExactText(result(r, c)) + ", записано " + ExactText(b(r, c)));
}

}  // namespace

Lines StepCheckSteps(const ExactMatrix& a, const ExactMatrix& b) {
  Lines out{"A ="};
  WriteMatrix(out, a);
  out.push_back("B =");
  WriteMatrix(out, b);
  std::vector<int> changed;
  for (int i = 1; i <= a.Rows(); ++i)
    for (int c = 1; c <= a.Columns(); ++c)
      if (a(i, c) != b(i, c)) {
        changed.push_back(i);
        break;
      }
  if (changed.empty()) {
    out.push_back("Ни одна строка не изменилась.");
    out.push_back("Ответ: B = A");
    return out;
  }
  out.push_back(changed.size() == 1 ? "Изменилась строка " + RowList(changed) + "."
                                    : "Изменились строки " + RowList(changed) + ".");

  // A step that gives B exactly, the simplest first: a right step is
  // never called anything else. Its result is worked out once more in
  // full, so that what is called right is what the step gives.
  const std::vector<Step> steps = Candidates(a, b);
  const Step* right = nullptr;
  for (const Step& s : steps)
    if (s.misses == 0 &&
        (!right || std::pair(s.Count(), s.Kind()) < std::pair(right->Count(), right->Kind())))
      right = &s;
  if (right && Applied(a, *right) != b) right = nullptr;
  if (right) {
    const std::string text = StepText(*right);
    out.push_back("Шаг " + text + " даёт из A ровно B.");
    out.push_back("Ответ: шаг верен: " + text);
    return out;
  }

  out.push_back(
      "Ни один шаг (перестановка двух строк, умножение строки на число, прибавление к строкам кратных "
      "одной строки) не даёт B.");
  int rankA = 0, rankB = 0;
  const ExactMatrix reducedA = Reduced(a, rankA);
  const ExactMatrix reducedB = Reduced(b, rankB);
  out.push_back("Приведённый ступенчатый вид A:");
  WriteMatrix(out, reducedA);
  out.push_back("Приведённый ступенчатый вид B:");
  WriteMatrix(out, reducedB);
  if (reducedA == reducedB) {
    out.push_back("Они совпадают: B получается из A преобразованиями строк.");
    out.push_back("Ответ: шаг не распознан");
    out.push_back("B эквивалентна A, rang A = rang B = " + std::to_string(rankA) +
                  ", но одним шагом из A не получается: несколько шагов слиты в один или в клетке ошибка.");
  } else {
    out.push_back("Они различны: B не получается из A никакими преобразованиями строк.");
    out.push_back("Ответ: шаг неверен");
    const std::vector<int> outside = RowsOutside(reducedA, rankA, b);
    if (outside.empty()) {
      out.push_back("Все строки B — линейные комбинации строк A, но " + RankPair(rankA, rankB) + ".");
    } else {
      out.push_back(outside.size() == 1
                        ? "Строка " + RowList(outside) + " матрицы B — не линейная комбинация строк A."
                        : "Строки " + RowList(outside) + " матрицы B — не линейные комбинации строк A.");
      if (rankA != rankB) out.push_back(RankPair(rankA, rankB) + ".");
    }
  }
  WriteNearest(out, a, b, steps);
  return out;
}

}  // namespace core
