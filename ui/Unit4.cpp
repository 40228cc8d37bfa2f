#include "Unit4.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <algorithm>

#include "Controls.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "ProgramInfo.h"
#include "WindowPlacement.h"

namespace ui {
namespace {

// A line whose whole text is selected whenever it gets the focus, by Tab
// or otherwise, ready for Ctrl+C.
class SelectedOnFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) static_cast<QLineEdit*>(watched)->selectAll();
    return false;
  }
};

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent), OpenUrl(&QDesktopServices::openUrl) {
  SetUpWindow(this, "Form4", QStringLiteral("О программе"), {375, 182}, {556, 278});

  Memo1 = new QTextBrowser(this);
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
  // Read-only, the box takes no paste and no drop. The link opens in the
  // system's browser, not inside the box.
  Memo1->setOpenLinks(false);
  connect(Memo1, &QTextBrowser::anchorClicked, this, &TForm4::OpenGuide);
  ShowGuide(GuidePath(QCoreApplication::applicationDirPath()));

  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(236, 216, 75, 23);
  BitBtn1->setFont(PixelFont(kTimes, 19));
  BitBtn1->setDefault(true);
  PressOnEnter(BitBtn1);
  ConnectHandler(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
}

void TForm4::BitBtn1Click() { accept(); }

void TForm4::OpenGuide(const QUrl& url) {
  if (OpenUrl(url)) return;
  QMessageBox box(QMessageBox::Warning, kAppTitle,
                  QStringLiteral("Не удалось открыть руководство пользователя: система не нашла "
                                 "программу для страниц HTML.\n\n"
                                 "Откройте этот файл в браузере, путь можно скопировать:\n%1")
                      .arg(QDir::toNativeSeparators(url.toLocalFile())),
                  QMessageBox::Ok, this);
  // The path is to be copied: the text is selected with the mouse or the
  // keyboard, and read as it is, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // And under the text in a read-only line of its own, which Tab reaches
  // from OK and selects whole, for Ctrl+C.
  auto* path = new QLineEdit(QDir::toNativeSeparators(url.toLocalFile()), &box);
  path->setObjectName(QStringLiteral("GuidePath"));
  path->setReadOnly(true);
  path->setAccessibleName(QStringLiteral("Путь к руководству пользователя"));
  path->setCursorPosition(0);
  path->installEventFilter(new SelectedOnFocus(path));
  path->setMinimumWidth(std::min(600, path->fontMetrics().horizontalAdvance(path->text()) + 16));
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    auto* buttons = box.findChild<QDialogButtonBox*>();
    const int row = grid->rowCount() - 1;
    grid->removeWidget(buttons);
    grid->addWidget(path, row, 0, 1, grid->columnCount());
    grid->addWidget(buttons, row + 1, 0, 1, grid->columnCount());
  }
  QWidget::setTabOrder(box.button(QMessageBox::Ok), path);
  box.exec();
}

void TForm4::ShowGuide(const QString& guidePath) {
  Memo1->setPlainText(QStringLiteral("     Это эксперементальная программа, служащая для\n"
                                     "сложения и симуляции перемножения двух матриц,\n"
                                     "она делает перемножение и сложение  матриц плёвым делом.\n"
                                     "Версия %1. Ещё она в дробях находит определитель,\n"
                                     "обратную матрицу, ранг и решает системы уравнений.\n"
                                     "Как ею пользоваться — в руководстве пользователя:\n")
                          .arg(QStringLiteral(LORVENA_VERSION)));
  // However long the folder's path, the line shows its start and its end.
  const int room = Memo1->width() - 2 * Memo1->frameWidth() -
                   2 * static_cast<int>(Memo1->document()->documentMargin()) -
                   Memo1->fontMetrics().horizontalAdvance(QLatin1Char(' '));
  QTextCursor cursor(Memo1->document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat link = cursor.charFormat();
  link.setAnchor(true);
  link.setAnchorHref(QUrl::fromLocalFile(guidePath).toString(QUrl::FullyEncoded));
  link.setForeground(Memo1->palette().color(QPalette::Link));
  link.setFontUnderline(true);
  link.setToolTip(guidePath);
  cursor.insertText(Memo1->fontMetrics().elidedText(guidePath, Qt::ElideMiddle, room), link);
}

}  // namespace ui
