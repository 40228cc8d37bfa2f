/*
 * Turns doubles into text of at most 15 significant digits, reads cell text back into doubles, and
 * words the messages for text that does not convert. Reading has two stages: ScanNumber splits the
 * text into views of its digits and a capped exponent, then ParseNumber trims the zeros, rebuilds
 * a plain "0.<digits>e<point>" and gives that to std::from_chars. The views point into the
 * caller's text, which must outlive them. Both directions treat a number as 0.d1d2... times a
 * power of ten.
 */
#include "NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace core {
namespace {

// Unlike std::isdigit this depends on no locale, and a negative char, such as a byte of a UTF-8
// character, is no undefined behaviour.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void ThrowNotANumber(std::string_view text) {
  throw CalcError(QuotedCell(text) + " is not a valid floating point value");
}

// Appends the decimal digits of a non-negative number.
char* WriteUnsigned(char* out, int value) {
  // An int has at most ten digits, so to_chars cannot run out of room and its error code is not
  // tested.
  char tmp[12];
  char* end = std::to_chars(tmp, tmp + sizeof tmp, value).ptr;
  const auto count = static_cast<std::size_t>(end - tmp);
  std::memcpy(out, tmp, count);
  return out + count;
}

}  // namespace

std::string FormatNumber(double value, char separator) {
  // Catches -0.0 too. Zero, NaN and infinity must leave before the digits are picked by position:
  // the steps below rely on a non-zero first digit.
  if (value == 0.0) return "0";
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  // The exact expansion rounded to 18 significant digits:
  // "d.ddddddddddddddddde+XX".
  char sci[40];
  // fabs keeps a minus out of the text, so the positions are fixed: digit at 0, 17 more from 2,
  // 'e' at 19, exponent sign at 20, its digits from 21.
  const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 17);
  std::array<char, 18> digits{};
  digits[0] = sci[0];
  std::memcpy(digits.data() + 1, sci + 2, 17);
  int exp10 = 0;
  // Starts after the sign because from_chars does not accept a leading '+'.
  std::from_chars(sci + 21, res.ptr, exp10);
  if (sci[20] == '-') exp10 = -exp10;
  // value = 0.d1d2... * 10^e
  int e = exp10 + 1;

  // Then up at the 15th digit when the 16th is 5 or more; a carry out of
  // the first digit (9.99...) makes the value a power of ten.
  if (digits[15] >= '5') {
    int i = 14;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
      digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits[0] = '1';
      ++e;
    }
  }
  // Digits past the 15th are dropped here. 0.1 + 0.2 expands to 3.00000000000000044e-01, keeps n =
  // 1 with e = 0, and comes out as "0,3".
  int n = 15;
  while (n > 1 && digits[static_cast<std::size_t>(n - 1)] == '0') --n;

  char out[48];
  char* p = out;
  if (value < 0) *p++ = '-';
  const char* d = digits.data();
  // 0.00025 has e = -3 and still gets three zeros after the separator; 0.00001 has e = -4 and goes
  // to the scientific branch.
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      *p++ = '0';
      *p++ = separator;
      for (int i = 0; i < -e; ++i) *p++ = '0';
      std::memcpy(p, d, static_cast<std::size_t>(n));
      p += n;
    } else {
      // Places before the separator that have no digit left are filled with zeros: 1500 has the
      // digits 15 and e = 4.
      for (int i = 0; i < e; ++i) *p++ = i < n ? d[i] : '0';
      if (n > e) {
        *p++ = separator;
        std::memcpy(p, d + e, static_cast<std::size_t>(n - e));
        p += n - e;
      }
    }
  } else {
    *p++ = d[0];
    if (n > 1) {
      *p++ = separator;
      std::memcpy(p, d + 1, static_cast<std::size_t>(n - 1));
      p += n - 1;
    }
    *p++ = 'E';
    const int shown = e - 1;
    if (shown < 0) *p++ = '-';
    p = WriteUnsigned(p, shown < 0 ? -shown : shown);
  }
  return std::string(out, static_cast<std::size_t>(p - out));
}

std::string QuotedCell(std::string_view text) {
  constexpr std::size_t kShown = 60;
  // Counted in characters, not bytes: a UTF-8 character is never cut.
  std::size_t characters = 0;
  std::size_t cut = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so just the lead bytes are counted.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // True at the start of the 61st character, so a text of exactly 60 is quoted whole.
    if (characters++ == kShown) {
      cut = i;
      break;
    }
  }
  std::string quoted = "'";
  for (const char ch : text.substr(0, cut)) {
    if (ch == '\0')
      quoted += "\u2400";
    else
      quoted += ch;
  }
  if (cut < text.size()) quoted += "…";
  quoted += '\'';
  return quoted;
}

