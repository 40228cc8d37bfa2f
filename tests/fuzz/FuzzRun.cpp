// The whole calculation run on arbitrary sizes, cell texts and operation
// (every row of the table of operations, and none selected): it ends with
// an answer of the expected shape or with a CalcError, and with an empty
// answer after a failure. An exact listing is a solution as written by
// hand: its answer block last, and no check in it failed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Calculator.h"
#include "Operations.h"

namespace {

class Inputs : public core::CalcInputs {
 public:
  core::Sizes sizes;
  int operation = 0;
  std::vector<std::string> texts;

  core::Sizes ReadSizes() const override { return sizes; }
  std::string CellText(const std::string& name) const override {
    const auto place = core::CellPlaceOf(name);
    if (!place) std::abort();
    const auto index = static_cast<std::size_t>(core::CellSlot(place->letter, place->row, place->column));
    return index < texts.size() ? texts[index] : "0";
  }
  int OperationIndex() const override { return operation; }
};

bool StartsWith(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }

// Well-formed UTF-8 with no control character but CR LF.
bool IsPlainUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7f) return false;
      ++i;
      continue;
    }
    const std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
    if (length == 0 || byte > 0xf4 || i + length > text.size()) return false;
    std::uint32_t code = byte & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = code << 6 | (next & 0x3fu);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += length;
  }
  return true;
}

// What the step check's block says after a step that is not right: how B
// stands to A, the nearest step, its result and each entry where B differs.
bool StepCheckLine(const std::string& line) {
  for (const char* start :
       {"B эквивалентна A", "B отличается от ", "Строка ", "Строки ", "Все строки B", "rang A = ",
        "Ближайший шаг: ", "Результат шага:", "Ни один шаг не приближает A к B.", "Отличия B от ", "строка ",
        "вычеркнуть её нельзя", "несколько шагов слиты", "определитель умножен на "})
    if (StartsWith(line, start)) return true;
  return false;
}

