/*
 * Gathers a solution as a list of parts and turns that list into lines of text. Say, Show, Compute
 * and Append all go through Add, which notes whether a check failed, measures each part and may
 * drop the steps when the listing grows too long. WriteText later visits the parts in order with a
 * PartWriter, the same writer that measured them. The text helpers build up from factors to terms,
 * expressions and chains, and the functions near the end make ready chains and row notations.
 */
#include "Solution.h"

#include "RunLimits.h"

namespace core {

Factor Factor::Number(const Rational& value) {
  Factor f;
  f.number = value;
  return f;
}

Factor Factor::Number(const Polynomial& value) {
  Factor f;
  f.kind = Kind::kPolynomial;
  f.polynomial = value;
  return f;
}

Factor Factor::Entry(const Polynomial& value) {
  Factor f = Number(value);
  // The flag makes FactorIn ask for the entry form, so -λ + 2 is written "2 - λ".
  f.entry = true;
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
  // One term with one factor, no minus and no divisor: the shape LoneEntry looks for, so the value
  // is written without brackets.
  return {Style::kWrittenOut, {Term{false, {Factor::Number(value)}, {}}}};
}

Expression Expression::Value(const Polynomial& value) {
  return {Style::kWrittenOut, {Term{false, {Factor::Number(value)}, {}}}};
}

Expression Expression::OfName(std::string name) {
  return {Style::kWrittenOut, {Term{false, {Factor::Name(std::move(name))}, {}}}};
}

namespace {
// Declared ahead because Add measures a part with the writer defined further down.
std::size_t PartBytes(const Part& part, char separator);
}  // namespace

void Solution::Add(Part part) {
  CheckRun();
  if (std::holds_alternative<CheckStart>(part)) checked_ = true;
  const bool answerStart = std::holds_alternative<AnswerStart>(part);
  // Only failures after the check begins and before the answer begins count. This comes before any
  // dropping, so the verdict is known even when the part that showed the failure is not kept.
  if (checked_ && !answerAt_) {
    const auto* c = std::get_if<Computation>(&part);
    const auto* p = std::get_if<PhrasePart>(&part);
    if ((c && c->differsFrom) || (p && p->phrase == Phrase::kCheckFailed)) checkFailed_ = true;
  }
  // Once the steps are dropped, no later part is measured here; the answer block is counted when
  // WriteText writes it.
  if (!dropped_ && ListingCounted() && !KeepSteps(PartBytes(part, separator))) {
    if (endsWhenTooLong) throw ListingTooLong();
    // The steps so far go; the answer block, begun already, stays.
    dropped_ = true;
    // With seven parts and the answer begun at index 5, the first five go, two stay and the
    // answer's index becomes 0. With no answer begun, all of them go.
    parts_.erase(parts_.begin(),
                 answerAt_ ? parts_.begin() + static_cast<std::ptrdiff_t>(*answerAt_) : parts_.end());
    if (answerAt_) answerAt_ = 0;
  }
  // After a drop, parts are ignored until the answer starts; the start itself and what follows it
  // are kept.
  if (dropped_ && !answerAt_ && !answerStart) return;
  // Taken after any erasing and before the part is added, so it is the index of the start itself.
  if (answerStart) answerAt_ = parts_.size();
  parts_.push_back(std::move(part));
}

void Solution::Say(Phrase phrase, std::vector<PhraseValue> values) {
  Add(PhrasePart{phrase, std::move(values)});
}

void Solution::Show(std::string name, AnyMatrix m, int bar) {
  Add(MatrixPart{std::move(name), std::move(m), bar});
}

void Solution::Compute(Chain chain) { Add(Computation{{std::move(chain)}, false, std::nullopt}); }

void Solution::ComputeContinued(Chain chain) { Add(Computation{{std::move(chain)}, true, std::nullopt}); }

void Solution::Append(const Solution& other) {
  // Passing each part through Add again applies this solution's check flags, limit and dropping to
  // it. The parts are then written with this solution's separator.
  for (const Part& part : other.parts_) Add(part);
}

// ---------------------------------------------------------------------------
// The text writer.

namespace {

bool IsLoneNumber(const Expression& e) {
  const Factor* f = LoneEntry(e);
  return f && f->kind == Factor::Kind::kNumber;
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
    case Factor::Kind::kPolynomial: {
      const PolynomialForm form = f.entry ? PolynomialForm::kEntry : PolynomialForm::kValue;
      if (style == Expression::Style::kCombination) return ExactText(f.polynomial, form);
      // Alone, 1/2*λ stays as it is; beside other factors or over a divisor it becomes "(1/2*λ)".
      // A combination, handled above, takes no brackets at all.
      return alone ? SummandText(f.polynomial, form) : FactorText(f.polynomial, form);
    }
    case Factor::Kind::kName:
      return f.name;
    case Factor::Kind::kMinusOne: {
      std::string text = "(-1)^";
      // A single exponent stands bare, "(-1)^2"; a sum needs its own brackets, "(-1)^(1+2)".
      if (f.exponent.size() == 1) return text += ExponentText(f.exponent);
      text += '(';
      text += ExponentText(f.exponent);
      return text += ')';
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
    // A single factor over a divisor is not alone: λ - 3 and 1/2 alike need the brackets of a
    // factor there.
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

std::string StepText(const Expression& e, bool last, bool approximate, char separator) {
  // Only the last step may be rounded, and only when it is a bare number; IsLoneNumber also
  // guarantees that the first term and factor exist. Earlier steps stay exact.
  if (last && approximate && IsLoneNumber(e)) return ValueText(e.terms[0].factors[0].number, separator);
  return ExpressionText(e);
}

// Lines with the answer's word put before the first one of its block.
class Writer {
 public:
  void Line(std::string line) { out.push_back(Prefixed(std::move(line))); }
  void Matrix(const AnyMatrix& m, int bar) {
    std::visit([&](const auto& entries) { WriteMatrix(*this, entries, bar); }, m);
  }
  void PushMatrixRow(std::string row) { out.PushMatrixRow(Prefixed(std::move(row))); }
  void ComputationLine(std::string line) { out.PushComputationLine(Prefixed(std::move(line))); }
  std::string prefix;
  Lines out;

 private:
  std::string Prefixed(std::string line) {
    if (prefix.empty()) return line;
    // The word is used once, by whichever line comes next, be it plain, a matrix row or a
    // computation. The explicit clear matters because a moved-from string need not be empty.
    std::string text = std::move(prefix);
    prefix.clear();
    return text + line;
  }
};

struct PartWriter {
  Writer& w;
  char separator;

  void operator()(const PhrasePart& p) {
    w.Line(FilledPhrase(
        PhraseText(p.phrase), p.values, [](const Rational& v) { return ExactText(v); },
        [](const std::string& name) { return name; }, RowNumbersText, StepNotationText));
  }
  void operator()(const MatrixPart& m) {
    if (!m.name.empty()) w.Line(m.name + " =");
    w.Matrix(m.matrix, m.bar);
  }
  void operator()(const RowSteps& s) {
    for (const RowOperation& op : s.operations) w.Line(RowOperationText(op));
    w.Matrix(s.result, s.bar);
  }
  void operator()(const Computation& c) {
    // ComputeContinued gives a single chain and no differsFrom, so this branch writes the first
    // chain alone, one step to a line.
    if (c.continued && !c.chains.empty()) {
      const Chain& chain = c.chains[0];
      // With a left side of width 5, six spaces put this "=" under the one in "left = ".
      const std::string under = std::string(Width(chain.left) + 1, ' ') + "= ";
      for (std::size_t i = 0; i < chain.steps.size(); ++i) {
        const std::string step =
            StepText(chain.steps[i], i + 1 == chain.steps.size(), chain.approximate, separator);
        std::string line = (i == 0 ? chain.left + " = " : under) + step;
        // Over several lines, their «=» one under the other in any face.
        if (chain.steps.size() > 1)
          w.ComputationLine(std::move(line));
        else
          w.Line(std::move(line));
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
  // Writes no line of its own; the word waits in the writer until the next line is made.
  void operator()(const AnswerStart&) { w.prefix = std::string(PhraseText(Phrase::kAnswer)) + " "; }
};

// What a part adds to the listing, each line with its line break: the
// answer's word goes before the line that follows it.
std::size_t PartBytes(const Part& part, char separator) {
  // The word and its space are counted here, without a line break, because the part after it is
  // measured by a fresh writer that has no prefix.
  if (std::holds_alternative<AnswerStart>(part)) return std::string(PhraseText(Phrase::kAnswer)).size() + 1;
  // Must live through the trial writing below, whose lines serve only to be measured.
  const Uncounted uncounted;
  Writer w;
  PartWriter write{w, separator};
  std::visit(write, part);
  std::size_t bytes = 0;
  // The 2 is the line break, the same allowance CheckRun makes for a line.
  for (const std::string& line : w.out) bytes += line.size() + 2;
  return bytes;
}

}  // namespace

std::string ExponentText(const std::vector<int>& exponent) {
  std::string text;
  for (std::size_t i = 0; i < exponent.size(); ++i) {
    if (i > 0) text += '+';
    text += std::to_string(exponent[i]);
  }
  return text;
}

const Factor* LoneEntry(const Expression& e) {
  // A minus or a divisor makes the expression more than a bare value, and so does a second term or
  // factor. The pointer returned leads into e and lasts no longer than e does.
  if (e.terms.size() != 1 || e.terms[0].minus || e.terms[0].over || e.terms[0].factors.size() != 1)
    return nullptr;
  const Factor& f = e.terms[0].factors[0];
  return f.kind == Factor::Kind::kNumber || f.kind == Factor::Kind::kPolynomial ? &f : nullptr;
}

std::string JoinedTerms(const Expression& e, std::string (*term)(const Term&, Expression::Style)) {
  std::string text;
  for (std::size_t i = 0; i < e.terms.size(); ++i) {
    const Term& t = e.terms[i];
    // The first term takes a bare "-" or nothing; later ones are joined by a spaced sign. The sign
    // lives in the term, so its factors are written without it.
    if (i > 0)
      text += t.minus ? " - " : " + ";
    else if (t.minus)
      text += '-';
    text += term(t, e.style);
  }
  return text;
}

std::string ExpressionText(const Expression& e) {
  // A whole expression that is one value needs no brackets: -λ is written "-λ", where TermWritten
  // would give "(-λ)".
  if (const Factor* f = LoneEntry(e))
    return f->kind == Factor::Kind::kNumber ? ExactText(f->number) : ExactText(f->polynomial);
  return JoinedTerms(e, TermWritten);
}

std::string ChainText(const Chain& c, char separator) {
  std::string text = c.left.empty() ? "" : c.left + " = ";
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    if (i > 0) text += " = ";
    text += StepText(c.steps[i], i + 1 == c.steps.size(), c.approximate, separator);
  }
  return text;
}

std::string FilledPhrase(const char* phrase, const std::vector<PhraseValue>& values,
                         std::string (*number)(const Rational&), std::string (*name)(const std::string&),
                         std::string (*rows)(const RowNumbers&), std::string (*step)(const StepNotation&)) {
  // Each value yields exactly one text, in order, and a list of names is first joined into one.
  // The function pointers choose the notation for numbers, names, rows and steps, so the order of
  // filling is the same for any writer.
  std::vector<std::string> texts;
  for (const PhraseValue& v : values) {
    if (const int* count = std::get_if<int>(&v.value)) {
      texts.push_back(std::to_string(*count));
    } else if (const Rational* value = std::get_if<Rational>(&v.value)) {
      texts.push_back(number(*value));
    } else if (const RowNumbers* numbers = std::get_if<RowNumbers>(&v.value)) {
      texts.push_back(rows(*numbers));
    } else if (const StepNotation* notation = std::get_if<StepNotation>(&v.value)) {
      texts.push_back(step(*notation));
    } else {
      std::string names;
      for (const std::string& one : std::get<std::vector<std::string>>(v.value))
        names += (names.empty() ? "" : ", ") + name(one);
      texts.push_back(std::move(names));
    }
  }
  return Filled(phrase, texts);
}

bool NamesFitOneLine(Phrase phrase, const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  // Measures the filled phrase, not the names alone, so the phrase's own words use up part of the
  // 80.
  return Width(Filled(PhraseText(phrase), {joined})) <= 80;
}

Lines WriteText(const Solution& s) {
  Writer w;
  PartWriter write{w, s.separator};
  if (s.StepsDropped()) {
    // Past the limit even so, the answer block is not shown either.
    CountListingAfresh();
    w.Line(PhraseText(Phrase::kStepsTooLong));
    // The check's steps may be gone, so its outcome is told in one line from the flags that Add
    // kept.
    if (s.Checked()) w.Line(PhraseText(s.CheckHeld() ? Phrase::kCheckHeldLine : Phrase::kCheckFailedLine));
    for (const Part& part : s.Parts()) std::visit(write, part);
    return std::move(w.out);
  }
  // Counted as the parts were kept.
  const Uncounted uncounted;
  for (const Part& part : s.Parts()) std::visit(write, part);
  return std::move(w.out);
}

Chain ProductEntry(const ExactMatrix& a, const ExactMatrix& b, int r, int c, Rational* value) {
  Expression products;
  ProductSum total;
  for (int k = 1; k <= a.Columns(); ++k) {
    // The written products and their sum grow in the same loop, so they cannot disagree. Row (1 2)
    // and column (3 4) give the terms 1*3 and 2*4 and the value 11. Column b must have at least as
    // many rows as a has columns.
    products.terms.push_back(Term{false, {Factor::Number(a(r, k)), Factor::Number(b(k, c))}, {}});
    total.Add(a(r, k), b(k, c));
  }
  const Rational sum = total.Value();
  if (value) *value = sum;
  return Chain{Indexed('c', r, c), {std::move(products), Expression::Value(sum)}, false};
}

Chain EntrywiseEntry(const ExactMatrix& a, const ExactMatrix& b, int r, int c, bool subtract,
                     Rational* value) {
  // Rational(...) gives both branches one type, whatever type the operators return.
  const Rational entry = subtract ? Rational(a(r, c) - b(r, c)) : Rational(a(r, c) + b(r, c));
  if (value) *value = entry;
  // Subtraction sets the term's minus and leaves the entry's own sign alone: 5 less -2 has the
  // terms 5 and a subtracted -2, and the value 7.
  const Expression sum{
      Expression::Style::kWrittenOut,
      {Term{false, {Factor::Number(a(r, c))}, {}}, Term{subtract, {Factor::Number(b(r, c))}, {}}}};
  return Chain{Indexed('c', r, c), {sum, Expression::Value(entry)}, false};
}

Chain Substitution(const ExactMatrix& coefficients, int r, const std::vector<Rational>& x, Rational* value) {
  Expression products;
  ProductSum total;
  // x counts from 0 and the matrix columns from 1. Only the first x.size() columns are read, so
  // further columns play no part.
  for (std::size_t k = 0; k < x.size(); ++k) {
    const int c = static_cast<int>(k) + 1;
    products.terms.push_back(Term{false, {Factor::Number(coefficients(r, c)), Factor::Number(x[k])}, {}});
    total.Add(coefficients(r, c), x[k]);
  }
  const Rational sum = total.Value();
  if (value) *value = sum;
  return Chain{"", {std::move(products), Expression::Value(sum)}, false};
}

std::optional<Term> CombinationTerm(const Rational& coefficient, const std::string& name) {
  // No term at all for 0, so the caller can leave the name out of the combination.
  if (coefficient == 0) return std::nullopt;
  Term t;
  // The sign moves into the term and the magnitude into a factor: -3 gives a minus, 3 and the
  // name, while -1 gives a minus and the name only.
  t.minus = coefficient < 0;
  const Rational magnitude = abs(coefficient);
  if (magnitude != 1) t.factors.push_back(Factor::Number(magnitude));
  t.factors.push_back(Factor::Name(name));
  return t;
}

void AddUniqueAnswer(Solution& s, const std::vector<Rational>& x) {
  s.Say(Phrase::kOneSolutionAnswer);
  // The chains are marked approximate, so a value, being the last step, is written by ValueText
  // with the solution's separator.
  for (std::size_t k = 0; k < x.size(); ++k)
    s.Compute(Chain{Numbered('x', static_cast<int>(k) + 1), {Expression::Value(x[k])}, true});
}

std::string RowNumbersWritten(const RowNumbers& r, const char* (*phrase)(Phrase)) {
  std::string text;
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    // The joining word comes only before the last of several rows: three rows take one comma and
    // one word, two rows just the word, one row neither. The function pointer supplies the
    // wording.
    if (i > 0) text += i + 1 == r.rows.size() ? phrase(Phrase::kAnd) : ", ";
    text += std::to_string(r.rows[i]);
  }
  return text;
}

std::string RowsInWords(const RowOperation& op, const char* (*phrase)(Phrase)) {
  if (op.kind == RowOperation::Kind::kPermute) {
    std::string order;
    for (int r : op.rows) order += (order.empty() ? "" : ", ") + std::to_string(r);
    return Filled(phrase(Phrase::kRowsPermuted), {order});
  }
  // The number of rows picks the singular or the plural phrase; both take the joined row numbers
  // as their one value.
  return Filled(phrase(op.rows.size() == 1 ? Phrase::kRowLeftOut : Phrase::kRowsLeftOut),
                {RowNumbersWritten({op.rows}, phrase)});
}

std::string StepNotationWritten(const StepNotation& s, const char* (*phrase)(Phrase),
                                std::string (*operation)(const RowOperation&)) {
  std::string text;
  for (const RowOperation& op : s.operations) text += (text.empty() ? "" : ", ") + operation(op);
  // The closing words follow the whole list once, not each operation.
  if (s.together) text += phrase(Phrase::kTogether);
  return text;
}

std::string RowNumbersText(const RowNumbers& r) { return RowNumbersWritten(r, PhraseText); }

std::string RowOperationText(const RowOperation& op) {
  const std::string target = Numbered('R', op.target);
  switch (op.kind) {
    case RowOperation::Kind::kSwap:
      return SwapText(op.target, op.source);
    case RowOperation::Kind::kAddMultiple:
      return AddMultipleText(op.target, op.factor, op.source);
    case RowOperation::Kind::kScale:
      return ScaleText(op.target, op.factor);
    case RowOperation::Kind::kCombine:
      // The target row stands on both sides: its new value is factor times itself plus other times
      // the source row. The flag marks which term comes first.
      return target + " = " + TermText(op.factor, target, true) +
             TermText(op.other, Numbered('R', op.source), false);
    case RowOperation::Kind::kMultipleOf:
      return target + " = " + TermText(op.factor, Numbered('R', op.source), true);
    case RowOperation::Kind::kPermute:
    case RowOperation::Kind::kLeaveOut:
      // These two kinds act on the list in rows, not on a target and a source, and are told in
      // words.
      return RowsInWords(op, PhraseText);
  }
  return {};
}

std::string StepNotationText(const StepNotation& s) {
  return StepNotationWritten(s, PhraseText, RowOperationText);
}

}  // namespace core
