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
// The operations after "*", "+" and "-" work in exact fractions
// (Operations.h, ExactOperations.h): their cells may also hold "1/3", and
// each reads the second matrix only where its row of the table says so.
//
// Failures throw CalcError; a run that fails leaves the answer empty. An
// exact run held to RunLimits (RunLimits.h) throws RunStopped when asked to
// stop; a listing past its length is answered by one line saying so.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AnswerText.h"
#include "NumberText.h"

namespace core {

inline constexpr int kMaxSize = 6;
inline constexpr int kSlots = kMaxSize * kMaxSize;

// "z23" is row 2, column 3 of the first matrix; "q23" of the second.
std::string CellName(char letter, int row, int column);

// The cell a name stands for, or nullopt where it names none ("z70", "x11").
struct CellPlace {
  char letter;  // 'z' or 'q'
  int row;      // 1..6
  int column;   // 1..6
};
std::optional<CellPlace> CellPlaceOf(std::string_view name);

// A cell as the user reads of it: "Первая матрица, строка 2, столбец 3".
std::string CellWhere(char letter, int row, int column);

// The cells in reading order, the first matrix's first: z11 is 0, z66 35,
// q11 36, q66 71.
inline constexpr int kCellCount = 2 * kSlots;
int CellSlot(char letter, int row, int column);

// The first matrix has bb rows and aa columns, the second bb2 rows and aa2
// columns; each is 0..6.
struct Sizes {
  int aa = 1;
  int bb = 1;
  int aa2 = 1;
  int bb2 = 1;
};

// A row or a column of the first matrix, chosen for an operation that
// reads one (Operations.h, AlsoReads::kChosenLine); number 0: none chosen.
struct ChosenLine {
  bool column = false;
  int number = 0;
  bool operator==(const ChosenLine&) const = default;
};

// What a run reads from the main window.
class CalcInputs {
 public:
  virtual ~CalcInputs() = default;
  virtual Sizes ReadSizes() const = 0;
  virtual std::string CellText(const std::string& cellName) const = 0;
  // The selector's index in the table of operations (Operations.h), -1
  // when nothing is selected.
  virtual int OperationIndex() const = 0;
  // What an operation may read besides its matrices, where its row of the
  // table says so: the text typed into the selector (an expression), the
  // chosen line. Inputs that offer neither give nothing.
  virtual std::string TypedText() const { return {}; }
  virtual ChosenLine Line() const { return {}; }
};

struct Operation;
class Solution;

class Calculator {
 public:
  using Matrix = std::array<std::array<double, kMaxSize + 1>, kMaxSize + 1>;

  explicit Calculator(char separator) : separator_(separator) {}

  // The Compute command. Throws CalcError (with the cell's name when a cell
  // could not be read) after leaving the answer empty.
  void Button1Click(const CalcInputs& inputs, AnswerText& answer);

  char Separator() const { return separator_; }

  // The solution of the last run when it was an exact operation's and its
  // listing was written whole; null otherwise (a designed operation, a
  // refusal, a listing too long).
  std::shared_ptr<const Solution> LastSolution() const { return lastSolution_; }

  Matrix MatrixA{};
  Matrix MatrixB{};
  Matrix MatrixC{};
  std::array<std::string, kSlots + 1> TermText{};
  std::array<double, kSlots + 1> TermSum{};

 private:
  void ComputeProduct(const Sizes& s, AnswerText& answer);
  void ComputeSum(const Sizes& s, AnswerText& answer);
  void ComputeDifference(const Sizes& s, AnswerText& answer);
  void ComputeExact(const Operation& op, const Sizes& s, const CalcInputs& inputs, AnswerText& answer);
  template <class Op>
  void ComputeEntrywise(const Sizes& s, AnswerText& answer, Op op);

  char separator_;
  std::shared_ptr<const Solution> lastSolution_;
};

}  // namespace core
