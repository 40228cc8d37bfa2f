// The operations in exact numbers, each computing a solution (Solution.h)
// for a matrix of at least one row and one column, as a notebook shows it:
// the matrix as read, the steps, the conclusion in words, the check where
// a course asks for one, and last the answer block. WriteText writes it as
// the listing's lines, the answer's first line beginning with "Ответ:".
// The steps end in the answer's own lines, which the block repeats:
//
//   det   "det A = V" or its last "      = V" (" ~ D" after a non-integer),
//         or why it is 0: "В столбце 3 нет ведущего элемента: det A = 0."
//         Block: "Ответ: det A = V"
//   A^-1  "A^-1 =" and its rows, then the check A*A^-1 = E; or
//         "det A = 0: матрица вырожденная." Block: "Ответ: A^-1 =" and its
//         rows, or "Ответ: обратной матрицы нет, det A = 0."
//   A^T   "A^T =" and its rows. Block: "Ответ: A^T =" and its rows
//   rang  "rang A = r". Block: "Ответ: rang A = r"
//   A|b   "rang A = r, rang A|b = s" and the verdict ("...: система
//         несовместна."), then for a solution "xk = E" for each basic
//         unknown, for a family the general solution X = X0 + x2*F1 + ...,
//         and the check. Block: "Ответ: решений нет.", or "Ответ:
//         единственное решение" and "xk = V" for every unknown, or "Ответ:
//         бесконечно много решений", "xk = E" for each basic unknown and
//         the line naming the free ones
//   A*X=B as A|b for one column; for several, per column as A|b, its
//         unknowns that column's entries of X (x11, x21, ... for the
//         first), then "X =" and its rows and the check A*X = B when every
//         column has one solution; when every one has one or many, X with
//         the free entries as themselves ("3 - 2*x21", "x21"), the general
//         solution X = X0 + x21*F1 + ... and its check as a system's.
//         Block: "Ответ: X =" and its rows; "Ответ: бесконечно много
//         решений", X and the line naming the free entries; or "Ответ:
//         уравнение A*X = B решений не имеет" and each column with none
//
// Non-integers after " ~ " use the given decimal separator (the
// solution's `separator`).
//
// The parts the solutions are made of are here too, so that an operation
// built on a determinant, an inverse or a check computes them as these do:
//
//   WriteDeterminantSteps(out, (1 2 / 3 4), "A_2") adds the computation
//     det A_2 = 1*4 - 2*3 = 4 - 6 = -2, written one step a line,
//   and returns -2;
//   WriteProductCheck(out, A, A^-1, E, "A*A^-1 = E") adds "c11 = ...",
//   one computation per entry, then the equality A*A^-1 = E.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Calculator.h"
#include "DeterminantParts.h"
#include "Solution.h"

