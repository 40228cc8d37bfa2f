// An exact operation run off the window's thread, so that the window keeps
// painting and can stop it: the run works on a copy of what it reads (the
// sizes, every cell's text and the operation), taken when it starts.
#pragma once

#include <QObject>
#include <QThread>
#include <array>
#include <exception>
#include <memory>
#include <string>

#include "AnswerText.h"
#include "Calculator.h"
#include "RunLimits.h"

namespace ui {

class ExactRun : public QObject {
  Q_OBJECT

 public:
  ExactRun(const core::CalcInputs& inputs, char separator, QObject* parent = nullptr);
  // A run that has not finished is told to stop and let go: the window
  // never waits for it. Its thread ends by itself at the run's next line
  // and what it computed is dropped; the program, as it ends, waits for
  // the threads of such runs.
  ~ExactRun() override;
  ExactRun(const ExactRun&) = delete;
  ExactRun& operator=(const ExactRun&) = delete;

  // Once finished(): the answer, or what ended the run (nullptr when it
  // ran through).
  const core::AnswerText& Answer() const;
  // The solution the answer was written from; null where none was kept.
  std::shared_ptr<const core::Solution> Solution() const;
  std::exception_ptr Failure() const;
  // While it runs: whether its listing passed its length, so that it keeps
  // no more steps and goes on to the result.
  bool StepsDropped() const { return work_->limits.StepsDropped(); }

  // How many runs' threads are still under way, the stopped ones that have
  // not reached their next line yet included.
  static int ThreadsUnderWay();

 signals:
  void finished();

 private:
  class Copy : public core::CalcInputs {
   public:
    explicit Copy(const core::CalcInputs& from);
    core::Sizes ReadSizes() const override { return sizes_; }
    std::string CellText(const std::string& cellName) const override;
    int OperationIndex() const override { return operation_; }
    std::string TypedText() const override { return typed_; }
    core::ChosenLine Line() const override { return line_; }

   private:
    core::Sizes sizes_;
    int operation_;
    std::string typed_;
    core::ChosenLine line_;
    std::array<std::string, core::kCellCount> cells_;
  };

  // What the run's thread works on: it holds it as long as the window's
  // side does, so that a run let go still has it until its thread ends.
  struct Work {
    Work(const core::CalcInputs& from, char separator) : inputs(from), separator(separator) {}
    Copy inputs;
    char separator;
    core::RunLimits limits;
    core::AnswerText answer;
    std::shared_ptr<const core::Solution> solution;
    std::exception_ptr failure;
  };

  std::shared_ptr<Work> work_;
  QThread* thread_ = nullptr;
};

}  // namespace ui
