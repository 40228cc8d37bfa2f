// FormatNumber against a second, independent way of writing the same text:
// the double's exact decimal expansion by big-integer arithmetic, then the
// two roundings and the layout done on plain digit strings.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Little-endian base-10^9 natural number, just enough to multiply by small
// factors and print.
class BigNat {
 public:
  explicit BigNat(std::uint64_t v) {
    while (v) {
      limbs_.push_back(static_cast<std::uint32_t>(v % kBase));
      v /= kBase;
    }
  }
  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t x = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(x % kBase);
      carry = x / kBase;
    }
    while (carry) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  std::string Digits() const {
    std::string s = std::to_string(limbs_.back());
    for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
      std::string part = std::to_string(*it);
      s += std::string(9 - part.size(), '0') + part;
    }
    return s;
  }

 private:
  static constexpr std::uint64_t kBase = 1'000'000'000;
  std::vector<std::uint32_t> limbs_;
};

// Exact expansion of a positive finite double: value = 0.digits * 10^exp.
struct Exact {
  std::string digits;
  int exp;
};

Exact ExactDecimal(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int e2 = biased == 0 ? -1074 : biased - 1075;
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;
  BigNat n(mantissa);
  int shift = 0;  // value = n * 10^-shift
  if (e2 >= 0) {
    for (; e2 >= 30; e2 -= 30) n.Multiply(1u << 30);
    n.Multiply(1u << e2);
  } else {
    shift = -e2;  // m * 2^-k = m * 5^k / 10^k
    int k = shift;
    for (; k >= 13; k -= 13) n.Multiply(1220703125u);  // 5^13
    for (; k > 0; --k) n.Multiply(5);
  }
  std::string d = n.Digits();
  const int exp = static_cast<int>(d.size()) - shift;
  return {d, exp};
}

// Rounds a digit string to `count` digits, half to even at the cut, and
// tells whether the carry made the number one digit longer.
bool RoundDigits(std::string& d, std::size_t count, bool halfToEven) {
  if (d.size() <= count) {
    d.resize(count, '0');
    return false;
  }
  bool up = false;
  const char cut = d[count];
  if (halfToEven) {
    const bool restZero = d.find_first_not_of('0', count + 1) == std::string::npos;
    up = cut > '5' || (cut == '5' && (!restZero || (d[count - 1] - '0') % 2 == 1));
  } else {
    up = cut >= '5';
  }
  d.resize(count);
  if (!up) return false;
  for (std::size_t i = count; i-- > 0;) {
    if (d[i] != '9') {
      ++d[i];
      return false;
    }
    d[i] = '0';
  }
  d.insert(d.begin(), '1');
  d.resize(count);
  return true;
}

std::string Reference(double value, char sep) {
  if (value == 0) return "0";
  Exact x = ExactDecimal(value < 0 ? -value : value);
  if (RoundDigits(x.digits, 18, true)) ++x.exp;
  if (RoundDigits(x.digits, 15, false)) ++x.exp;
  while (x.digits.size() > 1 && x.digits.back() == '0') x.digits.pop_back();
  const std::string& d = x.digits;
  const int e = x.exp;
  std::string out = value < 0 ? "-" : "";
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      out += '0';
      out += sep;
      out.append(static_cast<std::size_t>(-e), '0');
      out += d;
    } else {
      std::string whole = d.substr(0, std::min<std::size_t>(d.size(), static_cast<std::size_t>(e)));
      whole.resize(static_cast<std::size_t>(e), '0');
      out += whole;
      if (d.size() > static_cast<std::size_t>(e)) {
        out += sep;
        out += d.substr(static_cast<std::size_t>(e));
      }
    }
  } else {
    out += d.substr(0, 1);
    if (d.size() > 1) {
      out += sep;
      out += d.substr(1);
    }
    out += 'E';
    out += std::to_string(e - 1);
  }
  return out;
}

TEST(FormatNumberReference, MatchesExactDecimalArithmeticOnRandomBitPatterns) {
  std::mt19937_64 rng(20261221);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const double v = std::bit_cast<double>(rng());
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(core::FormatNumber(v, ','), Reference(v, ',')) << std::hexfloat << v;
    ++checked;
  }
  EXPECT_GT(checked, 199000);
}

TEST(FormatNumberReference, MatchesOnShortDecimalsAndBorders) {
  // Values people type, their sums and products, and the neighbours of
  // every power of ten, where the layout and the carries change.
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int> digits(0, 99999);
  std::uniform_int_distribution<int> scale(-8, 8);
  for (int i = 0; i < 50000; ++i) {
    const double a = digits(rng) * std::pow(10.0, scale(rng));
    const double b = digits(rng) * std::pow(10.0, scale(rng));
    for (double v : {a, -b, a + b, a * b, a - b}) {
      ASSERT_EQ(core::FormatNumber(v, '.'), Reference(v, '.')) << std::hexfloat << v;
    }
  }
  for (int p = -330; p <= 308; ++p) {
    double v = std::pow(10.0, p);
    for (int step = 0; step < 8; ++step) {
      ASSERT_EQ(core::FormatNumber(v, ','), Reference(v, ',')) << std::hexfloat << v;
      v = std::nextafter(v, 0.0);
    }
  }
}

}  // namespace
