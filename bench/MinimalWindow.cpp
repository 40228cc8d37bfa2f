// The least a window like Лорвена's main window can cost to start: the same
// kinds and numbers of widgets, placed by coordinates, and nothing else.
// Started beside the program by startup.sh.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("minimal"));
  for (const char* item : {"one", "two", "three"}) window.menuBar()->addAction(QString::fromLatin1(item));
  auto* area = new QWidget(&window);
  window.setCentralWidget(area);
  for (int i = 0; i < 80; ++i) {
    auto* edit = new QLineEdit(QStringLiteral("0"), area);
    edit->setGeometry(10 + (i % 12) * 56, 10 + (i / 12) * 32, 50, 21);
  }
  for (int i = 0; i < 30; ++i) new QLabel(QString::number(i), area);
  for (int i = 0; i < 3; ++i) (new QPushButton(QStringLiteral("button"), area))->move(700, 10 + 30 * i);
  (new QComboBox(area))->addItems({QStringLiteral("*"), QStringLiteral("+"), QStringLiteral("-")});
  (new QPlainTextEdit(area))->setGeometry(24, 272, 801, 369);
  window.resize(862, 751);
  window.show();
  return app.exec();
}
