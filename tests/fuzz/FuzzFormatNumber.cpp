// FormatNumber on arbitrary bit patterns: only the characters of the number
// rules, at most 15 significant digits, and the text reads back as the
// value to within its 15-digit rounding.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return 0;
  const char separator = size > sizeof(double) && (data[sizeof(double)] & 1) ? '.' : ',';
  const std::string text = core::FormatNumber(value, separator);

  int digits = 0;
  bool inExponent = false;
  bool leading = true;
  for (char c : text) {
    if (c == 'E') {
      inExponent = true;
    } else if (c >= '0' && c <= '9') {
      if (inExponent) continue;
      if (c != '0') leading = false;
      if (!leading) ++digits;
    } else if (c != '-' && c != separator) {
      std::abort();
    }
  }
  if (digits > 15) std::abort();
  if (value == 0) {
    if (text != "0") std::abort();
    return 0;
  }
  try {
    const double back = core::ParseNumber(text, separator);
    // Half a unit of the 15th digit is at most 5e-15 of the value (at the
    // bottom of its decade); reading the text back adds at most half an
    // ulp, 1.2e-16 of it; a subnormal, half the smallest one.
    if (std::fabs(back - value) > 5.13e-15 * std::fabs(value) + 2.5e-324) std::abort();
  } catch (const core::CalcError&) {
    // Only a value whose 15-digit text lies above the largest double.
    if (std::fabs(value) < 1.797693134862315e308) std::abort();
  }
  return 0;
}
