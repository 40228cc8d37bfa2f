// Whether the two matrices can be combined by the chosen operation, or the
// first matrix has the sizes the operation needs: asked before every run,
// so that no answer is given for matrices that cannot be combined. Each
// operation's rule is its row of the table of operations.
//
//   aa 3, bb 3, aa2 3, bb2 2, "*" -> "Матрицы нельзя перемножить: в первой 3 столбца, во второй 2 строки.",
//   "bb2" aa 3, bb 3, aa2 2, bb2 2, "+" -> "Матрицы разного размера (3 × 3 и 2 × 2) нельзя сложить.", "bb2"
//   aa 3, bb 2, aa2 4, bb2 3, "*" -> nothing: 3 columns meet 3 rows
#pragma once

#include <optional>

#include "Operations.h"

namespace core {

// `operation` is the selector's index; nothing selected gives nothing.
std::optional<SizeMismatch> Mismatch(const Sizes& s, int operation);
// The same, seeing all the request that the operation reads.
std::optional<SizeMismatch> Mismatch(const Request& r, int operation);

}  // namespace core
