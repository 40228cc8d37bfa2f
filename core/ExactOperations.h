// The operations in exact numbers, each a listing of lines (ASCII, no line
// breaks) for a matrix of at least one row and one column. Each starts from
// the matrix as read and ends in its fixed answer line or lines:
//
//   det   "det A = V" (with " ~ D" where V is not an integer)
//   A^-1  "A^-1 =" and its rows, or "det A = 0" when there is none
//   A^T   "A^T =" and its rows
//   rang  "rang A = r"
//   A|b   "rang A = r, rang A|b = s", then "xk = E" for each basic unknown
//         when the system has a solution
//
// Non-integers after " ~ " use the given decimal separator.
#pragma once

#include "StepWriter.h"

namespace core {

// Square matrices only.
Lines DeterminantSteps(const ExactMatrix& a, char separator);
Lines InverseSteps(const ExactMatrix& a, char separator);

Lines TransposeSteps(const ExactMatrix& a);
Lines RankSteps(const ExactMatrix& a);

// The last column holds the right-hand sides: at least two columns.
Lines SystemSteps(const ExactMatrix& a, char separator);

// The determinant of a square matrix of 1 to 3 rows by its formula, every
// product written out: the lines after "det A = " (the products, then
// their values) and the value.
struct DeterminantFormula {
  std::string products;  // "1*4 - 2*3"
  std::string values;    // "4 - 6"
  Rational value;
};
DeterminantFormula FormulaOf(const ExactMatrix& a);

}  // namespace core
