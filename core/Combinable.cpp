/*
 * Finds the operation's row in the table and lets that row's own rule judge the request.
 */
#include "Combinable.h"

namespace core {

std::optional<SizeMismatch> Mismatch(const Sizes& s, int operation) {
  return Mismatch(Request{s, {}, {}}, operation);
}

std::optional<SizeMismatch> Mismatch(const Request& r, int operation) {
  const Operation* op = OperationAt(operation);
  if (!op) return std::nullopt;
  return op->refuses(r);
}

}  // namespace core
