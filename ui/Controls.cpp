#include "Controls.h"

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

void TrackedComboBox::SetItemIndex(int index) {
  setCurrentIndex(index);
  itemIndex_ = index;
}

}  // namespace ui
