// Number text: how every number of the answer is written and how every cell
// text is read. The decimal separator is passed in (the user's locale gives
// it at start-up), so the same rules serve "," and ".".
//
//   FormatNumber(19.0, ',')            -> "19"
//   FormatNumber(-0.25, ',')           -> "-0,25"
//   FormatNumber(0.00001, ',')         -> "1E-5"
//   FormatNumber(1.23456789012345678e17, ',') -> "1,23456789012346E17"
//   ParseNumber(" -2,5e1 ", ',')       -> -25.0
//   ParseNumber("1x", ',')             -> throws CalcError("'1x' is not a valid floating point value")
//   ParseNumber("1E400", ',')          -> throws CalcError("Floating point overflow")
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

// A failure of a conversion or of the arithmetic, or sizes that do not
// match. what() is the message as the user reads it, without the full stop
// that the error box adds (where it ends in one, none is added). When the
// failure came from a cell box, Cell() names that box ("z23"); for sizes,
// the size field to change ("bb2"); otherwise it is empty.
class CalcError : public std::runtime_error {
 public:
  explicit CalcError(const std::string& message, std::string cell = {}, std::string detail = {},
                     int suggested = -1)
      : std::runtime_error(message),
        cell_(std::move(cell)),
        detail_(std::move(detail)),
        suggested_(suggested) {}
  const std::string& Cell() const noexcept { return cell_; }
  // One line in Russian that the error box shows under a message of the
  // classic design: what happened and what to do. Often empty.
  const std::string& Detail() const noexcept { return detail_; }
  // The operation that computes what failed here, to offer instead (a
  // fraction under "*" is what "A*B точно" takes); -1 for none.
  int Suggested() const noexcept { return suggested_; }

 private:
  std::string cell_;
  std::string detail_;
  int suggested_;
};

// A cell's text as a message quotes it: in apostrophes, and past 60
// characters cut short with "…" ("'12345'", "'1111…1111…'"); a NUL, which
// would end the message there, is the visible sign "␀".
std::string QuotedCell(std::string_view text);

// The first character of a cell's text that no number holds and that the
// eye does not see or takes for another, as the line under a message names
// it, with what to do: "неразрывный пробел; уберите его", "знак «−»
// (U+2212): нужен дефис-минус «-»". Empty where the text has none.
std::string UnseenCharacter(std::string_view text);

inline constexpr const char* kOverflowMessage = "Floating point overflow";

// A cell's text taken apart by the one grammar every cell is read by:
// spaces, an optional sign, digits with at most one decimal separator (at
// least one digit or the separator), an optional exponent "E"/"e" with an
// optional sign and any number of digits (none means 0), spaces.
//
//   ScanNumber(" -12,50e+3 ", ",") -> negative, "12", "50", exponent 3
//   ScanNumber("1.5", ",.")        -> "1", "5": either separator
//   ScanNumber("1,2,3", ",")       -> nullopt
struct NumberParts {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  // Saturates at kExponentCap either way, so that an exponent of any
  // length is read without overflow.
  std::int64_t exponent = 0;
};
inline constexpr std::int64_t kExponentCap = 1'000'000'000'000LL;
// `separators`: the characters taken as the decimal separator.
std::optional<NumberParts> ScanNumber(std::string_view text, std::string_view separators);

// Rounds the magnitude to 15 significant digits (from its 18-digit rounding,
// up when the 16th digit is 5 or more), drops trailing zeros, and writes
// fixed notation for decimal exponents -3..15 (value = 0.d1d2... * 10^E),
// scientific ("1E-5", "1,5E20") otherwise. Zero of either sign is "0".
// Defined for every finite double.
std::string FormatNumber(double value, char separator);

// Accepts: spaces, an optional sign, digits with at most one separator (at
// least one digit or the separator), an optional exponent "E"/"e" with an
// optional sign and any number of digits (none means 0), spaces. The value
// is correctly rounded from the exact decimal text; a value too small for a
// double reads as zero or the nearest subnormal, one too large throws the
// overflow error. Any other text throws the "not a valid floating point
// value" error quoting the text as given.
double ParseNumber(std::string_view text, char separator);

}  // namespace core
