#include "CommandLine.h"

#include <QCommandLineParser>

#include "Platform.h"
#include "ProgramInfo.h"
#include "Settings.h"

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

const QString kHelp = QStringLiteral(
                          "Использование: lorvena [параметр]\n"
                          "\n"
                          "Лорвена — калькулятор матриц до 6 × 6: произведение с ходом решения,\n"
                          "сумма и разность; в точных дробях — определитель, обратная матрица,\n"
                          "ранг, системы уравнений (метод Гаусса, формулы Крамера, матричный\n"
                          "метод) и проверка шага решения. Ответ дописывается в текстовый файл.\n"
                          "\n"
                          "Параметры:\n"
                          "  -h, --help     показать эту справку и выйти\n"
                          "  -v, --version  показать версию и выйти\n"
                          "  --reset        открыть окно как при первом запуске, удалив\n"
                          "                 сохранённые настройки и матрицы\n"
                          "\n"
                          "Без параметров открывается окно программы.\n") +
                      kMore;

// Qt reads these itself from the same command line; they are accepted here
// and left alone.
const char* const kQtValueOptions[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                       "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "display",
                                       "style",           "stylesheet",         "session",       "geometry",
                                       "qmljsdebugger"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

}  // namespace

std::optional<CommandLineOutcome> ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // Qt's options are single-dash words: "-platform offscreen".
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);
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
  if (!parser.parse(arguments)) {
    QString what;
    // An option that takes no value, given one: "--help=1".
    QString flagWithValue;
    QStringList flags = {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("v"),
                         QStringLiteral("version"), QStringLiteral("reset")};
    for (const char* name : kQtFlagOptions) flags << QString::fromLatin1(name);
    for (const QString& argument : arguments.mid(1)) {
      if (argument == QStringLiteral("--")) break;
      if (!argument.startsWith(QLatin1Char('-')) || !argument.contains(QLatin1Char('='))) continue;
      const QString typed = argument.section(QLatin1Char('='), 0, 0);
      QString bare = typed;
      while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
      if (flags.contains(bare)) {
        flagWithValue = typed;
        break;
      }
    }
    if (!parser.unknownOptionNames().isEmpty()) {
      // Named as typed, with its dashes.
      const QString name = parser.unknownOptionNames().first();
      QString typed = name;
      for (const QString& argument : arguments.mid(1)) {
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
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
      what = QStringLiteral("после параметра «%1» нужно значение").arg(option);
    }
    return CommandLineOutcome{1, QString(), QStringLiteral("lorvena: ") + what + QLatin1Char('\n') + usage};
  }
  if (!parser.positionalArguments().isEmpty())
    return CommandLineOutcome{
        1, QString(),
        QStringLiteral("lorvena: лишний аргумент «%1»: программа не принимает аргументов\n")
                .arg(parser.positionalArguments().first()) +
            usage};
  if (parser.isSet(help)) return CommandLineOutcome{0, kHelp, QString()};
  if (parser.isSet(version))
    return CommandLineOutcome{
        0, QStringLiteral("Лорвена (lorvena) %1\n").arg(QStringLiteral(LORVENA_VERSION)), QString()};
  // The windows open as at the first start: what was kept is gone.
  if (parser.isSet(reset)) Settings::Remove();
  return std::nullopt;
}

Presentation HowToReport() {
  // Without a terminal the answer is shown in a message box, as Qt's own
  // command-line parser does for windowed programs.
  return HasTerminal() ? Presentation::Terminal : Presentation::Box;
}

int Report(const CommandLineOutcome& outcome, Presentation presentation) {
  if (presentation == Presentation::Box) {
    ShowInMessageBox(kAppTitle, (outcome.out + outcome.error).trimmed(), !outcome.error.isEmpty());
    return outcome.status;
  }
  // Output that could not be written is a failure, said on standard error,
  // as the system's own tools do.
  if (!outcome.out.isEmpty() && !WriteToTerminal(outcome.out, false)) {
    WriteToTerminal(QStringLiteral("lorvena: ошибка записи: %1\n").arg(LastWriteError()), true);
    return 1;
  }
  if (!outcome.error.isEmpty()) WriteToTerminal(outcome.error, true);
  return outcome.status;
}

int Report(const CommandLineOutcome& outcome) { return Report(outcome, HowToReport()); }

}  // namespace ui
