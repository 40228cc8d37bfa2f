// ParseNumber on arbitrary bytes, with both separators: it returns a finite
// double or throws one of its two messages, and nothing else. ParseExact
// agrees with it: it fails on the same texts without "/", and the double
// nearest to its exact value is the one ParseNumber rounds to.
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
  for (char separator : {',', '.'}) {
    const bool fraction = text.find('/') != std::string_view::npos;
    try {
      const core::Rational exact = core::ParseExact(text, separator);
      if (!fraction && core::NearestDouble(exact) != core::ParseNumber(text, separator)) std::abort();
    } catch (const core::CalcError&) {
      if (!fraction) {
        try {
          core::ParseNumber(text, separator);
          std::abort();  // accepted by the rules, refused exactly
        } catch (const core::CalcError&) {
        }
      }
    }
    try {
      const double v = core::ParseNumber(text, separator);
      if (!std::isfinite(v)) std::abort();
    } catch (const core::CalcError& e) {
      const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
      // what() stops at the first NUL byte of the text.
      if (std::strcmp(e.what(), core::kOverflowMessage) != 0 && std::strcmp(e.what(), expected.c_str()) != 0)
        std::abort();
    }
  }
  return 0;
}
