// Controls whose behaviour Qt's own widgets do not give as such.
#pragma once

#include <QComboBox>
#include <QPushButton>

namespace ui {

// A drop-down list with an edit field that knows whether its text was
// chosen from the list: ItemIndex() is the chosen item, or -1 as soon as
// the user types into the field. (QComboBox keeps its current index while
// the text is typed over.)
class TrackedComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TrackedComboBox(QWidget* parent = nullptr);

  int ItemIndex() const { return itemIndex_; }
  // Selects an item as a choice from the list would, without a Changed().
  void SetItemIndex(int index);

 signals:
  // The field's text changed, by a choice from the list or by typing.
  void Changed();

 private:
  int itemIndex_ = -1;
  bool editingEnds_ = false;
};

// Return and the keypad's Enter press the button while it has the focus, as
// Space does, without making it a default button that Enter presses from
// elsewhere in the window.
void PressOnEnter(QPushButton* button);

}  // namespace ui
