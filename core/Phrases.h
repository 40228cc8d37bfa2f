// The catalogue of the listings' phrases: every Russian sentence an exact
// listing says (the verdicts, the conclusions, the check's words), each
// named by what it says, with "{}" where its values stand, in order. The
// writers take them from here, the text writer as they are, the LaTeX
// writer from their LaTeX form, so that a phrase is written once.
//
//   PhraseText(Phrase::kZeroRow)   -> "Строка {} состоит из нулей: {} = 0."
//   PhraseLatex(Phrase::kZeroRow)  -> "\text{Строка {} состоит из нулей:}\ {} = 0."
//
// In the LaTeX form a value stands in math mode: a number, a name
// (LatexName in SolutionLatex.h) or a list of names.
#pragma once

#include <string>
#include <vector>

namespace core {

enum class Phrase {
  kAnswer,               // "Ответ:"
  kCheck,                // "Проверка:"
  kZeroRow,              // row r, the determinant's name
  kZeroColumn,           // column c, the name
  kNoPivot,              // column c, the name
  kLeftZeroRow,          // the inverse by A|E: row r
  kLeftRowBecameZero,    // row r
  kSingular,             // "det A = 0: матрица вырожденная."
  kNoInverse,            // the answer: "обратной матрицы нет, det A = 0."
  kByAdjugate,           // 1/det A
  kCheckFailed,          // the equality that should have held
  kInconsistent,         // rang A, rang A|b
  kUniqueSolution,       // rang A, rang A|b, the rank
  kManySolutions,        // rang A, rang A|b, the rank, the unknowns, the free ones
  kBasicAndFree,         // the basic unknowns, the free ones
  kNoBasicAndFree,       // the free ones
  kSolutionPart,         // "X0:"
  kHomogeneousCheck,     // "F1, однородная система:"
  kNoSolutionsAnswer,    // "решений нет."
  kOneSolutionAnswer,    // "единственное решение"
  kManySolutionsAnswer,  // "бесконечно много решений"
  kOneFreeUnknown,       // x3
  kFreeUnknowns,         // x3, x4
  kColumnRanks,          // column k, rang A, the rank, rang A|bk, its rank
  kByColumnsAnswer,      // "по столбцам B"
  kColumnAnswer,         // "Столбец k:"
  kCramerInapplicable,   // det A = 0: use Gauss
  kCramerInapplicableAnswer,
  kCramerApplies,  // "det A не равен нулю: ..."
  kMatrixMethodInapplicable,
  kMatrixMethodProduct,    // "X = A^-1*B:"
  kExpandAlongRow,         // the determinant, row r, its zeros
  kExpandAlongColumn,      // the determinant, column c, its zeros
  kExpandAlongRowNoZeros,  // the determinant, row r, the matrix
  kExpandAlongColumnNoZeros,
  kMinorZeroRow,             // the minor, row r, the minor
  kMinorZeroColumn,          // the minor, column c, the minor
  kSkipOneTerm,              // the cofactor
  kSkipTerms,                // the cofactors
  kEchelonRank,              // the rank: the echelon form's non-zero rows
  kExpandAlongChosenRow,     // the determinant, row r: the line the exercise names
  kExpandAlongChosenColumn,  // the determinant, column c
  kChosenRowPast,            // row r, past the matrix: the best line instead
  kChosenColumnPast,         // column c
  kBFromTheLastColumn,       // A|b with b typed on the right: where b was taken from
  // Expressions (Expression.h).
  kExpression,               // the expression as read
  kPowerByProducts,          // "Степень считается умножениями: ..."
  kInverseNamedA,            // the matrix, named A in its inverse's steps
  kNoInverseSingularGauss,   // the matrix whose inverse is needed
  kNoInverseNotSquareGauss,  // the matrix
  kGaussNames,               // A and B of the steps
  kByTransposes,             // X*A = B, A^T*X^T = B^T
  kGaussNamesTransposed,     // A and B of the steps
  kTransposedColumns,        // "Столбцы X^T — строки X."
  kHomogeneous,              // "Система однородная."
  kFundamentalSystem,        // "Фундаментальная система решений:"
  kFundamentalNamed,         // "F1, F2"
  kEquationNoSolution,       // "уравнение A*X = B решений не имеет"
  kColumnInconsistent,       // "A|b2"
};

// The phrase as the text listing says it.
const char* PhraseText(Phrase p);
// The phrase as a LaTeX fragment in math mode.
const char* PhraseLatex(Phrase p);

// The refusals of what an operation cannot work on (Operations.h), said
// before any cell is read; text only.
enum class Refusal {
  kCannotMultiply,   // "3 столбца", "2 строки"
  kNotOneShape,      // "3 × 3", "2 × 2", what cannot be done
  kEmpty,            // rows, columns
  kFirstEmpty,       // rows, columns
  kSecondEmpty,      // rows, columns
  kNotSquare,        // what only a square matrix has, rows, columns
  kNotASystem,       // "... а в этой столбцов: 1"
  kSystemNotSquare,  // the method, rows, columns
  kNotRightSides,    // "из 3 строк", "3 × 2"
  kRowsOfB,          // "3 строки", "2 строки"
  kRowsOfEquation,   // "3 × 3", "3 строки", "2 × 1", "2 строки"
};
const char* RefusalText(Refusal r);

// The nouns that follow a count, each in its three Russian forms.
enum class Noun {
  kColumns,       // 1 столбец, 2 столбца, 5 столбцов
  kRows,          // 1 строка, 2 строки, 5 строк
  kRowsGenitive,  // (из) 1 строки, 2 строк, 5 строк
};
// "3 столбца", "11 строк".
std::string Counted(int n, Noun noun);

// The phrase with its values, in order, where it has "{}".
std::string Filled(const char* phrase, const std::vector<std::string>& values);

}  // namespace core
