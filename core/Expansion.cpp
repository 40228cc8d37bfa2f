#include "DeterminantParts.h"
#include "ExactOperations.h"

namespace core {

void SaySkippedTerms(Solution& out, const std::vector<std::string>& cofactors) {
  if (cofactors.size() == 1) {
    out.Say(Phrase::kSkipOneTerm, {cofactors});
    return;
  }
  if (NamesFitOneLine(Phrase::kSkipTerms, cofactors)) {
    out.Say(Phrase::kSkipTerms, {cofactors});
    return;
  }
  // Up to 6 × 6 the names fit one line: three of a 4 × 4 minor's minor
  // come to 56 characters with the line's beginning.
  out.Say(Phrase::kSkipTermsOpening, {cofactors});
  out.Say(Phrase::kSkipTermsClosing);
}

Solution ExpansionSteps(const ExactMatrix& a, char separator, const ChosenLine& line) {
  Solution out;
  out.separator = separator;
  out.Show("A", a);
  Rational value;
  if (a.Rows() == 1) {
    value = a(1, 1);
    out.Compute(Chain{"det A", {Expression::Value(value)}, true});
  } else {
    value = WriteExpansion(out, a, {"A", "det A", ""}, {line.column, line.number});
  }
  out.BeginAnswer();
  out.Compute(Chain{"det A", {Expression::Value(value)}, true});
  return out;
}

}  // namespace core
