#include "StepCheck.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace core {
namespace {

using Row = std::vector<Rational>;

Row RowOf(const ExactMatrix& m, int r) {
  Row row;
  for (int c = 1; c <= m.Columns(); ++c) row.push_back(m(r, c));
  return row;
}

Row Minus(const Row& x, const Row& y) {
  Row d = x;
  for (std::size_t c = 0; c < d.size(); ++c) d[c] -= y[c];
  return d;
}

Row Times(const Rational& k, const Row& x) {
  Row p = x;
  for (Rational& v : p) v *= k;
  return p;
}

int Misses(const Row& x, const Row& y) {
  int n = 0;
  for (std::size_t c = 0; c < x.size(); ++c) n += x[c] != y[c];
  return n;
}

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

int Misses(const ExactMatrix& x, const ExactMatrix& y) {
  int n = 0;
  for (int r = 1; r <= x.Rows(); ++r)
    for (int c = 1; c <= x.Columns(); ++c) n += x(r, c) != y(r, c);
  return n;
}

// The factor k that makes change = k*direction in the most entries (the
// first entry's on a tie), and the entries it misses. k = 0 changes
// nothing and is never a step's factor; notOne leaves out k = 1 too (a
// scaling by 1). None where no other k matches any entry.
struct Fit {
  Rational k;
  int misses;
};

std::optional<Fit> FitFactor(const Row& change, const Row& direction, bool notOne) {
  int fixedMisses = 0;  // entries no k can mend: direction 0, change not
  std::vector<std::optional<Rational>> ratio(change.size());
  int free = 0;
  for (std::size_t c = 0; c < change.size(); ++c) {
    if (direction[c] == 0) {
      fixedMisses += change[c] != 0;
    } else {
      ratio[c] = change[c] / direction[c];
      ++free;
    }
  }
  std::optional<Fit> best;
  int bestMatches = 0;
  for (std::size_t c = 0; c < change.size(); ++c) {
    if (!ratio[c] || *ratio[c] == 0 || (notOne && *ratio[c] == 1)) continue;
    int matches = 0;
    for (const auto& other : ratio) matches += other && *other == *ratio[c];
    if (matches > bestMatches) {
      bestMatches = matches;
      best = Fit{*ratio[c], fixedMisses + free - matches};
    }
  }
  return best;
}

// The combined step after the swap (or none) that `swapped` reflects,
// with the given pivot row: the pivot scaled where that matches more of
// B's row, and each other row plus the multiple of the pivot row that
// matches it best, or left as it is where nothing matches more.
Step Combined(const ExactMatrix& swapped, const ExactMatrix& b, int pivot) {
  Step s;
  s.pivot = pivot;
  const Row original = RowOf(swapped, pivot);
  const Row target = RowOf(b, pivot);
  if (const auto fit = FitFactor(target, original, true); fit && fit->misses < Misses(target, original))
    s.scale = fit->k;
  const Row pivotRow = Times(s.scale, original);
  for (int i = 1; i <= b.Rows(); ++i) {
    if (i == pivot) continue;
    const Row before = RowOf(swapped, i);
    const Row after = RowOf(b, i);
    const auto fit = FitFactor(Minus(after, before), pivotRow, false);
    if (fit && fit->misses < Misses(after, before)) s.additions.emplace_back(i, fit->k);
  }
  return s;
}

// Every step the check weighs, in the order ties are decided: swaps,
// scalings, additions, then the combined steps. Those that change no row
// of A are left out. Factors are fitted to B, so that a wrong B still
// gets the steps that come nearest to it.
std::vector<Step> Candidates(const ExactMatrix& a, const ExactMatrix& b) {
  const int rows = a.Rows();
  std::vector<std::pair<int, int>> swaps;
  for (int x = 1; x <= rows; ++x)
    for (int y = x + 1; y <= rows; ++y)
      if (RowOf(a, x) != RowOf(a, y)) swaps.emplace_back(x, y);

  std::vector<Step> steps;
  for (const auto& [x, y] : swaps) steps.push_back(Step{x, y, 0, 1, {}});
  std::vector<int> changed;
  for (int i = 1; i <= rows; ++i)
    if (RowOf(a, i) != RowOf(b, i)) changed.push_back(i);
  for (int i : changed)
    if (const auto fit = FitFactor(RowOf(b, i), RowOf(a, i), true))
      steps.push_back(Step{0, 0, i, fit->k, {}});
  for (int i : changed) {
    const Row change = Minus(RowOf(b, i), RowOf(a, i));
    for (int j = 1; j <= rows; ++j)
      if (j != i)
        if (const auto fit = FitFactor(change, RowOf(a, j), false))
          steps.push_back(Step{0, 0, j, 1, {{i, fit->k}}});
  }
  for (int p = 1; p <= rows; ++p) steps.push_back(Combined(a, b, p));
  for (const auto& [x, y] : swaps) {
    ExactMatrix swapped = a;
    swapped.SwapRows(x, y);
    for (int p : {x, y}) {
      Step s = Combined(swapped, b, p);
      s.swapFirst = x;
      s.swapSecond = y;
      steps.push_back(s);
    }
  }
  std::erase_if(steps, [](const Step& s) { return s.Count() == 0; });
  return steps;
}

// Reduced row echelon form, and the rank beside it.
ExactMatrix Reduced(ExactMatrix m, int& rank) {
  rank = 0;
  for (int c = 1; c <= m.Columns() && rank < m.Rows(); ++c) {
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

int RankOf(const ExactMatrix& m) {
  int rank = 0;
  Reduced(m, rank);
  return rank;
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

// The rows of B that are not combinations of the rows of A: with such a
// row beside them the rank of A grows.
std::vector<int> RowsOutside(const ExactMatrix& a, int rankA, const ExactMatrix& b) {
  std::vector<int> outside;
  for (int i = 1; i <= b.Rows(); ++i) {
    ExactMatrix stacked(a.Rows() + 1, a.Columns());
    for (int r = 1; r <= a.Rows(); ++r)
      for (int c = 1; c <= a.Columns(); ++c) stacked(r, c) = a(r, c);
    for (int c = 1; c <= a.Columns(); ++c) stacked(a.Rows() + 1, c) = b(i, c);
    if (RankOf(stacked) > rankA) outside.push_back(i);
  }
  return outside;
}

// The nearest step: its result differs from B in the fewest entries (the
// simplest step, the first in the order of Candidates, on a tie). Where no
// step comes nearer to B than A itself, A stands in its place, so that the
// entries written wrong are named all the same.
void WriteNearest(Lines& out, const ExactMatrix& a, const ExactMatrix& b, const std::vector<Step>& steps) {
  const int unchanged = Misses(a, b);
  const Step* nearest = nullptr;
  std::tuple<int, int, int> best;
  for (const Step& s : steps) {
    const std::tuple<int, int, int> key{Misses(Applied(a, s), b), s.Count(), s.Kind()};
    if (std::get<0>(key) < unchanged && (!nearest || key < best)) {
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
    if (RowOf(a, i) != RowOf(b, i)) changed.push_back(i);
  if (changed.empty()) {
    out.push_back("Ни одна строка не изменилась.");
    out.push_back("Ответ: B = A");
    return out;
  }
  out.push_back(changed.size() == 1 ? "Изменилась строка " + RowList(changed) + "."
                                    : "Изменились строки " + RowList(changed) + ".");

  // A step that gives B exactly, the simplest first: a right step is
  // never called anything else.
  const std::vector<Step> steps = Candidates(a, b);
  const Step* right = nullptr;
  for (const Step& s : steps) {
    if (Applied(a, s) != b) continue;
    if (!right || std::pair(s.Count(), s.Kind()) < std::pair(right->Count(), right->Kind())) right = &s;
  }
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
    const std::vector<int> outside = RowsOutside(a, rankA, b);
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
