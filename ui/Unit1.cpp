#include "Unit1.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

#include "Announcer.h"
#include "Combinable.h"
#include "ErrorBox.h"
#include "Expression.h"
#include "Fonts.h"
#include "Operations.h"
#include "Phrases.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "WindowPlacement.h"

namespace ui {
namespace {

const QString kCaption = QStringLiteral("Нахождение произведения  и суммы матриц  и ход решения");
constexpr QPoint kPlace{234, 128};
constexpr QSize kOuterSize{862, 751};
// What the controls need of the client area at their designed places: the
// answer area's right edge and «Вычислить»'s bottom edge, with a margin.
constexpr QSize kContentSize{833, 689};
// The designed places of what follows the window's size: the answer area,
// «Вычислить» below it, and the diskette button at its top right corner.
constexpr QRect kAnswerPlace{24, 272, 801, 369};
constexpr QRect kComputePlace{32, 648, 777, 33};
constexpr QPoint kSavePlace{776, 280};

constexpr int kCellWidth = 50;
constexpr int kCellHeight = 21;
constexpr int kCellStepX = 56;
constexpr int kCellStepY = 32;
constexpr int kGridTop = 72;

constexpr int kDescriptionRole = Qt::UserRole + 1;
constexpr int kFullNameRole = Qt::UserRole + 2;

// The list writes an operation's full name and its description; the closed
// selector shows the item's text, the short form that fits its field. The
// full texts are measured only when the list first lays its items out: the
// closed field needs none of them, and the start of the program is spared
// their shaping.
class OperationItems : public QStyledItemDelegate {
 public:
  explicit OperationItems(QComboBox* selector) : QStyledItemDelegate(selector), selector_(selector) {}

  // Asked for as the list is laid out to open: the first time, each item's
  // width is measured, and the list made as wide as the widest.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (widths_.empty()) Measure();
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= widths_.size() || widths_[row] == 0) return QStyledItemDelegate::sizeHint(option, index);
    return {widths_[row], 32};
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // A typed expression too long for the screen: its middle left out,
    // the whole of it in the item's tooltip.
    option->textElideMode = Qt::ElideMiddle;
    const QString description = index.data(kDescriptionRole).toString();
    if (description.isEmpty()) return;
    option->text = index.data(kFullNameRole).toString() + QStringLiteral(" — ") + description;
  }

 private:
  void Measure() const {
    int widest = 57;
    for (int i = 0; i < selector_->count(); ++i) {
      const QString description = selector_->itemData(i, kDescriptionRole).toString();
      int width = 0;
      if (!description.isEmpty()) {
        const QFontMetrics metrics(selector_->itemData(i, Qt::FontRole).value<QFont>());
        width = metrics.horizontalAdvance(selector_->itemData(i, kFullNameRole).toString() +
                                          QStringLiteral(" — ") + description) +
                16;
      }
      widths_.push_back(width);
      widest = std::max(widest, width);
    }
    selector_->view()->setMinimumWidth(widest);
  }

  QComboBox* selector_;
  mutable std::vector<int> widths_;
};

// The largest size up to the designed 48 pixels at which the text fits the
// closed selector's field, and never below 11 pixels, where it stays
// legible: "*" keeps the designed size.
void FitOperationFont(QLineEdit* field, const QString& text) {
  QFont font = field->font();
  const int room = field->width() - 4;
  const auto fits = [&font, &text, room](int pixels) {
    font.setPixelSize(pixels);
    return QFontMetrics(font).horizontalAdvance(text) <= room;
  };
  // The width grows about as the size: from the size that width gives, a
  // step or two finds the largest that fits, where each size measured is a
  // face loaded.
  font.setPixelSize(48);
  const int wide = QFontMetrics(font).horizontalAdvance(text);
  int pixels = wide <= room ? 48 : std::clamp(48 * room / std::max(wide, 1), 11, 48);
  while (pixels > 11 && !fits(pixels)) --pixels;
  while (pixels < 48 && fits(pixels + 1)) ++pixels;
  font.setPixelSize(pixels);
  if (font != field->font()) field->setFont(font);
}

// Greyed boxes keep their values readable: the client area's palette is
// made so the first time anything in it is greyed, not at start.
void KeepGreyedReadable(QWidget* area) {
  if (!area->palette().isBrushSet(QPalette::Disabled, QPalette::Text))
    area->setPalette(ReadableWhenGreyed(area->palette()));
}

// What a screen reader says of the selector: "Действие: определитель", not
// "det"; its edit field, where the focus is, is named the same.
void NameOperation(TrackedComboBox* box) {
  QLineEdit* field = box->lineEdit();
  const core::Operation* op = core::OperationAt(box->ItemIndex());
  const QString name = op ? QStringLiteral("Действие: %1").arg(QString::fromUtf8(op->spokenName))
                       : field->text().isEmpty()
                           ? QStringLiteral("Действие")
                           : QStringLiteral("Действие: выражение %1").arg(field->text());
  const QString description =
      op && *op->description
          ? QStringLiteral("%1 — %2").arg(QString::fromUtf8(op->name), QString::fromUtf8(op->description))
          : QStringLiteral("Выберите действие из списка стрелками или впишите его");
  for (QWidget* part : std::initializer_list<QWidget*>{box, field}) {
    part->setAccessibleName(name);
    part->setAccessibleDescription(description);
  }
}

int GridLeft(char letter) { return letter == 'z' ? 40 : 480; }

