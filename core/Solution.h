// A solution as data: what an exact operation computed, in the order a
// notebook shows it, each part saying what it is and none how it looks.
// The writers turn it into the listing's lines (WriteText) or into LaTeX
// (WriteLatex, SolutionLatex.h); the operations only compute it.
//
//   det of (1 2 / 3 4) is the solution
//     MatrixPart   "A", (1 2 / 3 4)
//     Computation  det A = 1*4 - 2*3 = 4 - 6 = -2, one step a line
//     AnswerStart
//     Computation  det A = -2
//   which WriteText writes as
//     "A =", " 1  2", " 3  4" (matrix rows), "det A = 1*4 - 2*3",
//     "      = 4 - 6", "      = -2", "Ответ: det A = -2"
//
// Names ("A", "A|b", "det A_2", "M12(M21)", "A^-1", "x3") are the ASCII
// names the listings use; the LaTeX writer reads them as names.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "EntryMatrix.h"
#include "Phrases.h"
#include "StepWriter.h"

namespace core {

// A factor of a product in a computation.
struct Factor {
  enum class Kind {
    kNumber,         // an entry, a minor's value: "(-3)" inside a product
    kPolynomial,     // an entry of A - λE, a minor's value there: "(1 - λ)"
    kName,           // "a12", "A12", "det A_1", "x2"
    kMinusOne,       // (-1)^(i+j) for a cofactor, (-1)^k for k swaps
    kDeterminantOf,  // a small matrix's determinant written inline: "|4 6; 7 9|"
  };
  Kind kind = Kind::kNumber;
  Rational number;
  Polynomial polynomial;
  std::string name;
  bool entry = false;         // kPolynomial: an entry of A - λE, "(2 - λ)"
  std::vector<int> exponent;  // kMinusOne: {i, j} or {k}
  ExactMatrix matrix;         // kDeterminantOf

  static Factor Number(const Rational& value);
  static Factor Number(const Polynomial& value);
  // An entry of a matrix: a number, or a polynomial written as an entry.
  static Factor Entry(const Rational& value) { return Number(value); }
  static Factor Entry(const Polynomial& value);
  static Factor Name(std::string name);
  static Factor MinusOne(std::vector<int> exponent);
  static Factor DeterminantOf(const ExactMatrix& m);
};

// A signed product, or a quotient of two factors.
struct Term {
  bool minus = false;
  std::vector<Factor> factors;
  std::optional<Factor> over;  // the divisor of a quotient
};

struct Expression {
  enum class Style {
    kWrittenOut,   // each number as it enters: "4*(1/5) + (-3/10)*3", "1/2 + (-1/3)"
    kCombination,  // signs between the terms, coefficients bare: "2 - 1/2*x3"
  };
  Style style = Style::kWrittenOut;
  std::vector<Term> terms;

