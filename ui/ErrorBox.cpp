#include "ErrorBox.h"

#include <QLineEdit>
#include <QMessageBox>
#include <exception>

#include "Calculator.h"
#include "ProgramInfo.h"

namespace ui {

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, kAppTitle, ErrorBoxText(message), QMessageBox::Ok, parent);
  // The message quotes the cell as typed: "<b>1" is text, never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void RunHandler(QWidget* window, const std::function<void()>& handler) noexcept {
  QString message;
  QString cell;
  try {
    handler();
    return;
  } catch (const core::CalcError& e) {
    message = QString::fromUtf8(e.what());
    cell = QString::fromStdString(e.Cell());
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Unknown error");
  }
  ShowErrorBox(window, message);
  if (cell.isEmpty()) return;
  if (auto* box = window->findChild<QLineEdit*>(cell); box && box->isVisible()) {
    window->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  }
}

}  // namespace ui
