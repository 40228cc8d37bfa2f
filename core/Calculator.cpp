#include "Calculator.h"

#include <cmath>
#include <stdexcept>

#include "ExactNumber.h"
#include "Expression.h"
#include "Operations.h"
#include "RunLimits.h"

namespace core {
namespace {

char Digit(int value) { return static_cast<char>('0' + value); }

void CheckSizes(const Sizes& s) {
  for (int size : {s.aa, s.bb, s.aa2, s.bb2})
    if (size < 0 || size > kMaxSize) throw std::invalid_argument("matrix size out of range");
}

double StoreChecked(double value, char separator) {
  if (!std::isfinite(value))
    throw CalcError(kOverflowMessage, {},
                    std::string("Результат больше самого большого числа обычной арифметики (около 1") +
                        separator + "8E308): уменьшите числа в клетках.");
  return value;
}

bool ReadsExactly(const std::string& text) {
  try {
    ParseExact(text);
    return true;
  } catch (const CalcError&) {
    return false;
  }
}

// The Russian line under a cell's message of the classic design.
std::string DesignedCellDetail(const std::string& text, const std::string& where, std::string_view message,
                               char separator) {
  if (message == kOverflowMessage)
    return where + ": число больше самого большого числа обычной арифметики (около 1" + separator + "8E308).";
  if (const std::string unseen = UnseenCharacter(text); !unseen.empty())
    return where + ": в клетке " + unseen + ".";
  if (text.find_first_not_of(' ') == std::string::npos) return where + ": клетка пуста, впишите в неё число.";
  return where + ": не число. Пишите цифры, знак и десятичный разделитель, например -2" + separator +
         "5 или 1" + separator + "5E3.";
}

}  // namespace

std::string CellName(char letter, int row, int column) {
  std::string name(3, letter);
  name[1] = Digit(row);
  name[2] = Digit(column);
  return name;
}

std::optional<CellPlace> CellPlaceOf(std::string_view name) {
  const auto digit = [](char d) { return d >= '1' && d <= '0' + kMaxSize; };
  if (name.size() != 3 || (name[0] != 'z' && name[0] != 'q') || !digit(name[1]) || !digit(name[2]))
    return std::nullopt;
  return CellPlace{name[0], name[1] - '0', name[2] - '0'};
}

std::string CellWhere(char letter, int row, int column) {
  std::string where = letter == 'z' ? "Первая матрица, строка " : "Вторая матрица, строка ";
  where += std::to_string(row);
  where += ", столбец ";
  where += std::to_string(column);
  return where;
}

int CellSlot(char letter, int row, int column) {
  return (letter == 'z' ? 0 : kSlots) + (row - 1) * kMaxSize + (column - 1);
}

void Calculator::Button1Click(const CalcInputs& inputs, AnswerText& answer) {
  answer.Clear();
  lastSolution_.reset();
  const Sizes s = inputs.ReadSizes();
  CheckSizes(s);
  const int operation = inputs.OperationIndex();
  if (const Operation* op = OperationFor(operation, inputs.TypedText()); op && op->exact) {
    ComputeExact(*op, s, inputs, answer);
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
        const std::string text = inputs.CellText(name);
        try {
          m[r][c] = ParseNumber(text, separator_);
        } catch (const CalcError& e) {
          const std::string where = CellWhere(letter, r, c);
          // A fraction, or a number past a double, is what the operation's
          // exact twin computes.
          if (const Operation* twin = OperationAt(ExactTwin(operation));
              twin &&
              (text.find('/') != std::string::npos || std::string_view(e.what()) == kOverflowMessage) &&
              ReadsExactly(text))
            throw CalcError(e.what(), name,
                            where + ": " + (text.find('/') != std::string::npos ? "дробь" : "точное число") +
                                ". Дроби и точные числа считает действие «" + twin->name + "».",
                            twin->id);
          throw CalcError(e.what(), name, DesignedCellDetail(text, where, e.what(), separator_));
        }
      }
    }
  };
  load(MatrixA, 'z', s.bb, s.aa);
  load(MatrixB, 'q', s.bb2, s.aa2);

  for (int p = 1; p <= kSlots; ++p) TermText[p].clear();

  switch (operation) {
    case kProduct:
      ComputeProduct(s, answer);
      break;
    case kSum:
      ComputeSum(s, answer);
      break;
    case kDifference:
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
        TermSum[p] = StoreChecked(TermSum[p] + term, separator_);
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

void Calculator::ComputeExact(const Operation& op, const Sizes& s, const CalcInputs& inputs,
                              AnswerText& answer) {
  const Request request = RequestOf(inputs, &op);
  if (const auto refused = op.refuses(request)) throw CalcError(refused->message, refused->field);
  const auto load = [&](char letter, int rows, int columns) {
    ExactMatrix m(rows, columns);
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= columns; ++c) {
        const std::string name = CellName(letter, r, c);
        const std::string text = inputs.CellText(name);
        try {
          m(r, c) = ParseExact(text);
        } catch (const CalcError& e) {
          const std::string where = CellWhere(letter, r, c);
          const std::string unseen = UnseenCharacter(text);
          throw CalcError(where + ": " + e.what(), name,
                          unseen.empty() ? "" : where + ": в клетке " + unseen + ".");
        }
      }
    }
    return m;
  };
  // An expression reads the matrices it names, and no other.
  const bool expression = op.alsoReads == AlsoReads::kExpression;
  ExactInput in{{}, {}, separator_, request.expression, request.line};
  if (!expression || ExpressionReads(request.expression, 'A')) in.a = load('z', s.bb, s.aa);
  if (op.reads == Reads::kBoth || (expression && ExpressionReads(request.expression, 'B')))
    in.b = load('q', s.bb2, s.aa2);
  // A|b on a square first matrix beside a column of as many rows with a
  // number in it: b was typed on the right, as the three-methods exercise
  // has it, and the answer says where b was taken from. The column is only
  // looked at: a cell that is no number says nothing.
  const auto nonZero = [&](int r) {
    try {
      return ParseExact(inputs.CellText(CellName('q', r, 1))) != 0;
    } catch (const CalcError&) {
      return false;
    }
  };
  bool bOnTheRight = false;
  if (op.id == kSystem && s.bb == s.aa && s.aa2 == 1 && s.bb2 == s.bb)
    for (int r = 1; r <= s.bb2; ++r) bOnTheRight = bOnTheRight || nonZero(r);
  Lines lines;
  try {
    auto solution = std::make_shared<Solution>(op.exact(in));
    if (bOnTheRight) solution->Say(Phrase::kBFromTheLastColumn);
    lines = WriteText(*solution);
    // The LaTeX copy is of the whole solution alone.
    if (!solution->StepsDropped()) lastSolution_ = std::move(solution);
  } catch (const ListingTooLong& e) {
    // Not even the answer block fits, or a listing written as it is
    // computed (the step check) passed the limit: no result to show.
    answer.Append(e.what());
    return;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) answer.AppendLineBreak();
    if (lines.IsMatrixRow(i)) answer.MarkMatrixRow(i);
    if (lines.IsComputationLine(i)) answer.MarkComputationLine(i);
    answer.Append(lines[i]);
  }
}

template <class Op>
void Calculator::ComputeEntrywise(const Sizes& s, AnswerText& answer, Op op) {
  for (int r = 1; r <= s.bb; ++r)
    for (int c = 1; c <= s.aa; ++c)
      MatrixC[r][c] = StoreChecked(op(MatrixA[r][c], MatrixB[r][c]), separator_);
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
