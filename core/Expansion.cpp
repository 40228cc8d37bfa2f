#include "ExactOperations.h"

namespace core {
namespace {

// The line to expand along: the most zeros; on a tie a row before a
// column, the lower number first, as a student scans the matrix.
struct Line {
  bool column;
  int number;
  int zeros;
  // Entry t of the line, as (row, column).
  int Row(int t) const { return column ? t : number; }
  int Column(int t) const { return column ? number : t; }
};

Line MostZeros(const ExactMatrix& m) {
  Line best{false, 1, -1};
  for (bool column : {false, true}) {
    for (int k = 1; k <= m.Rows(); ++k) {
      int zeros = 0;
      for (int t = 1; t <= m.Rows(); ++t) zeros += (column ? m(t, k) : m(k, t)) == 0;
      if (zeros > best.zeros) best = {column, k, zeros};
    }
  }
  return best;
}

// How one determinant of the expansion is called: the matrix ("A",
// "M12"), its value ("det A", "M12"), and what its own minors and
// cofactors carry after their index ("", "(M12)"), so that a minor of a
// minor is named by its place: M21(M12).
struct Names {
  std::string matrix;
  std::string value;
  std::string below;
};

// A continued computation: "det A = ..." then "      = ...".
std::string Continued(const std::string& head) { return std::string(head.size() - 2, ' ') + "= "; }

Rational Expand(Lines& out, const ExactMatrix& m, const Names& names, char separator);

// A minor written out with its matrix and computed: by the formula up to
// 3 × 3, by the same expansion beyond.
Rational WriteMinor(Lines& out, const ExactMatrix& minor, const std::string& name, char separator) {
  if (minor.Rows() == 1) {
    out.push_back(name + " = " + ExactText(minor(1, 1)));
    return minor(1, 1);
  }
  out.push_back(name + " =");
  WriteMatrix(out, minor);
  if (minor.Rows() > 3) return Expand(out, minor, {name, name, "(" + name + ")"}, separator);
  const DeterminantFormula f = FormulaOf(minor);
  const std::string head = name + " = ";
  out.push_back(head + f.products);
  out.push_back(Continued(head) + f.values);
  out.push_back(Continued(head) + ExactText(f.value));
  return f.value;
}

// "A22, A42": the cofactors of the given entries of the line.
std::string CofactorList(const Line& line, const std::vector<int>& entries, const Names& names) {
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) text += ", ";
    text += Indexed('A', line.Row(entries[i]), line.Column(entries[i])) + names.below;
  }
  return text;
}

Rational Expand(Lines& out, const ExactMatrix& m, const Names& names, char separator) {
  const int n = m.Rows();
  const bool top = names.below.empty();
  const Line line = MostZeros(m);
  const std::string number = std::to_string(line.number);
  if (line.zeros == n) {
    // Said at once: nothing to expand.
    const std::string which = top ? std::string(line.column ? "Столбец " : "Строка ")
                                  : "В " + names.matrix + (line.column ? " столбец " : " строка ");
    out.push_back(which + number + " состоит из нулей: " + names.value + " = 0.");
    return 0;
  }
  std::string heading =
      "Разложение " + names.value + " по " + (line.column ? "столбцу " : "строке ") + number + ": ";
  if (line.zeros == 0)
    heading += "нулей в " + names.matrix + " нет.";
  else
    heading += std::string(line.column ? "в нём" : "в ней") + " больше всего нулей (" +
               std::to_string(line.zeros) + ").";
  out.push_back(std::move(heading));

  std::vector<int> zero;
  for (int t = 1; t <= n; ++t)
    if (m(line.Row(t), line.Column(t)) == 0) zero.push_back(t);
  if (zero.size() == 1)
    out.push_back("Элемент при " + CofactorList(line, zero, names) +
                  " равен нулю: это слагаемое пропускаем.");
  else if (zero.size() > 1)
    out.push_back("Элементы при " + CofactorList(line, zero, names) +
                  " равны нулю: эти слагаемые пропускаем.");

  // Every needed minor and cofactor first, so that the expansion is then
  // one computation from its formula to its value.
  std::string formula, products, values;
  Rational value = 0;
  int terms = 0;
  for (int t = 1; t <= n; ++t) {
    const int i = line.Row(t), j = line.Column(t);
    const Rational& entry = m(i, j);
    const std::string cofactor = Indexed('A', i, j) + names.below;
    if (t > 1) formula += " + ";
    formula += (top ? Indexed('a', i, j) : FactorText(entry)) + "*" + cofactor;
    if (entry == 0) continue;
    const Rational minor = WriteMinor(out, m.Without(i, j), Indexed('M', i, j) + names.below, separator);
    const Rational cofactorValue = (i + j) % 2 == 0 ? minor : Rational(-minor);
    out.push_back(cofactor + " = (-1)^(" + std::to_string(i) + "+" + std::to_string(j) + ")*" +
                  FactorText(minor) + " = " + ExactText(cofactorValue));
    if (terms++ > 0) {
      products += " + ";
      values += " + ";
    }
    products += FactorText(entry) + "*" + FactorText(cofactorValue);
    values += SummandText(entry * cofactorValue);
    value += entry * cofactorValue;
  }
  const std::string head = names.value + " = ";
  out.push_back(head + formula);
  out.push_back(Continued(head) + products);
  if (terms > 1) out.push_back(Continued(head) + values);
  out.push_back(Continued(head) + (top ? ValueText(value, separator) : ExactText(value)));
  return value;
}

}  // namespace

Lines ExpansionSteps(const ExactMatrix& a, char separator) {
  Lines out{"A ="};
  WriteMatrix(out, a);
  Rational value;
  if (a.Rows() == 1) {
    value = a(1, 1);
    out.push_back("det A = " + ValueText(value, separator));
  } else {
    value = Expand(out, a, {"A", "det A", ""}, separator);
  }
  out.push_back("Ответ: det A = " + ValueText(value, separator));
  return out;
}

}  // namespace core
