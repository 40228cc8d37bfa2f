#include "Unit4.h"

#include <QCoreApplication>

#include "AppInfo.h"
#include "Controls.h"
#include "ErrorBox.h"

namespace ui {

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
  SetUpWindow(this, "Form4", QStringLiteral("О программе"), {375, 182}, {556, 278});

  Memo1 = new TextArea(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(18, 30, 511, 179);
  Memo1->setFont(PixelFont(kTimes, 19));
  Memo1->setReadOnly(true);
  // A plain box that wraps its text, without scroll bars, as little margin
  // as the text needs.
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->document()->setDocumentMargin(2);
  Memo1->setBackgroundRole(QPalette::Midlight);
  QPalette light = Memo1->palette();
  light.setColor(QPalette::Base, light.color(QPalette::Midlight));
  Memo1->setPalette(light);
  Memo1->setPlainText(QStringLiteral(
      "     Это эксперементальная программа, служащая для\n"
      "сложения и симуляции перемножения двух матриц,\n"
      "она делает перемножение и сложение  матриц плёвым делом.\n"
      "Программу написали разработчики проекта «Лорвена».\n"
      "Замечания и предложения — в разделе issues\n"
      "репозитория проекта; как их прислать, сказано в файле\n") +
      ReadmePath(QCoreApplication::applicationDirPath()));

  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(236, 216, 75, 23);
  BitBtn1->setFont(PixelFont(kTimes, 19));
  BitBtn1->setDefault(true);
  PressOnEnter(BitBtn1);
  ConnectHandler(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
}

void TForm4::BitBtn1Click() { accept(); }

}  // namespace ui
