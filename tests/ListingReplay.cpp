/*
 * Reads a written solution listing back line by line and computes its numbers again with exact
 * rationals, collecting each difference as a fault instead of stopping. ReplayListing picks the
 * reader: EigenReplay where a line "A - λE =" occurs, Replay otherwise. Replay goes through steps,
 * check and answer, and offers a line to that section's readers in order; a reader that recognises
 * its line compares it with what earlier lines left behind, such as named matrices, determinants,
 * solutions and the sentences already said. What should have come and did not is reported when a
 * part closes and in Finish. EigenReplay instead predicts each next line from those before it, and
 * hands each system M|0 to Replay rewritten as A|b.
 */
#include "ListingReplay.h"

#include <algorithm>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include "ExactNumber.h"
#include "FaddeevLeVerrier.h"

namespace lorvena_test {
namespace {

using boost::multiprecision::cpp_int;
using core::Rational;

// ---------------------------------------------------------------------------
// Matrices and the arithmetic the checks need, all done here.

using Row = std::vector<Rational>;

// The rows are expected to be of one length, since Columns() looks at the first row alone. A
// matrix without rows counts as 0 x 0 and therefore as square, and Determinant gives 1 for it.
struct Matrix {
  std::vector<Row> rows;
  int bar = 0;  // a "|" after this column; 0: none
  int Rows() const { return static_cast<int>(rows.size()); }
  int Columns() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  // 1-based, as the listing counts.
  Rational& operator()(int r, int c) { return rows[r - 1][c - 1]; }
  // No bounds are checked: r and c must lie in 1..Rows() and 1..Columns(), so a reader compares
  // sizes and reports a fault before it indexes with numbers taken from a listing. A 0 would reach
  // far outside the vector.
  const Rational& operator()(int r, int c) const { return rows[r - 1][c - 1]; }
  bool Square() const { return Rows() == Columns(); }
  // The bar takes part in this comparison. Where only the numbers matter the code compares `rows`
  // instead; Times and Zero give a bar of 0, so a product can be compared directly with a B that
  // has no bar.
  bool operator==(const Matrix&) const = default;
};

// By elimination on a copy; the row swaps change the sign. Every caller
// has seen that m is square and said so where it is not; 0 for one that is
// not all the same, so that a damaged listing is reported, never read past.
Rational Determinant(Matrix m) {
  if (!m.Square()) return 0;
  const int n = m.Rows();
  Rational det = 1;
  for (int c = 1; c <= n; ++c) {
    // Takes the first non-zero entry at or below the diagonal as pivot; exact arithmetic needs no
    // search for the largest one. For {0 2; 3 4} the pivot of column 1 is in row 2, the swap makes
    // det -1, then 3 gives -3 and the remaining 2 gives -6, which is 0*4 - 2*3.
    int p = c;
    while (p <= n && m(p, c) == 0) ++p;
    if (p > n) return 0;
    if (p != c) {
      std::swap(m.rows[p - 1], m.rows[c - 1]);
      det = -det;
    }
    det *= m(c, c);
    for (int r = c + 1; r <= n; ++r) {
      // f has to be a copy taken before the inner loop: its first round, k = c, sets m(r, c) to 0,
      // and a factor read again after that would leave the rest of the row unchanged.
      const Rational f = m(r, c) / m(c, c);
      for (int k = c; k <= n; ++k) m(r, k) -= f * m(c, k);
    }
  }
  return det;
}

// The columns of the pivots of an echelon form, in the first `columns`
// columns: the same for every way of eliminating.
std::vector<int> PivotColumns(Matrix m, int columns) {
  // Pivots are looked for in the first `columns` columns, but whole rows are eliminated. For {1 1
  // 2; 2 2 5} the first two columns give the pivot {1}; with all three, row 2 has become 0 0 1 and
  // the pivots are {1, 3}. That difference is how FactsOf tells a system without solutions.
  std::vector<int> pivots;
  for (int c = 1; c <= columns && static_cast<int>(pivots.size()) < m.Rows(); ++c) {
    // The number of pivots so far is also the 0-based index of the row for the next one, hence
    // rank + 1 in the 1-based m(r, c) and plain rank in m.rows.
    const int rank = static_cast<int>(pivots.size());
    int p = rank + 1;
    while (p <= m.Rows() && m(p, c) == 0) ++p;
    // A column with nothing left to take as pivot uses up no row: the next column tries the same
    // row again. Such a column is a free unknown when the matrix is that of a system.
    if (p > m.Rows()) continue;
    std::swap(m.rows[p - 1], m.rows[rank]);
    pivots.push_back(c);
    for (int r = rank + 2; r <= m.Rows(); ++r) {
      const Rational f = m(r, c) / m(rank + 1, c);
      for (int k = c; k <= m.Columns(); ++k) m(r, k) -= f * m(rank + 1, k);
    }
  }
  return pivots;
}

int RankOf(const Matrix& m, int columns) { return static_cast<int>(PivotColumns(m, columns).size()); }

// a without row i and column j.
Matrix Without(const Matrix& a, int i, int j) {
  // An i outside 1..Rows() removes no row, and the same goes for j. Taken from a matrix of one row
  // the result has no rows at all, which is why Cofactor settles that case before coming here.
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
  const Rational minor = Determinant(Without(a, i, j));
  // The sign is + where i + j is even. Rational(...) gives both arms of the conditional one type,
  // whatever type the unary minus of the number library returns.
  return (i + j) % 2 == 0 ? minor : Rational(-minor);
}

// Needs no filling loop: a default-constructed Rational is 0, and Row(n) makes n of them.
Matrix Zero(int rows, int columns) {
  Matrix m;
  m.rows.assign(static_cast<std::size_t>(rows), Row(static_cast<std::size_t>(columns)));
  return m;
}

Matrix Identity(int n) {
  Matrix m = Zero(n, n);
  for (int k = 1; k <= n; ++k) m(k, k) = 1;
  return m;
}

Matrix Transposed(const Matrix& a) {
  Matrix t = Zero(a.Columns(), a.Rows());
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Columns(); ++c) t(c, r) = a(r, c);
  return t;
}

// Columns 1..inner of a times b: a system's coefficients without their
// right-hand sides times the unknowns.
Matrix Times(const Matrix& a, const Matrix& b) {
  // The inner loop runs over the rows of b and not over the columns of a. With a = A|b of four
  // columns and an X0 of three rows the last column of a is never read, so the same function
  // serves plain products and systems. a must have at least as many columns as b has rows.
  Matrix p = Zero(a.Rows(), b.Columns());
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= b.Columns(); ++c)
      for (int k = 1; k <= b.Rows(); ++k) p(r, c) += a(r, k) * b(k, c);
  return p;
}

// The first row zero in columns 1..columns, the first zero column; 0: none.
int FirstZeroRow(const Matrix& m, int columns) {
  // Only the first `columns` entries are looked at, so that on A|E the right half does not hide a
  // left half that became zero. `columns` must not exceed the length of a row.
  for (int r = 1; r <= m.Rows(); ++r)
    if (std::all_of(m.rows[r - 1].begin(), m.rows[r - 1].begin() + columns,
                    [](const Rational& v) { return v == 0; }))
      return r;
  return 0;
}

int FirstZeroColumn(const Matrix& m) {
  for (int c = 1; c <= m.Columns(); ++c) {
    // Runs down the column until an entry is not zero; r past the last row means that there was
    // none. The lowest such column is returned, which is the one the listing has to name.
    int r = 1;
    while (r <= m.Rows() && m(r, c) == 0) ++r;
    if (r > m.Rows()) return c;
  }
  return 0;
}

// The sign of a permutation of 0..n-1.
int Sign(const std::vector<int>& p) {
  // Counts the pairs that stand in the wrong order, each comparison adding 0 or 1. For {1, 2, 0}
  // these are (1, 0) and (2, 0), an even number, so the sign is +1.
  int inversions = 0;
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = i + 1; j < p.size(); ++j) inversions += p[i] > p[j];
  return inversions % 2 ? -1 : 1;
}

// ---------------------------------------------------------------------------
// Reading numbers: "12", "-7/3" as the listing writes them, "(-3)" and
// "(1/2)" as factors, "(-3)" and "1/2" as a sum's terms,
// "-2,33333333333333" and "1E-5" as decimals; and writing them.

