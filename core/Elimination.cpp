#include "Elimination.h"

#include "RunLimits.h"

namespace core {
namespace {

// Rtarget -= factor * Rsource, recorded as a step. A stop is seen at every
// entry: with fractions of thousands of digits one column's steps take a
// second, and a stop must not wait for them.
void AddMultiple(ExactMatrix& m, int target, const Rational& factor, int source, RowSteps& steps) {
  for (int c = 1; c <= m.Columns(); ++c) {
    CheckRun();
    if (m(source, c) != 0) m(target, c) -= factor * m(source, c);
  }
  steps.operations.push_back({RowOperation::Kind::kAddMultiple, target, source, factor});
}

void Scale(ExactMatrix& m, int row, const Rational& factor, RowSteps& steps) {
  for (int c = 1; c <= m.Columns(); ++c) {
    CheckRun();
    if (m(row, c) != 0) m(row, c) *= factor;
  }
  steps.operations.push_back({RowOperation::Kind::kScale, row, 0, factor});
}

// Clears column c in the given rows against the pivot row.
void ClearColumn(ExactMatrix& m, int pivotRow, int c, int from, int to, RowSteps& steps) {
  for (int r = from; r <= to; ++r) {
    if (r == pivotRow || m(r, c) == 0) continue;
    AddMultiple(m, r, m(r, c) / m(pivotRow, c), pivotRow, steps);
  }
}

// The steps of one column, with the matrix they gave, where there were any.
void AddSteps(Solution& out, RowSteps& steps, const ExactMatrix& m, int bar) {
  if (steps.operations.empty()) return;
  steps.result = m;
  steps.bar = bar;
  out.Add(std::move(steps));
}

}  // namespace

int FirstZeroRow(const ExactMatrix& m, int columns) {
  for (int r = 1; r <= m.Rows(); ++r) {
    int c = 1;
    while (c <= columns && m(r, c) == 0) ++c;
    if (c > columns) return r;
  }
  return 0;
}

int FirstZeroColumn(const ExactMatrix& m) {
  for (int c = 1; c <= m.Columns(); ++c) {
    int r = 1;
    while (r <= m.Rows() && m(r, c) == 0) ++r;
    if (r > m.Rows()) return c;
  }
  return 0;
}

Elimination Eliminate(ExactMatrix& m, int columns, Reduce mode, int bar, Solution& out,
                      bool stopAtMissingPivot, bool stopAtZeroRow) {
  Elimination e;
  int row = 1;
  for (int c = 1; c <= columns && row <= m.Rows(); ++c) {
    int pivot = row;
    while (pivot <= m.Rows() && m(pivot, c) == 0) ++pivot;
    if (pivot > m.Rows()) {
      if (!stopAtMissingPivot) continue;
      e.missingPivot = c;
      break;
    }
    RowSteps steps;
    if (pivot != row) {
      m.SwapRows(pivot, row);
      steps.operations.push_back({RowOperation::Kind::kSwap, row, pivot, 0});
      ++e.swaps;
    }
    if (mode == Reduce::kJordan) {
      if (m(row, c) != 1) Scale(m, row, 1 / m(row, c), steps);
      ClearColumn(m, row, c, 1, m.Rows(), steps);
    } else {
      ClearColumn(m, row, c, row + 1, m.Rows(), steps);
    }
    AddSteps(out, steps, m, bar);
    e.pivotColumns.push_back(c);
    ++row;
    if (stopAtZeroRow) {
      e.zeroRow = FirstZeroRow(m, columns);
      if (e.zeroRow != 0) break;
    }
  }
  return e;
}

void ClearAbovePivots(ExactMatrix& m, const Elimination& e, int bar, Solution& out) {
  for (int row = e.Rank(); row >= 1; --row) {
    const int c = e.pivotColumns[static_cast<std::size_t>(row - 1)];
    RowSteps steps;
    if (m(row, c) != 1) Scale(m, row, 1 / m(row, c), steps);
    ClearColumn(m, row, c, 1, row - 1, steps);
    AddSteps(out, steps, m, bar);
  }
}

}  // namespace core
