// The main window: the size fields and the two grids of cell boxes, the
// operation selector, the answer area and the commands. It is also what the
// calculation run reads its sizes, cells and operation from.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Calculator.h"
#include "Controls.h"
#include "ExactRun.h"
#include "SavedAnswer.h"

namespace ui {

class TForm2;
class TForm3;
class TForm4;

// The decimal separator of the user's locale, as the platform reports it;
// "." where that is not one ASCII character.
char LocaleSeparator();

class TForm1 : public QMainWindow, public core::CalcInputs {
  Q_OBJECT

 public:
  explicit TForm1(char separator = LocaleSeparator());

  // The save, settings and about dialogs, shown modally by the diskette
  // button and the menu. Each is made on its first use, with its designed
  // values, and kept until the program ends, so that what the user set in
  // it stays from one showing to the next.
  TForm2& Form2();
  TForm3& Form3();
  TForm4& Form4();

  // The cell box of `letter` 'z' (first matrix) or 'q' (second), row and
  // column 1..6.
  QLineEdit* Cell(char letter, int row, int column) const;
  // Lines of the answer area, counted from 0.
  QStringList AnswerLines() const;
  // How a save writes the answer: by the run that wrote it.
  core::SavedRule SavedRule() const { return savedRule_; }

  // core::CalcInputs
  core::Sizes ReadSizes() const override;
  std::string CellText(const std::string& cellName) const override;
  int OperationIndex() const override;
  // The selector's text while no operation is chosen: an expression.
  std::string TypedText() const override;
  // The line chosen below the selector, for an operation that reads one.
  core::ChosenLine Line() const override;

  // Handlers.
  void Button1Click();
  void Button3Click();
  void Button4Click();
  // The reverse copy, while a step is checked: the second matrix into the
  // first.
  void Button5Click();
  void BitBtn1Click();
  void aaChange();
  void aa2Change();
  // A choice in the selector: which matrices it reads, how the second
  // matrix's sizes follow.
  void ComboBox1Change();
  void N1Click();
  void N2Click();
  void N3Click();

  // While an exact run is under way: «Вычислить» reads «Остановить».
  bool Running() const { return run_ != nullptr; }

  QLineEdit* aa;
  QLineEdit* bb;
  QLineEdit* aa2;
  QLineEdit* bb2;
  TextArea* Memo1;
  QPushButton* Button1;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* Button5;
  QPushButton* BitBtn1;
  TrackedComboBox* ComboBox1;
  // Below the selector while an operation that reads a chosen line (the
  // expansion) is chosen: «лучшая линия», «строка 1» … «столбец 6».
  QComboBox* LineBox;

 private:
  void BuildSizeFields(QWidget* area);
  void BuildGrids(QWidget* area);
  void BuildCommands(QWidget* area);
  void BuildMenu();
  void SetTabOrder();
  void Normalise(QLineEdit* f, QLineEdit* g);
  // The first matrix ('z') copied into the second ('q') or back: Button3, Button5.
  void CopyMatrix(char from, char to);
  void ShowGridA();
  void ShowGridB();
  void ShowGrid(char letter, int rows, int columns);
  void ShowWhatIsRead();
  // The second matrix's sizes as the chosen operation asks for them, after
  // a choice (`chosen`) or a change of the first matrix's sizes.
  void FollowSizes(bool chosen);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The answer area, «Вычислить» and the diskette button fitted to the
  // client area's size.
  void FitToClientArea();
  // Enter in a size field or a cell: a matrix's columns lead to its rows
  // and its rows to its first box shown; a box leads to the next box shown,
  // and the last one to «Вычислить».
  void FocusNextBox(QLineEdit* from);
  // An exact operation off the window's thread, the inputs held still
  // meanwhile; its end shows the answer or the failure.
  void StartExactRun();
  void FinishExactRun();
  // «Остановить», Esc and the window's closing: the window is ready again at
  // once, and the run, let go, drops what it computes.
  void StopExactRun();
  void SetRunning(bool running);
  // `solution`, where the run kept one, is what «Копировать как LaTeX» writes.
  void ShowAnswer(const core::AnswerText& answer, std::shared_ptr<const core::Solution> solution = nullptr);
  void closeEvent(QCloseEvent* event) override;
  // The inputs and the answer's font as the last run left them, and kept
  // for the next.
  void RestoreKept();
  void KeepInputs();
  // What «Вычислить» computes now: the chosen operation, or the typed
  // expression (Operations.h).
  const core::Operation* Computed() const;
  // The typed expressions after the operations in the selector's list, the
  // latest first; `text` put at their top.
  void ShowExpressions();
  void KeepExpression(const QString& text);

  core::Calculator calc_;
  core::SavedRule savedRule_ = core::SavedRule::kDesignedCount;
  std::unique_ptr<ExactRun> run_;
  // The expression the run computes, empty for an operation.
  QString runExpression_;
  // A choice in the selector whose sizes have not followed yet.
  bool followPending_ = false;
  QShortcut* stopKey_ = nullptr;
  QShortcut* reverseKey_ = nullptr;
  // The busy cursor half a second into a run; the window's, not the run's,
  // so that it never fires once the run has ended.
  QTimer* busyCursor_ = nullptr;
  // The inputs' disabled look a moment into a run: a run that ends sooner
  // leaves them unpainted. They refuse input from the run's start.
  QTimer* runningLook_ = nullptr;
  void ForEachRunInput(const std::function<void(QWidget*)>& f);
  void RepaintRunInputs();
  // Each input as it was last painted, taken as a run starts: a run that
  // ends before the disabled look is shown leaves an input that is back as
  // it was unpainted (the whole window is not painted again for an answer).
  struct PaintedInput {
    QWidget* widget;
    bool enabled;
    bool visible;
    // The focus or the mouse on it (its look changes as it is disabled), or
    // painted during the run.
    bool changes;
  };
  std::vector<PaintedInput> paintedInputs_;
  qint64 paintedPalette_ = 0;
  void ShowInputsAsPainted();
  // Two seconds into a run, and as it goes on, whether its listing passed
  // its length: then the answer area says the run goes on to the result.
  QTimer* stepsNote_ = nullptr;
  std::array<QLineEdit*, core::kCellCount> cells_{};  // z11..z66, then q11..q66, in reading order
  // Children of this window once made.
  TForm2* form2_ = nullptr;
  TForm3* form3_ = nullptr;
  TForm4* form4_ = nullptr;
  int labelCount_ = 0;
};

}  // namespace ui
