// The answer: text whose lines are separated by CR LF. The run only ever
// clears it and appends at its end. Line i counts from 0; an index past the
// last line reads as "", and the empty text has one empty line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

class AnswerText {
 public:
  void Clear() { text_.clear(); }
  void Append(std::string_view piece) { text_ += piece; }
  void AppendLineBreak() { text_ += "\r\n"; }

  const std::string& Text() const { return text_; }
  std::size_t LineCount() const;
  std::string Line(std::size_t index) const;

 private:
  std::string text_;
};

}  // namespace core
