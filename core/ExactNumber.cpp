#include "ExactNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "NumberText.h"
#include "RunLimits.h"

namespace core {
namespace {

using boost::multiprecision::cpp_int;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

cpp_int TenToThe(std::int64_t power) {
  return boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(power));
}

// The digits as an integer, eighteen at a time.
cpp_int DigitsValue(std::string_view digits) {
  cpp_int value = 0;
  std::size_t i = 0;
  while (i < digits.size()) {
    const std::size_t count = std::min<std::size_t>(18, digits.size() - i);
    std::uint64_t chunk = 0;
    for (std::size_t k = 0; k < count; ++k)
      chunk = chunk * 10 + static_cast<std::uint64_t>(digits[i + k] - '0');
    value = value * TenToThe(static_cast<std::int64_t>(count)) + chunk;
    i += count;
  }
  return value;
}

// The decimal digits of an integer, eighteen at a time by to_chars: Boost's
// own writer groups the digits as the global C++ locale says ("1 234"
// under a Russian one). One that fits in 64 bits, as most entries of a
// listing do, is written at once; a longer one is divided by a power of ten
// that fits in one limb, Boost's short division, not its long one.
std::string IntegerText(const cpp_int& value) {
  using boost::multiprecision::limb_type;
  char buffer[24];
  const bool negative = value.sign() < 0;
  if (value.backend().size() == 1 && sizeof(limb_type) <= sizeof(std::uint64_t)) {
    const std::uint64_t magnitude = *value.backend().limbs();
    char* begin = buffer;
    if (negative) *begin++ = '-';
    return std::string(buffer, std::to_chars(begin, buffer + sizeof buffer, magnitude).ptr);
  }
  // 10^18, or 10^9 where a limb holds 32 bits.
  constexpr bool kWide = sizeof(limb_type) >= sizeof(std::uint64_t);
  constexpr int kDigits = kWide ? 18 : 9;
  constexpr limb_type kChunk = kWide ? static_cast<limb_type>(1000000000000000000ULL) : 1000000000U;
  std::vector<std::uint64_t> chunks;  // least significant first
  cpp_int rest = abs(value);
  cpp_int q;
  cpp_int r;
  while (rest != 0) {
    boost::multiprecision::backends::eval_qr(rest.backend(), kChunk, q.backend(), r.backend());
    chunks.push_back(r.convert_to<std::uint64_t>());
    rest.swap(q);
  }
  std::string text = negative ? "-" : "";
  text.reserve(1 + chunks.size() * kDigits);
  for (std::size_t i = chunks.size(); i-- > 0;) {
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, chunks[i]).ptr;
    const auto count = static_cast<std::size_t>(end - buffer);
    if (i + 1 < chunks.size()) text.append(kDigits - count, '0');
    text.append(buffer, count);
  }
  return text;
}

// How many digits, with the exponent's size, a number of a cell may have.
// Far beyond any hand calculation, and it keeps every step of a 6 x 6
// listing within a fraction of a second.
constexpr std::int64_t kMaxDigits = kMaxExactDigits;

[[noreturn]] void Refuse(std::string_view text, const char* why) { throw CalcError(QuotedCell(text) + why); }

constexpr const char* kNotANumber = " — не число и не дробь вида 1/3";

// The exact decimal a number's text writes; nullopt where it is no number.
std::optional<Rational> DecimalValue(std::string_view text, std::string_view whole) {
  const auto parts = ScanNumber(text, ",.");
  if (!parts) return std::nullopt;
  const auto digitCount =
      static_cast<std::int64_t>(parts->integerDigits.size() + parts->fractionDigits.size());
  const std::int64_t exponent = parts->exponent;
  if (digitCount + (exponent < 0 ? -exponent : exponent) > kMaxDigits)
    Refuse(whole, " — слишком длинное число: в точных действиях цифр вместе с порядком (E) не больше 1000");
  std::string digits(parts->integerDigits);
  digits += parts->fractionDigits;
  // value = digits * 10^point
  const std::int64_t point = exponent - static_cast<std::int64_t>(parts->fractionDigits.size());
  Rational value(DigitsValue(digits));
  if (value == 0) return Rational(0);
  if (point > 0) value *= TenToThe(point);
  if (point < 0) value = Rational(numerator(value), TenToThe(-point));
  return parts->negative ? Rational(-value) : value;
}

}  // namespace

