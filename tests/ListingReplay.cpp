#include "ListingReplay.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "ExactNumber.h"

namespace lorvena_test {
namespace {

using boost::multiprecision::cpp_int;
using core::Rational;

// ---------------------------------------------------------------------------
// Matrices and the arithmetic the checks need, all done here.

using Row = std::vector<Rational>;

struct Matrix {
  std::vector<Row> rows;
  int bar = 0;  // a "|" after this column; 0: none
  int Rows() const { return static_cast<int>(rows.size()); }
  int Columns() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  // 1-based, as the listing counts.
  Rational& operator()(int r, int c) { return rows[r - 1][c - 1]; }
  const Rational& operator()(int r, int c) const { return rows[r - 1][c - 1]; }
  bool Square() const { return Rows() == Columns(); }
};

// By elimination on a copy; the row swaps change the sign.
Rational Determinant(Matrix m) {
  const int n = m.Rows();
  Rational det = 1;
  for (int c = 1; c <= n; ++c) {
    int p = c;
    while (p <= n && m(p, c) == 0) ++p;
    if (p > n) return 0;
    if (p != c) {
      std::swap(m.rows[p - 1], m.rows[c - 1]);
      det = -det;
    }
    det *= m(c, c);
    for (int r = c + 1; r <= n; ++r) {
      const Rational f = m(r, c) / m(c, c);
      for (int k = c; k <= n; ++k) m(r, k) -= f * m(c, k);
    }
  }
  return det;
}

// The number of pivots of an echelon form, in the first `columns` columns.
int RankOf(Matrix m, int columns) {
  int rank = 0;
  for (int c = 1; c <= columns && rank < m.Rows(); ++c) {
    int p = rank + 1;
    while (p <= m.Rows() && m(p, c) == 0) ++p;
    if (p > m.Rows()) continue;
    std::swap(m.rows[p - 1], m.rows[rank]);
    ++rank;
    for (int r = rank + 1; r <= m.Rows(); ++r) {
      const Rational f = m(r, c) / m(rank, c);
      for (int k = c; k <= m.Columns(); ++k) m(r, k) -= f * m(rank, k);
    }
  }
  return rank;
}

Matrix Minor(const Matrix& a, int i, int j) {
  Matrix m;
  for (int r = 1; r <= a.Rows(); ++r) {
    if (r == i) continue;
    m.rows.emplace_back();
    for (int c = 1; c <= a.Columns(); ++c)
      if (c != j) m.rows.back().push_back(a(r, c));
  }
  return m;
}

Rational Cofactor(const Matrix& a, int i, int j) {
  if (a.Rows() == 1) return 1;
  const Rational minor = Determinant(Minor(a, i, j));
  return (i + j) % 2 == 0 ? minor : Rational(-minor);
}

Matrix Zero(int rows, int columns) {
  Matrix m;
  m.rows.assign(static_cast<std::size_t>(rows), Row(static_cast<std::size_t>(columns)));
  return m;
}

Matrix Transposed(const Matrix& a) {
  Matrix t = Zero(a.Columns(), a.Rows());
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Columns(); ++c) t(c, r) = a(r, c);
  return t;
}

// The sign of a permutation of 0..n-1.
int Sign(const std::vector<int>& p) {
  int inversions = 0;
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = i + 1; j < p.size(); ++j) inversions += p[i] > p[j];
  return inversions % 2 ? -1 : 1;
}

// ---------------------------------------------------------------------------
// Reading numbers: "12", "-7/3" as the listing writes them, "(-3)" and
// "(1/2)" as factors, "-2,33333333333333" and "1E-5" as decimals.

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Text(const Rational& v) {
  // Digits by hand: Boost's writer would follow the global C++ locale.
  const auto digits = [](cpp_int x) {
    if (x == 0) return std::string("0");
    std::string s;
    for (; x != 0; x /= 10) s += static_cast<char>('0' + static_cast<int>(x % 10));
    std::reverse(s.begin(), s.end());
    return s;
  };
  std::string s = v < 0 ? "-" : "";
  s += digits(abs(numerator(v)));
  if (denominator(v) != 1) s += "/" + digits(denominator(v));
  return s;
}

std::string Text(const Row& row) {
  std::string s;
  for (const Rational& v : row) s += (s.empty() ? "" : " ") + Text(v);
  return s;
}

struct Number {
  Rational value;
  bool canonical;  // written as the listing writes it: reduced, no "+", no leading zero
};

cpp_int Integer(std::string_view digits) {
  cpp_int x = 0;
  for (char c : digits) x = x * 10 + (c - '0');
  return x;
}

std::optional<Number> ReadNumber(std::string_view s) {
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  const std::size_t slash = s.find('/');
  const std::string_view top = s.substr(0, slash);
  const std::string_view bottom = slash == std::string_view::npos ? "1" : s.substr(slash + 1);
  if (!AllDigits(top) || !AllDigits(bottom)) return std::nullopt;
  const cpp_int p = Integer(top);
  const cpp_int q = Integer(bottom);
  if (q == 0) return std::nullopt;
  Number n{Rational(p, q), true};
  if (negative) n.value = -n.value;
  n.canonical = (top.size() == 1 || top[0] != '0') && !(negative && p == 0) &&
                (slash == std::string_view::npos ||
                 (bottom[0] != '0' && Text(n.value) == (negative ? "-" : "") + std::string(s)));
  return n;
}

// A factor of a product: in brackets exactly when negative or a fraction.
struct Factor {
  Rational value;
  bool wellWritten;
};

std::optional<Factor> ReadFactor(std::string_view s) {
  const bool bracketed = s.size() > 2 && s.front() == '(' && s.back() == ')';
  const std::optional<Number> n = ReadNumber(bracketed ? s.substr(1, s.size() - 2) : s);
  if (!n) return std::nullopt;
  const bool needsBrackets = n->value < 0 || denominator(n->value) != 1;
  return Factor{n->value, n->canonical && bracketed == needsBrackets};
}