QLabel* AddLabel(QWidget* parent, int& counter, const QString& text, int x, int y,
                 const QFont* font = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QStringLiteral("Label%1").arg(++counter));
  if (font) label->setFont(*font);
  // Text from the label's top left corner, in a box large enough for it;
  // no measuring of the text while the window is being built.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int pixels = label->font().pixelSize();
  label->setGeometry(x, y, pixels * (static_cast<int>(text.size()) + 1), pixels * 3 / 2);
  return label;
}

// Runs `resized` whenever the watched widget's size has changed.
class OnResize : public QObject {
 public:
  OnResize(QWidget* watched, std::function<void()> resized) : QObject(watched), resized_(std::move(resized)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) resized_();
    return false;
  }

 private:
  std::function<void()> resized_;
};

// Runs `painted` with each watched widget as it gets a paint event, and
// the region it paints.
class OnPaint : public QObject {
 public:
  OnPaint(QObject* parent, std::function<void(QObject*, const QRegion&)> painted)
      : QObject(parent), painted_(std::move(painted)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_(watched, static_cast<QPaintEvent*>(event)->region());
    return false;
  }

 private:
  std::function<void(QObject*, const QRegion&)> painted_;
};

}  // namespace

char LocaleSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point[0].unicode() > 32 && point[0].unicode() < 127)
    return static_cast<char>(point[0].unicode());
  return '.';
}

namespace {

// A size field holds one digit: a typed character takes the place of the
// digit wherever the caret is, and Up and Down step the size within 0..6.
class SizeKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* field = static_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      const int step = key->key() == Qt::Key_Up ? 1 : -1;
      field->setText(QString::number(std::clamp(field->text().toInt() + step, 0, 6)));
      return true;
    }
    const QString typed = key->text();
    if (!typed.isEmpty() && typed.front().isPrint()) field->selectAll();
    return false;
  }
};

}  // namespace

TForm1::TForm1(char separator) : calc_(separator) {
  InstallAccessibleInterfaces();
  SetUpWindow(this, "Form1", kCaption, kPlace, kOuterSize);
  // The text of the program's taskbar button, where the desktop shows one.
  setWindowIconText(kAppTitle);

  // The controls lie at their designed places in the client area while the
  // window has its designed size; see FitToClientArea for other sizes. The
  // area scrolls only where the window is too low even for the least
  // answer area.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ClientScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Not a place of its own for the focus: Tab goes from control to control.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("ClientArea"));
  area->setBackgroundRole(QPalette::Button);
  area->setAutoFillBackground(true);
  scroll->setWidget(area);
  setCentralWidget(scroll);

  BuildMenu();
  BuildSizeFields(area);
  BuildGrids(area);
  BuildCommands(area);
  // The answer area keeps at least five lines of its designed font.
  const int answerFloor = 5 * QFontMetrics(Memo1->font()).lineSpacing() + 2 * Memo1->frameWidth() +
                          2 * static_cast<int>(Memo1->document()->documentMargin()) +
                          Memo1->horizontalScrollBar()->sizeHint().height();
  area->setMinimumSize(kContentSize - QSize(0, kAnswerPlace.height() - answerFloor));
  new OnResize(area, [this] { FitToClientArea(); });
  SetTabOrder();
  // The boxes inside the sizes show from the start, as after every change
  // of a size: what Compute reads is what the user sees.
  ShowGridA();
  ShowGridB();
  RestoreKept();
  // Where typing starts: the first matrix's columns.
  aa->setFocus(Qt::OtherFocusReason);
}

void TForm1::BuildMenu() {
  struct Item {
    const char* name;
    QString caption;
    void (TForm1::*handler)();
  };
  const Item items[] = {
      // Alt and the underlined letter choose the command.
      {"N1", QStringLiteral("&Выход"), &TForm1::N1Click},
      {"N2", QStringLiteral("&Настройки"), &TForm1::N2Click},
      {"N3", QStringLiteral("&О программе"), &TForm1::N3Click},
  };
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  for (const auto& item : items) {
    QAction* action = menuBar()->addAction(item.caption);
    action->setObjectName(QLatin1String(item.name));
    ConnectHandler(action, &QAction::triggered, this, item.handler);
  }
}

void TForm1::BuildSizeFields(QWidget* area) {
  struct Field {
    QLineEdit** field;
    const char* name;
    int x;
    QString above;
    int aboveX;
    QString beside;
    int besideX;
    QString spoken;
  };
  const Field fields[] = {
      {&aa, "aa", 40, QStringLiteral("Столбцы"), 42, QStringLiteral("a="), 11,
       QStringLiteral("Столбцы первой матрицы")},
      {&bb, "bb", 160, QStringLiteral("Строки"), 165, QStringLiteral("b="), 130,
       QStringLiteral("Строки первой матрицы")},
      {&aa2, "aa2", 656, QStringLiteral("Столбцы"), 658, QStringLiteral("a="), 627,
       QStringLiteral("Столбцы второй матрицы")},
      {&bb2, "bb2", 776, QStringLiteral("Строки"), 781, QStringLiteral("b="), 746,
       QStringLiteral("Строки второй матрицы")},
  };
  const QFont besideFont = PixelFont(kSansSerif, 24);
  for (const auto& f : fields) {
    AddLabel(area, labelCount_, f.above, f.aboveX, 0);
    AddLabel(area, labelCount_, f.beside, f.besideX, 13, &besideFont);
    auto* edit = new QLineEdit(QStringLiteral("1"), area);
    edit->setObjectName(QLatin1String(f.name));
    edit->setMaxLength(1);
    edit->setGeometry(f.x, 16, 49, 21);
    edit->setAccessibleName(f.spoken);
    static SizeKeys* keys = new SizeKeys(QCoreApplication::instance());
    edit->installEventFilter(keys);
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { FocusNextBox(edit); });
    *f.field = edit;
  }
  // Connected only now, so that the designed texts raise no change.
  ConnectHandler(aa, &QLineEdit::textChanged, this, &TForm1::aaChange);
  ConnectHandler(bb, &QLineEdit::textChanged, this, &TForm1::aaChange);
  ConnectHandler(aa2, &QLineEdit::textChanged, this, &TForm1::aa2Change);
  ConnectHandler(bb2, &QLineEdit::textChanged, this, &TForm1::aa2Change);
}

