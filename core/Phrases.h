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
  // A listing past its length (RunLimits.h): the steps dropped, the
  // check's outcome in one line, and what the window says meanwhile.
  kStepsTooLong,
  kCheckHeldLine,
  kCheckFailedLine,
  kStepsDroppedWhileComputing,
  // The eigenvalues and eigenvectors.
  kCharacteristicEquation,  // "Характеристическое уравнение:"
  kSquareFreeFactor,        // the power of a factor without repeated roots
  kHornerRoot,              // the root, the divisor λ - root
  kQuadraticFactor,         // the quadratic
  kQuarticSplit,            // a quartic as two quadratics
  kApproximatedFactor,      // the degree
  kEigenvalue,              // λ1, its value, its algebraic multiplicity
  kEigenvectorsOf,          // λ1, its value
  kFamilyOfOne,             // λ1: "X = c1*F1, c1 не равно нулю"
  kFamily,              // λ1: "X = c1*F1 + c2*F2, c1, c2 не равны нулю одновременно"
  kMultiplicities,      // "λ1 = 2", the algebraic, the geometric multiplicity
  kSurdVector,          // F1, its entries
  kNoRealVectors,       // "λ2,3 = 1 ± √2*i"
  kApproximateVectors,  // λ1
  kDiagonalizable,      // "матрица диагонализируема"
  kTooFewVectors,       // the eigenvalues that lack vectors
  kComplexEigenvalues,  // the complex ones
  kApproximateEigenvalue,  // λ3, its value to 6 digits, its algebraic multiplicity
  // The step check (StepCheck.h).
  kStepFewerRows,  // the rows of B, of A
  kNoRowChanged,
  kBIsA,                   // the answer
  kRowChanged,             // the row
  kRowsChanged,            // the rows
  kStepRight,              // the answer: the step
  kStepWrong,              // the answer
  kCannotLeaveOut,         // row r
  kStepGivesB,             // the step
  kStepInWordsGivesB,      // a step in words, in brackets
  kDeterminantMultiplied,  // k
  kNoStepGivesB,
  kRowsSpanAll,  // n, n
  kReducedA,
  kReducedB,
  kReducedSame,
  kReducedDiffer,
  kAllRowsCombinations,  // rang A, rang B
  kRowNotCombination,    // the row
  kRowsNotCombinations,  // the rows
  kRanksOfAAndB,         // rang A, rang B
  kOneCellOffNearest,
  kOneCellOffA,
  kCellsOffNearest,       // the misses, the entries the step changes
  kStepNotRecognized,     // the answer
  kEquivalentNotOneStep,  // the rank
  kNearestStep,           // the step
  kStepResult,
  kDifferencesFromStep,
  kNoStepNearer,
  kDifferencesFromA,
  kEntryDiffers,         // row, column, expected, written
  kLeftOutZero,          // the row
  kLeftOutEqual,         // the row, the row it equals
  kLeftOutProportional,  // the row, the row, how
  kRowsPermuted,         // the new order
  kRowLeftOut,           // the row
  kRowsLeftOut,          // the rows
  kTogether,             // after a step read off A's rows as they stood
  kAnd,                  // the last of listed rows
  // The second and third lines of the step check's longer sentences, so
  // that no line of a listing runs past 80 characters.
  kCannotLeaveOutRanks,  // rang A, rang B
  kNoStepGivesBAdding,
  kNoStepGivesBLeavingOut,
  kRowsSpanAnyMatrix,  // n
  kRowsSpanSayNothing,
  kEquivalentStepsMerged,
  kEigenMatrixNamed,    // λ1: "M = A - λ1*E"
  kHomogeneous,         // "Система однородная."
  kFundamentalSystem,   // "Фундаментальная система решений:"
  kFundamentalNamed,    // "F1, F2"
  kEquationNoSolution,  // "уравнение A*X = B решений не имеет"
  kColumnInconsistent,  // "A|b2"
  // The zero entries' cofactors over two lines, where in one they would
  // run past 80 characters: the names, then the sentence's end.
  kSkipTermsOpening,  // the cofactors
  kSkipTermsClosing,
  kFundamentalCheck,         // "F1, однородное уравнение:"
  kNamedEquationNoSolution,  // "X*A = B"
  // An entry of A*F for a vector with entries p + q*√d.
  kSurdCheckEntry,  // "c11", the products, their value
  // A complex pair in the answer: no geometric multiplicity over the reals.
  kPairMultiplicity,  // "λ1,2 = ±i", the algebraic multiplicity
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
  kEigenTooLarge,    // rows, columns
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
