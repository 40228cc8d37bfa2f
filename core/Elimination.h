// Gaussian elimination with its steps recorded, done once per solution
// and read by every operation that needs it: the determinant, the inverse,
// the rank and the system all take their answer from what it found.
//
// The pivot of a column is chosen as by hand: the first non-zero entry at
// or below the current row, so that rows are swapped only when the entry in
// place is zero, and the same matrix always gives the same steps.
#pragma once

#include <vector>

#include "Solution.h"

namespace core {

struct Elimination {
  // The column of each pivot, by pivot row: pivot i sits at (i, pivotColumns[i - 1]).
  std::vector<int> pivotColumns;
  int swaps = 0;
  // Where a stop asked for came: the column without a pivot, or the row
  // that became zero in columns 1..columns; 0 when it did not stop.
  int missingPivot = 0;
  int zeroRow = 0;
  int Rank() const { return static_cast<int>(pivotColumns.size()); }
};

enum class Reduce {
  kForward,  // zeros below each pivot: row echelon form
  kJordan,   // each pivot scaled to 1 and zeros above and below it
};

// Eliminates in columns 1..columns of m (the columns after them, such as
// the right-hand sides, follow every row operation). Adds, for every column
// that needed any, its row operations and the matrix they give (RowSteps),
// with a bar after column `bar` (0: none). With stopAtMissingPivot it stops
// at the first column without a pivot; with stopAtZeroRow also as soon as
// a row is zero in columns 1..columns after a column's steps, as a hand
// solution stops where it sees that the rows are dependent.
Elimination Eliminate(ExactMatrix& m, int columns, Reduce mode, int bar, Solution& out,
                      bool stopAtMissingPivot = false, bool stopAtZeroRow = false);

// The first row of m that is zero in columns 1..columns, the first column
// of m that is zero; 0 where there is none.
int FirstZeroRow(const ExactMatrix& m, int columns);
int FirstZeroColumn(const ExactMatrix& m);

// The back phase after a forward elimination: from the last pivot up, its
// row scaled so that the pivot is 1 and the entries above it cleared, the
// steps of each pivot that needed any added.
void ClearAbovePivots(ExactMatrix& m, const Elimination& e, int bar, Solution& out);

}  // namespace core
