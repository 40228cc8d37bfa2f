#include "Unit2.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "AnswerFile.h"
#include "AppInfo.h"
#include "Controls.h"
#include "ErrorBox.h"
#include "Unit1.h"

namespace ui {

TForm2::TForm2(TForm1& form1) : QDialog(&form1), form1_(form1) {
  SetUpWindow(this, "Form2", QStringLiteral("Сохранить"), {735, 326}, {280, 132});

  Edit1 = new QLineEdit(QStringLiteral("C"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(16, 32, 17, 21);
  Edit1->setAccessibleName(QStringLiteral("Буква диска"));

  Label1 = new QLabel(QStringLiteral(":\\"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(PixelFont(kSansSerif, 19));
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setGeometry(32, 29, 12, 24);

  Edit2 = new QLineEdit(QStringLiteral("1.txt"), this);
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
  const std::string path = ResolveSavePath(Edit1->text().toStdString(), Edit2->text().toStdString(),
                                           QFile::encodeName(QDir::homePath()).toStdString());
  const core::Sizes sizes = form1_.ReadSizes();
  const int n = sizes.bb * sizes.aa2 + sizes.bb;
  const QStringList answer = form1_.AnswerLines();
  // Lines 0..N, past the answer's end as empty lines, and one more empty
  // line. An answer longer than that (a size changed after the run, or
  // lines typed into it) is written whole rather than cut short.
  const qsizetype last = std::max<qsizetype>(n, answer.size() - 1);
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(last + 2));
  for (qsizetype i = 0; i <= last; ++i) lines.push_back(i < answer.size() ? answer[i].toStdString() : std::string());
  lines.emplace_back();
  AppendLines(path, lines);
  accept();
}

}  // namespace ui
