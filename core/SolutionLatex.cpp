/*
 * Turns a Solution into LaTeX: the parts are visited in order, each becomes one row of a single
 * gather* block, and that block can be wrapped into a compilable document. A computation is
 * written from the outside in, from chain to step to term to factor, down to the writers of
 * numbers, polynomials and names. The visitor holds only a reference to the list of rows and the
 * decimal separator, so the rows' order is the parts' order. Numbers and polynomials are not
 * formatted from their values but rewritten from the plain text that ExactText gives, so this code
 * depends on that text's shape.
 */
#include "SolutionLatex.h"

#include <cctype>

namespace core {
namespace {

// Plain ASCII ranges: the bytes of a UTF-8 character such as λ are neither digit nor letter, which
// LatexName relies on when it scans byte by byte.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "0,5" -> "0{,}5"; "1,5E-300" -> "1{,}5 \cdot 10^{-300}".
std::string LatexDecimal(const std::string& text) {
  std::string mantissa = text, exponent;
  if (const std::size_t e = text.find('E'); e != std::string::npos) {
    mantissa = text.substr(0, e);
    exponent = text.substr(e + 1);
    // A plus sign is dropped and a minus kept, so "E+20" becomes 10^{20} and "E-300" becomes
    // 10^{-300}.
    if (!exponent.empty() && exponent[0] == '+') exponent.erase(0, 1);
  }
  std::string out;
  // The braces stop math mode from putting a space after the comma as it does in a list; any other
  // separator passes through unchanged.
  for (char c : mantissa) out += c == ',' ? std::string("{,}") : std::string(1, c);
  if (!exponent.empty()) out += " \\cdot 10^{" + exponent + "}";
  return out;
}

std::string ApproxLatex(const Rational& value, char separator) {
  std::string text = LatexNumber(value);
  // An integer is exact already and gets no decimal; 1/2 with a comma separator becomes
  // "\frac{1}{2} \approx 0{,}5".
  if (denominator(value) != 1) text += " \\approx " + LatexDecimal(ApproxText(value, separator));
  return text;
}

// In brackets when negative: as a factor or a term of a sum.
std::string Bracketed(const Rational& value) {
  const std::string text = LatexNumber(value);
  return value < 0 ? "\\left(" + text + "\\right)" : text;
}

std::string LatexEntry(const Rational& value) { return LatexNumber(value); }
std::string LatexEntry(const Polynomial& value) { return LatexPolynomial(value, PolynomialForm::kEntry); }
// Declared ahead because MatrixLatex needs an entry writer for expressions, while the definition
// below reaches MatrixLatex through its terms and factors.
std::string ExpressionLatex(const Expression& e);
std::string LatexEntry(const Expression& e) { return ExpressionLatex(e); }

// A polynomial in brackets where it has more than one term or starts with
// a minus.
std::string BracketedPolynomial(const Polynomial& p, PolynomialForm form) {
  int terms = 0;
  // Counts the nonzero coefficients: 1 - λ has two and is bracketed, 2λ has one and stays bare, -λ
  // has one but is bracketed for its minus.
  for (const Rational& c : p.Coefficients()) terms += c != 0;
  const std::string text = LatexPolynomial(p, form);
  return terms > 1 || p.Leading() < 0 ? "\\left(" + text + "\\right)" : text;
}

// Serves numeric, polynomial and expression matrices alike, the LatexEntry overload choosing how
// an entry is written. `kind` names the environment only when there is no bar; an augmented matrix
// needs an array, since pmatrix takes no column specification.
template <class M>
std::string MatrixLatex(const M& m, int bar, const char* kind = "pmatrix") {
  std::string text;
  if (bar > 0) {
    std::string columns(static_cast<std::size_t>(m.Columns()), 'c');
    // Three columns with bar 2 give "cc|c". The bar must not exceed the number of columns, or
    // insert throws std::out_of_range.
    columns.insert(static_cast<std::size_t>(bar), "|");
    text = "\\left(\\begin{array}{" + columns + "}";
  } else {
    text = std::string("\\begin{") + kind + "}";
  }
  for (int r = 1; r <= m.Rows(); ++r) {
    // Separators go before every row and entry but the first, so none trails at the end.
    if (r > 1) text += " \\\\ ";
    for (int c = 1; c <= m.Columns(); ++c) {
      if (c > 1) text += " & ";
      text += LatexEntry(m(r, c));
    }
  }
  text += bar > 0 ? "\\end{array}\\right)" : std::string("\\end{") + kind + "}";
  return text;
}

// In kCombination numbers and polynomials are written bare; in kWrittenOut a negative number gets
// brackets, so 4 times -3 reads "4 \cdot \left(-3\right)".
std::string FactorLatex(const Factor& f, Expression::Style style, bool alone) {
  switch (f.kind) {
    case Factor::Kind::kNumber:
      if (style == Expression::Style::kCombination) return LatexNumber(f.number);
      if (alone) return Bracketed(f.number);
      return f.number < 0 ? "\\left(" + LatexNumber(f.number) + "\\right)" : LatexNumber(f.number);
    case Factor::Kind::kPolynomial: {
      const PolynomialForm form = f.entry ? PolynomialForm::kEntry : PolynomialForm::kValue;
      return style == Expression::Style::kCombination ? LatexPolynomial(f.polynomial, form)
                                                      : BracketedPolynomial(f.polynomial, form);
    }
    case Factor::Kind::kName:
      return LatexName(f.name);
    case Factor::Kind::kMinusOne:
      return "(-1)^{" + ExponentText(f.exponent) + "}";
    case Factor::Kind::kDeterminantOf:
      return MatrixLatex(f.matrix, 0, "vmatrix");
  }
  return {};
}

// Writes the product or quotient without its sign: t.minus is not read here but left to
// JoinedTerms. In a combination the factors 1/2 and x3 give "\frac{1}{2} x_{3}", with a space in
// place of the \cdot.
std::string TermLatex(const Term& t, Expression::Style style) {
  std::string product;
  for (std::size_t i = 0; i < t.factors.size(); ++i) {
    if (i > 0) product += style == Expression::Style::kCombination ? " " : " \\cdot ";
    product += FactorLatex(t.factors[i], style, t.factors.size() == 1 && !t.over);
  }
  if (t.over) return "\\frac{" + product + "}{" + FactorLatex(*t.over, style, true) + "}";
  return product;
}

bool IsLoneNumber(const Expression& e) {
  const Factor* f = LoneEntry(e);
  return f && f->kind == Factor::Kind::kNumber;
}

std::string ExpressionLatex(const Expression& e) {
  // A value standing alone is written without brackets, so a chain ends in "= -2" and not "=
  // \left(-2\right)".
  if (const Factor* f = LoneEntry(e))
    return f->kind == Factor::Kind::kNumber ? LatexNumber(f->number) : LatexPolynomial(f->polynomial);
  return JoinedTerms(e, TermLatex);
}

std::string StepLatex(const Expression& e, bool last, bool approximate, char separator) {
  // IsLoneNumber must come before the indexing: it establishes that there is a first term with a
  // first factor and that it holds a number.
  if (last && approximate && IsLoneNumber(e)) return ApproxLatex(e.terms[0].factors[0].number, separator);
  return ExpressionLatex(e);
}

// With `aligned` each step after the first starts a new row at "&=", which lines up the equals
// signs under the one after the left side. Only the last step can receive a decimal approximation.
std::string ChainLatex(const Chain& c, char separator, bool aligned) {
  std::string text = c.left.empty() ? "" : LatexName(c.left) + (aligned ? " &= " : " = ");
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    if (i > 0) text += aligned ? " \\\\ &= " : " = ";
    text += StepLatex(c.steps[i], i + 1 == c.steps.size(), c.approximate, separator);
  }
  return aligned ? "\\begin{aligned} " + text + " \\end{aligned}" : text;
}

// A term of a row combination after its sign: " + 3 R_{1}", " - R_{2}", at
// the start "2 R_{2}", "-\frac{1}{2} R_{1}"; nothing for a zero coefficient.
std::string TermLatex(const Rational& coefficient, const std::string& row, bool first) {
  if (coefficient == 0) return {};
  // The sign is written here and only the magnitude below, so a negative coefficient never yields
  // "+ -3".
  std::string text = first ? (coefficient < 0 ? "-" : "") : (coefficient < 0 ? " - " : " + ");
  const Rational magnitude = abs(coefficient);
  if (magnitude != 1) text += LatexNumber(magnitude) + " ";
  return text + row;
}

std::string RowOperationLatex(const RowOperation& op) {
  const auto row = [](int number) {
    std::string name = "R_{";
    name += std::to_string(number);
    return name += '}';
  };
  const std::string target = row(op.target);
  // Operations without a source row keep the default 0 here; their cases do not use this string.
  const std::string source = row(op.source);
  switch (op.kind) {
    case RowOperation::Kind::kSwap:
      return target + " \\leftrightarrow " + source;
    case RowOperation::Kind::kAddMultiple: {
      // The operation subtracts factor*source, so the sign shown is that of -factor: factor 3
      // gives "R_{2} - 3 R_{1}", factor -2 gives "R_{2} + 2 R_{1}".
      const Rational f = -op.factor;
      const Rational magnitude = abs(f);
      return target + " = " + target + (f < 0 ? " - " : " + ") +
             (magnitude == 1 ? "" : LatexNumber(magnitude) + " ") + source;
    }
    case RowOperation::Kind::kScale:
      return target + " = " + (op.factor == -1 ? std::string("-") : LatexNumber(op.factor) + " ") + target;
    case RowOperation::Kind::kCombine:
      // Factor 2 and other -3 on rows 2 and 1 give "R_{2} = 2 R_{2} - 3 R_{1}".
      return target + " = " + TermLatex(op.factor, target, true) + TermLatex(op.other, source, false);
    case RowOperation::Kind::kMultipleOf:
      return target + " = " + TermLatex(op.factor, source, true);
    case RowOperation::Kind::kPermute:
    case RowOperation::Kind::kLeaveOut:
      return RowsInWords(op, PhraseLatex);
  }
  return {};
}

// "2", "2 \text{ и } 3", "1, 2 \text{ и } 4".
std::string RowNumbersLatex(const RowNumbers& r) { return RowNumbersWritten(r, PhraseLatex); }

std::string StepNotationLatex(const StepNotation& s) {
  return StepNotationWritten(s, PhraseLatex, RowOperationLatex);
}

// The visitor for Part, with one overload per alternative, so a new alternative without an
// overload does not compile. Each call appends exactly one string, even when that string spans
// several rows through aligned or a matrix.
struct LatexWriter {
  std::vector<std::string>& lines;
  char separator;