// "-2,33333333333333", "1,5E-7", "3E400": the exact value of the decimal.
std::optional<Rational> ReadDecimal(std::string_view s) {
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  std::int64_t exponent = 0;
  const std::size_t e = s.find('E');
  if (e != std::string_view::npos) {
    std::string_view power = s.substr(e + 1);
    const bool down = !power.empty() && power[0] == '-';
    if (down) power.remove_prefix(1);
    if (!AllDigits(power) || power.size() > 6) return std::nullopt;
    exponent = static_cast<std::int64_t>(Integer(power));
    if (down) exponent = -exponent;
    s = s.substr(0, e);
  }
  const std::size_t point = s.find_first_of(",.");
  std::string digits(s.substr(0, point));
  if (point != std::string_view::npos) {
    const std::string_view fraction = s.substr(point + 1);
    if (!AllDigits(fraction)) return std::nullopt;
    digits += fraction;
    exponent -= static_cast<std::int64_t>(fraction.size());
  }
  if (!AllDigits(digits)) return std::nullopt;
  const cpp_int ten = pow(cpp_int(10), static_cast<unsigned>(exponent < 0 ? -exponent : exponent));
  Rational v = exponent < 0 ? Rational(Integer(digits), ten) : Rational(Integer(digits) * ten);
  return negative ? Rational(-v) : v;
}

// Words split at single or repeated spaces.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t begin = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > begin) words.push_back(line.substr(begin, i - begin));
  }
  return words;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "R12" -> 12; anything else -> 0.
int RowName(std::string_view s, char letter = 'R') {
  if (s.size() < 2 || s[0] != letter || !AllDigits(s.substr(1)) || s.size() > 4 || s[1] == '0') return 0;
  return static_cast<int>(Integer(s.substr(1)));
}

// A row of a matrix as the listing writes one: numbers, perhaps one "|"
// between two of them.
struct MatrixLine {
  Row values;
  std::vector<std::string_view> words;
  int bar = 0;
  bool canonical = true;
};

std::optional<MatrixLine> ReadMatrixLine(std::string_view line) {
  MatrixLine m;
  m.words = Words(line);
  for (std::string_view w : m.words) {
    if (w == "|") {
      if (m.bar != 0 || m.values.empty()) return std::nullopt;
      m.bar = static_cast<int>(m.values.size());
      continue;
    }
    const std::optional<Number> n = ReadNumber(w);
    if (!n) return std::nullopt;
    m.values.push_back(n->value);
    m.canonical = m.canonical && n->canonical;
  }
  if (m.values.empty() || m.bar == static_cast<int>(m.values.size())) return std::nullopt;
  return m;
}

// A sum of products as the formula lines write it, "2*3*(-2) + (-1)*1*4 - 1*2",
// or of single values, "(-12) + (-4) + 0 - 6".
struct Product {
  int sign;
  std::vector<Factor> factors;
};

std::optional<std::vector<Product>> ReadSum(std::string_view text) {
  const std::vector<std::string_view> w = Words(text);
  if (w.size() % 2 == 0) return std::nullopt;
  std::vector<Product> sum;
  for (std::size_t i = 0; i < w.size(); i += 2) {
    Product p{1, {}};
    if (i > 0) {
      if (w[i - 1] != "+" && w[i - 1] != "-") return std::nullopt;
      p.sign = w[i - 1] == "-" ? -1 : 1;
    }
    for (std::string_view rest = w[i];;) {
      const std::size_t star = rest.find('*');
      const std::optional<Factor> f = ReadFactor(rest.substr(0, star));
      if (!f) return std::nullopt;
      p.factors.push_back(*f);
      if (star == std::string_view::npos) break;
      rest.remove_prefix(star + 1);
    }
    sum.push_back(std::move(p));
  }
  return sum;
}

// "|3 2; 1 2|"
std::optional<Matrix> ReadInlineMatrix(std::string_view text) {
  if (text.size() < 3 || text.front() != '|' || text.back() != '|') return std::nullopt;
  Matrix m;
  for (std::string_view rest = text.substr(1, text.size() - 2);;) {
    const std::size_t semicolon = rest.find("; ");
    const std::optional<MatrixLine> row = ReadMatrixLine(rest.substr(0, semicolon));
    if (!row || row->bar != 0 || (!m.rows.empty() && row->values.size() != m.rows[0].size()))
      return std::nullopt;
    m.rows.push_back(row->values);
    if (semicolon == std::string_view::npos) return m;
    rest.remove_prefix(semicolon + 2);
  }
}

std::string Lines(const std::vector<int>& steps) {
  if (steps.front() == steps.back()) return "line " + std::to_string(steps.front());
  return "lines " + std::to_string(steps.front()) + "-" + std::to_string(steps.back());
}

// ---------------------------------------------------------------------------
// The replay

// Sections of another kind: the replay ends at them.
constexpr std::string_view kSectionEnds[] = {"Проверка:", "Ответ:"};

enum class Header { kNone, kA, kAb, kAE, kInverse, kTranspose, kAdjugate };

constexpr std::pair<std::string_view, Header> kHeaders[] = {
    {"A =", Header::kA},          {"A|b =", Header::kAb},        {"A|E =", Header::kAE},
    {"A^-1 =", Header::kInverse}, {"A^T =", Header::kTranspose}, {"(Aij)^T =", Header::kAdjugate},
};

class Replay {
 public:
  explicit Replay(const std::vector<std::string>& lines) : lines_(lines) {}
  ReplayReport Run();

 private:
  // A reader of one kind of line. It takes a line only when the whole line
  // reads as its kind (false otherwise: the line is someone else's), and
  // then checks it.
  struct LineKind {
    const char* name;
    bool (Replay::*read)(std::string_view line);
  };
  static const LineKind kKinds[];

  bool ReadHeader(std::string_view line);
  bool ReadSwap(std::string_view line);
  bool ReadRowEquation(std::string_view line);
  bool ReadDetProduct(std::string_view line);
  bool ReadDetValue(std::string_view line);
  bool ReadDetFormula(std::string_view line);
  bool ReadDetValues(std::string_view line);
  bool ReadCofactor(std::string_view line);
  bool ReadOnlyCofactor(std::string_view line);
  bool ReadInverseFactor(std::string_view line);
  bool ReadRanks(std::string_view line);
  bool ReadSolution(std::string_view line);

