// An expression typed into the selector, any text at all, on two fixed
// matrices: it is computed to a listing whose answer block comes last, or
// refused with a message that names the expression; a listing too long is
// ended as every exact run is. Never another failure.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Expression.h"
#include "NumberText.h"
#include "RunLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const core::ExactMatrix a = [] {
    core::ExactMatrix m(2, 2);
    m(1, 1) = 1;
    m(1, 2) = core::Rational(-1, 2);
    m(2, 1) = 3;
    m(2, 2) = 4;
    return m;
  }();
  static const core::ExactMatrix b = [] {
    core::ExactMatrix m(2, 2);
    m(1, 1) = 2;
    m(1, 2) = 4;
    m(2, 1) = 1;
    m(2, 2) = 2;
    return m;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  core::RunLimits limits;
  core::RunScope scope(limits);
  try {
    const core::Lines lines = core::WriteText(core::ExpressionSteps(text, a, b, ','));
    std::size_t answers = 0;
    for (const std::string& line : lines) answers += line.rfind("Ответ:", 0) == 0;
    if (answers != 1) std::abort();
  } catch (const core::CalcError& e) {
    if (std::string(e.what()).rfind("Выражение", 0) != 0) std::abort();
  } catch (const core::ListingTooLong&) {
  }
  return 0;
}