  void operator()(const PhrasePart& p) {
    lines.push_back(FilledPhrase(PhraseLatex(p.phrase), p.values, LatexNumber, LatexName, RowNumbersLatex,
                                 StepNotationLatex));
  }
  void operator()(const MatrixPart& m) {
    const std::string matrix =
        std::visit([&](const auto& entries) { return MatrixLatex(entries, m.bar); }, m.matrix);
    lines.push_back((m.name.empty() ? "" : LatexName(m.name) + " = ") + matrix);
  }
  void operator()(const RowSteps& s) {
    // The operations are stacked one per row by \substack above the "\sim" that precedes the
    // resulting matrix.
    std::string over;
    for (std::size_t i = 0; i < s.operations.size(); ++i)
      over += (i > 0 ? " \\\\ " : "") + RowOperationLatex(s.operations[i]);
    lines.push_back("\\overset{\\substack{" + over + "}}{\\sim} " + MatrixLatex(s.result, s.bar));
  }
  void operator()(const Computation& c) {
    std::string text;
    for (std::size_t i = 0; i < c.chains.size(); ++i) {
      if (i > 0) text += ", \\quad ";
      // A chain of one step has nothing to align and stays on one line even when `continued` is
      // set.
      text += ChainLatex(c.chains[i], separator, c.continued && c.chains[i].steps.size() > 1);
    }
    if (c.differsFrom) text += " \\ne " + LatexNumber(*c.differsFrom);
    lines.push_back(std::move(text));
  }
  void operator()(const CheckStart&) { lines.push_back(PhraseLatex(Phrase::kCheck)); }
  void operator()(const AnswerStart&) { lines.push_back(PhraseLatex(Phrase::kAnswer)); }
};

}  // namespace

