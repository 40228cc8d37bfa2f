// ParseNumber on arbitrary bytes, with both separators: it returns a finite
// double or throws one of its two messages, and nothing else. ParseExact
// reads by the same grammar: without "/" it accepts exactly what the
// scanner accepts with either separator (within its bound of digits), and
// where ParseNumber gives a double it is the one nearest to the exact
// value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ExactNumber.h"
#include "NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool fraction = text.find('/') != std::string_view::npos;
  bool exactOk = true;
  core::Rational exact;
  try {
    exact = core::ParseExact(text);
  } catch (const core::CalcError&) {
    exactOk = false;
  }
  if (!fraction) {
    const auto parts = core::ScanNumber(text, ",.");
    const bool withinBound =
        parts && static_cast<std::int64_t>(parts->integerDigits.size() + parts->fractionDigits.size()) +
                         std::llabs(parts->exponent) <=
                     core::kMaxExactDigits;
    if (exactOk != withinBound) std::abort();
  }
  for (char separator : {',', '.'}) {
    if (exactOk && !fraction) {
      try {
        if (core::NearestDouble(exact) != core::ParseNumber(text, separator)) std::abort();
      } catch (const core::CalcError&) {
      }
    }
    try {
      const double v = core::ParseNumber(text, separator);
      if (!std::isfinite(v)) std::abort();
    } catch (const core::CalcError& e) {
      const std::string expected = core::QuotedCell(text) + " is not a valid floating point value";
      // what() stops at the first NUL byte of the text.
      if (std::strcmp(e.what(), core::kOverflowMessage) != 0 && std::strcmp(e.what(), expected.c_str()) != 0)
        std::abort();
    }
  }
  return 0;
}
