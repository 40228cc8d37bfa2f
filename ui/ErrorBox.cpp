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

void ShowErrorBox(QWidget* parent, const QString& message, const QString& detail) {
  QString text = ErrorBoxText(message);
  if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
  QMessageBox box(QMessageBox::Critical, kAppTitle, text, QMessageBox::Ok, parent);
  // The message quotes the cell as typed: "<b>1" is text, never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void RunHandler(QWidget* window, const std::function<void()>& handler) noexcept {
  QString message;
  QString detail;
  QString cell;
  try {
    handler();
    return;
  } catch (const core::CalcError& e) {
    message = QString::fromUtf8(e.what());
    detail = QString::fromUtf8(e.Detail());
    cell = QString::fromStdString(e.Cell());
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Unknown error");
  }
  ShowErrorBox(window, message, detail);
  if (cell.isEmpty()) return;
  if (auto* box = window->findChild<QLineEdit*>(cell); box && box->isVisible()) {
    window->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  }
}

}  // namespace ui
