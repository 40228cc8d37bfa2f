// The save dialog: appends the answer's lines to a text file whose path is
// typed as a drive letter and the rest.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

namespace ui {

class TForm1;

// The dialog's starting texts: the drive letter and the rest of the path.
struct SaveStart {
  QString drive;
  QString rest;
};

// Where the first save goes on Windows: the file 1.txt in the user's
// Documents folder (`documents`, as Windows spells it), whose drive letter
// goes into the drive box and the rest into the path box. A Windows user
// may create no file at the root of drive C, so C:\1.txt would fail on the
// first save. Where Documents has no drive letter (a network path) or is
// not known, the start is C:\1.txt.
SaveStart SaveStartIn(const QString& documents);

// The Russian line under a failed save's message: what failed at the path
// and what to do ("Папки «/home/u/work» нет: создайте её или укажите
// другую.").
QString SaveFailureDetail(const std::string& path, const std::string& message);

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(TForm1& form1);

  void Button1Click();

  QLineEdit* Edit1;
  QLabel* Label1;
  QLineEdit* Edit2;
  QPushButton* Button1;

 private:
  TForm1& form1_;
};

}  // namespace ui