void TForm1::BuildGrids(QWidget* area) {
  const QFont labelFont = PixelFont(kTimes, 21);
  for (char letter : {'z', 'q'}) {
    const int left = GridLeft(letter);
    for (int c = 1; c <= 6; ++c)
      AddLabel(area, labelCount_, QString::number(c), left + 22 + kCellStepX * (c - 1), 48, &labelFont);
    for (int r = 1; r <= 6; ++r)
      AddLabel(area, labelCount_, QString::number(r), letter == 'z' ? 18 : 818,
               kGridTop + kCellStepY * (r - 1), &labelFont);
    for (int r = 1; r <= 6; ++r) {
      for (int c = 1; c <= 6; ++c) {
        auto* cell = new QLineEdit(QStringLiteral("0"), area);
        cell->setObjectName(QString::fromStdString(core::CellName(letter, r, c)));
        // Any length: a number is never cut short; the box scrolls.
        cell->setMaxLength(std::numeric_limits<int>::max());
        cell->setGeometry(left + kCellStepX * (c - 1), kGridTop + kCellStepY * (r - 1), kCellWidth,
                          kCellHeight);
        cell->setAccessibleName(QString::fromStdString(core::CellWhere(letter, r, c)));
        cell->hide();
        connect(cell, &QLineEdit::returnPressed, this, [this, cell] { FocusNextBox(cell); });
        cells_[static_cast<std::size_t>(core::CellSlot(letter, r, c))] = cell;
      }
    }
  }
}

