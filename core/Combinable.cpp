/*
 * Hands the sizes to the chosen operation's own rule, if there is one.
 */
#include "Combinable.h"

namespace core {

std::optional<SizeMismatch> Mismatch(const Sizes& s, int operation) {
  const Operation* op = OperationAt(operation);
  if (!op) return std::nullopt;
  return op->refuses(s);
}

}  // namespace core
