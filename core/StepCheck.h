// The check of a student's own row step: is B obtained from A by one step
// of a Gauss solution, decided in exact fractions, and if not, where it goes
// wrong. A and B have the same sizes (at least one row and one column); an
// augmented matrix is checked as it stands, its last column like any other.
//
// One step is a swap ("R1 <-> R3"), a scaling by a non-zero number
// ("R3 = 1/2*R3"), an addition of a multiple of another row
// ("R2 = R2 - 3/2*R1"), or the combined step written in one go: several
// rows each plus a multiple of one pivot row, that row optionally scaled,
// optionally after one swap that brings it into place
// ("R1 <-> R2, R1 = 1/2*R1, R2 = R2 - 3*R1, R3 = R3 + R1"). The operations
// apply in the order written, and where several steps give B the one with
// the fewest operations is named.
//
// The listing writes A and B, which rows changed and why, and ends in the
// answer block, whose first line is one of
//
//   "Ответ: B = A"
//   "Ответ: шаг верен: R2 = R2 - 2*R1, R3 = R3 + R1"
//   "Ответ: шаг не распознан"  B row-equivalent to A (the same reduced row
//                              echelon form), but no one step gives it
//   "Ответ: шаг неверен"       B not row-equivalent to A
//
// and after the last two the nearest step (the one whose result differs
// from B in the fewest entries), its result and every entry where B
// differs: "строка 2, столбец 3: ожидалось -3, записано 3".
#pragma once

#include "StepWriter.h"

namespace core {

Lines StepCheckSteps(const ExactMatrix& a, const ExactMatrix& b);

}  // namespace core