std::string UnseenCharacter(std::string_view text) {
  struct Unseen {
    std::string_view utf8;
    const char* name;
  };
  // NUL needs its explicit length: taken as a C string it would be an empty view, which find()
  // reports at position 0 of any text.
  static constexpr Unseen kUnseen[] = {
      {{"\0", 1}, "знак NUL (␀)"},
      {"\t", "знак табуляции"},
      {"\u00A0", "неразрывный пробел"},
      {"\u202F", "узкий неразрывный пробел"},
      {"\u2009", "тонкий пробел"},
      {"\u200B", "пробел нулевой ширины"},
      {"\uFEFF", "невидимый знак U+FEFF"},
      {"\u200E", "невидимый знак направления письма (U+200E)"},
      {"\u200F", "невидимый знак направления письма (U+200F)"},
      {"\u061C", "невидимый знак направления письма (U+061C)"},
      {"\u202A", "невидимый знак направления письма (U+202A)"},
      {"\u202B", "невидимый знак направления письма (U+202B)"},
      {"\u202C", "невидимый знак направления письма (U+202C)"},
      {"\u202D", "невидимый знак направления письма (U+202D)"},
      {"\u202E", "невидимый знак направления письма (U+202E)"},
      {"\u2066", "невидимый знак направления письма (U+2066)"},
      {"\u2067", "невидимый знак направления письма (U+2067)"},
      {"\u2068", "невидимый знак направления письма (U+2068)"},
      {"\u2069", "невидимый знак направления письма (U+2069)"},
  };
  std::size_t first = text.size();
  std::string found;
  // Keeps the earliest match whatever the order of the calls. A miss gives npos, which is never
  // below `first`.
  const auto consider = [&](std::string_view utf8, const std::string& name) {
    const std::size_t at = text.find(utf8);
    if (at < first) {
      first = at;
      found = name;
    }
  };
  for (const Unseen& u : kUnseen) consider(u.utf8, std::string(u.name) + "; уберите его");
  consider("\u2212", "знак «−» (U+2212): нужен дефис-минус «-»");
  // Any other control character, by its code.
  for (std::size_t i = 0; i < std::min(first, text.size()); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x20 || ch == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      consider(text.substr(i, 1),
               std::string("управляющий знак U+00") + kHex[ch >> 4] + kHex[ch & 15] + "; уберите его");
      break;
    }
  }
  return found;
}

std::optional<NumberParts> ScanNumber(std::string_view text, std::string_view separators) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  NumberParts parts;
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) parts.negative = text[i++] == '-';
  const std::size_t intBegin = i;
  while (i < n && IsDigit(text[i])) ++i;
  parts.integerDigits = text.substr(intBegin, i - intBegin);
  bool hasSeparator = false;
  if (i < n && separators.find(text[i]) != std::string_view::npos) {
    hasSeparator = true;
    const std::size_t fracBegin = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    parts.fractionDigits = text.substr(fracBegin, i - fracBegin);
  }
  // A lone separator passes and later reads as zero; an empty text or a bare sign does not.
  if (parts.integerDigits.empty() && !hasSeparator) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    // Capping at every digit keeps the product far inside 64 bits, however long the exponent is.
    while (i < n && IsDigit(text[i]))
      parts.exponent = std::min(parts.exponent * 10 + (text[i++] - '0'), kExponentCap);
    if (expNegative) parts.exponent = -parts.exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;
  return parts;
}

double ParseNumber(std::string_view text, char separator) {
  const auto parts = ScanNumber(text, std::string_view(&separator, 1));
  if (!parts) ThrowNotANumber(text);
  const bool negative = parts->negative;
  const std::string_view intDigits = parts->integerDigits;
  const std::string_view fracDigits = parts->fractionDigits;
  const std::int64_t exponent = parts->exponent;

  // Significant digits: from the first non-zero one, in the integer part or
  // the fraction, to the last non-zero one. value = 0.D * 10^point.
  const auto firstInt = intDigits.find_first_not_of('0');
  std::string_view lead;  // significant digits in the integer part
  std::string_view tail;  // significant digits in the fraction
  std::int64_t point = 0;
  if (firstInt != std::string_view::npos) {
    lead = intDigits.substr(firstInt);
    tail = fracDigits;
    point = static_cast<std::int64_t>(lead.size());
  } else {
    const auto firstFrac = fracDigits.find_first_not_of('0');
    // A zero mantissa returns before the exponent is looked at, so "0E999" is zero and no
    // overflow.
    if (firstFrac == std::string_view::npos) return negative ? -0.0 : 0.0;
    tail = fracDigits.substr(firstFrac);
    // For "0,0025" two zeros are skipped, leaving the tail "25" and point -2, that is 0.25 *
    // 10^-2.
    point = -static_cast<std::int64_t>(firstFrac);
  }
  const auto lastFrac = tail.find_last_not_of('0');
  tail = lastFrac == std::string_view::npos ? std::string_view{} : tail.substr(0, lastFrac + 1);
  // With no fraction left, the integer's trailing zeros can go as well, since `point` already
  // counts them: "1200" becomes "12" with point 4. `lead` is not empty here.
  if (tail.empty()) {
    const auto lastLead = lead.find_last_not_of('0');
    lead = lead.substr(0, lastLead + 1);
  }
  point += exponent;
  // Tested after the exponent is added, so a long run of digits and an opposite exponent can
  // cancel. Both limits lie well outside the range of a double, and they keep the exponent text
  // within the six characters reserved below.
  if (point > 400) throw CalcError(kOverflowMessage);
  if (point < -400) return negative ? -0.0 : 0.0;

  // "0.<digits>e<point>" for the standard library's correctly rounded
  // conversion.
  const std::size_t length = 2 + lead.size() + tail.size() + 6;
  char small[128];
  std::string large;
  char* buffer = small;
  if (length > sizeof small) {
    large.resize(length);
    buffer = large.data();
  }
  char* p = buffer;
  *p++ = '0';
  *p++ = '.';
  // std::copy, not memcpy: an empty part may have no data pointer at all.
  p = std::copy(lead.begin(), lead.end(), p);
  p = std::copy(tail.begin(), tail.end(), p);
  *p++ = 'e';
  p = std::to_chars(p, buffer + length, point).ptr;

  double value = 0.0;
  const auto res = std::from_chars(buffer, p, value);
  // from_chars reports too large and too small with the same code and leaves `value` alone; the
  // sign of `point` tells which it was.
  if (res.ec == std::errc::result_out_of_range) {
    if (point > 0) throw CalcError(kOverflowMessage);
    value = 0.0;
  }
  return negative ? -value : value;
}

}  // namespace core
