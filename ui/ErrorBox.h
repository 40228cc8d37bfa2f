// The one place where failures meet the user. Every event handler runs
// through RunHandler: whatever it throws ends that handler and is shown in
// the error box, and no exception ever reaches Qt's event loop.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// The message as the box shows it: a "." is added when the last character
// sorts after "." (so a message ending in ")" or "." gets none).
QString ErrorBoxText(const QString& message);

// A modal box with the error icon and one OK button, captioned with the
// application title. A message of the classic design may get one line in
// Russian under it that says what happened and what to do.
void ShowErrorBox(QWidget* parent, const QString& message, const QString& detail = {});

// The same box with a second button that offers what to do instead
// (`offer`, its text); true when the user took it.
bool ShowErrorBoxOffering(QWidget* parent, const QString& message, const QString& detail,
                          const QString& offer);

// The box a failure named (a cell box, or a size field to change) gets the
// focus with its text selected.
void FocusFailedBox(QWidget* window, const QString& name);

// Runs a handler of `window`. When the failure names a box of the window
// (a cell box, or a size field to change), that box gets the focus with
// its text selected once the box is closed.
void RunHandler(QWidget* window, const std::function<void()>& handler) noexcept;

// connect() for a handler of a window, through RunHandler:
// ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click).
template <class Sender, class Signal, class Form>
void ConnectHandler(Sender* sender, Signal signal, Form* form, void (Form::*handler)()) {
  QObject::connect(sender, signal, form,
                   [form, handler] { RunHandler(form, [form, handler] { (form->*handler)(); }); });
}

}  // namespace ui
