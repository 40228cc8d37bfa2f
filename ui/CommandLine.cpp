/*
 * Turns the program's arguments into either a finished outcome (exit status, text for standard
 * output, text for standard error) or an empty result, which means that the windows open.
 * ReadCommandLine lets Qt's parser split the arguments but words the failures itself in Russian,
 * and hands a --solve command to Solve(). Report then delivers an outcome to the terminal or to a
 * message box and returns the status to exit with. Reading prints nothing itself, so the outcome
 * has to be passed to Report to be seen. The help is one constant joined from pieces that differ
 * between Windows and other systems.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <algorithm>

#include "Platform.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "Solve.h"

#ifndef LORVENA_VERSION
#error "LORVENA_VERSION comes from the CMake project"
#endif

namespace ui {
namespace {

// Where to read more. Windows has no manual pages.
#ifdef _WIN32
const QString kMore = QStringLiteral(
    "Подробнее — в руководстве пользователя, на которое ссылается\n"
    "окно «О программе».\n");
#else
const QString kMore = QStringLiteral(
    "Подробнее: man lorvena и руководство пользователя, на которое\n"
    "ссылается окно «О программе».\n");
#endif

// A teacher's key: one exercise in thirty variants, from a loop of the
// system's own shell (on Windows a file a variant).
#ifdef _WIN32
const QString kConsole = QStringLiteral(
    "В командной строке Windows вычисляет lorvena-cli.exe с теми же\n"
    "параметрами: командная строка дожидается её и видит код выхода.\n"
    "\n");
// Written for the interactive prompt: a batch file would need "%%n". The "@" keeps the prompt from
// echoing each command. The "%n" survives because the help text never passes through arg().
const QString kKeyExample = QStringLiteral(
    "  for /L %n in (1,1,30) do @lorvena-cli --solve det --a \"%n 2 1; 1 %n 0; 2 1 %n\" > вариант-%n.txt\n");
#else
// Empty here, so that kHelp can be joined the same way on both systems.
const QString kConsole;
// For n = 2 the matrix is "2 2 1; 1 2 0; 2 1 2". The redirection stands after "done", so all
// thirty variants land in one file, each under its heading.
const QString kKeyExample = QStringLiteral(
    "  for n in $(seq 30); do\n"
    "    echo \"Вариант $n\"; lorvena --solve det --a \"$n 2 1; 1 $n 0; 2 1 $n\"\n"
    "  done > ключ.txt\n");
#endif

// Joined when the program starts, from kConsole, kKeyExample and kMore. Constants of one source
// file are initialized in the order they are defined, so those three must stay above this one.
const QString kHelp =
    QStringLiteral(
        "Использование: lorvena [параметр]\n"
        "       lorvena --solve ДЕЙСТВИЕ --a \"МАТРИЦА\" [--b \"МАТРИЦА\"] [--separator ,|.] [--latex]\n"
        "               [--expression ТЕКСТ] [--row N | --column N | --line ЛИНИЯ]\n"
        "\n"
        "Лорвена — калькулятор матриц до 6 × 6: произведение с ходом решения,\n"
        "сумма и разность; в точных дробях — определитель, обратная матрица,\n"
        "ранг, системы уравнений (метод Гаусса, формулы Крамера, матричный\n"
        "метод), проверка шага решения, собственные значения и векторы.\n"
        "Ответ дописывается в текстовый файл.\n"
        "\n"
        "Параметры:\n"
        "  -h, --help     показать эту справку и выйти\n"
        "  -v, --version  показать версию и выйти\n"
        "  --reset        открыть окно как при первом запуске, удалив\n"
        "                 сохранённые настройки и матрицы\n"
        "  --solve ДЕЙСТВИЕ\n"
        "                 вычислить без окна и вывести ход решения, как его\n"
        "                 пишет «Вычислить»; ДЕЙСТВИЕ — имя в списке действий\n"
        "                 окна (det, A^-1, A|b, Крамер, A ~ B, λ, *, …) или его\n"
        "                 номер в списке, от 0; любой другой текст — выражение,\n"
        "                 как в поле действия: \"2A - 3B^T\", \"X*A = B\"\n"
        "  --a МАТРИЦА    первая матрица: клетки через пробел, строки через «;»,\n"
        "                 числа и дроби как в клетках окна: \"2 1 -1; 0 1/2 3\"\n"
        "  --b МАТРИЦА    вторая матрица, для действий над двумя матрицами\n"
        "  --separator ,|.\n"
        "                 десятичный разделитель (по умолчанию — языка системы)\n"
        "  --row N, --column N, --expression ТЕКСТ\n"
        "                 выбранная строка или столбец первой матрицы, выражение —\n"
        "                 для действий, которые их читают; выражение отдельно:\n"
        "                 --solve выражение --expression \"2A - 3B^T\"\n"
        "  --line ЛИНИЯ   линия разложения, как в списке окна: \"лучшая линия\",\n"
        "                 \"строка 2\", \"столбец 3\" или best, row2, column3\n"
        "  --latex        вывести решение точного действия (от det до λ) или\n"
        "                 выражения фрагментом LaTeX (amsmath), как «Копировать\n"
        "                 как LaTeX», вместо текста\n"
        "\n"
        "Без параметров открывается окно программы. С --solve ход решения\n"
        "выводится в UTF-8, код выхода 0; отказ, ошибка в клетке или в\n"
        "параметрах — сообщение окна в поток ошибок, код выхода 2.\n"
        "\n") +
    kConsole + QStringLiteral("Пример: ключ к тридцати вариантам одного задания.\n") + kKeyExample +
    QStringLiteral("\n") + kMore;

// Qt reads these itself from the same command line; they are accepted here
// and left alone.
const char* const kQtValueOptions[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                       "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "display",
                                       "style",           "stylesheet",         "session",       "geometry",
                                       "qmljsdebugger"};
// Kept apart from the options with a value, because a value option also takes the argument after
// it. This list is used twice below: to register the names, and to recognise a flag that was given
// a value.
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

}  // namespace

// The order of the checks decides what wins: a parse failure, then a stray argument, then help,
// version and --solve, then a matrix option without --solve, and --reset last. So "--help
// --version" shows the help, and "--solve det --reset" computes and leaves the settings alone.
std::optional<CommandLineOutcome> ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // Qt's options are single-dash words: "-platform offscreen".
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);
  // The command line that computes (Solve.h).
  const QCommandLineOption solve(QStringLiteral("solve"), QString(), QStringLiteral("item"));
  // The value name is not shown to the user, as the help is written by hand, but it must not be
  // empty: that is what makes the parser expect a value. The value is the next argument even if it
  // begins with a dash, so --a "-1 2; 3 4" works.
  const QCommandLineOption first(QStringLiteral("a"), QString(), QStringLiteral("matrix"));
  const QCommandLineOption second(QStringLiteral("b"), QString(), QStringLiteral("matrix"));
  const QCommandLineOption separator(QStringLiteral("separator"), QString(), QStringLiteral("separator"));
  const QCommandLineOption expression(QStringLiteral("expression"), QString(), QStringLiteral("text"));
  const QCommandLineOption row(QStringLiteral("row"), QString(), QStringLiteral("number"));
  const QCommandLineOption column(QStringLiteral("column"), QString(), QStringLiteral("number"));
  const QCommandLineOption line(QStringLiteral("line"), QString(), QStringLiteral("line"));
  const QCommandLineOption latex(QStringLiteral("latex"));
  parser.addOptions({solve, first, second, separator, expression, row, column, line, latex});
  // With --solve every failure, of the options too, has status 2.
  const bool solving = std::any_of(
      arguments.begin() + (arguments.isEmpty() ? 0 : 1), arguments.end(), [](const QString& argument) {
        // The part before "=" is compared, so "--solve=det" counts as well as "--solve det". The
        // single-dash spelling counts too, since the parser reads "-solve" as the long option.
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        return typed == QLatin1String("--solve") || typed == QLatin1String("-solve");
      });
  // Found from the raw arguments, because the status is also needed when parsing fails and the
  // parser's answers cannot be relied on.
  const int failed = solving ? 2 : 1;
  const QCommandLineOption reset(QStringLiteral("reset"));
  parser.addOption(reset);
  for (const char* name : kQtValueOptions) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlagOptions) {
    QCommandLineOption option{QString::fromLatin1(name)};
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  const QString usage = QStringLiteral("Справка: lorvena --help\n");
  // parse() only reports a failure, where process() would print Qt's own message and exit. That
  // leaves the wording and the status to the code here.
  if (!parser.parse(arguments)) {
    QString what;
    // An option that takes no value, given one: "--help=1".
    QString flagWithValue;
    // Must name each option registered without a value, in all its spellings. One left out here
    // would, when given a value, fall through to the last branch and be reported as needing one.
    QStringList flags = {QStringLiteral("h"),       QStringLiteral("help"),  QStringLiteral("v"),
                         QStringLiteral("version"), QStringLiteral("reset"), QStringLiteral("latex")};
    for (const char* name : kQtFlagOptions) flags << QString::fromLatin1(name);
    for (const QString& argument : arguments.mid(1)) {
      // After "--" everything is a plain argument, whatever it begins with.
      if (argument == QStringLiteral("--")) break;
      if (!argument.startsWith(QLatin1Char('-')) || !argument.contains(QLatin1Char('='))) continue;
      const QString typed = argument.section(QLatin1Char('='), 0, 0);
      QString bare = typed;
      while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
      // For "--help=1", typed is "--help" and bare is "help", so the message names "--help".
      if (flags.contains(bare)) {
        flagWithValue = typed;
        break;
      }
    }
    // Tested first, so with "--foo --help=1" the unknown "--foo" is the one reported.
    if (!parser.unknownOptionNames().isEmpty()) {
      // Named as typed, with its dashes.
      const QString name = parser.unknownOptionNames().first();
      // The parser gives the name without dashes; it stands in if no argument matches.
      QString typed = name;
      for (const QString& argument : arguments.mid(1)) {
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
        // The dash is required so that a plain argument "foo" standing before "--foo" is not taken
        // for the option.
        if (argument.startsWith(QLatin1Char('-')) && bare == name) {
          typed = argument.section(QLatin1Char('='), 0, 0);
          break;
        }
      }
      what = QStringLiteral("неизвестный параметр «%1»").arg(typed);
    } else if (!flagWithValue.isEmpty()) {
      what = QStringLiteral("параметр «%1» не принимает значения").arg(flagWithValue);
    } else {
      // The one other failure: an option of Qt's given without its value.
      const QString option = parser.errorText().section(QLatin1Char('\''), 1, 1);
      // The name comes from between the single quotes of Qt's message: "Missing value after
      // '--a'." gives "--a". It depends on the message keeping those quotes.
      what = QStringLiteral("после параметра «%1» нужно значение").arg(option);
    }
    return CommandLineOutcome{failed, QString(),
                              QStringLiteral("lorvena: ") + what + QLatin1Char('\n') + usage};
  }
  if (!parser.positionalArguments().isEmpty())
    return CommandLineOutcome{
        // An unquoted matrix is the likely cause with --solve: in "--a 1 2" the option takes "1",
        // and "2" is left over as the extra argument.
        failed, QString(),
        (solving ? QStringLiteral("lorvena: лишний аргумент «%1»: матрицу пишут в кавычках, "
                                  "--a \"1 2; 3 4\"\n")
                 : QStringLiteral("lorvena: лишний аргумент «%1»: программа не принимает аргументов\n"))
                .arg(parser.positionalArguments().first()) +
            usage};
  if (parser.isSet(help)) return CommandLineOutcome{0, kHelp, QString()};
  if (parser.isSet(version))
    return CommandLineOutcome{
        0, QStringLiteral("Лорвена (lorvena) %1\n").arg(QStringLiteral(LORVENA_VERSION)), QString()};
  if (parser.isSet(solve)) {
    // Keeps an option that was not given (no value) apart from one given as an empty text, such as
    // --b "".
    const auto value = [&parser](const QCommandLineOption& option) {
      return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
    };
    // The values are matched by position. Seven of them in a row have the same type, so two
    // swapped ones would still compile. Row and column are passed on as typed, without a check
    // here.
    return Solve({parser.value(solve), value(first), value(second), value(separator), value(expression),
                  value(row), value(column), value(line), parser.isSet(latex)});
  }
  for (const QCommandLineOption* option :
       {&first, &second, &separator, &expression, &row, &column, &line, &latex})
    if (parser.isSet(*option))
      return CommandLineOutcome{1, QString(),
                                QStringLiteral("lorvena: параметр «--%1» — только вместе с --solve\n")
                                        .arg(option->names().first()) +
                                    usage};
  // The windows open as at the first start: what was kept is gone.
  if (parser.isSet(reset)) Settings::Remove();
  // No outcome: there is nothing to report, and the program goes on to its windows.
  return std::nullopt;
}

Presentation HowToReport() {
  // Without a terminal the answer is shown in a message box, as Qt's own
  // command-line parser does for windowed programs.
  return HasTerminal() ? Presentation::Terminal : Presentation::Box;
}

// Returns the status to exit with. That is the outcome's own, except on a terminal when its output
// could not be written.
int Report(const CommandLineOutcome& outcome, Presentation presentation) {
  if (presentation == Presentation::Box) {
    // Both texts share the one box, without the line break that ends them; the last argument says
    // whether there is any error text.
    ShowInMessageBox(kAppTitle, (outcome.out + outcome.error).trimmed(), !outcome.error.isEmpty());
    return outcome.status;
  }
  // Lines as the system's terminal takes them: "\n", on Windows CR LF.
  const auto lines = [](QString text) {
#ifdef _WIN32
    // Expects texts with bare "\n": a "\r\n" already there would become "\r\r\n". The text is
    // taken by value, so the outcome itself is unchanged.
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
#endif
    return text;
  };
  // Output that could not be written is a failure, said on standard error,
  // as the system's own tools do.
  if (!outcome.out.isEmpty() && !WriteToTerminal(lines(outcome.out), false)) {
    WriteToTerminal(lines(QStringLiteral("lorvena: ошибка записи: %1\n").arg(LastWriteError())), true);
    // Replaces even a status of 0, so that a script does not take a cut-off answer for a complete
    // one. The outcome's error text is not written in this case.
    return 1;
  }
  if (!outcome.error.isEmpty()) WriteToTerminal(lines(outcome.error), true);
  return outcome.status;
}

int Report(const CommandLineOutcome& outcome) { return Report(outcome, HowToReport()); }

}  // namespace ui
