// What the tests of the exact operations share: a run on cells, a listing
// split into its lines and read back, random matrices with short entries
// whose values are known from how they were made, and the determinant by
// the permutation expansion, which no listing uses.
#pragma once

#include <algorithm>
#include <fstream>
#include <locale>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "ExactNumber.h"
#include "FaddeevLeVerrier.h"
#include "FakeWindow.h"
#include "StepWriter.h"

namespace lorvena_test {

using Cells = std::vector<std::vector<std::string>>;
using Values = std::vector<std::vector<core::Rational>>;

// The answer of one run on the given workspace, as the window shows it.
// `typed`: the selector's text, for an expression (operation -1).
inline core::AnswerText Answer(core::Calculator& calc, const Cells& a, const Cells& b, int operation,
                               const std::string& typed = {}) {
  FakeWindow w(a, b);
  w.operation = operation;
  w.typed = typed;
  core::AnswerText answer;
  calc.Button1Click(w, answer);
  return answer;
}

inline std::string Listing(core::Calculator& calc, const Cells& a, const Cells& b, int operation,
                           const std::string& typed = {}) {
  return Answer(calc, a, b, operation, typed).Text();
}

// The sentences of an answer, its lines in the program's words (Russian)
// that are neither a matrix's row nor a computation written over several
// lines, that run past 80 characters (not bytes), each with its number;
// `sentences` counts the sentences seen.
inline std::string LongSentences(const core::AnswerText& answer, int* sentences = nullptr) {
  std::vector<bool> marked(answer.LineCount(), false);
  for (std::size_t i : answer.MatrixRows()) marked.at(i) = true;
  for (std::size_t i : answer.ComputationLines()) marked.at(i) = true;
  std::string long_;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const std::string line = answer.Line(i);
    // A Cyrillic letter: a two-byte character led by 0xD0 or 0xD1.
    if (marked[i] || line.find_first_of("\xD0\xD1") == std::string::npos) continue;
    if (sentences) ++*sentences;
    if (core::Width(line) > 80) long_ += "line " + std::to_string(i + 1) + ": " + line + "\n";
  }
  return long_;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t at = text.find("\r\n", begin);
    lines.push_back(text.substr(begin, at == std::string::npos ? std::string::npos : at - begin));
    if (at == std::string::npos) return lines;
    begin = at + 2;
  }
}

// "12", "-7/3" as a listing writes them.
inline core::Rational ReadExact(const std::string& text) {
  using boost::multiprecision::cpp_int;
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return core::Rational(cpp_int(text));
  return core::Rational(cpp_int(text.substr(0, slash)), cpp_int(text.substr(slash + 1)));
}

inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The rows after the line `header`, to the end of the listing.
inline Values MatrixAfter(const std::vector<std::string>& lines, const std::string& header) {
  const auto at = std::find(lines.begin(), lines.end(), header);
  Values m;
  if (at == lines.end()) return m;
  for (auto it = at + 1; it != lines.end(); ++it) {
    m.emplace_back();
    for (const std::string& w : Words(*it)) m.back().push_back(ReadExact(w));
  }
  return m;
}

// A short entry and its value.
struct Entry {
  std::string text;
  core::Rational value;
};

inline Entry RandomEntry(std::mt19937& random, int zeroPercent) {
  using core::Rational;
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> small(-9, 9);
  if (percent(random) < zeroPercent) return {"0", 0};
  const int k = small(random);
  switch (percent(random) % 5) {
    case 0:
    case 1:
      return {std::to_string(k), k};
    case 2: {  // "-1,5": k + d/10
      const int d = 1 + percent(random) % 9;
      const int tenths = k * 10 + (k < 0 ? -d : d);
      return {(tenths < 0 ? "-" : "") + std::to_string(std::abs(k)) + "," + std::to_string(d),
              Rational(tenths, 10)};
    }
    case 3: {  // "3E-1", "-2e1"
      const int e = percent(random) % 3 - 1;
      const Rational v = e < 0 ? Rational(k, 10) : e > 0 ? Rational(k * 10) : Rational(k);
      return {std::to_string(k) + (percent(random) % 2 ? "E" : "e") + std::to_string(e), v};
    }
    default: {  // "-2/7"
      const int q = 1 + percent(random) % 9;
      return {std::to_string(k) + "/" + std::to_string(q), Rational(k, q)};
    }
  }
}

struct RandomMatrix {
  Cells cells;
  Values value;
};

inline RandomMatrix MakeRandom(std::mt19937& random, int rows, int columns, int zeroPercent) {
  RandomMatrix m;
  m.cells.assign(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns)));
  m.value.assign(static_cast<std::size_t>(rows),
                 std::vector<core::Rational>(static_cast<std::size_t>(columns)));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Entry e = RandomEntry(random, zeroPercent);
      m.cells[r][c] = e.text;
      m.value[r][c] = e.value;
    }
  }
  return m;
}

// A matrix of rank at most k: a product of random rows × k and k × columns
// matrices, written into the cells as exact fractions.
inline RandomMatrix MakeLowRank(std::mt19937& random, int rows, int columns, int k) {
  const RandomMatrix left = MakeRandom(random, rows, k, 20);
  const RandomMatrix right = MakeRandom(random, k, columns, 20);
  RandomMatrix m;
  m.cells.assign(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns)));
  m.value.assign(static_cast<std::size_t>(rows),
                 std::vector<core::Rational>(static_cast<std::size_t>(columns)));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      for (int j = 0; j < k; ++j) m.value[r][c] += left.value[r][j] * right.value[j][c];
      m.cells[r][c] = core::ExactText(m.value[r][c]);
    }
  }
  return m;
}

inline std::vector<int> Range(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

// The determinant by the permutation expansion (Leibniz) of the given rows
// and columns, counted from 0.
inline core::Rational Leibniz(const Values& a, const std::vector<int>& rows,
                              const std::vector<int>& columns) {
  std::vector<int> p(columns);
  std::sort(p.begin(), p.end());
  core::Rational sum = 0;
  do {
    int inversions = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
      for (std::size_t j = i + 1; j < p.size(); ++j) inversions += p[i] > p[j];
    core::Rational product = inversions % 2 ? -1 : 1;
    for (std::size_t i = 0; i < p.size() && product != 0; ++i) product *= a[rows[i]][p[i]];
    sum += product;
  } while (std::next_permutation(p.begin(), p.end()));
  return sum;
}

inline core::Rational Leibniz(const Values& a) {
  const int n = static_cast<int>(a.size());
  return Leibniz(a, Range(n), Range(n));
}

}  // namespace lorvena_test