  void Block(int first, int last);
  void LeaveUnreplayed();
  void BeforeKnownLine(bool step);
  void Fault(int line, std::string what) { report_.faults.push_back({line, std::move(what)}); }
  bool NeedA(const char* what);
  bool NeedSquareA(const char* what);
  const Rational& DetA();
  std::optional<std::vector<Rational>> CheckFormula(const std::vector<Product>& sum, const Matrix& m);
  void CheckDecimal(std::optional<std::string_view> decimal, const Rational& value);
  void CheckSolutions();

  const std::vector<std::string>& lines_;
  int at_ = 0;  // the line being read, from 1
  ReplayReport report_;

  std::optional<Matrix> a_;  // the listing's A (A|b for a system)
  bool system_ = false;
  std::optional<Rational> detA_;

  std::optional<Matrix> base_;  // the last matrix written
  Matrix work_;                 // it, after the steps since
  std::vector<int> steps_;      // the lines of those steps
  bool replaying_ = true;       // false from an unknown step up to the next matrix
  int swaps_ = 0;               // since A (or A|E) was written
  bool swapsKnown_ = true;

  Header header_ = Header::kNone;  // the line before was this header
  int headerLine_ = 0;
  struct Formula {
    int line = 0;                  // a formula line waiting for its values
    std::vector<Rational> values;  // its signed products; none when it was wrong
  } formula_;
  std::optional<Rational> product_;  // what the line before "det A = V" gave

  std::vector<std::vector<bool>> cofactorSeen_;
  struct Solved {
    int line;
    int unknown;
    Rational constant;
    std::vector<std::pair<int, Rational>> terms;
  };
  std::vector<Solved> solutions_;
  std::optional<std::pair<int, int>> ranks_;  // rang A, rang A|b as written
};

// Tried in order; the first that takes a line reads it. A new kind of step
// or of line is one more entry here and one more reader.
const Replay::LineKind Replay::kKinds[] = {
    {"header", &Replay::ReadHeader},         {"step", &Replay::ReadSwap},
    {"step", &Replay::ReadRowEquation},      {"det product", &Replay::ReadDetProduct},
    {"det value", &Replay::ReadDetValue},    {"det formula", &Replay::ReadDetFormula},
    {"det values", &Replay::ReadDetValues},  {"cofactor", &Replay::ReadCofactor},
    {"cofactor", &Replay::ReadOnlyCofactor}, {"1/det A", &Replay::ReadInverseFactor},
    {"ranks", &Replay::ReadRanks},           {"solution", &Replay::ReadSolution},
};

ReplayReport Replay::Run() {
  const int n = static_cast<int>(lines_.size());
  for (at_ = 1; at_ <= n; ++at_) {
    const std::string_view line = lines_[at_ - 1];
    if (std::any_of(std::begin(kSectionEnds), std::end(kSectionEnds),
                    [&](std::string_view s) { return StartsWith(line, s); })) {
      report_.skipped += n - at_ + 1;
      break;
    }
    if (const std::optional<MatrixLine> first = ReadMatrixLine(line)) {
      // The run of rows of one shape.
      int last = at_;
      while (last < n) {
        const std::optional<MatrixLine> next = ReadMatrixLine(lines_[last]);
        if (!next || next->values.size() != first->values.size() || next->bar != first->bar) break;
        ++last;
      }
      Block(at_, last);
      at_ = last;
      continue;
    }
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const LineKind& k) { return (this->*k.read)(line); });
    if (kind != std::end(kKinds)) {
      if (std::string_view(kind->name) != "header") ++report_.checked[kind->name];
      continue;
    }
    ++report_.skipped;
    const std::vector<std::string_view> words = Words(line);
    if (line.find("<->") != std::string_view::npos ||
        (!words.empty() && (RowName(words[0]) || RowName(words[0], 'C'))))
      LeaveUnreplayed();
  }
  at_ = n + 1;
  BeforeKnownLine(false);
  CheckSolutions();
  return std::move(report_);
}

// An unknown line naming rows may have changed the matrix: the steps are
// not replayed up to the next matrix written.
void Replay::LeaveUnreplayed() {
  ++report_.unreplayed;
  replaying_ = false;
  swapsKnown_ = false;
  steps_.clear();
  base_.reset();
}

// A known line that is not a matrix ends the header before it, the formula
// waiting for its values and, unless it is a step itself, the steps waiting
// for their matrix.
void Replay::BeforeKnownLine(bool step) {
  if (header_ != Header::kNone) Fault(headerLine_, "no matrix after this line");
  header_ = Header::kNone;
  if (formula_.line != 0) Fault(formula_.line, "no line of the products' values after this formula");
  formula_ = {};
  product_.reset();
  if (!step && !steps_.empty()) {
    Fault(steps_.front(), "no matrix written after these steps");
    base_ = work_;
    steps_.clear();
  }
}

bool Replay::NeedA(const char* what) {
  if (a_) return true;
  Fault(at_, std::string(what) + " with no A before it");
  return false;
}

bool Replay::NeedSquareA(const char* what) {
  if (!NeedA(what)) return false;
  if (a_->Square() && !system_) return true;
  Fault(at_, std::string(what) + " of an A that is not square");
  return false;
}

const Rational& Replay::DetA() {
  if (!detA_) detA_ = Determinant(*a_);
  return *detA_;
}

// ---------------------------------------------------------------------------
// Matrices