bool AllDigits(std::string_view s) {
  // An empty text is refused, so "", "-" and "3/" do not read as numbers. The characters are
  // compared by hand, which keeps the result free of the locale and defined for the bytes of
  // Cyrillic letters, which may be negative as char.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// substr shortens the prefix to what s has, so an s shorter than the prefix compares unequal and
// needs no size check.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The size has to be compared first: with a shorter s the subtraction would wrap round and substr
// would throw.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Writes a value in the one form the replay accepts as canonical: "-" in front, no "+", and "/q"
// only when q is not 1. The library keeps a Rational in lowest terms with a positive denominator,
// so nothing is reduced here. Most expected lines are put together from this text, so a change
// here changes what the replay demands.
std::string Text(const Rational& v) {
  // Digits by hand: Boost's writer would follow the global C++ locale.
  const auto digits = [](cpp_int x) {
    // Also takes care of 0, for which the loop below would write no digit at all.
    if (x <= std::numeric_limits<std::uint64_t>::max()) return std::to_string(static_cast<std::uint64_t>(x));
    std::string s;
    // The digits come out lowest first and are turned round afterwards. x is the lambda's own
    // copy, so dividing it away does not touch the value being written.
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

// As a factor of a product: in brackets when negative or a fraction.
std::string FactorOf(const Rational& v) {
  // ReadBracketed applies the same rule in the other direction; the two must change together, or
  // factors written by this function would be read as badly written.
  return v < 0 || denominator(v) != 1 ? "(" + Text(v) + ")" : Text(v);
}

// As a term of a sum: in brackets only when negative.
std::string SummandOf(const Rational& v) { return v < 0 ? "(" + Text(v) + ")" : Text(v); }

std::string Named(std::string_view letter, int k) { return std::string(letter) + std::to_string(k); }

// "x1, x3"
std::string NamesOf(const std::vector<int>& unknowns) {
  std::string text;
  for (int k : unknowns) text += (text.empty() ? "" : ", ") + Named("x", k);
  return text;
}

// The value and the way it was written are kept apart: "6/4" is read as 3/2 with canonical false,
// so that a reader can report the writing and still check the value.
struct Number {
  Rational value;
  bool canonical;  // written as the listing writes it: reduced, no "+", no leading zero
};

// Expects digits only, as AllDigits has established. Up to 18 digits fit into 64 bits, since 10^18
// - 1 is below 2^64, and take the short way; longer numbers are built up as a cpp_int.
cpp_int Integer(std::string_view digits) {
  std::uint64_t small = 0;
  if (digits.size() < 19) {
    for (char c : digits) small = small * 10 + static_cast<std::uint64_t>(c - '0');
    return small;
  }
  cpp_int x = 0;
  for (char c : digits) x = x * 10 + (c - '0');
  return x;
}

// One leading "-" is taken off, then the text is split at its first "/". Both parts must be
// digits, so "+3", "1/-2" and "1/2/3" are no numbers. Without a slash the top is the whole text
// and the bottom is "1". The result is empty for what is no number, and callers use that to pass a
// line on to other readers.
std::optional<Number> ReadNumber(std::string_view s) {
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  const std::size_t slash = s.find('/');
  const std::string_view top = s.substr(0, slash);
  const std::string_view bottom = slash == std::string_view::npos ? "1" : s.substr(slash + 1);
  if (!AllDigits(top) || !AllDigits(bottom)) return std::nullopt;
  const cpp_int p = Integer(top);
  const cpp_int q = Integer(bottom);
  // Refused before the fraction is built, because a Rational with a zero denominator cannot be
  // made: the library throws.
  if (q == 0) return std::nullopt;
  // Starts as canonical; the next statement decides. "05", "-0", "4/1" and "0/3" fail it. For
  // "6/4" the reduced denominator is 2 and not the written 4. Comparing denominators is enough: if
  // reducing left q as it was, it left p as it was too.
  Number n{slash == std::string_view::npos ? Rational(p) : Rational(p, q), true};
  if (negative) n.value = -n.value;
  // Reduced when the value keeps the written numerator and denominator.
  n.canonical = (top.size() == 1 || top[0] != '0') && !(negative && p == 0) &&
                (slash == std::string_view::npos ||
                 (bottom[0] != '0' && q != 1 && p != 0 && denominator(n.value) == q));
  return n;
}

// A number in brackets or not, and whether the brackets are where the
// listing puts them: around a factor that is negative or a fraction
// (FactorOf), around a term of a sum that is negative (SummandOf).
struct Factor {
  // wellWritten joins two demands, the number itself in canonical form and its brackets exactly
  // where they belong. value can be used even when it is false.
  Rational value;
  bool wellWritten;
};

// The brackets are taken off only as a pair around something, so "()" is not bracketed. Brackets
// too many are read and marked: "(2)" gives the value 2 with wellWritten false.
std::optional<Factor> ReadBracketed(std::string_view s, bool asFactor) {
  const bool bracketed = s.size() > 2 && s.front() == '(' && s.back() == ')';
  const std::optional<Number> n = ReadNumber(bracketed ? s.substr(1, s.size() - 2) : s);
  if (!n) return std::nullopt;
  // The two uses differ for positive fractions alone: "1/2" is well written as a term of a sum and
  // badly written as a factor, where "(1/2)" is due. Negative numbers need their brackets in both.
  const bool needsBrackets = n->value < 0 || (asFactor && denominator(n->value) != 1);
  return Factor{n->value, n->canonical && bracketed == needsBrackets};
}

std::optional<Factor> ReadFactor(std::string_view s) { return ReadBracketed(s, true); }
std::optional<Factor> ReadSummand(std::string_view s) { return ReadBracketed(s, false); }

// "-2,33333333333333", "1,5E-7", "3E400": the exact value of the decimal.
std::optional<Rational> ReadDecimal(std::string_view s) {
  // Turns the text into an integer and a power of ten, so nothing is rounded. "-2,5E-1" gives the
  // digits 25 and the exponent -1, less one for the digit after the point, so 25/100, and with the
  // sign -1/4.
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  std::int64_t exponent = 0;
  const std::size_t e = s.find('E');
  if (e != std::string_view::npos) {
    std::string_view power = s.substr(e + 1);
    const bool down = !power.empty() && power[0] == '-';
    if (down) power.remove_prefix(1);
    // The length limit comes before the conversion: it keeps the exponent below a million, so that
    // the power of ten computed further down stays within bounds and the cast to 64 bits loses
    // nothing.
    if (!AllDigits(power) || power.size() > 6) return std::nullopt;
    exponent = static_cast<std::int64_t>(Integer(power));
    if (down) exponent = -exponent;
    s = s.substr(0, e);
  }
  const std::size_t point = s.find_first_of(",.");
  // Without a point or comma, find_first_of gives npos and the whole mantissa is taken. Digits
  // after the point are appended and each lowers the exponent by one.
  std::string digits(s.substr(0, point));
  if (point != std::string_view::npos) {
    const std::string_view fraction = s.substr(point + 1);
    if (!AllDigits(fraction)) return std::nullopt;
    digits += fraction;
    exponent -= static_cast<std::int64_t>(fraction.size());
  }
  if (!AllDigits(digits)) return std::nullopt;
  // pow takes an unsigned exponent, so its magnitude is used here and its sign decides between
  // dividing by the power and multiplying by it.
  const cpp_int ten = pow(cpp_int(10), static_cast<unsigned>(exponent < 0 ? -exponent : exponent));
  Rational v = exponent < 0 ? Rational(Integer(digits), ten) : Rational(Integer(digits) * ten);
  return negative ? Rational(-v) : v;
}

// "V" or "V ~ D"; nothing when the text is not such.
struct Value {
  // decimal is a view into the line that was read, so a Value must not outlive the text it came
  // from. It stays empty where no " ~ " was written, which CheckDecimal treats differently from a
  // wrong decimal.
  Number number;
  std::optional<std::string_view> decimal;
};

// Only tests that the part after " ~ " is a decimal at all. Whether it belongs to the value, and
// whether there should be one, is left to CheckDecimal, because some places in a listing must not
// have a decimal.
std::optional<Value> ReadValue(std::string_view text) {
  const std::size_t tilde = text.find(" ~ ");
  const std::optional<Number> v = ReadNumber(text.substr(0, tilde));
  if (!v) return std::nullopt;
  if (tilde == std::string_view::npos) return Value{*v, std::nullopt};
  const std::string_view decimal = text.substr(tilde + 3);
  if (!ReadDecimal(decimal)) return std::nullopt;
  return Value{*v, decimal};
}

// Words split at single or repeated spaces.
std::vector<std::string_view> Words(std::string_view line) {
  // The words are views into the line. Spacing is lost here, so readers for which the exact
  // spacing matters join the words again and compare with the line.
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

// "R12" -> 12; anything else -> 0.
int RowName(std::string_view s, char letter = 'R') {
  // A leading zero is refused and so is anything longer than three digits; a real name therefore
  // never gives 0, and 0 can stand for "no such name". With another letter the same function reads
  // unknowns, 'x', and columns, 'C'.
  if (s.size() < 2 || s[0] != letter || !AllDigits(s.substr(1)) || s.size() > 4 || s[1] == '0') return 0;
  return static_cast<int>(Integer(s.substr(1)));
}

// A row of a matrix as the listing writes one: numbers, perhaps one "|"
// between two of them.
struct MatrixLine {
  // bar counts the values before the "|", as in Matrix, so "1 2 | 3" has bar 2. words holds the
  // entries as written, the "|" among them, and Block uses these to check the layout.
  Row values;
  std::vector<std::string_view> words;
  int bar = 0;
  bool canonical = true;
};

// The first character sorts out most other lines at once. What still comes through fails at a
// word: a line "      = 4 - 6" at its "=", and "2*1 + 1*3 = 5" at "2*1". Run relies on this, since
// it tries every line as a matrix row before the readers.
std::optional<MatrixLine> ReadMatrixLine(std::string_view line) {
  if (line.empty() || !(line[0] == ' ' || line[0] == '-' || (line[0] >= '0' && line[0] <= '9')))
    return std::nullopt;
  MatrixLine m;
  m.words = Words(line);
  for (std::string_view w : m.words) {
    if (w == "|") {
      // A second bar, or one with nothing before it, makes the line no matrix row. A bar after the
      // last value is caught below, where its count equals the number of values.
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

// A sum as the computations write one, "2*3*(-2) + (-1)*1*4 - 1*2",
// "(-12) + (-4) + 0 - 2/3", "a11*A11 + a12*A12": its terms with their
// signs and their factors as written, one space on either side of a sign.
struct Term {
  // sign is the one written between the terms and not that of the number: "4 + (-6)" has the sign
  // +1 and the factor "(-6)", "4 - 6" has the sign -1 and the factor "6". The first term always
  // has +1.
  int sign;
  std::vector<std::string_view> factors;
};

// Terms stand at the even places of the words and signs at the odd ones, so the number of words
// must be odd. "1*4 - 2*3" gives {+1, [1, 4]} and {-1, [2, 3]}. The factors stay text, since they
// may be numbers or names such as "a11" and "A11".
std::optional<std::vector<Term>> ReadTerms(std::string_view text) {
  const std::vector<std::string_view> w = Words(text);
  if (w.empty() || w.size() % 2 == 0) return std::nullopt;
  std::string spaced;
  for (std::string_view x : w) spaced += (spaced.empty() ? "" : " ") + std::string(x);
  // Words swallows extra spaces; joining the words with single spaces and comparing is what holds
  // the line to one space on each side of a sign.
  if (spaced != text) return std::nullopt;
  std::vector<Term> sum;
  for (std::size_t i = 0; i < w.size(); i += 2) {
    Term t{1, {}};
    if (i > 0) {
      if (w[i - 1] != "+" && w[i - 1] != "-") return std::nullopt;
      t.sign = w[i - 1] == "-" ? -1 : 1;
    }
    for (std::string_view rest = w[i];;) {
      const std::size_t star = rest.find('*');
      // star == 0 is an empty factor as in "*3" or "2**3"; an empty rest is what a "*" at the end
      // leaves behind. Both make the text no sum.
      if (star == 0 || rest.empty()) return std::nullopt;
      t.factors.push_back(rest.substr(0, star));
      if (star == std::string_view::npos) break;
      rest.remove_prefix(star + 1);
    }
    sum.push_back(std::move(t));
  }
  return sum;
}

// A sum of products of numbers, every factor as a factor is written.
struct Product {
  int sign;
  std::vector<Factor> factors;
};

// Empty as soon as one factor is not a number, for example "a11" or "A11(M12)". Factors with badly
// placed brackets are kept, marked by their wellWritten flag.
std::optional<std::vector<Product>> ReadProducts(const std::vector<Term>& terms) {
  std::vector<Product> sum;
  for (const Term& t : terms) {
    Product p{t.sign, {}};
    for (std::string_view f : t.factors) {
      const std::optional<Factor> v = ReadFactor(f);
      if (!v) return std::nullopt;
      p.factors.push_back(*v);
    }
    sum.push_back(std::move(p));
  }
  return sum;
}

// "|3 2; 1 2|"
std::optional<Matrix> ReadInlineMatrix(std::string_view text) {
  // Rows are split at "; " and each must read as a matrix row without a bar and of the first row's
  // length. "|3 2; 1 2|" becomes {3 2; 1 2}. The minimum of three characters leaves room for one
  // entry between the two bars.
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

// The names of the matrices: "M12" a minor of A, "M21(M12)" a minor of
// M12; "A_3" Cramer's A with column 3 replaced.
bool IsPlace(std::string_view s) {
  // One digit for the row and one for the column, so "12" is row 1, column 2 and can never be
  // twelve. Names of this kind therefore reach only as far as row and column 9.
  return s.size() == 2 && s[0] >= '1' && s[0] <= '9' && s[1] >= '1' && s[1] <= '9';
}

bool IsMinorName(std::string_view s) {
  // Works inwards: for "M21(M12)" the place is 21 and the text between the brackets, "M12", must
  // be a minor's name again. The nesting says which matrix a minor was taken from, with A
  // outermost.
  if (s.size() < 3 || s[0] != 'M' || !IsPlace(s.substr(1, 2))) return false;
  if (s.size() == 3) return true;
  return s.size() > 5 && s[3] == '(' && s.back() == ')' && IsMinorName(s.substr(4, s.size() - 5));
}

// The matrix a minor or a cofactor "M21(M12)", "A21(M12)" is taken from.
std::string ParentOf(std::string_view name) {
  // Only to be called with a name that IsMinorName accepts, or the same with another first letter:
  // it cuts by position and checks nothing. "M21(M12)" gives "M12", and a bare three-character
  // name gives "A".
  return name.size() == 3 ? "A" : std::string(name.substr(4, name.size() - 5));
}

// What a cofactor's or a minor's name carries after its place: "" for A's,
// "(M12)" for M12's.
std::string Below(const std::string& matrix) { return matrix == "A" ? "" : "(" + matrix + ")"; }

// One digit again, so det A_1 to det A_9 can be read.
bool IsCramerName(std::string_view s) {
  return s.size() == 3 && StartsWith(s, "A_") && s[2] >= '1' && s[2] <= '9';
}

// The matrix whose determinant a value's name is: "det A" -> "A",
// "det A_2" -> "A_2", "M21(M12)" -> itself.
std::optional<std::string> MatrixOfValue(std::string_view name) {
  // The result is the key used in named_, detFound_ and expansions_. A minor's value has the
  // minor's own name, without "det ", so "det M12" is not accepted.
  if (name == "det A") return "A";
  if (StartsWith(name, "det ") && IsCramerName(name.substr(4))) return std::string(name.substr(4));
  if (IsMinorName(name)) return std::string(name);
  return std::nullopt;
}

std::string Lines(const std::vector<int>& steps) {
  if (steps.front() == steps.back()) return "line " + std::to_string(steps.front());
  return "lines " + std::to_string(steps.front()) + "-" + std::to_string(steps.back());
}

// ---------------------------------------------------------------------------
// The replay

enum class Section { kSteps, kCheck, kAnswer };

// One pass over one listing. The members are what has been read so far, and a reader's verdict
// depends on them, so the order of the lines matters throughout. The lines are held by reference
// and must outlive the object, and Run moves the report out, so an object is good for one run.
class Replay {
 public:
  explicit Replay(const std::vector<std::string>& lines) : lines_(lines) {}
  ReplayReport Run();

 private:
  // A reader of one kind of line. It takes a line only when the whole line
  // reads as its kind (false otherwise: the line is someone else's), and
  // then checks it.
  struct LineKind {
    // The name has two uses: the report counts lines read under it, and Run compares it with the
    // kind that a Due asks for. Renaming "verdict" or "unknowns" in the tables means changing the
    // Due entries that name them.
    const char* name;
    bool (Replay::*read)(std::string_view line);
  };
  static const LineKind kStepKinds[];
  static const LineKind kCheckKinds[];
  static const LineKind kAnswerKinds[];

  // The lines of the steps
  bool ReadHeader(std::string_view line);
  bool ReadSwap(std::string_view line);
  bool ReadRowEquation(std::string_view line);
  bool ReadComputation(std::string_view line);
  bool ReadComputationGoingOn(std::string_view line);
  bool ReadZeroLine(std::string_view line);
  bool ReadConclusion(std::string_view line);
  bool ReadCofactor(std::string_view line);
  bool ReadOnlyCofactor(std::string_view line);
  bool ReadInverseFactor(std::string_view line);
  bool ReadExpansionHeading(std::string_view line);
  bool ReadSkippedTerms(std::string_view line);
  bool ReadExpansionCofactor(std::string_view line);
  bool ReadCramerUnknown(std::string_view line);
  bool ReadProductOfInverse(std::string_view line);
  bool ReadEntry(std::string_view line);
  bool ReadRanks(std::string_view line);
  bool ReadChosenLinePast(std::string_view line);
  bool ReadBFromTheLastColumn(std::string_view line);
  bool ReadEchelonRank(std::string_view line);
  bool ReadColumnRanks(std::string_view line);
  bool ReadVerdict(std::string_view line);
  bool ReadBasicAndFree(std::string_view line);
  bool ReadSolution(std::string_view line);
  bool ReadGeneralSolution(std::string_view line);
  bool ReadHomogeneous(std::string_view line);
  bool ReadFundamentalSystem(std::string_view line);
  bool ReadHomogeneousSolution(std::string_view line);
  bool ReadEquationNoSolution(std::string_view line);
  // A*X = B with several columns, each one with a solution and some with
  // many: X of the free entries, its general solution, X0 and F1, F2, ...
  // checked as A*X = B and A*X = O, the answer X and its free entries.
  bool ReadEquationX(std::string_view line);
  bool ReadEquationGeneralSolution(std::string_view line);
  bool ReadEquationCheckedPart(std::string_view line);
  bool ReadEquationFamilyAnswer(std::string_view line);
  bool EquationFamily() const;
  bool ZeroB() const;
  std::vector<std::pair<int, int>> FreeEntries() const;  // (row, column) of X, column by column
  std::vector<std::string> EquationParts() const;        // "X0", "F1", ...: as checked
  std::string UnknownNames(const std::vector<int>& unknowns) const;
  void CheckEquationPart(const std::string& header, const Matrix& m, int first);
  // The check
  bool ReadCheckEntry(std::string_view line);
  bool ReadEquality(std::string_view line);
  bool ReadCheckedVector(std::string_view line);
  bool ReadSubstitution(std::string_view line);
  // The answer block
  bool ReadAnswerColumn(std::string_view line);
  bool ReadAnswerHead(std::string_view line);
  bool ReadAnswerUnknown(std::string_view line);
  bool ReadAnswerFree(std::string_view line);

  void Block(int first, const std::vector<MatrixLine>& rows);
  void BlockOfHeader(const std::string& header, const Matrix& m, int first);
  void LeaveUnreplayed();
  void BeforeKnownLine(bool step);
  void Fault(int line, std::string what) { report_.faults.push_back({line, std::move(what)}); }
  // Where a line is not what the replay would write: both, in the fault.
  void Differs(std::string_view written, const std::string& expected) {
    if (written != expected)
      Fault(at_, "written \"" + std::string(written) + "\", expected \"" + expected + "\"");
  }
  // What a listing says once: a second time is a fault.
  void Once(const std::string& what) {
    // The text doubles as a key: later readers look for "echelon rows", "the general solution" or
    // "the fundamental system in the answer" in said_ to see that something came before. Changing
    // the wording in one place alone would turn a correct listing into a fault.
    if (!said_.insert(what).second) Fault(at_, what + " said a second time");
  }
  bool NeedA(const char* what);
  bool NeedSquareA(const char* what);
  const Matrix* MatrixNamed(const std::string& name);
  const Rational& DetA();
  std::optional<std::vector<Rational>> CheckFormula(const std::vector<Product>& sum, const Matrix& m);
  void CheckDecimal(std::optional<std::string_view> decimal, const Rational& value);
  bool CheckDetFound(const char* what, bool zero);
  void EndComputation(const Value& value);
  void EndSubstitution();
  void StartCheck();
  void EndCheck();
  void CheckSolutions();
  void EndAnswerPart();
  void Finish();

  // What the system's own elimination says, computed here from A|b.
  struct SystemFacts {
    // basic and free together hold each of 1..unknowns once, both ascending. The system has a
    // solution exactly when rankA equals rankAb, and then one solution when free is empty.
    int unknowns = 0;
    int rankA = 0;
    int rankAb = 0;
    std::vector<int> basic;
    std::vector<int> free;
  };
  static SystemFacts FactsOf(const Matrix& ab);
  // The system being read: A|b, or a column of A|B.
  const SystemFacts& Facts();
  int ColumnNow() const;
  bool InSystem() const;

  const std::vector<std::string>& lines_;
  // A reader that takes several lines moves at_ to the last line it took; the loop in Run then
  // steps to the next. Faults reported after such a move need the first line's number kept aside.
  int at_ = 0;  // the line being read, from 1
  ReplayReport report_;
  Section section_ = Section::kSteps;
  int answerLine_ = 0;

  std::map<std::string, Matrix> named_;  // each matrix written after "NAME =", as written
  std::optional<Matrix> a_;              // the listing's A (A|b for a system)
  bool system_ = false;
  // The determinant computed here, filled on first use by DetA(). It is not the value the listing
  // states, which is in detFound_; checks often need both, one to see that the steps agree among
  // themselves and one to see that they are right.
  std::optional<Rational> detA_;
  std::optional<SystemFacts> facts_;

  // base_ is what the listing last wrote and work_ is the same matrix with the row operations
  // since then carried out. They are equal when steps_ is empty. base_ is empty before any matrix
  // and after an unknown step, and checks that look at the eliminated form are then left out or
  // reported.
  std::optional<Matrix> base_;  // the last matrix written that the steps work on
  Matrix work_;                 // it, after the steps since
  std::vector<int> steps_;      // the lines of those steps
  bool replaying_ = true;       // false from an unknown step up to the next matrix
  // Tells whether a zero row was there from the beginning or came about by a step; ReadZeroLine
  // expects a different sentence in each case.
  bool stepsSinceHeader_ = false;
  // Counts over all the intermediate matrices of one elimination, because the exponent of (-1) in
  // the product of the diagonal is their total. It starts again at A, A|B, A|E and each A_k, whose
  // eliminations are separate.
  int swaps_ = 0;  // since the matrix eliminated was written
  bool swapsKnown_ = true;

  // Holds the name without its " =". It is set by ReadHeader and taken by the matrix that follows;
  // a known line that is no matrix finds it still set, which BeforeKnownLine reports.
  std::string header_;  // the line before was this header: the name of the matrix after it
  int headerLine_ = 0;

  // A computation open: its first line "det A = ..." or "M31 = ...", and
  // what its next line, which goes on under its "=", must be.
  struct Computation {
    // For {1 2; 3 4} it goes through three lines. "det A = 1*4 - 2*3" stores the values +4 and -6
    // and makes kValues next; "      = 4 - 6" compares them, stores the sum -2 and makes kValue
    // next; "      = -2" ends the computation. An expansion begins with kExpansionProducts
    // instead.
    int line = 0;         // 0: none open
    std::string name;     // "det A", "M22(M11)"
    std::string matrix;   // "A", "M22(M11)"
    std::string goingOn;  // how a line going on starts: "      = "
    enum class Next { kValues, kExpansionProducts, kValue } next = Next::kValue;
    struct Expected {
      // The sign and the summand are kept apart because the line must repeat the formula's own
      // signs: after "1*4 - 2*3" it must be "4 - 6" and not "4 + (-6)", though both give -2.
      int sign;
      Rational summand;
    };
    std::vector<Expected> values;                        // kValues: each term, as written
    std::vector<std::pair<Rational, Rational>> entries;  // kExpansionProducts: entry and cofactor
    std::optional<Rational> sum;                         // what the lines so far give
  } computation_;
  // The values are kept as written, right or wrong, so that later lines can be held against what
  // the steps themselves said. A determinant found to be 0 by a zero row or column is entered here
  // as well.
  std::map<std::string, Rational> detFound_;  // by matrix: the value its computation ended with

  // One flag for each entry of A, at [i - 1][j - 1]. The matrix (Aij)^T may be written only when
  // each has had its line.
  std::vector<std::vector<bool>> cofactorSeen_;

  // An expansion along a line of a matrix, from its heading on.
  struct Expansion {
    // t runs along the line being expanded. With column = true and number = 2, place 3 is the
    // entry (3, 2); Place(3, 2) gives 3 back and Place(3, 1) gives 0, because that entry is in
    // another column.
    bool column = false;
    int number = 0;
    std::vector<int> zeros;  // the places on the line of its zero entries
    bool zerosNamed = false;
    // Holds only the places whose entry is not zero, since no cofactor is written for the others.
    std::map<int, Rational> cofactors;  // by place, as written
    int Row(int t) const { return column ? t : number; }
    int Col(int t) const { return column ? number : t; }
    // The place of (i, j) on the line; 0: not on it.
    int Place(int i, int j) const { return column ? (j == number ? i : 0) : (i == number ? j : 0); }
  };
  std::map<std::string, Expansion> expansions_;

  int cramerNext_ = 1;
  // Filled by Cramer's rule, by X = A^-1*B with one column, and by the solution lines of a system
  // with one solution. The check puts these values into the equations and the answer must repeat
  // them. Columns of A|B keep theirs in their own solutions.
  std::map<int, Rational> xFound_;  // each unknown's one value, as the steps found it

  // Entries written one by one, row by row: of A*B, A+B or A-B, of X =
  // A^-1*B, of the check's product.
  struct Entries {
    // found takes the values computed here and not the written ones, so a wrong entry is reported
    // at its own line and once more only if the matrix repeats it. An empty expected means that
    // there is nothing to compare with yet, as for the entries of A*B in the steps.
    Matrix left, right, expected;
    // kEntrywise means a sum or a difference, not yet known which: the first entry settles it, and
    // the heading "C = A+B" or "C = A-B" must then agree.
    enum class Kind { kProduct, kSum, kDifference, kEntrywise } kind = Kind::kProduct;
    bool unknowns = false;  // named x1, x2, ... (one column) or x11, x12, ...; otherwise c11, c12, ...
    int line = 0;
    int r = 1, c = 1;  // the next
    Matrix found;
    bool held = true;      // every entry the expected one
    std::string equality;  // "A*A^-1 = E": the line saying that it held
    bool said = false;
    bool Done() const { return r > found.Rows(); }
  };
  bool ReadEntryOf(Entries& e, std::string_view line);
  std::optional<Entries> entries_;       // of the steps
  std::optional<Entries> productCheck_;  // of the check

  struct Substitution {
    // x counts from 0 and holds a value for every unknown; next counts equations from 1. what goes
    // into the fault's text, for example "X0" or "the solution".
    int line = 0;
    std::string what;
    std::vector<Rational> x, rightSides;
    int next = 1;
  };
  std::optional<Substitution> substitution_;
  int checkLine_ = 0;
  int checkLines_ = 0;
  // The count is also the order: the next vector must have this number, with X0 as number 0, or F1
  // first where the system is homogeneous and X0 is not written.
  int vectorsChecked_ = 0;  // X0, F1, F2, ... under "Проверка:"
  // A|b with every right-hand side 0: said so, and its family is the
  // fundamental system F1, F2, ... with X = c1*F1 + c2*F2, X0 = 0 unwritten.
  bool Homogeneous() const;
  bool homogeneousSaid_ = false;
  std::set<int> homogeneousColumns_;  // the zero columns of B said homogeneous
  bool fundamental_ = false;          // "Фундаментальная система решений:" read

  struct Solved {
    // Reads as x(unknown) = constant plus the sum of coefficient * x(j) over terms. "x1 = 2 - 2*x2
    // - 1/2*x4" has the constant 2 and the terms (2, -2) and (4, -1/2).
    int line;
    int unknown;
    Rational constant;
    std::vector<std::pair<int, Rational>> terms;
    // line is left out of the comparison on purpose: the answer repeats a line of the steps at
    // another place, and the two must count as equal. The order of the terms does matter.
    bool operator==(const Solved& o) const {
      return unknown == o.unknown && constant == o.constant && terms == o.terms;
    }
  };
  std::optional<Solved> ReadSolved(std::string_view line, bool& canonical,
                                   std::optional<std::string_view>& decimal);
  std::vector<Solved> solutions_;
  std::vector<Solved>& Solutions();
  bool ToUnknownsOfColumn(Solved& s, int column);
  void CheckSolved(const Matrix& ab, const std::vector<Solved>& solutions, std::pair<int, int> ranks);
  std::optional<std::pair<int, int>> ranks_;  // rang A, rang A|b as written
  // A·X = B with several columns: A|B, each column of B a system of its own.
  bool equation_ = false;
  struct Column {
    // A with one column of B behind it, so everything written for a single system A|b can be
    // applied to each column unchanged.
    Matrix ab;  // A|bk
    SystemFacts facts;
    std::vector<Solved> solutions;
  };
  // A column is added when its ranks line is read. While the steps are read, the size is thus the
  // number of the column being solved, and ColumnNow depends on that.
  std::vector<Column> columns_;
  int answerColumn_ = 0;
  std::optional<int> rankFound_;  // rang A of a matrix, as written

  // The answer block: what its lines after the first must be.
  // kColumns: "Ответ: по столбцам B"; kColumnHead: after its "Столбец k:".
  // kNoEquation: "Ответ: уравнение A*X = B решений не имеет", then each
  // column with no solution named.
  enum class Answer {
    kNone,
    kUnique,
    kFamily,
    kDone,
    kColumns,
    kColumnHead,
    kNoEquation,
    kEquationFamily  // "Ответ: бесконечно много решений", then X and its free entries
  } answer_ = Answer::kNone;
  bool equationXSaid_ = false;            // X of the free entries, in the steps
  bool equationXAnswered_ = false;        // and in the answer
  // How many lines there must be is known only once the first of them has been read, when
  // ReadEquationFamilyAnswer has worked out whether the names fit on one line.
  std::size_t equationFreeAnswered_ = 0;  // the lines naming the free entries read
  std::size_t equationFreeLines_ = 0;     // and how many there must be
  std::size_t equationPartsChecked_ = 0;
  // The number of the last column of B named as having no solution; the search for the next one
  // starts behind it, and EndAnswerPart looks there for columns never named.
  int inconsistentNamed_ = 0;  // "система A|bk несовместна" read
  int answerNext_ = 1;
  bool freeNamed_ = false;

  std::set<std::string> said_;  // the conclusions in words, and the lines that must come once
  // A kind of line that must be the next one read, and the line that
  // asks for it: the verdict after a system's ranks, and the like.
  struct Due {
    // line is where the demand arose, so the fault points there and not at the line that came
    // instead.
    int line;
    std::string kind;
  };
  std::optional<Due> due_;
};

// Tried in order; the first that takes a line reads it. A new kind of step
// or of line is one more entry here and one more reader.
const Replay::LineKind Replay::kStepKinds[] = {
    {"X", &Replay::ReadEquationX},
    {"general solution", &Replay::ReadEquationGeneralSolution},
    {"header", &Replay::ReadHeader},
    {"step", &Replay::ReadSwap},
    {"step", &Replay::ReadRowEquation},
    {"conclusion", &Replay::ReadConclusion},
    {"zero line", &Replay::ReadZeroLine},
    {"cofactor", &Replay::ReadCofactor},
    {"cofactor", &Replay::ReadOnlyCofactor},
    {"1/det A", &Replay::ReadInverseFactor},
    {"expansion", &Replay::ReadExpansionHeading},
    {"expansion", &Replay::ReadChosenLinePast},
    {"expansion", &Replay::ReadSkippedTerms},
    {"expansion", &Replay::ReadExpansionCofactor},
    {"computation", &Replay::ReadComputation},
    {"computation", &Replay::ReadComputationGoingOn},
    {"Cramer", &Replay::ReadCramerUnknown},
    {"entry", &Replay::ReadProductOfInverse},
    {"entry", &Replay::ReadEntry},
    {"ranks", &Replay::ReadRanks},
    {"ranks", &Replay::ReadEchelonRank},
    {"ranks", &Replay::ReadColumnRanks},
    {"verdict", &Replay::ReadVerdict},
    {"unknowns", &Replay::ReadBasicAndFree},
    {"solution", &Replay::ReadSolution},
    {"general solution", &Replay::ReadGeneralSolution},
    {"homogeneous", &Replay::ReadHomogeneous},
    {"fundamental system", &Replay::ReadFundamentalSystem},
    {"general solution", &Replay::ReadHomogeneousSolution},
};

// The equation's reader goes first because "X0:" is written the same way for a system. It declines
// the line unless X of the free entries was written in the steps, and then the system's reader
// gets it; the other way round, an equation's "X0:" would be reported as belonging to no system.
const Replay::LineKind Replay::kCheckKinds[] = {
    {"check", &Replay::ReadEquationCheckedPart},
    {"check", &Replay::ReadCheckEntry},
    {"check", &Replay::ReadEquality},
    {"check", &Replay::ReadCheckedVector},
    {"check", &Replay::ReadSubstitution},
};

// "X =" is also a header, so the reader for X with free entries has to come before ReadHeader. It
// declines where every column has one solution, and X is then read as an ordinary matrix.
const Replay::LineKind Replay::kAnswerKinds[] = {
    {"answer", &Replay::ReadEquationX},
    {"answer", &Replay::ReadEquationFamilyAnswer},
    {"answer", &Replay::ReadHeader},
    {"answer", &Replay::ReadConclusion},
    {"answer", &Replay::ReadAnswerColumn},
    {"answer", &Replay::ReadEquationNoSolution},
    {"answer", &Replay::ReadAnswerHead},
    {"answer", &Replay::ReadAnswerUnknown},
    {"answer", &Replay::ReadAnswerFree},
    {"answer", &Replay::ReadFundamentalSystem},
    {"answer", &Replay::ReadHomogeneousSolution},
    {"answer", &Replay::ReadBFromTheLastColumn},
};

ReplayReport Replay::Run() {
  const int n = static_cast<int>(lines_.size());
  for (at_ = 1; at_ <= n; ++at_) {
    const std::string_view line = lines_[at_ - 1];
    // Matrix rows are tried before the readers, whatever the section, and are collected here
    // because no reader sees more than one line at a time unless it fetches the others itself.
    if (std::optional<MatrixLine> first = ReadMatrixLine(line)) {
      if (due_) Fault(due_->line, "no " + std::exchange(due_, std::nullopt)->kind + " line after this one");
      // The run of rows of one shape.
      std::vector<MatrixLine> rows;
      rows.push_back(std::move(*first));
      // Rows belong together while they have the same number of values and the same bar. Another
      // shape starts a new block, which Block then reports as a matrix without a name or steps
      // unless it follows an unknown step.
      while (at_ + static_cast<int>(rows.size()) <= n) {
        std::optional<MatrixLine> next = ReadMatrixLine(lines_[at_ - 1 + rows.size()]);
        if (!next || next->values.size() != rows[0].values.size() || next->bar != rows[0].bar) break;
        rows.push_back(std::move(*next));
      }
      Block(at_, rows);
      // One less than the rows taken, because the loop itself steps on by one.
      at_ += static_cast<int>(rows.size()) - 1;
      continue;
    }
    if (line == "Проверка:") {
      // Closes what the steps left open before the section changes, so that a header without its
      // matrix or a computation without its value is reported.
      BeforeKnownLine(false);
      if (due_) Fault(due_->line, "no " + std::exchange(due_, std::nullopt)->kind + " line after this one");
      if (section_ != Section::kSteps) Fault(at_, "a check after the steps' end");
      section_ = Section::kCheck;
      StartCheck();
      continue;
    }
    // Unlike "Проверка:", this line goes on to the readers below: it carries the answer's first
    // statement itself. The section is set first, so that the answer's readers get it.
    if (StartsWith(line, "Ответ:")) {
      BeforeKnownLine(false);
      if (section_ == Section::kAnswer) Fault(at_, "a second answer block");
      if (section_ == Section::kCheck) EndCheck();
      section_ = Section::kAnswer;
      answerLine_ = at_;
    }
    // Taken out before the readers run, because the reader of this line may set a new demand of
    // its own: the ranks line asks for a verdict, and the verdict line in turn for the unknowns.
    const std::optional<Due> due = std::exchange(due_, std::nullopt);
    const std::span<const LineKind> kinds =
        section_ == Section::kSteps   ? std::span<const LineKind>(kStepKinds)
        : section_ == Section::kCheck ? std::span<const LineKind>(kCheckKinds)
                                      : std::span<const LineKind>(kAnswerKinds);
    // The search has side effects: the reader that returns true has already checked its line and
    // changed the state, and find_if stops there. A reader therefore has to decline a line before
    // it changes anything.
    const auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const LineKind& k) { return (this->*k.read)(line); });
    if (kind != kinds.end()) {
      // A header is not counted here; the matrix after it is counted under its own kind by
      // BlockOfHeader, once it has been compared with something.
      if (std::string_view(kind->name) != "header") ++report_.checked[kind->name];
      if (due && due->kind != kind->name) Fault(due->line, "no " + due->kind + " line after this one");
      continue;
    }
    // A line the replay does not know neither brings nor stands for what is due.
    due_ = due;
    ++report_.skipped;
    // An unknown line is only counted, but one in the steps that looks like an operation on rows
    // or columns may have altered the matrix. It is recognised by "<->" or by a first word such as
    // "R2" or "C3".
    const std::vector<std::string_view> words = Words(line);
    if (section_ == Section::kSteps && (line.find("<->") != std::string_view::npos ||
                                        (!words.empty() && (RowName(words[0]) || RowName(words[0], 'C')))))
      LeaveUnreplayed();
  }
  // Moves past the end, so that the call below closes a header, a computation or steps left open
  // by the last line. Finish comes last, because it judges the listing as a whole.
  at_ = n + 1;
  BeforeKnownLine(false);
  if (due_) Fault(due_->line, "no " + due_->kind + " line after this one");
  Finish();
  // The report is a member and would be copied without the explicit move.
  return std::move(report_);
}

// An unknown line naming rows may have changed the matrix: the steps are
// not replayed up to the next matrix written.
void Replay::LeaveUnreplayed() {
  ++report_.unreplayed;
  replaying_ = false;
  // Stays false beyond the next matrix, unlike replaying_: the unknown step may have been a swap,
  // and the total can be trusted again only when a new elimination starts.
  swapsKnown_ = false;
  steps_.clear();
  // Without a last matrix the product of the diagonal is still compared with the determinant,
  // while the look at the triangular form is left out.
  base_.reset();
}

// A known line that is not a matrix ends the header before it, the
// computation that has not come to its value and, unless it is a step
// itself, the steps waiting for their matrix.
void Replay::BeforeKnownLine(bool step) {
  // To be called once a line has been recognised, because it reports on earlier lines.
  // ReadComputationGoingOn does not call it for a line that continues an open computation, since
  // the call would throw that computation away.
  if (!header_.empty()) Fault(headerLine_, "no matrix after this line");
  header_.clear();
  if (computation_.line != 0) Fault(computation_.line, "the computation never comes to its value");
  computation_ = {};
  if (!step && !steps_.empty()) {
    Fault(steps_.front(), "no matrix written after these steps");
    // The replayed matrix stands in for the one that was not written, so that the lines after it
    // can still be judged.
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
  // An A|b is refused even when it happens to have as many rows as columns: its last column holds
  // right-hand sides, so neither a determinant nor an inverse of it makes sense.
  if (a_->Square() && !system_) return true;
  Fault(at_, std::string(what) + " of an A that is not square");
  return false;
}

const Rational& Replay::DetA() {
  // a_ must be set and square, which the NeedSquareA before it establishes. A new A empties the
  // cached value.
  if (!detA_) detA_ = Determinant(*a_);
  return *detA_;
}

// A matrix written before, or a minor of one row, which the listings do
// not write as a matrix: it is taken from its parent.
const Matrix* Replay::MatrixNamed(const std::string& name) {
  // The pointer leads into named_, a std::map, whose elements stay where they are when others are
  // added. A caller may hold one result while asking for another, even if that adds a minor.
  if (const auto it = named_.find(name); it != named_.end()) return &it->second;
  if (!IsMinorName(name)) return nullptr;
  const Matrix* parent = MatrixNamed(ParentOf(name));
  // Only a parent of two rows leaves a minor of one row. For A = {1 2; 3 4} the name "M12" gives
  // {3}, which is entered under its name and found directly the next time. Larger minors must have
  // been written, or the result is null.
  if (!parent || parent->Rows() != 2 || !parent->Square()) return nullptr;
  const int i = name[1] - '0', j = name[2] - '0';
  if (i > 2 || j > 2) return nullptr;
  return &(named_[name] = Without(*parent, i, j));
}

// The matrix is one with a single right-hand side in its last column. For {1 1 2; 2 2 5} the
// unknowns are 2, basic is {1}, free is {2}, rankA is 1 and rankAb is 2, so there is no solution.
Replay::SystemFacts Replay::FactsOf(const Matrix& ab) {
  SystemFacts f;
  f.unknowns = ab.Columns() - 1;
  f.basic = PivotColumns(ab, f.unknowns);
  f.rankA = static_cast<int>(f.basic.size());
  f.rankAb = RankOf(ab, ab.Columns());
  for (int j = 1; j <= f.unknowns; ++j)
    if (std::find(f.basic.begin(), f.basic.end(), j) == f.basic.end()) f.free.push_back(j);
  return f;
}

// The steps read a column of A|B after its "Столбец k: ..." line, the
// answer block after its "Столбец k:".
int Replay::ColumnNow() const {
  // 0 means no column yet, in the steps before the first "Столбец" line as well as in the answer.
  // The check counts as steps here, with the last column current.
  return section_ == Section::kAnswer ? answerColumn_ : static_cast<int>(columns_.size());
}

bool Replay::InSystem() const {
  // For A|b it is enough that the matrix was written; for A|B the current column must be among
  // those already read. Facts and Solutions rely on this having been asked where an equation is
  // being read.
  if (system_) return a_.has_value();
  return equation_ && ColumnNow() >= 1 && ColumnNow() <= static_cast<int>(columns_.size());
}

const Replay::SystemFacts& Replay::Facts() {
  // at() throws for a column that was never read, so InSystem is to be asked first. For A|b the
  // facts are computed once and kept until another A is written.
  if (equation_) return columns_.at(static_cast<std::size_t>(ColumnNow() - 1)).facts;
  if (!facts_) facts_ = FactsOf(*a_);
  return *facts_;
}

std::vector<Replay::Solved>& Replay::Solutions() {
  // A reference, so that ReadSolution can append through it. It must be used while the column it
  // belongs to is still the current one.
  return equation_ ? columns_.at(static_cast<std::size_t>(ColumnNow() - 1)).solutions : solutions_;
}

// ---------------------------------------------------------------------------
// Matrices

void Replay::Block(int first, const std::vector<MatrixLine>& rows) {
  // The name is taken and cleared in one go, since it belongs to this matrix alone; otherwise the
  // next known line would report a header without its matrix.
  const std::string header = std::exchange(header_, {});
  if (computation_.line != 0) Fault(computation_.line, "the computation never comes to its value");
  computation_ = {};

  Matrix m;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    m.rows.push_back(rows[r].values);
    // The rows came in with one common bar, as Run collected them, so it does not matter that each
    // overwrites the one before.
    m.bar = rows[r].bar;
    if (!rows[r].canonical)
      Fault(first + static_cast<int>(r), "a number not written as the listing writes numbers");
  }
  // Entries right-aligned in columns two spaces apart, "  |  " at the bar.
  std::vector<std::size_t> width(rows[0].values.size(), 0);
  // Widths are counted in bytes, which is right here because entries that read as numbers consist
  // of digits, "-" and "/". The "|" is skipped so that c counts columns of values.
  for (const MatrixLine& row : rows) {
    std::size_t c = 0;
    for (std::string_view w : row.words) {
      if (w == "|") continue;
      width[c] = std::max(width[c], w.size());
      ++c;
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Each row is laid out anew and compared as a whole. The rows 1, -2 and 10, 3 have widths 2
    // and 2 and must read " 1  -2" and "10   3". This catches shifted columns that the
    // word-by-word reading overlooks.
    std::string laid;
    std::size_t c = 0;
    for (std::string_view w : rows[r].words) {
      if (w == "|") continue;
      // Since c starts at 1 here, a bar of 0 never matches and the columns are simply two spaces
      // apart.
      if (c > 0) laid += static_cast<int>(c) == m.bar ? "  |  " : "  ";
      laid.append(width[c] - w.size(), ' ');
      laid += w;
      ++c;
    }
    if (laid != lines_[first - 1 + r])
      Fault(first + static_cast<int>(r), "not laid out as a matrix: \"" + laid + "\"");
  }

  // A matrix without a name has to come from steps. With none waiting, it is accepted only after a
  // step the replay could not read, and is then simply taken over.
  if (header.empty()) {
    if (steps_.empty()) {
      // After a step the replay does not know, it is the matrix that step made.
      if (replaying_) Fault(first, "a matrix with neither a name nor steps before it");
    } else {
      const std::string what = "after the steps of " + Lines(steps_);
      // The sizes are compared first, because the comparison row by row indexes both matrices with
      // the same r.
      if (work_.Rows() != m.Rows() || work_.Columns() != m.Columns()) {
        Fault(first, what + " the matrix has " + std::to_string(work_.Rows()) + " x " +
                         std::to_string(work_.Columns()) + " entries, written " + std::to_string(m.Rows()) +
                         " x " + std::to_string(m.Columns()));
      } else {
        // Each wrong row gets a fault on its own line, so a slip in row 2 is shown at row 2 with
        // both versions, and the right rows stay silent.
        for (int r = 1; r <= m.Rows(); ++r)
          if (work_.rows[r - 1] != m.rows[r - 1])
            Fault(first + r - 1, what + ": row " + std::to_string(r) + " is " + Text(work_.rows[r - 1]) +
                                     ", written " + Text(m.rows[r - 1]));
        if (work_.bar != m.bar) Fault(first, what + ": the bar moved");
      }
      ++report_.checked["matrix after steps"];
    }
  } else {
    // Has to run before base_ is replaced below: for "A^-1" it looks at the last matrix of the
    // elimination, and that is still in base_ only now.
    BlockOfHeader(header, m, first);
  }
  // The steps after it go on from the matrix as written, so that one wrong
  // step is reported once. b and B are written between A and its steps.
  if (header != "b" && header != "B") {
    base_ = m;
    work_ = m;
    replaying_ = true;
    // The matrices between the steps have no name and leave the flag as it is; only a named one
    // starts anew.
    if (!header.empty()) stepsSinceHeader_ = false;
  }
  // Also for b and B. The steps waiting have found their matrix or have been reported, and the
  // next step starts a new group.
  steps_.clear();
}

// The matrix after "NAME =" compared with what it must be.
void Replay::BlockOfHeader(const std::string& header, const Matrix& m, int first) {
  // Counts the comparison under `what`, then reports a difference of size and stops, or reports
  // each differing row and the bar. The count goes up even when faults follow, so it says how
  // often something was checked and not how often it was right.
  const auto compare = [&](const Matrix& expected, const std::string& what) {
    ++report_.checked[what];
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
  // In the answer block: the matrix the steps found, written again.
  if (StartsWith(header, "Ответ: ")) {
    const std::string name = header.substr(std::string_view("Ответ: ").size());
    // The steps call the result "C = A*B" and the answer calls it "A*B"; the other names are the
    // same in both places.
    const std::string found = name == "A*B" || name == "A+B" || name == "A-B" ? "C = " + name : name;
    if (const auto it = named_.find(found); it != named_.end())
      compare(it->second, "answer");
    else
      Fault(first - 1, "an answer " + name + " that no step found");
    return;
  }
  // Must be asked before the next line enters the matrix, or every name would look like a
  // repetition.
  const bool wasNamed = named_.count(header) != 0;
  // Entered as written, before it is checked: later lines refer to what the listing shows, and a
  // wrong entry is reported by the comparison below.
  named_[header] = m;
  if (header == "A" || header == "A|b") {
    if (a_) Fault(first - 1, "a second A");
    a_ = m;
    // Both caches were computed from the former A and would otherwise answer for the new one.
    detA_.reset();
    facts_.reset();
    // From here on the last column counts as right-hand sides wherever a_ is read, and the readers
    // for determinants and inverses refuse the matrix.
    system_ = header == "A|b";
    cofactorSeen_.assign(static_cast<std::size_t>(m.Rows()),
                         std::vector<bool>(static_cast<std::size_t>(m.Columns()), false));
    if (system_ && (m.Columns() < 2 || m.bar != m.Columns() - 1))
      Fault(first, "A|b with its bar not before the last column");
    if (!system_ && m.bar != 0) Fault(first, "A with a bar");
    swaps_ = 0;
    swapsKnown_ = true;
    return;
  }
  if (header == "A|B") {
    // A and B side by side: A is the matrix the rest reads.
    if (a_) Fault(first - 1, "a second A");
    // Without a bar nothing says where A ends, so neither part is set and the lines after it
    // report that there is no A.
    if (m.bar == 0) {
      Fault(first, "A|B with no bar");
      return;
    }
    // With a bar of 2 in rows of four entries, columns 1 and 2 become A and columns 3 and 4 become
    // B. B is entered under its own name, where the readers of the columns and the check look for
    // it. Both parts have no bar of their own.
    Matrix a, b;
    for (const Row& row : m.rows) {
      a.rows.emplace_back(row.begin(), row.begin() + m.bar);
      b.rows.emplace_back(row.begin() + m.bar, row.end());
    }
    a_ = a;
    named_["B"] = b;
    equation_ = true;
    swaps_ = 0;
    swapsKnown_ = true;
    return;
  }
  if (wasNamed) Fault(first - 1, "a second " + header);
  if (header == "b" || header == "B") {
    // B follows A in a listing; its number of rows can only be judged against an A that is there.
    if (!NeedA(header.c_str())) return;
    if (header == "b" && (m.Columns() != 1 || m.Rows() != a_->Rows()))
      Fault(first, "b is not one column of as many rows as A");
    // Either size is allowed, since the heading does not say what will be done: A*X = B needs as
    // many rows as A has, A*B as many as A has columns. The readers of the entries and the check
    // settle the rest.
    if (header == "B" && m.Rows() != a_->Rows() && m.Rows() != a_->Columns())
      Fault(first, "B has neither as many rows as A nor as many as A has columns");
    return;
  }
  if (header == "A|E") {
    if (!NeedSquareA("A|E")) return;
    const int n = a_->Rows();
    // A on the left and the unit matrix on the right, its 1 in row r at column n + r. The bar is
    // set before the comparison, because compare looks at it too.
    Matrix expected = Zero(n, 2 * n);
    expected.bar = n;
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c <= n; ++c) expected(r, c) = (*a_)(r, c);
      expected(r, n + r) = 1;
    }
    compare(expected, "A|E");
    swaps_ = 0;
    swapsKnown_ = true;
    return;
  }
  if (IsCramerName(header)) {
    const Matrix* b = MatrixNamed("b");
    // a_ has to be tested before the sizes below are read from it.
    if (!NeedSquareA("A_k")) return;
    if (!b || b->Rows() != a_->Rows() || b->Columns() != 1) {
      Fault(first - 1, header + " with no b before it");
      return;
    }
    const int k = header[2] - '0';
    // The sentence is the key under which ReadConclusion notes it; the two texts have to be the
    // same to the letter.
    if (!said_.count("det A не равен нулю: решение единственное, xk = det A_k / det A."))
      Fault(first - 1, header + " before it is said that det A is not zero");
    if (k > a_->Columns()) {
      Fault(first - 1, header + " of an A of " + std::to_string(a_->Columns()) + " columns");
      return;
    }
    // Column k of A gives way to b, the other columns stay. The fault texts name the kind "A_k",
    // whichever k it is.
    Matrix expected = *a_;
    for (int r = 1; r <= expected.Rows(); ++r) expected(r, k) = (*b)(r, 1);
    compare(expected, "A_k");
    swaps_ = 0;
    swapsKnown_ = true;
    return;
  }
  if (header == "A^-1") {
    if (!NeedSquareA("A^-1")) return;
    const int n = a_->Rows();
    ++report_.checked["A^-1"];
    if (m.Rows() != n || m.Columns() != n || m.bar != 0) {
      Fault(first, "A^-1 of another size than A");
      return;
    }
    // First the definition, A times A^-1 = E, entry by entry. This holds or fails however the
    // matrix was found; the part below then asks whether the steps really led to it.
    const Matrix product = Times(*a_, m);
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c)
        if (product(r, c) != (r == c ? 1 : 0))
          Fault(first, "A times A^-1 has " + Text(product(r, c)) + " in row " + std::to_string(r) +
                           ", column " + std::to_string(c));
    // What the steps found: the right half of A|E once its left half is E,
    // or 1/det A times (Aij)^T.
    if (base_ && base_->bar == n && base_->Rows() == n && base_->Columns() == 2 * n) {
      // Two ways lead here. After Gauss-Jordan elimination the last matrix has 2n columns with a
      // bar at n; its left half must be E and its right half the inverse. After cofactors the last
      // matrix is (Aij)^T, which has no bar, and the other branch applies.
      bool left = true;
      for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) left = left && (*base_)(r, c) == (r == c ? 1 : 0);
      if (!left) Fault(first - 1, "A^-1 before the left half of A|E is E");
      for (int r = 1; r <= n && left; ++r)
        for (int c = 1; c <= n; ++c)
          if ((*base_)(r, n + c) != m(r, c)) {
            Fault(first + r - 1, "A^-1 is not the right half of the last matrix");
            // One fault for each row is enough, since it shows where to look.
            break;
          }
    } else if (const Matrix* adjugate = MatrixNamed("(Aij)^T"); adjugate && adjugate->Rows() == n) {
      if (!said_.count("1/det A")) Fault(first - 1, "A^-1 with no 1/det A * (Aij)^T before it");
      for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
          if (DetA() != 0 && (*adjugate)(r, c) / DetA() != m(r, c)) {
            Fault(first + r - 1, "A^-1 is not 1/det A * (Aij)^T in row " + std::to_string(r));
            // Ends the inner loop after the first wrong entry of the row. The division is never
            // made for a zero determinant, because && tests that first.
            c = n;
          }
    } else {
      Fault(first - 1, "A^-1 that no step found");
    }
    return;
  }
  if (header == "A^T") {
    if (NeedA("A^T")) compare(Transposed(*a_), "A^T");
    return;
  }
  if (header == "(Aij)^T") {
    if (!NeedSquareA("(Aij)^T")) return;
    const int n = a_->Rows();
    Matrix expected = Zero(n, n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        // The indices are exchanged: the cofactor of (i, j) belongs in row j, column i. For {1 2;
        // 3 4} A12 is -3 and stands in row 2, column 1.
        expected(j, i) = Cofactor(*a_, i, j);
        if (!cofactorSeen_[i - 1][j - 1])
          Fault(first - 1,
                "no line for the cofactor A" + std::to_string(i) + std::to_string(j) + " before it");
      }
    compare(expected, "(Aij)^T");
    return;
  }
  if (header == "X" && equation_) {
    // Each column of B's one solution, as the steps found it.
    const Matrix* b = MatrixNamed("B");
    // X as a matrix of numbers is right only when each column of B was read and has exactly one
    // solution; otherwise the free entries would have no place in it.
    const bool solved = b && static_cast<int>(columns_.size()) == b->Columns() &&
                        std::all_of(columns_.begin(), columns_.end(), [](const Column& c) {
                          return c.facts.rankA == c.facts.rankAb && c.facts.free.empty();
                        });
    if (!solved) {
      Fault(first - 1, "X before every column of B was found to have one solution");
      return;
    }
    // Put together from the constants of the solution lines, unknown j of column k at (j, k). An
    // entry for which no line was read stays 0, and CheckSolutions reports the wrong number of
    // lines.
    Matrix expected = Zero(a_->Columns(), b->Columns());
    for (int k = 1; k <= b->Columns(); ++k)
      for (const Solved& s : columns_[k - 1].solutions)
        if (s.unknown <= expected.Rows()) expected(s.unknown, k) = s.constant;
    compare(expected, "X");
    // Independent of the steps: the written X is multiplied out. The sizes are compared first, as
    // Times takes them on trust.
    if (m.Rows() != a_->Columns() || Times(*a_, m) != *b) Fault(first, "A*X is not B");
    return;
  }
  if (header == "X") {
    const Matrix* b = MatrixNamed("B");
    if (!NeedSquareA("X")) return;
    // On this way, A^-1*B, each entry is worked out in a line of its own; entries_ must be the one
    // opened by "X = A^-1*B:", which is what `unknowns` tells.
    if (!entries_ || !entries_->unknowns || !entries_->Done()) {
      Fault(first - 1, "X before each of its entries was found");
      return;
    }
    compare(entries_->found, "X");
    if (b && (m.Rows() != a_->Columns() || Times(*a_, m) != *b)) Fault(first, "A*X is not B");
    return;
  }
  if (header == "X0" || (header.size() >= 2 && header[0] == 'F' && AllDigits(header.substr(1)))) {
    // For A*X = B the parts are whole matrices and not columns, and they are checked by other
    // rules.
    if (equation_) {
      CheckEquationPart(header, m, first);
      return;
    }
    if (!system_ || !a_) {
      Fault(first - 1, header + " of no system");
      return;
    }
    const SystemFacts& f = Facts();
    const bool x0 = header == "X0";
    // X0 is treated as number 0, so that the test of the free unknowns below, "number i + 1 equals
    // k", never holds for it and asks for zeros throughout.
    const int k = x0 ? 0 : std::stoi(header.substr(1));
    ++report_.checked[x0 ? "X0" : "F"];
    if (x0 && Homogeneous()) Fault(first - 1, "X0 = 0 written for a homogeneous system");
    if (m.Columns() != 1 || m.Rows() != f.unknowns) {
      Fault(first, header + " is not a column of " + std::to_string(f.unknowns) + " unknowns");
      return;
    }
    // X0 follows the line "X = X0 + ...", F1 follows X0, and each further F follows the one
    // before. In a homogeneous system there is no X0, and the heading of the fundamental system
    // takes its place.
    const bool inTurn = x0       ? said_.count("X = X0") != 0
                        : k == 1 ? (Homogeneous() ? fundamental_ : named_.count("X0") != 0)
                                 : named_.count(Named("F", k - 1)) != 0;
    if (!inTurn || k > static_cast<int>(f.free.size()))
      Fault(first - 1, header + " out of order or more than the free unknowns");
    // The free unknowns: all 0 in X0, one 1 in each F; then the basic ones
    // are what the system, or the homogeneous one, leaves them.
    for (std::size_t i = 0; i < f.free.size(); ++i)
      if (m(f.free[i], 1) != (static_cast<int>(i) + 1 == k ? 1 : 0))
        Fault(first + f.free[i] - 1,
              header + ": the free unknown x" + std::to_string(f.free[i]) + " is " + Text(m(f.free[i], 1)));
    // Times stops at the rows of m, so the right-hand sides in the last column of A|b are not
    // multiplied. Each product must be the right-hand side for X0 and 0 for an F.
    const Matrix left = Times(*a_, m);
    for (int r = 1; r <= a_->Rows(); ++r)
      if (left(r, 1) != (x0 ? (*a_)(r, f.unknowns + 1) : Rational(0))) {
        Fault(first, header + " does not satisfy equation " + std::to_string(r) +
                         (x0 ? "" : " of the homogeneous system"));
        break;
      }
    return;
  }
  if (header == "C = A*B" || header == "C = A+B" || header == "C = A-B") {
    const Matrix* b = MatrixNamed("B");
    if (!NeedA("C") || !b) return;
    const Entries::Kind kind = header == "C = A*B"   ? Entries::Kind::kProduct
                               : header == "C = A+B" ? Entries::Kind::kSum
                                                     : Entries::Kind::kDifference;
    // The entries must be complete and of the same operation as the heading; `unknowns` keeps
    // entries of X from being taken for those of C.
    if (!entries_ || entries_->unknowns || !entries_->Done() || entries_->kind != kind) {
      Fault(first - 1,
            header + " before each of its entries was found, or after entries of another operation");
      return;
    }
    // found holds what was computed here, so this comparison does not repeat an error already
    // reported at an entry.
    compare(entries_->found, "C");
    return;
  }
  if (IsMinorName(header)) {
    const std::string parent = ParentOf(header);
    const Matrix* p = MatrixNamed(parent);
    // The minor's parent must have had its heading "Разложение ...", because only this tells along
    // which line the minors are taken.
    const auto e = expansions_.find(parent);
    if (!p || e == expansions_.end()) {
      Fault(first - 1, header + " of a matrix not being expanded");
      return;
    }
    const int i = header[1] - '0', j = header[2] - '0';
    // Place gives 0 for an entry off that line. An entry of 0 is refused as well, since its term
    // is left out and its minor never needed.
    const int t = e->second.Place(i, j);
    if (t == 0 || i > p->Rows() || j > p->Rows() || (*p)(i, j) == 0)
      Fault(first - 1, header + " of no non-zero entry of the line " + parent + " is expanded along");
    else
      compare(Without(*p, i, j), "minor");
    return;
  }
  Fault(first - 1, "a matrix of a name the replay does not know");
}

// "A =", "A|b =", ..., "Ответ: A^-1 =": the name of the matrix after it.
bool Replay::ReadHeader(std::string_view line) {
  if (!EndsWith(line, " =")) return false;
  const std::string name(line.substr(0, line.size() - 2));
  static const std::string_view kNames[] = {"A|B", "A", "A|b", "A|E", "A^-1",    "A^T",     "(Aij)^T",
                                            "b",   "B", "X",   "X0",  "C = A*B", "C = A+B", "C = A-B"};
  static const std::string_view kAnswers[] = {"Ответ: A^-1", "Ответ: A^T", "Ответ: X",
                                              "Ответ: A*B",  "Ответ: A+B", "Ответ: A-B"};
  const bool answer = StartsWith(name, "Ответ: ");
  // Answers and steps have separate lists, so "Ответ: A^-1 =" is a header while "Ответ: A|E =" is
  // left to the other readers. A_k, minors and F1, F2, ... follow a pattern instead of a list.
  const bool known = answer ? std::find(std::begin(kAnswers), std::end(kAnswers), name) != std::end(kAnswers)
                            : std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames) ||
                                  IsCramerName(name) || IsMinorName(name) ||
                                  (name.size() >= 2 && name[0] == 'F' && AllDigits(name.substr(1)));
  if (!known) return false;
  // Before header_ is set, because the call reports and clears a header still waiting; in the
  // other order this very line would be reported.
  BeforeKnownLine(false);
  header_ = name;
  headerLine_ = at_;
  return true;
}

// ---------------------------------------------------------------------------
// Row operations

// "R1 <-> R3"
bool Replay::ReadSwap(std::string_view line) {
  if (!StartsWith(line, "R")) return false;
  const std::vector<std::string_view> w = Words(line);
  // The line is put together again from its two names, so that extra spaces make it an unknown
  // line.
  if (w.size() != 3 || w[1] != "<->" || !RowName(w[0]) || !RowName(w[2]) ||
      line != std::string(w[0]) + " <-> " + std::string(w[2]))
    return false;
  // Declining sends the line to the part of Run for unknown lines, which counts it as unreplayed.
  // Carrying it out would work on a matrix that is no longer known.
  if (!replaying_) return false;  // unreplayed, as the unknown step before it
  BeforeKnownLine(true);
  const int a = RowName(w[0]);
  const int b = RowName(w[2]);
  // A step carried out on nothing or on a row that is not there is reported and left out of
  // steps_, so the next matrix is compared without it.
  if (!base_) {
    Fault(at_, "a step with no matrix before it");
  } else if (a == b || a > work_.Rows() || b > work_.Rows()) {
    Fault(at_, "a swap of rows the matrix before it does not have two of");
  } else {
    // Only work_ changes. base_ keeps the matrix as written until the next one is read.
    std::swap(work_.rows[a - 1], work_.rows[b - 1]);
    ++swaps_;
    steps_.push_back(at_);
    stepsSinceHeader_ = true;
  }
  return true;
}

// "R2 = 1/3*R2", "R2 = -R2", "R2 = R2 - 3/2*R1", "R2 = R2 + R1"
bool Replay::ReadRowEquation(std::string_view line) {
  if (!StartsWith(line, "R")) return false;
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
  // "R2 = R2 - 3/2*R1" gives target 2, row 1 and, with the sign, the factor -3/2. On R1 = 2 1 and
  // R2 = 3 4 the new R2 is 3 - 3 = 0 and 4 - 3/2 = 5/2.
  int row = 0;
  Rational factor;
  bool scale = false;
  // Three words are a multiple of the row itself and five words add a multiple of another one. The
  // row names decide the rest: "R2 = 3*R1" and "R2 = R2 + 2*R2" are neither, and are left as
  // unknown lines.
  if (w.size() == 3 && term(w[2], true, row, factor) && row == target) {
    scale = true;  // Rtarget = factor*Rtarget
  } else if (w.size() == 5 && w[2] == w[0] && (w[3] == "+" || w[3] == "-") &&
             term(w[4], false, row, factor) && row != target) {
    if (w[3] == "-") factor = -factor;  // Rtarget = Rtarget + factor*Rrow
  } else {
    return false;
  }
  // The line has been recognised, yet it is declined after an unknown step, for the same reason as
  // a swap there.
  if (!replaying_) return false;
  BeforeKnownLine(true);
  if (!base_) {
    Fault(at_, "a step with no matrix before it");
  } else if (target > work_.Rows() || row > work_.Rows()) {
    Fault(at_, "a step on a row the matrix before it does not have");
  } else {
    // When scaling, `source` is the same row but is not used. When adding, the two rows differ, so
    // r can be changed in place while source is read.
    Row& r = work_.rows[target - 1];
    const Row& source = work_.rows[row - 1];
    for (std::size_t c = 0; c < r.size(); ++c)
      r[c] = scale ? Rational(r[c] * factor) : Rational(r[c] + factor * source[c]);
    steps_.push_back(at_);
    stepsSinceHeader_ = true;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Determinants: each a computation from its first line "det A = ..." (or
// "M31 = ..." for a minor) to its value, every line after the first going
// on under the first one's "=".

// The products checked as the terms of the permutation expansion of m:
// factor k from row k, every permutation once, with its sign. Their signed
// values; nothing when they are wrong.
std::optional<std::vector<Rational>> Replay::CheckFormula(const std::vector<Product>& sum, const Matrix& m) {
  // Formulas are written for two and three rows; with more, the sum over all permutations would
  // have 24 terms and beyond, and the listing expands or eliminates instead.
  const int n = m.Rows();
  if (!m.Square() || n < 2 || n > 3) {
    Fault(at_, "a formula for the determinant of " + std::to_string(n) + " rows");
    return std::nullopt;
  }
  for (const Product& p : sum)
    for (const Factor& f : p.factors)
      if (!f.wellWritten) Fault(at_, "the factor " + Text(f.value) + " not written as a factor");
  // next_permutation starts from the ascending order and so gives each permutation once: two for
  // two rows, six for three.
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
  // Factor k must be the entry of row k in the permutation's column, in this order. "2*3" is the
  // term 12 -> 21 of {1 2; 3 4} with the sign -, and "3*2" would not fit it.
  const auto fits = [&](const Product& p, const std::vector<int>& permutation) {
    if (p.sign != Sign(permutation) || static_cast<int>(p.factors.size()) != n) return false;
    for (int k = 0; k < n; ++k)
      if (p.factors[k].value != m.rows[k][permutation[k]]) return false;
    return true;
  };
  // First each product by itself, which gives a fault naming the product; whether they use
  // different permutations is tested only when each of them is possible.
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
  // Equal entries let one product fit several permutations: in a matrix full of ones each positive
  // product fits all three even permutations. Taking the first free one could block a later
  // product, so a choice is undone when the rest does not work out.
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
  // The product of the factors without the written sign, which the caller keeps beside it.
  std::vector<Rational> values;
  for (const Product& p : sum) {
    Rational v = 1;
    for (const Factor& f : p.factors) v *= f.value;
    values.push_back(v);
  }
  return values;
}

// The first line: "det A = 1*4 - 2*3" (a formula), "det A = (-1)^1 *
// 1*2*2*(-5)" (a triangular form's diagonal), "det A = a11*A11 + a12*A12"
// or "M11 = 0*A21(M11) + 1*A22(M11)" (an expansion), "det A = -7/3 ~ ..."
// and "M12 = 3" (one row).
bool Replay::ReadComputation(std::string_view line) {
  const std::size_t eq = line.find(" = ");
  if (eq == std::string_view::npos) return false;
  const std::string_view name = line.substr(0, eq);
  const std::string_view rest = line.substr(eq + 3);
  // The name decides first: a line such as "x1 = 3" or "c11 = ..." has no determinant's name and
  // is left to other readers before anything is parsed.
  const std::optional<std::string> matrix = MatrixOfValue(name);
  if (!matrix) return false;
  enum class Form { kValue, kFormula, kDiagonal, kExpansion } form;
  std::optional<Value> value;
  std::optional<std::vector<Term>> terms;
  std::vector<Factor> diagonal;
  std::string_view swapsText;
  // The value is tried first, because a single number such as "3" would also read as a sum of one
  // term and be taken for a formula.
  if ((value = ReadValue(rest))) {
    form = Form::kValue;
  } else if (StartsWith(rest, "(-1)^") && rest.find(" * ") != std::string_view::npos) {
    const std::size_t times = rest.find(" * ");
    // Skips "(-1)^", five characters, and takes the digits up to " * ". The length limit keeps the
    // later stoi within range.
    swapsText = rest.substr(5, times - 5);
    if (!AllDigits(swapsText) || swapsText.size() > 3) return false;
    for (std::string_view factors = rest.substr(times + 3);;) {
      const std::size_t star = factors.find('*');
      const std::optional<Factor> f = ReadFactor(factors.substr(0, star));
      if (!f) return false;
      diagonal.push_back(*f);
      if (star == std::string_view::npos) break;
      factors.remove_prefix(star + 1);
    }
    form = Form::kDiagonal;
  } else if ((terms = ReadTerms(rest))) {
    // In an expansion the second factor of a term is a cofactor's name, "A12" or "A22(M11)"; in a
    // formula every factor is a number.
    const bool symbols = std::any_of(terms->begin(), terms->end(), [](const Term& t) {
      return t.factors.size() == 2 && StartsWith(t.factors[1], "A");
    });
    form = symbols ? Form::kExpansion : Form::kFormula;
  } else {
    return false;
  }
  BeforeKnownLine(false);
  computation_.line = at_;
  computation_.name = std::string(name);
  computation_.matrix = *matrix;
  // The next line's "=" stands under this one's: for "det A" that is six spaces and "= ", for
  // "M11" four.
  computation_.goingOn = std::string(name.size() + 1, ' ') + "= ";
  const Matrix* mp = MatrixNamed(*matrix);
  if (!mp || !mp->Square() || (*matrix == "A" && system_)) {
    Fault(at_, "the determinant of a matrix not written before as a square one");
    computation_ = {};
    return true;
  }
  const Matrix m = *mp;  // the map may grow while it is read
  const int n = m.Rows();
  switch (form) {
    case Form::kValue:
      // Only a matrix of one row is its own determinant. The value is still handed on, so that it
      // is compared and noted even if the form was wrong.
      if (n != 1) Fault(at_, "a value with no computation, for a matrix of " + std::to_string(n) + " rows");
      EndComputation(*value);
      return true;
    case Form::kFormula: {
      const std::optional<std::vector<Product>> products = ReadProducts(*terms);
      if (!products) {
        Fault(at_, "a formula of what is not numbers");
        computation_ = {};
        return true;
      }
      const auto values = CheckFormula(*products, m);
      if (!values) {
        computation_ = {};
        return true;
      }
      for (std::size_t t = 0; t < values->size(); ++t)
        computation_.values.push_back({(*products)[t].sign, (*values)[t]});
      computation_.next = Computation::Next::kValues;
      return true;
    }
    case Form::kDiagonal: {
      for (const Factor& f : diagonal)
        if (!f.wellWritten) Fault(at_, "the factor " + Text(f.value) + " not written as a factor");
      if (static_cast<int>(diagonal.size()) != n)
        Fault(at_, std::to_string(diagonal.size()) + " factors for a diagonal of " + std::to_string(n));
      // The matrix before it, unless an unknown step came between.
      if (base_) {
        // The matrix looked at is the last one written, the triangular form, and not the one whose
        // determinant is asked for; m serves here only for its size.
        const Matrix& t = *base_;
        if (t.Rows() != n || t.Columns() != n) {
          Fault(at_, "the matrix before the product is not of " + *matrix + "'s size");
        } else {
          // All entries below the diagonal must be 0, otherwise the product of the diagonal is not
          // the determinant.
          for (int r = 2; r <= n; ++r)
            for (int c = 1; c < r; ++c)
              if (t(r, c) != 0)
                Fault(at_, "the matrix before the product is not triangular: " + Text(t(r, c)) + " in row " +
                               std::to_string(r) + ", column " + std::to_string(c));
          for (int k = 1; k <= std::min<int>(n, static_cast<int>(diagonal.size())); ++k)
            if (diagonal[k - 1].value != t(k, k))
              Fault(at_, "factor " + std::to_string(k) + " is " + Text(diagonal[k - 1].value) +
                             ", the diagonal has " + Text(t(k, k)));
        }
      }
      const int swaps = std::stoi(std::string(swapsText));
      // The number itself is compared and not only whether it is even, since the listing writes
      // the swaps it made. Three swaps written as (-1)^1 are a fault although the sign would be
      // right.
      if (swapsKnown_ && swaps != swaps_)
        Fault(at_, "(-1)^" + std::string(swapsText) + " after " + std::to_string(swaps_) + " swaps");
      // For "(-1)^1 * 1*2*2*(-5)" it starts at -1 and ends at 20. This is kept as the sum that the
      // value on the next line must equal, and EndComputation also compares that value with the
      // determinant of the original matrix.
      Rational product = swaps % 2 ? -1 : 1;
      for (const Factor& f : diagonal) product *= f.value;
      computation_.sum = product;
      computation_.next = Computation::Next::kValue;
      return true;
    }
    case Form::kExpansion: {
      const auto e = expansions_.find(*matrix);
      if (e == expansions_.end()) {
        Fault(at_, "an expansion of " + *matrix + " with no heading before it");
        computation_ = {};
        return true;
      }
      const Expansion& x = e->second;
      // Zero entries are still written in this first line, so it has one term for each place on
      // the line, n in all.
      if (static_cast<int>(terms->size()) != n) Fault(at_, "not one term for each entry of the line");
      if (!x.zeros.empty() && !x.zerosNamed) Fault(at_, "no line naming the zero entries before it");
      const std::string below = Below(*matrix);
      for (int t = 1; t <= std::min<int>(n, static_cast<int>(terms->size())); ++t) {
        const Term& term = (*terms)[t - 1];
        const int i = x.Row(t), j = x.Col(t);
        const std::string place = std::to_string(i) + std::to_string(j);
        const Rational& entry = m(i, j);
        // For A the entry is written as its name, "a12", and for a minor as its value. f stays
        // empty unless the term has exactly two factors, and this guards the accesses in the
        // condition below.
        const std::optional<Factor> f = term.factors.size() == 2 ? ReadFactor(term.factors[0]) : std::nullopt;
        const bool entryWritten = *matrix == "A" ? term.factors.size() == 2 && term.factors[0] == "a" + place
                                                 : f && f->wellWritten && f->value == entry;
        if (term.sign != 1 || !entryWritten || term.factors[1] != "A" + place + below)
          Fault(at_, "term " + std::to_string(t) + " is not the entry at " + place + " times its cofactor");
        if (entry == 0) continue;
        // Terms with a zero entry were passed over just before, so a cofactor is asked for only
        // where one must have been written.
        const auto cofactor = x.cofactors.find(t);
        if (cofactor == x.cofactors.end()) {
          Fault(at_, "no cofactor A" + place + below + " before it");
          continue;
        }
        // Only the non-zero entries go on to the next line: from a11*A11 + a12*A12 with a11 = 0
        // the line of products has just the second term.
        computation_.entries.emplace_back(entry, cofactor->second);
      }
      computation_.next = Computation::Next::kExpansionProducts;
      return true;
    }
  }
  return true;
}

// A line going on: the products' values "      = 4 - 6", the expansion's
// products "      = 1*4 + 2*(-3)" and their values, the value "      = -2".
bool Replay::ReadComputationGoingOn(std::string_view line) {
  Computation& c = computation_;
  if (c.line == 0) {
    // With nothing open, a line beginning with spaces and "= " can only be a continuation gone
    // astray. It is taken and reported, so that it does not pass as merely unknown.
    const std::size_t equals = line.find_first_not_of(' ');
    if (equals == 0 || equals == std::string_view::npos || line.substr(equals, 2) != "= ") return false;
    BeforeKnownLine(false);
    Fault(at_, "a line going on under no computation");
    return true;
  }
  if (!StartsWith(line, c.goingOn)) return false;
  const std::string_view rest = line.substr(c.goingOn.size());
  // Both readings are tried, since a single number is a value and a one-term sum at the same time;
  // c.next decides which of them is wanted.
  const std::optional<Value> value = ReadValue(rest);
  const std::optional<std::vector<Term>> terms = ReadTerms(rest);
  if (!value && !terms) return false;
  if (c.next == Computation::Next::kExpansionProducts) {
    if (value) {
      // The line was skipped, but the value itself is still checked and the computation ends
      // properly.
      Fault(c.line, "no line of the products of the entries and their cofactors after this one");
      EndComputation(*value);
      return true;
    }
    // Once one term fails, the loop ends and the whole expected line is given in a single fault.
    bool right = terms->size() == c.entries.size();
    for (std::size_t t = 0; right && t < terms->size(); ++t) {
      const Term& term = (*terms)[t];
      const std::optional<Factor> e = term.factors.size() == 2 ? ReadFactor(term.factors[0]) : std::nullopt;
      const std::optional<Factor> a = term.factors.size() == 2 ? ReadFactor(term.factors[1]) : std::nullopt;
      right = term.sign == 1 && e && a && e->wellWritten && a->wellWritten &&
              e->value == c.entries[t].first && a->value == c.entries[t].second;
    }
    if (!right) {
      std::string expected;
      for (const auto& [entry, cofactor] : c.entries)
        expected += (expected.empty() ? "" : " + ") + FactorOf(entry) + "*" + FactorOf(cofactor);
      Fault(at_, "the products of the non-zero entries and their cofactors are " + expected);
    }
    Rational sum = 0;
    // The sum goes on from the entries and cofactors known here, not from what the line says, so
    // one wrong product does not make the lines after it wrong as well.
    for (const auto& [entry, cofactor] : c.entries) {
      sum += entry * cofactor;
      c.values.push_back({1, entry * cofactor});
    }
    c.sum = sum;
    // A single product needs no line of values: after "= 4*(-5/2)" the next line is already the
    // value "-10".
    c.next = c.values.size() > 1 ? Computation::Next::kValues : Computation::Next::kValue;
    return true;
  }
  if (c.next == Computation::Next::kValues) {
    if (value) {
      Fault(c.line, "no line of the products' values after this formula");
      EndComputation(*value);
      return true;
    }
    if (terms->size() != c.values.size()) {
      Fault(at_,
            std::to_string(terms->size()) + " values for " + std::to_string(c.values.size()) + " products");
      // The loop below runs over c.values and reads the written terms with the same index, so the
      // two must not differ in length.
      c.values.clear();
    }
    Rational sum = 0;
    for (std::size_t t = 0; t < c.values.size(); ++t) {
      const Term& term = (*terms)[t];
      // A value must be a single number; a term with a "*" in it gives an empty s and is reported
      // as no number.
      const std::optional<Factor> s = term.factors.size() == 1 ? ReadSummand(term.factors[0]) : std::nullopt;
      const Computation::Expected& x = c.values[t];
      sum += x.sign * x.summand;
      if (!s) {
        Fault(at_, "value " + std::to_string(t + 1) + " is not a number");
        continue;
      }
      if (!s->wellWritten) Fault(at_, "value " + std::to_string(t + 1) + " not written as a term of a sum");
      // Sign and number are compared apart, so "4 + (-6)" after "1*4 - 2*3" is a fault though the
      // sum is the same.
      if (term.sign != x.sign || s->value != x.summand)
        Fault(at_, "value " + std::to_string(t + 1) + " is " + Text(x.sign * x.summand) + ", written " +
                       Text(term.sign * s->value));
    }
    c.sum = sum;
    c.next = Computation::Next::kValue;
    return true;
  }
  // After the values only the value itself may come. The computation is given up here, so the
  // lines after it do not report it again as unfinished.
  if (!value) {
    Fault(at_, "a sum where the value is due");
    computation_ = {};
    return true;
  }
  EndComputation(*value);
  return true;
}

// The value ending a computation: what the lines before it give, the
// determinant computed here; with its decimal after "det", never after a
// minor's.
void Replay::EndComputation(const Value& value) {
  // Moved out and cleared first; the computation is over whatever the checks below find.
  const Computation c = std::exchange(computation_, {});
  ++report_.checked["det value"];
  const Rational& v = value.number.value;
  if (!value.number.canonical) Fault(at_, "the value not written as the listing writes numbers");
  if (StartsWith(c.name, "det "))
    CheckDecimal(value.decimal, v);
  else if (value.decimal)
    Fault(at_, "a decimal after a minor");
  // Computed from the matrix of that name as written, independently of the lines in between.
  // MatrixNamed cannot fail here, because ReadComputation does not leave a computation open for an
  // unknown matrix.
  const Rational det = Determinant(*MatrixNamed(c.matrix));
  if (v != det) Fault(at_, c.name + " is " + Text(det) + ", written " + Text(v));
  // A second, separate test: a value can be the right determinant and still not follow from the
  // line before it, or follow from it and be wrong.
  if (c.sum && *c.sum != v) Fault(at_, "the line before it gives " + Text(*c.sum));
  // ReadZeroLine uses the same key, so a determinant is either computed or said to be 0 by a line
  // of zeros, once in all.
  Once("the value of " + c.name);
  detFound_[c.matrix] = v;
}

// The " ~ -2,33333333333333" after a value: there exactly when the value
// is not an integer, and its fifteen significant digits (of the nearest
// double, or of the value itself beyond a double's range) within half a
// unit of the last digit, the double's own error (below a tenth of that
// unit) on top.
void Replay::CheckDecimal(std::optional<std::string_view> decimal, const Rational& value) {
  // Whether a decimal is due depends on the value alone. An integer must have none, and a fraction
  // must have one even if it ends, as 8/5 ~ 1,6 does.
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
  // unit is the weight of the fifteenth significant digit. For -7/3 it stays 10^-14, and
  // -2,33333333333333 is off by a third of that, within the 61/100 allowed. For 1/3 it is divided
  // once to 10^-15. Both loops end because a value that is no integer is not 0.
  Rational unit(1, cpp_int(100'000'000'000'000));  // 10^(e-14) for 10^e <= |value| < 10^(e+1)
  while (magnitude >= unit * cpp_int(1'000'000'000'000'000)) unit *= 10;
  while (magnitude < unit * cpp_int(100'000'000'000'000)) unit /= 10;
  const std::optional<Rational> d = ReadDecimal(*decimal);
  if (!d || abs(*d - value) > unit * Rational(61, 100))
    Fault(at_, "the decimal " + std::string(*decimal) + " is not " + Text(value));
}

// Why a determinant is 0, said at once: "Строка 2 состоит из нулей: det A
// = 0.", "В M12 столбец 3 состоит из нулей: M12 = 0."; where the
// elimination stops: "В столбце 3 нет ведущего элемента: det A = 0.", and
// on A|E "Строка 4 левой части стала нулевой: det A = 0.".
bool Replay::ReadZeroLine(std::string_view line) {
  const std::size_t colon = line.find(": ");
  if (colon == std::string_view::npos || !EndsWith(line, " = 0.")) return false;
  const std::string_view head = line.substr(0, colon);
  // What lies between ": " and " = 0.", whose five characters are the last 5 taken off: "det A" or
  // "M12".
  const std::string_view valueName = line.substr(colon + 2, line.size() - colon - 2 - 5);
  const std::optional<std::string> matrix = MatrixOfValue(valueName);
  constexpr std::string_view kNoPivot = " нет ведущего элемента", kZero = " состоит из нулей",
                             kLeftZero = " левой части состоит из нулей",
                             kLeftBecame = " левой части стала нулевой";
  // The kind of sentence is known from its words. The number in it is not read here; the right
  // sentence is built further down and compared as a whole, which checks the number as well.
  const bool noPivot = StartsWith(head, "В столбце ") && EndsWith(head, kNoPivot);
  const bool left = StartsWith(head, "Строка ") && (EndsWith(head, kLeftZero) || EndsWith(head, kLeftBecame));
  if (!matrix || (!noPivot && !left && !EndsWith(head, kZero))) return false;
  BeforeKnownLine(false);
  const std::string end = ": " + std::string(valueName) + " = 0.";
  if (noPivot || left) {
    // On the matrix the elimination has come to.
    if (!base_ || !steps_.empty()) {
      Fault(at_, "no matrix before it to see that in");
      return true;
    }
    const Matrix& m = *base_;
    // Left of the bar on A|E, and the whole matrix otherwise.
    const int columns = m.bar ? m.bar : m.Columns();
    if (left) {
      if (m.bar == 0 || *matrix != "A") Fault(at_, "a left part of a matrix with no right one");
      const int r = FirstZeroRow(m, columns);
      if (r == 0)
        Fault(at_, "no row of the left part is zero");
      else
        Differs(line, "Строка " + std::to_string(r) +
                          std::string(stepsSinceHeader_ ? kLeftBecame : kLeftZero) + end);
    } else {
      // Every column before it has its pivot on the diagonal and zeros
      // below; this one has nothing at or below the diagonal.
      int c = 0;
      // Goes along the diagonal to the first column whose diagonal entry is 0 with only zeros
      // below. In {1 2 3; 0 0 1; 0 0 -8} column 1 is fine and column 2 has 0 at and below the
      // diagonal, so the sentence must name column 2.
      for (int k = 1; k <= std::min(columns, m.Rows()) && c == 0; ++k) {
        bool below = true;
        for (int r = k + 1; r <= m.Rows(); ++r) below = below && m(r, k) == 0;
        if (!below) {
          Fault(at_, "column " + std::to_string(k) + " is not eliminated below its diagonal");
          return true;
        }
        if (m(k, k) == 0) c = k;
      }
      if (c == 0)
        Fault(at_, "every column has its pivot");
      else
        Differs(line, "В столбце " + std::to_string(c) + std::string(kNoPivot) + end);
    }
  } else {
    // On the matrix as written: its first zero row, else its first zero column.
    const Matrix* m = MatrixNamed(*matrix);
    if (!m) {
      Fault(at_, "a line of zeros in a matrix not written before");
      return true;
    }
    // A zero row is named before a zero column, and the lowest number first, so there is one right
    // sentence for a matrix that has several.
    const int r = FirstZeroRow(*m, m->Columns());
    const int c = r ? 0 : FirstZeroColumn(*m);
    // A's sentence begins with the row or column itself, a minor's with "В M12 " and then a small
    // letter.
    const std::string in = IsMinorName(*matrix) ? "В " + *matrix + " " : "";
    const std::string row = in.empty() ? "Строка " : "строка ", column = in.empty() ? "Столбец " : "столбец ";
    if (r == 0 && c == 0)
      Fault(at_, *matrix + " has neither a zero row nor a zero column");
    else
      Differs(line,
              in + (r ? row + std::to_string(r) : column + std::to_string(c)) + std::string(kZero) + end);
  }
  Once("the value of " + std::string(valueName));
  // Entered like a computed value, so that conclusions, cofactors and the answer can build on it.
  detFound_[*matrix] = 0;
  return true;
}

// Whether det A was found by the steps, and as zero or not.
bool Replay::CheckDetFound(const char* what, bool zero) {
  // zero is what the caller's line claims. False means that the claim has been reported as wrong
  // or unfounded, and a caller that goes on to divide by det A has to stop then.
  if (!NeedSquareA(what)) return false;
  const auto found = detFound_.find("A");
  if (found == detFound_.end()) {
    Fault(at_, std::string(what) + " before any step found det A");
    return false;
  }
  // Two tests in one: the value the steps wrote must agree with the claim, and so must the
  // determinant computed here.
  if ((found->second == 0) != zero || (DetA() == 0) != zero) {
    Fault(at_, std::string(what) + ", but det A is " + Text(DetA()));
    return false;
  }
  return true;
}

// The conclusions in words that follow from det A, and their answers.
bool Replay::ReadConclusion(std::string_view line) {
  constexpr std::string_view kSingular = "det A = 0: матрица вырожденная.",
                             kNoCramer =
                                 "det A = 0: формулы Крамера неприменимы; решает метод Гаусса (A*X=B).",
                             kNoMatrixMethod =
                                 "Обратной матрицы нет: матричный метод неприменим; решает метод Гаусса "
                                 "(A*X=B).";
  // A line must equal text to the letter. before and withB name sentences which have to be in
  // said_ already; the empty string stands for none.
  struct Conclusion {
    std::string_view text;
    bool zero;                // what it says of det A
    std::string_view before;  // what must have been said before it
    std::string_view withB;   // and, where B was written, this too
  };
  // The answer that there is no inverse follows the sentence on the singular matrix, and where a B
  // was written also the one that the matrix method does not apply. The order of the rows here has
  // no effect, as the texts differ.
  static const Conclusion kConclusions[] = {
      {kSingular, true, "", ""},
      {kNoCramer, true, "", ""},
      {kNoMatrixMethod, true, kSingular, ""},
      {"det A не равен нулю: решение единственное, xk = det A_k / det A.", false, "", ""},
      {"Ответ: обратной матрицы нет, det A = 0.", true, kSingular, kNoMatrixMethod},
      {"Ответ: формулы Крамера неприменимы, det A = 0.", true, kNoCramer, ""},
  };
  const auto it = std::find_if(std::begin(kConclusions), std::end(kConclusions),
                               [&](const Conclusion& c) { return c.text == line; });
  if (it == std::end(kConclusions)) return false;
  BeforeKnownLine(false);
  CheckDetFound(it->zero ? "det A = 0" : "det A non-zero", it->zero);
  for (std::string_view before : {it->before, named_.count("B") ? it->withB : std::string_view()})
    if (!before.empty() && !said_.count(std::string(before)))
      Fault(at_, "not said before it: \"" + std::string(before) + "\"");
  // The sentence itself is the key. Later conclusions and the A_k matrices look it up under
  // exactly this text.
  if (!said_.insert(std::string(line)).second) Fault(at_, "said twice");
  // These answers consist of the one sentence, so nothing more is expected after them.
  if (section_ == Section::kAnswer) answer_ = Answer::kDone;
  return true;
}

// ---------------------------------------------------------------------------
// The inverse by cofactors

// "M12 = 3, A12 = (-1)^(1+2)*3 = -3" (two rows),
// "M12 = |1 2; 1 2| = 1*2 - 2*1 = 0, A12 = (-1)^(1+2)*0 = 0" (three).
bool Replay::ReadCofactor(std::string_view line) {
  const std::size_t comma = line.find(", A");
  if (line.size() < 4 || line[0] != 'M' || !IsPlace(line.substr(1, 2)) || comma == std::string_view::npos)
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
    const std::optional<std::vector<Term>> terms = ReadTerms(parts[2]);
    if (terms) formula = ReadProducts(*terms);
    if (!written || !formula) return false;
  }
  const std::optional<Number> minorWritten = ReadNumber(parts.back());
  // The cofactor: "Aij = (-1)^(i+j)*M = value".
  const std::string prefix = "A" + ij + " = (-1)^(" + ij.substr(0, 1) + "+" + ij.substr(1) + ")*";
  const std::string_view right = line.substr(comma + 2);
  // The last " = " separates the value. The prefix has one of its own near its beginning, so a
  // position inside the prefix means that no value was written.
  const std::size_t eq = right.rfind(" = ");
  if (!minorWritten || !StartsWith(right, prefix) || eq == std::string_view::npos || eq < prefix.size())
    return false;
  const std::optional<Factor> factor = ReadFactor(right.substr(prefix.size(), eq - prefix.size()));
  const std::optional<Number> cofactor = ReadNumber(right.substr(eq + 3));
  if (!factor || !cofactor) return false;

  BeforeKnownLine(false);
  // From here on the line counts as read, whatever is wrong with it; the faults are added one by
  // one.
  if (!NeedSquareA("a cofactor")) return true;
  const Matrix& a = *a_;
  const int n = a.Rows();
  // Has to come before Without and cofactorSeen_ are used with i and j, which were taken from the
  // text and may be as large as 9.
  if (i > n || j > n || n < 2) {
    Fault(at_, "a cofactor of a matrix of " + std::to_string(n) + " rows");
    return true;
  }
  const Matrix minor = Without(a, i, j);
  const Rational minorValue = Determinant(minor);
  // For three rows the minor is shown as a matrix with its formula; for two rows it is a single
  // entry, and there is nothing to show.
  if ((n == 3) != written.has_value())
    Fault(at_, "a minor written as for " + std::string(written ? "three" : "two") + " rows");
  if (written && written->rows != minor.rows)
    Fault(at_, "the matrix of M" + ij + " is not A without row " + ij.substr(0, 1) + " and column " +
                   ij.substr(1));
  if (written && formula) {
    if (const auto values = CheckFormula(*formula, minor)) {
      // CheckFormula has already held each product against the minor; here the signed sum is
      // compared with the value on the same line.
      Rational v = 0;
      for (std::size_t t = 0; t < values->size(); ++t) v += (*formula)[t].sign * (*values)[t];
      if (v != minorWritten->value) Fault(at_, "the formula of M" + ij + " gives " + Text(v));
    }
  }
  if (!minorWritten->canonical || minorWritten->value != minorValue)
    Fault(at_, "M" + ij + " is " + Text(minorValue) + ", written " + std::string(parts.back()));
  // Compared with the minor as written on this line, so a wrong minor does not give a second fault
  // here. The cofactor after it is compared with the true one.
  if (!factor->wellWritten || factor->value != minorWritten->value)
    Fault(at_, "the cofactor's factor is not M" + ij + " as written");
  // With M12 = 3 the exponent 1 + 2 is odd and the cofactor must be -3.
  if (!cofactor->canonical || cofactor->value != Cofactor(a, i, j))
    Fault(at_,
          "A" + ij + " is " + Text(Cofactor(a, i, j)) + ", written " + std::string(right.substr(eq + 3)));
  if (cofactorSeen_[i - 1][j - 1]) Fault(at_, "A" + ij + " written a second time");
  cofactorSeen_[i - 1][j - 1] = true;
  return true;
}

// "A11 = 1": the only cofactor of one row.
bool Replay::ReadOnlyCofactor(std::string_view line) {
  // With one row there is no minor to take a determinant of; the cofactor is 1 by definition, and
  // A^-1 is then just 1/det A.
  if (line != "A11 = 1") return false;
  BeforeKnownLine(false);
  if (!NeedSquareA("a cofactor")) return true;
  if (a_->Rows() != 1) Fault(at_, "A11 = 1 for a matrix of " + std::to_string(a_->Rows()) + " rows");
  if (cofactorSeen_[0][0]) Fault(at_, "A11 written a second time");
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
  // Returning here also keeps the division below from meeting a zero: the call gives false when
  // det A is 0.
  if (!CheckDetFound("1/det A", false)) return true;
  if (!v->canonical || v->value != 1 / DetA())
    Fault(at_, "1/det A is " + Text(1 / DetA()) + ", written " + std::string(line.substr(prefix.size())));
  if (!named_.count("(Aij)^T")) Fault(at_, "1/det A * (Aij)^T before (Aij)^T");
  // The key that the block of A^-1 asks for when the inverse comes from cofactors.
  if (!said_.insert("1/det A").second) Fault(at_, "said twice");
  return true;
}

// ---------------------------------------------------------------------------
// The determinant by expansion

// "Разложение det A по строке 3: в ней больше всего нулей (1).",
// "Разложение M11 по столбцу 2: в нём больше всего нулей (2).",
// "Разложение det A по строке 1: нулей в A нет.": the line with the most
// zeros, a row before a column, the lower number first.
bool Replay::ReadExpansionHeading(std::string_view line) {
  constexpr std::string_view kStart = "Разложение ";
  const std::size_t along = line.find(" по ");
  if (!StartsWith(line, kStart) || along == std::string_view::npos) return false;
  // The text between "Разложение " and " по " is the name of a value: "det A" or a minor such as
  // "M11".
  const std::optional<std::string> matrix = MatrixOfValue(line.substr(kStart.size(), along - kStart.size()));
  if (!matrix) return false;
  BeforeKnownLine(false);
  const Matrix* m = MatrixNamed(*matrix);
  // A matrix of one row has no line to expand along, its determinant is its entry.
  if (!m || !m->Square() || m->Rows() < 2) {
    Fault(at_, "an expansion of a matrix not written before as a square one of two rows or more");
    return true;
  }
  const int n = m->Rows();
  Expansion e;
  // Along the line the exercise names: "Разложение det A по строке 2, как
  // задано."
  constexpr std::string_view kAsChosen = ", как задано.";
  if (line.size() > kAsChosen.size() && line.substr(line.size() - kAsChosen.size()) == kAsChosen) {
    constexpr std::string_view kAlong = " по ";
    const std::string_view rest =
        line.substr(along + kAlong.size(), line.size() - kAsChosen.size() - along - kAlong.size());
    // The ending of the word tells column from row; the number is what follows the next space and
    // must be one digit.
    e.column = StartsWith(rest, "столбцу ");
    const std::string_view number = rest.substr(rest.find(' ') + 1);
    if ((!e.column && !StartsWith(rest, "строке ")) || !AllDigits(number) || number.size() != 1) return false;
    e.number = number[0] - '0';
    if (e.number > n) {
      Fault(at_, "an expansion along a line past the matrix");
      return true;
    }
    int zeros = 0;
    // Notes the places of the zeros, which ReadSkippedTerms and the first line of the expansion
    // ask for. Here the line was prescribed, so it need not be the one with the most zeros.
    for (int t = 1; t <= n; ++t)
      if ((*m)(e.Row(t), e.Col(t)) == 0) e.zeros.push_back(t), ++zeros;
    if (zeros == n) Fault(at_, "an expansion along a line of zeros");
    if (expansions_.count(*matrix)) Fault(at_, "a second expansion of " + *matrix);
    expansions_[*matrix] = e;
    return true;
  }
  // Starts below 0 so that row 1 is taken even when the matrix has no zeros at all.
  int best = -1;
  // Rows are looked at before columns and only a larger number of zeros replaces the choice. In {2
  // -1 1/2; 1/3 3 1; 4 0 -2} row 3 has one zero; column 2 has one as well but comes later, so the
  // line is row 3.
  for (bool column : {false, true}) {
    for (int k = 1; k <= n; ++k) {
      int zeros = 0;
      for (int t = 1; t <= n; ++t) zeros += (column ? (*m)(t, k) : (*m)(k, t)) == 0;
      if (zeros <= best) continue;
      best = zeros;
      e.column = column;
      e.number = k;
    }
  }
  if (best == n) Fault(at_, "an expansion along a line of zeros");
  for (int t = 1; t <= n; ++t)
    if ((*m)(e.Row(t), e.Col(t)) == 0) e.zeros.push_back(t);
  const std::string name(line.substr(kStart.size(), along - kStart.size()));
  // The whole sentence is rebuilt: the ending of the pronoun depends on row or column, and without
  // zeros there is another ending altogether.
  Differs(line, std::string(kStart) + name + " по " + (e.column ? "столбцу " : "строке ") +
                    std::to_string(e.number) + ": " +
                    (best == 0 ? "нулей в " + *matrix + " нет."
                               : std::string(e.column ? "в нём" : "в ней") + " больше всего нулей (" +
                                     std::to_string(best) + ")."));
  if (expansions_.count(*matrix)) Fault(at_, "a second expansion of " + *matrix);
  // Kept under the name of the matrix. The headers of its minors, the cofactors and the sum all
  // look here for the line and its zeros.
  expansions_[*matrix] = e;
  return true;
}

// "Внимание: b взят из последнего столбца A; для b справа — «A*X=B».": the
// last line of a system's answer whose A|b is square, b having been typed
// beside it.
bool Replay::ReadBFromTheLastColumn(std::string_view line) {
  if (line != "Внимание: b взят из последнего столбца A; для b справа — «A*X=B».") return false;
  BeforeKnownLine(false);
  // Only a square A|b can be mistaken for a matrix A with b typed elsewhere, so only there may the
  // remark stand.
  if (!system_ || !a_ || !a_->Square()) Fault(at_, "b from the last column said of no square A|b");
  Once("b from the last column");
  return true;
}

// "Строки 5 в матрице нет: раскладываем по лучшей линии.": a line chosen
// past the first matrix's size.
bool Replay::ReadChosenLinePast(std::string_view line) {
  constexpr std::string_view kEnd = " в матрице нет: раскладываем по лучшей линии.";
  std::string_view number;
  for (std::string_view start : {"Строки ", "Столбца "})
    if (StartsWith(line, start) && line.size() > start.size() + kEnd.size() &&
        line.substr(line.size() - kEnd.size()) == kEnd)
      number = line.substr(start.size(), line.size() - kEnd.size() - start.size());
  if (number.empty() || !AllDigits(number) || number.size() != 1) return false;
  BeforeKnownLine(false);
  if (!NeedA("a chosen line")) return true;
  // The sentence claims that the matrix has no such line, so a number within its size is a fault.
  // The count of rows serves for columns as well, the matrix of a determinant being square.
  if (number[0] - '0' <= a_->Rows()) Fault(at_, "a chosen line said to be past the matrix that is in it");
  Once("the chosen line past the matrix");
  return true;
}

// "Элемент при A32 равен нулю: это слагаемое пропускаем.", "Элементы при
// A12, A22 равны нулю: эти слагаемые пропускаем."; where that would run
// past 80 characters, over lines within 80 that read as the sentence when
// joined by spaces, its end on a line of its own:
//   Элементы при A21(M11(M35)), A31(M11(M35)), A41(M11(M35))
//   равны нулю: эти слагаемые пропускаем.
bool Replay::ReadSkippedTerms(std::string_view line) {
  constexpr std::string_view kOne = "Элемент при ", kMany = "Элементы при ";
  constexpr std::string_view kManyEnd = "равны нулю: эти слагаемые пропускаем.";
  constexpr std::size_t kWidest = 80;
  // Reached only when no sentence before it claimed this line, because the part below moves at_
  // past the ending that belongs to it.
  if (line == kManyEnd) {
    // Its end, with no names before it.
    BeforeKnownLine(false);
    Fault(at_, "the end of a sentence on zero entries that has not begun");
    return true;
  }
  const bool many = StartsWith(line, kMany);
  if (!many && !StartsWith(line, kOne)) return false;
  const std::string_view names = line.substr((many ? kMany : kOne).size());
  // Whose: the first cofactor's name tells.
  if (names.size() < 4 || names[0] != 'A' || !IsPlace(names.substr(1, 2))) return false;
  // The first name ends at a comma or a space. From "A21(M11(M35))" the text between the outer
  // brackets, "M11(M35)", is the matrix; the last ")" of the name is the one that closes them.
  const std::size_t end = names.find_first_of(", ");
  std::string matrix = "A";
  if (names[3] == '(') {
    const std::size_t close = names.substr(0, end).rfind(')');
    if (close == std::string_view::npos) return false;
    matrix = std::string(names.substr(4, close - 4));
  }
  BeforeKnownLine(false);
  // The sentence: this line, and where it does not end here the lines of
  // names after it up to its end.
  const int first = at_;
  // Counts characters and not bytes: in UTF-8 every byte of the form 10xxxxxx continues a
  // character, and a Cyrillic letter takes two bytes. Counting bytes would put the limit of 80 at
  // about half of a Russian sentence.
  const auto width = [](std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  std::string sentence(line);
  bool over80 = width(line) > kWidest;
  if (many && !EndsWith(line, kManyEnd)) {
    int last = at_;
    // lines_ counts from 0, so lines_[last] with last = at_ is already the next line. The search
    // ends at the closing words, at an empty line or at a line with Cyrillic letters, which are
    // the bytes D0 and D1; lines of names have none.
    while (last < static_cast<int>(lines_.size()) && lines_[last] != kManyEnd && !lines_[last].empty() &&
           lines_[last].find_first_of("\xD0\xD1") == std::string::npos)
      ++last;
    if (last < static_cast<int>(lines_.size()) && lines_[last] == kManyEnd) {
      for (int k = at_; k <= last; ++k) {
        // Joined by one space, so that the sentence compares with the expected one no matter where
        // it was broken.
        sentence += " " + lines_[k];
        over80 = over80 || width(lines_[k]) > kWidest;
      }
      // Breaking is allowed only when needed: if the joined sentence fits in 80 characters, the
      // break is itself a fault.
      if (width(sentence) <= kWidest)
        Fault(first, "the zero entries over lines, though in one they fit 80 characters");
      // The 1-based number of the closing line, so that Run goes on behind it.
      at_ = last + 1;
    } else {
      Fault(first, "the sentence of the zero entries never comes to its end");
    }
  }
  if (over80) Fault(first, "the zero entries named past 80 characters");
  const auto e = expansions_.find(matrix);
  if (e == expansions_.end()) {
    Fault(first, "zero entries of a matrix not being expanded");
    return true;
  }
  // Singular and plural differ at the beginning and at the end; the names stand in the order of
  // the places on the line, each with the matrix it belongs to, such as "A12(M11)".
  std::string expected = e->second.zeros.size() > 1 ? std::string(kMany) : std::string(kOne);
  for (std::size_t k = 0; k < e->second.zeros.size(); ++k) {
    const int t = e->second.zeros[k];
    expected += (k ? ", A" : "A") + std::to_string(e->second.Row(t)) + std::to_string(e->second.Col(t)) +
                Below(matrix);
  }
  expected +=
      e->second.zeros.size() > 1 ? " " + std::string(kManyEnd) : " равен нулю: это слагаемое пропускаем.";
  if (e->second.zeros.empty()) Fault(first, "the line expanded along has no zero entry");
  if (sentence != expected) Fault(first, "written \"" + sentence + "\", expected \"" + expected + "\"");
  if (e->second.zerosNamed) Fault(first, "the zero entries named a second time");
  // The first line of the expansion demands this flag when the line has zeros.
  e->second.zerosNamed = true;
  return true;
}

// "A31 = (-1)^(3+1)*(-5/2) = -5/2", "A22(M11) = (-1)^(2+2)*1 = 1": the
// cofactor of an entry of the line, from its minor's value.
bool Replay::ReadExpansionCofactor(std::string_view line) {
  const std::size_t eq = line.find(" = (-1)^(");
  if (eq == std::string_view::npos || line[0] != 'A') return false;
  const std::string name(line.substr(0, eq));
  // The cofactor "A22(M11)" belongs to the minor "M22(M11)"; only the first letter differs, so the
  // check for a minor's name serves here too.
  const std::string minor = "M" + name.substr(1);
  if (!IsMinorName(minor)) return false;
  const int i = name[1] - '0', j = name[2] - '0';
  const std::string prefix = name + " = (-1)^(" + std::to_string(i) + "+" + std::to_string(j) + ")*";
  // min keeps substr from throwing on a line shorter than the prefix; whether the prefix is really
  // there is tested right after.
  const std::string_view rest = line.substr(std::min(line.size(), prefix.size()));
  const std::size_t last = rest.rfind(" = ");
  if (!StartsWith(line, prefix) || last == std::string_view::npos) return false;
  const std::optional<Factor> v = ReadFactor(rest.substr(0, last));
  const std::optional<Number> w = ReadNumber(rest.substr(last + 3));
  if (!v || !w) return false;
  BeforeKnownLine(false);
  const std::string parent = ParentOf(minor);
  const auto e = expansions_.find(parent);
  const Matrix* p = MatrixNamed(parent);
  if (e == expansions_.end() || !p) {
    Fault(at_, "a cofactor of a matrix not being expanded");
    return true;
  }
  // The same conditions as for the minor's own heading: on the line, inside the matrix and not
  // zero. i and j are known to be in range only after this.
  const int t = e->second.Place(i, j);
  if (t == 0 || i > p->Rows() || j > p->Rows() || (*p)(i, j) == 0) {
    Fault(at_,
          name + " is not the cofactor of a non-zero entry of the line " + parent + " is expanded along");
    return true;
  }
  const auto found = detFound_.find(minor);
  // Computed afresh from the parent, so the factor is tested against the value the steps found and
  // against the true one.
  const Rational value = Determinant(Without(*p, i, j));
  if (found == detFound_.end())
    Fault(at_, name + " before " + minor + " was found");
  else if (!v->wellWritten || v->value != found->second)
    Fault(at_, "the factor is not " + minor + " as found, " + Text(found->second));
  if (v->value != value) Fault(at_, minor + " is " + Text(value) + ", its factor here " + Text(v->value));
  // Taken from the written factor, so that a wrong minor does not also make a sign right or wrong.
  // In "(-1)^(3+1)*(-5/2)" the sum 4 is even and the cofactor is -5/2 again.
  const Rational cofactor = (i + j) % 2 == 0 ? v->value : Rational(-v->value);
  if (!w->canonical || w->value != cofactor)
    Fault(at_, name + " is " + Text(cofactor) + ", written " + std::string(rest.substr(last + 3)));
  // Under the place on the line, where the expansion's first line will fetch it. emplace leaves
  // the first one in place if the same cofactor is written twice.
  if (!e->second.cofactors.emplace(t, w->value).second) Fault(at_, name + " written a second time");
  return true;
}

// ---------------------------------------------------------------------------
// Cramer's rule and the entries of products and sums

// "x2 = det A_2 / det A = (-11/4)/(-4) = 11/16 ~ 0,6875"
bool Replay::ReadCramerUnknown(std::string_view line) {
  const std::size_t eq = line.find(" = det A_");
  if (eq == std::string_view::npos || !RowName(line.substr(0, eq), 'x')) return false;
  const int k = RowName(line.substr(0, eq), 'x');
  BeforeKnownLine(false);
  const std::string ak = "A_" + std::to_string(k);
  const auto dk = detFound_.find(ak);
  const auto d = detFound_.find("A");
  // The counter moves on in any case, so one line out of order does not pull the later ones with
  // it unless they are shifted too.
  if (k != cramerNext_++) Fault(at_, "x" + std::to_string(k) + " out of order");
  if (dk == detFound_.end() || d == detFound_.end() || d->second == 0) {
    Fault(at_, "x" + std::to_string(k) + " before det " + ak + " and a non-zero det A were found");
    return true;
  }
  // Both determinants as the steps wrote them; the test above has made sure that the divisor is
  // not 0.
  const Rational x = dk->second / d->second;
  // The quotient of the numbers is left out where it reads as its value.
  const std::string quotient = FactorOf(dk->second) + "/" + FactorOf(d->second);
  const std::string expected = "x" + std::to_string(k) + " = det " + ak +
                               " / det A = " + (quotient == Text(x) ? "" : quotient + " = ");
  const std::optional<Value> v =
      StartsWith(line, expected) ? ReadValue(line.substr(expected.size())) : std::nullopt;
  // If the beginning or the value is wrong, the whole line is shown as it should be; the decimal
  // is only hinted at by dots, as it cannot be demanded digit by digit.
  if (!v || !v->number.canonical || v->number.value != x) {
    Differs(line, expected + Text(x) + (denominator(x) != 1 ? " ~ ..." : ""));
    return true;
  }
  CheckDecimal(v->decimal, x);
  xFound_[k] = x;
  return true;
}

// "X = A^-1*B:", the entries of X following.
bool Replay::ReadProductOfInverse(std::string_view line) {
  if (line != "X = A^-1*B:") return false;
  BeforeKnownLine(false);
  const Matrix* inverse = MatrixNamed("A^-1");
  const Matrix* b = MatrixNamed("B");
  if (!inverse || !b || inverse->Columns() != b->Rows()) {
    Fault(at_, "X = A^-1*B with no A^-1 and B of its rows before it");
    return true;
  }
  // entries_ is used once in a listing; a second heading is reported and starts the entries again.
  if (entries_) Fault(at_, "X = A^-1*B a second time");
  Entries e;
  e.left = *inverse;
  e.right = *b;
  e.unknowns = true;
  e.line = at_;
  // The size of X: the rows of A^-1 and the columns of B. ReadEntryOf fills it in and tells from
  // it when the last entry was read.
  e.found = Zero(inverse->Rows(), b->Columns());
  entries_ = e;
  return true;
}

// An entry written out, in its turn, row by row: "c21 = 4*(1/5) + 0*(11/10)
// = 4/5" of A*B or of the check's product, "c12 = (-1) - 1 = -2" of A-B,
// "x2 = (3/7)*6 + (-2/7)*3 + (1/7)*2 = 2" of X = A^-1*B.
bool Replay::ReadEntryOf(Entries& e, std::string_view line) {
  // The names must be "x" or "c" followed by digits up to " = "; lines of another form, such as
  // "x1 = 2 - x2" in a system, never meet this reader, as no entries are open there.
  const std::size_t eq = line.find(" = ");
  if (eq == std::string_view::npos || eq < 2 || line[0] != (e.unknowns ? 'x' : 'c') ||
      !AllDigits(line.substr(1, eq - 1)))
    return false;
  BeforeKnownLine(false);
  if (e.Done()) {
    Fault(at_, "an entry after the last one");
    return true;
  }
  // Tested at each entry and before any access, because left, right and found come from what the
  // listing wrote.
  const bool fits = e.kind == Entries::Kind::kProduct
                        ? e.left.Columns() == e.right.Rows() && e.found.Rows() == e.left.Rows() &&
                              e.found.Columns() == e.right.Columns()
                        : e.left.Rows() == e.right.Rows() && e.left.Columns() == e.right.Columns() &&
                              e.found.Rows() == e.left.Rows() && e.found.Columns() == e.left.Columns();
  if (!fits || (!e.expected.rows.empty() &&
                (e.expected.Rows() != e.found.Rows() || e.expected.Columns() != e.found.Columns()))) {
    Fault(at_, "an entry of matrices whose sizes do not go together");
    return true;
  }
  const int r = e.r, c = e.c;
  // The unknowns of a single column have one index, "x2"; otherwise both are written, "x21".
  // Entries of products and sums always have two, even in one column.
  const std::string name = std::string(1, line[0]) + std::to_string(r) +
                           (e.unknowns && e.found.Columns() == 1 ? "" : std::to_string(c));
  std::string expected = name + " = ";
  Rational value = 0;
  // Writes out row r of left times column c of right, each factor in its brackets where needed,
  // and sums it alongside: "4*(1/5) + 0*(11/10)" gives 4/5. Terms with a 0 are written too.
  if (e.kind == Entries::Kind::kProduct) {
    for (int k = 1; k <= e.left.Columns(); ++k) {
      expected += (k > 1 ? " + " : "") + FactorOf(e.left(r, k)) + "*" + FactorOf(e.right(k, c));
      value += e.left(r, k) * e.right(k, c);
    }
    expected += " = " + Text(value);
  } else {
    const Rational& a = e.left(r, c);
    const Rational& b = e.right(r, c);
    // Both versions are built because the first entry has to decide which operation this is.
    // Afterwards the kind is fixed, and an entry written as the other operation is a fault.
    const std::string sum = expected + SummandOf(a) + " + " + SummandOf(b) + " = " + Text(a + b);
    const std::string difference = expected + SummandOf(a) + " - " + SummandOf(b) + " = " + Text(a - b);
    // The first entry tells a sum from a difference.
    if (e.kind == Entries::Kind::kEntrywise)
      e.kind = line == difference ? Entries::Kind::kDifference : Entries::Kind::kSum;
    const bool subtract = e.kind == Entries::Kind::kDifference;
    expected = subtract ? difference : sum;
    value = subtract ? Rational(a - b) : Rational(a + b);
  }
  Differs(line, expected);
  e.found(r, c) = value;
  if (e.unknowns && e.found.Columns() == 1) xFound_[r] = value;
  // Once false it stays so. ReadEquality asks for it when the listing claims that the check held.
  e.held = e.held && (e.expected.rows.empty() || value == e.expected(r, c));
  // Goes along the row, then to the beginning of the next; Done() is true when the row number has
  // passed the last one.
  if (++e.c > e.found.Columns()) {
    e.c = 1;
    ++e.r;
  }
  return true;
}

bool Replay::ReadEntry(std::string_view line) {
  // The first "c" entry opens the entries, since the steps of A*B, A+B and A-B have no heading
  // line of their own. In a system no such entries exist.
  if (!entries_ && StartsWith(line, "c") && !system_) {
    // The entries of an exact product, sum or difference of A and B.
    const Matrix* b = MatrixNamed("B");
    if (!a_ || !b || line.find(" = ") == std::string_view::npos) return false;
    const std::string_view rest = line.substr(line.find(" = ") + 3);
    Entries e;
    // A "*" marks a product, and without one it is a sum or a difference, to be told apart at the
    // first entry.
    e.kind = rest.find('*') != std::string_view::npos ? Entries::Kind::kProduct : Entries::Kind::kEntrywise;
    e.left = *a_;
    e.right = *b;
    e.line = at_;
    if (e.kind == Entries::Kind::kProduct ? a_->Columns() != b->Rows()
                                          : a_->Rows() != b->Rows() || a_->Columns() != b->Columns()) {
      Fault(at_, "entries of A and B of sizes that do not go together");
      return true;
    }
    // The columns of B are right for both cases: in a product by definition, in a sum because both
    // matrices have the same size.
    e.found = Zero(a_->Rows(), b->Columns());
    entries_ = e;
  }
  return entries_ && ReadEntryOf(*entries_, line);
}

// ---------------------------------------------------------------------------
// Ranks and systems

// "rang A = 2"; "rang A = 2, rang A|b = 3" for a system.
bool Replay::ReadRanks(std::string_view line) {
  constexpr std::string_view prefix = "rang A = ";
  constexpr std::string_view ofAb = ", rang A|b = ";
  if (!StartsWith(line, prefix)) return false;
  const std::string_view rest = line.substr(prefix.size());
  const std::size_t comma = rest.find(ofAb);
  const std::string_view r = rest.substr(0, comma);
  // "0" stands in for the part that is absent, so one test on digits does for both forms; the
  // number is used only when the line had that part.
  const std::string_view s = comma == std::string_view::npos ? "0" : rest.substr(comma + ofAb.size());
  if (!AllDigits(r) || !AllDigits(s) || r.size() > 2 || s.size() > 2) return false;
  BeforeKnownLine(false);
  if (!NeedA("a rank")) return true;
  const bool withAb = comma != std::string_view::npos;
  // A system must give both ranks and a plain matrix only one.
  if (system_ != withAb) {
    Fault(at_, system_ ? "no rang A|b for a system" : "rang A|b of a matrix with no right-hand sides");
    return true;
  }
  const int rank = std::stoi(std::string(r));
  // For a system the last column is left out when rang A is computed and included for rang A|b.
  const int expected = RankOf(*a_, system_ ? a_->Columns() - 1 : a_->Columns());
  if (rank != expected) Fault(at_, "rang A is " + std::to_string(expected) + ", written " + std::string(r));
  if (system_) {
    const int rankAb = std::stoi(std::string(s));
    const int expectedAb = RankOf(*a_, a_->Columns());
    if (rankAb != expectedAb)
      Fault(at_, "rang A|b is " + std::to_string(expectedAb) + ", written " + std::string(s));
    Once("rang A|b");
    // Kept as written; CheckSolutions later compares the number of solution lines with them.
    ranks_ = {rank, rankAb};
    // Nothing known may stand between the ranks and the verdict drawn from them.
    due_ = Due{at_, "verdict"};
  } else {
    Once("rang A");
    rankFound_ = rank;
  }
  return true;
}

// "В ступенчатом виде ненулевых строк: 2, это и есть ранг.": after the
// rank of a matrix, the same number.
bool Replay::ReadEchelonRank(std::string_view line) {
  constexpr std::string_view kStart = "В ступенчатом виде ненулевых строк: ", kEnd = ", это и есть ранг.";
  if (!StartsWith(line, kStart) || line.size() < kStart.size() + kEnd.size() ||
      line.substr(line.size() - kEnd.size()) != kEnd)
    return false;
  const std::string_view r = line.substr(kStart.size(), line.size() - kStart.size() - kEnd.size());
  if (!AllDigits(r) || r.empty() || r.size() > 2) return false;
  BeforeKnownLine(false);
  if (!rankFound_)
    Fault(at_, "the echelon form's rows before any rang A");
  else if (std::stoi(std::string(r)) != *rankFound_)
    Fault(at_, "the echelon form's rows are not rang A");
  // The answer "Ответ: rang A = ..." asks for this key.
  Once("echelon rows");
  return true;
}

// "Столбец 2: rang A = 2, rang A|b2 = 3": column 2 of A|B read as A|b2.
bool Replay::ReadColumnRanks(std::string_view line) {
  constexpr std::string_view kStart = "Столбец ";
  const std::size_t colon = line.find(": rang A = ");
  if (!StartsWith(line, kStart) || colon == std::string_view::npos) return false;
  const std::string_view number = line.substr(kStart.size(), colon - kStart.size());
  if (!AllDigits(number) || number.size() > 1) return false;
  BeforeKnownLine(false);
  const Matrix* b = MatrixNamed("B");
  const int k = number[0] - '0';
  // Columns come in order, so the number must be one more than those read so far, and not beyond
  // the columns of B.
  if (!equation_ || !b || k != static_cast<int>(columns_.size()) + 1 || k > b->Columns()) {
    Fault(at_, "a column of B out of turn, or of no A|B");
    return true;
  }
  Column c;
  // A copy of A gets one entry more in each row, the one from column k of B. The bar is put before
  // it, so the result looks like any A|b.
  c.ab = *a_;
  for (int r = 1; r <= c.ab.Rows(); ++r) c.ab.rows[r - 1].push_back((*b)(r, k));
  c.ab.bar = a_->Columns();
  c.facts = FactsOf(c.ab);
  const std::string ab = "A|b" + std::to_string(k);
  Differs(line, "Столбец " + std::to_string(k) + ": rang A = " + std::to_string(c.facts.rankA) + ", rang " +
                    ab + " = " + std::to_string(c.facts.rankAb));
  // From here on ColumnNow() gives k, and the verdict, the unknowns and the solution lines that
  // follow belong to this column.
  columns_.push_back(std::move(c));
  due_ = Due{at_, "verdict"};
  return true;
}

// "rang A = rang A|b = 2 < 4: решений бесконечно много; свободных
// неизвестных: 2." and the like: the verdict the ranks give.
bool Replay::ReadVerdict(std::string_view line) {
  if (!StartsWith(line, "rang A < rang A|b") && !StartsWith(line, "rang A = rang A|b")) return false;
  BeforeKnownLine(false);
  if (!InSystem()) {
    Fault(at_, "a verdict on no system");
    return true;
  }
  // A column of A|B has its ranks in the line that opens it, so only a single system can lack
  // them.
  if (system_ && !ranks_) Fault(at_, "a verdict before the ranks");
  const SystemFacts& f = Facts();
  const std::string ab = equation_ ? "A|b" + std::to_string(ColumnNow()) : "A|b";
  std::string expected;
  // With rank 2 on both sides and four unknowns the sentence is "rang A = rang A|b = 2 < 4: ...",
  // ending in 2, the number of free unknowns. The comparison with the unknowns is left out when no
  // unknown is free.
  if (f.rankA < f.rankAb) {
    expected = "rang A < rang " + ab + ": система несовместна.";
  } else {
    expected = "rang A = rang " + ab + " = " + std::to_string(f.rankA);
    if (f.free.empty())
      expected += ": система совместна, решение единственное.";
    else
      expected += " < " + std::to_string(f.unknowns) +
                  ": решений бесконечно много; свободных неизвестных: " + std::to_string(f.free.size()) + ".";
  }
  Differs(line, expected);
  Once("the verdict on " + ab);
  // Where there are free unknowns the next known line must say which; with one solution or none
  // there is nothing to name.
  if (f.rankA == f.rankAb && !f.free.empty()) due_ = Due{at_, "unknowns"};
  return true;
}

// "базисные неизвестные: x1, x3; свободные: x2, x4"
bool Replay::ReadBasicAndFree(std::string_view line) {
  if (!StartsWith(line, "базисные неизвестные: ") && !StartsWith(line, "базисных неизвестных нет"))
    return false;
  BeforeKnownLine(false);
  if (!InSystem()) {
    Fault(at_, "unknowns of no system");
    return true;
  }
  const SystemFacts& f = Facts();
  // Where every coefficient is 0 there are no basic unknowns and the sentence has another
  // beginning. For a column of A|B the names carry the column's number as well.
  Differs(line,
          (f.basic.empty() ? "базисных неизвестных нет" : "базисные неизвестные: " + UnknownNames(f.basic)) +
              "; свободные: " + UnknownNames(f.free));
  Once("the basic and free unknowns of system " + std::to_string(ColumnNow()));
  return true;
}

// "x1 = 2 - 2*x2 - 1/2*x4", "x2 = 8/5 ~ 1,6", "x3 = -x4", "x1 = 0"
std::optional<Replay::Solved> Replay::ReadSolved(std::string_view line, bool& canonical,
                                                 std::optional<std::string_view>& decimal) {
  const std::size_t tilde = line.find(" ~ ");
  const std::vector<std::string_view> w = Words(line.substr(0, tilde));
  // The name, "=" and a first term make three words, and each further term adds a sign and itself,
  // so the number of words is odd.
  if (w.size() < 3 || !RowName(w[0], 'x') || w[1] != "=" || w.size() % 2 == 0) return std::nullopt;
  Solved s{at_, RowName(w[0], 'x'), 0, {}};
  canonical = true;
  for (std::size_t i = 2; i < w.size(); i += 2) {
    int sign = 1;
    std::string_view t = w[i];
    if (i > 2) {
      if (w[i - 1] != "+" && w[i - 1] != "-") return std::nullopt;
      sign = w[i - 1] == "-" ? -1 : 1;
    } else if (StartsWith(t, "-") && t.find('x') != std::string_view::npos) {
      sign = -1;
      t.remove_prefix(1);
    }
    const std::size_t x = t.find('x');
    // A part without an x is the constant, and it may only come first; without one the constant
    // stays 0.
    if (x == std::string_view::npos) {
      // The constant, first or nothing.
      const std::optional<Number> c = ReadNumber(t);
      if (!c || i != 2) return std::nullopt;
      canonical = canonical && c->canonical;
      s.constant = c->value;
      continue;
    }
    Rational coefficient = 1;
    if (x > 0) {
      // The coefficient is what stands before the "*", and the character right before the x must
      // be that "*".
      const std::optional<Number> c = ReadNumber(t.substr(0, x - 1));
      if (!c || t[x - 1] != '*') return std::nullopt;
      // A negative coefficient belongs to the sign between the terms and 1 is never written, so
      // both make the line non-canonical but still readable.
      canonical = canonical && c->canonical && c->value > 0 && c->value != 1;
      coefficient = c->value;
    }
    const int j = RowName(t.substr(x), 'x');
    if (!j) return std::nullopt;
    s.terms.emplace_back(j, sign * coefficient);
  }
  decimal.reset();
  if (tilde != std::string_view::npos) {
    decimal = line.substr(tilde + 3);
    if (!ReadDecimal(*decimal)) return std::nullopt;
  }
  return s;
}

bool Replay::ReadSolution(std::string_view line) {
  if (!InSystem()) return false;
  bool canonical = true;
  std::optional<std::string_view> decimal;
  std::optional<Solved> s = ReadSolved(line, canonical, decimal);
  if (!s) return false;
  BeforeKnownLine(false);
  // In A|B the entries are named "x21", which ReadSolved takes for unknown number 21. This turns
  // the names into unknowns of the column's own system before they are stored.
  if (equation_ && !ToUnknownsOfColumn(*s, ColumnNow()))
    Fault(at_, "an unknown not named as an entry of column " + std::to_string(ColumnNow()) + " of X");
  if (!canonical) Fault(at_, "a number not written as the listing writes numbers");
  // A unique solution's values have their decimals, as det A has; the lines
  // of a family are exact only.
  const bool unique = Facts().rankA == Facts().rankAb && Facts().free.empty();
  if (unique && s->terms.empty()) {
    CheckDecimal(decimal, s->constant);
    if (system_) xFound_[s->unknown] = s->constant;
  } else if (decimal) {
    Fault(at_, "a decimal after a solution that is not one value");
  }
  Solutions().push_back(std::move(*s));
  return true;
}

// "X = X0 + x2*F1 + x4*F2"
bool Replay::ReadGeneralSolution(std::string_view line) {
  if (!StartsWith(line, "X = X0")) return false;
  BeforeKnownLine(false);
  if (!system_ || !a_) {
    Fault(at_, "a general solution of no system");
    return true;
  }
  std::string expected = "X = X0";
  const SystemFacts& f = Facts();
  // The free unknowns ascending, each with the F of its position: with x2 and x4 free, x2 goes
  // with F1 and x4 with F2.
  for (std::size_t i = 0; i < f.free.size(); ++i)
    expected += " + " + Named("x", f.free[i]) + "*" + Named("F", static_cast<int>(i) + 1);
  Differs(line, expected);
  if (f.free.empty()) Fault(at_, "a general solution of a system with one solution");
  if (Homogeneous()) Fault(at_, "X0 = 0 in the general solution of a homogeneous system");
  // The key that the matrix X0 asks for, so this line has to come before it.
  if (!said_.insert("X = X0").second) Fault(at_, "said twice");
  return true;
}

// "Ответ: уравнение A*X = B решений не имеет" and after it "система A|b2
// несовместна" for each column of B with no solution, in order, and only
// for those.
bool Replay::ReadEquationNoSolution(std::string_view line) {
  if (line == "Ответ: уравнение A*X = B решений не имеет") {
    BeforeKnownLine(false);
    const Matrix* b = MatrixNamed("B");
    // At least one column has to lack a solution, and every column must have been read, as the
    // sentence speaks of the equation as a whole.
    const bool none = std::any_of(columns_.begin(), columns_.end(),
                                  [](const Column& c) { return c.facts.rankA < c.facts.rankAb; });
    if (!equation_ || !b || static_cast<int>(columns_.size()) != b->Columns() || !none)
      Fault(at_, "no solution said where each column of B was not read or every one has one");
    answer_ = Answer::kNoEquation;
    return true;
  }
  constexpr std::string_view kStart = "система A|b", kEnd = " несовместна";
  if (answer_ != Answer::kNoEquation || !StartsWith(line, kStart) || !EndsWith(line, kEnd)) return false;
  const std::string_view number = line.substr(kStart.size(), line.size() - kStart.size() - kEnd.size());
  if (!AllDigits(number) || number.empty() || number.size() > 2) return false;
  BeforeKnownLine(false);
  const int k = std::stoi(std::string(number));
  // The starting value is one past the last column: if no further column lacks a solution, any
  // number named here is wrong.
  int next = static_cast<int>(columns_.size()) + 1;  // the next column with no solution after the last named
  for (int c = inconsistentNamed_ + 1; c <= static_cast<int>(columns_.size()); ++c)
    if (columns_[static_cast<std::size_t>(c - 1)].facts.rankA <
        columns_[static_cast<std::size_t>(c - 1)].facts.rankAb) {
      next = c;
      break;
    }
  if (k != next) Fault(at_, "not the next column of B with no solution");
  inconsistentNamed_ = k;
  return true;
}

bool Replay::Homogeneous() const {
  // Asked of a single A|b only; a zero column of A|B is dealt with column by column.
  if (!system_ || equation_ || !a_) return false;
  for (int r = 1; r <= a_->Rows(); ++r)
    if ((*a_)(r, a_->Columns()) != 0) return false;
  return true;
}

// "Система однородная.": right after A|b, and only where every right-hand
// side is 0.
bool Replay::ReadHomogeneous(std::string_view line) {
  if (line != "Система однородная.") return false;
  BeforeKnownLine(false);
  if (equation_ && InSystem() && section_ == Section::kSteps) {
    // A zero column of B: said after its verdict and unknowns.
    const Matrix& ab = columns_.back().ab;
    bool zero = true;
    for (int r = 1; r <= ab.Rows(); ++r)
      if (ab(r, ab.Columns()) != 0) zero = false;
    if (!zero) Fault(at_, "a column of B said homogeneous that is not 0");
    // Finish goes through the columns and asks for those that are zero and were not entered here.
    if (!homogeneousColumns_.insert(ColumnNow()).second) Fault(at_, "said twice");
    return true;
  }
  if (!Homogeneous()) Fault(at_, "a system said homogeneous whose right-hand sides are not all 0");
  if (ranks_) Fault(at_, "said after the ranks");
  if (homogeneousSaid_) Fault(at_, "said twice");
  homogeneousSaid_ = true;
  return true;
}

// "Фундаментальная система решений:" before F1, F2, ... in the steps;
// "Фундаментальная система решений: F1, F2" in the answer, after the free
// unknowns.
bool Replay::ReadFundamentalSystem(std::string_view line) {
  constexpr std::string_view kStart = "Фундаментальная система решений:";
  if (!StartsWith(line, kStart)) return false;
  BeforeKnownLine(false);
  // The ranks always agree when the right-hand sides are 0; what really matters is that there are
  // free unknowns, for without them the only solution is 0 and there is no F.
  if (!Homogeneous() || Facts().rankA != Facts().rankAb || Facts().free.empty()) {
    Fault(at_, "a fundamental system of no homogeneous system with free unknowns");
    return true;
  }
  const SystemFacts& f = Facts();
  if (section_ != Section::kAnswer) {
    Differs(line, std::string(kStart));
    // The vectors are read off the solution lines, of which there is one for each basic unknown,
    // as many as the rank.
    if (static_cast<int>(solutions_.size()) != f.rankA)
      Fault(at_, "the fundamental system before every basic unknown is solved");
    Once("the fundamental system");
    // F1 of a homogeneous system asks for this flag, as F1 of another system asks for X0.
    fundamental_ = true;
    return true;
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < f.free.size(); ++i) names.push_back(Named("F", static_cast<int>(i) + 1));
  std::string expected(kStart);
  for (std::size_t i = 0; i < names.size(); ++i) expected += (i ? ", " : " ") + names[i];
  Differs(line, expected);
  if (answer_ != Answer::kFamily || !freeNamed_)
    Fault(at_, "the fundamental system named before the free unknowns");
  Once("the fundamental system in the answer");
  return true;
}

// "X = c1*F1 + c2*F2": after the last F in the steps, after the named
// fundamental system in the answer.
bool Replay::ReadHomogeneousSolution(std::string_view line) {
  if (!StartsWith(line, "X = c1*")) return false;
  BeforeKnownLine(false);
  if (!Homogeneous() || Facts().free.empty()) {
    Fault(at_, "a homogeneous general solution of no homogeneous system with free unknowns");
    return true;
  }
  const SystemFacts& f = Facts();
  std::string expected = "X = ";
  // The constants c1, c2, ... are numbered like the vectors and not like the free unknowns, which
  // is the difference from the form with X0.
  for (std::size_t i = 0; i < f.free.size(); ++i)
    expected +=
        (i ? " + " : "") + Named("c", static_cast<int>(i) + 1) + "*" + Named("F", static_cast<int>(i) + 1);
  Differs(line, expected);
  const std::string last = Named("F", static_cast<int>(f.free.size()));
  if (section_ == Section::kAnswer) {
    if (!said_.count("the fundamental system in the answer"))
      Fault(at_, "the general solution before the fundamental system is named");
    Once("the general solution in the answer");
  } else {
    // The last F is enough: the header of each F has already demanded the one before it.
    if (!named_.count(last)) Fault(at_, "the general solution before " + last + " is written");
    Once("the general solution");
  }
  return true;
}

// The lines xk = ... as a whole: one per basic unknown, in order, the free
// unknowns alone on the right, and any values of the free unknowns give a
// solution of every equation.
void Replay::CheckSolutions() {
  if (system_) {
    // The ranks as written are passed on, so the number of solution lines is judged by what the
    // listing itself claimed.
    if (ranks_)
      CheckSolved(*a_, solutions_, *ranks_);
    else if (!solutions_.empty())
      Fault(solutions_.front().line, "solutions with no ranks before them");
  }
  for (const Column& c : columns_) CheckSolved(c.ab, c.solutions, {c.facts.rankA, c.facts.rankAb});
}

void Replay::CheckSolved(const Matrix& a, const std::vector<Solved>& solutions, std::pair<int, int> ranks) {
  const int line = solutions.empty() ? static_cast<int>(lines_.size()) : solutions.front().line;
  if (ranks.first < ranks.second) {
    if (!solutions.empty()) Fault(line, "solutions of a system that has none");
    return;
  }
  // Rank 0 with no lines passes here and ends at the next test: every unknown is free and nothing
  // has to be solved.
  if (static_cast<int>(solutions.size()) != ranks.first) {
    Fault(line, std::to_string(solutions.size()) + " solution lines for rank " + std::to_string(ranks.first));
    return;
  }
  if (solutions.empty()) return;
  const int unknowns = a.Columns() - 1;
  // One element more than there are unknowns, so that it can be indexed from 1.
  std::vector<bool> basic(static_cast<std::size_t>(unknowns + 1), false);
  for (std::size_t k = 0; k < solutions.size(); ++k) {
    const Solved& s = solutions[k];
    // The unknowns must ascend strictly, which excludes writing one twice as well.
    if (s.unknown > unknowns || (k > 0 && s.unknown <= solutions[k - 1].unknown)) {
      Fault(s.line, "x" + std::to_string(s.unknown) + " out of order or no unknown of the system");
      return;
    }
    basic[s.unknown] = true;
  }
  for (const Solved& s : solutions)
    for (const auto& [j, coefficient] : s.terms)
      if (j > unknowns || basic[j]) {
        Fault(s.line, "x" + std::to_string(j) + " on the right is not a free unknown");
        return;
      }
  ++report_.checked["solution"];
  // Three choices of the free unknowns. With all 0 the constants are tested and with all 1 the
  // sums of the coefficients; j/7 gives each its own value, so that exchanged coefficients show:
  // a*x2 + b*x4 and b*x2 + a*x4 agree at 1, 1 but not at 2/7, 4/7 unless a = b.
  for (int trial = 0; trial < 3; ++trial) {
    std::vector<Rational> x(static_cast<std::size_t>(unknowns + 1));
    for (int j = 1; j <= unknowns; ++j)
      if (!basic[j]) x[j] = trial == 0 ? Rational(0) : trial == 1 ? Rational(1) : Rational(j, 7);
    for (const Solved& s : solutions) {
      // The basic unknowns depend only on free ones, as tested above, so they can be computed in
      // any order.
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

// ---------------------------------------------------------------------------
// A*X = B with free entries

// Every column of B read, each with a solution, and their unknowns free
// (they are free in all of them or in none).
bool Replay::EquationFamily() const {
  const auto found = named_.find("B");
  if (!equation_ || found == named_.end() || static_cast<int>(columns_.size()) != found->second.Columns())
    return false;
  // All columns share A, so their free unknowns are the same; one column with free ones therefore
  // stands for all, provided that each has a solution.
  return std::all_of(columns_.begin(), columns_.end(),
                     [](const Column& c) { return c.facts.rankA == c.facts.rankAb; }) &&
         std::any_of(columns_.begin(), columns_.end(), [](const Column& c) { return !c.facts.free.empty(); });
}

bool Replay::ZeroB() const {
  const auto found = named_.find("B");
  if (found == named_.end()) return false;
  for (const Row& row : found->second.rows)
    for (const Rational& v : row)
      if (v != 0) return false;
  return true;
}

// The order, column by column and within a column by unknown, numbers the vectors: with x3 free
// and two columns the entries are x31 and x32, belonging to F1 and F2. The general solution, the
// matrices F and the answer all rely on it.
std::vector<std::pair<int, int>> Replay::FreeEntries() const {
  std::vector<std::pair<int, int>> entries;
  for (std::size_t k = 0; k < columns_.size(); ++k)
    for (int j : columns_[k].facts.free) entries.emplace_back(j, static_cast<int>(k) + 1);
  return entries;
}

// The parts in the order in which they are written and checked. X0 is left out when B is zero,
// because it would be zero too.
std::vector<std::string> Replay::EquationParts() const {
  std::vector<std::string> parts;
  if (!ZeroB()) parts.push_back("X0");
  for (std::size_t i = 0; i < FreeEntries().size(); ++i) parts.push_back(Named("F", static_cast<int>(i) + 1));
  return parts;
}

// "x1, x3" of a system; of column k of A|B, "x1k, x3k".
std::string Replay::UnknownNames(const std::vector<int>& unknowns) const {
  if (!equation_) return NamesOf(unknowns);
  std::string text;
  for (int j : unknowns) text += (text.empty() ? "" : ", ") + Named("x", j) + std::to_string(ColumnNow());
  return text;
}

// A solution line of column k read as "x21 = ...": its names xjk become
// the unknowns j of that column's system; false where one is not of
// column k.
bool Replay::ToUnknownsOfColumn(Solved& s, int column) {
  // 21 in column 1 is 10*2 + 1 and becomes unknown 2; in column 2 it does not belong and gives
  // false. Names outside 10..99 have no two indices and are refused.
  const auto unknown = [column](int& name) {
    if (name < 10 || name > 99 || name % 10 != column) return false;
    name /= 10;
    return true;
  };
  bool named = unknown(s.unknown);
  // unknown() stands before the && so that it runs for every term, even after one has failed; the
  // names are all turned as far as possible before the result is reported.
  for (auto& term : s.terms) named = unknown(term.first) && named;
  return named;
}

// "X =" and its rows, the basic entries as the steps solved them and the
// free ones as themselves: "3 - 2*x21  1 - 2*x22", "      x21        x22".
bool Replay::ReadEquationX(std::string_view line) {
  // Declines unless the equation really has free entries, and then "X =" is read as the header of
  // a matrix of numbers.
  if (line != "X =" || !equation_ || !EquationFamily()) return false;
  BeforeKnownLine(false);
  // X has a row for each column of A and a column for each column of B.
  const int rows = a_->Columns(), width = static_cast<int>(columns_.size());
  const bool answer = section_ == Section::kAnswer;
  if (answer ? answer_ != Answer::kEquationFamily || equationXAnswered_ : equationXSaid_)
    Fault(at_, answer ? "X in the answer out of turn" : "X said a second time");
  (answer ? equationXAnswered_ : equationXSaid_) = true;
  // The rows are fetched from lines_ directly, so there must be enough of them left.
  if (at_ + rows > static_cast<int>(lines_.size())) {
    Fault(at_, "X has fewer rows than A has columns");
    return true;
  }
  // The entries of a row: two blanks or more between them, one within.
  const auto split = [](std::string_view text) {
    std::vector<std::string> row;
    for (std::size_t i = 0; i < text.size();) {
      while (i < text.size() && text[i] == ' ') ++i;
      const std::size_t begin = i;
      while (i < text.size() && !(text[i] == ' ' && (i + 1 == text.size() || text[i + 1] == ' '))) ++i;
      if (i > begin) row.emplace_back(text.substr(begin, i - begin));
    }
    return row;
  };
  std::vector<std::vector<std::string>> entries;
  // Widths are counted over all rows first, since each row is then laid out with them and compared
  // with what is written.
  std::vector<std::size_t> widths(static_cast<std::size_t>(width), 0);
  for (int r = 1; r <= rows; ++r) {
    std::vector<std::string> row = split(lines_[static_cast<std::size_t>(at_ - 1 + r)]);
    if (static_cast<int>(row.size()) != width) {
      Fault(at_ + r,
            "a row of X with " + std::to_string(row.size()) + " entries, not " + std::to_string(width));
      at_ += rows;
      return true;
    }
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    entries.push_back(std::move(row));
  }
  for (int r = 1; r <= rows; ++r) {
    std::string laid;
    for (int k = 1; k <= width; ++k) {
      const std::string& entry = entries[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(k - 1)];
      if (k > 1) laid += "  ";
      laid.append(widths[static_cast<std::size_t>(k - 1)] - entry.size(), ' ');
      laid += entry;
      const std::vector<int>& free = columns_[static_cast<std::size_t>(k - 1)].facts.free;
      const std::string where = "X, row " + std::to_string(r) + ", column " + std::to_string(k) + ": ";
      // In the row of a free unknown the entry must be its own name: row 2 of column 1 is "x21".
      if (std::find(free.begin(), free.end(), r) != free.end()) {
        if (entry != Named("x", r) + std::to_string(k))
          Fault(at_ + r, where + "the free entry is not itself");
        continue;
      }
      bool canonical = true;
      std::optional<std::string_view> decimal;
      // A line of a solution is made from the entry, so that ReadSolved can read it and the result
      // can be compared with what the steps noted for this column.
      const std::string solvedLine = Named("x", r) + std::to_string(k) + " = " + entry;
      std::optional<Solved> s = ReadSolved(solvedLine, canonical, decimal);
      if (!s || decimal || !ToUnknownsOfColumn(*s, k)) {
        Fault(at_ + r, where + "not an expression in the free entries of its column");
        continue;
      }
      if (!canonical) Fault(at_ + r, where + "a number not written as the listing writes numbers");
      const std::vector<Solved>& solved = columns_[static_cast<std::size_t>(k - 1)].solutions;
      const auto it =
          std::find_if(solved.begin(), solved.end(), [&](const Solved& x) { return x.unknown == r; });
      // Equal means the same constant and the same terms in the same order; the line numbers do
      // not count.
      if (it == solved.end() || !(*it == *s))
        Fault(at_ + r, where + "not what the steps solved x" + std::to_string(r) + std::to_string(k) + " as");
    }
    if (laid != lines_[static_cast<std::size_t>(at_ - 1 + r)])
      Fault(at_ + r, "not laid out as a matrix: \"" + laid + "\"");
  }
  // Moves to the last row of X. lines_[at_] is then the line after it, because lines_ counts from
  // 0.
  at_ += rows;
  // A row more: as many entries, each a number or an expression.
  if (at_ < static_cast<int>(lines_.size())) {
    const std::vector<std::string> more = split(lines_[static_cast<std::size_t>(at_)]);
    bool canonical = true;
    std::optional<std::string_view> decimal;
    // A further line is taken as a row too many only if all its entries read as expressions;
    // otherwise it is left for the next reader.
    const bool row = static_cast<int>(more.size()) == width &&
                     std::all_of(more.begin(), more.end(), [&](const std::string& entry) {
                       return ReadSolved("x1 = " + entry, canonical, decimal).has_value();
                     });
    if (row) Fault(++at_, "a row of X more than A has columns");
  }
  return true;
}

// "X = X0 + x21*F1 + x22*F2", with B = O "X = x31*F1 + x32*F2": after X.
bool Replay::ReadEquationGeneralSolution(std::string_view line) {
  if (!equation_ || !StartsWith(line, "X = ")) return false;
  BeforeKnownLine(false);
  if (!equationXSaid_) Fault(at_, "a general solution before X of the free entries");
  // X0 is not written when B is zero. The factors are the free entries themselves, as in "x21*F1".
  std::string expected = ZeroB() ? "X = " : "X = X0 + ";
  const std::vector<std::pair<int, int>> free = FreeEntries();
  for (std::size_t i = 0; i < free.size(); ++i)
    expected += (i ? " + " : "") + Named("x", free[i].first) + std::to_string(free[i].second) + "*" +
                Named("F", static_cast<int>(i) + 1);
  Differs(line, expected);
  Once("the general solution of A*X = B");
  return true;
}

// X0: each column's solution with its free entries 0; Fi: the i-th free
// entry 1, the basic entries of its column as the steps have them depend
// on it, every other entry 0.
void Replay::CheckEquationPart(const std::string& header, const Matrix& m, int first) {
  const bool x0 = header == "X0";
  ++report_.checked[x0 ? "X0" : "F"];
  const std::vector<std::string> parts = EquationParts();
  // parts gives the order: each part needs the general solution before it and, except for the
  // first, the part just before.
  const auto at = std::find(parts.begin(), parts.end(), header);
  if (!said_.count("the general solution of A*X = B") || at == parts.end() ||
      (at != parts.begin() && !named_.count(*(at - 1)))) {
    Fault(first - 1, header + " out of order, or no part of the general solution of A*X = B");
    return;
  }
  const int rows = a_->Columns(), width = static_cast<int>(columns_.size());
  Matrix expected = Zero(rows, width);
  if (x0) {
    // With every free entry 0 only the constants remain: x11 = 3 - 2*x21 puts 3 at (1, 1).
    for (int k = 1; k <= width; ++k)
      for (const Solved& s : columns_[static_cast<std::size_t>(k - 1)].solutions)
        if (s.unknown <= rows) expected(s.unknown, k) = s.constant;
  } else {
    // The number in the header picks the free entry it belongs to. It is within range, because the
    // header was found among the parts.
    const auto [j, k] = FreeEntries()[static_cast<std::size_t>(std::stoi(header.substr(1)) - 1)];
    expected(j, k) = 1;
    // Only column k is affected. From x11 = 3 - 2*x21 the matrix for x21 gets 1 at (2, 1) and -2
    // at (1, 1), and the other columns stay 0.
    for (const Solved& s : columns_[static_cast<std::size_t>(k - 1)].solutions)
      for (const auto& [free, coefficient] : s.terms)
        if (free == j && s.unknown <= rows) expected(s.unknown, k) = coefficient;
  }
  if (m.Rows() != rows || m.Columns() != width || m.bar != 0) {
    Fault(first, header + " is not of X's size");
    return;
  }
  for (int r = 1; r <= rows; ++r)
    if (expected.rows[static_cast<std::size_t>(r - 1)] != m.rows[static_cast<std::size_t>(r - 1)])
      Fault(first + r - 1, header + ": row " + std::to_string(r) + " is " +
                               Text(expected.rows[static_cast<std::size_t>(r - 1)]) + ", written " +
                               Text(m.rows[static_cast<std::size_t>(r - 1)]));
}

// "X0:", "F1, однородное уравнение:": the product A*X0 = B, A*F1 = O that
// follows, entry by entry.
bool Replay::ReadEquationCheckedPart(std::string_view line) {
  constexpr std::string_view kHomogeneous = ", однородное уравнение:";
  // Without X of the free entries the line is a system's, and "X0:" has to be passed on to its
  // reader.
  if (!equationXSaid_) return false;
  const bool x0 = line == "X0:";
  const bool f = StartsWith(line, "F") && EndsWith(line, kHomogeneous) &&
                 AllDigits(line.substr(1, line.size() - 1 - kHomogeneous.size()));
  if (!x0 && !f) return false;
  BeforeKnownLine(false);
  // The part before must have all its entries and its equality before a new one begins; EndCheck
  // does the same for the last part.
  if (productCheck_ && (!productCheck_->Done() || !productCheck_->said))
    Fault(productCheck_->line, "the check of this part ends before its last entry or its equality");
  productCheck_.reset();
  const std::string name(line.substr(0, x0 ? 2 : line.size() - kHomogeneous.size()));
  const std::vector<std::string> parts = EquationParts();
  // Each part is checked in the order in which it was written. The counter moves on either way,
  // and EndCheck compares it with the number of parts.
  if (equationPartsChecked_ >= parts.size() || parts[equationPartsChecked_] != name)
    Fault(at_, name + " checked out of order");
  ++equationPartsChecked_;
  ++checkLines_;
  const Matrix* part = MatrixNamed(name);
  const Matrix* b = MatrixNamed("B");
  if (!part || !b) {
    Fault(at_, name + " checked, but it was not written");
    return true;
  }
  Entries e;
  e.left = *a_;
  e.right = *part;
  // X0 must give B and each F the zero matrix, of B's size.
  e.expected = x0 ? *b : Zero(b->Rows(), b->Columns());
  e.equality = "A*" + name + (x0 ? " = B" : " = O");
  e.line = at_;
  e.found = Zero(a_->Rows(), part->Columns());
  productCheck_ = e;
  return true;
}

// "Ответ: бесконечно много решений", X, and "x21, x22 — свободные
// неизвестные, любые числа".
bool Replay::ReadEquationFamilyAnswer(std::string_view line) {
  if (!equation_) return false;
  if (line == "Ответ: бесконечно много решений") {
    BeforeKnownLine(false);
    if (!EquationFamily()) Fault(at_, "not what the ranks of the columns say");
    answer_ = Answer::kEquationFamily;
    return true;
  }
  if (answer_ != Answer::kEquationFamily || line.find(" — свободн") == std::string_view::npos) return false;
  BeforeKnownLine(false);
  // One line where it fits in 80 characters, else one for each column's.
  const auto named = [](const std::vector<std::pair<int, int>>& entries) {
    std::string names;
    for (const auto& [j, k] : entries)
      names += (names.empty() ? "" : ", ") + Named("x", j) + std::to_string(k);
    return names + (entries.size() == 1 ? " — свободная неизвестная, любое число"
                                        : " — свободные неизвестные, любые числа");
  };
  const std::vector<std::pair<int, int>> free = FreeEntries();
  std::vector<std::string> expected{named(free)};
  const auto characters = [](const std::string& text) {
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  // The limit counts characters and not bytes. If the single sentence is too long it is replaced
  // by one sentence for each column with free entries.
  if (characters(expected[0]) > 80) {
    expected.clear();
    for (std::size_t k = 1; k <= columns_.size(); ++k) {
      std::vector<std::pair<int, int>> ofColumn;
      for (const auto& entry : free)
        if (entry.second == static_cast<int>(k)) ofColumn.push_back(entry);
      if (!ofColumn.empty()) expected.push_back(named(ofColumn));
    }
  }
  if (!equationXAnswered_ || equationFreeAnswered_ >= expected.size())
    Fault(at_, "the free entries named before X or twice");
  else
    Differs(line, expected[equationFreeAnswered_]);
  ++equationFreeAnswered_;
  // EndAnswerPart compares the lines read with this number. It is the same at each of the lines,
  // since it depends on the free entries alone.
  equationFreeLines_ = expected.size();
  return true;
}

// ---------------------------------------------------------------------------
// The check: what the steps found, put back where it came from.

void Replay::StartCheck() {
  checkLine_ = at_;
  // What the steps produced decides the kind of check: a matrix X or A^-1 is multiplied out, a
  // single solution is put into the equations, and a family is checked vector by vector as its
  // headings come.
  const Matrix* x = MatrixNamed("X");
  const Matrix* b = MatrixNamed("B");
  const Matrix* inverse = MatrixNamed("A^-1");
  if (!a_) {
    Fault(at_, "a check with no A before it");
    return;
  }
  if (equationXSaid_) return;  // X0 and each F checked in their turn
  if (x || inverse) {
    // A*X = B entry by entry, or A*A^-1 = E.
    Entries e;
    e.left = *a_;
    e.right = x ? *x : *inverse;
    // X goes before the inverse, because the matrix method writes both and its result is X. With X
    // the product must be B, with the inverse alone it must be E.
    e.expected = x && b ? *b : Identity(a_->Rows());
    e.equality = x ? "A*X = B" : "A*A^-1 = E";
    e.line = at_;
    e.found = Zero(a_->Rows(), e.right.Columns());
    // Compared here once, so that the entries that follow can be read without running past a
    // matrix. Without productCheck_ the lines of the check are then not recognised.
    if (a_->Columns() != e.right.Rows() || e.expected.Rows() != e.found.Rows() ||
        e.expected.Columns() != e.found.Columns()) {
      Fault(at_, "a check of matrices whose sizes do not go together");
      return;
    }
    productCheck_ = e;
    return;
  }
  const Matrix* rightSides = MatrixNamed("b");
  // What is left is a system or Cramer's rule, which has a square A and a separate b. Anything
  // else has no solution to put in.
  if (!system_ &&
      (!rightSides || rightSides->Rows() != a_->Rows() || rightSides->Columns() != 1 || !a_->Square())) {
    Fault(at_, "a check of nothing the steps found");
    return;
  }
  const int unknowns = system_ ? a_->Columns() - 1 : a_->Columns();
  if (system_ && Facts().rankA < Facts().rankAb) Fault(at_, "a check of a system with no solution");
  if (system_ && !Facts().free.empty()) return;  // X0 and each F checked in their turn
  Substitution s;
  s.line = at_;
  s.what = "the solution";
  for (int k = 1; k <= unknowns; ++k) {
    const auto found = xFound_.find(k);
    // A value that was not found is reported and replaced by 0, so that x keeps one entry for each
    // unknown.
    if (found == xFound_.end()) Fault(at_, "a check before x" + std::to_string(k) + " was found");
    s.x.push_back(found == xFound_.end() ? Rational(0) : found->second);
  }
  // The right-hand sides stand in the last column of A|b, or in b of its own.
  for (int r = 1; r <= a_->Rows(); ++r)
    s.rightSides.push_back(system_ ? (*a_)(r, unknowns + 1) : (*rightSides)(r, 1));
  substitution_ = s;
}

void Replay::EndSubstitution() {
  // next is the equation expected next, so anything up to the number of rows is an equation
  // without its line.
  if (substitution_ && substitution_->next <= a_->Rows())
    Fault(substitution_->line, "equations from " + std::to_string(substitution_->next) +
                                   " on are not checked for " + substitution_->what);
  substitution_.reset();
}

void Replay::EndCheck() {
  EndSubstitution();
  if (productCheck_ && !productCheck_->Done()) Fault(checkLine_, "not every entry of the product is checked");
  if (productCheck_ && !productCheck_->said) Fault(checkLine_, "no line saying what the check found");
  productCheck_.reset();
  // One more than the free unknowns, for X0, unless the system is homogeneous.
  if (system_ && a_ && Facts().rankA == Facts().rankAb && !Facts().free.empty() &&
      vectorsChecked_ != (Homogeneous() ? 0 : 1) + static_cast<int>(Facts().free.size()))
    Fault(checkLine_, Homogeneous() ? "not every F checked" : "not X0 and every F checked");
  // For an equation every part, X0 where there is one and each F, must have been taken up.
  if (equationXSaid_ && equationPartsChecked_ != EquationParts().size())
    Fault(checkLine_, ZeroB() ? "not every F checked" : "not X0 and every F checked");
  if (checkLines_ == 0) Fault(checkLine_, "an empty check");
}

bool Replay::ReadCheckEntry(std::string_view line) {
  // The entries have their own checks in ReadEntryOf; what is added is the count by which EndCheck
  // tells an empty check.
  if (!productCheck_ || !ReadEntryOf(*productCheck_, line)) return false;
  ++checkLines_;
  return true;
}

// "A*A^-1 = E", "A*X = B" after the entries; a check that did not hold
// says so, which is a fault here whatever it says.
bool Replay::ReadEquality(std::string_view line) {
  if (!productCheck_) return false;
  const std::string& equality = productCheck_->equality;
  // The sentence with which a listing admits that its check did not work out. It is taken as the
  // end of the check, so that it is not reported as absent as well.
  const bool failed = line == "Проверка не сошлась: неверно, что " + equality + ".";
  if (line != equality && !failed) return false;
  BeforeKnownLine(false);
  if (failed) Fault(at_, "the listing says its check failed");
  if (!productCheck_->Done()) Fault(at_, "the check ends before its last entry");
  // held compares the values computed here with B, E or O, so an equality is refused even if each
  // written entry was right for what it multiplied.
  if (!productCheck_->held) Fault(at_, equality + " does not hold for the entries written");
  if (productCheck_->said) Fault(at_, "said a second time");
  productCheck_->said = true;
  ++checkLines_;
  return true;
}

// "X0:", "F1, однородная система:": the vector whose equations follow.
bool Replay::ReadCheckedVector(std::string_view line) {
  constexpr std::string_view kHomogeneous = ", однородная система:";
  const bool x0 = line == "X0:";
  const bool f = StartsWith(line, "F") && EndsWith(line, kHomogeneous) &&
                 AllDigits(line.substr(1, line.size() - 1 - kHomogeneous.size()));
  if (!x0 && !f) return false;
  BeforeKnownLine(false);
  // The equations of the vector before must be complete before the next vector replaces them.
  EndSubstitution();
  const std::string name(line.substr(0, x0 ? 2 : line.size() - kHomogeneous.size()));
  const Matrix* v = MatrixNamed(name);
  if (!system_ || !a_ || !v || v->Columns() != 1 || v->Rows() != a_->Columns() - 1) {
    Fault(at_, name + " checked, but no such column of the system's unknowns was written");
    return true;
  }
  const int k = x0 ? 0 : std::stoi(name.substr(1));
  if (x0 && Homogeneous()) Fault(at_, "X0 = 0 checked for a homogeneous system");
  // X0 counts as number 0. In a homogeneous system counting starts at F1, hence the 1 added there.
  if (k != vectorsChecked_ + (Homogeneous() ? 1 : 0)) Fault(at_, name + " checked out of order");
  ++vectorsChecked_;
  Substitution s;
  s.line = at_;
  s.what = name;
  for (int r = 1; r <= v->Rows(); ++r) s.x.push_back((*v)(r, 1));
  // X0 is put into the system itself, an F into the homogeneous one with 0 on the right.
  for (int r = 1; r <= a_->Rows(); ++r) s.rightSides.push_back(x0 ? (*a_)(r, a_->Columns()) : Rational(0));
  substitution_ = s;
  ++checkLines_;
  return true;
}

// "2*1 + (-1)*2 + 1*3 = 3": equation r with the values put in.
bool Replay::ReadSubstitution(std::string_view line) {
  if (!substitution_ || line.find(" = ") == std::string_view::npos || line.empty() ||
      !(line[0] == '(' || (line[0] >= '0' && line[0] <= '9')))
    return false;
  Substitution& s = *substitution_;
  BeforeKnownLine(false);
  ++checkLines_;
  if (s.next > a_->Rows()) {
    Fault(at_, "an equation more than the system has");
    return true;
  }
  // The counter is moved before the comparison, so a wrong equation does not stop the following
  // ones from being compared with their own rows.
  const int r = s.next++;
  std::string expected;
  Rational left = 0;
  // Each coefficient is written with its value, zeros included: row 2 -1 1 with 1, 2, 3 gives "2*1
  // + (-1)*2 + 1*3 = 3".
  for (std::size_t k = 0; k < s.x.size(); ++k) {
    const Rational& coefficient = (*a_)(r, static_cast<int>(k) + 1);
    expected += (k ? " + " : "") + FactorOf(coefficient) + "*" + FactorOf(s.x[k]);
    left += coefficient * s.x[k];
  }
  expected += " = " + Text(left);
  // An equation that does not hold is a fault even when the listing shows it openly with "≠"; the
  // text is extended so that such a line is at least recognised as truthfully written.
  if (left != s.rightSides[r - 1]) {
    expected += " ≠ " + Text(s.rightSides[r - 1]);
    Fault(at_, "equation " + std::to_string(r) + " does not hold for " + s.what);
  }
  Differs(line, expected);
  return true;
}

// ---------------------------------------------------------------------------
// The answer block: what the steps found, said again.

bool Replay::ReadAnswerHead(std::string_view line) {
  constexpr std::string_view kDet = "Ответ: det A = ", kRank = "Ответ: rang A = ";
  if (StartsWith(line, kDet)) {
    const std::optional<Value> v = ReadValue(line.substr(kDet.size()));
    if (!v) return false;
    answer_ = Answer::kDone;
    if (!v->number.canonical) Fault(at_, "the value not written as the listing writes numbers");
    CheckDecimal(v->decimal, v->number.value);
    if (!NeedSquareA("det A")) return true;
    // The answer is compared with the value from the steps and then with the determinant computed
    // here, so it is seen whether the slip is in the answer or earlier.
    const auto found = detFound_.find("A");
    if (found == detFound_.end())
      Fault(at_, "an answer det A that no step found");
    else if (found->second != v->number.value)
      Fault(at_, "the answer is not the det A the steps found, " + Text(found->second));
    if (DetA() != v->number.value)
      Fault(at_, "det A is " + Text(DetA()) + ", written " + Text(v->number.value));
    return true;
  }
  if (StartsWith(line, kRank)) {
    const std::string_view r = line.substr(kRank.size());
    if (!AllDigits(r) || r.size() > 2) return false;
    answer_ = Answer::kDone;
    if (!NeedA("rang A")) return true;
    const int rank = std::stoi(std::string(r));
    if (!rankFound_ || *rankFound_ != rank) Fault(at_, "an answer rang A that no step found");
    // The sentence counting the non-zero rows of the echelon form must have been read, since it is
    // the reason for the rank.
    if (!said_.count("echelon rows"))
      Fault(at_, "the echelon form's non-zero rows not counted before the answer");
    if (rank != RankOf(*a_, a_->Columns()))
      Fault(at_, "rang A is " + std::to_string(RankOf(*a_, a_->Columns())));
    return true;
  }
  if (line == "Ответ: по столбцам B") {
    answer_ = Answer::kColumns;
    // The answer by columns is for equations in which some column has many solutions. With one
    // solution for each column the answer is X itself, and with a column lacking one it is another
    // sentence.
    const bool solved = std::all_of(columns_.begin(), columns_.end(), [](const Column& c) {
      return c.facts.rankA == c.facts.rankAb && c.facts.free.empty();
    });
    const Matrix* b = MatrixNamed("B");
    if (!equation_ || !b || static_cast<int>(columns_.size()) != b->Columns() || solved)
      Fault(at_, "an answer by columns where each column of B was not read, or X was due");
    for (const Column& c : columns_)
      if (c.facts.rankA < c.facts.rankAb) Fault(at_, "an answer by columns where a column has no solution");
    return true;
  }
  // Within an answer by columns, each column's answer has no "Ответ: ".
  const bool byColumns = equation_ && answerColumn_ > 0;
  // For a column the answer stands after its "Столбец k:" without "Ответ: "; a line with neither
  // gives an empty head and is declined.
  const std::string_view head = byColumns ? line
                                : StartsWith(line, "Ответ: ")
                                    ? line.substr(std::string_view("Ответ: ").size())
                                    : std::string_view();
  const bool none = head == "решений нет.";
  const bool unique = head == "единственное решение";
  const bool family = head == "бесконечно много решений";
  if (!none && !unique && !family) return false;
  if (!NeedA("a system's answer")) return true;
  if (equation_) {
    if (answer_ != Answer::kColumnHead || !InSystem()) {
      Fault(at_, byColumns ? "a second answer for column " + std::to_string(answerColumn_)
                           : "the answer of no column of B");
    } else {
      const SystemFacts& f = Facts();
      // No solution needs unequal ranks. Otherwise the ranks must agree, and one solution goes
      // with no free unknowns, many with at least one.
      const bool right = none ? f.rankA < f.rankAb : f.rankA == f.rankAb && unique == f.free.empty();
      if (!right) Fault(at_, "not what the ranks say");
    }
  } else if (system_) {
    const SystemFacts& f = Facts();
    const bool right = none ? f.rankA < f.rankAb : f.rankA == f.rankAb && unique == f.free.empty();
    if (!right) Fault(at_, "not what the ranks say");
  } else if (!unique || !a_->Square() || DetA() == 0) {
    Fault(at_, "not the answer to A and b");
  }
  // The state decides which lines may follow: values for each unknown, the lines of a family, or
  // nothing.
  answer_ = none ? Answer::kDone : unique ? Answer::kUnique : Answer::kFamily;
  answerNext_ = 1;
  return true;
}

// "x2 = 8/5 ~ 1,6" for every unknown of one solution; the steps' "x1 = 2 -
// 2*x2" for each basic unknown of a family.
bool Replay::ReadAnswerUnknown(std::string_view line) {
  if (answer_ != Answer::kUnique && answer_ != Answer::kFamily) return false;
  bool canonical = true;
  std::optional<std::string_view> decimal;
  const std::optional<Solved> s = ReadSolved(line, canonical, decimal);
  if (!s) return false;
  BeforeKnownLine(false);
  // Counts lines and not unknowns: in a family, line k must be the k-th solution line of the
  // steps, whichever unknown it solves for.
  const int k = answerNext_++;
  if (!canonical) Fault(at_, "a number not written as the listing writes numbers");
  if (answer_ == Answer::kUnique) {
    // What the steps found: for a column of A|B, its solution lines.
    std::map<int, Rational> found = xFound_;
    // For a column of A|B its own solution lines replace what the steps may have noted under the
    // same numbers.
    if (equation_ && InSystem())
      for (const Solved& x : Solutions()) found[x.unknown] = x.constant;
    const auto it = found.find(s->unknown);
    // With one solution each unknown has its line, in order from x1, and no other unknown on the
    // right.
    if (s->unknown != k || !s->terms.empty())
      Fault(at_, "not the value of x" + std::to_string(k));
    else if (it == found.end() || it->second != s->constant)
      Fault(at_, "x" + std::to_string(k) + " is not what the steps found");
    if (s->terms.empty()) CheckDecimal(decimal, s->constant);
    return true;
  }
  if (decimal) Fault(at_, "a decimal after a solution that is not one value");
  const std::vector<Solved>& solutions = InSystem() ? Solutions() : solutions_;
  if (k > static_cast<int>(solutions.size()) || !(solutions[k - 1] == *s))
    Fault(at_, "not the steps' solution line " + std::to_string(k));
  return true;
}

// "x2, x4 — свободные неизвестные, любые числа"
bool Replay::ReadAnswerFree(std::string_view line) {
  if (answer_ != Answer::kFamily || line.find(" — свободн") == std::string_view::npos) return false;
  BeforeKnownLine(false);
  if (!InSystem()) return true;
  const SystemFacts& f = Facts();
  // The free unknowns come after the last basic one, and once.
  if (answerNext_ != static_cast<int>(Solutions().size()) + 1 || freeNamed_)
    Fault(at_, "the free unknowns named before every basic one or twice");
  Differs(line, NamesOf(f.free) + (f.free.size() == 1 ? " — свободная неизвестная, любое число"
                                                      : " — свободные неизвестные, любые числа"));
  freeNamed_ = true;
  return true;
}

// The answer of one system, complete: every unknown of one solution, or
// each basic unknown of a family and then the free ones.
void Replay::EndAnswerPart() {
  if (answer_ == Answer::kUnique) {
    // A|b has one column more than unknowns; A of Cramer's rule has as many columns as unknowns,
    // and so has A of an equation.
    const int unknowns = system_ ? a_->Columns() - 1 : a_->Columns();
    if (answerNext_ <= unknowns) Fault(answerLine_, "the answer ends before x" + std::to_string(answerNext_));
  }
  if (answer_ == Answer::kFamily && InSystem() &&
      (answerNext_ <= static_cast<int>(Solutions().size()) || (!Facts().free.empty() && !freeNamed_)))
    Fault(answerLine_, "the answer names not every unknown");
  if (answer_ == Answer::kColumnHead) Fault(answerLine_, "a column with no answer");
  // X itself, and as many lines on its free entries as the first of them showed to be needed.
  if (answer_ == Answer::kEquationFamily &&
      (!equationXAnswered_ || equationFreeAnswered_ == 0 || equationFreeAnswered_ < equationFreeLines_))
    Fault(answerLine_, "the answer names not X and its free entries");
  if (answer_ == Answer::kNoEquation)
    for (int c = inconsistentNamed_ + 1; c <= static_cast<int>(columns_.size()); ++c)
      if (columns_[static_cast<std::size_t>(c - 1)].facts.rankA <
          columns_[static_cast<std::size_t>(c - 1)].facts.rankAb)
        Fault(answerLine_, "column " + std::to_string(c) + " of B has no solution and is not named");
  if (answer_ == Answer::kFamily && Homogeneous() && !Facts().free.empty() &&
      !said_.count("the general solution in the answer"))
    Fault(answerLine_, "the answer names not the fundamental system and the general solution");
}

// "Столбец 2:" in an answer by columns: that column's answer follows.
bool Replay::ReadAnswerColumn(std::string_view line) {
  constexpr std::string_view kStart = "Столбец ";
  if (answer_ == Answer::kNone || !StartsWith(line, kStart) || !EndsWith(line, ":")) return false;
  const std::string_view number = line.substr(kStart.size(), line.size() - kStart.size() - 1);
  if (!AllDigits(number) || number.size() > 1) return false;
  BeforeKnownLine(false);
  // The answer of the column before is closed while answerColumn_ still names it, since Facts and
  // Solutions go by that number. Right after "Ответ: по столбцам B" there is none to close.
  if (answer_ != Answer::kColumns) EndAnswerPart();
  if (number[0] - '0' != answerColumn_ + 1 || answer_ == Answer::kNone || !equation_)
    Fault(at_, "a column of B out of turn, or an answer not by columns");
  answerColumn_ = number[0] - '0';
  answer_ = Answer::kColumnHead;
  // Counting starts again, as each column has its own unknowns and its own free ones.
  answerNext_ = 1;
  freeNamed_ = false;
  return true;
}

void Replay::Finish() {
  const int end = static_cast<int>(lines_.size());
  // Reached when the listing ends inside its check; otherwise "Ответ:" has closed it.
  if (section_ == Section::kCheck) EndCheck();
  if (entries_ && !entries_->Done()) Fault(entries_->line, "not every entry is written");
  if (a_ && answerLine_ == 0) Fault(end, "no answer block");
  // A check is due wherever something was found that can be put back: an inverse, an X, values of
  // unknowns, or a system with a solution. A determinant or a rank alone needs none.
  if (a_ && checkLine_ == 0 &&
      (named_.count("A^-1") || named_.count("X") || equationXSaid_ || !xFound_.empty() ||
       (system_ && Facts().rankA == Facts().rankAb)))
    Fault(end, "no check of what the steps found");
  // Closes the answer, or its last column, which no further "Столбец" line does.
  EndAnswerPart();
  if (Homogeneous() && !homogeneousSaid_) Fault(1, "a homogeneous system not said to be one");
  if (equation_)
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      const Matrix& ab = columns_[c].ab;
      bool zero = true;
      for (int r = 1; r <= ab.Rows(); ++r)
        if (ab(r, ab.Columns()) != 0) zero = false;
      if (zero && !homogeneousColumns_.count(static_cast<int>(c) + 1))
        Fault(end, "column " + std::to_string(c + 1) + " of B is 0 and not said homogeneous");
    }
  if (Homogeneous() && Facts().rankA == Facts().rankAb && !Facts().free.empty() &&
      !said_.count("the general solution"))
    Fault(end, "a homogeneous family with no fundamental system and general solution");
  if (equation_) {
    const Matrix* b = MatrixNamed("B");
    if (b && static_cast<int>(columns_.size()) != b->Columns()) Fault(end, "not every column of B read");
    if (b && answer_ != Answer::kNone && answerLine_ && named_.count("Ответ: X") == 0 && !named_.count("X") &&
        answerColumn_ != b->Columns() && answer_ != Answer::kNoEquation && answer_ != Answer::kEquationFamily)
      Fault(answerLine_, "the answer does not go through every column of B");
  }
  // Only now are the solution lines complete, so they are put into the equations at the very end.
  CheckSolutions();
}

// ---------------------------------------------------------------------------
// The eigenvalues' listing, read by a replay of its own: A - λE against A,
// det(A - λE) line by line in the replay's own polynomials (every line of
// every computation worth the determinant of its matrix, every minor and
// cofactor computed again) and at its end the characteristic polynomial of
// Faddeev–LeVerrier, each Horner table, the discriminants, each root with
// its multiplicity, each system (A - λE)|0 replayed as the replay above
// replays A|b, each vector and its check A*F = λ*F (in numbers p + q*√d
// too), both multiplicities and the answer.

// A polynomial in λ: its coefficients from λ^0 up, none zero at the end.
using Poly = std::vector<Rational>;

// Zeros at the high end are taken off, so zero is the empty vector and equal polynomials are equal
// vectors. The functions here give back trimmed results, and `empty()` is used throughout as the
// test for 0.
Poly Trimmed(Poly p) {
  while (!p.empty() && p.back() == 0) p.pop_back();
  return p;
}

// sign = -1 subtracts. The sum can be shorter than both, when the highest powers cancel, hence the
// trimming at the end.
Poly Plus(const Poly& a, const Poly& b, int sign = 1) {
  Poly s(std::max(a.size(), b.size()));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = (i < a.size() ? a[i] : Rational(0)) + sign * (i < b.size() ? b[i] : Rational(0));
  return Trimmed(std::move(s));
}

Poly Times(const Poly& a, const Poly& b) {
  // Without this the size for an empty factor would be computed from 0 - 1.
  if (a.empty() || b.empty()) return {};
  Poly p(a.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) p[i + j] += a[i] * b[j];
  return Trimmed(std::move(p));
}

Poly Scaled(Poly p, const Rational& f) {
  for (Rational& c : p) c *= f;
  return Trimmed(std::move(p));
}

// The zero polynomial has degree -1, which keeps loops from the degree down to 0 from running at
// all.
int DegreeOf(const Poly& p) { return static_cast<int>(p.size()) - 1; }
Rational LeadingOf(const Poly& p) { return p.empty() ? Rational(0) : p.back(); }

// Horner's rule from the highest coefficient down: λ^2 - 3*λ + 2 at 1 goes 1, -2, 0.
Rational ValueAt(const Poly& p, const Rational& x) {
  Rational v = 0;
  for (auto it = p.rbegin(); it != p.rend(); ++it) v = v * x + *it;
  return v;
}

// a = quotient*b + remainder, b not 0.
std::pair<Poly, Poly> DividedBy(Poly a, const Poly& b) {
  // Long division from the top. For λ^2 - 3*λ + 2 by λ - 1 the first factor is 1 at shift 1, which
  // leaves -2*λ + 2; the second is -2 at shift 0, which leaves 0. The quotient is λ - 2. With b of
  // higher degree the quotient is 0 and a is the remainder.
  if (a.size() < b.size()) return {{}, Trimmed(std::move(a))};
  Poly q(a.size() - b.size() + 1);
  for (std::size_t k = a.size(); k >= b.size(); --k) {
    const std::size_t top = k - 1, shift = top - (b.size() - 1);
    // Copied before the subtraction, whose last round sets a[top] itself to 0.
    const Rational f = a[top] / b.back();
    q[shift] = f;
    for (std::size_t j = 0; j < b.size(); ++j) a[shift + j] -= f * b[j];
  }
  return {Trimmed(std::move(q)), Trimmed(std::move(a))};
}

int TermsOf(const Poly& p) {
  return static_cast<int>(std::count_if(p.begin(), p.end(), [](const Rational& c) { return c != 0; }));
}

// As a listing writes a polynomial: descending powers, "1/2*λ^2", "λ - 3",
// "-λ + 2"; an entry of A - λE, a constant less a multiple of λ, constant
// first, "2 - λ".
std::string PolyText(const Poly& p, bool entry = false) {
  if (p.empty()) return "0";
  const auto monomial = [](const Rational& magnitude, int k) {
    std::string text = magnitude == 1 ? "" : Text(magnitude) + "*";
    return text + "λ" + (k > 1 ? "^" + std::to_string(k) : "");
  };
  // Only for a non-zero constant less a multiple of λ: {2, -1} is "2 - λ" as an entry and "-λ + 2"
  // otherwise. Without a constant both forms give "-λ".
  if (entry && p.size() == 2 && p[1] < 0 && p[0] != 0) return Text(p[0]) + " - " + monomial(-p[1], 1);
  std::string text;
  for (int k = DegreeOf(p); k >= 0; --k) {
    const Rational& c = p[static_cast<std::size_t>(k)];
    if (c == 0) continue;
    // The first term written has its "-" attached, and later ones have " - " or " + " with the
    // magnitude behind.
    text += text.empty() ? (c < 0 ? "-" : "") : (c < 0 ? " - " : " + ");
    text += k == 0 ? Text(abs(c)) : monomial(abs(c), k);
  }
  return text;
}

std::string PolyFactorText(const Poly& p, bool entry = false) {
  // A single term with a fraction is bracketed as a factor, "(1/2*λ^2)", and "2*λ" is not. Several
  // terms or a leading minus always need brackets.
  const bool fraction = TermsOf(p) == 1 && denominator(LeadingOf(p)) != 1;
  return TermsOf(p) > 1 || LeadingOf(p) < 0 || fraction ? "(" + PolyText(p, entry) + ")" : PolyText(p, entry);
}

std::string PolySummandText(const Poly& p) {
  // Like the factor's rule but without brackets for a fraction, as in sums of numbers.
  return TermsOf(p) > 1 || LeadingOf(p) < 0 ? "(" + PolyText(p) + ")" : PolyText(p);
}

// A polynomial written exactly as PolyText writes it, as a value or as an
// entry; nothing otherwise.
std::optional<Poly> ReadPoly(std::string_view s) {
  // Reads generously and decides at the end: the polynomial is written out again, and only the
  // exact text is accepted. Wrong order, double powers or a coefficient 1 need no tests of their
  // own that way.
  Poly p;
  std::size_t i = 0;
  int sign = 1;
  if (StartsWith(s, "-")) {
    sign = -1;
    i = 1;
  }
  for (;;) {
    std::size_t next = std::string_view::npos;
    // find gives npos, the largest value, where a separator is absent, so min picks the nearer one
    // or stays at npos.
    for (std::string_view sep : {" + ", " - "}) next = std::min(next, s.find(sep, i));
    const std::string_view term =
        s.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i);
    const std::size_t letter = term.find("λ");
    Rational c = 1;
    int power = 0;
    if (letter == std::string_view::npos) {
      const std::optional<Number> n = ReadNumber(term);
      if (!n) return std::nullopt;
      c = n->value;
    } else {
      std::string_view coefficient = term.substr(0, letter);
      if (!coefficient.empty()) {
        if (!EndsWith(coefficient, "*")) return std::nullopt;
        const std::optional<Number> n = ReadNumber(coefficient.substr(0, coefficient.size() - 1));
        if (!n) return std::nullopt;
        c = n->value;
      }
      // λ takes two bytes in UTF-8, so its length is taken from the text and not assumed to be
      // one.
      const std::string_view rest = term.substr(letter + std::string_view("λ").size());
      power = 1;
      if (!rest.empty()) {
        // At most two digits for the power, which keeps the resize below small.
        if (rest[0] != '^' || !AllDigits(rest.substr(1)) || rest.size() > 3) return std::nullopt;
        power = static_cast<int>(Integer(rest.substr(1)));
      }
    }
    if (p.size() <= static_cast<std::size_t>(power)) p.resize(static_cast<std::size_t>(power) + 1);
    p[static_cast<std::size_t>(power)] += sign * c;
    if (next == std::string_view::npos) break;
    sign = s[next + 1] == '-' ? -1 : 1;
    i = next + 3;
  }
  p = Trimmed(std::move(p));
  if (PolyText(p) != s && PolyText(p, true) != s) return std::nullopt;
  return p;
}

std::optional<Poly> ReadPolyFactor(std::string_view s) {
  const bool bracketed = s.size() > 2 && s.front() == '(' && s.back() == ')';
  std::optional<Poly> p = ReadPoly(bracketed ? s.substr(1, s.size() - 2) : s);
  // Written out again both as a polynomial and as an entry of A - λE, because "(2 - λ)" and "(-λ +
  // 2)" both occur as factors.
  if (!p || (PolyFactorText(*p) != s && PolyFactorText(*p, true) != s)) return std::nullopt;
  return p;
}

// The parts of a sum at " + " and " - " outside brackets, with their signs.
std::vector<std::pair<int, std::string_view>> SumParts(std::string_view s) {
  std::vector<std::pair<int, std::string_view>> parts;
  // depth keeps the signs inside brackets out of it: "(λ - 3)*(λ - 2) - 2*4" has two parts, the
  // second with -1. A "-" at the very beginning has no space before it and stays in the first
  // part.
  int depth = 0, sign = 1;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')') --depth;
    if (depth == 0 && i + 2 < s.size() && s[i] == ' ' && (s[i + 1] == '+' || s[i + 1] == '-') &&
        s[i + 2] == ' ') {
      parts.emplace_back(sign, s.substr(begin, i - begin));
      sign = s[i + 1] == '-' ? -1 : 1;
      begin = i + 3;
      i += 2;
    }
  }
  parts.emplace_back(sign, s.substr(begin));
  return parts;
}

// The factors of a product at "*" outside brackets.
std::vector<std::string_view> ProductParts(std::string_view s) {
  std::vector<std::string_view> parts;
  // Splits "(λ - 3)*A21(M12)" into two factors. The brackets of a name are passed over in the same
  // way as those of a polynomial.
  int depth = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')') --depth;
    if (depth == 0 && s[i] == '*') {
      parts.push_back(s.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  parts.push_back(s.substr(begin));
  return parts;
}

using PolyMatrix = std::vector<std::vector<Poly>>;

// m must be square, as the number of rows is used for the columns too.
PolyMatrix WithoutLine(const PolyMatrix& m, int i, int j) {
  PolyMatrix out;
  for (int r = 1; r <= static_cast<int>(m.size()); ++r) {
    if (r == i) continue;
    out.emplace_back();
    for (int c = 1; c <= static_cast<int>(m.size()); ++c)
      if (c != j) out.back().push_back(m[r - 1][c - 1]);
  }
  return out;
}

// By the expansion along the first row, each minor once per call: up to
// 6 × 6 that is few enough.
Poly DeterminantOf(const PolyMatrix& m) {
  const int n = static_cast<int>(m.size());
  // The empty matrix has the determinant 1, so the cofactor of a matrix of one row comes out as 1.
  if (n == 0) return {Rational(1)};
  if (n == 1) return m[0][0];
  Poly d;
  for (int j = 1; j <= n; ++j) {
    // Zero entries are passed over, which saves most of the work in matrices with many zeros. The
    // sign starts with + at column 1 and alternates.
    if (m[0][j - 1].empty()) continue;
    d = Plus(d, Times(m[0][j - 1], DeterminantOf(WithoutLine(m, 1, j))), j % 2 ? 1 : -1);
  }
  return d;
}

// A number p + q*√d of the replay's own; d = 0 for a rational one.
struct Surd {
  // d is square-free and 0 exactly when q is 0. Only with that do equal numbers have equal
  // members, and the comparison by members is the right one.
  Rational p, q;
  cpp_int d;
  bool operator==(const Surd&) const = default;
};

Surd Normal(Surd x) {
  if (x.q == 0) x.d = 0;
  return x;
}
// Both must belong to the same √d or one of them be rational, whose d is 0; the sum takes over the
// d that is not 0. Numbers with two different roots have no place in this form.
Surd operator+(const Surd& a, const Surd& b) { return Normal({a.p + b.p, a.q + b.q, a.d != 0 ? a.d : b.d}); }
// (p + q√d)(r + s√d) = pr + qsd + (ps + qr)√d. (1 + √5)(1 - √5) gives 1 - 5 = -4 and a q of 0, so
// Normal makes it a rational number.
Surd operator*(const Surd& a, const Surd& b) {
  const cpp_int d = a.d != 0 ? a.d : b.d;
  return Normal({a.p * b.p + a.q * b.q * Rational(d), a.p * b.q + a.q * b.p, d});
}
Surd OfRational(const Rational& r) { return {r, 0, 0}; }

// "√5", "2*√2", "1/2*√3*i", "i".
std::string RootTerm(const Rational& q, const cpp_int& d) {
  // Writes the magnitude only; the sign is up to the caller, who may need "±" there. A d of -1 is
  // plain "i", and other negative ones are written with the root of |d| and "*i" after it.
  std::string text = abs(q) == 1 ? "" : Text(abs(q)) + "*";
  if (d == -1) return text + "i";
  text += "√" + Text(Rational(abs(d)));
  return d < 0 ? text + "*i" : text;
}

std::string SurdText(const Surd& x) {
  if (x.q == 0) return Text(x.p);
  if (x.p == 0) return (x.q < 0 ? "-" : "") + RootTerm(x.q, x.d);
  return Text(x.p) + (x.q < 0 ? " - " : " + ") + RootTerm(x.q, x.d);
}

std::string SurdFactorText(const Surd& x) {
  // As a factor a number of two parts, a negative one or a fraction gets brackets. For a single
  // part, `single` is the one whose denominator counts.
  const bool compound = x.p != 0 && x.q != 0;
  const bool minus = x.p != 0 ? x.p < 0 : x.q < 0;
  const Rational& single = x.q == 0 ? x.p : x.q;
  return compound || minus || (!compound && denominator(single) != 1) ? "(" + SurdText(x) + ")" : SurdText(x);
}

// n = s^2*d, d square-free, its sign with d, by trial division.
std::pair<cpp_int, cpp_int> SquareSplit(const cpp_int& n) {
  // 12 gives s = 2 and d = 3, and -8 gives 2 and -2. What is left in rest when k*k exceeds it is 1
  // or a prime, and goes to d. For 0 the loop does not run and the result is 1 and 0.
  cpp_int s = 1, d = n < 0 ? -1 : 1, rest = abs(n);
  for (cpp_int k = 2; k * k <= rest; ++k) {
    while (rest % (k * k) == 0) {
      rest /= k * k;
      s *= k;
    }
    if (rest % k == 0) {
      rest /= k;
      d *= k;
    }
  }
  return {s, d * rest};
}

// The "+" root of a monic quadratic without rational roots.
Surd PlusRoot(const Poly& q) {
  // Uses √(n/m) = √(n*m)/m, so that an integer is split and not a fraction. For λ^2 - λ - 1 the
  // discriminant is 5, split into 1 and 5, and the root is 1/2 + 1/2*√5. q must have exactly
  // degree 2 with leading coefficient 1.
  const Rational disc = q[1] * q[1] - 4 * q[0];
  const auto [s, d] = SquareSplit(numerator(disc) * denominator(disc));
  return {-q[1] / 2, Rational(s, 2 * denominator(disc)), d};
}

// A root of a pair as the listing writes it: "(1 ± √5)/2", "1 - √2*i",
// "±√3", for `which` -1 (both), 0 ("+"), 1 ("-").
std::string PairText(const Surd& x, int which) {
  // Both parts are brought over one denominator: 1/2 and 1/2*√5 have c = 2 and become "(1 ±
  // √5)/2". Without a rational part no brackets are needed, "±√3/2". The sign comes from `which`
  // alone, since RootTerm writes magnitudes.
  const cpp_int c = boost::multiprecision::lcm(denominator(x.p), denominator(x.q));
  const Rational a = x.p * Rational(c), b = x.q * Rational(c);
  const std::string sign = which < 0 ? "±" : which == 0 ? "+" : "-";
  const std::string text =
      a == 0 ? (sign == "+" ? "" : sign) + RootTerm(b, x.d) : Text(a) + " " + sign + " " + RootTerm(b, x.d);
  if (c == 1) return text;
  return (a == 0 ? text : "(" + text + ")") + "/" + Text(Rational(c));
}

// "M21" of A - λE, "M44(M21)" of M21: the matrix it is taken from, and
// the place.
struct Place {
  std::string parent;
  int i, j;
};
std::optional<Place> PlaceOf(std::string_view name, char letter) {
  if (name.size() < 3 || name[0] != letter || !AllDigits(name.substr(1, 2)) || name[1] == '0' ||
      name[2] == '0')
    return std::nullopt;
  // Without brackets the place is one of A - λE itself. With them the parent is the text between
  // the first "(" and the last ")"; whether such a matrix exists is seen when it is looked up.
  Place p{"A - λE", name[1] - '0', name[2] - '0'};
  const std::string_view rest = name.substr(3);
  if (rest.empty()) return p;
  if (rest.size() < 3 || rest.front() != '(' || rest.back() != ')') return std::nullopt;
  p.parent = std::string(rest.substr(1, rest.size() - 2));
  return p;
}

// Every line of a listing of λ read in turn: what each line must be is
// known from the lines before it, so that a line out of its place is a
// fault there.
class EigenReplay {
 public:
  // The lines are held by reference, as in Replay. Here at_ counts from 0, and LineNumber() gives
  // the number for a fault.
  explicit EigenReplay(const std::vector<std::string>& lines) : lines_(lines) {}
  ReplayReport Run();

 private:
  struct Root {
    enum class Kind { kRational, kPair, kApproximate } kind;
    Rational value;  // kRational
    // For a rational root λ - value, for a pair its quadratic. Its power in the characteristic
    // polynomial is compared with the multiplicity later.
    Poly factor;     // the factor it is a root of: λ - value, the quadratic, the approximated one
    int multiplicity;
  };
  struct Space {
    std::string name;  // "λ1"
    // Exactly the text that was written after the vectors; the answer has to repeat it, and
    // `family` as well, word for word.
    std::string multiplicities;
    std::string family;  // empty: no vectors
  };

  bool More() const { return at_ < lines_.size(); }
  std::string_view Line() const { return lines_[at_]; }
  int LineNumber() const { return static_cast<int>(at_) + 1; }
  void Fault(std::string what) { report_.faults.push_back({LineNumber(), std::move(what)}); }
  void Fault(int line, std::string what) { report_.faults.push_back({line, std::move(what)}); }
  // The next line must be `text`; it is read either way.
  void Expect(const std::string& text, const char* kind) {
    if (!More()) {
      Fault("the listing ends before \"" + text + "\"");
      return;
    }
    if (Line() != text)
      Fault("written \"" + std::string(Line()) + "\", expected \"" + text + "\"");
    else
      ++report_.checked[kind];
    ++at_;
  }
  // Unlike an unknown line in Replay this is a fault too, because here it is known at each point
  // what has to come.
  void Unknown() {
    ++report_.skipped;
    Fault("a line out of its place: \"" + std::string(Line()) + "\"");
    ++at_;
  }

  std::optional<PolyMatrix> PolyRows(int rows, int columns);
  void ReadDeterminant();
  bool ReadMinorHeader();
  bool ReadExpansionLine();
  bool ReadZeroEntries();
  bool ReadCofactorLine();
  bool ReadComputation();
  struct SumTerm {
    int sign;
    Poly value;
    int factors;
    bool symbolic;
    // Kept with the term instead of being reported at once, since a cofactor that goes with a zero
    // entry need not be written.
    bool unwritten = false;   // a cofactor in it not written before
    std::vector<Poly> parts;  // the factors' values
  };
  std::optional<std::vector<SumTerm>> TermsOfSum(std::string_view text, const std::string& matrix);
  static bool IsPermutationExpansion(const std::vector<SumTerm>& terms, const PolyMatrix& m);
  const PolyMatrix* PolyNamed(const std::string& name);
  const PolyMatrix* MatrixOf(const std::optional<Place>& p);
  Poly CofactorOf(const std::string& name);
  void ReadRoots();
  void ReadEigenvalues();
  void ReadRationalVectors(const std::string& name, const Rational& r, int multiplicity);
  void ReadSurdVectors(const std::string& name, const Surd& lambda, const Poly& q, int multiplicity);
  void ReadCheck(const std::string& name, const std::string& fk, const std::vector<Surd>& f,
                 const Surd& lambda);
  std::string FamilyText(const std::string& name, int first, int count) const;
  void EndSpace(const std::string& valued, int multiplicity, int first, int count);
  void ReadAnswer();
  int KernelOf(const Poly& g) const;

  const std::vector<std::string>& lines_;
  std::size_t at_ = 0;
  ReplayReport report_;
  Matrix a_;
  int n_ = 0;
  Poly characteristic_;
  std::map<std::string, PolyMatrix> named_;
  std::vector<Root> roots_;
  std::vector<Space> spaces_;
  // The vectors are numbered through the whole listing: if λ1 has F1 and F2, those of λ2 start at
  // F3.
  int vectors_ = 0;  // F1, F2, ... so far
  std::vector<std::string> lacking_, complex_;
  bool real_ = true;
  int geometric_ = 0;  // the vectors of the real eigenvalues, all together
  // The expansions said, by matrix: along which line, and whether its zero
  // entries were named; the computations and cofactors written.
  struct Expansion {
    bool column;
    int k;
    // True from the beginning when the line has no zeros, as there is then nothing to name.
    bool zerosNamed;
  };
  std::map<std::string, Expansion> expansions_;
  std::set<std::string> computed_, cofactors_;
};

// Moves at_ past the rows it reads. If a row does not fit, it stops there with an empty result,
// and at_ stands on that row.
std::optional<PolyMatrix> EigenReplay::PolyRows(int rows, int columns) {
  PolyMatrix m;
  for (int r = 0; r < rows; ++r, ++at_) {
    if (!More()) return std::nullopt;
    // Entries two spaces or more apart; an entry has single spaces only.
    std::vector<std::string_view> entries;
    const std::string_view line = Line();
    std::size_t i = 0;
    // The same rule as for X with free entries: single spaces belong to an entry such as "2 - λ",
    // wider gaps part the entries.
    while (i < line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      const std::size_t begin = i;
      while (i < line.size() && !(line[i] == ' ' && (i + 1 == line.size() || line[i + 1] == ' '))) ++i;
      if (i > begin) entries.push_back(line.substr(begin, i - begin));
    }
    if (static_cast<int>(entries.size()) != columns) return std::nullopt;
    m.emplace_back();
    for (std::string_view e : entries) {
      // An entry of A - λE is written as an entry, "2 - λ", not "-λ + 2".
      std::optional<Poly> p = ReadPoly(e);
      if (!p || PolyText(*p, true) != e) return std::nullopt;
      m.back().push_back(std::move(*p));
    }
  }
  // Laid out as a matrix: each column right-aligned, two spaces apart.
  const auto width = [](const std::string& text) {
    // λ is one character but two bytes, and alignment goes by what is seen.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  std::vector<std::size_t> widths(static_cast<std::size_t>(columns), 0);
  for (const auto& row : m)
    for (std::size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], width(PolyText(row[c], true)));
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const std::string entry = PolyText(m[static_cast<std::size_t>(r)][c], true);
      line += (c ? "  " : "") + std::string(widths[c] - width(entry), ' ') + entry;
    }
    // at_ is already behind the last row, so the rows are counted back from it.
    const std::size_t index = at_ - static_cast<std::size_t>(rows - r);
    if (lines_[index] != line)
      Fault(static_cast<int>(index) + 1, "not laid out as a matrix: \"" + line + "\"");
  }
  return m;
}

ReplayReport EigenReplay::Run() {
  Expect("A =", "A");
  std::vector<Row> rows;
  while (More()) {
    const std::optional<MatrixLine> row = ReadMatrixLine(Line());
    if (!row || row->bar != 0 || (!rows.empty() && row->values.size() != rows[0].size())) break;
    rows.push_back(row->values);
    ++at_;
  }
  a_.rows = rows;
  n_ = a_.Rows();
  // Everything after this needs a square matrix, so the replay ends here with this one fault.
  if (n_ == 0 || !a_.Square()) {
    Fault("no square A");
    return std::move(report_);
  }
  // The factor (-1)^n turns the characteristic polynomial det(λE - A) into det(A - λE), the form
  // in which the listing computes it.
  const std::vector<Rational> c = FaddeevLeVerrier(a_.rows);
  characteristic_ = Scaled(c, n_ % 2 ? Rational(-1) : Rational(1));

  Expect("A - λE =", "A - λE");
  PolyMatrix expected(static_cast<std::size_t>(n_));
  for (int i = 1; i <= n_; ++i)
    for (int j = 1; j <= n_; ++j)
      expected[i - 1].push_back(Trimmed(i == j ? Poly{a_(i, j), -1} : Poly{a_(i, j)}));
  const int first = LineNumber();
  const std::optional<PolyMatrix> written = PolyRows(n_, n_);
  if (!written || *written != expected)
    Fault(first, "A - λE is not A with λ taken from its diagonal");
  else
    ++report_.checked["A - λE"];
  // The right matrix and not the written one, so that an error in it is reported once and the
  // determinant is judged by A.
  named_["A - λE"] = expected;
  // The order is fixed: the roots need the characteristic polynomial, the vectors need the roots,
  // and the answer repeats what was noted for each eigenvalue. Lines left over after the answer
  // are reported one by one.
  ReadDeterminant();
  ReadRoots();
  ReadEigenvalues();
  ReadAnswer();
  while (More()) Unknown();
  return std::move(report_);
}

const PolyMatrix* EigenReplay::PolyNamed(const std::string& name) {
  // The determinant and its matrix share one entry, under the matrix's name; minors have the same
  // name for both.
  const auto it = named_.find(name == "det(A - λE)" ? "A - λE" : name);
  return it == named_.end() ? nullptr : &it->second;
}

// The matrix a place "A21(M12)", "M21" is in, where it is in one.
const PolyMatrix* EigenReplay::MatrixOf(const std::optional<Place>& p) {
  const PolyMatrix* m = p ? PolyNamed(p->parent) : nullptr;
  // Null also for a place outside the matrix, so that a caller may index with i and j whenever it
  // gets a matrix.
  return m && p->i <= static_cast<int>(m->size()) && p->j <= static_cast<int>(m->size()) ? m : nullptr;
}

Poly EigenReplay::CofactorOf(const std::string& name) {
  const std::optional<Place> p = PlaceOf(name, 'A');
  const PolyMatrix* m = MatrixOf(p);
  if (!m) {
    Fault("no matrix for " + name);
    return {};
  }
  // Computed from the parent matrix, whether or not the listing has written the cofactor already.
  return Scaled(DeterminantOf(WithoutLine(*m, p->i, p->j)), (p->i + p->j) % 2 ? Rational(-1) : Rational(1));
}

void EigenReplay::ReadDeterminant() {
  bool valued = false;
  while (More() && Line() != "Характеристическое уравнение:") {
    // Each of these readers either takes its lines and returns true or returns false with at_
    // unmoved, so they can be tried one after the other.
    if (ReadMinorHeader() || ReadExpansionLine() || ReadZeroEntries() || ReadCofactorLine()) continue;
    if (StartsWith(Line(), "det(A - λE) = ")) valued = true;
    if (!ReadComputation()) Unknown();
  }
  if (!valued) Fault("no det(A - λE) computed");
}

// "M21 =" and its rows: A - λE (or the minor named) without row 2 and
// column 1.
bool EigenReplay::ReadMinorHeader() {
  const std::string_view line = Line();
  if (!EndsWith(line, " =")) return false;
  const std::string name(line.substr(0, line.size() - 2));
  const std::optional<Place> p = PlaceOf(name, 'M');
  const PolyMatrix* parent = p ? PolyNamed(p->parent) : nullptr;
  if (!parent) return false;
  const int size = static_cast<int>(parent->size());
  if (p->i > size || p->j > size) return false;
  const auto e = expansions_.find(p->parent);
  // A minor may be written when its parent's line has been chosen, the zeros on it named, and its
  // own entry is on that line and not zero.
  if (e == expansions_.end() || !e->second.zerosNamed || (e->second.column ? p->j : p->i) != e->second.k ||
      (*parent)[p->i - 1][p->j - 1].empty())
    Fault(name + " is no minor of a non-zero entry on the line " + p->parent + " is expanded along");
  ++at_;
  const int first = LineNumber();
  const PolyMatrix expected = WithoutLine(*parent, p->i, p->j);
  const std::optional<PolyMatrix> written = PolyRows(size - 1, size - 1);
  if (!written || *written != expected)
    Fault(first, name + " is not " + p->parent + " without row " + std::to_string(p->i) + " and column " +
                     std::to_string(p->j));
  else
    ++report_.checked["minor"];
  // As with A - λE, the right minor is kept, and the lines below are measured by it.
  named_[name] = expected;
  return true;
}

// "Разложение M21 по строке 4: в ней больше всего нулей (3)."
bool EigenReplay::ReadExpansionLine() {
  constexpr std::string_view head = "Разложение ";
  const std::string_view line = Line();
  if (!StartsWith(line, head)) return false;
  const std::size_t by = line.find(" по ");
  if (by == std::string_view::npos) return false;
  const std::string name(line.substr(head.size(), by - head.size()));
  const PolyMatrix* m = PolyNamed(name);
  const std::string_view rest = line.substr(by + std::string_view(" по ").size());
  const bool column = StartsWith(rest, "столбцу ");
  if (!m || !(column || StartsWith(rest, "строке "))) return false;
  const std::string_view after =
      rest.substr(column ? std::string_view("столбцу ").size() : std::string_view("строке ").size());
  const std::size_t colon = after.find(':');
  if (colon == std::string_view::npos || !AllDigits(after.substr(0, colon))) return false;
  const int k = static_cast<int>(Integer(after.substr(0, colon)));
  const int size = static_cast<int>(m->size());
  // Counts the zero entries of column or row t; an empty polynomial is a zero, and each comparison
  // adds 0 or 1.
  const auto zeros = [&](bool col, int t) {
    int z = 0;
    for (int s = 1; s <= size; ++s) z += (col ? (*m)[s - 1][t - 1] : (*m)[t - 1][s - 1]).empty();
    return z;
  };
  int most = 0;
  // The largest number of zeros on any row or column. A heading is accepted for each line that
  // reaches it.
  for (int t = 1; t <= size; ++t) most = std::max({most, zeros(false, t), zeros(true, t)});
  const std::string matrix = name == "det(A - λE)" ? "A - λE" : name;
  if (expansions_.count(matrix)) Fault("the expansion of " + name + " said a second time");
  // Entered before the number is tested, so that later lines find the expansion and do not report
  // it as absent on top.
  expansions_[matrix] = {column, k, k >= 1 && k <= size && zeros(column, k) == 0};
  if (k < 1 || k > size) {
    Fault("no line " + std::to_string(k) + " in " + name);
  } else {
    const int z = zeros(column, k);
    const std::string expected =
        std::string(column ? ": в нём" : ": в ней") + " больше всего нулей (" + std::to_string(z) + ").";
    if (z != most)
      Fault("line " + std::to_string(k) + " of " + name + " has " + std::to_string(z) + " zeros, another " +
            std::to_string(most));
    // The other ending, that there are no zeros, is accepted only when no line has any and row 1
    // was chosen.
    if (after.substr(colon) != expected && !(most == 0 && k == 1 && !column && EndsWith(line, " нет.")))
      Fault("written \"" + std::string(line) + "\", the zeros are " + std::to_string(z));
  }
  ++report_.checked["expansion"];
  ++at_;
  return true;
}

// "Элементы при A23, A24, A25 равны нулю: эти слагаемые пропускаем.",
// "Элемент при A21(M55) равен нулю: это слагаемое пропускаем."
bool EigenReplay::ReadZeroEntries() {
  const std::string_view line = Line();
  const bool one = StartsWith(line, "Элемент при ");
  const std::string_view head = one ? "Элемент при " : "Элементы при ";
  const std::string_view tail =
      one ? "равен нулю: это слагаемое пропускаем." : "равны нулю: эти слагаемые пропускаем.";
  if (!StartsWith(line, head)) return false;
  // Over two lines where one would run too long: the names, then the end.
  const bool twoLines = !EndsWith(line, tail) && at_ + 1 < lines_.size() && lines_[at_ + 1] == tail;
  if (!twoLines && !EndsWith(line, " " + std::string(tail))) return false;
  const std::size_t end = twoLines ? line.size() : line.size() - tail.size() - 1;
  std::string_view list = line.substr(head.size(), end - head.size());
  std::string parent;
  int named = 0;
  for (;;) {
    const std::size_t comma = list.find(", ");
    const std::string_view name = list.substr(0, comma);
    const std::optional<Place> p = PlaceOf(name, 'A');
    const PolyMatrix* m = MatrixOf(p);
    const auto e = p ? expansions_.find(p->parent) : expansions_.end();
    // Each name must be a place on the chosen line, with a zero entry, and of the same matrix as
    // the names before it.
    if (!m || e == expansions_.end() || (!parent.empty() && p->parent != parent) ||
        (e->second.column ? p->j : p->i) != e->second.k || !(*m)[p->i - 1][p->j - 1].empty())
      Fault("the entry at " + std::string(name) + " is not a zero of the line expanded");
    if (p) parent = p->parent;
    ++named;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 2);
  }
  const PolyMatrix* m = PolyNamed(parent);
  const auto e = expansions_.find(parent);
  if (m && e != expansions_.end()) {
    int zeros = 0;
    for (int t = 1; t <= static_cast<int>(m->size()); ++t)
      zeros += (e->second.column ? (*m)[t - 1][e->second.k - 1] : (*m)[e->second.k - 1][t - 1]).empty();
    if (e->second.zerosNamed) Fault("the zero entries of " + parent + " named a second time");
    // Together with the test of each name, the number shows whether a zero was left out.
    if (zeros != named) Fault(std::to_string(zeros) + " zero entries on the line of " + parent);
    e->second.zerosNamed = true;
  }
  ++report_.checked["expansion"];
  at_ += twoLines ? 2 : 1;
  return true;
}

// "A44(M21) = (-1)^(4+4)*(λ^2 - 6*λ + 8) = λ^2 - 6*λ + 8"
bool EigenReplay::ReadCofactorLine() {
  const std::string_view line = Line();
  const std::string name(line.substr(0, line.find(" = (-1)^(")));
  const std::optional<Place> p = PlaceOf(name, 'A');
  const PolyMatrix* m = MatrixOf(p);
  // If " = (-1)^(" does not occur, the name is the whole line, and the line belongs to another
  // reader.
  if (!m || name.size() == line.size()) return false;
  const Poly minor = DeterminantOf(WithoutLine(*m, p->i, p->j));
  const Poly cofactor = Scaled(minor, (p->i + p->j) % 2 ? Rational(-1) : Rational(1));
  // The minor must have had its computation, and the cofactor is written once. It is noted here,
  // and TermsOfSum looks it up when the expansion uses it.
  if (!computed_.count("M" + name.substr(1))) Fault(name + " before its minor is computed");
  if (!cofactors_.insert(name).second) Fault(name + " written a second time");
  const std::string expected = name + " = (-1)^(" + std::to_string(p->i) + "+" + std::to_string(p->j) + ")*" +
                               PolyFactorText(minor) + " = " + PolyText(cofactor);
  if (line != expected)
    Fault("written \"" + std::string(line) + "\", expected \"" + expected + "\"");
  else
    ++report_.checked["cofactor"];
  ++at_;
  return true;
}

// A sum of products whose factors are polynomials as factors are written,
// entries "a12" of the matrix and cofactors "A12(M11)": each term's sign,
// value and number of factors, and whether it names an entry or a
// cofactor. A term that reads as one polynomial ("1/2*λ^2") is one factor.
std::optional<std::vector<EigenReplay::SumTerm>> EigenReplay::TermsOfSum(std::string_view text,
                                                                         const std::string& matrix) {
  std::vector<SumTerm> terms;
  // Tried on the whole text first: "λ^2 - 6*λ + 8" is one finished value and must not count as a
  // sum of three terms.
  if (std::optional<Poly> whole = ReadPoly(text))
    return std::vector<SumTerm>{{1, *whole, 1, false, false, {*whole}}};
  for (const auto& [sign, term] : SumParts(text)) {
    SumTerm t{sign, {Rational(1)}, 0, false, false, {}};
    if (std::optional<Poly> whole = ReadPoly(term)) {
      terms.push_back({sign, *whole, 1, false, false, {*whole}});
      continue;
    }
    for (std::string_view f : ProductParts(term)) {
      ++t.factors;
      // "a12" stands for the entry itself and "A12(M11)" for a cofactor; both are replaced by
      // their values, so a line with names can be multiplied out like any other.
      if (const std::optional<Place> entry = PlaceOf(f, 'a')) {
        const PolyMatrix* m = PolyNamed(matrix);
        if (!m || (!entry->parent.empty() && entry->parent != "A - λE")) return std::nullopt;
        if (entry->i > static_cast<int>(m->size()) || entry->j > static_cast<int>(m->size()))
          return std::nullopt;
        t.value = Times(t.value, (*m)[entry->i - 1][entry->j - 1]);
        t.parts.push_back((*m)[entry->i - 1][entry->j - 1]);
        t.symbolic = true;
      } else if (PlaceOf(f, 'A')) {
        t.parts.push_back(CofactorOf(std::string(f)));
        t.value = Times(t.value, t.parts.back());
        t.symbolic = true;
        // Noted only; whether it matters depends on the value of the whole term, which is not
        // known yet.
        t.unwritten = t.unwritten || !cofactors_.count(std::string(f));
      } else if (std::optional<Poly> p = ReadPolyFactor(f)) {
        t.value = Times(t.value, *p);
        t.parts.push_back(*p);
      } else {
        return std::nullopt;
      }
    }
    terms.push_back(std::move(t));
  }
  return terms;
}

// The terms as the formula's products of m: factor k from row k, their
// columns every permutation once, each with its sign; a line with names
// in it (an expansion) is no formula.
bool EigenReplay::IsPermutationExpansion(const std::vector<SumTerm>& terms, const PolyMatrix& m) {
  const std::size_t n = m.size();
  // A line with names is an expansion and is judged by its value alone.
  if (std::any_of(terms.begin(), terms.end(), [](const auto& t) { return t.symbolic; })) return true;
  std::vector<std::vector<int>> permutations;
  std::vector<int> p(n);
  std::iota(p.begin(), p.end(), 0);
  do permutations.push_back(p);
  while (std::next_permutation(p.begin(), p.end()));
  if (terms.size() != permutations.size()) return false;
  std::vector<bool> used(permutations.size());
  // Each term matched to a permutation not yet used, trying every way.
  const std::function<bool(std::size_t)> match = [&](std::size_t t) {
    if (t == terms.size()) return true;
    if (terms[t].parts.size() != n) return false;
    for (std::size_t k = 0; k < permutations.size(); ++k) {
      if (used[k]) continue;
      const std::vector<int>& q = permutations[k];
      int inversions = 0;
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) inversions += q[i] > q[j];
      bool fits = (inversions % 2 ? -1 : 1) == terms[t].sign;
      for (std::size_t i = 0; fits && i < n; ++i)
        fits = terms[t].parts[i] == m[i][static_cast<std::size_t>(q[i])];
      if (!fits) continue;
      used[k] = true;
      if (match(t + 1)) return true;
      used[k] = false;
    }
    return false;
  };
  return match(0);
}

// "det(A - λE) = ..." or "M11 = ..." and the lines going on under its
// "=", each worth the determinant of its matrix: products of polynomials
// followed by their values, one for one, values followed by their sum, a
// line with entries or cofactors by anything, the last line the value.
bool EigenReplay::ReadComputation() {
  const std::string_view line = Line();
  const std::size_t is = line.find(" = ");
  if (is == std::string_view::npos) return false;
  const std::string name(line.substr(0, is));
  const PolyMatrix* m = PolyNamed(name);
  if (!m) return false;
  // Entered at the first line, which is what ReadCofactorLine asks for.
  if (!computed_.insert(name).second) Fault(name + " computed a second time");
  const Poly det = DeterminantOf(*m);
  // Compares two computations made here, the expansion of the matrix and the Faddeev–LeVerrier
  // coefficients. It does not depend on the listing, except that the line shows that the
  // determinant was reached.
  if (name == "det(A - λE)" && det != characteristic_)
    Fault("det(A - λE) is not the characteristic polynomial of Faddeev–LeVerrier");
  std::string_view text = line.substr(is + 3);
  std::optional<std::vector<SumTerm>> before;
  // One round for each line. Every line must have the value of the determinant, so a slip is found
  // in the line where it happens: (1 - λ)*(4 - λ) - 2*3, then (λ^2 - 5*λ + 4) - 6, then λ^2 - 5*λ
  // - 2.
  for (bool first = true;; first = false) {
    const std::optional<std::vector<SumTerm>> terms = TermsOfSum(text, name);
    Poly value;
    if (terms)
      for (const SumTerm& t : *terms) value = Plus(value, t.value, t.sign);
    if (!terms)
      Fault("not a sum of products: \"" + std::string(text) + "\"");
    else if (value != det)
      Fault(name + " is " + PolyText(det) + ", this line gives " + PolyText(value));
    else
      ++report_.checked[first ? "computation" : "det value"];
    if (terms)
      for (const SumTerm& t : *terms)
        if (t.unwritten && !t.value.empty())
          Fault("a cofactor of a non-zero entry used before it is written");
    // A first line with one term is a value or a single product and is judged by its value.
    if (terms && first && terms->size() > 1 && !IsPermutationExpansion(*terms, *m))
      Fault("not the products of the formula: factor k from row k, every permutation once, with its sign");
    // How a line follows from the one before depends on that one: products are followed by their
    // values, values by their sum, and a line with names by the entries times the cofactors'
    // values.
    if (terms && before) {
      const bool symbolic =
          std::any_of(before->begin(), before->end(), [](const SumTerm& t) { return t.symbolic; });
      const bool products =
          std::any_of(before->begin(), before->end(), [](const SumTerm& t) { return t.factors > 1; });
      if (!symbolic && products) {
        // The values, one for each product; where they read as one
        // polynomial, that is the value too.
        bool values = terms->size() == before->size();
        for (std::size_t k = 0; values && k < terms->size(); ++k)
          values = (*terms)[k].factors == 1 && (*terms)[k].sign == (*before)[k].sign &&
                   (*terms)[k].value == (*before)[k].value;
        // The values written as a sum may happen to read as one polynomial, for instance "λ^2 +
        // 1". They are then a single term, so the text is compared with the sum of values as it
        // would be written.
        std::string written;
        for (std::size_t k = 0; k < before->size(); ++k)
          written += std::string(k == 0 ? ((*before)[k].sign < 0 ? "-" : "")
                                        : ((*before)[k].sign < 0 ? " - " : " + ")) +
                     PolySummandText((*before)[k].value);
        if (!values && text != written)
          Fault("not the values of the products of the line before, one for each");
      } else if (!symbolic && terms->size() != 1) {
        Fault("not the sum of the values of the line before");
      } else if (symbolic && std::none_of(terms->begin(), terms->end(),
                                          [](const SumTerm& t) { return t.factors > 1 && !t.symbolic; })) {
        Fault("not the entries times their cofactors' values");
      }
    }
    // One term with one factor is a finished value, and a further line after it is reported.
    const bool single = terms && terms->size() == 1 && (*terms)[0].factors == 1;
    before = terms;
    ++at_;
    if (!More()) break;
    const std::string_view next = Line();
    const std::size_t spaces = next.find_first_not_of(' ');
    // A line belongs to the computation if it begins with spaces and "= ". Anything else ends it
    // and is left for the next reader.
    if (spaces == 0 || spaces == std::string_view::npos || !StartsWith(next.substr(spaces), "= ")) break;
    if (single) Fault("a line after the value of " + name);
    text = next.substr(spaces + 2);
  }
  if (!before || before->size() != 1 || (*before)[0].factors != 1)
    Fault(LineNumber() - 1, "the computation of " + name + " does not end in its value");
  return true;
}

Poly Monic(const Poly& p) { return p.empty() ? p : Scaled(p, 1 / LeadingOf(p)); }

// How many times `factor` divides p.
int TimesDividing(Poly p, const Poly& factor) {
  // factor must have degree 1 or more, since a constant would divide for ever. The zero polynomial
  // is stopped explicitly, because everything divides it. (λ - 2)^2*(λ - 3) gives 2 for λ - 2.
  int k = 0;
  for (;;) {
    auto [q, r] = DividedBy(p, factor);
    if (!r.empty() || p.empty()) return k;
    p = std::move(q);
    ++k;
  }
}

// An entry of a vector with √d (d known from λ) as the listing writes one.
std::optional<Surd> ReadSurd(std::string_view s, const cpp_int& d) {
  // The irrational part as it is written with coefficient 1: "√5", "i" or "√3*i". "√" takes three
  // bytes in UTF-8, which is why three are looked for; if the text has neither, it must be a
  // rational number.
  const std::string base = RootTerm(1, d);
  if (s.find(base.substr(0, base.size() > 1 ? 3 : 1)) == std::string_view::npos) {
    const std::optional<Number> n = ReadNumber(s);
    if (!n) return std::nullopt;
    return OfRational(n->value);
  }
  Surd x{0, 0, d};
  std::string_view term = s;
  int sign = 1;
  // "1/2 - 3/2*√5" is cut at " - " into p = 1/2 and the term 3/2*√5 with the sign -1. Without a
  // cut the text is the irrational part alone, with a possible "-" in front.
  std::size_t cut = std::string_view::npos;
  for (std::string_view sep : {" + ", " - "}) cut = std::min(cut, s.find(sep));
  if (cut != std::string_view::npos) {
    const std::optional<Number> p = ReadNumber(s.substr(0, cut));
    if (!p) return std::nullopt;
    x.p = p->value;
    sign = s[cut + 1] == '-' ? -1 : 1;
    term = s.substr(cut + 3);
  } else if (StartsWith(term, "-")) {
    sign = -1;
    term.remove_prefix(1);
  }
  if (term == base) {
    x.q = sign;
  } else if (EndsWith(term, "*" + base)) {
    const std::optional<Number> q = ReadNumber(term.substr(0, term.size() - base.size() - 1));
    if (!q) return std::nullopt;
    x.q = sign * q->value;
  } else {
    return std::nullopt;
  }
  x = Normal(x);
  // Writing it out again and comparing refuses every other way of writing the same number.
  if (SurdText(x) != s) return std::nullopt;
  return x;
}

void EigenReplay::ReadRoots() {
  Expect("Характеристическое уравнение:", "equation");
  Expect(PolyText(characteristic_) + " = 0", "equation");
  // current is the factor still to be split and found the product of the factors already found,
  // each with its power. The listing may replace current by another factor at any time; what
  // counts is that found is the whole polynomial in the end.
  Poly current = Monic(characteristic_), found{Rational(1)};
  int multiplicity = 1;
  std::vector<Poly> split;  // a quartic's two quadratics, to be solved
  const auto found_ = [&](const Poly& f, int k) {
    for (int t = 0; t < k; ++t) found = Times(found, f);
  };
  while (More()) {
    const std::string_view line = Line();
    // λ1 = ..., λ1,2 ≈ ...: the eigenvalues.
    if (line.size() > 2 && StartsWith(line, "λ") && line[2] >= '1' && line[2] <= '9') break;
    constexpr std::string_view squareFree = "Множитель без кратных корней, в степени ";
    constexpr std::string_view horner = "λ = ";
    constexpr std::string_view quadratic = "Квадратный множитель ";
    if (StartsWith(line, squareFree) && EndsWith(line, ":")) {
      const std::string_view k = line.substr(squareFree.size(), line.size() - squareFree.size() - 1);
      // 0 stands for an unreadable power. It adds nothing to found, so the final comparison fails.
      multiplicity = AllDigits(k) ? static_cast<int>(Integer(k)) : 0;
      ++at_;
      const std::optional<Poly> f = More() ? ReadPoly(Line()) : std::nullopt;
      if (!f || LeadingOf(*f) != 1 || DegreeOf(*f) < 1) {
        Fault("no monic factor here");
      } else {
        // Taken on trust here, because whether the factors belong together is only seen when all
        // are multiplied.
        current = *f;
        ++report_.checked["factor"];
      }
      ++at_;
    } else if (StartsWith(line, horner) && EndsWith(line, " по схеме Горнера:")) {
      const std::size_t dash = line.find(" — корень; деление на ");
      const std::optional<Number> r = dash == std::string_view::npos
                                          ? std::nullopt
                                          : ReadNumber(line.substr(horner.size(), dash - horner.size()));
      if (!r) {
        Unknown();
        continue;
      }
      const Poly divisor{-r->value, Rational(1)};
      const std::string expected =
          "λ = " + Text(r->value) + " — корень; деление на " + PolyText(divisor) + " по схеме Горнера:";
      if (line != expected) Fault("written \"" + std::string(line) + "\", expected \"" + expected + "\"");
      ++at_;
      // The dividend's coefficients, descending, and b(k) = b(k-1)*r + a(k).
      Row top(current.rbegin(), current.rend()), bottom;
      Rational b = 0;
      for (const Rational& a : top) bottom.push_back(b = b * r->value + a);
      const int columns = static_cast<int>(top.size());
      for (const Row* want : {&top, &bottom}) {
        const std::optional<MatrixLine> row = More() ? ReadMatrixLine(Line()) : std::nullopt;
        if (!row || row->values != *want || row->bar != columns - 1)
          Fault("Horner's row is " + Text(*want) + " with a bar before its last entry");
        else
          ++report_.checked["Horner"];
        ++at_;
      }
      if (bottom.back() != 0)
        Fault(LineNumber() - 1, Text(r->value) + " is no root: the remainder is " + Text(bottom.back()));
      // From the last but one to the first, which leaves out the remainder and turns the order
      // round, since a Poly starts with λ^0.
      const Poly quotient = Trimmed(Poly(bottom.rbegin() + 1, bottom.rend()));
      Expect(PolyText(current) + " = " + PolyFactorText(divisor) + "*" + PolyFactorText(quotient), "Horner");
      roots_.push_back({Root::Kind::kRational, r->value, divisor, multiplicity});
      found_(divisor, multiplicity);
      current = quotient;
    } else if (DegreeOf(current) == 1 && line == PolyText(current) + " = 0") {
      // What remains is linear, and its root needs no table.
      const Rational r = -current[0] / current[1];
      roots_.push_back({Root::Kind::kRational, r, Poly{-r, Rational(1)}, multiplicity});
      found_(current, multiplicity);
      // 1 means that nothing is left of this factor. Its degree is 0, so none of the branches for
      // a remaining factor applies any more.
      current = {Rational(1)};
      ++report_.checked["root"];
      ++at_;
    } else if (line == "Множитель 4-й степени раскладывается на два квадратных:") {
      ++at_;
      const std::string_view product = More() ? Line() : std::string_view();
      const std::string head = PolyText(current) + " = ";
      std::vector<std::string_view> parts = StartsWith(product, head)
                                                ? ProductParts(product.substr(head.size()))
                                                : std::vector<std::string_view>{};
      std::vector<Poly> q;
      for (std::string_view part : parts)
        if (std::optional<Poly> p = ReadPolyFactor(part); p && DegreeOf(*p) == 2 && LeadingOf(*p) == 1)
          q.push_back(*p);
      // Both factors must be monic quadratics and multiply to the one being split; they then wait
      // in split for their discriminants.
      if (q.size() != 2 || parts.size() != 2 || Times(q[0], q[1]) != current) {
        Fault("not " + PolyText(current) + " as two quadratics");
      } else {
        split = q;
        current = {Rational(1)};
        ++report_.checked["factor"];
      }
      ++at_;
    } else if (StartsWith(line, quadratic) && EndsWith(line, ", корни через дискриминант:")) {
      const std::string_view text =
          line.substr(quadratic.size(), line.size() - quadratic.size() -
                                            std::string_view(", корни через дискриминант:").size());
      std::optional<Poly> q = ReadPoly(text);
      // Either the factor left over from the tables or the next of the two from a quartic, in
      // their order.
      if (q && DegreeOf(current) == 2 && *q == current) {
        current = {Rational(1)};
      } else if (q && !split.empty() && *q == split.front()) {
        split.erase(split.begin());
      } else {
        Fault("the quadratic is not the factor left");
        q.reset();
      }
      ++at_;
      if (q) {
        // The quadratic's formula is written with its numbers, "(-1)*(-1) - 4*1*(-1) = 5" for λ^2
        // - λ - 1.
        const Rational a = (*q)[2], b = (*q)[1], c = (*q)[0], disc = b * b - 4 * a * c;
        Expect("D = " + FactorOf(b) + "*" + FactorOf(b) + " - 4*" + FactorOf(a) + "*" + FactorOf(c) + " = " +
                   Text(disc),
               "discriminant");
        const auto [s, d] = SquareSplit(numerator(disc) * denominator(disc));
        // A square-free part of 1 means a rational square; such roots ought to have been found as
        // rational ones.
        if (d == 1 || disc == 0)
          Fault(LineNumber() - 1, "the discriminant is a square: the roots are rational");
        roots_.push_back({Root::Kind::kPair, 0, *q, multiplicity});
        found_(*q, multiplicity);
      }
    } else if (line == "Множитель степени " + std::to_string(DegreeOf(current)) +
                           " без рациональных корней: корни найдены приближённо (≈)." &&
               DegreeOf(current) >= 3) {
      // One entry for all the roots of this factor; they are separated when their approximate
      // values are read.
      roots_.push_back({Root::Kind::kApproximate, 0, current, multiplicity});
      found_(current, multiplicity);
      current = {Rational(1)};
      ++report_.checked["factor"];
      ++at_;
    } else {
      Unknown();
    }
  }
  // This closes the account: a factor left out, taken twice or with the wrong power changes the
  // product. The sign is that of det(A - λE), as found consists of monic factors.
  if (Scaled(found, n_ % 2 ? Rational(-1) : Rational(1)) != characteristic_)
    Fault("the factors found, with their powers, do not make " + PolyText(characteristic_));
}

std::string EigenReplay::FamilyText(const std::string& name, int first, int count) const {
  std::string sum, constants;
  // The constants start at c1 for each eigenvalue while the vectors go on counting: two vectors
  // from F2 on give "c1*F2 + c2*F3". One constant must not be 0, several must not all be.
  for (int k = 0; k < count; ++k) {
    sum += (k ? " + " : "") + Named("c", k + 1) + "*" + Named("F", first + k);
    constants += (k ? ", " : "") + Named("c", k + 1);
  }
  return name + ": X = " + sum + ", " + constants +
         (count == 1 ? " не равно нулю" : " не равны нулю одновременно");
}

// n - rang g(A): the vectors of all the roots of g together.
int EigenReplay::KernelOf(const Poly& g) const {
  // Horner's rule with matrices: starting from 0, multiply by A and add the next coefficient times
  // E. For λ - 2 this ends in A - 2E, and the number of free unknowns there is that of its
  // vectors.
  Matrix value{std::vector<Row>(static_cast<std::size_t>(n_), Row(static_cast<std::size_t>(n_))), 0};
  for (int k = DegreeOf(g); k >= 0; --k) {
    Matrix next = value;
    for (int i = 1; i <= n_; ++i)
      for (int j = 1; j <= n_; ++j) {
        Rational s = 0;
        for (int t = 1; t <= n_; ++t) s += value(i, t) * a_(t, j);
        next(i, j) = s;
      }
    for (int i = 1; i <= n_; ++i) next(i, i) += g[static_cast<std::size_t>(k)];
    value = next;
  }
  return n_ - RankOf(value, n_);
}

// The check of one vector: each entry of A*F written out, for a vector
// with √d then λ*F, then the equality.
void EigenReplay::ReadCheck(const std::string& name, const std::string& fk, const std::vector<Surd>& f,
                            const Surd& lambda) {
  Expect("Проверка:", "check");
  std::string scaled;
  for (int r = 1; r <= n_; ++r) {
    std::string products;
    Surd value{0, 0, 0};
    for (int c = 1; c <= n_; ++c) {
      const Surd& x = f[static_cast<std::size_t>(c - 1)];
      products += (c > 1 ? " + " : "") + FactorOf(a_(r, c)) + "*" + SurdFactorText(x);
      value = value + OfRational(a_(r, c)) * x;
    }
    // λ*F computed apart from A*F. The two are compared as numbers here, and the line with A*F
    // written out is compared as text.
    const Surd expected = lambda * f[static_cast<std::size_t>(r - 1)];
    if (!(value == expected)) Fault("entry " + std::to_string(r) + " of A*" + fk + " is not λ times F's");
    Expect("c" + std::to_string(r) + "1 = " + products + " = " + SurdText(value), "check");
    scaled += (r > 1 ? "; " : "") + SurdText(expected);
  }
  // For a rational λ the product can be seen at once and is not written; with a root it has a line
  // of its own.
  if (lambda.q != 0) Expect(name + "*" + fk + " = (" + scaled + ")^T", "λ*F");
  Expect("A*" + fk + " = " + name + "*" + fk, "check");
}

// The line of both multiplicities after an eigenvalue's vectors F(first),
// ..., F(first + count - 1); what the answer says of it.
void EigenReplay::EndSpace(const std::string& valued, int multiplicity, int first, int count) {
  // valued is "λ1 = 2" or "λ1 ≈ 1,3"; its first word is the name.
  const std::string name = valued.substr(0, valued.find(' '));
  const std::string multiplicities = valued + ": алгебраическая кратность " + std::to_string(multiplicity) +
                                     ", геометрическая " + std::to_string(count);
  Expect(multiplicities, "multiplicities");
  geometric_ += count;
  // Fewer vectors than the multiplicity is what keeps a matrix with real eigenvalues from being
  // diagonalised. The answer names these eigenvalues.
  if (count < multiplicity) lacking_.push_back(name);
  spaces_.push_back({name, multiplicities, count > 0 ? FamilyText(name, first, count) : ""});
}

void EigenReplay::ReadRationalVectors(const std::string& name, const Rational& r, int multiplicity) {
  Expect("Собственные векторы для " + name + " = " + Text(r) + ":", "eigenvectors");
  Expect("M = A - " + name + "*E", "eigenvectors");
  // M is computed from A and r, and the written M|0 is compared with it below.
  Matrix m = a_;
  for (int i = 1; i <= n_; ++i) m(i, i) -= r;
  // The system (A - λE)|0, from "M|0 =" to its last step, replayed as A|b
  // is, said homogeneous as A|b says it; what only a whole system's
  // listing has (its answer, its check) is the eigenvectors' here.
  const std::size_t start = at_;
  // The system ends where the first vector, the next eigenvalue or the answer begins. If there is
  // no vector the later tests report it.
  const std::string firstVector = "F" + std::to_string(vectors_ + 1) + " =";
  while (More() && Line() != firstVector && !StartsWith(Line(), "λ") && Line() != "Ответ:") ++at_;
  // The lines with the names Replay knows: "M|0" becomes "A|b" and "rang M" becomes "rang A".
  // Everything else, the row operations above all, is the same in both.
  std::vector<std::string> system;
  for (std::size_t i = start; i < at_; ++i) {
    std::string line = lines_[i];
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"M|0", "A|b"}, {"rang M", "rang A"}}) {
      for (std::size_t p = line.find(from); p != std::string::npos; p = line.find(from, p + to.size()))
        line.replace(p, from.size(), to);
    }
    system.push_back(line);
    // Put in after the header and the n rows, because Replay demands this sentence for a system
    // whose right-hand sides are all 0 and the listing of λ does not write it.
    if (i == start + static_cast<std::size_t>(n_)) system.push_back("Система однородная.");
  }
  if (system.empty() || system[0] != "A|b =") Fault(static_cast<int>(start) + 1, "no M|0 here");
  // Replay takes its first matrix as given, so whether it really is A - λE followed by zeros has
  // to be tested here.
  for (int i = 1; i <= n_ && static_cast<std::size_t>(i) < system.size(); ++i) {
    const std::optional<MatrixLine> row = ReadMatrixLine(system[static_cast<std::size_t>(i)]);
    Row want = m.rows[static_cast<std::size_t>(i - 1)];
    want.push_back(0);
    if (!row || row->values != want || row->bar != n_)
      Fault(static_cast<int>(start) + 1 + i,
            "row " + std::to_string(i) + " of M|0 is not A - λE with 0 after it");
  }
  const ReplayReport replayed = ReplayListing(system);
  const int end = static_cast<int>(system.size());
  // The system's line s is the listing's line start + s, past the line
  // said here one less; so are the lines a fault names.
  const auto original = [&](int s) { return static_cast<int>(start) + (s <= n_ + 1 ? s : s - 1); };
  for (const ReplayFault& f : replayed.faults) {
    // The part has no answer, check or general solution in Replay's form, as these follow here in
    // another one. Only the faults at its very end with exactly these texts are dropped, so the
    // wording has to agree with Finish.
    if (f.line == end && (f.what == "no answer block" || f.what == "no check of what the steps found" ||
                          f.what == "a homogeneous family with no fundamental system and general solution"))
      continue;
    std::string what = f.what;
    for (std::size_t p = what.find("line "); p != std::string::npos; p = what.find("line ", p + 1)) {
      std::size_t e = p + 5;
      while (e < what.size() && what[e] >= '0' && what[e] <= '9') ++e;
      if (e == p + 5 || e - p > 9) continue;
      const std::string mapped = std::to_string(original(std::stoi(what.substr(p + 5, e - p - 5))));
      what.replace(p + 5, e - p - 5, mapped);
    }
    Fault(original(f.line), "in the system M|0: " + what);
  }
  // The counts are added to this report, so the systems' steps appear in the total like those of
  // any other listing.
  for (const auto& [kind, count] : replayed.checked) report_.checked[kind] += count;
  report_.skipped += replayed.skipped;
  report_.unreplayed += replayed.unreplayed;

  // F1, F2, ...: the fundamental system, a 1 at its own free unknown and 0
  // at the others'.
  const std::vector<int> pivots = PivotColumns(m, n_);
  std::vector<int> free;
  for (int c = 1; c <= n_; ++c)
    if (std::find(pivots.begin(), pivots.end(), c) == pivots.end()) free.push_back(c);
  const int first = vectors_ + 1;
  std::vector<Row> vectors;
  // The headers must continue the numbering, so a gap ends the loop and shows as too few vectors.
  while (More() && Line() == "F" + std::to_string(vectors_ + 1) + " =") {
    ++at_;
    Row f;
    for (int i = 0; i < n_ && More(); ++i, ++at_) {
      const std::optional<MatrixLine> row = ReadMatrixLine(Line());
      // An unreadable entry becomes 0 and the vector keeps its length, which the products below
      // need.
      f.push_back(row && row->values.size() == 1 ? row->values[0] : Rational(0));
      if (!row || row->values.size() != 1) Fault("not an entry of F");
    }
    const std::size_t j = vectors.size();
    bool held = true;
    // Two demands: M*F = 0, and among the free unknowns a 1 at the vector's own place and 0 at the
    // others. With x2 and x3 free the first vector has 1, 0 there and the second 0, 1.
    for (int i = 1; i <= n_; ++i) {
      Rational s = 0;
      for (int c = 1; c <= n_; ++c) s += m(i, c) * f[static_cast<std::size_t>(c - 1)];
      held = held && s == 0;
    }
    for (std::size_t t = 0; t < free.size(); ++t)
      held = held && f[static_cast<std::size_t>(free[t] - 1)] == (t == j ? 1 : 0);
    if (!held || j >= free.size())
      Fault(LineNumber() - 1,
            "F" + std::to_string(vectors_ + 1) + " is not a vector of the fundamental system of M");
    else
      ++report_.checked["F"];
    vectors.push_back(f);
    ++vectors_;
  }
  if (vectors.size() != free.size())
    Fault(std::to_string(free.size()) + " vectors for " + name + ", written " +
          std::to_string(vectors.size()));
  const int count = static_cast<int>(vectors.size());
  if (count > 0) Expect(FamilyText(name, first, count), "general solution");
  for (int k = 0; k < count; ++k) {
    std::vector<Surd> f;
    for (const Rational& x : vectors[static_cast<std::size_t>(k)]) f.push_back(OfRational(x));
    ReadCheck(name, Named("F", first + k), f, OfRational(r));
  }
  // Called even without vectors, so the line of multiplicities is always demanded.
  EndSpace(name + " = " + Text(r), multiplicity, first, count);
}

void EigenReplay::ReadSurdVectors(const std::string& name, const Surd& lambda, const Poly& q,
                                  int multiplicity) {
  // The written root is picked by the sign of q, "+" for the first of the pair and "-" for the
  // second.
  const std::string value = PairText(lambda, lambda.q > 0 ? 0 : 1);
  Expect("Собственные векторы для " + name + " = " + value + ":", "eigenvectors");
  // The roots of an irreducible quadratic share n - rang q(A) vectors equally.
  const int geometric = KernelOf(q) / 2;
  const int first = vectors_ + 1;
  std::vector<std::vector<Surd>> vectors;
  for (;;) {
    const std::string head = "F" + std::to_string(vectors_ + 1) + " = (";
    if (!More() || !StartsWith(Line(), head) || !EndsWith(Line(), ")^T")) break;
    std::string_view list = Line().substr(head.size(), Line().size() - head.size() - 3);
    std::vector<Surd> f;
    bool read = true;
    for (;;) {
      const std::size_t semicolon = list.find("; ");
      // The entries may contain only the root that λ has, which is why its d is enough to read
      // them and why they can be multiplied with λ.
      const std::optional<Surd> x = ReadSurd(list.substr(0, semicolon), lambda.d);
      read = read && x;
      f.push_back(x ? *x : Surd{0, 0, 0});
      if (semicolon == std::string_view::npos) break;
      list.remove_prefix(semicolon + 2);
    }
    bool held = read && static_cast<int>(f.size()) == n_;
    // A*F and λ*F are compared in exact numbers p + q*√d. A vector of the wrong length never
    // enters the loop.
    for (int i = 1; held && i <= n_; ++i) {
      Surd s{0, 0, 0};
      for (int c = 1; c <= n_; ++c) s = s + OfRational(a_(i, c)) * f[static_cast<std::size_t>(c - 1)];
      held = s == lambda * f[static_cast<std::size_t>(i - 1)];
    }
    if (!held)
      Fault("F" + std::to_string(vectors_ + 1) + " is not an eigenvector of " + name);
    else
      ++report_.checked["F"];
    vectors.push_back(f);
    ++vectors_;
    ++at_;
  }
  // Independent as a fundamental system is: each with a 1 where the others
  // have 0.
  for (std::size_t j = 0; j < vectors.size(); ++j) {
    // Looks for a row in which this vector has 1 and every other has 0. Such rows for each vector
    // show that none is a combination of the others.
    bool own = false;
    for (int i = 0; i < n_ && !own && static_cast<int>(vectors[j].size()) == n_; ++i) {
      own = vectors[j][static_cast<std::size_t>(i)] == OfRational(1);
      for (std::size_t t = 0; t < vectors.size(); ++t)
        if (t != j && static_cast<int>(vectors[t].size()) == n_)
          own = own && vectors[t][static_cast<std::size_t>(i)] == OfRational(0);
    }
    if (!own) Fault("the vectors of " + name + " are not a fundamental system");
  }
  const int count = static_cast<int>(vectors.size());
  if (count != geometric)
    Fault(std::to_string(geometric) + " vectors for " + name + ", written " + std::to_string(count));
  if (count > 0) Expect(FamilyText(name, first, count), "general solution");
  for (int k = 0; k < count; ++k)
    if (static_cast<int>(vectors[static_cast<std::size_t>(k)].size()) == n_)
      ReadCheck(name, Named("F", first + k), vectors[static_cast<std::size_t>(k)], lambda);
  EndSpace(name + " = " + value, multiplicity, first, count);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

void EigenReplay::ReadEigenvalues() {
  std::vector<Root> rational, pairs, approximate;
  // Sorted by kind, because the listing numbers the rational eigenvalues first, then the pairs and
  // then the approximate ones, in whatever order they were found.
  for (const Root& r : roots_)
    (r.kind == Root::Kind::kRational ? rational
     : r.kind == Root::Kind::kPair   ? pairs
                                     : approximate)
        .push_back(r);
  // Rational eigenvalues are numbered in ascending order.
  std::stable_sort(rational.begin(), rational.end(),
                   [](const Root& x, const Root& y) { return x.value < y.value; });
  const auto multiplicityOf = [&](const Root& r) {
    // The multiplicity from the factoring is compared with the number of times the factor really
    // divides the characteristic polynomial.
    if (TimesDividing(characteristic_, r.factor) != r.multiplicity)
      Fault(LineNumber() - 1,
            "the multiplicity of this root in " + PolyText(characteristic_) + " is another");
  };
  const auto name = [](int k, int count) {
    // A pair takes two numbers, "λ3,4", and moves the index on by two.
    return "λ" + std::to_string(k) + (count == 2 ? "," + std::to_string(k + 1) : "");
  };
  const auto times = [](int m) { return " (кратность " + std::to_string(m) + ")"; };
  int index = 1;
  for (const Root& r : rational) {
    Expect(name(index++, 1) + " = " + Text(r.value) + times(r.multiplicity), "root");
    multiplicityOf(r);
  }
  for (const Root& r : pairs) {
    Expect(name(index, 2) + " = " + PairText(PlusRoot(r.factor), -1) + times(r.multiplicity), "root");
    multiplicityOf(r);
    index += 2;
  }
  // The approximate ones: "λ3 ≈ 1,32472", "λ4,5 ≈ -0,5 ± 1,2*i", a sign
  // change of their factor about each real one, each complex one almost
  // a root.
  struct Approximate {
    std::string name, value;
    int count;
    const Root* root;
  };
  std::vector<Approximate> approximated;
  for (const Root& r : approximate) {
    int count = 0;
    while (More()) {
      // The head tells a real value from a complex pair, and the tail must give the multiplicity
      // of the factor the roots belong to. The first line that fits neither ends this factor's
      // roots.
      const std::string single = name(index, 1) + " ≈ ", pair = name(index, 2) + " ≈ ";
      const bool two = StartsWith(Line(), pair);
      const std::string& head = two ? pair : single;
      const std::string tail = times(r.multiplicity);
      if (!(two || StartsWith(Line(), single)) || !EndsWith(Line(), tail)) break;
      const std::string value(Line().substr(head.size(), Line().size() - head.size() - tail.size()));
      bool near = false;
      if (!two) {
        if (const std::optional<Rational> x = ReadDecimal(value)) {
          // A real root is accepted if the factor changes its sign within a hundred-thousandth of
          // the value to either side. This is exact arithmetic on the written decimal.
          const Rational u = abs(*x) / 100000;
          near = ValueAt(r.factor, *x - u) * ValueAt(r.factor, *x + u) < 0;
        }
      } else if (const std::size_t pm = value.find(" ± "); pm != std::string::npos && EndsWith(value, "*i")) {
        const std::optional<Rational> re = ReadDecimal(value.substr(0, pm));
        const std::optional<Rational> im = ReadDecimal(
            value.substr(pm + std::string(" ± ").size(), value.size() - pm - std::string(" ± ").size() - 2));
        if (re && im) {
          // For a complex pair there is no change of sign to look for. The factor is evaluated in
          // doubles beside the sum of the magnitudes of its terms, and a true root makes the first
          // small against the second.
          const std::complex<double> z(static_cast<double>(*re), static_cast<double>(*im));
          std::complex<double> v = 0;
          double scale = 0;
          for (auto c = r.factor.rbegin(); c != r.factor.rend(); ++c) {
            v = v * z + static_cast<double>(*c);
            scale = scale * std::abs(z) + std::abs(static_cast<double>(*c));
          }
          near = std::abs(v) <= 1e-3 * scale;
        }
      }
      if (!near)
        Fault("no root of " + PolyText(r.factor) + " at " + value);
      else
        ++report_.checked["approximate root"];
      // The pointer leads into `approximate`, which is complete by now and not changed any more.
      approximated.push_back({name(index, two ? 2 : 1), value, two ? 2 : 1, &r});
      count += two ? 2 : 1;
      index += two ? 2 : 1;
      ++at_;
    }
    // All roots of the factor must be written, a pair counting as two.
    if (count != DegreeOf(r.factor))
      Fault(std::to_string(count) + " roots written for " + PolyText(r.factor) + " of degree " +
            std::to_string(DegreeOf(r.factor)));
    multiplicityOf(r);
  }

  // The second pass: first all eigenvalues were listed, now each has its vectors, under the same
  // numbers.
  index = 1;
  for (const Root& r : rational) ReadRationalVectors(name(index++, 1), r.value, r.multiplicity);
  for (const Root& r : pairs) {
    const Surd plus = PlusRoot(r.factor);
    // A positive d means two real roots, each with vectors of its own; the second root is the
    // first with the sign of q turned. A negative one means a complex pair.
    if (plus.d > 0) {
      ReadSurdVectors(name(index, 1), plus, r.factor, r.multiplicity);
      ReadSurdVectors(name(index + 1, 1), Surd{plus.p, -plus.q, plus.d}, r.factor, r.multiplicity);
    } else {
      const std::string both = name(index, 2) + " = " + PairText(plus, -1);
      Expect(both + ": комплексные, действительных векторов нет.", "eigenvectors");
      complex_.push_back(name(index, 2));
      // One complex pair is enough to keep the matrix from being diagonalised over the real
      // numbers, whatever the other eigenvalues have.
      real_ = false;
      spaces_.push_back(
          {name(index, 2),
           both + ": кратность " + std::to_string(r.multiplicity) + ", действительных векторов нет", ""});
    }
    index += 2;
  }
  for (const Approximate& x : approximated) {
    const std::string valued = x.name + " ≈ " + x.value;
    if (x.count == 2) {
      Expect(valued + ": комплексные, действительных векторов нет.", "eigenvectors");
      complex_.push_back(x.name);
      real_ = false;
      spaces_.push_back(
          {x.name,
           valued + ": кратность " + std::to_string(x.root->multiplicity) + ", действительных векторов нет",
           ""});
      continue;
    }
    Expect(x.name + ": корень найден приближённо, его собственные векторы точно не вычисляются.",
           "eigenvectors");
    // No vectors are written for an approximate root, but their number is known exactly: the
    // kernel of the factor at A, shared equally among the factor's roots.
    const int geometric = KernelOf(x.root->factor) / DegreeOf(x.root->factor);
    const std::string multiplicities = valued + ": алгебраическая кратность " +
                                       std::to_string(x.root->multiplicity) + ", геометрическая " +
                                       std::to_string(geometric);
    Expect(multiplicities, "multiplicities");
    geometric_ += geometric;
    if (geometric < x.root->multiplicity) lacking_.push_back(x.name);
    spaces_.push_back({x.name, multiplicities, ""});
  }
}

void EigenReplay::ReadAnswer() {
  // First the multiplicities of every eigenvalue in their order, the first with "Ответ: " in
  // front, then the families of those that have vectors.
  for (std::size_t i = 0; i < spaces_.size(); ++i)
    Expect((i == 0 ? "Ответ: " : "") + spaces_[i].multiplicities, "answer");
  for (const Space& s : spaces_)
    if (!s.family.empty()) Expect(s.family, "answer");
  // As many independent vectors as rows, all of them real. Otherwise a lack of vectors is named
  // before complex eigenvalues, so a matrix with both gets the first sentence.
  if (real_ && geometric_ == n_)
    Expect("матрица диагонализируема", "answer");
  else if (!lacking_.empty())
    Expect(
        "матрица не диагонализируема: у " + Joined(lacking_) + " собственных векторов меньше, чем кратность",
        "answer");
  else
    Expect(
        "матрица не диагонализируема над действительными числами: " + Joined(complex_) + " не действительные",
        "answer");
}

}  // namespace

int ReplayReport::Checked(const std::string& kind) const {
  // A kind that never occurred gives 0 and is not entered in the map, so a test may ask for any
  // name.
  const auto it = checked.find(kind);
  return it == checked.end() ? 0 : it->second;
}

std::string ReplayReport::Text() const {
  // One line for each fault in the order in which they were found, which need not be that of the
  // line numbers; without faults the text is empty.
  std::string text;
  for (const ReplayFault& f : faults) text += "line " + std::to_string(f.line) + ": " + f.what + "\n";
  return text;
}

ReplayReport ReplayListing(const std::vector<std::string>& lines) {
  // The heading decides, wherever it stands among the lines. The systems that EigenReplay passes
  // back here do not contain it and so go to Replay.
  if (std::find(lines.begin(), lines.end(), "A - λE =") != lines.end()) return EigenReplay(lines).Run();
  return Replay(lines).Run();
}

ReplayReport ReplayListing(std::string_view text) {
  std::vector<std::string> lines;
  // Splits at CR LF, the line ends of a listing. A text ending in CR LF gives one more line, an
  // empty one, and a lone LF stays inside its line.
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
