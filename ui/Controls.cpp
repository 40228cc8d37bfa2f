#include "Controls.h"

#include <QLineEdit>

namespace ui {

TrackedComboBox::TrackedComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // No completion: what the user types stays as typed.
  setCompleter(nullptr);
  connect(this, &QComboBox::activated, this, [this](int index) {
    itemIndex_ = index;
    emit Changed();
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    itemIndex_ = -1;
    emit Changed();
  });
}

void TrackedComboBox::SetItemIndex(int index) {
  setCurrentIndex(index);
  itemIndex_ = index;
}

}  // namespace ui