namespace core {

// Square matrices only.
Solution DeterminantSteps(const ExactMatrix& a, char separator);
Solution InverseSteps(const ExactMatrix& a, char separator);

Solution TransposeSteps(const ExactMatrix& a);
Solution RankSteps(const ExactMatrix& a);

// The last column holds the right-hand sides: at least two columns.
Solution SystemSteps(const ExactMatrix& a, char separator);

// A·X = B: b has as many rows as a and at least one column. One column is
// the system A|b; several, Gauss-Jordan on A|B, each column of B read as
// its own system.
Solution MatrixEquationSteps(const ExactMatrix& a, const ExactMatrix& b, char separator);

// The determinant by its formula, over numbers (DeterminantParts.h).
using DeterminantFormula = FormulaOfEntries<Rational>;

// The determinant's steps after its matrix has been shown (the caller
// shows A): the formula up to 3 × 3, the elimination beyond, one
// computation from "det A_2" (the name in ASCII) to its value; or, by
// elimination, the phrase saying why it is 0 ("Строка 2 состоит из нулей:
// det A_2 = 0."). Returns the value. Square matrices only.
Rational WriteDeterminantSteps(Solution& out, const ExactMatrix& a, const std::string& name);

// The inverse's steps after A has been shown, as A^-1 computes them up to
// the matrix A^-1, which they end with: the determinant and the cofactors
// up to 3 × 3, Gauss-Jordan on A|E beyond. Returns the inverse; for a
// singular matrix nullopt, after the phrases that say why, the last
// "det A = 0: матрица вырожденная.". Square matrices only.
std::optional<ExactMatrix> WriteInverseSteps(Solution& out, const ExactMatrix& a);

// The check of a product a*x = expected (x has as many rows as a has
// columns, expected the product's sizes), to follow the check's start
// that the caller adds: every entry of a*x written out (ProductEntry),
// row by row, then `equality` ("A*A^-1 = E") when each entry is the
// expected one. Otherwise, which is a fault of the program and never
// happens, a last phrase saying that the check failed; returns whether it
// held.
bool WriteProductCheck(Solution& out, const ExactMatrix& a, const ExactMatrix& x, const ExactMatrix& expected,
                       const std::string& equality);

// The check of a solution, to follow the check's start (or a phrase
// naming the solution checked): for each equation r, the values x put into
// its coefficients (columns 1..x.size() of `coefficients`), its left side
// computed, "2*1 + (-1)*2 + 1*3 = 3", which is rightSides[r - 1]. A left
// side that differs (a fault of the program) is followed by " ≠ " and the
// right side; returns whether every equation held.
bool WriteSystemCheck(Solution& out, const ExactMatrix& coefficients, const std::vector<Rational>& x,
                      const std::vector<Rational>& rightSides);

// The system a (its right-hand sides in the last column) solved by Gauss
// as A|b solves it, after the caller has shown it as `ab`: the steps, the
// ranks of `name` and of `ab` and the verdict, and for a consistent one the
// basic and free unknowns, the back steps and each basic unknown solved.
// Returns the fundamental system, F1, F2, ... (none for a single solution
// or none).
std::vector<std::vector<Rational>> WriteGaussSteps(Solution& out, const ExactMatrix& a,
                                                   const std::string& name, const std::string& ab);

// A vector as a matrix of one column: X0, F1 as a listing shows them.
ExactMatrix Column(const std::vector<Rational>& x);

// The eigenvalues and eigenvectors of a square matrix of 1 to 6 rows.
Solution EigenSteps(const ExactMatrix& a, char separator);

// The systems as they are set, the determinant by expansion and the exact
// entrywise operations: A is the first matrix, B (or b) the second. Each
// listing starts from the matrices as read and ends with its answer block,
// the line "Ответ: ..." and what follows it:
//
//   Крамер     "Ответ: единственное решение" and "xk = V" for each unknown,
//              or "Ответ: формулы Крамера неприменимы, det A = 0."
//   A^-1*B     as Крамер for one column of B, "Ответ: X =" and the rows of X
//              for several, or "Ответ: обратной матрицы нет, det A = 0."
//   det разл.  "Ответ: det A = V"
//   A*B, A+B, A-B in fractions: "Ответ: A*B =" (A+B, A-B) and its rows
//
// CramerSteps: A square, b one column of as many rows.
Solution CramerSteps(const ExactMatrix& a, const ExactMatrix& b, char separator);
// MatrixMethodSteps: A square, B of as many rows.
Solution MatrixMethodSteps(const ExactMatrix& a, const ExactMatrix& b, char separator);
// ExpansionSteps: A square; along the chosen line where one is chosen
// (number > 0), the line with the most zeros otherwise.
Solution ExpansionSteps(const ExactMatrix& a, char separator, const ChosenLine& line = {});
// ExactProductSteps: as many columns in A as rows in B.
Solution ExactProductSteps(const ExactMatrix& a, const ExactMatrix& b);
// ExactSumSteps, ExactDifferenceSteps: A and B of one size.
Solution ExactSumSteps(const ExactMatrix& a, const ExactMatrix& b);
Solution ExactDifferenceSteps(const ExactMatrix& a, const ExactMatrix& b);

}  // namespace core