std::string LatexNumber(const Rational& value) {
  if (denominator(value) == 1) return ExactText(value);
  // Taking the magnitude first keeps the minus outside the fraction: -3/10 becomes
  // "-\frac{3}{10}". The integer case has returned already, so a slash is expected in the text.
  const std::string magnitude = ExactText(abs(value));
  const std::size_t slash = magnitude.find('/');
  return std::string(value < 0 ? "-" : "") + "\\frac{" + magnitude.substr(0, slash) + "}{" +
         magnitude.substr(slash + 1) + "}";
}

std::string LatexPolynomial(const Polynomial& p, PolynomialForm form) {
  // From the listing's own text, "-1/2*λ^3 + λ - 5", term by term: the
  // signs and spaces kept, each coefficient a number, the letter \lambda.
  const std::string text = ExactText(p, form);
  const std::string lambda = "λ";
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string term = text.substr(i, end - i);
    i = end + (end < text.size() ? 1 : 0);
    // A sign between terms is a token of its own, and its spaces, lost in splitting, are put back;
    // a leading minus is attached to its term and handled below.
    if (term == "+" || term == "-") {
      out += " " + term + " ";
      continue;
    }
    if (!term.empty() && term[0] == '-') {
      out += '-';
      term.erase(0, 1);
    }
    const std::size_t letter = term.find(lambda);
    std::string coefficient = letter == std::string::npos ? term : term.substr(0, letter);
    // "1/2*" loses its star, while a bare λ leaves the coefficient empty and nothing is written
    // for it.
    if (!coefficient.empty() && coefficient.back() == '*') coefficient.pop_back();
    if (!coefficient.empty()) {
      const std::size_t slash = coefficient.find('/');
      out += slash == std::string::npos
                 ? coefficient
                 : "\\frac{" + coefficient.substr(0, slash) + "}{" + coefficient.substr(slash + 1) + "}";
      if (letter != std::string::npos) out += ' ';
    }
    if (letter == std::string::npos) continue;
    out += "\\lambda";
    // What follows the letter is empty or like "^3"; substr(1) drops the caret so that the
    // exponent can be braced.
    const std::string power = term.substr(letter + lambda.size());
    if (!power.empty()) out += "^{" + power.substr(1) + "}";
  }
  return out;
}

