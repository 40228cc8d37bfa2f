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

void CheckRun(std::size_t lineBytes) {
  RunLimits* limits = current;
  if (!limits) return;
  if (limits->StopRequested()) throw RunStopped();
  limits->bytes_ += lineBytes + 2;  // and the line break
  if (limits->bytes_ > limits->maxBytes_) throw ListingTooLong();
}

void CheckRun() {
  if (const RunLimits* limits = current; limits && limits->StopRequested()) throw RunStopped();
}

}  // namespace core
