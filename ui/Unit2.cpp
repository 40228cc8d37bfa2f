#include "Unit2.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "AnswerFile.h"
#include "Controls.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "SavedAnswer.h"
#include "Unit1.h"
#include "WindowPlacement.h"

namespace ui {

SaveStart SaveStartIn(const QString& documents) {
  static const QRegularExpression onADrive(QStringLiteral("^([A-Za-z]):\\\\(.*)$"));
  const QRegularExpressionMatch m = onADrive.match(documents);
  if (!m.hasMatch()) return {QStringLiteral("C"), QStringLiteral("1.txt")};
  QString folder = m.captured(2);
  while (folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
  return {m.captured(1), folder.isEmpty() ? QStringLiteral("1.txt") : folder + QStringLiteral("\\1.txt")};
}

namespace {

// The designed start where the system has no drive letters; on Windows
// the Documents folder, wherever it has been redirected.
SaveStart FirstSave() { return SaveStartIn(QString::fromStdString(DocumentsFolder())); }

// A path as the line under a message shows it: a NUL, which would end the
// text there, as a visible sign.
QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path).replace(QChar(u'\0'), QChar(u'\u2400'));
}

QString NoSuchName(const QString& shown) {
  return QStringLiteral("Такого имени файла быть не может: «%1». Укажите другое имя.").arg(shown);
}

// The Russian line under the message of a typed path that leads nowhere: a
// NUL in it, or where drive C is the home folder, another drive.
QString UnresolvedDetail(const std::string& drive, const std::string& rest, const std::string& home) {
  const QString typed = QString::fromStdString(drive) + QStringLiteral(":\\") + QString::fromStdString(rest);
  if (typed.contains(QChar(u'\0')) || home.empty()) return NoSuchName(Shown(typed));
  return QStringLiteral("Диска «%1:» здесь нет: диск C — это домашняя папка «%2». Укажите диск C.")
      .arg(Shown(QString::fromStdString(drive)), Shown(QString::fromStdString(home)));
}

}  // namespace

QString SaveFailureDetail(const std::string& path, const std::string& message) {
  const QFileInfo file(QString::fromStdString(path));
  const QString shown = Shown(file.filePath());
  const QString folder = Shown(file.path());
  if (message == "Invalid filename" || message == "File not found") {
    if (file.filePath().contains(QChar(u'\0'))) return NoSuchName(shown);
    if (!file.dir().exists())
      return QStringLiteral("Папки «%1» нет: создайте её или укажите другую.").arg(folder);
    return NoSuchName(shown);
  }
  if (message == "File access denied") {
    if (file.isDir()) return QStringLiteral("«%1» — папка, а не файл: допишите к пути имя файла.").arg(shown);
    // A device, a FIFO or a socket, or a link to one.
    if (file.exists() && !file.isFile())
      return QStringLiteral(
                 "«%1» — не обычный файл (устройство, канал или сокет): укажите имя обычного файла.")
          .arg(shown);
    return QStringLiteral("Писать в «%1» нельзя: нет прав или файл только для чтения. Укажите другую папку.")
        .arg(shown);
  }
  if (message == "Too many open files")
    return QStringLiteral("Открыто слишком много файлов: закройте другие программы и сохраните снова.");
  // A failed save puts the file back as it was.
  if (!file.exists())
    return QStringLiteral("Ответ в «%1» не записан (например, на диске нет места), и файл не создан.")
        .arg(shown);
  return QStringLiteral(
             "Ответ в «%1» не записан (например, на диске нет места): файл остался таким, каким был.")
      .arg(shown);
}

TForm2::TForm2(TForm1& form1) : QDialog(&form1), form1_(form1) {
  SetUpWindow(this, "Form2", QStringLiteral("Сохранить"), {735, 326}, {280, 132});

  const SaveStart start = FirstSave();
  Edit1 = new QLineEdit(start.drive, this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(16, 32, 17, 21);
  Edit1->setAccessibleName(QStringLiteral("Буква диска"));

  Label1 = new QLabel(QStringLiteral(":\\"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(PixelFont(kSansSerif, 19));
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setGeometry(32, 29, 12, 24);

  Edit2 = new QLineEdit(start.rest, this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setGeometry(43, 32, 206, 21);
  Edit2->setAccessibleName(QStringLiteral("Путь к файлу на диске"));

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(94, 64, 75, 25);
  Button1->setDefault(true);
  PressOnEnter(Button1);
  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::Button1Click() {
  const std::string drive = Edit1->text().toStdString();
  const std::string rest = Edit2->text().toStdString();
  const std::string home = HomeFolder();
  std::string path;
  try {
    path = ResolveSavePath(drive, rest, home);
  } catch (const FileError& e) {
    throw core::CalcError(e.what(), {}, UnresolvedDetail(drive, rest, home).toStdString());
  }
  const core::Sizes sizes = form1_.ReadSizes();
  std::vector<std::string> answer;
  for (const QString& line : form1_.AnswerLines()) answer.push_back(line.toStdString());
  try {
    AppendLines(path, core::SavedLines(answer, sizes.bb, sizes.aa2, form1_.SavedRule()));
  } catch (const FileError& e) {
    // The designed message stays as it is; the line under it names what
    // failed and what to do.
    throw core::CalcError(e.what(), {}, SaveFailureDetail(path, e.what()).toStdString());
  }
  accept();
}

}  // namespace ui
