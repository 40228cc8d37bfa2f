// The main window's inputs, in memory, for the core's tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Calculator.h"

namespace lorvena_test {

// The window's controls, in memory: every cell box starts as "0".
class FakeWindow : public core::CalcInputs {
 public:
  core::Sizes sizes;
  int operation = 0;
  core::ChosenLine line;  // for an operation that reads one
  std::string typed;      // the selector's text, with no item chosen
  std::map<std::string, std::string> cells;
  mutable std::vector<std::string> read;

  FakeWindow() {
    for (char letter : {'z', 'q'})
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) cells[core::CellName(letter, r, c)] = "0";
  }
  // Rows of the first matrix, then rows of the second; sizes follow them.
  FakeWindow(std::vector<std::vector<std::string>> a, std::vector<std::vector<std::string>> b)
      : FakeWindow() {
    Fill('z', a);
    Fill('q', b);
    sizes = {a.empty() ? 0 : static_cast<int>(a[0].size()), static_cast<int>(a.size()),
             b.empty() ? 0 : static_cast<int>(b[0].size()), static_cast<int>(b.size())};
  }
  void Fill(char letter, const std::vector<std::vector<std::string>>& m) {
    for (std::size_t r = 0; r < m.size(); ++r)
      for (std::size_t c = 0; c < m[r].size(); ++c)
        cells[core::CellName(letter, static_cast<int>(r + 1), static_cast<int>(c + 1))] = m[r][c];
  }

  core::Sizes ReadSizes() const override { return sizes; }
  std::string CellText(const std::string& name) const override {
    read.push_back(name);
    return cells.at(name);
  }
  int OperationIndex() const override { return operation; }
  core::ChosenLine Line() const override { return line; }
  std::string TypedText() const override { return typed; }
};

}  // namespace lorvena_test