void Replay::Block(int first, int last) {
  const Header header = header_;
  header_ = Header::kNone;
  if (formula_.line != 0) Fault(formula_.line, "no line of the products' values after this formula");
  formula_ = {};
  product_.reset();

  Matrix m;
  std::vector<MatrixLine> rows;
  for (int i = first; i <= last; ++i) {
    rows.push_back(*ReadMatrixLine(lines_[i - 1]));
    m.rows.push_back(rows.back().values);
    m.bar = rows.back().bar;
    if (!rows.back().canonical) Fault(i, "a number not written as the listing writes numbers");
  }
  // Entries right-aligned in columns two spaces apart, "  |  " at the bar.
  std::vector<std::size_t> width(rows[0].values.size(), 0);
  for (const MatrixLine& row : rows) {
    std::size_t c = 0;
    for (std::string_view w : row.words) {
      if (w == "|") continue;
      width[c] = std::max(width[c], w.size());
      ++c;
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string laid;
    std::size_t c = 0;
    for (std::string_view w : rows[r].words) {
      if (w == "|") continue;
      if (c > 0) laid += static_cast<int>(c) == m.bar ? "  |  " : "  ";
      laid.append(width[c] - w.size(), ' ');
      laid += w;
      ++c;
    }
    if (laid != lines_[first - 1 + r])
      Fault(first + static_cast<int>(r), "not laid out as a matrix: \"" + laid + "\"");
  }

  const auto compare = [&](const Matrix& expected, const std::string& what) {
    if (expected.Rows() != m.Rows() || expected.Columns() != m.Columns()) {
      Fault(first, what + " has " + std::to_string(expected.Rows()) + " x " +
                       std::to_string(expected.Columns()) + " entries, written " + std::to_string(m.Rows()) +
                       " x " + std::to_string(m.Columns()));
      return;
    }
    for (int r = 1; r <= m.Rows(); ++r)
      if (expected.rows[r - 1] != m.rows[r - 1])
        Fault(first + r - 1, what + ": row " + std::to_string(r) + " is " + Text(expected.rows[r - 1]) +
                                 ", written " + Text(m.rows[r - 1]));
    if (expected.bar != m.bar)
      Fault(first, what + ": the bar after column " + std::to_string(expected.bar) + ", written after " +
                       std::to_string(m.bar));
  };

  switch (header) {
    case Header::kA:
    case Header::kAb:
      a_ = m;
      detA_.reset();
      system_ = header == Header::kAb;
      cofactorSeen_.assign(static_cast<std::size_t>(m.Rows()),
                           std::vector<bool>(static_cast<std::size_t>(m.Columns()), false));
      if (system_ && (m.Columns() < 2 || m.bar != m.Columns() - 1))
        Fault(first, "A|b with its bar not before the last column");
      if (!system_ && m.bar != 0) Fault(first, "A with a bar");
      swaps_ = 0;
      swapsKnown_ = true;
      break;
    case Header::kAE: {
      if (!NeedSquareA("A|E")) break;
      const int n = a_->Rows();
      Matrix expected = Zero(n, 2 * n);
      expected.bar = n;
      for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) expected(r, c) = (*a_)(r, c);
        expected(r, n + r) = 1;
      }
      compare(expected, "A|E");
      ++report_.checked["A|E"];
      swaps_ = 0;
      swapsKnown_ = true;
      break;
    }
    case Header::kInverse: {
      if (!NeedSquareA("A^-1")) break;
      const int n = a_->Rows();
      if (m.Rows() != n || m.Columns() != n || m.bar != 0) {
        Fault(first, "A^-1 of another size than A");
        break;
      }
      for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) {
          Rational sum = 0;
          for (int k = 1; k <= n; ++k) sum += (*a_)(r, k) * m(k, c);
          if (sum != (r == c ? 1 : 0))
            Fault(first, "A times A^-1 has " + Text(sum) + " in row " + std::to_string(r) + ", column " +
                             std::to_string(c));
        }
      ++report_.checked["A^-1"];
      break;
    }
    case Header::kTranspose:
      if (!NeedA("A^T")) break;
      compare(Transposed(*a_), "A^T");
      ++report_.checked["A^T"];
      break;
    case Header::kAdjugate: {
      if (!NeedSquareA("(Aij)^T")) break;
      const int n = a_->Rows();
      Matrix expected = Zero(n, n);
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
          expected(j, i) = Cofactor(*a_, i, j);
          if (!cofactorSeen_[i - 1][j - 1])
            Fault(first - 1,
                  "no line for the cofactor A" + std::to_string(i) + std::to_string(j) + " before it");
        }
      compare(expected, "(Aij)^T");
      ++report_.checked["(Aij)^T"];
      break;
    }
    case Header::kNone:
      if (!steps_.empty()) {
        compare(work_, "after the steps of " + Lines(steps_));
        ++report_.checked["matrix after steps"];
      }
      break;
  }
  // The steps after it go on from the matrix as written, so that one wrong
  // step is reported once.
  base_ = m;
  work_ = m;
  steps_.clear();
  replaying_ = true;
}

