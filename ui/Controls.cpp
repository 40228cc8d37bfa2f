#include "Controls.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

TrackedComboBox::TrackedComboBox(QWidget* parent) : QComboBox(parent) {
  // When editing ends on a text equal to an item's, QComboBox makes that
  // item current and reports it activated; that text was typed, not chosen.
  // Our first and last slots on editingFinished bracket QComboBox's own.
  auto* edit = new QLineEdit(this);
  connect(edit, &QLineEdit::editingFinished, this, [this] { editingEnds_ = true; });
  setLineEdit(edit);
  connect(edit, &QLineEdit::editingFinished, this, [this] { editingEnds_ = false; });
  setInsertPolicy(QComboBox::NoInsert);
  // No completion: what the user types stays as typed.
  setCompleter(nullptr);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (editingEnds_) return;
    itemIndex_ = index;
    emit Changed();
  });
  connect(edit, &QLineEdit::textEdited, this, [this] {
    itemIndex_ = -1;
    emit Changed();
  });
}

namespace {

class EnterPresses : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = static_cast<QPushButton*>(watched);
    // A held key presses once.
    if (!key->isAutoRepeat() && button->isEnabled()) button->click();
    return true;
  }
};

}  // namespace

void PressOnEnter(QPushButton* button) {
  static EnterPresses* filter = new EnterPresses(QCoreApplication::instance());
  button->installEventFilter(filter);
}

void TrackedComboBox::SetItemIndex(int index) {
  setCurrentIndex(index);
  itemIndex_ = index;
}

}  // namespace ui