// An exact listing is a solution: steps, then one answer block, last,
// whose first line begins with "Ответ:" and whose other lines are answer
// lines only; no check in it failed. Where it is cheap, the block's shape
// for the operation too.
bool ShapedSolution(const core::Operation& op, const core::Sizes& s, const core::AnswerText& answer) {
  const std::string& text = answer.Text();
  if (!IsPlainUtf8(text)) return false;
  if (text.find("Проверка не сошлась") != std::string::npos || text.find(" ≠ ") != std::string::npos)
    return false;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < answer.LineCount(); ++i) lines.push_back(answer.Line(i));
  std::vector<bool> matrixRow(lines.size(), false);
  for (std::size_t i : answer.MatrixRows()) matrixRow.at(i) = true;
  std::size_t start = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!StartsWith(lines[i], "Ответ:")) continue;
    if (start != lines.size()) return false;  // a second block
    start = i;
  }
  if (start == 0 || start == lines.size()) return false;
  for (std::size_t i = start + 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool answerLine =
        matrixRow[i] || StartsWith(line, "x") || StartsWith(line, "Столбец ") || line == "решений нет." ||
        line == "единственное решение" || line == "бесконечно много решений" ||
        StartsWith(line, "Внимание: b взят") || StartsWith(line, "Фундаментальная система решений: ") ||
        StartsWith(line, "X = ") || line == "X =" || StartsWith(line, "система A|b") ||
        (op.id == core::kStepCheck && StepCheckLine(line)) ||
        (op.id == core::kEigen && (StartsWith(line, "λ") || StartsWith(line, "матрица ")));
    if (!answerLine) return false;
  }
  const std::string& first = lines[start];
  // A|b beside a column typed on the right ends with where b was taken from.
  const bool bTaken = StartsWith(lines.back(), "Внимание: b взят");
  const std::size_t blockLines = lines.size() - start - (bTaken ? 1 : 0);
  const auto rows = [&](int n) { return blockLines == static_cast<std::size_t>(n) + 1; };
  switch (op.id) {
    case core::kDeterminant:
    case core::kRank:
      return blockLines == 1 &&
             StartsWith(first, op.id == core::kRank ? "Ответ: rang A = " : "Ответ: det A = ");
    case core::kInverse:
      return (first == "Ответ: обратной матрицы нет, det A = 0." && blockLines == 1) ||
             (first == "Ответ: A^-1 =" && rows(s.bb));
    case core::kTranspose:
      return first == "Ответ: A^T =" && rows(s.aa);
    case core::kMatrixEquation:
      if (s.aa2 > 1) {
        // Many solutions: X of the free entries, then the lines naming them.
        if (first == "Ответ: бесконечно много решений") {
          const std::size_t named = start + 2 + static_cast<std::size_t>(s.aa);
          if (blockLines <= 2 + static_cast<std::size_t>(s.aa) || lines[start + 1] != "X =") return false;
          for (std::size_t i = named; i < start + blockLines; ++i)
            if (lines[i].find(" — свободн") == std::string::npos) return false;
          return true;
        }
        return (first == "Ответ: X =" && rows(s.aa)) || first == "Ответ: уравнение A*X = B решений не имеет";
      }
      [[fallthrough]];
    case core::kSystem: {
      const int unknowns = op.id == core::kSystem ? s.aa - 1 : s.aa;
      if (first == "Ответ: решений нет.") return blockLines == 1;
      if (first == "Ответ: единственное решение") return rows(unknowns);
      // The free unknowns named; a homogeneous system's fundamental system
      // and general solution after them.
      if (first != "Ответ: бесконечно много решений") return false;
      for (std::size_t i = start; i < start + blockLines; ++i)
        if (lines[i].find(" — свободн") != std::string::npos) return true;
      return false;
    }
    case core::kStepCheck:
      if (first == "Ответ: B = A" || StartsWith(first, "Ответ: шаг верен: ")) return blockLines == 1;
      // Its last line names an entry ("строка 2, столбец 3: …") or says why a
      // row may not be left out, over two lines.
      return (first == "Ответ: шаг не распознан" || first == "Ответ: шаг неверен") &&
             (StartsWith(lines.back(), "строка ") || StartsWith(lines.back(), "вычеркнуть её нельзя"));
    default:
      return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  Inputs in;
  in.sizes = {data[0] % 7, data[1] % 7, data[2] % 7, data[3] % 7};
  const auto operations = static_cast<int>(core::Operations().size());
  in.operation = data[4] % (operations + 1) - 1;
  std::string cell;
  for (std::size_t i = 5; i < size && in.texts.size() < core::kCellCount; ++i) {
    if (data[i] == '\n') {
      in.texts.push_back(cell);
      cell.clear();
    } else {
      cell += static_cast<char>(data[i]);
    }
  }
  in.texts.push_back(cell);

  static core::Calculator calc(',');  // one workspace across inputs, as in the program
  core::AnswerText answer;
  try {
    calc.Button1Click(in, answer);
  } catch (const core::CalcError&) {
    if (!answer.Text().empty()) std::abort();
    return 0;
  }
  if (const core::Operation* op = core::OperationAt(in.operation); op && op->exact) {
    if (!ShapedSolution(*op, in.sizes, answer)) std::abort();
    return 0;
  }
  const auto& s = in.sizes;
  std::size_t lines = 1;
  if (in.operation == core::kProduct && s.bb * s.aa2 > 0)
    lines = static_cast<std::size_t>(s.bb * s.aa2 + s.bb);
  if (in.operation == core::kSum || in.operation == core::kDifference)
    lines = static_cast<std::size_t>(s.bb + 1);
  if (in.operation < 0 && !answer.Text().empty()) std::abort();
  if ((in.operation == core::kSum || in.operation == core::kDifference) && s.bb == 0 &&
      !answer.Text().empty())
    std::abort();
  if (!answer.Text().empty() && answer.LineCount() != lines) std::abort();
  for (char c : answer.Text())
    if (!((c >= '0' && c <= '9') || c == ',' || c == '-' || c == 'E' || c == '*' || c == '+' || c == '|' ||
          c == '=' || c == ' ' || c == '\r' || c == '\n'))
      std::abort();
  return 0;
}
