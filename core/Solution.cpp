#include "Solution.h"

#include "RunLimits.h"

namespace core {

Factor Factor::Number(const Rational& value) {
  Factor f;
  f.number = value;
  return f;
}

Factor Factor::Name(std::string name) {
  Factor f;
  f.kind = Kind::kName;
  f.name = std::move(name);
  return f;
}

Factor Factor::MinusOne(std::vector<int> exponent) {
  Factor f;
  f.kind = Kind::kMinusOne;
  f.exponent = std::move(exponent);
  return f;
}

Factor Factor::DeterminantOf(const ExactMatrix& m) {
  Factor f;
  f.kind = Kind::kDeterminantOf;
  f.matrix = m;
  return f;
}

Expression Expression::Value(const Rational& value) {
  return {Style::kWrittenOut, {Term{false, {Factor::Number(value)}, {}}}};
}

Expression Expression::OfName(std::string name) {
  return {Style::kWrittenOut, {Term{false, {Factor::Name(std::move(name))}, {}}}};
}

void Solution::Add(Part part) {
  CheckStop();
  parts_.push_back(std::move(part));
}

void Solution::Say(Phrase phrase, std::vector<PhraseValue> values) {
  Add(PhrasePart{phrase, std::move(values)});
}

void Solution::Show(std::string name, const ExactMatrix& m, int bar) {
  Add(MatrixPart{std::move(name), m, bar});
}

void Solution::Compute(Chain chain) { Add(Computation{{std::move(chain)}, false, std::nullopt}); }

void Solution::ComputeContinued(Chain chain) { Add(Computation{{std::move(chain)}, true, std::nullopt}); }

void Solution::Append(const Solution& other) {
  for (const Part& part : other.parts_) Add(part);
}

// ---------------------------------------------------------------------------
// The text writer.

namespace {

bool IsLoneNumber(const Expression& e) {
  return e.terms.size() == 1 && !e.terms[0].minus && !e.terms[0].over && e.terms[0].factors.size() == 1 &&
         e.terms[0].factors[0].kind == Factor::Kind::kNumber;
}

// "|4 6; 7 9|"
std::string InlineMatrixText(const ExactMatrix& m) {
  std::string text = "|";
  for (int r = 1; r <= m.Rows(); ++r) {
    if (r > 1) text += "; ";
    for (int c = 1; c <= m.Columns(); ++c) {
      if (c > 1) text += ' ';
      text += ExactText(m(r, c));
    }
  }
  return text + "|";
}

std::string FactorIn(const Factor& f, Expression::Style style, bool alone) {
  switch (f.kind) {
    case Factor::Kind::kNumber:
      if (style == Expression::Style::kCombination) return ExactText(f.number);
      return alone ? SummandText(f.number) : FactorText(f.number);
    case Factor::Kind::kName:
      return f.name;
    case Factor::Kind::kMinusOne: {
      if (f.exponent.size() == 1) return "(-1)^" + std::to_string(f.exponent[0]);
      std::string e;
      for (std::size_t i = 0; i < f.exponent.size(); ++i)
        e += (i > 0 ? "+" : "") + std::to_string(f.exponent[i]);
      return "(-1)^(" + e + ")";
    }
    case Factor::Kind::kDeterminantOf:
      return InlineMatrixText(f.matrix);
  }
  return {};
}

// A number alone is a summand; in a product or a quotient, a factor.
std::string ProductText(const std::vector<Factor>& factors, Expression::Style style, bool quotient) {
  std::string text;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    if (i > 0) {
      // A sign of swaps stands apart from the product it signs: (-1)^2 * 1*2*3.
      const Factor& before = factors[i - 1];
      text += before.kind == Factor::Kind::kMinusOne && before.exponent.size() == 1 ? " * " : "*";
    }
    text += FactorIn(factors[i], style, factors.size() == 1 && !quotient);
  }
  return text;
}

std::string TermWritten(const Term& t, Expression::Style style) {
  std::string text = ProductText(t.factors, style, t.over.has_value());
  if (t.over) {
    const bool names = !t.factors.empty() && t.factors[0].kind == Factor::Kind::kName;
    text += names ? " / " : "/";
    text += FactorIn(*t.over, style, false);
  }
  return text;
}

std::string Substituted(const char* phrase, const std::vector<PhraseValue>& values) {
  std::string text;
  std::size_t next = 0;
  for (const char* p = phrase; *p; ++p) {
    if (p[0] == '{' && p[1] == '}' && next < values.size()) {
      const auto& v = values[next++].value;
      if (const int* count = std::get_if<int>(&v)) {
        text += std::to_string(*count);
      } else if (const Rational* number = std::get_if<Rational>(&v)) {
        text += ExactText(*number);
      } else {
        const auto& names = std::get<std::vector<std::string>>(v);
        for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
      }
      ++p;
      continue;
    }
    text += *p;
  }
  return text;
}

std::string StepText(const Expression& e, bool last, bool approximate, char separator) {
  if (last && approximate && IsLoneNumber(e)) return ValueText(e.terms[0].factors[0].number, separator);
  return ExpressionText(e);
}

// Lines with the answer's word put before the first one of its block.
class Writer {
 public:
  void Line(std::string line) { out.push_back(Prefixed(std::move(line))); }
  void Matrix(const ExactMatrix& m, int bar) {
    Lines rows;
    WriteMatrix(rows, m, bar);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // A matrix begins an answer only after its name.
      out.PushMatrixRow(Prefixed(rows[i]));
    }
  }
  std::string prefix;
  Lines out;

