// The whole calculation run on arbitrary sizes, cell texts and operation
// (every row of the table of operations, and none selected): it ends with
// an answer of the expected shape or with a CalcError, and with an empty
// answer after a failure.
#include <cstdint>
#include <cstdlib>
#include <string>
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
    const std::string& text = answer.Text();
    // The operations after A|b: an answer block, in Russian, that ends them.
    if (op->id > core::kSystem) {
      if (text.rfind("Ответ: ", 0) != 0 && text.find("\r\nОтвет: ") == std::string::npos) std::abort();
      return 0;
    }
    // ASCII, and the fixed line that holds the answer.
    for (char c : text)
      if (!((c >= ' ' && c <= '~') || c == '\r' || c == '\n')) std::abort();
    const std::string last = answer.Line(answer.LineCount() - 1);
    const auto has = [&](const char* line) {
      return text.find(std::string("\r\n") + line + "\r\n") != std::string::npos;
    };
    bool shaped = false;
    switch (op->id) {
      case core::kDeterminant:
        shaped = last.rfind("det A = ", 0) == 0;
        break;
      case core::kInverse:
        shaped = last == "det A = 0" || has("A^-1 =");
        break;
      case core::kTranspose:
        shaped = has("A^T =");
        break;
      case core::kRank:
        shaped = last.rfind("rang A = ", 0) == 0;
        break;
      default:
        shaped = text.find(", rang A|b = ") != std::string::npos;
        break;
    }
    if (!shaped) std::abort();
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