void TForm1::BuildCommands(QWidget* area) {
  Memo1 = new TextArea(area);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(kAnswerPlace);
  Memo1->setFont(PixelFont(kTimes, 19));
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabChangesFocus(true);
  Memo1->setAccessibleName(QStringLiteral("Ответ"));

  auto button = [area](const char* name, const QString& text, QRect place, int pixels) {
    auto* b = new QPushButton(text, area);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setFont(PixelFont(kTimes, pixels));
    PressOnEnter(b);
    return b;
  };
  Button1 = button("Button1", QStringLiteral("Вычислить"), kComputePlace, 29);
  Button4 = button("Button4", QStringLiteral("Сброс"), {384, 8, 75, 25}, 19);
  Button3 = button("Button3", QStringLiteral("="), {382, 40, 75, 25}, 64);
  Button3->setAccessibleName(QStringLiteral("Скопировать первую матрицу во вторую"));
  Button3->setAccessibleDescription(
      QStringLiteral("Вторая матрица становится такой же, как первая, с её размерами"));
  // The reverse copy, beside «=» and only while a step is checked: a
  // student walks a whole solution, the next matrix typed on the right and
  // moved to the left once it is checked.
  Button5 = button("Button5", QStringLiteral("⇐"), {459, 40, 19, 25}, 19);
  Button5->setToolTip(QStringLiteral("Вторая матрица — в первую, с её размерами (Ctrl+R)"));
  Button5->setAccessibleName(QStringLiteral("Перенести вторую матрицу в первую"));
  Button5->hide();
  reverseKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
  reverseKey_->setEnabled(false);
  connect(reverseKey_, &QShortcut::activated, this, [this] { RunHandler(this, [this] { Button5Click(); }); });

  ComboBox1 = new TrackedComboBox(area);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setFont(PixelFont(kTimes, 48));
  QPalette blue = ComboBox1->palette();
  blue.setColor(QPalette::Text, Qt::blue);
  blue.setColor(QPalette::ButtonText, Qt::blue);
  ComboBox1->setPalette(blue);
  ComboBox1->SetTypedTextChooses(true);
  // An operation's full name chooses it as its short form does ("A*X=B").
  ComboBox1->SetTypedTextAlsoMatches(kFullNameRole);
  // "*", "+" and "-" as designed; the longer names after them in a smaller
  // face, so that the list stays narrow enough for the window.
  const QFont longFont = PixelFont(kTimes, 22);
  for (const core::Operation& op : core::Operations()) {
    const int i = ComboBox1->count();
    const QString name = QString::fromUtf8(op.name);
    const QString description = QString::fromUtf8(op.description);
    ComboBox1->addItem(QString::fromUtf8(op.shortName));
    if (description.isEmpty()) {
      ComboBox1->setItemData(i, QSize(57, 55), Qt::SizeHintRole);
      continue;
    }
    ComboBox1->setItemData(i, name, kFullNameRole);
    ComboBox1->setItemData(i, description, kDescriptionRole);
    ComboBox1->setItemData(i, longFont, Qt::FontRole);
    ComboBox1->setItemData(i, QStringLiteral("%1 — %2").arg(QString::fromUtf8(op.spokenName), name),
                           Qt::AccessibleTextRole);
  }
  ComboBox1->setItemDelegate(new OperationItems(ComboBox1));
  ComboBox1->SetItemIndex(0);
  // The closed field's height, as the style makes it for the field's font,
  // with no item measured: the designed width is the field's own.
  ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboBox1->setGeometry(396, 72, 57, ComboBox1->sizeHint().height());
  QLineEdit* operationField = ComboBox1->lineEdit();
  QObject::connect(operationField, &QLineEdit::textChanged, operationField,
                   [operationField](const QString& text) { FitOperationFont(operationField, text); });
  NameOperation(ComboBox1);
  // Enter in the field computes a typed expression, once the field has
  // settled what it chose.
  connect(
      ComboBox1->lineEdit(), &QLineEdit::returnPressed, this,
      [this] {
        if (!Running() && Computed() && Computed()->alsoReads == core::AlsoReads::kExpression)
          RunHandler(this, [this] { Button1Click(); });
      },
      Qt::QueuedConnection);
  ConnectHandler(ComboBox1, &TrackedComboBox::Changed, this, &TForm1::ComboBox1Change);
  for (QObject* part : std::initializer_list<QObject*>{ComboBox1, ComboBox1->lineEdit(), ComboBox1->view()})
    part->installEventFilter(this);

  // The line an expansion goes along, below the selector in the free space
  // between the grids, and only while an operation that reads one is
  // chosen: the best line, or the one an exercise names.
  LineBox = new QComboBox(area);
  LineBox->setObjectName(QStringLiteral("LineBox"));
  LineBox->addItem(QStringLiteral("лучшая линия"));
  for (const QString& line : {QStringLiteral("строка %1"), QStringLiteral("столбец %1")})
    for (int k = 1; k <= core::kMaxSize; ++k) LineBox->addItem(line.arg(k));
  LineBox->setGeometry(376, 140, 100, 24);
  LineBox->setToolTip(QStringLiteral("По какой строке или столбцу раскладывать определитель"));
  LineBox->setAccessibleName(QStringLiteral("Линия разложения"));
  LineBox->hide();

  // Over the answer area's top right corner, and above it.
  BitBtn1 = new QPushButton(area);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(776, 280, 20, 20);
  QIcon diskette;
  diskette.addFile(QStringLiteral(":/lorvena/diskette.png"), QSize(14, 14));
  diskette.addFile(QStringLiteral(":/lorvena/diskette@2x.png"), QSize(28, 28));
  BitBtn1->setIcon(diskette);
  BitBtn1->setIconSize(QSize(14, 14));
  BitBtn1->setToolTip(QStringLiteral("Сохранить ответ в файл"));
  BitBtn1->setAccessibleName(QStringLiteral("Сохранить ответ в файл"));
  BitBtn1->raise();
  PressOnEnter(BitBtn1);

  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  // Esc stops a run, as «Остановить» does; it does nothing otherwise.
  stopKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  stopKey_->setEnabled(false);
  connect(stopKey_, &QShortcut::activated, this, [this] {
    if (run_) StopExactRun();
  });
  ConnectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  ConnectHandler(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  ConnectHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  ConnectHandler(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
}

void TForm1::FitToClientArea() {
  const QWidget* area = Memo1->parentWidget();
  // The client room at the designed outer size: the frame and the menu bar
  // keep their sizes whatever the window's.
  const QSize designed = centralWidget()->size() - (frameGeometry().size() - kOuterSize);
  const QSize room = designed.expandedTo(kContentSize);
  // Beyond the designed size the answer area takes all the room; below
  // what the controls need, it gives up height first, down to the area's
  // least height.
  const int wider = std::max(0, area->width() - room.width());
  const int taller =
      std::max(0, area->height() - room.height()) - std::max(0, kContentSize.height() - area->height());
  Memo1->setGeometry(kAnswerPlace.adjusted(0, 0, wider, taller));
  Button1->setGeometry(kComputePlace.adjusted(0, taller, wider, taller));
  BitBtn1->move(kSavePlace + QPoint(wider, 0));
}

void TForm1::SetTabOrder() {
  QList<QWidget*> order = {aa, bb, aa2, bb2};
  for (QLineEdit* cell : cells_) order.append(cell);
  order.append({Button1, ComboBox1, LineBox, Button4, Button3, Button5, Memo1, BitBtn1});
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

TForm2& TForm1::Form2() {
  if (!form2_) form2_ = new TForm2(*this);
  return *form2_;
}

TForm3& TForm1::Form3() {
  if (!form3_) form3_ = new TForm3(*this);
  return *form3_;
}

TForm4& TForm1::Form4() {
  if (!form4_) form4_ = new TForm4(this);
  return *form4_;
}

QLineEdit* TForm1::Cell(char letter, int row, int column) const {
  return cells_[static_cast<std::size_t>(core::CellSlot(letter, row, column))];
}

QStringList TForm1::AnswerLines() const { return Memo1->toPlainText().split(QLatin1Char('\n')); }

core::Sizes TForm1::ReadSizes() const {
  return {aa->text().toInt(), bb->text().toInt(), aa2->text().toInt(), bb2->text().toInt()};
}

std::string TForm1::CellText(const std::string& cellName) const {
  const auto place = core::CellPlaceOf(cellName);
  if (!place) throw std::invalid_argument("no cell box named " + cellName);
  return Cell(place->letter, place->row, place->column)->text().toStdString();
}

int TForm1::OperationIndex() const {
  // The typed expressions after the operations are texts, not operations.
  const int index = ComboBox1->ItemIndex();
  return index < static_cast<int>(core::Operations().size()) ? index : -1;
}

std::string TForm1::TypedText() const {
  return OperationIndex() < 0 ? ComboBox1->lineEdit()->text().toStdString() : std::string();
}

const core::Operation* TForm1::Computed() const { return core::OperationFor(OperationIndex(), TypedText()); }

void TForm1::ShowExpressions() {
  // Each setItemText() or removal may put another text into the field: the
  // field and the choice are put back as they were.
  const QSignalBlocker quiet(ComboBox1);
  const QString field = ComboBox1->lineEdit()->text();
  const bool typed = OperationIndex() < 0;
  const int first = static_cast<int>(core::Operations().size());
  while (ComboBox1->count() > first) ComboBox1->removeItem(first);
  const QFont font = PixelFont(kTimes, 22);
  const QFontMetrics metrics(font);
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 800, 600);
  for (const QString& expression : Settings::Expressions()) {
    const int i = ComboBox1->count();
    ComboBox1->addItem(expression);
    ComboBox1->setItemData(i, font, Qt::FontRole);
    ComboBox1->setItemData(i, expression, Qt::ToolTipRole);
    ComboBox1->setItemData(i, QStringLiteral("выражение %1").arg(expression), Qt::AccessibleTextRole);
    const int width = std::min(metrics.horizontalAdvance(expression) + 16, screen.width() * 9 / 10);
    ComboBox1->setItemData(i, QSize(width, 32), Qt::SizeHintRole);
  }
  // A typed text that is now an item of the list is that item, so that the
  // arrows step on from it.
  if (typed) ComboBox1->SetItemIndex(ComboBox1->findText(field, Qt::MatchExactly | Qt::MatchCaseSensitive));
  ComboBox1->lineEdit()->setText(field);
}

void TForm1::KeepExpression(const QString& text) {
  QStringList list = Settings::Expressions();
  // Computed again: the list stays as it is, the text its chosen item.
  if (!list.isEmpty() && list.first() == text &&
      ComboBox1->count() > static_cast<int>(core::Operations().size())) {
    if (OperationIndex() < 0) ComboBox1->SetItemIndex(static_cast<int>(core::Operations().size()));
    return;
  }
  list.removeAll(text);
  list.prepend(text);
  while (list.size() > Settings::kExpressions) list.removeLast();
  Settings::SetExpressions(list);
  ShowExpressions();
}

core::ChosenLine TForm1::Line() const {
  const int i = LineBox->currentIndex();
  if (i < 1) return {};
  return i <= core::kMaxSize ? core::ChosenLine{false, i} : core::ChosenLine{true, i - core::kMaxSize};
}

void TForm1::Button1Click() {
  // «Остановить» while an exact run is under way.
  if (run_) {
    StopExactRun();
    return;
  }
  // The answer is cleared first, so a run that fails leaves it empty.
  Memo1->clear();
  const core::Operation* op = Computed();
  savedRule_ = op && op->exact ? core::SavedRule::kWhole : core::SavedRule::kDesignedCount;
  // Matrices that cannot be combined get no answer; the error box names
  // both sizes, and the second matrix's size field to change gets the focus.
  if (const auto mismatch = core::Mismatch(core::RequestOf(*this, op), OperationIndex()))
    throw core::CalcError(mismatch->message, mismatch->field);
  if (op && op->exact) {
    StartExactRun();
    return;
  }
  core::AnswerText answer;
  try {
    calc_.Button1Click(*this, answer);
  } catch (const core::CalcError& e) {
    const core::Operation* twin = core::OperationAt(e.Suggested());
    if (!twin) throw;
    // A fraction under "*": the designed message, and a button that
    // computes the same in fractions.
    if (!ShowErrorBoxOffering(this, QString::fromUtf8(e.what()), QString::fromUtf8(e.Detail()),
                              QStringLiteral("Считать «%1»").arg(QString::fromUtf8(twin->name)))) {
      FocusFailedBox(this, QString::fromStdString(e.Cell()));
      return;
    }
    ComboBox1->SetItemIndex(twin->id);
    ComboBox1Change();
    followPending_ = false;
    FollowSizes(true);
    Button1Click();
    return;
  }
  ShowAnswer(answer);
}

void TForm1::ShowAnswer(const core::AnswerText& answer, std::shared_ptr<const core::Solution> solution) {
  Memo1->SetText(QString::fromStdString(answer.Text()).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                 answer.MatrixRows(), answer.ComputationLines());
  Memo1->SetSolution(std::move(solution));
  // The exact operations write whole matrices, whose rows run wider than
  // the area: the end of the listing shows with the starts of its lines,
  // where the names and the rows begin, the caret at the start of the last
  // line. The view is put there first and the caret then, where it is
  // seen already: moved to the end, the caret would scroll the area to the
  // last line's end and back. The view jumps there with the area's updates
  // held: a visible area would scroll its pixels from the old view to the
  // new one, laying out every line it passes on the way, where the new text
  // is painted whole anyway.
  const core::Operation* op = Computed();
  const bool exact = op && op->exact;
  if (exact) {
    QWidget* view = Memo1->viewport();
    const bool updates = view->updatesEnabled();
    view->setUpdatesEnabled(false);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    Memo1->horizontalScrollBar()->setValue(Memo1->horizontalScrollBar()->minimum());
    view->setUpdatesEnabled(updates);
    Memo1->setTextCursor(QTextCursor(Memo1->document()->lastBlock()));
  } else {
    Memo1->moveCursor(QTextCursor::End);
  }
  Announce(this, AnswerAnnouncement(AnswerLines(), exact),
           exact ? Announcer::kAfterRunMs : Announcer::kDelayMs);
}

void TForm1::StartExactRun() {
  run_ = std::make_unique<ExactRun>(*this, calc_.Separator());
  runExpression_ = OperationIndex() < 0 ? ComboBox1->lineEdit()->text() : QString();
  connect(run_.get(), &ExactRun::finished, this, &TForm1::FinishExactRun);
  if (!busyCursor_) {
    // A run that takes a moment shows nothing of itself; a longer one shows
    // the busy cursor.
    busyCursor_ = new QTimer(this);
    busyCursor_->setSingleShot(true);
    busyCursor_->setInterval(500);
    connect(busyCursor_, &QTimer::timeout, this, [this] { setCursor(Qt::BusyCursor); });
    runningLook_ = new QTimer(this);
    runningLook_->setSingleShot(true);
    runningLook_->setInterval(100);
    connect(runningLook_, &QTimer::timeout, this, &TForm1::RepaintRunInputs);
    // An input the window system has painted while it runs shows its
    // disabled look, and one whose place its parent has painted (an input
    // whose updates are held is left out) shows nothing: each is painted
    // again as it comes back.
    auto* paints = new OnPaint(this, [this](QObject* watched, const QRegion& region) {
      for (PaintedInput& input : paintedInputs_)
        if (input.widget == watched ||
            (input.widget->parentWidget() == watched && region.intersects(input.widget->geometry())))
          input.changes = true;
    });
    std::set<QWidget*> parents;
    ForEachRunInput([paints, &parents](QWidget* w) {
      w->installEventFilter(paints);
      if (parents.insert(w->parentWidget()).second) w->parentWidget()->installEventFilter(paints);
    });
    stepsNote_ = new QTimer(this);
    stepsNote_->setSingleShot(true);
    // Never early: a coarse timer may fire up to a twentieth before its time.
    stepsNote_->setTimerType(Qt::PreciseTimer);
    connect(stepsNote_, &QTimer::timeout, this, [this] {
      if (!run_) return;
      if (!run_->StepsDropped()) {
        stepsNote_->start(100);
        return;
      }
      Memo1->setPlainText(QString::fromUtf8(core::PhraseText(core::Phrase::kStepsDroppedWhileComputing)));
    });
  }
  SetRunning(true);
}

void TForm1::FinishExactRun() {
  // Taken out first: what follows may show an error box, whose own event
  // loop must see no run under way.
  const std::unique_ptr<ExactRun> run = std::move(run_);
  SetRunning(false);
  if (const std::exception_ptr failure = run->Failure()) {
    try {
      std::rethrow_exception(failure);
    } catch (const core::RunStopped& stopped) {
      Memo1->setPlainText(QString::fromUtf8(stopped.what()));
      Announce(this, QString::fromUtf8(stopped.what()), Announcer::kAfterRunMs);
    } catch (...) {
      RunHandler(this, [failure] { std::rethrow_exception(failure); });
    }
    return;
  }
  ShowAnswer(run->Answer(), run->Solution());
  // An expression computed without an error is offered again at the top of
  // the typed ones.
  if (!runExpression_.isEmpty()) KeepExpression(runExpression_);
}

void TForm1::StopExactRun() {
  run_.reset();
  SetRunning(false);
  Memo1->setPlainText(QString::fromUtf8(core::kStoppedLine));
  Announce(this, QString::fromUtf8(core::kStoppedLine), Announcer::kAfterRunMs);
}

void TForm1::SetRunning(bool running) {
  QWidget* const focused = running ? focusWidget() : nullptr;
  const auto holdsFocus = [focused](QWidget* w) {
    return focused && (w == focused || w->isAncestorOf(focused));
  };
  if (running) {
    KeepGreyedReadable(Memo1->parentWidget());
    paintedPalette_ = Memo1->parentWidget()->palette().cacheKey();
    paintedInputs_.clear();
    ForEachRunInput([&](QWidget* w) {
      paintedInputs_.push_back({w, w->isEnabled(), w->isVisible(), holdsFocus(w) || w->underMouse()});
    });
  }
  // What the run has read stays as it was until the run ends: the inputs
  // are disabled at once, but repainted so only a moment in (or as the
  // window system asks), so that a run that ends at once does not paint
  // the whole window twice, nor, as they come back as they were, at all.
  // All held before any is disabled: the focus leaves a disabled input for
  // the next one, which would paint as it comes. The one with the focus is
  // disabled last, so that the focus leaves it once, past all the others,
  // not from each input to the next through the whole window.
  if (running) ForEachRunInput([](QWidget* w) { w->setUpdatesEnabled(false); });
  ForEachRunInput([&](QWidget* w) {
    if (!holdsFocus(w)) w->setEnabled(!running);
  });
  ForEachRunInput([&](QWidget* w) {
    if (holdsFocus(w)) w->setEnabled(!running);
  });
  bool unpainted = false;
  if (running) {
    runningLook_->start();
  } else if (runningLook_) {
    unpainted = runningLook_->isActive();
    runningLook_->stop();
    if (!unpainted) RepaintRunInputs();
  }
  if (QAction* settings = menuBar()->findChild<QAction*>(QStringLiteral("N2")))
    settings->setEnabled(!running);
  if (!running) ShowWhatIsRead();
  if (unpainted) ShowInputsAsPainted();
  Memo1->setReadOnly(running);
  Button1->setText(running ? QStringLiteral("Остановить") : QStringLiteral("Вычислить"));
  stopKey_->setEnabled(running);
  // The reverse copy would overwrite the cells the run has read; the end
  // of the run gives it back where the operation has it.
  if (running) reverseKey_->setEnabled(false);
  if (running) {
    busyCursor_->start();
    stepsNote_->start(2000);
  } else {
    if (busyCursor_) busyCursor_->stop();
    if (stepsNote_) stepsNote_->stop();
    unsetCursor();
  }
  if (!running && !Button1->hasFocus() && !focusWidget()) Button1->setFocus(Qt::OtherFocusReason);
}

void TForm1::ForEachRunInput(const std::function<void(QWidget*)>& f) {
  for (QWidget* w : std::initializer_list<QWidget*>{aa, bb, aa2, bb2, ComboBox1, LineBox, Button3, Button4,
                                                    Button5, BitBtn1})
    f(w);
  for (QLineEdit* cell : cells_) f(cell);
}

void TForm1::RepaintRunInputs() {
  ForEachRunInput([](QWidget* w) { w->setUpdatesEnabled(true); });
}

void TForm1::ShowInputsAsPainted() {
  // What setUpdatesEnabled(true) does but the repaint, for an input whose
  // disabled look never reached the screen and that is back as it was
  // painted: its pixels are right already.
  const std::function<void(QWidget*)> unblock = [&unblock](QWidget* w) {
    w->setAttribute(Qt::WA_UpdatesDisabled, false);
    for (QObject* child : w->children()) {
      auto* part = qobject_cast<QWidget*>(child);
      if (part && !part->isWindow() && !part->testAttribute(Qt::WA_ForceUpdatesDisabled)) unblock(part);
    }
  };
  const bool samePalette = Memo1->parentWidget()->palette().cacheKey() == paintedPalette_;
  for (const PaintedInput& input : paintedInputs_) {
    QWidget* w = input.widget;
    if (samePalette && !input.changes && w->isEnabled() == input.enabled && w->isVisible() == input.visible) {
      w->setAttribute(Qt::WA_ForceUpdatesDisabled, false);
      unblock(w);
    } else {
      w->setUpdatesEnabled(true);
    }
  }
  paintedInputs_.clear();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The run is told to stop and let go; the window, ready again, then
  // closes as any other time.
  if (run_) StopExactRun();
  KeepInputs();
  QMainWindow::closeEvent(event);
}

void TForm1::RestoreKept() {
  Settings::Read();
  ShowExpressions();
  ApplyAnswerFont(Memo1, Settings::AnswerFont());
  const auto& kept = Settings::Inputs();
  if (!kept) return;
  // The operation first, so that the sizes set after it are the ones kept,
  // not the ones it makes follow. What is as designed is not set again: a
  // box set lays its text out anew.
  if (kept->operation != ComboBox1->ItemIndex() || kept->operationText != ComboBox1->lineEdit()->text()) {
    ComboBox1->SetItemIndex(kept->operation);
    if (kept->operation < 0) ComboBox1->lineEdit()->setText(kept->operationText);
    ComboBox1Change();
    followPending_ = false;
  }
  const auto set = [](QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
  };
  QLineEdit* const sizes[] = {aa, bb, aa2, bb2};
  for (std::size_t i = 0; i < kept->sizes.size(); ++i) set(sizes[i], kept->sizes[i]);
  for (std::size_t slot = 0; slot < cells_.size(); ++slot) set(cells_[slot], kept->cells[slot]);
}

void TForm1::KeepInputs() {
  KeptInputs inputs;
  QLineEdit* const sizes[] = {aa, bb, aa2, bb2};
  for (std::size_t i = 0; i < inputs.sizes.size(); ++i) inputs.sizes[i] = sizes[i]->text();
  for (std::size_t slot = 0; slot < cells_.size(); ++slot) inputs.cells[slot] = cells_[slot]->text();
  inputs.operation = OperationIndex();
  inputs.operationText = ComboBox1->lineEdit()->text();
  Settings::Keep(inputs);
}

void TForm1::Normalise(QLineEdit* f, QLineEdit* g) {
  // Every setText() below runs the field's change handler at once, nested.
  const auto notDigit = [](QLineEdit* e) {
    const QString t = e->text();
    return t < QLatin1String("0") || t > QLatin1String("9");
  };
  if (notDigit(f)) f->setText(QStringLiteral("1"));
  if (notDigit(g)) g->setText(QStringLiteral("1"));
  if (f->text().toInt() > 6) f->setText(QStringLiteral("6"));
  if (g->text().toInt() > 6) g->setText(QStringLiteral("6"));
}

void TForm1::aaChange() {
  Normalise(aa, bb);
  // As designed the second matrix gets as many rows as the first has
  // columns, so that the two can be multiplied; an operation of its own
  // sizes (a system's right-hand sides, a sum's equal shapes) has its rule.
  FollowSizes(false);
  ShowGridA();
}

void TForm1::FollowSizes(bool chosen) {
  const auto follow = core::FollowingSizes(ReadSizes(), OperationIndex(), chosen);
  if (!follow) return;
  // Each setText() runs aa2Change at once, nested.
  aa2->setText(QString::number(follow->aa2));
  bb2->setText(QString::number(follow->bb2));
}

void TForm1::ComboBox1Change() {
  ShowWhatIsRead();
  // The sizes follow the choice once it is made, not while the arrows or
  // the wheel pass through the items.
  followPending_ = true;
  NameOperation(ComboBox1);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // A choice is made when the list closes, on Enter, and when the focus
  // leaves the selector.
  const bool made =
      (watched == ComboBox1->view() && event->type() == QEvent::Hide) || event->type() == QEvent::FocusOut ||
      (event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter));
  const auto follow = [this] {
    if (!followPending_) return;
    followPending_ = false;
    RunHandler(this, [this] { FollowSizes(true); });
  };
  if (made) follow();
  // The field gets its width as the selector lays it out: a text set
  // before that (the operation kept from the last session) is fitted anew.
  if (watched == ComboBox1->lineEdit() && event->type() == QEvent::Resize)
    FitOperationFont(ComboBox1->lineEdit(), ComboBox1->lineEdit()->text());
  // A click on an item, or Enter in the open list, closes the list before
  // the choice is reported: the sizes follow once it is.
  if (watched == ComboBox1->view() && event->type() == QEvent::Hide)
    QMetaObject::invokeMethod(this, follow, Qt::QueuedConnection);
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::ShowWhatIsRead() {
  // The second matrix is greyed while the operation reads the first alone:
  // its texts stay, Tab and Enter pass it by, a screen reader hears it as
  // unavailable. Nothing chosen reads both, as designed.
  const core::Operation* op = Computed();
  const bool second =
      !op || op->reads == core::Reads::kBoth ||
      (op->alsoReads == core::AlsoReads::kExpression && core::ExpressionReads(TypedText(), 'B'));
  const bool stepCheck = op && op->id == core::kStepCheck;
  if (!second) KeepGreyedReadable(Memo1->parentWidget());
  Button5->setVisible(stepCheck);
  reverseKey_->setEnabled(stepCheck);
  LineBox->setVisible(op && op->alsoReads == core::AlsoReads::kChosenLine);
  aa2->setEnabled(second);
  bb2->setEnabled(second);
  for (int r = 1; r <= core::kMaxSize; ++r)
    for (int c = 1; c <= core::kMaxSize; ++c) Cell('q', r, c)->setEnabled(second);
}

void TForm1::aa2Change() {
  Normalise(aa2, bb2);
  ShowGridB();
}

void TForm1::ShowGridA() { ShowGrid('z', bb->text().toInt(), aa->text().toInt()); }

void TForm1::ShowGridB() { ShowGrid('q', bb2->text().toInt(), aa2->text().toInt()); }

void TForm1::ShowGrid(char letter, int rows, int columns) {
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) Cell(letter, r, c)->setVisible(r <= rows && c <= columns);
}

void TForm1::Button4Click() {
  for (QLineEdit* cell : cells_) cell->setText(QStringLiteral("0"));
}

void TForm1::CopyMatrix(char from, char to) {
  // The one matrix becomes the other, its sizes included, so that its grid
  // shows exactly the copy; each size's change handler runs at once, and
  // the cells outside the copy keep their texts.
  QLineEdit* const columns[] = {aa, aa2};
  QLineEdit* const rows[] = {bb, bb2};
  const int source = from == 'z' ? 0 : 1;
  columns[1 - source]->setText(columns[source]->text());
  rows[1 - source]->setText(rows[source]->text());
  const int rowCount = rows[source]->text().toInt();
  const int columnCount = columns[source]->text().toInt();
  for (int r = 1; r <= rowCount; ++r)
    for (int c = 1; c <= columnCount; ++c) Cell(to, r, c)->setText(Cell(from, r, c)->text());
}

void TForm1::Button3Click() { CopyMatrix('z', 'q'); }

void TForm1::Button5Click() { CopyMatrix('q', 'z'); }

void TForm1::FocusNextBox(QLineEdit* from) {
  const auto focus = [](QLineEdit* box) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
  };
  // What the user types after a matrix's sizes are its numbers, never the
  // other matrix's sizes.
  if (from == aa || from == aa2) {
    focus(from == aa ? bb : bb2);
    return;
  }
  auto it = std::find(cells_.begin(), cells_.end(), from);
  if (it != cells_.end()) ++it;
  if (from == bb) it = cells_.begin();
  if (from == bb2) it = cells_.begin() + core::CellSlot('q', 1, 1);
  for (; it != cells_.end(); ++it) {
    if ((*it)->isVisibleTo(this) && (*it)->isEnabled()) {
      focus(*it);
      return;
    }
  }
  Button1->setFocus(Qt::TabFocusReason);
}

void TForm1::BitBtn1Click() {
  // A failed save leaves the dialog up once its error box is closed; a
  // done one closes it.
  TForm2& save = Form2();
  const QMetaObject::Connection failed = connect(save.Button1, &QPushButton::clicked, &save, [&save] {
    if (save.isVisible()) Announce(&save, QStringLiteral("Ответ не сохранён."));
  });
  const int done = save.exec();
  disconnect(failed);
  if (done == QDialog::Accepted) Announce(this, QStringLiteral("Ответ сохранён в файл."));
}

void TForm1::N1Click() { close(); }

void TForm1::N2Click() { Form3().exec(); }

void TForm1::N3Click() { Form4().exec(); }

}  // namespace ui
