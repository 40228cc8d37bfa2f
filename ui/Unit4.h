// The about dialog.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ui {

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* parent = nullptr);

  void BitBtn1Click();

  QPlainTextEdit* Memo1;
  QPushButton* BitBtn1;
};

}  // namespace ui
