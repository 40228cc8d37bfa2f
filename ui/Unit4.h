// The about dialog.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>

namespace ui {

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* parent = nullptr);

  void BitBtn1Click();

  // The last line: a link that opens the guide at `guidePath`, shortened in
  // the middle where the whole path would not fit on the line.
  void ShowGuide(const QString& guidePath);

  QTextBrowser* Memo1;
  QPushButton* BitBtn1;
};

}  // namespace ui
