// Controls whose behaviour Qt's own widgets do not give as such.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstddef>
#include <memory>
#include <vector>

namespace core {
class Solution;
}  // namespace core

namespace ui {

class AlignedRows;

// A drop-down list with an edit field that knows whether its text was
// chosen from the list: ItemIndex() is the chosen item, or -1 as soon as
// the user types into the field. (QComboBox keeps its current index while
// the text is typed over.) The wheel turns through the items only while the
// list has the focus.
class TrackedComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TrackedComboBox(QWidget* parent = nullptr);

  int ItemIndex() const { return itemIndex_; }
  // Selects an item as a choice from the list would, without a Changed().
  void SetItemIndex(int index);
  // With this set, a typed text equal to an item's own text (exactly, case
  // and all) chooses that item; any other text chooses none.
  void SetTypedTextChooses(bool chooses) { typedTextChooses_ = chooses; }
  // A typed text equal to an item's data of this role chooses it too.
  void SetTypedTextAlsoMatches(int role) { alsoMatches_ = role; }
  // The open list as wide as its widest item beside its scroll bar, where
  // the screen has the room, and within the screen's available area.
  void showPopup() override;

 signals:
  // The field's text changed, by a choice from the list or by typing.
  void Changed();

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  friend class TrackedComboField;
  int TypedIndex() const;
  void EditingEnded();

  int itemIndex_ = -1;
  bool typedTextChooses_ = false;
  int alsoMatches_ = -1;
  // Inside the edit field's own handling of Return or of the focus leaving,
  // where QComboBox makes an item current when the text matches it.
  bool editingEnds_ = false;
};

// The contrast ratio of two colours as WCAG defines it, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// The palette with its greyed text readable: the disabled text at least
// 4 : 1 against the disabled background (3 : 1 as drawn), moved from the greyed colour
// toward the enabled text only as far as that needs, so that a greyed box
// still looks inactive beside an enabled one.
QPalette ReadableWhenGreyed(QPalette palette);

// Return and the keypad's Enter press the button while it has the focus, as
// Space does, without making it a default button that Enter presses from
// elsewhere in the window.
void PressOnEnter(QPushButton* button);

// A plain-text area that takes from the clipboard, the selection or a drop
// only what holds text; what holds none is turned away as if nothing were
// there. Qt 6.4.0 to 6.4.2 read the first format of pasted data without
// looking whether it has one, and end the program on an empty clipboard
// (QTBUG-110070): Ctrl+V, Shift+Insert and the middle click paste without
// asking first.
//
// Input method events that carry nothing, which IBus sends when the focus
// moves, are let through only while a composition is open (they end it):
// Qt 6.4 reports a change of text for each of them (QTBUG-112953).
//
// The rows of a written matrix that SetText is told of are drawn with their
// columns lined up in whatever face the area has (AlignedRows); the text
// stays plain, and copying or dragging from the area gives plain text only.
//
// «Копировать как LaTeX» (the context menu, Ctrl+Shift+C anywhere in the
// window) puts the LaTeX of the solution the area shows on the clipboard,
// as plain text; it is enabled only from SetSolution to the first change
// of the text, by a run or by the user.
class TextArea : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TextArea(QWidget* parent = nullptr);

  // The whole text, `matrixRows` the indexes of its lines, from 0, that are
  // rows of a written matrix, `computationLines` those of a computation
  // written over several lines.
  void SetText(const QString& text, const std::vector<std::size_t>& matrixRows,
               const std::vector<std::size_t>& computationLines);
  const AlignedRows& Rows() const { return *rows_; }
  // The solution of the listing just set; null for none.
  void SetSolution(std::shared_ptr<const core::Solution> solution);
  QAction* CopyLatexAction() const { return copyLatex_; }

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CopyLatex();
  AlignedRows* rows_;
  QAction* copyLatex_;
  std::shared_ptr<const core::Solution> solution_;
};

}  // namespace ui