bool Replay::ReadHeader(std::string_view line) {
  for (const auto& [text, header] : kHeaders) {
    if (line != text) continue;
    BeforeKnownLine(false);
    header_ = header;
    headerLine_ = at_;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Row operations

// "R1 <-> R3"
bool Replay::ReadSwap(std::string_view line) {
  const std::vector<std::string_view> w = Words(line);
  if (w.size() != 3 || w[1] != "<->" || !RowName(w[0]) || !RowName(w[2]) ||
      line != std::string(w[0]) + " <-> " + std::string(w[2]))
    return false;
  if (!replaying_) return false;  // unreplayed, as the unknown step before it
  BeforeKnownLine(true);
  const int a = RowName(w[0]);
  const int b = RowName(w[2]);
  if (!base_) {
    Fault(at_, "a step with no matrix before it");
  } else if (a == b || a > work_.Rows() || b > work_.Rows()) {
    Fault(at_, "a swap of rows the matrix before it does not have two of");
  } else {
    std::swap(work_.rows[a - 1], work_.rows[b - 1]);
    ++swaps_;
    steps_.push_back(at_);
  }
  return true;
}

// "R2 = 1/3*R2", "R2 = -R2", "R2 = R2 - 3/2*R1", "R2 = R2 + R1"
bool Replay::ReadRowEquation(std::string_view line) {
  const std::vector<std::string_view> w = Words(line);
  if (w.size() < 3 || !RowName(w[0]) || w[1] != "=") return false;
  std::string spaced;
  for (std::string_view x : w) spaced += (spaced.empty() ? "" : " ") + std::string(x);
  if (line != spaced) return false;
  // A term "[-][f*]Rk": its row and its coefficient, f written only when not 1.
  const auto term = [](std::string_view t, bool signAllowed, int& row, Rational& coefficient) {
    const bool negative = signAllowed && StartsWith(t, "-");
    if (negative) t.remove_prefix(1);
    coefficient = 1;
    const std::size_t star = t.find('*');
    if (star != std::string_view::npos) {
      const std::optional<Number> f = ReadNumber(t.substr(0, star));
      if (!f || !f->canonical || f->value <= 0 || f->value == 1) return false;
      coefficient = f->value;
      t.remove_prefix(star + 1);
    }
    if (negative) coefficient = -coefficient;
    row = RowName(t);
    return row != 0;
  };
  const int target = RowName(w[0]);
  int row = 0;
  Rational factor;
  bool scale = false;
  if (w.size() == 3 && term(w[2], true, row, factor) && row == target) {
    scale = true;  // Rtarget = factor*Rtarget
  } else if (w.size() == 5 && w[2] == w[0] && (w[3] == "+" || w[3] == "-") &&
             term(w[4], false, row, factor) && row != target) {
    if (w[3] == "-") factor = -factor;  // Rtarget = Rtarget + factor*Rrow
  } else {
    return false;
  }
  if (!replaying_) return false;
  BeforeKnownLine(true);
  if (!base_) {
    Fault(at_, "a step with no matrix before it");
  } else if (target > work_.Rows() || row > work_.Rows()) {
    Fault(at_, "a step on a row the matrix before it does not have");
  } else {
    Row& r = work_.rows[target - 1];
    const Row& source = work_.rows[row - 1];
    for (std::size_t c = 0; c < r.size(); ++c)
      r[c] = scale ? Rational(r[c] * factor) : Rational(r[c] + factor * source[c]);
    steps_.push_back(at_);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The determinant

// The products checked as the terms of the permutation expansion of m:
// factor k from row k, every permutation once, with its sign. Their signed
// values; nothing when they are wrong.
std::optional<std::vector<Rational>> Replay::CheckFormula(const std::vector<Product>& sum, const Matrix& m) {
  const int n = m.Rows();
  if (!m.Square() || n < 2 || n > 3) {
    Fault(at_, "a formula for the determinant of " + std::to_string(n) + " rows");
    return std::nullopt;
  }
  for (const Product& p : sum)
    for (const Factor& f : p.factors)
      if (!f.wellWritten) Fault(at_, "the factor " + Text(f.value) + " not written as a factor");
  std::vector<std::vector<int>> permutations;
  std::vector<int> q(static_cast<std::size_t>(n));
  std::iota(q.begin(), q.end(), 0);
  do permutations.push_back(q);
  while (std::next_permutation(q.begin(), q.end()));
  if (sum.size() != permutations.size()) {
    Fault(at_, std::to_string(sum.size()) + " products, the determinant of " + std::to_string(n) +
                   " rows has " + std::to_string(permutations.size()));
    return std::nullopt;
  }
  const auto fits = [&](const Product& p, const std::vector<int>& permutation) {
    if (p.sign != Sign(permutation) || static_cast<int>(p.factors.size()) != n) return false;
    for (int k = 0; k < n; ++k)
      if (p.factors[k].value != m.rows[k][permutation[k]]) return false;
    return true;
  };
  bool allFit = true;
  for (std::size_t t = 0; t < sum.size(); ++t) {
    if (std::none_of(permutations.begin(), permutations.end(),
                     [&](const auto& p) { return fits(sum[t], p); })) {
      Fault(at_, "product " + std::to_string(t + 1) + " is no term of the determinant");
      allFit = false;
    }
  }
  if (!allFit) return std::nullopt;
  // Each product a permutation of its own: a small search, six at most.
  std::vector<bool> used(permutations.size(), false);
  const auto assign = [&](auto& self, std::size_t t) -> bool {
    if (t == sum.size()) return true;
    for (std::size_t p = 0; p < permutations.size(); ++p) {
      if (used[p] || !fits(sum[t], permutations[p])) continue;
      used[p] = true;
      if (self(self, t + 1)) return true;
      used[p] = false;
    }
    return false;
  };
  if (!assign(assign, 0)) {
    Fault(at_, "a term of the determinant written twice");
    return std::nullopt;
  }
  std::vector<Rational> values;
  for (const Product& p : sum) {
    Rational v = p.sign;
    for (const Factor& f : p.factors) v *= f.value;
    values.push_back(v);
  }
  return values;
}

// "det A = 1*4 - 2*3"
bool Replay::ReadDetFormula(std::string_view line) {
  if (!StartsWith(line, "det A = ") || line.find('*') == std::string_view::npos) return false;
  const std::optional<std::vector<Product>> sum = ReadSum(line.substr(8));
  if (!sum) return false;
  BeforeKnownLine(false);
  formula_.line = at_;
  if (!NeedSquareA("a formula")) return true;
  formula_.values = CheckFormula(*sum, *a_).value_or(std::vector<Rational>());
  return true;
}

// "      = 4 - 6": the values of the products just written.
bool Replay::ReadDetValues(std::string_view line) {
  if (!StartsWith(line, "      = ")) return false;
  const std::optional<std::vector<Product>> sum = ReadSum(line.substr(8));
  if (!sum || std::any_of(sum->begin(), sum->end(), [](const Product& p) { return p.factors.size() != 1; }))
    return false;
  const Formula formula = std::exchange(formula_, {});
  BeforeKnownLine(false);
  if (formula.line == 0) {
    Fault(at_, "values with no formula before them");
    return true;
  }
  if (formula.values.empty()) return true;  // the formula's own fault said it
  if (sum->size() != formula.values.size()) {
    Fault(at_,
          std::to_string(sum->size()) + " values for " + std::to_string(formula.values.size()) + " products");
    return true;
  }
  for (std::size_t i = 0; i < sum->size(); ++i) {
    const Product& p = (*sum)[i];
    if (!p.factors[0].wellWritten) Fault(at_, "value " + std::to_string(i + 1) + " not written as a factor");
    if (p.sign * p.factors[0].value != formula.values[i])
      Fault(at_, "value " + std::to_string(i + 1) + " is " + Text(formula.values[i]) + ", written " +
                     Text(p.sign * p.factors[0].value));
  }
  product_ = std::accumulate(formula.values.begin(), formula.values.end(), Rational(0));
  return true;
}

// "det A = (-1)^1 * 1*2*2*(-5)", after the triangular form.
bool Replay::ReadDetProduct(std::string_view line) {
  constexpr std::string_view prefix = "det A = (-1)^";
  if (!StartsWith(line, prefix)) return false;
  const std::size_t times = line.find(" * ");
  const std::string_view s = line.substr(prefix.size(), times - prefix.size());
  if (times == std::string_view::npos || !AllDigits(s) || s.size() > 3) return false;
  std::vector<Factor> factors;
  for (std::string_view rest = line.substr(times + 3);;) {
    const std::size_t star = rest.find('*');
    const std::optional<Factor> f = ReadFactor(rest.substr(0, star));
    if (!f) return false;
    factors.push_back(*f);
    if (star == std::string_view::npos) break;
    rest.remove_prefix(star + 1);
  }
  BeforeKnownLine(false);
  if (!NeedSquareA("the product")) return true;
  const int n = a_->Rows();
  for (const Factor& f : factors)
    if (!f.wellWritten) Fault(at_, "the factor " + Text(f.value) + " not written as a factor");
  if (static_cast<int>(factors.size()) != n)
    Fault(at_, std::to_string(factors.size()) + " factors for a diagonal of " + std::to_string(n));
  // The matrix before it, unless an unknown step came between.
  if (base_) {
    const Matrix& m = *base_;
    if (m.Rows() != n || m.Columns() != n) {
      Fault(at_, "the matrix before the product is not of A's size");
    } else {
      for (int r = 2; r <= n; ++r)
        for (int c = 1; c < r; ++c)
          if (m(r, c) != 0)
            Fault(at_, "the matrix before the product is not triangular: " + Text(m(r, c)) + " in row " +
                           std::to_string(r) + ", column " + std::to_string(c));
      for (int k = 1; k <= std::min<int>(n, static_cast<int>(factors.size())); ++k)
        if (factors[k - 1].value != m(k, k))
          Fault(at_, "factor " + std::to_string(k) + " is " + Text(factors[k - 1].value) +
                         ", the diagonal has " + Text(m(k, k)));
    }
  }
  const int swaps = std::stoi(std::string(s));
  if (swapsKnown_ && swaps != swaps_)
    Fault(at_, "(-1)^" + std::string(s) + " after " + std::to_string(swaps_) + " swaps");
  Rational value = swaps % 2 ? -1 : 1;
  for (const Factor& f : factors) value *= f.value;
  if (value != DetA()) Fault(at_, "the product is " + Text(value) + ", det A is " + Text(DetA()));
  product_ = value;
  return true;
}

// The " ~ -2,33333333333333" after a value: there exactly when the value
// is not an integer, and its fifteen significant digits (of the nearest
// double, or of the value itself beyond a double's range) within half a
// unit of the last digit, the double's own error (below a tenth of that
// unit) on top.
void Replay::CheckDecimal(std::optional<std::string_view> decimal, const Rational& value) {
  const bool integer = denominator(value) == 1;
  if (!decimal) {
    if (!integer) Fault(at_, "no decimal after a fraction");
    return;
  }
  if (integer) {
    Fault(at_, "a decimal after an integer");
    return;
  }
  const Rational magnitude = abs(value);
  Rational unit(1, cpp_int(100'000'000'000'000));  // 10^(e-14) for 10^e <= |value| < 10^(e+1)
  while (magnitude >= unit * cpp_int(1'000'000'000'000'000)) unit *= 10;
  while (magnitude < unit * cpp_int(100'000'000'000'000)) unit /= 10;
  const std::optional<Rational> d = ReadDecimal(*decimal);
  if (!d || abs(*d - value) > unit * Rational(61, 100))
    Fault(at_, "the decimal " + std::string(*decimal) + " is not " + Text(value));
}

// "V" or "V ~ D" after the given words; nothing when the text is not such.
std::optional<std::pair<Number, std::optional<std::string_view>>> ReadValue(std::string_view text) {
  const std::size_t tilde = text.find(" ~ ");
  const std::optional<Number> v = ReadNumber(text.substr(0, tilde));
  if (!v) return std::nullopt;
  if (tilde == std::string_view::npos) return std::pair(*v, std::optional<std::string_view>());
  const std::string_view decimal = text.substr(tilde + 3);
  if (!ReadDecimal(decimal)) return std::nullopt;
  return std::pair(*v, std::optional<std::string_view>(decimal));
}

// "det A = -19/3 ~ -6,33333333333333"
bool Replay::ReadDetValue(std::string_view line) {
  if (!StartsWith(line, "det A = ")) return false;
  const auto value = ReadValue(line.substr(8));
  if (!value) return false;
  const Rational& v = value->first.value;
  const std::optional<Rational> before = product_;
  BeforeKnownLine(false);
  if (!value->first.canonical) Fault(at_, "the value not written as the listing writes numbers");
  CheckDecimal(value->second, v);
  if (!NeedSquareA("det A")) return true;
  if (v != DetA()) Fault(at_, "det A is " + Text(DetA()) + ", written " + Text(v));
  if (before && *before != v) Fault(at_, "the line before it gives " + Text(*before));
  return true;
}

// ---------------------------------------------------------------------------
// The inverse by cofactors

// "M12 = 3, A12 = (-1)^(1+2)*3 = -3" (two rows),
// "M12 = |1 2; 1 2| = 1*2 - 2*1 = 0, A12 = (-1)^(1+2)*0 = 0" (three).
bool Replay::ReadCofactor(std::string_view line) {
  const std::size_t comma = line.find(", A");
  if (line.size() < 4 || line[0] != 'M' || line[1] < '1' || line[1] > '9' || line[2] < '1' || line[2] > '9' ||
      comma == std::string_view::npos)
    return false;
  const int i = line[1] - '0';
  const int j = line[2] - '0';
  const std::string ij(line.substr(1, 2));
  // The minor: "Mij", then "|..|" and its formula for three rows, then its value.
  std::vector<std::string_view> parts;
  for (std::string_view left = line.substr(0, comma);;) {
    const std::size_t eq = left.find(" = ");
    parts.push_back(left.substr(0, eq));
    if (eq == std::string_view::npos) break;
    left.remove_prefix(eq + 3);
  }
  if (parts[0] != "M" + ij || (parts.size() != 2 && parts.size() != 4)) return false;
  std::optional<Matrix> written;
  std::optional<std::vector<Product>> formula;
  if (parts.size() == 4) {
    written = ReadInlineMatrix(parts[1]);
    formula = ReadSum(parts[2]);
    if (!written || !formula) return false;
  }
  const std::optional<Number> minorWritten = ReadNumber(parts.back());
  // The cofactor: "Aij = (-1)^(i+j)*M = value".
  const std::string prefix = "A" + ij + " = (-1)^(" + ij.substr(0, 1) + "+" + ij.substr(1) + ")*";
  const std::string_view right = line.substr(comma + 2);
  const std::size_t eq = right.rfind(" = ");
  if (!minorWritten || !StartsWith(right, prefix) || eq == std::string_view::npos || eq < prefix.size())
    return false;
  const std::optional<Factor> factor = ReadFactor(right.substr(prefix.size(), eq - prefix.size()));
  const std::optional<Number> cofactor = ReadNumber(right.substr(eq + 3));
  if (!factor || !cofactor) return false;

  BeforeKnownLine(false);
  if (!NeedSquareA("a cofactor")) return true;
  const Matrix& a = *a_;
  const int n = a.Rows();
  if (i > n || j > n || n < 2) {
    Fault(at_, "a cofactor of a matrix of " + std::to_string(n) + " rows");
    return true;
  }
  const Matrix minor = Minor(a, i, j);
  const Rational minorValue = Determinant(minor);
  if ((n == 3) != written.has_value())
    Fault(at_, "a minor written as for " + std::string(written ? "three" : "two") + " rows");
  if (written && written->rows != minor.rows)
    Fault(at_, "the matrix of M" + ij + " is not A without row " + ij.substr(0, 1) + " and column " +
                   ij.substr(1));
  if (written && formula) {
    if (const auto values = CheckFormula(*formula, minor)) {
      const Rational v = std::accumulate(values->begin(), values->end(), Rational(0));
      if (v != minorWritten->value) Fault(at_, "the formula of M" + ij + " gives " + Text(v));
    }
  }
  if (!minorWritten->canonical || minorWritten->value != minorValue)
    Fault(at_, "M" + ij + " is " + Text(minorValue) + ", written " + std::string(parts.back()));
  if (!factor->wellWritten || factor->value != minorWritten->value)
    Fault(at_, "the cofactor's factor is not M" + ij + " as written");
  if (!cofactor->canonical || cofactor->value != Cofactor(a, i, j))
    Fault(at_,
          "A" + ij + " is " + Text(Cofactor(a, i, j)) + ", written " + std::string(right.substr(eq + 3)));
  cofactorSeen_[i - 1][j - 1] = true;
  return true;
}

// "A11 = 1": the only cofactor of one row.
bool Replay::ReadOnlyCofactor(std::string_view line) {
  if (line != "A11 = 1") return false;
  BeforeKnownLine(false);
  if (!NeedSquareA("a cofactor")) return true;
  if (a_->Rows() != 1) Fault(at_, "A11 = 1 for a matrix of " + std::to_string(a_->Rows()) + " rows");
  cofactorSeen_[0][0] = true;
  return true;
}

// "A^-1 = 1/det A * (Aij)^T, 1/det A = -1/2"
bool Replay::ReadInverseFactor(std::string_view line) {
  constexpr std::string_view prefix = "A^-1 = 1/det A * (Aij)^T, 1/det A = ";
  if (!StartsWith(line, prefix)) return false;
  const std::optional<Number> v = ReadNumber(line.substr(prefix.size()));
  if (!v) return false;
  BeforeKnownLine(false);
  if (!NeedSquareA("1/det A")) return true;
  if (DetA() == 0)
    Fault(at_, "1/det A of a singular A");
  else if (!v->canonical || v->value != 1 / DetA())
    Fault(at_, "1/det A is " + Text(1 / DetA()) + ", written " + std::string(line.substr(prefix.size())));
  return true;
}

// ---------------------------------------------------------------------------
// Ranks and the solution

// "rang A = 2"; "rang A = 2, rang A|b = 3" for a system.
bool Replay::ReadRanks(std::string_view line) {
  constexpr std::string_view prefix = "rang A = ";
  constexpr std::string_view ofAb = ", rang A|b = ";
  if (!StartsWith(line, prefix)) return false;
  const std::string_view rest = line.substr(prefix.size());
  const std::size_t comma = rest.find(ofAb);
  const std::string_view r = rest.substr(0, comma);
  const std::string_view s = comma == std::string_view::npos ? "0" : rest.substr(comma + ofAb.size());
  if (!AllDigits(r) || !AllDigits(s) || r.size() > 2 || s.size() > 2) return false;
  BeforeKnownLine(false);
  if (!NeedA("a rank")) return true;
  const bool withAb = comma != std::string_view::npos;
  if (system_ != withAb) {
    Fault(at_, system_ ? "no rang A|b for a system" : "rang A|b of a matrix with no right-hand sides");
    return true;
  }
  const int rank = std::stoi(std::string(r));
  const int expected = RankOf(*a_, system_ ? a_->Columns() - 1 : a_->Columns());
  if (rank != expected) Fault(at_, "rang A is " + std::to_string(expected) + ", written " + std::string(r));
  if (system_) {
    const int rankAb = std::stoi(std::string(s));
    const int expectedAb = RankOf(*a_, a_->Columns());
    if (rankAb != expectedAb)
      Fault(at_, "rang A|b is " + std::to_string(expectedAb) + ", written " + std::string(s));
    ranks_ = {rank, rankAb};
  }
  return true;
}

// "x1 = 2 - 2*x2 - 1/2*x4", "x2 = 8/5 ~ 1,6", "x3 = -x4", "x1 = 0"
bool Replay::ReadSolution(std::string_view line) {
  if (!system_) return false;
  const std::size_t tilde = line.find(" ~ ");
  const std::vector<std::string_view> w = Words(line.substr(0, tilde));
  if (w.size() < 3 || !RowName(w[0], 'x') || w[1] != "=" || w.size() % 2 == 0) return false;
  Solved s{at_, RowName(w[0], 'x'), 0, {}};
  bool canonical = true;
  for (std::size_t i = 2; i < w.size(); i += 2) {
    int sign = 1;
    std::string_view t = w[i];
    if (i > 2) {
      if (w[i - 1] != "+" && w[i - 1] != "-") return false;
      sign = w[i - 1] == "-" ? -1 : 1;
    } else if (StartsWith(t, "-") && t.find('x') != std::string_view::npos) {
      sign = -1;
      t.remove_prefix(1);
    }
    const std::size_t x = t.find('x');
    if (x == std::string_view::npos) {
      // The constant, first or nothing.
      const std::optional<Number> c = ReadNumber(t);
      if (!c || i != 2) return false;
      canonical = canonical && c->canonical;
      s.constant = c->value;
      continue;
    }
    Rational coefficient = 1;
    if (x > 0) {
      const std::optional<Number> c = ReadNumber(t.substr(0, x - 1));
      if (!c || t[x - 1] != '*') return false;
      canonical = canonical && c->canonical && c->value > 0 && c->value != 1;
      coefficient = c->value;
    }
    const int j = RowName(t.substr(x), 'x');
    if (!j) return false;
    s.terms.emplace_back(j, sign * coefficient);
  }
  std::optional<std::string_view> decimal;
  if (tilde != std::string_view::npos) {
    decimal = line.substr(tilde + 3);
    if (!ReadDecimal(*decimal)) return false;
  }
  BeforeKnownLine(false);
  if (!canonical) Fault(at_, "a number not written as the listing writes numbers");
  // A unique solution's values have their decimals, as det A has; the lines
  // of a family are exact only.
  const bool unique = ranks_ && ranks_->first == a_->Columns() - 1;
  if (unique && s.terms.empty())
    CheckDecimal(decimal, s.constant);
  else if (decimal)
    Fault(at_, "a decimal after a solution that is not one value");
  solutions_.push_back(std::move(s));
  return true;
}

// The lines xk = ... as a whole: one per basic unknown, in order, the free
// unknowns alone on the right, and any values of the free unknowns give a
// solution of every equation.
void Replay::CheckSolutions() {
  if (!system_ || !ranks_) {
    if (!solutions_.empty()) Fault(solutions_.front().line, "solutions with no ranks before them");
    return;
  }
  const int line = solutions_.empty() ? static_cast<int>(lines_.size()) : solutions_.front().line;
  if (ranks_->first < ranks_->second) {
    if (!solutions_.empty()) Fault(line, "solutions of a system that has none");
    return;
  }
  if (static_cast<int>(solutions_.size()) != ranks_->first) {
    Fault(line,
          std::to_string(solutions_.size()) + " solution lines for rank " + std::to_string(ranks_->first));
    return;
  }
  if (solutions_.empty()) return;
  const Matrix& a = *a_;
  const int unknowns = a.Columns() - 1;
  std::vector<bool> basic(static_cast<std::size_t>(unknowns + 1), false);
  for (std::size_t k = 0; k < solutions_.size(); ++k) {
    const Solved& s = solutions_[k];
    if (s.unknown > unknowns || (k > 0 && s.unknown <= solutions_[k - 1].unknown)) {
      Fault(s.line, "x" + std::to_string(s.unknown) + " out of order or no unknown of the system");
      return;
    }
    basic[s.unknown] = true;
  }
  for (const Solved& s : solutions_)
    for (const auto& [j, coefficient] : s.terms)
      if (j > unknowns || basic[j]) {
        Fault(s.line, "x" + std::to_string(j) + " on the right is not a free unknown");
        return;
      }
  ++report_.checked["solution"];
  for (int trial = 0; trial < 3; ++trial) {
    std::vector<Rational> x(static_cast<std::size_t>(unknowns + 1));
    for (int j = 1; j <= unknowns; ++j)
      if (!basic[j]) x[j] = trial == 0 ? Rational(0) : trial == 1 ? Rational(1) : Rational(j, 7);
    for (const Solved& s : solutions_) {
      x[s.unknown] = s.constant;
      for (const auto& [j, coefficient] : s.terms) x[s.unknown] += coefficient * x[j];
    }
    for (int r = 1; r <= a.Rows(); ++r) {
      Rational lhs = 0;
      for (int c = 1; c <= unknowns; ++c) lhs += a(r, c) * x[c];
      if (lhs != a(r, unknowns + 1)) {
        Fault(line, "the solution does not satisfy equation " + std::to_string(r));
        return;
      }
    }
  }
}

}  // namespace

int ReplayReport::Checked(const std::string& kind) const {
  const auto it = checked.find(kind);
  return it == checked.end() ? 0 : it->second;
}

std::string ReplayReport::Text() const {
  std::string text;
  for (const ReplayFault& f : faults) text += "line " + std::to_string(f.line) + ": " + f.what + "\n";
  return text;
}

ReplayReport ReplayListing(const std::vector<std::string>& lines) { return Replay(lines).Run(); }

ReplayReport ReplayListing(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t begin = 0;;) {
    const std::size_t at = text.find("\r\n", begin);
    lines.emplace_back(
        text.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
    if (at == std::string_view::npos) break;
    begin = at + 2;
  }
  return ReplayListing(lines);
}

}  // namespace lorvena_test
