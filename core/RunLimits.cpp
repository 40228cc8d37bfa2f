#include "RunLimits.h"

namespace core {
namespace {

thread_local RunLimits* current = nullptr;
thread_local bool uncounted = false;

}  // namespace

RunScope::RunScope(RunLimits& limits) : previous_(current) {
  limits.bytes_ = 0;
  limits.dropped_.store(false, std::memory_order_relaxed);
  current = &limits;
}

RunScope::~RunScope() { current = previous_; }

void CheckRun(std::size_t lineBytes) {
  RunLimits* limits = current;
  if (!limits) return;
  if (limits->StopRequested()) throw RunStopped();
  if (uncounted) return;
  limits->bytes_ += lineBytes + 2;  // and the line break
  if (limits->bytes_ > limits->maxBytes_) throw ListingTooLong();
}

void CheckRun() {
  if (const RunLimits* limits = current; limits && limits->StopRequested()) throw RunStopped();
}

bool KeepSteps(std::size_t bytes) {
  RunLimits* limits = current;
  if (!limits) return true;
  limits->bytes_ += bytes;
  if (limits->bytes_ <= limits->maxBytes_) return true;
  limits->dropped_.store(true, std::memory_order_relaxed);
  return false;
}

bool ListingCounted() { return current != nullptr; }

void CountListingAfresh() {
  if (RunLimits* limits = current) limits->bytes_ = 0;
}

Uncounted::Uncounted() : previous_(uncounted) { uncounted = true; }

Uncounted::~Uncounted() { uncounted = previous_; }

}  // namespace core
