#include "AnswerText.h"

namespace core {

std::size_t AnswerText::LineCount() const {
  std::size_t count = 1;
  for (std::size_t at = text_.find("\r\n"); at != std::string::npos; at = text_.find("\r\n", at + 2)) ++count;
  return count;
}

std::string AnswerText::Line(std::size_t index) const {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < index; ++i) {
    const std::size_t at = text_.find("\r\n", begin);
    if (at == std::string::npos) return {};
    begin = at + 2;
  }
  const std::size_t end = text_.find("\r\n", begin);
  return text_.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace core
