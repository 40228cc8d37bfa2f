#include "RunLimits.h"

namespace core {
namespace {

thread_local RunLimits* current = nullptr;

}  // namespace

RunScope::RunScope(RunLimits& limits) : previous_(current) {
  limits.bytes_ = 0;
  current = &limits;
}

RunScope::~RunScope() { current = previous_; }

void CheckRun(std::size_t addedBytes) {
  RunLimits* limits = current;
  if (!limits) return;
  if (limits->StopRequested()) throw RunStopped();
  limits->bytes_ += addedBytes + 2;  // and the line break
  if (limits->bytes_ > limits->maxBytes_) throw ListingTooLong();
}

void CheckStop() {
  if (const RunLimits* limits = current; limits && limits->StopRequested()) throw RunStopped();
}

}  // namespace core
