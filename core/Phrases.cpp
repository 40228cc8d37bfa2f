/*
 * Turns phrase, refusal and noun ids into the Russian wording a listing or a message shows. The
 * wording sits in constant tables whose row position is the enum's number, so PhraseText,
 * PhraseLatex and RefusalText are plain array reads. What they return is a template: the caller
 * passes it to Filled, which puts the values in place of the "{}" marks from left to right. Values
 * that are a count with its noun can come from Counted, which picks the Russian form that agrees
 * with the number. Nothing here changes at run time, so calls share no mutable state and may come
 * in any order.
 */
#include "Phrases.h"

#include <iterator>

namespace core {
namespace {

// One phrase in its two spellings. Both spellings hold the same number of "{}" marks in the same
// order, so a list of values built for one fits the other, once the values themselves are written
// for LaTeX. Keep that match when editing either one.
struct Entry {
  // Read only by InOrder, to compare the row with its index; the lookups go by position and never
  // look at it.
  Phrase phrase;
  // Plain text, copied as it stands apart from its "{}" marks. A change in the order of the marks
  // means a change in the order of values at each caller.
  const char* text;
  // A fragment for math mode, where ordinary spaces are dropped. That is why the space before a
  // value is kept inside the \text group, as in "состоит из нулей: }". An empty LaTeX group must
  // not be written here as "{}", since Filled would take it for a place of a value.
  const char* latex;
};

// In the LaTeX form "{}" is a value in math mode: inside \text{} it stands
// between dollars.
constexpr Entry kCatalogue[] = {
    {Phrase::kAnswer, "Ответ:", "\\text{Ответ:}"},
    {Phrase::kCheck, "Проверка:", "\\text{Проверка:}"},
    {Phrase::kZeroRow, "Строка {} состоит из нулей: {} = 0.",
     "\\text{Строка ${}$ состоит из нулей: } {} = 0."},
    {Phrase::kZeroColumn, "Столбец {} состоит из нулей: {} = 0.",
     "\\text{Столбец ${}$ состоит из нулей: } {} = 0."},
    {Phrase::kNoPivot, "В столбце {} нет ведущего элемента: {} = 0.",
     "\\text{В столбце ${}$ нет ведущего элемента: } {} = 0."},
    {Phrase::kLeftZeroRow, "Строка {} левой части состоит из нулей: det A = 0.",
     "\\text{Строка ${}$ левой части состоит из нулей: } \\det A = 0."},
    {Phrase::kLeftRowBecameZero, "Строка {} левой части стала нулевой: det A = 0.",
     "\\text{Строка ${}$ левой части стала нулевой: } \\det A = 0."},
    {Phrase::kSingular, "det A = 0: матрица вырожденная.", "\\det A = 0\\text{: матрица вырожденная.}"},
    {Phrase::kNoInverse, "обратной матрицы нет, det A = 0.", "\\text{обратной матрицы нет, } \\det A = 0."},
    {Phrase::kByAdjugate, "A^-1 = 1/det A * (Aij)^T, 1/det A = {}",
     "A^{-1} = \\frac{1}{\\det A} \\cdot (A_{ij})^{T}, \\quad \\frac{1}{\\det A} = {}"},
    {Phrase::kCheckFailed, "Проверка не сошлась: неверно, что {}.",
     "\\text{Проверка не сошлась: неверно, что } {}."},
    {Phrase::kInconsistent, "{} < {}: система несовместна.", "{} < {}\\text{: система несовместна.}"},
    {Phrase::kUniqueSolution, "{} = {} = {}: система совместна, решение единственное.",
     "{} = {} = {}\\text{: система совместна, решение единственное.}"},
    {Phrase::kManySolutions,
     "{} = {} = {} < {}: система совместна, решений бесконечно много; свободных неизвестных: {}.",
     "{} = {} = {} < {}\\text{: система совместна, решений бесконечно много; свободных неизвестных: ${}$.}"},
    {Phrase::kBasicAndFree, "базисные неизвестные: {}; свободные: {}",
     "\\text{базисные неизвестные: ${}$; свободные: ${}$}"},
    {Phrase::kNoBasicAndFree, "базисных неизвестных нет; свободные: {}",
     "\\text{базисных неизвестных нет; свободные: ${}$}"},
    {Phrase::kSolutionPart, "{}:", "{}\\text{:}"},
    {Phrase::kHomogeneousCheck, "{}, однородная система:", "{}\\text{, однородная система:}"},
    {Phrase::kNoSolutionsAnswer, "решений нет.", "\\text{решений нет.}"},
    {Phrase::kOneSolutionAnswer, "единственное решение", "\\text{единственное решение}"},
    {Phrase::kManySolutionsAnswer, "бесконечно много решений", "\\text{бесконечно много решений}"},
    {Phrase::kOneFreeUnknown, "{} — свободная неизвестная, любое число",
     "{}\\text{ — свободная неизвестная, любое число}"},
    {Phrase::kFreeUnknowns, "{} — свободные неизвестные, любые числа",
     "{}\\text{ — свободные неизвестные, любые числа}"},
    {Phrase::kColumnRanks, "Столбец {}: {} = {}, {} = {}", "\\text{Столбец ${}$: } {} = {}, \\quad {} = {}"},
    {Phrase::kByColumnsAnswer, "по столбцам B", "\\text{по столбцам } B"},
    {Phrase::kColumnAnswer, "Столбец {}:", "\\text{Столбец ${}$:}"},
    {Phrase::kCramerInapplicable,
     "det A = 0: формулы Крамера неприменимы; есть ли решения, решает метод Гаусса (A*X=B).",
     "\\det A = 0\\text{: формулы Крамера неприменимы; есть ли решения, решает метод Гаусса ($A X = B$).}"},
    {Phrase::kCramerInapplicableAnswer, "формулы Крамера неприменимы, det A = 0.",
     "\\text{формулы Крамера неприменимы, } \\det A = 0."},
    {Phrase::kCramerApplies, "det A не равен нулю: решение единственное, xk = det A_k / det A.",
     "\\det A \\ne 0\\text{: решение единственное, } x_{k} = \\frac{\\det A_{k}}{\\det A}."},
    {Phrase::kMatrixMethodInapplicable,
     "Обратной матрицы нет: матричный метод неприменим; есть ли решения, решает метод Гаусса (A*X=B).",
     "\\text{Обратной матрицы нет: матричный метод неприменим; есть ли решения, решает метод Гаусса ($A X = "
     "B$).}"},
    {Phrase::kMatrixMethodProduct, "X = A^-1*B:", "X = A^{-1} B\\text{:}"},
    {Phrase::kExpandAlongRow, "Разложение {} по строке {}: в ней больше всего нулей ({}).",
     "\\text{Разложение ${}$ по строке ${}$: в ней больше всего нулей (${}$).}"},
    {Phrase::kExpandAlongColumn, "Разложение {} по столбцу {}: в нём больше всего нулей ({}).",
     "\\text{Разложение ${}$ по столбцу ${}$: в нём больше всего нулей (${}$).}"},
    {Phrase::kExpandAlongRowNoZeros, "Разложение {} по строке {}: нулей в {} нет.",
     "\\text{Разложение ${}$ по строке ${}$: нулей в ${}$ нет.}"},
    {Phrase::kExpandAlongColumnNoZeros, "Разложение {} по столбцу {}: нулей в {} нет.",
     "\\text{Разложение ${}$ по столбцу ${}$: нулей в ${}$ нет.}"},
    {Phrase::kMinorZeroRow, "В {} строка {} состоит из нулей: {} = 0.",
     "\\text{В ${}$ строка ${}$ состоит из нулей: } {} = 0."},
    {Phrase::kMinorZeroColumn, "В {} столбец {} состоит из нулей: {} = 0.",
     "\\text{В ${}$ столбец ${}$ состоит из нулей: } {} = 0."},
    {Phrase::kSkipOneTerm, "Элемент при {} равен нулю: это слагаемое пропускаем.",
     "\\text{Элемент при ${}$ равен нулю: это слагаемое пропускаем.}"},
    {Phrase::kSkipTerms, "Элементы при {} равны нулю: эти слагаемые пропускаем.",
     "\\text{Элементы при ${}$ равны нулю: эти слагаемые пропускаем.}"},
    {Phrase::kEchelonRank, "В ступенчатом виде ненулевых строк: {}, это и есть ранг.",
     "\\text{В ступенчатом виде ненулевых строк: ${}$, это и есть ранг.}"},
    {Phrase::kExpandAlongChosenRow, "Разложение {} по строке {}, как задано.",
     "\\text{Разложение ${}$ по строке ${}$, как задано.}"},
    {Phrase::kExpandAlongChosenColumn, "Разложение {} по столбцу {}, как задано.",
     "\\text{Разложение ${}$ по столбцу ${}$, как задано.}"},
    {Phrase::kChosenRowPast, "Строки {} в матрице нет: раскладываем по лучшей линии.",
     "\\text{Строки ${}$ в матрице нет: раскладываем по лучшей линии.}"},
    {Phrase::kChosenColumnPast, "Столбца {} в матрице нет: раскладываем по лучшей линии.",
     "\\text{Столбца ${}$ в матрице нет: раскладываем по лучшей линии.}"},
    {Phrase::kBFromTheLastColumn, "Внимание: b взят из последнего столбца A; для b справа — «A*X=B».",
     "\\text{Внимание: $b$ взят из последнего столбца $A$; для $b$ справа "
     "--- <<$A X = B$>>.}"},
    {Phrase::kExpression, "Выражение: {}", "\\text{Выражение: } {}"},
    {Phrase::kPowerByProducts, "Степень считается умножениями: M^k = M^(k-1)*M, каждое записано.",
     "\\text{Степень считается умножениями: } M^{k} = M^{k-1} M\\text{, каждое записано.}"},
    {Phrase::kInverseNamedA, "{}^-1: в шагах обратной матрицы {} названа A.",
     "({})^{-1}\\text{: в шагах обратной матрицы ${}$ названа } A."},
    {Phrase::kNoInverseSingularGauss,
     "Обратной матрицы к {} нет (её определитель равен 0): решаем методом Гаусса, как A*X=B.",
     "\\text{Обратной матрицы к ${}$ нет (её определитель равен 0): решаем методом Гаусса, как $A X = B$.}"},
    {Phrase::kNoInverseNotSquareGauss,
     "Обратной матрицы к {} нет (матрица не квадратная): решаем методом Гаусса, как A*X=B.",
     "\\text{Обратной матрицы к ${}$ нет (матрица не квадратная): решаем методом Гаусса, как $A X = B$.}"},
    {Phrase::kGaussNames, "В шагах метода Гаусса A = {}, B = {}.",
     "\\text{В шагах метода Гаусса } A = {},\\ B = {}."},
    {Phrase::kByTransposes, "{} ⇔ {}:", "{} \\iff {}\\text{:}"},
    {Phrase::kGaussNamesTransposed, "В шагах метода Гаусса A = {}, B = {}, X = X^T.",
     "\\text{В шагах метода Гаусса } A = {},\\ B = {},\\ X = X^{T}."},
    {Phrase::kTransposedColumns, "Столбцы X^T — строки X.", "\\text{Столбцы } X^{T} \\text{ — строки } X."},
    {Phrase::kHomogeneous, "Система однородная.", "\\text{Система однородная.}"},
    {Phrase::kFundamentalSystem,
     "Фундаментальная система решений:", "\\text{Фундаментальная система решений:}"},
    {Phrase::kFundamentalNamed, "Фундаментальная система решений: {}",
     "\\text{Фундаментальная система решений: } {}"},
    {Phrase::kEquationNoSolution, "уравнение A*X = B решений не имеет",
     "\\text{уравнение } A X = B \\text{ решений не имеет}"},
    {Phrase::kColumnInconsistent, "система {} несовместна", "\\text{система } {} \\text{ несовместна}"},
};

// Compares each row's phrase, as a number, with the row's index and gives false at the first
// difference. The lookups depend on that match: with two rows swapped, each of the two ids would
// bring up the other's sentence. It is constexpr so that the assertion below can run it during the
// build.
constexpr bool InOrder() {
  for (int i = 0; i < static_cast<int>(std::size(kCatalogue)); ++i)
    if (static_cast<int>(kCatalogue[i].phrase) != i) return false;
  return true;
}
static_assert(InOrder(), "each phrase stands at its own place");
static_assert(static_cast<int>(std::size(kCatalogue)) == static_cast<int>(Phrase::kColumnInconsistent) + 1);

// Unlike the catalogue, these rows carry no id, so their order alone ties a message to its
// Refusal, and two swapped rows would go unnoticed by the checks here. Where rows and columns are
// both filled in as bare numbers, rows come first.
constexpr const char* kRefusals[] = {
    "Матрицы нельзя перемножить: в первой {}, во второй {}.",
    "Матрицы разного размера ({} и {}) нельзя {}.",
    "Матрица пуста (строк: {}, столбцов: {}), вычислять нечего",
    "Первая матрица пуста (строк: {}, столбцов: {}), вычислять нечего",
    "Вторая матрица пуста (строк: {}, столбцов: {}), вычислять нечего",
    "{} есть только у квадратной матрицы, а в этой строк: {}, столбцов: {}",
    "В матрице системы нужны столбцы коэффициентов и последний столбец правых частей, а в этой столбцов: 1",
    "{} — только для квадратной матрицы A, а в первой матрице строк: {}, столбцов: {}",
    "Во второй матрице нужен один столбец правых частей b из {}, по одной на уравнение, а она {}",
    "В B должно быть столько же строк, сколько в A: в A {}, в B {}",
    "В A·X = B у матрицы B столько же строк, сколько у A, а здесь A {} ({}), B {} ({}).",
};
static_assert(std::size(kRefusals) == static_cast<std::size_t>(Refusal::kRowsOfEquation) + 1);

// The three forms a Russian noun takes after a number: one for 1, 21, 101; few for 2 to 4, 22 to
// 24; many for 0, 5 to 20, 25 and so on.
struct Forms {
  const char* one;
  const char* few;
  const char* many;
};
// Indexed by Noun, so the rows follow that enum's order. The last row is the genitive, for use
// after "из", where the few and many forms are the same word: "из 2 строк", "из 5 строк".
constexpr Forms kNouns[] = {
    {"столбец", "столбца", "столбцов"},
    {"строка", "строки", "строк"},
    {"строки", "строк", "строк"},
};

}  // namespace

// The id's number is the index and nothing checks it, so the id must have its row in the table.
// The pointer is to a string literal, which lives as long as the program: callers may keep it and
// must not free it.
const char* PhraseText(Phrase p) { return kCatalogue[static_cast<int>(p)].text; }
// Reads the same row as PhraseText, so the two spellings of an id cannot come from different
// entries.
const char* PhraseLatex(Phrase p) { return kCatalogue[static_cast<int>(p)].latex; }
// The template still needs its values. For kCannotMultiply, Filled with "3 столбца" and "2 строки"
// gives "Матрицы нельзя перемножить: в первой 3 столбца, во второй 2 строки."
const char* RefusalText(Refusal r) { return kRefusals[static_cast<int>(r)]; }

// Chooses the form from the last digit, unless the last two digits are 11 to 14. So 21 gives "21
// столбец", 3 gives "3 столбца", and 0 gives "0 столбцов". A negative n has remainders of zero or
// below, which match no special case, and takes the many form.
std::string Counted(int n, Noun noun) {
  const Forms& forms = kNouns[static_cast<int>(noun)];
  const int last = n % 10;
  // Taken modulo 100, not compared with n itself, so that 111 and 212 count as well: 212 % 100 is
  // 12, hence "212 строк", though its last digit alone would give "строки".
  const bool teen = n % 100 >= 11 && n % 100 <= 14;
  // The teen test has to come first: 11 ends in 1 and 12 in 2, and the later tests would give them
  // the one and few forms.
  const char* word = teen                     ? forms.many
                     : last == 1              ? forms.one
                     : last >= 2 && last <= 4 ? forms.few
                                              : forms.many;
  return std::to_string(n) + " " + word;
}

// Builds the result in one pass over the template. Inserted values are not scanned again, so a
// "{}" inside a value stays as text and takes no other value's place. With too few values the
// remaining marks are left as "{}"; surplus values are ignored. The phrase must be a non-null,
// zero-terminated string.
std::string Filled(const char* phrase, const std::vector<std::string>& values) {
  std::string text;
  std::size_t next = 0;
  for (const char* p = phrase; *p; ++p) {
    // Looking at p[1] stays inside the string: it is read only when p[0] is '{', so at worst it is
    // the terminator. Braces with something between them, as in "\frac{1}" or "\text{...}", fail
    // the test and are copied.
    if (p[0] == '{' && p[1] == '}' && next < values.size()) {
      text += values[next++];
      // Steps over '{' here and leaves '}' to the loop's own increment; without this line the
      // closing brace would be copied after the value.
      ++p;
      continue;
    }
    // Copies one char at a time, so a Cyrillic letter stored as several bytes passes through
    // whole, its bytes in order.
    text += *p;
  }
  return text;
}

}  // namespace core
