#include "Operations.h"

#include "ExactOperations.h"
#include "Expression.h"
#include "StepCheck.h"

namespace core {
namespace {

std::string Said(Refusal r, const std::vector<std::string>& values) { return Filled(RefusalText(r), values); }

std::optional<SizeMismatch> CannotMultiply(const Sizes& s) {
  if (s.aa == s.bb2) return std::nullopt;
  return SizeMismatch{
      Said(Refusal::kCannotMultiply, {Counted(s.aa, Noun::kColumns), Counted(s.bb2, Noun::kRows)}), "bb2"};
}

std::optional<SizeMismatch> NotOneShape(const Sizes& s, const char* verb) {
  if (s.bb == s.bb2 && s.aa == s.aa2) return std::nullopt;
  return SizeMismatch{Said(Refusal::kNotOneShape, {Shape(s.bb, s.aa), Shape(s.bb2, s.aa2), verb}),
                      s.bb != s.bb2 ? "bb2" : "aa2"};
}

std::optional<SizeMismatch> CannotAdd(const Sizes& s) { return NotOneShape(s, "сложить"); }
std::optional<SizeMismatch> CannotSubtract(const Sizes& s) {
  return NotOneShape(s, "вычесть одну из другой");
}

// The first matrix's own sizes, for the operations on it alone.
std::optional<SizeMismatch> FirstIsEmpty(const Sizes& s) {
  if (s.bb != 0 && s.aa != 0) return std::nullopt;
  return SizeMismatch{Said(Refusal::kEmpty, {std::to_string(s.bb), std::to_string(s.aa)}), ""};
}

std::optional<SizeMismatch> FirstNotSquare(const Sizes& s, const char* what) {
  if (auto empty = FirstIsEmpty(s)) return empty;
  if (s.bb == s.aa) return std::nullopt;
  return SizeMismatch{Said(Refusal::kNotSquare, {what, std::to_string(s.bb), std::to_string(s.aa)}), ""};
}

std::optional<SizeMismatch> NoDeterminant(const Sizes& s) { return FirstNotSquare(s, "Определитель"); }
std::optional<SizeMismatch> NoInverse(const Sizes& s) { return FirstNotSquare(s, "Обратная матрица"); }

std::optional<SizeMismatch> NotASystem(const Sizes& s) {
  if (auto empty = FirstIsEmpty(s)) return empty;
  if (s.aa >= 2) return std::nullopt;
  return SizeMismatch{RefusalText(Refusal::kNotASystem), ""};
}

// The operations on two matrices: each of them must hold a number.
std::optional<SizeMismatch> EitherIsEmpty(const Sizes& s) {
  if (s.bb == 0 || s.aa == 0)
    return SizeMismatch{Said(Refusal::kFirstEmpty, {std::to_string(s.bb), std::to_string(s.aa)}), ""};
  if (s.bb2 == 0 || s.aa2 == 0)
    return SizeMismatch{Said(Refusal::kSecondEmpty, {std::to_string(s.bb2), std::to_string(s.aa2)}),
                        s.bb2 == 0 ? "bb2" : "aa2"};
  return std::nullopt;
}

// A system A*x = b or A*X = B solved through det A or A^-1: A square.
std::optional<SizeMismatch> NotSquareSystem(const Sizes& s, const char* method) {
  if (auto empty = EitherIsEmpty(s)) return empty;
  if (s.bb == s.aa) return std::nullopt;
  return SizeMismatch{Said(Refusal::kSystemNotSquare, {method, std::to_string(s.bb), std::to_string(s.aa)}),
                      ""};
}

std::optional<SizeMismatch> NoCramer(const Sizes& s) {
  if (auto refused = NotSquareSystem(s, "Формулы Крамера")) return refused;
  if (s.aa2 == 1 && s.bb2 == s.bb) return std::nullopt;
  return SizeMismatch{
      Said(Refusal::kNotRightSides, {Counted(s.bb, Noun::kRowsGenitive), Shape(s.bb2, s.aa2)}),
      s.aa2 != 1 ? "aa2" : "bb2"};
}

std::optional<SizeMismatch> NoMatrixMethod(const Sizes& s) {
  if (auto refused = NotSquareSystem(s, "Матричный метод")) return refused;
  if (s.bb2 == s.bb) return std::nullopt;
  return SizeMismatch{Said(Refusal::kRowsOfB, {Counted(s.bb, Noun::kRows), Counted(s.bb2, Noun::kRows)}),
                      "bb2"};
}

std::optional<SizeMismatch> NoExactProduct(const Sizes& s) {
  if (auto empty = EitherIsEmpty(s)) return empty;
  return CannotMultiply(s);
}

std::optional<SizeMismatch> NoExactSum(const Sizes& s) {
  if (auto empty = EitherIsEmpty(s)) return empty;
  return CannotAdd(s);
}

std::optional<SizeMismatch> NoExactDifference(const Sizes& s) {
  if (auto empty = EitherIsEmpty(s)) return empty;
  return CannotSubtract(s);
}

std::optional<SizeMismatch> NoMatrixEquation(const Sizes& s) {
  if (auto empty = EitherIsEmpty(s)) return empty;
  if (s.bb2 == s.bb) return std::nullopt;
  return SizeMismatch{Said(Refusal::kRowsOfEquation, {Shape(s.bb, s.aa), Counted(s.bb, Noun::kRows),
                                                      Shape(s.bb2, s.aa2), Counted(s.bb2, Noun::kRows)}),
                      "bb2"};
}

// A step of a solution goes from a matrix to one of the same size, or to
// one with rows left out.
std::optional<SizeMismatch> NoStepCheck(const Sizes& s) {
  if (auto empty = EitherIsEmpty(s)) return empty;
  if (s.aa2 == s.aa && s.bb2 < s.bb) return std::nullopt;
  return NotOneShape(s, "получить одну из другой преобразованиями строк");
}

// The eigenvalues of a square matrix of up to 6 rows.
std::optional<SizeMismatch> NoEigen(const Sizes& s) {
  if (auto refused = FirstNotSquare(s, "Собственные значения")) return refused;
  if (s.bb <= 6) return std::nullopt;
  return SizeMismatch{Said(Refusal::kEigenTooLarge, {std::to_string(s.bb), std::to_string(s.aa)}), ""};
}

// A refusal of the sizes alone.
template <std::optional<SizeMismatch> (*refuses)(const Sizes&)>
std::optional<SizeMismatch> OnSizes(const Request& r) {
  return refuses(r.sizes);
}

constexpr Operation kTable[] = {
    {kProduct, "*", "*", "", "произведение", Reads::kBoth, SecondSizes::kDesigned, OnSizes<CannotMultiply>,
     nullptr},
    {kSum, "+", "+", "", "сумма", Reads::kBoth, SecondSizes::kDesigned, OnSizes<CannotAdd>, nullptr},
    {kDifference, "-", "-", "", "разность", Reads::kBoth, SecondSizes::kDesigned, OnSizes<CannotSubtract>,
     nullptr},
    {kDeterminant, "det", "det", "определитель", "определитель", Reads::kFirst, SecondSizes::kDesigned,
     OnSizes<NoDeterminant>, [](const ExactInput& in) { return DeterminantSteps(in.a, in.separator); }},
    {kInverse, "A^-1", "A^-1", "обратная матрица", "обратная матрица", Reads::kFirst, SecondSizes::kDesigned,
     OnSizes<NoInverse>, [](const ExactInput& in) { return InverseSteps(in.a, in.separator); }},
    {kTranspose, "A^T", "A^T", "транспонированная матрица", "транспонированная матрица", Reads::kFirst,
     SecondSizes::kDesigned, OnSizes<FirstIsEmpty>,
     [](const ExactInput& in) { return TransposeSteps(in.a); }},
    {kRank, "rang", "rang", "ранг матрицы", "ранг матрицы", Reads::kFirst, SecondSizes::kDesigned,
     OnSizes<FirstIsEmpty>, [](const ExactInput& in) { return RankSteps(in.a); }},
    {kSystem, "A|b", "A|b", "система уравнений, метод Гаусса", "система уравнений, метод Гаусса",
     Reads::kFirst, SecondSizes::kDesigned, OnSizes<NotASystem>,
     [](const ExactInput& in) { return SystemSteps(in.a, in.separator); }},
    {kMatrixEquation, "A*X=B", "AX=B", "система A·X = B, метод Гаусса", "система A·X = B, метод Гаусса",
     Reads::kBoth, SecondSizes::kRowsFromRows, OnSizes<NoMatrixEquation>,
     [](const ExactInput& in) { return MatrixEquationSteps(in.a, in.b, in.separator); }},
    {kCramer, "Крамер", "Кр", "система, формулы Крамера", "система, формулы Крамера", Reads::kBoth,
     SecondSizes::kColumnOfRows, OnSizes<NoCramer>,
     [](const ExactInput& in) { return CramerSteps(in.a, in.b, in.separator); }},
    {kMatrixMethod, "A^-1*B", "A⁻¹B", "матричный метод, X = A^-1·B", "матричный метод", Reads::kBoth,
     SecondSizes::kRowsFromRows, OnSizes<NoMatrixMethod>,
     [](const ExactInput& in) { return MatrixMethodSteps(in.a, in.b, in.separator); }},
    {kExpansion, "det разл.", "Разл", "определитель разложением по строке или столбцу",
     "определитель разложением по строке или столбцу", Reads::kFirst, SecondSizes::kDesigned,
     OnSizes<NoDeterminant>, [](const ExactInput& in) { return ExpansionSteps(in.a, in.separator, in.line); },
     AlsoReads::kChosenLine},
    {kExactProduct, "A*B точно", "A*B·", "произведение в дробях", "произведение в дробях", Reads::kBoth,
     SecondSizes::kRowsFromColumns, OnSizes<NoExactProduct>,
     [](const ExactInput& in) { return ExactProductSteps(in.a, in.b); }},
    {kExactSum, "A+B точно", "A+B·", "сумма в дробях", "сумма в дробях", Reads::kBoth,
     SecondSizes::kSameSizes, OnSizes<NoExactSum>,
     [](const ExactInput& in) { return ExactSumSteps(in.a, in.b); }},
    {kExactDifference, "A-B точно", "A-B·", "разность в дробях", "разность в дробях", Reads::kBoth,
     SecondSizes::kSameSizes, OnSizes<NoExactDifference>,
     [](const ExactInput& in) { return ExactDifferenceSteps(in.a, in.b); }},
    {kStepCheck, "A ~ B", "A~B", "проверка шага: получена ли B из A преобразованиями строк",
     "проверка шага: получена ли B из A преобразованиями строк", Reads::kBoth, SecondSizes::kSameSizes,
     OnSizes<NoStepCheck>, [](const ExactInput& in) { return StepCheckSteps(in.a, in.b); }},
    {kEigen, "λ", "λ", "собственные значения и собственные векторы",
     "собственные значения и собственные векторы", Reads::kFirst, SecondSizes::kDesigned, OnSizes<NoEigen>,
     [](const ExactInput& in) { return EigenSteps(in.a, in.separator); }},
};

constexpr bool InOrder() {
  for (int i = 0; i < static_cast<int>(std::size(kTable)); ++i)
    if (kTable[i].id != i) return false;
  return true;
}
static_assert(InOrder(), "each operation stands at its own index");

constexpr Operation kExpressionRow = {
    kExpression,
    "",
    "",
    "выражение",
    "выражение",
    Reads::kFirst,
    SecondSizes::kDesigned,
    [](const Request&) { return std::optional<SizeMismatch>(); },
    [](const ExactInput& in) { return ExpressionSteps(in.expression, in.a, in.b, in.separator); },
    AlsoReads::kExpression};

}  // namespace

std::string Shape(int rows, int columns) { return std::to_string(rows) + " × " + std::to_string(columns); }

std::span<const Operation> Operations() { return kTable; }

const Operation& ExpressionOperation() { return kExpressionRow; }

const Operation* OperationFor(int index, std::string_view typed) {
  if (index >= 0) return OperationAt(index);
  return IsExpressionText(typed) ? &kExpressionRow : nullptr;
}

int ExactTwin(int operation) {
  switch (operation) {
    case kProduct:
      return kExactProduct;
    case kSum:
      return kExactSum;
    case kDifference:
      return kExactDifference;
    default:
      return -1;
  }
}

const Operation* OperationAt(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kTable))) return nullptr;
  return &kTable[index];
}

Request RequestOf(const CalcInputs& inputs, const Operation* op) {
  Request r{inputs.ReadSizes(), {}, {}};
  if (op && op->alsoReads == AlsoReads::kExpression) r.expression = inputs.TypedText();
  if (op && op->alsoReads == AlsoReads::kChosenLine) r.line = inputs.Line();
  return r;
}

std::optional<Sizes> FollowingSizes(const Sizes& s, int operation, bool chosen) {
  const Operation* op = OperationAt(operation);
  Sizes follow = s;
  switch (op ? op->secondSizes : SecondSizes::kDesigned) {
    case SecondSizes::kDesigned:
      if (chosen) return std::nullopt;
      follow.bb2 = s.aa;
      break;
    case SecondSizes::kRowsFromColumns:
      follow.bb2 = s.aa;
      break;
    case SecondSizes::kRowsFromRows:
      follow.bb2 = s.bb;
      break;
    case SecondSizes::kColumnOfRows:
      follow.bb2 = s.bb;
      follow.aa2 = 1;
      break;
    case SecondSizes::kSameSizes:
      follow.bb2 = s.bb;
      follow.aa2 = s.aa;
      break;
  }
  return follow;
}

}  // namespace core
