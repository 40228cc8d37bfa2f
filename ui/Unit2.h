// The save dialog: appends the answer's lines to a text file whose path is
// typed as a drive letter and the rest.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

class TForm1;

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