  static Expression Value(const Rational& value);
  static Expression Value(const Polynomial& value);
  static Expression OfName(std::string name);
};

// "left = step = step = value"; no left: the chain starts with its first step.
struct Chain {
  std::string left;
  std::vector<Expression> steps;
  bool approximate = false;  // the last step, a number, with its decimal after " ~ " where not an integer
};

struct Computation {
  std::vector<Chain> chains;            // one line, ", " between them
  bool continued = false;               // one chain, each step on its own line under its "="
  std::optional<Rational> differsFrom;  // a check that failed: " ≠ V" after the value
};

struct RowOperation {
  enum class Kind {
    kSwap,         // Rtarget <-> Rsource
    kAddMultiple,  // Rtarget = Rtarget - factor*Rsource
    kScale,        // Rtarget = factor*Rtarget
    kCombine,      // Rtarget = factor*Rtarget + other*Rsource: "R2 = 2*R2 - 3*R1"
    kMultipleOf,   // Rtarget = factor*Rsource: "R3 = 2*R1"
    kPermute,  // the rows in a new order, rows[i] the one at i + 1: "строки переставлены: 2, 3, 1"
    kLeaveOut,  // the rows left out: "вычеркнута строка 3", "вычеркнуты строки 1 и 3"
  };
  Kind kind;
  int target;
  int source = 0;
  Rational factor;
  Rational other = 0;
  std::vector<int> rows = {};
};

// Row numbers as a sentence lists them: "2", "2 и 3", "1, 2 и 4".
struct RowNumbers {
  std::vector<int> rows;
};

// A step written as one notation: its row operations in the order written,
// ", " between them; `together` where they are read off A's rows as they
// stood, not one after another: "R2 = R2 - R1, R3 = R3 - R2 (одновременно,
// по строкам A)".
struct StepNotation {
  std::vector<RowOperation> operations;
  bool together = false;
};

// A value of a phrase: a count, an exact number, names ("rang A|b",
// "x2, x4"), row numbers or a step.
struct PhraseValue {
  std::variant<int, Rational, std::vector<std::string>, RowNumbers, StepNotation> value;
  PhraseValue(int count) : value(count) {}
  PhraseValue(const Rational& number) : value(number) {}
  PhraseValue(std::string name) : value(std::vector<std::string>{std::move(name)}) {}
  PhraseValue(const char* name) : value(std::vector<std::string>{name}) {}
  PhraseValue(std::vector<std::string> names) : value(std::move(names)) {}
  PhraseValue(RowNumbers rows) : value(std::move(rows)) {}
  PhraseValue(StepNotation step) : value(std::move(step)) {}
};

struct PhrasePart {
  Phrase phrase;
  std::vector<PhraseValue> values;
};

// A matrix whose entries are expressions in named parameters: the X of
// an equation whose solution has free entries, "3 - 2*x21" beside "x21".
using ExpressionMatrix = Matrix<Expression>;

// A matrix of numbers, of polynomials in λ (A - λE and its minors), or of
// expressions.
using AnyMatrix = std::variant<ExactMatrix, Matrix<Polynomial>, ExpressionMatrix>;

// A matrix with its name ("A =" and its rows), or its rows alone (no
// name); with bar > 0 augmented, the bar after column `bar`.
struct MatrixPart {
  std::string name;
  AnyMatrix matrix;
  int bar = 0;
};

// One step of an elimination: its row operations and the matrix they give.
struct RowSteps {
  std::vector<RowOperation> operations;
  ExactMatrix result;
  int bar = 0;
};

// The check begins ("Проверка:"), the answer block begins ("Ответ:"
// before its first line).
struct CheckStart {};
struct AnswerStart {};

using Part = std::variant<PhrasePart, MatrixPart, RowSteps, Computation, CheckStart, AnswerStart>;

class Solution {
 public:
  // Every part added asks whether the run was stopped (RunLimits.h).
  void Add(Part part);
  void Say(Phrase phrase, std::vector<PhraseValue> values = {});
  void Show(std::string name, AnyMatrix m, int bar = 0);
  void Compute(Chain chain);
  void ComputeContinued(Chain chain);
  void BeginCheck() { Add(CheckStart{}); }
  void BeginAnswer() { Add(AnswerStart{}); }
  void Append(const Solution& other);

  const std::vector<Part>& Parts() const { return parts_; }
  // The decimal separator of the approximations (" ~ 0,5").
  char separator = ',';

  // Where the listing would pass its limit (RunLimits.h) the steps are
  // dropped as they come, and the parts kept are the answer block's alone;
  // the check's outcome is kept as whether it held.
  bool StepsDropped() const { return dropped_; }
  // Set by an operation whose result is no shorter than its steps (an
  // expression: its intermediates are its answer's makings): past the
  // listing's bound it ends at once rather than compute on.
  bool endsWhenTooLong = false;
  bool Checked() const { return checked_; }
  bool CheckHeld() const { return !checkFailed_; }

