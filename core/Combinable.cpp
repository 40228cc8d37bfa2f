#include "Combinable.h"

namespace core {
namespace {

// "1 столбец", "3 столбца", "5 столбцов": the Russian noun after a count.
std::string Counted(int n, const char* one, const char* few, const char* many) {
  const int last = n % 10;
  const bool teen = n % 100 >= 11 && n % 100 <= 14;
  const char* noun = teen ? many : last == 1 ? one : last >= 2 && last <= 4 ? few : many;
  return std::to_string(n) + " " + noun;
}

std::string Shape(int rows, int columns) { return std::to_string(rows) + " × " + std::to_string(columns); }

}  // namespace

std::optional<SizeMismatch> Mismatch(const Sizes& s, int operation) {
  if (operation == 0) {
    if (s.aa == s.bb2) return std::nullopt;
    return SizeMismatch{"Матрицы нельзя перемножить: в первой " +
                            Counted(s.aa, "столбец", "столбца", "столбцов") + ", во второй " +
                            Counted(s.bb2, "строка", "строки", "строк") + ".",
                        "bb2"};
  }
  if (operation == 1 || operation == 2) {
    if (s.bb == s.bb2 && s.aa == s.aa2) return std::nullopt;
    const char* verb = operation == 1 ? "сложить" : "вычесть одну из другой";
    return SizeMismatch{"Матрицы разного размера (" + Shape(s.bb, s.aa) + " и " + Shape(s.bb2, s.aa2) +
                            ") нельзя " + verb + ".",
                        s.bb != s.bb2 ? "bb2" : "aa2"};
  }
  return std::nullopt;
}

}  // namespace core
