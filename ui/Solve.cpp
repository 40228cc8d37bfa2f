#include "Solve.h"

#include <QStringList>
#include <algorithm>
#include <csignal>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "Calculator.h"
#include "Combinable.h"
#include "ErrorBox.h"
#include "Expression.h"
#include "Operations.h"
#include "RunLimits.h"
#include "Solution.h"
#include "SolutionLatex.h"
#include "Unit1.h"

namespace ui {
namespace {

// What cannot be computed: the message, without the program's name.
struct Refused {
  QString message;
};

// A matrix as typed: its rows of cell texts.
using Typed = std::vector<std::vector<std::string>>;

// The expression's row by its own word, "выражение": the text is then
// given in --expression.
bool NamesExpressionRow(const QString& item) {
  return item == QString::fromUtf8(core::ExpressionOperation().description);
}

// Each operation by its name in the selector's list ("det", "A ~ B") or by
// its index there.
const core::Operation& Item(const QString& item) {
  const bool digits = !item.isEmpty() && std::all_of(item.begin(), item.end(), [](QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
  });
  if (digits && item.size() <= 3)
    if (const core::Operation* op = core::OperationAt(item.toInt())) return *op;
  QStringList names;
  // Any other text is an expression, as typed into the selector; but a word
  // that reads as none ("rank", "Kramer") was meant for an item's name.
  if (!digits && core::IsExpressionText(item.toStdString())) {
    for (const core::Operation& op : core::Operations())
      if (item == QString::fromUtf8(op.name) || item == QString::fromUtf8(op.shortName)) return op;
    if (NamesExpressionRow(item) || !core::IsUnknownWord(item.toStdString()))
      return core::ExpressionOperation();
  }
  for (const core::Operation& op : core::Operations()) {
    const QString name = QString::fromUtf8(op.name);
    if (item == name) return op;
    names << QStringLiteral("«%1»").arg(name);
  }
  throw Refused{QStringLiteral("неизвестное действие «%1». Действия — как в списке окна: %2; "
                               "или номер действия в списке, от 0 до %3")
                    .arg(item, names.join(QStringLiteral(", ")))
                    .arg(core::Operations().size() - 1)};
}

// "2 1 -1; 0 1/2 3": cells by blanks, rows by ";" (one after the last row is
// allowed); at most 6 rows of the same number of cells, at most 6.
Typed ReadMatrix(const QString& text, const QString& option) {
  QStringList rows = text.split(QLatin1Char(';'));
  if (rows.size() > 1 && rows.back().trimmed().isEmpty()) rows.removeLast();
  Typed m;
  for (const QString& row : rows) {
    const QStringList cells = row.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (cells.isEmpty()) {
      if (rows.size() == 1) throw Refused{QStringLiteral("в %1 нет ни одного числа").arg(option)};
      throw Refused{QStringLiteral("в %1 строка %2 пуста").arg(option).arg(m.size() + 1)};
    }
    m.emplace_back();
    for (const QString& cell : cells) m.back().push_back(cell.toStdString());
  }
  const auto size = [](std::size_t n) { return static_cast<int>(n); };
  if (size(m.size()) > core::kMaxSize)
    throw Refused{QStringLiteral("в %1 строк: %2, а матрица бывает не больше %3 × %3")
                      .arg(option)
                      .arg(m.size())
                      .arg(core::kMaxSize)};
  for (std::size_t r = 1; r < m.size(); ++r)
    if (m[r].size() != m[0].size())
      throw Refused{QStringLiteral("в %1 строки разной длины: в строке 1 клеток: %2, в строке %3 — %4")
                        .arg(option)
                        .arg(m[0].size())
                        .arg(r + 1)
                        .arg(m[r].size())};
  if (size(m[0].size()) > core::kMaxSize)
    throw Refused{QStringLiteral("в %1 столбцов: %2, а матрица бывает не больше %3 × %3")
                      .arg(option)
                      .arg(m[0].size())
                      .arg(core::kMaxSize)};
  return m;
}

// The typed matrices as the run reads the window: the sizes from them, each
// cell's text by its box's name.
class TypedInputs : public core::CalcInputs {
 public:
  TypedInputs(Typed a, Typed b, int operation, std::string expression, core::ChosenLine line)
      : a_(std::move(a)),
        b_(std::move(b)),
        operation_(operation),
        expression_(std::move(expression)),
        line_(line) {}

