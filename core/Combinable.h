// Whether the two matrices can be combined by the chosen operation: a
// product needs as many rows in the second matrix as the first has columns,
// a sum or a difference two matrices of one shape. Asked before every run,
// so that no answer is given for matrices that cannot be combined.
//
//   aa 3, bb 3, aa2 3, bb2 2, "*" -> "Матрицы нельзя перемножить: в первой 3 столбца, во второй 2 строки.",
//   "bb2" aa 3, bb 3, aa2 2, bb2 2, "+" -> "Матрицы разного размера (3 × 3 и 2 × 2) нельзя сложить.", "bb2"
//   aa 3, bb 2, aa2 4, bb2 3, "*" -> nothing: 3 columns meet 3 rows
#pragma once

#include <optional>
#include <string>

#include "Calculator.h"

namespace core {

struct SizeMismatch {
  // What the user reads, in Russian (UTF-8), with its full stop. A shape is
  // written rows × columns.
  std::string message;
  // The size field of the second matrix to change: "bb2" or "aa2".
  std::string field;
};

// `operation` is the selector's index: 0 "*", 1 "+", 2 "-". Every other
// index (nothing selected, or an operation on the first matrix alone) has
// nothing to match and gives nothing.
std::optional<SizeMismatch> Mismatch(const Sizes& s, int operation);

}  // namespace core
