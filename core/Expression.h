// Expressions as a student writes them in the notebook, typed into the
// operation selector: read by a parser, computed in exact fractions by an
// evaluator that writes every intermediate as the exact operations write
// theirs.
//
//   2A - 3B^T        two times A minus three times B transposed
//   A^2 - 3A + 2E    E is the identity of the size its place needs
//   det(A)*B         det(…), rang(…), tr(…) are numbers
//   X*A = B          an equation: the unknown X once on the left
//
// The grammar: A, B, E, X (also the Cyrillic А, В, Е, Х and lower case);
// numbers as integers or decimals with either separator, a fraction p/q of
// two of them, no exponent; + and - (also unary), *, a product without *
// before a matrix or a bracket (2A, AB, 2(A+B)); postfix ^k with an integer
// k from -20 to 20 and ^T; brackets; det, rang, tr. From the highest
// precedence: ^ and ^T, the unary minus, products left to right, + and -.
// "·" and "×" read as "*", "−" as "-", "ᵀ" as "^T", "⁻¹" as "^-1", "²" and
// "³" as powers. At most 200 characters. A text that is not an expression
// throws CalcError with a Russian message naming the place, counted in
// characters from 1 with the spaces:
//
//   "A + * B" -> "Выражение, знак 5: после «+» ожидается матрица или число."
//   "2C"      -> "Выражение: неизвестная буква «C»."
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "Solution.h"

namespace core {

inline constexpr int kMaxExpressionLength = 200;
inline constexpr int kMaxExponent = 20;

// The solution, written as the listing "Выражение: 2*A - 3*B^T", the
// matrices it reads, each intermediate in the order of evaluation with its
// name and its entries written out, each determinant and inverse with its
// own steps, then the answer block "Ответ: 2*A - 3*B^T =" and its rows
// ("Ответ: X =" for an equation, "Ответ: det(A) + 1 = 5" for a number).
// `b` is read only where the expression names B.
Solution ExpressionSteps(std::string_view text, const ExactMatrix& a, const ExactMatrix& b, char separator);

// The value alone, as the listing's answer gives it: a number or a matrix
// (for an equation solved by an inverse, X).
using ExpressionValue = std::variant<Rational, ExactMatrix>;
ExpressionValue EvaluateExpression(std::string_view text, const ExactMatrix& a, const ExactMatrix& b);

// Whether the text names the matrix `letter` ('A' or 'B'), read as far as
// it can be read: the window greys the second matrix when it is not named.
bool ExpressionReads(std::string_view text, char letter);

// Whether the text is to be computed as an expression: anything but
// spaces.
bool IsExpressionText(std::string_view text);

// Whether the text is a word of two or more letters that reads as no
// expression: "rank", "Kramer", "inverse", though not "AB", "detA" or
// "trA". Such a word is meant for an operation's name.
bool IsUnknownWord(std::string_view text);

}  // namespace core
