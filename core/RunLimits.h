// The limits of one exact run: a stop asked for from another thread (the
// window's «Остановить», or its closing) and the length of the listing. The
// run's own thread holds them in a RunScope; every line the listing gets
// and every long loop asks CheckRun, which ends the run by an exception
// that the one who started it catches. A listing kept as data does not end
// there: past its length it keeps no more steps (KeepSteps) and the run
// goes on to its result.
//
//   RunLimits limits;                      // on the window's thread
//   { RunScope scope(limits); ... }        // on the run's thread
//   limits.RequestStop();                  // the run throws RunStopped soon
//
// Outside a RunScope CheckRun does nothing: the core's tests and the
// designed operations run unlimited.
#pragma once

#include <atomic>
#include <cstddef>
#include <stdexcept>

namespace core {

inline constexpr std::size_t kMaxListingBytes = 2 * 1000 * 1000;

// What the answer area shows after a stopped run.
inline constexpr const char* kStoppedLine = "Вычисление остановлено.";
// The answer when a listing would pass kMaxListingBytes and the result
// cannot be shown instead: its answer block alone would pass it, or the
// listing is written line by line as it is computed (the step check).
inline constexpr const char* kTooLongLine =
    "Решение слишком длинное, чтобы его показать: больше 2 МБ текста. Вычисление прервано.";

class RunStopped : public std::runtime_error {
 public:
  RunStopped() : std::runtime_error(kStoppedLine) {}
};

class ListingTooLong : public std::runtime_error {
 public:
  ListingTooLong() : std::runtime_error(kTooLongLine) {}
};

class RunLimits {
 public:
  explicit RunLimits(std::size_t maxBytes = kMaxListingBytes) : maxBytes_(maxBytes) {}
  void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }
  // Whether the listing passed its limit and the run, going on to its
  // result, keeps no more steps (KeepSteps); read by the window's thread.
  bool StepsDropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  friend void CheckRun(std::size_t lineBytes);
  friend void CheckRun();
  friend bool KeepSteps(std::size_t bytes);
  friend void CountListingAfresh();
  friend class RunScope;
  std::atomic<bool> stop_{false};
  std::atomic<bool> dropped_{false};
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;  // touched by the run's thread alone
};

class RunScope {
 public:
  explicit RunScope(RunLimits& limits);
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  RunLimits* previous_;
};

// Throws RunStopped once a stop was asked for, ListingTooLong when the
// listing would pass its limit with a line of lineBytes more (and its line
// break).
void CheckRun(std::size_t lineBytes);
// What a long loop asks: throws RunStopped once a stop was asked for, and
// counts nothing.
void CheckRun();

// For a listing kept as data (Solution.h), counted as its parts come:
// counts bytes more of it, and says whether they are still within the
// limit; once they are not, the run is marked as keeping no more steps.
// Outside a RunScope always true.
bool KeepSteps(std::size_t bytes);
// Whether a listing is counted at all: inside a RunScope. Outside one the
// parts need not be measured.
bool ListingCounted();
// The shortened listing of a run that dropped its steps is counted from
// nothing as it is written.
void CountListingAfresh();

// Lines written while one is alive are not counted (they were, as the
// parts they come from were kept); a stop still ends the run.
class Uncounted {
 public:
  Uncounted();
  ~Uncounted();
  Uncounted(const Uncounted&) = delete;
  Uncounted& operator=(const Uncounted&) = delete;

 private:
  bool previous_;
};

}  // namespace core
