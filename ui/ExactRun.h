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
  // Asks the run to stop and waits for it: a run ends at its next line.
  ~ExactRun() override;
  ExactRun(const ExactRun&) = delete;
  ExactRun& operator=(const ExactRun&) = delete;

  // The run ends soon after with RunStopped as its failure.
  void Stop() { limits_.RequestStop(); }

  // Once finished(): the answer, or what ended the run (nullptr when it
  // ran through).
  const core::AnswerText& Answer() const { return answer_; }
  // The solution the answer was written from; null where none was kept.
  std::shared_ptr<const core::Solution> Solution() const { return solution_; }
  std::exception_ptr Failure() const { return failure_; }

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

  Copy inputs_;
  char separator_;
  core::RunLimits limits_;
  core::AnswerText answer_;
  std::shared_ptr<const core::Solution> solution_;
  std::exception_ptr failure_;
  QThread* thread_ = nullptr;
};

}  // namespace ui
