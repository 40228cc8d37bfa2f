// The least a window like Лорвена's main window can cost to start: the same
// kinds and numbers of widgets, placed by coordinates, asking for the same
// faces at the same sizes, and nothing else. Started beside the program by
// startup.sh, so that the difference between the two is the program's own
// work.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QFont Font(const char* family, int pixels) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("minimal"));
  window.setFont(Font("MS Sans Serif", 11));
  for (const char* item : {"one", "two", "three"}) window.menuBar()->addAction(QString::fromLatin1(item));
  auto* area = new QWidget(&window);
  window.setCentralWidget(area);
  for (int i = 0; i < 76; ++i) {
    auto* edit = new QLineEdit(QStringLiteral("0"), area);
    edit->setGeometry(10 + (i % 12) * 56, 10 + (i / 12) * 32, 50, 21);
    if (i >= 4) edit->hide();
  }
  for (int i = 0; i < 32; ++i) {
    auto* label = new QLabel(QString::number(i), area);
    label->move(10 + (i % 12) * 56, 250 + (i / 12) * 20);
    if (i >= 8)
      label->setFont(Font("Times New Roman", 21));
    else if (i % 2)
      label->setFont(Font("MS Sans Serif", 24));
  }
  const int buttonPixels[] = {29, 19, 64};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QStringLiteral("button"), area);
    button->move(700, 10 + 30 * i);
    button->setFont(Font("Times New Roman", buttonPixels[i]));
  }
  new QPushButton(area);
  auto* combo = new QComboBox(area);
  combo->setEditable(true);
  combo->setFont(Font("Times New Roman", 48));
  combo->addItems({QStringLiteral("*"), QStringLiteral("+"), QStringLiteral("-")});
  auto* memo = new QPlainTextEdit(area);
  memo->setGeometry(24, 272, 801, 369);
  memo->setFont(Font("Times New Roman", 19));
  // The answer area shows both its scroll bars at all times.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  window.move(234, 128);
  window.resize(862, 751);
  window.show();
  return app.exec();
}