// Prefixes are peeled off first, recursively, then the rest is scanned left to right: "det A_2"
// becomes "\det A_{2}" and "M12(M21)" becomes "M_{12}(M_{21})".
std::string LatexName(const std::string& name) {
  if (name.rfind("det ", 0) == 0) return "\\det " + LatexName(name.substr(4));
  if (name.rfind("det(", 0) == 0) return "\\det" + LatexName(name.substr(3));
  if (name.rfind("rang ", 0) == 0) return "\\operatorname{rang} " + LatexName(name.substr(5));
  // Spelled out because the scan below makes indices of digits only and would leave "ij" as
  // ordinary letters.
  if (name == "(Aij)^T") return "(A_{ij})^{T}";
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const char c = name[i];
    if (IsLetter(c)) {
      out += c;
      ++i;
      std::size_t j = i;
      // The underscore is optional, so "x3" and "A_1" both get an index. Without digits after it
      // only the letter is consumed, and the underscore is copied as it stands.
      if (j < name.size() && name[j] == '_') ++j;
      std::size_t k = j;
      while (k < name.size() && IsDigit(name[k])) ++k;
      if (k > j) {
        out += "_{" + name.substr(j, k - j) + "}";
        i = k;
      }
      continue;
    }
    if (c == '^') {
      std::size_t j = i + 1;
      std::string power;
      if (j < name.size() && name[j] == '-') power += name[j++];
      while (j < name.size() && (IsDigit(name[j]) || IsLetter(name[j]))) power += name[j++];
      out += "^{" + power + "}";
      i = j;
      continue;
    }
    if (c == '*') {
      out += " \\cdot ";
      ++i;
      continue;
    }
    if (name.compare(i, 2, "λ") == 0) {
      // A numbered one takes its number, or a pair's two, as an index:
      // "λ1" -> "\lambda_{1}", "λ2,3" -> "\lambda_{2,3}".
      std::size_t j = i + 2;
      while (j < name.size() && IsDigit(name[j])) ++j;
      if (j + 1 < name.size() && j > i + 2 && name[j] == ',' && IsDigit(name[j + 1]))
        for (++j; j < name.size() && IsDigit(name[j]);) ++j;
      out += "\\lambda";
      if (j > i + 2) out += "_{" + name.substr(i + 2, j - i - 2) + "}";
      // Without the space a following letter would join the command: "λE" would become the
      // undefined \lambdaE.
      if (j < name.size() && IsLetter(name[j])) out += ' ';
      i = j;
      continue;
    }
    if (name.compare(i, 3, "√") == 0) {
      std::size_t j = i + 3;
      while (j < name.size() && IsDigit(name[j])) ++j;
      out += "\\sqrt{" + name.substr(i + 3, j - i - 3) + "}";
      i = j;
      continue;
    }
    if (name.compare(i, 2, "±") == 0 || name.compare(i, 3, "≈") == 0) {
      // In UTF-8 ± takes two bytes and starts with C2, while ≈ takes three and starts otherwise,
      // so the first byte settles both the command and the step.
      out += name[i] == '\xc2' ? "\\pm" : "\\approx";
      i += name[i] == '\xc2' ? 2 : 3;
      if (i < name.size() && name[i] != ' ') out += ' ';
      continue;
    }
    // A decimal comma, "1,32472", is not a comma in math mode.
    if (c == ',' && i > 0 && IsDigit(name[i - 1]) && i + 1 < name.size() && IsDigit(name[i + 1])) {
      out += "{,}";
      ++i;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

std::string WriteLatex(const Solution& s) {
  std::vector<std::string> lines;
  LatexWriter write{lines, s.separator};
  for (const Part& part : s.Parts()) std::visit(write, part);
  std::string text = "\\begin{gather*}\n";
  // The last row gets no "\\", which would otherwise open an empty row at the foot of the block.
  for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? " \\\\\n" : "\n");
  return text + "\\end{gather*}\n";
}

// The fragment must end with its own newline, as WriteLatex's result does. T2A and babel serve the
// Russian phrases, amsmath the gather*, aligned, pmatrix and \substack used above.
std::string LatexDocument(const std::string& fragment) {
  return "\\documentclass{article}\n"
         "\\usepackage[T2A]{fontenc}\n"
         "\\usepackage[utf8]{inputenc}\n"
         "\\usepackage[russian]{babel}\n"
         "\\usepackage{amsmath}\n"
         "\\usepackage{amssymb}\n"
         "\\begin{document}\n" +
         fragment + "\\end{document}\n";
}

}  // namespace core
