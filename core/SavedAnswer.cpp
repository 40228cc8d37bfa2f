#include "SavedAnswer.h"

#include <algorithm>
#include <cstddef>

namespace core {

std::vector<std::string> SavedLines(const std::vector<std::string>& answer, int bb, int aa2, SavedRule rule) {
  if (rule == SavedRule::kWhole) {
    std::vector<std::string> lines = answer;
    lines.resize(answer.size() + 2);
    return lines;
  }
  const auto n = static_cast<std::size_t>(std::max(0, bb * aa2 + bb));
  const std::size_t last = answer.size() > n + 1 ? answer.size() : n;
  std::vector<std::string> lines(
      answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(std::min(answer.size(), last + 1)));
  lines.resize(last + 2);
  return lines;
}

}  // namespace core