  core::Sizes ReadSizes() const override {
    const auto rows = [](const Typed& m) { return static_cast<int>(m.size()); };
    const auto columns = [](const Typed& m) { return m.empty() ? 0 : static_cast<int>(m[0].size()); };
    return {columns(a_), rows(a_), columns(b_), rows(b_)};
  }
  std::string CellText(const std::string& cellName) const override {
    const auto place = core::CellPlaceOf(cellName);
    if (!place) throw std::invalid_argument("no cell box named " + cellName);
    const Typed& m = place->letter == 'z' ? a_ : b_;
    const auto r = static_cast<std::size_t>(place->row - 1), c = static_cast<std::size_t>(place->column - 1);
    return r < m.size() && c < m[r].size() ? m[r][c] : std::string();
  }
  int OperationIndex() const override { return operation_; }
  std::string TypedText() const override { return expression_; }
  core::ChosenLine Line() const override { return line_; }

 private:
  Typed a_, b_;
  int operation_;
  std::string expression_;
  core::ChosenLine line_;
};

// --line VALUE: the selector's own text or its ASCII twin; nullopt for a
// text that is neither. {} is the best line.
std::optional<core::ChosenLine> LineNamed(const QString& value) {
  if (value == QStringLiteral("лучшая линия") || value == QLatin1String("best")) return core::ChosenLine{};
  const struct {
    QString word;
    bool column;
  } kinds[] = {{QStringLiteral("строка "), false},
               {QStringLiteral("row"), false},
               {QStringLiteral("столбец "), true},
               {QStringLiteral("column"), true}};
  for (const auto& kind : kinds) {
    if (!value.startsWith(kind.word)) continue;
    const QString digits = value.mid(kind.word.size());
    bool number = false;
    const int n = digits.toInt(&number);
    if (number && digits == QString::number(n) && n >= 1 && n <= core::kMaxSize)
      return core::ChosenLine{kind.column, n};
  }
  return std::nullopt;
}

// What the operation reads besides its matrices, as its row of the table
// says: an expression (--expression), a chosen row or column of the first
// matrix (--row, --column, --line); given to one that reads none, it is
// refused.
core::ChosenLine ChosenLineOf(const SolveRequest& request, const core::Operation& op) {
  const QString name = QString::fromUtf8(op.name);
  const bool reads = op.alsoReads == core::AlsoReads::kChosenLine;
  if (request.line && (request.row || request.column))
    throw Refused{QStringLiteral("выберите линию одним параметром: --line, --row или --column")};
  if (request.line) {
    if (!reads)
      throw Refused{
          QStringLiteral("действие «%1» не читает выбранной строки или столбца (--line)").arg(name)};
    if (const std::optional<core::ChosenLine> line = LineNamed(*request.line)) return *line;
    throw Refused{QStringLiteral("--line — «лучшая линия», «строка N» или «столбец N», как в списке окна, "
                                 "или best, rowN, columnN (N от 1 до %1), а не «%2»")
                      .arg(core::kMaxSize)
                      .arg(*request.line)};
  }
  if (request.row && request.column)
    throw Refused{QStringLiteral("выберите строку (--row) или столбец (--column), не то и другое")};
  const std::optional<QString>& chosen = request.row ? request.row : request.column;
  // None chosen: the line with the most zeros, as the window's default.
  if (!chosen) return {};
  const QString option = request.row ? QStringLiteral("--row") : QStringLiteral("--column");
  if (!reads)
    throw Refused{
        QStringLiteral("действие «%1» не читает выбранной строки или столбца (%2)").arg(name, option)};
  bool number = false;
  const int n = chosen->toInt(&number);
  if (!number || n < 1 || n > core::kMaxSize)
    throw Refused{
        QStringLiteral("%1 — номер от 1 до %2, а не «%3»").arg(option).arg(core::kMaxSize).arg(*chosen)};
  return core::ChosenLine{!request.row, n};
}

std::string ExpressionOf(const SolveRequest& request, const core::Operation& op) {
  const QString name = QString::fromUtf8(op.name);
  const bool reads = op.alsoReads == core::AlsoReads::kExpression;
  const bool named = reads && NamesExpressionRow(request.item);
  if (!request.expression) {
    if (named)
      throw Refused{QStringLiteral("действие «%1» читает выражение: задайте его в --expression, "
                                   "например --expression \"2A - 3B^T\"")
                        .arg(request.item)};
    // The item itself is the expression: --solve "2A - 3B^T".
    if (reads) return request.item.toStdString();
    return {};
  }
  if (!reads) throw Refused{QStringLiteral("действие «%1» не читает выражения (--expression)").arg(name)};
  // Two expressions, the item's and the option's: neither is taken over
  // the other.
  if (!named && request.item.trimmed() != request.expression->trimmed())
    throw Refused{QStringLiteral("два разных выражения: «%1» в --solve и «%2» в --expression; "
                                 "задайте одно, или --solve выражение --expression \"…\"")
                      .arg(request.item, *request.expression)};
  return request.expression->toStdString();
}

// The error box's text: the message, and the Russian line under it.
QString BoxText(const std::exception& e) {
  QString text = ErrorBoxText(QString::fromUtf8(e.what()));
  if (const auto* calc = dynamic_cast<const core::CalcError*>(&e); calc && !calc->Detail().empty())
    text += QLatin1Char('\n') + QString::fromUtf8(calc->Detail());
  return text;
}

QString Listing(const SolveRequest& request) {
  const core::Operation& op = Item(request.item);
  if (request.latex && !op.exact) {
    QStringList exact;
    for (const core::Operation& each : core::Operations())
      if (each.exact) exact << QStringLiteral("«%1»").arg(QString::fromUtf8(each.name));
    throw Refused{QStringLiteral("«%1» пишет ход решения только текстом: LaTeX (--latex) — у точных действий "
                                 "(%2) и у выражений")
                      .arg(QString::fromUtf8(op.name), exact.join(QStringLiteral(", ")))};
  }
  char separator = LocaleSeparator();
  if (request.separator) {
    if (*request.separator != QLatin1String(",") && *request.separator != QLatin1String("."))
      throw Refused{QStringLiteral("десятичный разделитель --separator — «,» или «.», а не «%1»")
                        .arg(*request.separator)};
    separator = request.separator->front().toLatin1();
  }
  if (!request.a)
    throw Refused{QStringLiteral("нет первой матрицы: задайте её в --a, например --a \"2 1 -1; 0 1/2 3\"")};
  Typed a = ReadMatrix(*request.a, QStringLiteral("--a"));
  Typed b;
  if (op.reads == core::Reads::kBoth && !request.b)
    throw Refused{QStringLiteral("действие «%1» читает и вторую матрицу: задайте её в --b")
                      .arg(QString::fromUtf8(op.name))};
  // Given, the second matrix stands where the window's second grid does:
  // read only by what reads it (an expression that names B, the b on the
  // right that «A|b» warns of).
  if (request.b) b = ReadMatrix(*request.b, QStringLiteral("--b"));
  const std::string typedExpression = ExpressionOf(request, op);
  const core::ChosenLine line = ChosenLineOf(request, op);
  const TypedInputs inputs(std::move(a), std::move(b), op.id, typedExpression, line);

  core::Calculator calc(separator);
  core::AnswerText answer;
  try {
    // Asked before the run, as the window asks before «Вычислить» runs.
    if (const auto mismatch = core::Mismatch(core::RequestOf(inputs, &op), op.id))
      throw core::CalcError(mismatch->message, mismatch->field);
    // The window's bound of a listing's length.
    core::RunLimits limits;
    core::RunScope scope(limits);
    calc.Button1Click(inputs, answer);
  } catch (const std::exception& e) {
    throw Refused{BoxText(e)};
  }
  if (answer.Text() == core::kTooLongLine) throw Refused{QString::fromUtf8(core::kTooLongLine)};
  if (request.latex) {
    // Kept by the run whenever its listing was written whole.
    const std::shared_ptr<const core::Solution> solution = calc.LastSolution();
    if (!solution) throw Refused{QStringLiteral("решение не записано, LaTeX писать не из чего")};
    QString latex = QString::fromStdString(core::WriteLatex(*solution));
    if (!latex.endsWith(QLatin1Char('\n'))) latex += QLatin1Char('\n');
    return latex;
  }
  return QString::fromStdString(answer.Text()).replace(QLatin1String("\r\n"), QLatin1String("\n")) +
         QLatin1Char('\n');
}

}  // namespace

CommandLineOutcome Solve(const SolveRequest& request) {
  // A run from the command line ends on Ctrl+C as any command does; only
  // the windows end through their event loop.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  try {
    return CommandLineOutcome{0, Listing(request), QString()};
  } catch (const Refused& refused) {
    return CommandLineOutcome{2, QString(),
                              QStringLiteral("lorvena: ") + refused.message + QLatin1Char('\n')};
  }
}

}  // namespace ui
