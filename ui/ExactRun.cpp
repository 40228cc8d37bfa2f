#include "ExactRun.h"

#include <stdexcept>

namespace ui {

ExactRun::Copy::Copy(const core::CalcInputs& from)
    : sizes_(from.ReadSizes()),
      operation_(from.OperationIndex()),
      typed_(from.TypedText()),
      line_(from.Line()) {
  for (char letter : {'z', 'q'})
    for (int r = 1; r <= core::kMaxSize; ++r)
      for (int c = 1; c <= core::kMaxSize; ++c)
        cells_[static_cast<std::size_t>(core::CellSlot(letter, r, c))] =
            from.CellText(core::CellName(letter, r, c));
}

std::string ExactRun::Copy::CellText(const std::string& cellName) const {
  const auto place = core::CellPlaceOf(cellName);
  if (!place) throw std::invalid_argument("no cell box named " + cellName);
  return cells_[static_cast<std::size_t>(core::CellSlot(place->letter, place->row, place->column))];
}

ExactRun::ExactRun(const core::CalcInputs& inputs, char separator, QObject* parent)
    : QObject(parent), inputs_(inputs), separator_(separator) {
  thread_ = QThread::create([this] {
    core::RunScope scope(limits_);
    try {
      // A workspace of its own: the window's serves the designed
      // operations, which run on the window's thread.
      core::Calculator calc(separator_);
      calc.Button1Click(inputs_, answer_);
      solution_ = calc.LastSolution();
    } catch (...) {
      answer_.Clear();
      failure_ = std::current_exception();
    }
  });
  thread_->setObjectName(QStringLiteral("ExactRun"));
  connect(thread_, &QThread::finished, this, &ExactRun::finished);
  thread_->start();
}

ExactRun::~ExactRun() {
  limits_.RequestStop();
  thread_->wait();
  delete thread_;
}

}  // namespace ui
