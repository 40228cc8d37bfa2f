// The settings dialog: the answer area's font size, face and style, each
// change applied at once.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "Controls.h"
#include "Settings.h"

namespace ui {

class TForm1;

// The answer area's font with what «Настройки» chose applied to it; what
// was never chosen stays as it is.
void ApplyAnswerFont(QWidget* answer, const AnswerFontChoice& choice);

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(TForm1& form1);

  void TrackBar1Change();
  void ComboBox1Change();
  void Button3Click();
  void Button2Click();
  void Button1Click();

  QGroupBox* GroupBox1;
  QSlider* TrackBar1;
  QLabel* Label1;
  TrackedComboBox* ComboBox1;
  QPushButton* Button3;
  QPushButton* Button2;
  QPushButton* Button1;

  bool BoldOn = false;
  bool ItalicOn = false;

 private:
  void SetAnswerFont();
  void SetAnswerStyle(bool bold, bool italic);

  TForm1& form1_;
  // What has been chosen, in this run or kept from the last.
  AnswerFontChoice choice_;
};

}  // namespace ui
