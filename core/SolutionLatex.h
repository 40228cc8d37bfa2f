// The LaTeX writer: a solution (Solution.h) as a fragment for amsmath,
// to paste into a document whose preamble has no more than
//
//   \documentclass{article}
//   \usepackage[T2A]{fontenc}
//   \usepackage[utf8]{inputenc}
//   \usepackage[russian]{babel}
//   \usepackage{amsmath}
//   \usepackage{amssymb}
//
// The fragment is one gather* display, a line a part: matrices as pmatrix
// (an augmented one as an array with its bar), each step of an elimination
// as "\sim" with its row operations over it, fractions as \frac, names as
// x_{1}, \det A, A^{-1}, A^{T}, the phrases as \text{...}, the check and
// the answer after \text{Проверка:} and \text{Ответ:}. A decimal comma is
// written {,} so that math mode does not space it.
//
//   LatexNumber(-1/2, ',')     -> "-\frac{1}{2}"
//   LatexName("det A_2")       -> "\det A_{2}"
//   LatexName("M12(M21)")      -> "M_{12}(M_{21})"
#pragma once

#include <string>

#include "Solution.h"

namespace core {

std::string WriteLatex(const Solution& s);

std::string LatexNumber(const Rational& value);
// -\lambda^{3} + 2 \lambda^{2} - \lambda + 5
std::string LatexPolynomial(const Polynomial& p, PolynomialForm form = PolynomialForm::kValue);
// A listing's ASCII name in math mode.
std::string LatexName(const std::string& name);

// The whole document the fragment compiles in, for a page of its own.
std::string LatexDocument(const std::string& fragment);

}  // namespace core
