// The answer: text whose lines are separated by CR LF. The run only ever
// clears it and appends at its end. Line i counts from 0; an index past the
// last line reads as "", and the empty text has one empty line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class AnswerText {
 public:
  void Clear() {
    text_.clear();
    matrixRows_.clear();
    computationLines_.clear();
  }
  void Append(std::string_view piece) { text_ += piece; }
  void AppendLineBreak() { text_ += "\r\n"; }

  const std::string& Text() const { return text_; }
  std::size_t LineCount() const;
  std::string Line(std::size_t index) const;

  // Line `index` is a row of a written matrix, whose columns a screen lines
  // up; the lines so marked, in order.
  void MarkMatrixRow(std::size_t index) { matrixRows_.push_back(index); }
  const std::vector<std::size_t>& MatrixRows() const { return matrixRows_; }
  // Line `index` belongs to a computation written over several lines, whose
  // «=» a screen lines up; the lines so marked, in order.
  void MarkComputationLine(std::size_t index) { computationLines_.push_back(index); }
  const std::vector<std::size_t>& ComputationLines() const { return computationLines_; }

 private:
  std::string text_;
  std::vector<std::size_t> matrixRows_;
  std::vector<std::size_t> computationLines_;
};

}  // namespace core
