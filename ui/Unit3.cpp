/*
 * Builds the settings dialog and turns its controls into the font of the main form's Memo1.
 * Everything meets in choice_: the constructor loads it from Settings and shows it in the
 * controls, and each handler changes its own part of it and calls SetAnswerFont, which applies the
 * whole choice and stores it. ApplyAnswerFont stands outside the class, so a saved choice can be
 * applied to a widget without a dialog.
 */
#include "Unit3.h"

#include <cmath>

#include "ErrorBox.h"
#include "Fonts.h"
#include "Unit1.h"
#include "WindowPlacement.h"

namespace ui {
namespace {

const QString kSizeTitle = QStringLiteral("Настроить размер шрифта ответа");

// Points become pixels at the widget's own vertical resolution, 72 points to the inch, rounded to
// the nearest: 14 points at 96 dpi give 18.67, so 19 pixels.
int Pixels(int points, const QWidget* answer) {
  return static_cast<int>(std::lround(points * answer->logicalDpiY() / 72.0));
}

}  // namespace

// Works on a copy of the widget's present font. A size of 0 or less and an empty face mean "not
// chosen" and are skipped; bold and italic have no such state, so false takes the style off.
void ApplyAnswerFont(QWidget* answer, const AnswerFontChoice& choice) {
  QFont font = answer->font();
  if (choice.points > 0) font.setPixelSize(Pixels(choice.points, answer));
  if (!choice.face.isEmpty()) font.setFamily(DrawnFace(choice.face));
  // Set only on a difference: setBold(false) would turn a light or medium weight into the normal
  // one.
  if (font.bold() != choice.bold) font.setBold(choice.bold);
  if (font.italic() != choice.italic) font.setItalic(choice.italic);
  // Nothing chosen, nothing changes: the designed start does no more.
  if (font != answer->font()) answer->setFont(font);
}

TForm3::TForm3(TForm1& form1) : QDialog(&form1), form1_(form1), choice_(Settings::AnswerFont()) {
  SetUpWindow(this, "Form3", QStringLiteral("Настройки"), {239, 247}, {506, 178});

  GroupBox1 = new QGroupBox(kSizeTitle, this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(10, 8, 475, 50);

  TrackBar1 = new QSlider(Qt::Horizontal, GroupBox1);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  TrackBar1->setGeometry(11, 12, 454, 28);
  TrackBar1->setRange(8, 25);
  // Only the slider's starting position: choice_.points is not touched, so a size never chosen
  // stays unchosen until the slider moves.
  TrackBar1->setValue(14);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(1);
  TrackBar1->setPageStep(3);
  TrackBar1->setAccessibleName(QStringLiteral("Размер шрифта ответа"));

  Label1 = new QLabel(QStringLiteral("Тип шрифта ответа: "), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(PixelFont(kTimes, 24));
  Label1->setGeometry(18, 64, 209, 27);

  ComboBox1 = new TrackedComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setFont(PixelFont(kCourier, 16));
  ComboBox1->addItems({kTimes, kSansSerif, kCourier});
  for (int i = 0; i < ComboBox1->count(); ++i) ComboBox1->setItemData(i, QSize(183, 18), Qt::SizeHintRole);
  // The field shows the answer's face with no item selected.
  ComboBox1->SetItemIndex(-1);
  ComboBox1->setEditText(kTimes);
  ComboBox1->setGeometry(242, 65, 183, 25);
  // Heard as «Тип шрифта ответа: Times New Roman», the box and its edit
  // field alike.
  const auto nameFace = [this] {
    const QString name = QStringLiteral("Тип шрифта ответа: ") + ComboBox1->currentText();
    ComboBox1->setAccessibleName(name);
    ComboBox1->lineEdit()->setAccessibleName(name);
  };
  // Called once by hand, since the text above was set before the connection exists.
  nameFace();
  connect(ComboBox1, &QComboBox::editTextChanged, this, nameFace);

  Button3 = new QPushButton(QStringLiteral("Ж"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setGeometry(428, 65, 25, 25);
  Button3->setFont(PixelFont(kSansSerif, 19, true));
  Button3->setAccessibleName(QStringLiteral("Полужирный"));

  Button2 = new QPushButton(QStringLiteral("K"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(458, 65, 25, 25);
  Button2->setFont(PixelFont(kSansSerif, 19, false, true));
  Button2->setAccessibleName(QStringLiteral("Курсив"));
  // Each style button stays pressed while its style is on.
  Button3->setCheckable(true);
  Button2->setCheckable(true);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(209, 104, 75, 25);
  Button1->setFont(PixelFont(kTimes, 19));

  // Enter presses the button that has the focus, and no other.
  for (QPushButton* b : {Button1, Button2, Button3}) {
    b->setAutoDefault(false);
    PressOnEnter(b);
  }

  // What the last run chose, shown as it was left.
  if (choice_.points > 0) {
    TrackBar1->setValue(choice_.points);
    GroupBox1->setTitle(kSizeTitle + QLatin1Char(' ') + QString::number(choice_.points));
  }
  // findText gives -1 for a face that is not in the list, the index that selects no item.
  if (!choice_.face.isEmpty()) ComboBox1->SetItemIndex(ComboBox1->findText(choice_.face));
  BoldOn = choice_.bold;
  ItalicOn = choice_.italic;
  Button3->setChecked(BoldOn);
  Button2->setChecked(ItalicOn);

  // Connected only after the saved choice is shown: setValue above emits valueChanged, which would
  // otherwise apply and store the choice again while the dialog is being built.
  ConnectHandler(TrackBar1, &QSlider::valueChanged, this, &TForm3::TrackBar1Change);
  ConnectHandler(ComboBox1, &TrackedComboBox::Changed, this, &TForm3::ComboBox1Change);
  ConnectHandler(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
  ConnectHandler(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

// Each choice is applied at once, and kept for the next run.
void TForm3::SetAnswerFont() {
  ApplyAnswerFont(form1_.Memo1, choice_);
  Settings::SetAnswerFont(choice_);
}

// At 96 dpi, moving the slider to 18 ends the group's title in 18 and gives the answer 24 pixels.
void TForm3::TrackBar1Change() {
  choice_.points = TrackBar1->value();
  GroupBox1->setTitle(kSizeTitle + QLatin1Char(' ') + QString::number(choice_.points));
  SetAnswerFont();
}

void TForm3::ComboBox1Change() {
  const int index = ComboBox1->ItemIndex();
  // With no item selected there is no face to take, and the earlier choice stands.
  if (index < 0) return;
  // The name is kept as listed, not as DrawnFace gives it, so that findText can find it again in
  // the constructor.
  choice_.face = ComboBox1->itemText(index);
  SetAnswerFont();
}

// The answer's style is what the two buttons show: regular, bold, italic
// or both.
void TForm3::SetAnswerStyle(bool bold, bool italic) {
  choice_.bold = bold;
  choice_.italic = italic;
  SetAnswerFont();
}

void TForm3::Button3Click() {
  BoldOn = !BoldOn;
  // A checkable button has already switched itself when clicked arrives; this ties it to BoldOn,
  // and setChecked emits no clicked, so the handler is not entered again.
  Button3->setChecked(BoldOn);
  SetAnswerStyle(BoldOn, ItalicOn);
}

void TForm3::Button2Click() {
  ItalicOn = !ItalicOn;
  Button2->setChecked(ItalicOn);
  // Both flags go along, so switching italic leaves bold as it was.
  SetAnswerStyle(BoldOn, ItalicOn);
}

// Only closes the dialog: each change was applied and stored as it was made, so nothing is left to
// save, and closing it another way undoes nothing.
void TForm3::Button1Click() { accept(); }

}  // namespace ui
