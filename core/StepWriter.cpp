/*
 * Turns exact values, row operations and matrix listings into the text shown to students. Lines
 * keeps each line and its mark at the same index of two parallel vectors, and its additions are
 * counted against the limits of the run. The text helpers build on each other: Numbered names a
 * row, TermText writes a coefficient with its sign, and AddMultipleText and ScaleText join the two
 * into a row operation.
 */
#include "StepWriter.h"

#include <algorithm>

#include "RunLimits.h"

namespace core {

void Lines::Add(std::string line, Mark mark) {
  // Counted before either vector grows, so a run that ends here leaves text_ and mark_ equally
  // long.
  CheckRun(line.size());
  text_.push_back(std::move(line));
  mark_.push_back(mark);
}

void Lines::Append(const Lines& other) {
  // Counted already, when the other listing got them.
  text_.insert(text_.end(), other.text_.begin(), other.text_.end());
  mark_.insert(mark_.end(), other.mark_.begin(), other.mark_.end());
}

void ExactMatrix::SwapRows(int a, int b) {
  for (int c = 1; c <= columns_; ++c) std::swap((*this)(a, c), (*this)(b, c));
}

void ExactMatrix::ThrowOutside(int r, int c) const {
  std::string what = "entry (";
  what += std::to_string(r);
  what += ", ";
  what += std::to_string(c);
  what += ") of a ";
  what += std::to_string(rows_);
  what += " × ";
  what += std::to_string(columns_);
  what += " matrix";
  throw std::out_of_range(what);
}

ExactMatrix ExactMatrix::Without(int i, int j) const {
  ExactMatrix minor(rows_ - 1, columns_ - 1);
  // mr and mc advance only past kept rows and columns: Without(2, 1) of a 3 × 3 matrix puts entry
  // (3, 2) at (2, 1).
  for (int r = 1, mr = 1; r <= rows_; ++r) {
    if (r == i) continue;
    for (int c = 1, mc = 1; c <= columns_; ++c)
      if (c != j) minor(mr, mc++) = (*this)(r, c);
    ++mr;
  }
  return minor;
}

std::string FactorText(const Rational& value) {
  const std::string text = ExactText(value);
  if (value < 0 || denominator(value) != 1) return "(" + text + ")";
  return text;
}

std::string SummandText(const Rational& value) {
  const std::string text = ExactText(value);
  return value < 0 ? "(" + text + ")" : text;
}

std::string TermText(const Rational& coefficient, const std::string& name, bool first) {
  if (coefficient == 0) return {};
  std::string text;
  if (first) {
    if (coefficient < 0) text += '-';
  } else {
    text += coefficient < 0 ? " - " : " + ";
  }
  // The sign is already written, so only the magnitude follows; a magnitude of 1 is dropped,
  // giving "-x3".
  const Rational magnitude = abs(coefficient);
  if (magnitude != 1) text += ExactText(magnitude) + "*";
  return text + name;
}

std::string Numbered(char letter, int number) {
  // Appended, not "R" + to_string(): GCC 12 warns about that form
  // (-Wrestrict) where it inlines it.
  std::string text(1, letter);
  text += std::to_string(number);
  return text;
}

std::string Indexed(char letter, int row, int column) {
  std::string text = Numbered(letter, row);
  text += std::to_string(column);
  return text;
}

std::string SwapText(int a, int b) { return Numbered('R', a) + " <-> " + Numbered('R', b); }

std::string AddMultipleText(int target, const Rational& factor, int source) {
  const std::string row = Numbered('R', target);
  // TermText adds its term, so the factor is negated: 3/2 gives " - 3/2*R1" and -1 gives " + R1".
  return row + " = " + row + TermText(-factor, Numbered('R', source), false);
}

std::string ScaleText(int row, const Rational& factor) {
  const std::string name = Numbered('R', row);
  // The factor must be non-zero, as TermText writes nothing for zero.
  return name + " = " + TermText(factor, name, true);
}

std::string ValueText(const Rational& value, char separator) {
  std::string text = ExactText(value);
  if (denominator(value) != 1) text += " ~ " + ApproxText(value, separator);
  return text;
}

}  // namespace core
