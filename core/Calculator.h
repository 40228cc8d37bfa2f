// The calculation workspace and the run behind the Compute button.
//
// A Calculator lives as long as the program: three 6 x 6 matrices and the
// product's two 36-slot term tables, all 1-based (index 0 is never used).
// Each run reads the four sizes, the cell texts by CellName and the selected
// operation through CalcInputs, and writes the answer:
//
//   first matrix (1 2 / 3 4), second (5 6 / 7 8), operation "*" gives
//   "+" CRLF
//   "1*5+2*7 | 11 |     =19" CRLF "1*6+2*8 | 12 |     =22" CRLF
//   CRLF
//   "3*5+4*7 | 21 |     =43" CRLF "3*6+4*8 | 22 |     =50"
//
// "det", "A^-1", "A^T", "rang" and "A|b" work on the first matrix alone, in
// exact fractions (ExactOperations.h): its cells may also hold "1/3", and
// the second matrix is not read.
//
// Failures throw CalcError; a run that fails leaves the answer empty.
#pragma once

#include <array>
#include <string>

#include "AnswerText.h"
#include "NumberText.h"

namespace core {

inline constexpr int kMaxSize = 6;
inline constexpr int kSlots = kMaxSize * kMaxSize;

// "z23" is row 2, column 3 of the first matrix; "q23" of the second.
std::string CellName(char letter, int row, int column);

// The first matrix has bb rows and aa columns, the second bb2 rows and aa2
// columns; each is 0..6.
struct Sizes {
  int aa = 1;
  int bb = 1;
  int aa2 = 1;
  int bb2 = 1;
};

// What a run reads from the main window.
class CalcInputs {
 public:
  virtual ~CalcInputs() = default;
  virtual Sizes ReadSizes() const = 0;
  virtual std::string CellText(const std::string& cellName) const = 0;
  // 0 "*", 1 "+", 2 "-", 3 "det", 4 "A^-1", 5 "A^T", 6 "rang", 7 "A|b",
  // -1 nothing selected.
  virtual int OperationIndex() const = 0;
};

class Calculator {
 public:
  using Matrix = std::array<std::array<double, kMaxSize + 1>, kMaxSize + 1>;

  explicit Calculator(char separator) : separator_(separator) {}

  // The Compute command. Throws CalcError (with the cell's name when a cell
  // could not be read) after leaving the answer empty.
  void Button1Click(const CalcInputs& inputs, AnswerText& answer);

  Matrix MatrixA{};
  Matrix MatrixB{};
  Matrix MatrixC{};
  std::array<std::string, kSlots + 1> TermText{};
  std::array<double, kSlots + 1> TermSum{};

 private:
  void ComputeProduct(const Sizes& s, AnswerText& answer);
  void ComputeSum(const Sizes& s, AnswerText& answer);
  void ComputeDifference(const Sizes& s, AnswerText& answer);
  void ComputeExact(int operation, const Sizes& s, const CalcInputs& inputs, AnswerText& answer);
  template <class Op>
  void ComputeEntrywise(const Sizes& s, AnswerText& answer, Op op);

  char separator_;
};

}  // namespace core