 private:
  std::vector<Part> parts_;
  bool dropped_ = false;
  bool checked_ = false;
  bool checkFailed_ = false;
  std::optional<std::size_t> answerAt_;  // where AnswerStart stands in parts_
};

// The listing's lines, matrix rows marked as such. A solution that dropped
// its steps is written as a line saying so, the check's outcome in one
// line and the answer block, counted against the run's limits afresh.
Lines WriteText(const Solution& s);

// Whether a phrase with names joined by ", " ("x21, x22") keeps within
// the 80 characters a sentence of a listing may take; a longer one is
// said over lines of its own.
bool NamesFitOneLine(Phrase phrase, const std::vector<std::string>& names);

// A phrase with its values: counts in digits, numbers and names as the
// writer writes them, a list of names joined by ", ".
// Row numbers and steps as `rows` and `step` write them.
std::string FilledPhrase(const char* phrase, const std::vector<PhraseValue>& values,
                         std::string (*number)(const Rational&), std::string (*name)(const std::string&),
                         std::string (*rows)(const RowNumbers&), std::string (*step)(const StepNotation&));

// For the writers: the entry an expression is where it is one value
// alone (a number or a polynomial), else nullptr; the terms joined by
// their signs (" + ", " - ", a leading "-"), each written by `term`.
const Factor* LoneEntry(const Expression& e);
// The exponent of a power of -1: "2", "1+3".
std::string ExponentText(const std::vector<int>& exponent);
std::string JoinedTerms(const Expression& e, std::string (*term)(const Term&, Expression::Style));

// The text of one expression, one chain: what WriteText writes of them.
std::string ExpressionText(const Expression& e);
// An expression as an entry of a written matrix (WriteMatrix).
inline std::string ExactText(const Expression& e) { return ExpressionText(e); }
std::string ChainText(const Chain& c, char separator);

// Entry (r, c) of the product of a and b written out: c21 = 4*(1/5) +
// 0*(11/10) + (-3/10)*3 = -1/10. `value`, when given, receives the entry.
Chain ProductEntry(const ExactMatrix& a, const ExactMatrix& b, int r, int c, Rational* value = nullptr);

// Entry (r, c) of the sum (with `subtract` the difference) of a and b
// written out: c12 = 1/2 + (-1/3) = 1/6. `value`, when given, receives
// the entry.
Chain EntrywiseEntry(const ExactMatrix& a, const ExactMatrix& b, int r, int c, bool subtract,
                     Rational* value = nullptr);

// Row r of a system's coefficients (columns 1..x.size()) with the values
// x put in, its left side computed: 2*1 + (-1)*2 + 1*3 = 3. `value`, when
// given, receives the left side.
Chain Substitution(const ExactMatrix& coefficients, int r, const std::vector<Rational>& x,
                   Rational* value = nullptr);

// coefficient*name as a term of a combination, the sign taken out: 3*x2,
// -x3; nullopt for a zero coefficient.
std::optional<Term> CombinationTerm(const Rational& coefficient, const std::string& name);

// The answer block of a system with one solution: "единственное решение",
// then xk = V (with " ~ D" where V is not an integer) for every unknown.
void AddUniqueAnswer(Solution& s, const std::vector<Rational>& x);

// For the writers, with the phrases of one of them (PhraseText,
// PhraseLatex): row numbers ("1, 2 и 4"), a new order of rows or rows left
// out in words, a step with each operation written by `operation`.
std::string RowNumbersWritten(const RowNumbers& r, const char* (*phrase)(Phrase));
std::string RowsInWords(const RowOperation& op, const char* (*phrase)(Phrase));
std::string StepNotationWritten(const StepNotation& s, const char* (*phrase)(Phrase),
                                std::string (*operation)(const RowOperation&));

// Row numbers and a step as the text listing writes them; one row
// operation as a line of an elimination writes it.
std::string RowNumbersText(const RowNumbers& r);
std::string RowOperationText(const RowOperation& op);
std::string StepNotationText(const StepNotation& s);

}  // namespace core
