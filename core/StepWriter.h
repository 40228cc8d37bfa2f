// The step writer: how every listing of the exact operations writes a
// matrix and a row operation, so that all of them read alike.
//
//   WriteMatrix of (1 -1/2 / 10 3) gives the two lines
//   " 1  -1/2"
//   "10     3"
//   AddMultipleText(2, 3/2, 1) -> "R2 = R2 - 3/2*R1"
//   SwapText(1, 3)             -> "R1 <-> R3"
//   ScaleText(2, 1/3)          -> "R2 = 1/3*R2"
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "ExactNumber.h"

namespace core {

// A listing: its lines (UTF-8, no line breaks), each known to be a row of a
// written matrix, a line of a computation that goes on over several lines,
// or neither, so that a screen can line up a matrix's columns and the «=»
// of such a computation without guessing from the text. Every line added counts against the run's
// limits (RunLimits.h): a stopped run or an overlong listing ends here.
class Lines {
 public:
  Lines() = default;
  Lines(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) push_back(line);
  }
  void push_back(std::string line) { Add(std::move(line), Mark::kNone); }
  void PushMatrixRow(std::string line) { Add(std::move(line), Mark::kMatrixRow); }
  // The first line of a computation written over several lines, or one of
  // its continuation lines ("det A = 1*4 - 2*3", "      = 4 - 6").
  void PushComputationLine(std::string line) { Add(std::move(line), Mark::kComputation); }
  void Append(const Lines& other);

  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  const std::string& operator[](std::size_t i) const { return text_[i]; }
  const std::string& back() const { return text_.back(); }
  std::vector<std::string>::const_iterator begin() const { return text_.begin(); }
  std::vector<std::string>::const_iterator end() const { return text_.end(); }
  bool IsMatrixRow(std::size_t i) const { return mark_[i] == Mark::kMatrixRow; }
  bool IsComputationLine(std::size_t i) const { return mark_[i] == Mark::kComputation; }

 private:
  enum class Mark : unsigned char { kNone, kMatrixRow, kComputation };
  void Add(std::string line, Mark mark);
  std::vector<std::string> text_;
  std::vector<Mark> mark_;
};

// A matrix of exact values, rows and columns counted from 1. In a build
// with the tests (LORVENA_CHECKED_ACCESS) an entry outside the matrix
// throws std::out_of_range, so that the tests see any such access.
class ExactMatrix {
 public:
  ExactMatrix() = default;
  ExactMatrix(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  Rational& operator()(int r, int c) { return cells_[Index(r, c)]; }
  const Rational& operator()(int r, int c) const { return cells_[Index(r, c)]; }
  void SwapRows(int a, int b);
  // The matrix without row i and column j: the minor's matrix.
  ExactMatrix Without(int i, int j) const;
  bool operator==(const ExactMatrix&) const = default;

 private:
  [[noreturn]] void ThrowOutside(int r, int c) const;
  std::size_t Index(int r, int c) const {
#ifdef LORVENA_CHECKED_ACCESS
    if (r < 1 || r > rows_ || c < 1 || c > columns_) ThrowOutside(r, c);
#endif
    return static_cast<std::size_t>((r - 1) * columns_ + (c - 1));
  }
  int rows_ = 0;
  int columns_ = 0;
  std::vector<Rational> cells_;
};

// The characters of a UTF-8 text, for lining up columns ("λ" is one).
inline std::size_t Width(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// One line per row, entries right-aligned in columns two spaces apart;
// with bar > 0 a "|" stands between columns bar and bar + 1. The entries
// are numbers or anything else ExactText writes (polynomials in λ); the
// rows go to out.PushMatrixRow (Lines, or a writer of its own).
template <class Out, class M>
void WriteMatrix(Out& out, const M& m, int bar = 0) {
  std::vector<std::vector<std::string>> text(static_cast<std::size_t>(m.Rows()));
  std::vector<std::size_t> width(static_cast<std::size_t>(m.Columns()), 0);
  for (int r = 1; r <= m.Rows(); ++r) {
    for (int c = 1; c <= m.Columns(); ++c) {
      if constexpr (requires { EntryText(m(r, c)); })
        text[r - 1].push_back(EntryText(m(r, c)));  // polynomials: "2 - λ"
      else
        text[r - 1].push_back(ExactText(m(r, c)));
      width[c - 1] = std::max(width[c - 1], Width(text[r - 1].back()));
    }
  }
  for (int r = 1; r <= m.Rows(); ++r) {
    std::string line;
    for (int c = 1; c <= m.Columns(); ++c) {
      if (c > 1) line += c == bar + 1 ? "  |  " : "  ";
      const std::string& entry = text[r - 1][c - 1];
      line.append(width[c - 1] - Width(entry), ' ');
      line += entry;
    }
    out.PushMatrixRow(std::move(line));
  }
}

// A value as a factor of a product: in brackets when negative or a
// fraction ("(-3)", "(1/2)"), otherwise its digits.
std::string FactorText(const Rational& value);

// A value as a term of a sum or a difference: in brackets only when
// negative ("(-1/2)"), otherwise as it is ("5/2").
std::string SummandText(const Rational& value);

// A term of a sum after its sign: " + 3*x2", " - x3", or at the start
// "-1/2*x4", "x1". Nothing for a zero coefficient.
std::string TermText(const Rational& coefficient, const std::string& name, bool first);

// "R2", "x4": a letter and a number.
std::string Numbered(char letter, int number);
// "A12", "c21", "x13": a letter and a row and a column, each one digit.
std::string Indexed(char letter, int row, int column);

std::string SwapText(int a, int b);
// Rtarget = Rtarget - factor*Rsource.
std::string AddMultipleText(int target, const Rational& factor, int source);
// Rrow = factor*Rrow.
std::string ScaleText(int row, const Rational& factor);

// "V", or "V ~ D" where V is not an integer.
std::string ValueText(const Rational& value, char separator);

}  // namespace core
