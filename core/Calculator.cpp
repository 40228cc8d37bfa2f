#include "Calculator.h"

#include <cmath>
#include <stdexcept>

#include "ExactOperations.h"

namespace core {
namespace {

char Digit(int value) { return static_cast<char>('0' + value); }

void CheckSizes(const Sizes& s) {
  for (int size : {s.aa, s.bb, s.aa2, s.bb2})
    if (size < 0 || size > kMaxSize) throw std::invalid_argument("matrix size out of range");
}

enum ExactOperation { kDeterminant = 3, kInverse, kTranspose, kRank, kSystem };

// What the sizes alone rule out, before any cell is read.
void CheckShape(int operation, int rows, int columns) {
  const std::string sizes = "строк: " + std::to_string(rows) + ", столбцов: " + std::to_string(columns);
  if (rows == 0 || columns == 0) throw CalcError("Матрица пуста (" + sizes + "), вычислять нечего");
  if (operation == kDeterminant && rows != columns)
    throw CalcError("Определитель есть только у квадратной матрицы, а в этой " + sizes);
  if (operation == kInverse && rows != columns)
    throw CalcError("Обратная матрица есть только у квадратной матрицы, а в этой " + sizes);
  if (operation == kSystem && columns < 2)
    throw CalcError(
        "В матрице системы нужны столбцы коэффициентов и последний столбец правых частей, а в этой столбцов: "
        "1");
}

double StoreChecked(double value) {
  if (!std::isfinite(value)) throw CalcError(kOverflowMessage);
  return value;
}

}  // namespace

std::string CellName(char letter, int row, int column) {
  std::string name(3, letter);
  name[1] = Digit(row);
  name[2] = Digit(column);
  return name;
}

void Calculator::Button1Click(const CalcInputs& inputs, AnswerText& answer) {
  answer.Clear();
  const Sizes s = inputs.ReadSizes();
  CheckSizes(s);
  const int operation = inputs.OperationIndex();
  if (operation >= kDeterminant && operation <= kSystem) {
    ComputeExact(operation, s, inputs, answer);
    return;
  }

  for (int p = 1; p <= kSlots; ++p) TermSum[p] = 0.0;
  for (int r = 1; r <= s.bb; ++r)
    for (int c = 1; c <= s.aa; ++c) MatrixA[r][c] = 0.0;
  // The whole second matrix, not only the first matrix's block: an entry
  // outside the second matrix's current sizes is no longer in any visible
  // cell, so it must count as 0 rather than as what an earlier run left.
  MatrixB = Matrix{};

  auto load = [&](Matrix& m, char letter, int rows, int columns) {
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= columns; ++c) {
        const std::string name = CellName(letter, r, c);
        try {
          m[r][c] = ParseNumber(inputs.CellText(name), separator_);
        } catch (const CalcError& e) {
          throw CalcError(e.what(), name);
        }
      }
    }
  };
  load(MatrixA, 'z', s.bb, s.aa);
  load(MatrixB, 'q', s.bb2, s.aa2);

  for (int p = 1; p <= kSlots; ++p) TermText[p].clear();

  switch (operation) {
    case 0:
      ComputeProduct(s, answer);
      break;
    case 1:
      ComputeSum(s, answer);
      break;
    case 2:
      ComputeDifference(s, answer);
      break;
    default:
      break;
  }
}

void Calculator::ComputeProduct(const Sizes& s, AnswerText& answer) {
  // Every factor is written once per entry it enters; format each matrix
  // value once and reuse its text.
  std::array<std::array<std::string, kMaxSize + 1>, kMaxSize + 1> aText;
  std::array<std::array<std::string, kMaxSize + 1>, kMaxSize + 1> bText;
  for (int r = 1; r <= s.bb; ++r)
    for (int j = 1; j <= s.aa; ++j) aText[r][j] = FormatNumber(MatrixA[r][j], separator_);
  for (int j = 1; j <= s.aa; ++j)
    for (int k = 1; k <= s.aa2; ++k) bText[j][k] = FormatNumber(MatrixB[j][k], separator_);

  int p = 0;
  for (int r = 1; r <= s.bb; ++r) {
    for (int k = 1; k <= s.aa2; ++k) {
      ++p;
      std::string& text = TermText[p];
      for (int j = 1; j <= s.aa; ++j) {
        text += aText[r][j];
        text += '*';
        text += bText[j][k];
        const double term = MatrixA[r][j] * MatrixB[j][k];
        TermSum[p] = StoreChecked(TermSum[p] + term);
        if (j < s.aa) {
          text += '+';
        } else {
          text += " | ";
          text += Digit(r);
          text += Digit(k);
        }
      }
    }
  }

  answer.Append("+");
  const int n = s.bb * s.aa2;
  if (n <= 0) return;
  for (p = 1; p <= n; ++p) {
    answer.AppendLineBreak();
    // Each row of the result is a run of aa2 entries, with an empty line
    // between runs.
    if (p > 1 && (p - 1) % s.aa2 == 0) answer.AppendLineBreak();
    answer.Append(TermText[p]);
    answer.Append(" |     =");
    answer.Append(FormatNumber(TermSum[p], separator_));
  }
}

void Calculator::ComputeExact(int operation, const Sizes& s, const CalcInputs& inputs, AnswerText& answer) {
  CheckShape(operation, s.bb, s.aa);
  ExactMatrix a(s.bb, s.aa);
  for (int r = 1; r <= s.bb; ++r) {
    for (int c = 1; c <= s.aa; ++c) {
      const std::string name = CellName('z', r, c);
      try {
        a(r, c) = ParseExact(inputs.CellText(name), separator_);
      } catch (const CalcError& e) {
        throw CalcError(e.what(), name);
      }
    }
  }
  Lines lines;
  switch (operation) {
    case kDeterminant:
      lines = DeterminantSteps(a, separator_);
      break;
    case kInverse:
      lines = InverseSteps(a, separator_);
      break;
    case kTranspose:
      lines = TransposeSteps(a);
      break;
    case kRank:
      lines = RankSteps(a);
      break;
    default:
      lines = SystemSteps(a, separator_);
      break;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) answer.AppendLineBreak();
    answer.Append(lines[i]);
  }
}

template <class Op>
void Calculator::ComputeEntrywise(const Sizes& s, AnswerText& answer, Op op) {
  for (int r = 1; r <= s.bb; ++r)
    for (int c = 1; c <= s.aa; ++c) MatrixC[r][c] = StoreChecked(op(MatrixA[r][c], MatrixB[r][c]));
  for (int r = 1; r <= s.bb; ++r) {
    answer.AppendLineBreak();
    for (int c = 1; c <= s.aa; ++c) {
      answer.Append(FormatNumber(MatrixC[r][c], separator_));
      answer.Append(" | ");
    }
  }
}

void Calculator::ComputeSum(const Sizes& s, AnswerText& answer) {
  ComputeEntrywise(s, answer, [](double a, double b) { return a + b; });
}

void Calculator::ComputeDifference(const Sizes& s, AnswerText& answer) {
  ComputeEntrywise(s, answer, [](double a, double b) { return a - b; });
}

}  // namespace core
