/*
 * Shows failures in modal boxes and keeps exceptions of a window's handlers from reaching Qt's
 * event loop. RunHandler turns what a handler throws into a message, a detail and a field name,
 * shows the box and, once it is closed, puts the focus into that field.
 */
#include "ErrorBox.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

#include "Calculator.h"
#include "ProgramInfo.h"

namespace ui {

// Adds a full stop when the last character's code lies above that of ".": "File not found" gets
// one, while endings in ".", "!" or ")" stay as they are.
QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

namespace {

QString BoxText(const QString& message, const QString& detail) {
  QString text = ErrorBoxText(message);
  if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
  return text;
}

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& message, const QString& detail) {
  QMessageBox box(QMessageBox::Critical, kAppTitle, BoxText(message, detail), QMessageBox::Ok, parent);
  // The message quotes the cell as typed: "<b>1" is text, never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool ShowErrorBoxOffering(QWidget* parent, const QString& message, const QString& detail,
                          const QString& offer) {
  QMessageBox box(QMessageBox::Critical, kAppTitle, BoxText(message, detail), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  QPushButton* take = box.addButton(offer, QMessageBox::AcceptRole);
  take->setObjectName(QStringLiteral("OfferButton"));
  // Return in a freshly opened box then closes it without taking the offer.
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
  return box.clickedButton() == take;
}

// Finds the field by its object name; a missing or hidden one leaves the focus alone.
void FocusFailedBox(QWidget* window, const QString& name) {
  if (name.isEmpty()) return;
  if (auto* box = window->findChild<QLineEdit*>(name); box && box->isVisible()) {
    window->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  }
}

// The texts are copied out because the exception ends with its catch block. Only CalcError names a
// cell; after the others no focus is moved.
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
  FocusFailedBox(window, cell);
}

}  // namespace ui
