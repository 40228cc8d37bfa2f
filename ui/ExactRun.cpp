#include "ExactRun.h"

#include <QCoreApplication>
#include <QPointer>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace ui {
namespace {

std::atomic<int> threadsUnderWay{0};

// The threads of the runs let go before they ended. The program waits for
// them as its application object goes, before anything they use is gone:
// each was told to stop and ends at its run's next line.
std::mutex letGoLock;
std::vector<QPointer<QThread>> letGo;

void WaitForTheRunsLetGo() {
  std::vector<QPointer<QThread>> threads;
  {
    const std::lock_guard<std::mutex> hold(letGoLock);
    threads.swap(letGo);
  }
  for (const QPointer<QThread>& thread : threads) {
    if (!thread) continue;
    thread->wait();
    delete thread.data();
  }
}

void LetGo(QThread* thread) {
  // Once for each application object, whichever one is ending.
  qRemovePostRoutine(WaitForTheRunsLetGo);
  qAddPostRoutine(WaitForTheRunsLetGo);
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  const std::lock_guard<std::mutex> hold(letGoLock);
  std::erase_if(letGo, [](const QPointer<QThread>& t) { return t.isNull(); });
  letGo.emplace_back(thread);
}

}  // namespace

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
    : QObject(parent), work_(std::make_shared<Work>(inputs, separator)) {
  ++threadsUnderWay;
  thread_ = QThread::create([work = work_] {
    {
      core::RunScope scope(work->limits);
      try {
        // A workspace of its own: the window's serves the designed
        // operations, which run on the window's thread.
        core::Calculator calc(work->separator);
        calc.Button1Click(work->inputs, work->answer);
        work->solution = calc.LastSolution();
      } catch (...) {
        work->answer.Clear();
        work->failure = std::current_exception();
      }
    }
    --threadsUnderWay;
  });
  thread_->setObjectName(QStringLiteral("ExactRun"));
  connect(thread_, &QThread::finished, this, &ExactRun::finished);
  thread_->start();
}

ExactRun::~ExactRun() {
  work_->limits.RequestStop();
  disconnect(thread_, nullptr, this, nullptr);
  if (thread_->isFinished()) {
    delete thread_;
    return;
  }
  LetGo(thread_);
}

const core::AnswerText& ExactRun::Answer() const { return work_->answer; }

std::shared_ptr<const core::Solution> ExactRun::Solution() const { return work_->solution; }

std::exception_ptr ExactRun::Failure() const { return work_->failure; }

int ExactRun::ThreadsUnderWay() { return threadsUnderWay.load(); }

}  // namespace ui
