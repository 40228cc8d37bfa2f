// The limits of one exact run: a stop asked for from another thread (the
// window's «Остановить», or its closing) and the length of the listing. The
// run's own thread holds them in a RunScope; every line the listing gets
// and every long loop asks CheckRun, which ends the run by an exception
// that the one who started it catches.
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
// The line a listing ends with when it would pass kMaxListingBytes.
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

 private:
  friend void CheckRun(std::size_t lineBytes);
  friend void CheckRun();
  friend class RunScope;
  std::atomic<bool> stop_{false};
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

}  // namespace core