Rational ParseExact(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos)
    throw CalcError("клетка пуста: впишите в неё число");
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    if (auto value = DecimalValue(text, text)) return *value;
    Refuse(text, kNotANumber);
  }
  const std::string_view top = text.substr(0, slash);
  const std::string_view bottom = text.substr(slash + 1);
  // Nothing may stand between a side and the "/", and there is one "/".
  if (top.empty() || bottom.empty() || top.back() == ' ' || bottom.front() == ' ' ||
      bottom.find('/') != std::string_view::npos)
    Refuse(text, kNotANumber);
  const auto p = DecimalValue(top, text);
  const auto q = DecimalValue(bottom, text);
  if (!p || !q) Refuse(text, kNotANumber);
  if (*q == 0) Refuse(text, " — знаменатель дроби равен нулю");
  return *p / *q;
}

std::string ExactText(const Rational& value) {
  const cpp_int& p = numerator(value);
  const cpp_int& q = denominator(value);
  if (q == 1) return IntegerText(p);
  return IntegerText(p) + "/" + IntegerText(q);
}

double NearestDouble(const Rational& value) {
  if (value == 0) return 0.0;
  const bool negative = value < 0;
  const cpp_int p = abs(numerator(value));
  const cpp_int& q = denominator(value);
  // value = quotient * 2^-shift, the quotient holding 55 or 56 bits.
  const std::int64_t shift = 55 - (static_cast<std::int64_t>(msb(p)) - static_cast<std::int64_t>(msb(q)));
  cpp_int scaled = p;
  cpp_int divisor = q;
  if (shift > 0) scaled <<= static_cast<unsigned>(shift);
  if (shift < 0) divisor <<= static_cast<unsigned>(-shift);
  cpp_int quotient;
  cpp_int remainder;
  divide_qr(scaled, divisor, quotient, remainder);
  const std::int64_t top = static_cast<std::int64_t>(msb(quotient));  // quotient's highest bit
  // Keep 53 bits, fewer where the result is subnormal (lowest bit 2^-1074).
  std::int64_t drop = top - 52;
  if (-shift + drop < -1074) drop = -1074 + shift;
  if (drop > top + 1) return negative ? -0.0 : 0.0;  // below half the least subnormal
  cpp_int kept = quotient >> static_cast<unsigned>(drop);
  const cpp_int dropped = quotient - (kept << static_cast<unsigned>(drop));
  const cpp_int half = cpp_int(1) << static_cast<unsigned>(drop - 1);
  const bool roundUp = dropped > half || (dropped == half && (remainder != 0 || bit_test(kept, 0)));
  if (roundUp) ++kept;
  // Far beyond the double range either way, the exponent is clamped: ldexp
  // still gives infinity (or 0).
  const std::int64_t exponent = std::clamp<std::int64_t>(-shift + drop, -100000, 100000);
  const double result = std::ldexp(kept.convert_to<double>(), static_cast<int>(exponent));
  return negative ? -result : result;
}

std::string ApproxText(const Rational& value, char separator) {
  if (value == 0) return "0";
  const double nearest = NearestDouble(value);
  if (std::isnormal(nearest)) return FormatNumber(nearest, separator);

  // Far outside a double's range: 10^e <= |value| < 10^(e+1), and the
  // fifteen digits rounded half up.
  const Rational magnitude = abs(value);
  std::int64_t e = static_cast<std::int64_t>(std::floor(
      (static_cast<double>(msb(numerator(magnitude))) - static_cast<double>(msb(denominator(magnitude)))) *
      0.30102999566398120));
  const auto power = [](std::int64_t k) {
    return k >= 0 ? Rational(TenToThe(k)) : Rational(cpp_int(1), TenToThe(-k));
  };
  while (magnitude >= power(e + 1)) ++e;
  while (magnitude < power(e)) --e;
  const Rational scaled = magnitude * power(14 - e) + Rational(1, 2);
  cpp_int digits = numerator(scaled) / denominator(scaled);
  if (digits == TenToThe(15)) {
    digits = TenToThe(14);
    ++e;
  }
  std::string d = IntegerText(digits);
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  std::string text = value < 0 ? "-" : "";
  text += d[0];
  if (d.size() > 1) {
    text += separator;
    text.append(d, 1);
  }
  text += 'E';
  if (e < 0) text += '-';
  text += IntegerText(e < 0 ? -e : e);
  return text;
}

void ProductSum::Add(const Rational& x, const Rational& y) {
  // A check's entry of long fractions takes a while: a stop is seen at
  // each product.
  CheckRun();
  if (x == 0 || y == 0) return;
  cpp_int top = numerator(x) * numerator(y);
  cpp_int bottom = denominator(x) * denominator(y);
  if (bottom == bottom_) {
    top_ += top;
    return;
  }
  // top_/bottom_ + top/bottom over their least common denominator.
  const cpp_int common = gcd(bottom_, bottom);
  bottom /= common;
  top_ *= bottom;
  top *= bottom_ / common;
  top_ += top;
  bottom_ *= bottom;
}

}  // namespace core
