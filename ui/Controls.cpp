#include "Controls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "AlignedRows.h"
#include "Solution.h"
#include "SolutionLatex.h"

namespace ui {

// The edit field of a TrackedComboBox. Editing ends inside its handling of
// a key (Return, Enter) or of the focus leaving; QComboBox then makes an
// item current and reports it activated when the text matches one, whatever
// the order of its own connections. What happens in there was typed, not
// chosen from the list.
class TrackedComboField : public QLineEdit {
 public:
  explicit TrackedComboField(TrackedComboBox* box) : QLineEdit(box), box_(box) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    Ending ending(box_);
    QLineEdit::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    Ending ending(box_);
    QLineEdit::focusOutEvent(event);
  }

 private:
  struct Ending {
    explicit Ending(TrackedComboBox* box) : box_(box), outer_(box->editingEnds_) {
      box_->editingEnds_ = true;
    }
    ~Ending() {
      box_->editingEnds_ = outer_;
      if (!outer_) box_->EditingEnded();
    }
    Ending(const Ending&) = delete;
    Ending& operator=(const Ending&) = delete;
    TrackedComboBox* box_;
    bool outer_;
  };
  TrackedComboBox* box_;
};

TrackedComboBox::TrackedComboBox(QWidget* parent) : QComboBox(parent) {
  auto* edit = new TrackedComboField(this);
  setLineEdit(edit);
  setInsertPolicy(QComboBox::NoInsert);
  // No completion: what the user types stays as typed.
  setCompleter(nullptr);
  // Not the wheel's focus: a wheel turned over a list that does not have the
  // focus scrolls what lies under it instead.
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (editingEnds_) return;
    itemIndex_ = index;
    emit Changed();
  });
  connect(edit, &QLineEdit::textEdited, this, [this] {
    itemIndex_ = TypedIndex();
    // The chosen item is the current one too, where the arrow keys and the
    // wheel step on from.
    if (itemIndex_ >= 0 && itemIndex_ != currentIndex()) setCurrentIndex(itemIndex_);
    emit Changed();
  });
}

int TrackedComboBox::TypedIndex() const {
  if (!typedTextChooses_) return -1;
  const QString typed = lineEdit()->text();
  for (int i = 0; i < count(); ++i)
    if (itemText(i) == typed ||
        (alsoMatches_ >= 0 && !typed.isEmpty() && itemData(i, alsoMatches_).toString() == typed))
      return i;
  return -1;
}

void TrackedComboBox::EditingEnded() {
  // QComboBox may have put an item's own spelling in place of what was
  // typed ("DET" for "det"); the choice follows what the field now shows.
  if (typedTextChooses_ && itemIndex_ != TypedIndex()) {
    itemIndex_ = TypedIndex();
    emit Changed();
  }
}

void TrackedComboBox::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

void TrackedComboBox::showPopup() {
  QComboBox::showPopup();
  QAbstractItemView* list = view();
  QWidget* popup = list->window();
  const QScreen* screen = popup->screen();
  if (popup == window() || !popup->isVisible() || !screen || !popup->windowHandle()) return;
  // The list's frame, where the platform gives it one, stays inside too.
  const QRect area = screen->availableGeometry() - popup->windowHandle()->frameMargins();
  QRect placed = popup->geometry();
  const int besides = popup->width() - list->viewport()->width();
  placed.setWidth(std::min(std::max(placed.width(), list->sizeHintForColumn(0) + besides), area.width()));
  placed.moveLeft(std::clamp(placed.left(), area.left(), area.left() + area.width() - placed.width()));
  if (placed != popup->geometry()) popup->setGeometry(placed);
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

namespace {

double Luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  const QColor rgb = c.toRgb();
  return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette ReadableWhenGreyed(QPalette palette) {
  const QColor background = palette.color(QPalette::Disabled, QPalette::Base);
  const QColor greyed = palette.color(QPalette::Disabled, QPalette::Text);
  const QColor enabled = palette.color(QPalette::Active, QPalette::Text);
  QColor text = greyed;
  // 4 : 1 in the colours: the thin strokes of a small digit, smoothed, are
  // drawn lighter than the colour itself and still come to 3 : 1.
  for (int step = 1; step <= 20 && ContrastRatio(text, background) < 4.0; ++step) {
    const double t = step / 20.0;
    text = QColor::fromRgbF(static_cast<float>(greyed.redF() + t * (enabled.redF() - greyed.redF())),
                            static_cast<float>(greyed.greenF() + t * (enabled.greenF() - greyed.greenF())),
                            static_cast<float>(greyed.blueF() + t * (enabled.blueF() - greyed.blueF())));
  }
  palette.setColor(QPalette::Disabled, QPalette::Text, text);
  return palette;
}

namespace {

// Data holds text only when it names a format at all: Qt's own paste reads
// the first one unasked.
bool HoldsText(const QMimeData* source) {
  return source != nullptr && !source->formats().isEmpty() && source->hasText();
}

}  // namespace

TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent),
      rows_(new AlignedRows(this)),
      copyLatex_(new QAction(QStringLiteral("Копировать как LaTeX"), this)) {
  copyLatex_->setObjectName(QStringLiteral("CopyLatex"));
  copyLatex_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  copyLatex_->setShortcutContext(Qt::WindowShortcut);
  copyLatex_->setEnabled(false);
  addAction(copyLatex_);
  connect(copyLatex_, &QAction::triggered, this, &TextArea::CopyLatex);
  // Any change of the text, a new run's or the user's, and the area no
  // longer shows the solution as it was computed.
  connect(this, &QPlainTextEdit::textChanged, this, [this] { SetSolution(nullptr); });
}

void TextArea::SetSolution(std::shared_ptr<const core::Solution> solution) {
  solution_ = std::move(solution);
  copyLatex_->setEnabled(solution_ != nullptr);
}

void TextArea::CopyLatex() {
  if (!solution_) return;
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(core::WriteLatex(*solution_)));
  QGuiApplication::clipboard()->setMimeData(data);
}

void TextArea::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  menu->addSeparator();
  menu->addAction(copyLatex_);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TextArea::SetText(const QString& text, const std::vector<std::size_t>& matrixRows,
                       const std::vector<std::size_t>& computationLines) {
  rows_->SetText(text, matrixRows, computationLines);
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const {
  return HoldsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData* source) {
  if (HoldsText(source)) QPlainTextEdit::insertFromMimeData(source);
}

QMimeData* TextArea::createMimeDataFromSelection() const {
  // Qt's own adds the selection as HTML, Markdown and OpenDocument text, in
  // the area's face: pasted into a word processor, the answer would keep it.
  auto* data = new QMimeData;
  data->setText(textCursor().selection().toPlainText());
  return data;
}

void TextArea::inputMethodEvent(QInputMethodEvent* event) {
  const bool carriesNothing = event->commitString().isEmpty() && event->preeditString().isEmpty() &&
                              event->replacementLength() == 0 && event->attributes().isEmpty();
  const QTextLayout* layout = textCursor().block().layout();
  if (carriesNothing && (layout == nullptr || layout->preeditAreaText().isEmpty())) {
    event->accept();
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

}  // namespace ui