 private:
  std::string Prefixed(std::string line) {
    if (prefix.empty()) return line;
    std::string text = std::move(prefix);
    prefix.clear();
    return text + line;
  }
};

struct PartWriter {
  Writer& w;
  char separator;

  void operator()(const PhrasePart& p) { w.Line(Substituted(PhraseText(p.phrase), p.values)); }
  void operator()(const MatrixPart& m) {
    if (!m.name.empty()) w.Line(m.name + " =");
    w.Matrix(m.matrix, m.bar);
  }
  void operator()(const RowSteps& s) {
    for (const RowOperation& op : s.operations) {
      switch (op.kind) {
        case RowOperation::Kind::kSwap:
          w.Line(SwapText(op.target, op.source));
          break;
        case RowOperation::Kind::kAddMultiple:
          w.Line(AddMultipleText(op.target, op.factor, op.source));
          break;
        case RowOperation::Kind::kScale:
          w.Line(ScaleText(op.target, op.factor));
          break;
      }
    }
    w.Matrix(s.result, s.bar);
  }
  void operator()(const Computation& c) {
    if (c.continued && !c.chains.empty()) {
      const Chain& chain = c.chains[0];
      const std::string under = std::string(chain.left.size() + 1, ' ') + "= ";
      for (std::size_t i = 0; i < chain.steps.size(); ++i) {
        const std::string step =
            StepText(chain.steps[i], i + 1 == chain.steps.size(), chain.approximate, separator);
        w.Line((i == 0 ? chain.left + " = " : under) + step);
      }
      return;
    }
    std::string line;
    for (std::size_t i = 0; i < c.chains.size(); ++i) {
      if (i > 0) line += ", ";
      line += ChainText(c.chains[i], separator);
    }
    if (c.differsFrom) line += " ≠ " + ExactText(*c.differsFrom);
    w.Line(std::move(line));
  }
  void operator()(const CheckStart&) { w.Line(PhraseText(Phrase::kCheck)); }
  void operator()(const AnswerStart&) { w.prefix = std::string(PhraseText(Phrase::kAnswer)) + " "; }
  void operator()(const WrittenLines& l) {
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
      if (l.lines.IsMatrixRow(i))
        w.out.PushMatrixRow(l.lines[i]);
      else
        w.out.push_back(l.lines[i]);
    }
  }
};

}  // namespace

std::string ExpressionText(const Expression& e) {
  if (IsLoneNumber(e)) return ExactText(e.terms[0].factors[0].number);
  std::string text;
  for (std::size_t i = 0; i < e.terms.size(); ++i) {
    const Term& t = e.terms[i];
    if (i > 0)
      text += t.minus ? " - " : " + ";
    else if (t.minus)
      text += '-';
    text += TermWritten(t, e.style);
  }
  return text;
}

std::string ChainText(const Chain& c, char separator) {
  std::string text = c.left.empty() ? "" : c.left + " = ";
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    if (i > 0) text += " = ";
    text += StepText(c.steps[i], i + 1 == c.steps.size(), c.approximate, separator);
  }
  return text;
}

Lines WriteText(const Solution& s) {
  Writer w;
  PartWriter write{w, s.separator};
  for (const Part& part : s.Parts()) std::visit(write, part);
  return std::move(w.out);
}

Chain ProductEntry(const ExactMatrix& a, const ExactMatrix& b, int r, int c, Rational* value) {
  Expression products;
  Rational sum = 0;
  for (int k = 1; k <= a.Columns(); ++k) {
    products.terms.push_back(Term{false, {Factor::Number(a(r, k)), Factor::Number(b(k, c))}, {}});
    sum += a(r, k) * b(k, c);
  }
  if (value) *value = sum;
  return Chain{Indexed('c', r, c), {std::move(products), Expression::Value(sum)}, false};
}

Chain EntrywiseEntry(const ExactMatrix& a, const ExactMatrix& b, int r, int c, bool subtract,
                     Rational* value) {
  const Rational entry = subtract ? Rational(a(r, c) - b(r, c)) : Rational(a(r, c) + b(r, c));
  if (value) *value = entry;
  const Expression sum{
      Expression::Style::kWrittenOut,
      {Term{false, {Factor::Number(a(r, c))}, {}}, Term{subtract, {Factor::Number(b(r, c))}, {}}}};
  return Chain{Indexed('c', r, c), {sum, Expression::Value(entry)}, false};
}

Chain Substitution(const ExactMatrix& coefficients, int r, const std::vector<Rational>& x, Rational* value) {
  Expression products;
  Rational sum = 0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    const int c = static_cast<int>(k) + 1;
    products.terms.push_back(Term{false, {Factor::Number(coefficients(r, c)), Factor::Number(x[k])}, {}});
    sum += coefficients(r, c) * x[k];
  }
  if (value) *value = sum;
  return Chain{"", {std::move(products), Expression::Value(sum)}, false};
}

std::optional<Term> CombinationTerm(const Rational& coefficient, const std::string& name) {
  if (coefficient == 0) return std::nullopt;
  Term t;
  t.minus = coefficient < 0;
  const Rational magnitude = abs(coefficient);
  if (magnitude != 1) t.factors.push_back(Factor::Number(magnitude));
  t.factors.push_back(Factor::Name(name));
  return t;
}

void AddUniqueAnswer(Solution& s, const std::vector<Rational>& x) {
  s.Say(Phrase::kOneSolutionAnswer);
  for (std::size_t k = 0; k < x.size(); ++k)
    s.Compute(Chain{Numbered('x', static_cast<int>(k) + 1), {Expression::Value(x[k])}, true});
}

}  // namespace core
