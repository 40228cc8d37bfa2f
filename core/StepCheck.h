// The check of a student's own row step: is B obtained from A by one step
// of a Gauss solution, decided in exact fractions, and if not, where it goes
// wrong. A and B have the same number of columns (at least one row and one
// column) and B as many rows as A, or fewer where rows are left out; an
// augmented matrix is checked as it stands, its last column like any other.
//
// One step is, as students write it:
//  - a swap ("R1 <-> R3"), a scaling by a non-zero number ("R3 = 1/2*R3"),
//    an addition of a multiple of another row ("R2 = R2 - 3/2*R1"), or the
//    combined step written in one go: several rows each plus a multiple of
//    one pivot row, that row optionally scaled, optionally after one swap
//    that brings it into place ("R1 <-> R2, R1 = 1/2*R1, R2 = R2 - 3*R1,
//    R3 = R3 + R1"); these operations apply in the order written;
//  - integer elimination: rows each a non-zero multiple of itself plus a
//    multiple of one pivot row ("R2 = 2*R2 - 3*R1, R3 = 2*R3 - 5*R1");
//  - several rows changed at once, each its own row (times a non-zero
//    number) plus a multiple of one other row of A as it stood, the whole
//    step one that can be undone (B = T*A, T invertible):
//    "R2 = R2 - R1, R3 = R3 - R2 (одновременно, по строкам A)";
//  - a new order of the rows with scalings of any rows
//    ("строки переставлены: 2, 3, 1, R3 = 2*R3");
//  - a zero row, or one equal or proportional to a row that stays, left
//    out ("вычеркнута строка 3"), the only step after which B has fewer
//    rows.
// Where several steps give B the one with the fewest operations is named,
// and a step that multiplies the determinant by k != 1 says so:
// "определитель умножен на -1".
//
// The listing writes A and B, which rows changed and why, and ends in the
// answer block, whose first line is one of
//
//   "Ответ: B = A"
//   "Ответ: шаг верен: R2 = R2 - 2*R1, R3 = R3 + R1"
//   "Ответ: шаг неверен"       B differs from the nearest step in a few
//                              entries (at least one, at most a third of
//                              those the step changes), or B does not have
//                              A's row space
//   "Ответ: шаг не распознан"  otherwise: B has A's row space, but no step
//                              gives it; where A's rows span every row of
//                              their length that says nothing, and the
//                              listing does not claim that B is equivalent
//
// and after the last two the nearest step (the one whose result differs
// from B in the fewest entries; of steps as near, the one the student
// meant: the one that gives B's new zeros, then the one that adds a row
// above the changed one, then the one of fewer and simpler factors), its
// result and every entry where B differs: "строка 2, столбец 3: ожидалось
// -3, записано 3".
#pragma once

#include "Solution.h"

namespace core {

Solution StepCheckSteps(const ExactMatrix& a, const ExactMatrix& b);

}  // namespace core
